# Reads every source file of the program and fails on an include its layer
# may not use. The compiler enforces most of this through the targets'
# include paths (see CMakeLists.txt here); this covers what include paths
# cannot: GIO's headers sit in GLib's folder, and a header of another folder
# of ours is always reachable from the source root.
#
#   cmake -DSOURCE_DIR=<root> -P check_includes.cmake
#
# Layers, lowest first; each may include its own folder and the ones listed.
#   settings/            settings/
#   platform/core/       + platform/core/, the platform interfaces
#   platform/widgets/    + platform/widgets/
#   platform/ (the implementation and the engine start) + platform/
#   about/               settings, core, widgets, the interfaces, about/
#   browser/             + browser/
#   app/                 everything
# Only the platform implementation includes WebKit, libsoup or GIO.
cmake_minimum_required(VERSION 3.22)

set(interfaces
  platform/web_view.h platform/dialogs.h platform/shell.h platform/common_dialog_host.h
  platform/downloads.h platform/toolbar_extension.h platform/page_command_dialogs.h platform/engine_start.h
  platform/permission_dialogs.h platform/page_question_dialogs.h)
set(engine_headers "webkit2/|webkit/|libsoup/|gio/|giomm|gio\\.h|giomm\\.h")

set(failures "")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/settings/*.h ${SOURCE_DIR}/settings/*.cpp
  ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp
  ${SOURCE_DIR}/about/*.h ${SOURCE_DIR}/about/*.cpp
  ${SOURCE_DIR}/browser/*.h ${SOURCE_DIR}/browser/*.cpp
  ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp)

foreach(source ${sources})
  # What this file may include of ours (prefixes), and whether it may
  # include the engine's or the toolkit's headers.
  set(own "settings/")
  set(system_ok TRUE)
  set(engine_ok FALSE)
  if(source MATCHES "^settings/")
    set(system_ok FALSE)
  elseif(source MATCHES "^platform/core/")
    list(APPEND own platform/core/ ${interfaces})
    set(system_ok FALSE)
  elseif(source MATCHES "^platform/widgets/")
    list(APPEND own platform/core/ platform/widgets/ ${interfaces})
  elseif(source MATCHES "^platform/")
    list(APPEND own platform/)
    set(engine_ok TRUE)
  elseif(source MATCHES "^about/")
    list(APPEND own platform/core/ platform/widgets/ ${interfaces} about/)
  elseif(source MATCHES "^browser/")
    list(APPEND own platform/core/ platform/widgets/ ${interfaces} about/ browser/)
  elseif(source MATCHES "^app/")
    list(APPEND own settings/ platform/ about/ browser/ app/)
    # The executable and the module's entry point: GTK's C library, the
    # dynamic loader; never the engine's headers.
  endif()

  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(target ${CMAKE_MATCH_1})
      set(allowed FALSE)
      foreach(prefix ${own})
        string(FIND "${target}" "${prefix}" at)
        if(at EQUAL 0)
          set(allowed TRUE)
        endif()
      endforeach()
      if(NOT allowed)
        string(APPEND failures "${source}: includes \"${target}\", which its layer may not use\n")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(target ${CMAKE_MATCH_1})
      if(target MATCHES "${engine_headers}" AND NOT engine_ok)
        string(APPEND failures "${source}: includes <${target}>; only the platform implementation may\n")
      elseif(NOT system_ok AND NOT target MATCHES "^[a-z_]+$")
        # Pure layers: the C++ standard library's headers only.
        string(APPEND failures "${source}: includes <${target}> in a layer that is pure C++\n")
      endif()
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Includes across the layers:\n${failures}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files follow the layers")
