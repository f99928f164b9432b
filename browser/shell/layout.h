// Sizes of the controls that follow the window, and where the window is
// placed on the screen. All in twips; pure arithmetic, no widgets.
#pragma once

#include "platform/core/twips.h"

namespace tallpine {

struct FollowingSizes {
    int pictureWidth = 0;
    int pictureHeight = 0;
    int webWidth = 0;
    int webHeight = 0;
    int tabWidth = 0;
    // Where the find bar sits in the page area: just below the web view.
    int findBarTop = 0;
};

inline constexpr int kPictureLeft = 0;
inline constexpr int kPictureTop = 1980;
inline constexpr int kStatusBarHeight = 405;
// The find bar, while it is open, takes this much of the web view's height
// at its foot; no other control moves for it.
inline constexpr int kFindBarHeight = 405;

// The five assignments of the resize step, in order, each reading what the
// previous ones left. A size the control would refuse (negative) is skipped
// and keeps its previous value; the later assignments are still made.
// `findBarHeight` is the height of the open find bar (0 when it is closed);
// the web view gives it up, and the bar's top follows the web view's height.
FollowingSizes resizeLayout(FollowingSizes previous, int innerWidth, int innerHeight, int findBarHeight = 0);

// Where the window's outer top-left corner goes: the outer window (client
// area plus the window manager's frame) centred horizontally, 85 twips above
// the vertical centre; may be partly off-screen when the screen is smaller
// than the window. Without a frame (no window manager) the outer size is the
// client size.
Position mainWindowPlacement(int screenWidth, int screenHeight, int clientWidth, int clientHeight,
                             const FrameExtents& frame = {});

}  // namespace tallpine
