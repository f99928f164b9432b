// Pointer input as the window system delivers it, synthesised for the GTK
// tests: coordinates are relative to the GDK window given.
#pragma once

#include <gdk/gdk.h>

namespace tallpine::testing {

// The pointer moves to (x, y) of `window`.
void movePointer(GdkWindow* window, double x, double y);

// The pointer moves to (x, y) of `window`, then the button (the first, the
// left one, unless said: 2 is the middle one, 3 the right one) is pressed
// and released there; events are processed after each step.
void clickAt(GdkWindow* window, double x, double y, guint button = 1);

}  // namespace tallpine::testing
