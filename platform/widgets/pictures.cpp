#include "platform/widgets/pictures.h"

#include <glibmm/error.h>

#include <string>

extern "C" void tallpine_register_resource(void);

namespace tallpine {

namespace {
constexpr const char* kIconPrefix = "/org/tallpine/Tallpine/icons/";

Glib::RefPtr<Gdk::Pixbuf> load(std::string_view name) {
    // The pictures are linked into the program; register them on first use.
    static const bool registered = (tallpine_register_resource(), true);
    (void)registered;
    try {
        return Gdk::Pixbuf::create_from_resource(std::string(kIconPrefix) + std::string(name) + ".png");
    } catch (const Glib::Error&) {
        return {};
    }
}
}  // namespace

// Each picture is rendered at build time at the size it is shown at.
Glib::RefPtr<Gdk::Pixbuf> programIcon() { return load("tallpine"); }
Glib::RefPtr<Gdk::Pixbuf> toolbarPicture(std::string_view key) { return load(key); }
Glib::RefPtr<Gdk::Pixbuf> aboutPicture() { return load("about_banner"); }
Glib::RefPtr<Gdk::Pixbuf> handPointerPicture() { return load("hand_cursor"); }

}  // namespace tallpine
