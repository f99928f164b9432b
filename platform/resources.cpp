/*
 * Loads the program's pictures from SVG files linked into the program as resources, each scaled to
 * a fixed size. All four getters go through one loader, which registers the resources on its first
 * call and returns an empty pointer instead of throwing when a picture cannot be loaded.
 */
#include "platform/resources.h"

#include <glibmm/error.h>

#include <string>

extern "C" void tallpine_register_resource(void);

namespace tallpine {

namespace {
constexpr const char* kIconPrefix = "/org/tallpine/Tallpine/icons/";

Glib::RefPtr<Gdk::Pixbuf> load(std::string_view name, int width, int height) {
    // The pictures are linked into the program; register them on first use.
    static const bool registered = (tallpine_register_resource(), true);
    (void)registered;
    try {
        // For example, programIcon(48) loads "/org/tallpine/Tallpine/icons/tallpine.svg" scaled to
        // fit 48 by 48 with its proportions kept.
        return Gdk::Pixbuf::create_from_resource(std::string(kIconPrefix) + std::string(name) + ".svg", width,
                                                 height, true);
    } catch (const Glib::Error&) {
        return {};
    }
}
}  // namespace

Glib::RefPtr<Gdk::Pixbuf> programIcon(int size) { return load("tallpine", size, size); }
Glib::RefPtr<Gdk::Pixbuf> toolbarPicture(std::string_view key) { return load(key, 32, 32); }
Glib::RefPtr<Gdk::Pixbuf> aboutPicture() { return load("about_banner", 150, 40); }
Glib::RefPtr<Gdk::Pixbuf> handPointerPicture() { return load("hand_cursor", 32, 32); }

}  // namespace tallpine
