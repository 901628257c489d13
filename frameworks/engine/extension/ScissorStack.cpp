/*
 * Clips drawing to a rectangle through two callbacks queued on the renderer: one narrows the GL
 * scissor box, the other puts back what the first one saved. Queueing changes no GL state; push
 * and pop do so when the renderer runs them, and they share one static stack. Each queued push
 * needs a queued pop after its content, or the clip stays on for whatever is drawn next.
 */
#include "extension/ScissorStack.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/GLContext.h"
#include "renderer/Renderer.h"

namespace engine {
namespace extension {

namespace {

struct Saved {
    bool drawing = false;  // a GL context took the push
    bool enabled = false;
    int box[4] = {0, 0, 0, 0};
};

std::vector<Saved>& stack() {
    static std::vector<Saved> s;
    return s;
}

void push(Renderer* renderer, const Rect& worldRect) {
    Saved saved;
    // Without a context an entry is stored all the same, so that pops keep matching pushes; its
    // false drawing flag makes pop leave GL alone.
    if (GLContext::isCurrent()) {
        saved.drawing = true;
        saved.enabled = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        glGetIntegerv(GL_SCISSOR_BOX, saved.box);
        int viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        int box[4] = {0, 0, 0, 0};
        if (!ScissorStack::windowBox(worldRect, renderer->getDrawingProjection(), viewport, box)) {
            box[2] = box[3] = 0;  // nothing of the content shows
        }
        // An outer span of 0 to 100 and an inner one of 60 to 160 leave x0 = 60, x1 = 100, width
        // 40. Disjoint boxes give a negative difference, raised to 0 because glScissor rejects
        // negative sizes.
        if (saved.enabled) {
            const int x0 = std::max(box[0], saved.box[0]), y0 = std::max(box[1], saved.box[1]);
            const int x1 = std::min(box[0] + box[2], saved.box[0] + saved.box[2]);
            const int y1 = std::min(box[1] + box[3], saved.box[1] + saved.box[3]);
            box[0] = x0;
            box[1] = y0;
            box[2] = std::max(0, x1 - x0);
            box[3] = std::max(0, y1 - y0);
        }
        glEnable(GL_SCISSOR_TEST);
        glScissor(box[0], box[1], box[2], box[3]);
    }
    stack().push_back(saved);
}

void pop() {
    if (stack().empty()) return;
    Saved saved = stack().back();
    stack().pop_back();
    if (!saved.drawing || !GLContext::isCurrent()) return;
    glScissor(saved.box[0], saved.box[1], saved.box[2], saved.box[3]);
    if (saved.enabled)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
}

}  // namespace

void ScissorStack::queuePush(Renderer* renderer, const Rect& worldRect, float globalZ) {
    if (!renderer) return;
    renderer->addCustom([renderer, worldRect]() { push(renderer, worldRect); }, globalZ);
}

void ScissorStack::queuePop(Renderer* renderer, float globalZ) {
    if (!renderer) return;
    renderer->addCustom([]() { pop(); }, globalZ);
}

bool ScissorStack::windowBox(const Rect& worldRect, const Mat4& projection, const int viewport[4], int box[4]) {
    // Written as negated comparisons so that NaN sizes are refused too.
    if (!(worldRect.size.width > 0.0f) || !(worldRect.size.height > 0.0f)) return false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    const Vec2 corners[4] = {
        Vec2(worldRect.getMinX(), worldRect.getMinY()), Vec2(worldRect.getMaxX(), worldRect.getMinY()),
        Vec2(worldRect.getMinX(), worldRect.getMaxY()), Vec2(worldRect.getMaxX(), worldRect.getMaxY())};
    for (int i = 0; i < 4; ++i) {
        const Vec4 clip = projection.transformVector(Vec4(corners[i].x, corners[i].y, 0.0f, 1.0f));
        // A corner with w of 0 or less lies behind the eye and has no usable place on the screen.
        if (!(clip.w > 0.0f)) return false;
        // Maps -1..1 to the viewport: 0.5 in a viewport at 0 with width 800 gives 1.5 * 0.5 * 800
        // = 600.
        float x = viewport[0] + (clip.x / clip.w + 1.0f) * 0.5f * viewport[2];
        float y = viewport[1] + (clip.y / clip.w + 1.0f) * 0.5f * viewport[3];
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        // Keeps the rounded edges and their differences within int.
        x = std::min(std::max(x, -1e8f), 1e8f);
        y = std::min(std::max(y, -1e8f), 1e8f);
        if (i == 0) {
            minX = maxX = x;
            minY = maxY = y;
        } else {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // Pixels whose centres lie inside.
    const int x0 = static_cast<int>(std::lround(minX)), y0 = static_cast<int>(std::lround(minY));
    const int x1 = static_cast<int>(std::lround(maxX)), y1 = static_cast<int>(std::lround(maxY));
    box[0] = x0;
    box[1] = y0;
    box[2] = std::max(0, x1 - x0);
    box[3] = std::max(0, y1 - y0);
    return box[2] > 0 && box[3] > 0;
}

size_t ScissorStack::depth() { return stack().size(); }

}  // namespace extension
}  // namespace engine
