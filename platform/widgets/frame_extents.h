// The border the window manager puts around a top-level window, asked for
// before the window is shown, so that a window can be placed by its outer
// size from the start.
#pragma once

#include <gtkmm/window.h>

#include <optional>

#include "platform/core/twips.h"

namespace tallpine {

// The frame around `window`, in pixels. A window that is not on screen yet
// is realised, and the window manager is asked what frame it will give it
// (_NET_REQUEST_FRAME_EXTENTS); the answer usually comes within a few
// milliseconds, and the call waits for it a second at most. Nothing when
// there is no window manager, when it cannot say in advance, or when the
// display is not an X11 one.
std::optional<FrameExtents> frameExtents(Gtk::Window& window);

}  // namespace tallpine
