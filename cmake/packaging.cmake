# The Debian package, built with CPack from what `cmake --install` puts in
# place (scripts/package-deb does the whole build). dpkg-shlibdeps works out
# the shared libraries the program links against; the few things it loads by
# other means are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallpine)
set(CPACK_PACKAGE_VENDOR Norvale)
# The maker's addresses are on the product site's domain (its host without "www.").
string(REGEX REPLACE "^www\\." "" TALLPINE_MAIL_DOMAIN "${TALLPINE_PRODUCT_HOST}")
set(CPACK_PACKAGE_CONTACT "Norvale <support@${TALLPINE_MAIL_DOMAIN}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "web browser for basketball fans")
set(CPACK_PACKAGE_DESCRIPTION
    "Tallpine wraps the WebKitGTK web engine in a fixed set of conveniences for
basketball fans: an address bar that remembers the last address, ten
favourite-site buttons, a search box for a choice of search services, tabs
and menus that lead to the league, its teams, college basketball and fan
forums, and the usual page commands.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://${TALLPINE_PRODUCT_HOST}/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked: poppler-glib (print preview), GIO's
# TLS module (secure pages), gdk-pixbuf's SVG reader (GTK's symbolic
# icons, such as the address bar's arrow) and GStreamer's libav plug-in, the
# engine's only decoder for H.264 video and AAC sound, which is what most
# video sites serve (without it their videos stay a black box). The ad and
# tracker lists are read from webext-ublock-origin-chromium, which has no
# dependencies of its own; Tallpine reads its filter lists and nothing else
# of it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "${TALLPINE_POPPLER_PACKAGE}, glib-networking, librsvg2-common, gstreamer1.0-libav, webext-ublock-origin-chromium")
# The dictionaries spell checking uses in the pages' text fields (the
# engine reaches them through enchant; American English is the fallback
# when the user's language has none), and the GStreamer plug-ins the
# engine's own package recommends: more formats (plugins-bad) and video
# drawn by the graphics card (gl).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hunspell-en-us, gstreamer1.0-plugins-bad, gstreamer1.0-gl")
include(CPack)
