#include "base/Touch.h"

#include "base/FrameHost.h"

namespace engine {

Vec2 Touch::toView(const Vec2& glPoint) {
    if (FrameHost* host = FrameHost::get()) return host->convertToUI(glPoint);
    // No frame loop in the program: a window of height 0.
    return Vec2(glPoint.x, -glPoint.y);
}

}  // namespace engine
