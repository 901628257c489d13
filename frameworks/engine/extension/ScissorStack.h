#pragma once
// Clipping to rectangles while the renderer draws. A clipping node queues a push before its content
// and a pop after it; when the queue is drawn, the push limits drawing to the rectangle (in world
// space, taken to frame-buffer pixels with the projection and viewport in use, so it also holds
// inside render textures) intersected with any enclosing clip, and the pop restores what was there.
#include "math/Mat4.h"
#include "math/Rect.h"

namespace engine {
class Renderer;

namespace extension {

class ScissorStack {
public:
    static void queuePush(Renderer* renderer, const Rect& worldRect, float globalZ);
    static void queuePop(Renderer* renderer, float globalZ);

    // The frame-buffer box (x, y, width, height) that covers a world rectangle under a projection
    // and a viewport (x, y, width, height); false for an empty or degenerate one.
    static bool windowBox(const Rect& worldRect, const Mat4& projection, const int viewport[4], int box[4]);
    // Clips now being applied (tests).
    static size_t depth();
};

}  // namespace extension
}  // namespace engine
