/*
 * Works out, in twips and without touching any widget, the sizes of the controls that follow the
 * window after a resize, and where the main window goes on the screen.
 */
#include "browser/shell/layout.h"

namespace tallpine {

namespace {
// A control refuses a negative size; the assignment then leaves it alone.
void assign(int& size, int value) {
    if (value >= 0) size = value;
}
}  // namespace

FollowingSizes resizeLayout(FollowingSizes s, int innerWidth, int innerHeight, int findBarHeight) {
    // For example, an innerHeight of 9000 gives a picture height of 9000 - 1980 - 50 = 6970, and
    // with the find bar closed the web view gets 6970 - 405 = 6565.
    assign(s.pictureHeight, innerHeight - kPictureTop - 50);
    assign(s.pictureWidth, innerWidth - 2 * kPictureLeft);
    assign(s.webHeight, s.pictureHeight - kStatusBarHeight - findBarHeight);
    assign(s.webWidth, s.pictureWidth);
    assign(s.tabWidth, s.pictureWidth);
    // This is set even when the web view's new height was refused, so the bar then follows the
    // kept height.
    s.findBarTop = s.webHeight;
    return s;
}

Position mainWindowPlacement(int screenWidth, int screenHeight, int clientWidth, int clientHeight,
                             const FrameExtents& frame) {
    Position p = centredPlacement(screenWidth, screenHeight, clientWidth, clientHeight, frame);
    p.top -= 85;
    return p;
}

}  // namespace tallpine
