// Page zoom: the fixed steps Ctrl+plus and Ctrl+minus move through, as
// factors of the page's normal size.
#pragma once

#include <array>

namespace tallpine {

inline constexpr double kNormalZoom = 1.0;

// From the smallest to the largest; one of them is the normal size.
inline constexpr std::array<double, 14> kZoomSteps{
    0.30, 0.50, 0.67, 0.80, 0.90, 1.00, 1.10, 1.20, 1.33, 1.50, 1.70, 2.00, 2.40, 3.00,
};

enum class ZoomChange { In, Out, Normal };

// The zoom after one change from `current`: the next step up or down (from a
// level between steps, the nearest step that way), staying at the largest
// or smallest step at the ends. A level that is no usable factor (zero,
// negative, not a number) counts as the normal size.
double nextZoom(double current, ZoomChange change);

}  // namespace tallpine
