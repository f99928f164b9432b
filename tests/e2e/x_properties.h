// Small helpers over Xlib shared by the end-to-end harness's watchers.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace tallpine::testing {

// The harness keeps its connections as void* so that its headers need no
// Xlib.
inline Display* dpy(void* d) { return static_cast<Display*>(d); }

// Windows come and go while they are being asked about; an error about a
// window that has just gone is expected and not worth stopping for.
int ignoreErrors(Display*, XErrorEvent*);

Atom atom(Display* d, const char* name);

// A property of 32-bit items (windows, cardinals, atoms); empty when the
// window has none of that type.
std::vector<unsigned long> propertyValues(Display* d, Window w, Atom property, Atom type);

// A UTF-8 text property; empty when absent.
std::string utf8Property(Display* d, Window w, const char* name);

}  // namespace tallpine::testing
