/*
 * Reads window properties for the harness's watchers: names become atoms, created when not yet
 * known, and the two readers fetch a property of one type, copy it into a standard container and
 * free Xlib's buffer.
 */
#include "tests/e2e/x_properties.h"

#include <X11/Xatom.h>

namespace tallpine::testing {

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

Atom atom(Display* d, const char* name) { return XInternAtom(d, name, False); }

std::vector<unsigned long> propertyValues(Display* d, Window w, Atom property, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(d, w, property, 0, 4096, False, type, &actual, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // At format 32 Xlib hands items back as C longs, so each item is read as an unsigned long
        // even where that is 64 bits.
        const auto* v = reinterpret_cast<const unsigned long*>(data);
        values.assign(v, v + count);
    }
    // Freed even when the type or format did not match, since Xlib may still have returned data.
    if (data) XFree(data);
    return values;
}

std::string utf8Property(Display* d, Window w, const char* name) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    // The length is counted in 32-bit units, so text past 16,384 bytes is cut off.
    if (XGetWindowProperty(d, w, atom(d, name), 0, 4096, False, atom(d, "UTF8_STRING"), &actual, &format, &count,
                           &after, &data) == Success &&
        data && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return text;
}

}  // namespace tallpine::testing
