#include "browser/commands/zoom.h"

#include <cmath>

namespace tallpine {

namespace {
// Levels the engine reports back may differ from the step set in the last
// digits; closer than this counts as the step itself.
constexpr double kSameLevel = 0.005;
}  // namespace

double nextZoom(double current, ZoomChange change) {
    if (!std::isfinite(current) || current <= 0) current = kNormalZoom;
    switch (change) {
        case ZoomChange::Normal:
            return kNormalZoom;
        case ZoomChange::In:
            for (double step : kZoomSteps)
                if (step > current + kSameLevel) return step;
            return kZoomSteps.back();
        case ZoomChange::Out:
            for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
                if (*it < current - kSameLevel) return *it;
            return kZoomSteps.front();
    }
    return kNormalZoom;
}

}  // namespace tallpine
