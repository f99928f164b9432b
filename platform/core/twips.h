// Twips, the unit every window of the program is laid out in: 1/1440 inch,
// 15 to a pixel at 96 dots per inch. Pure arithmetic, no widgets.
#pragma once

namespace tallpine {

inline constexpr int kTwipsPerPixel = 15;
constexpr int twipsToPixels(int twips) { return twips / kTwipsPerPixel; }
constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

struct Position {
    int left = 0;
    int top = 0;
};

// The border a window manager draws around a window's client area (title
// bar on top), in whatever unit the caller works in.
struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

constexpr FrameExtents pixelsToTwips(const FrameExtents& f) {
    return {pixelsToTwips(f.left), pixelsToTwips(f.right), pixelsToTwips(f.top), pixelsToTwips(f.bottom)};
}

// The top-left corner that centres a window on the screen, in whatever unit
// the sizes are given in. Integer halves: an odd margin rounds towards zero,
// and a window larger than the screen gets a negative corner and overhangs
// both sides evenly.
constexpr Position centredPlacement(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
    return {(screenWidth - windowWidth) / 2, (screenHeight - windowHeight) / 2};
}

// The same by a window's outer size: its client area and the frame the
// window manager puts around it, title bar included. The corner is the
// frame's, which is where the window manager puts a window that is moved
// there; centred by its client area alone, a window sits half a title bar
// too low.
constexpr Position centredPlacement(int screenWidth, int screenHeight, int clientWidth, int clientHeight,
                                    const FrameExtents& frame) {
    return centredPlacement(screenWidth, screenHeight, clientWidth + frame.left + frame.right,
                            clientHeight + frame.top + frame.bottom);
}

}  // namespace tallpine
