#pragma once
// The renderer: visiting the scene queues draw commands here, render() draws them.
//
// Geometry commands (quads and indexed triangles) are copied in when queued, with their vertices
// taken to world space by the node's model-view matrix, so a node may change or go away before the
// frame is drawn. Commands are drawn in order of their global z (stable: equal global z keeps the
// order of the visit, which follows the local z order of the scene graph). Consecutive geometry
// commands with the same draw state (texture, program state, blend function) and projection are
// one draw call. Custom commands run a function at their place in that order.
//
// Render targets (render textures) push a queue of their own, draw what was queued into it when
// they pop it, and so draw before the frame that shows them.
//
// Without a GL context everything is queued, sorted, batched and counted, and nothing is drawn.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "math/Mat4.h"

namespace engine {
class GLProgram;
class GLProgramState;
class Texture2D;

// How geometry is drawn. A null program state takes the built-in program for the texture (or the
// untextured colour program when there is no texture).
struct DrawState {
    Texture2D* texture = nullptr;
    GLProgramState* programState = nullptr;
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    // Depth-tested (LEQUAL, writing depth) against the target's depth buffer; off again for the
    // commands after it.
    bool depthTest = false;
};

class Renderer : public Ref {
public:
    Renderer();
    ~Renderer() override;

    // ---- queueing (while visiting) ----
    void addQuads(const DrawState& state, const Mat4& modelView, const V3F_C4B_T2F_Quad* quads, size_t count,
                  float globalZ = 0.0f);
    // Indices count from the first of these vertices; out-of-range indices refuse the command.
    void addTriangles(const DrawState& state, const Mat4& modelView, const V3F_C4B_T2F* vertices, size_t vertexCount,
                      const uint32_t* indices, size_t indexCount, float globalZ = 0.0f);
    void addCustom(std::function<void()> draw, float globalZ = 0.0f);
    // The projection of what is queued from now on (until the queue is popped).
    void setProjection(const Mat4& projection);
    const Mat4& getProjection() const;
    // The projection of what is drawn at once now: that of the custom command running, else the
    // one of what is queued.
    const Mat4& getDrawingProjection() const;

    // ---- render targets ----
    // Commands go into a new queue until it is popped.
    void pushQueue();
    // Draws the queue pushed last and drops it; the caller has bound its target.
    void popQueueAndRender();
    // 1 while only the frame's queue exists.
    size_t getQueueDepth() const { return _queues.size(); }

    // ---- drawing ----
    // Clears the target being drawn (colour, depth, stencil; GL only).
    void clearTarget(const Color4F& color, float depth = 1.0f, int stencil = 0);
    // Clears the depth buffer of the frame buffer bound now (GL only); false when it has none.
    static bool clearTargetDepth();
    // Draws the frame's queue and empties it (queues pushed and never popped are dropped).
    void render();
    // Drops everything queued.
    void clear();

    // Draw calls and vertices since resetStats() (the director resets them every frame).
    void resetStats();
    unsigned int getDrawCalls() const { return _drawCalls; }
    unsigned int getDrawnBatches() const { return _drawCalls; }
    size_t getDrawnVertices() const { return _drawnVertices; }
    size_t getQueuedCommandCount() const;

    // A textured quad drawn at once with the current projection (GL only).
    static void drawQuadNow(Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                            const V3F_C4B_T2F_Quad& quad);

    struct Queue;

private:
    Queue& top();
    void renderQueue(Queue& queue);
    void releaseQueue(Queue& queue);

    std::vector<std::unique_ptr<Queue>> _queues;
    std::unique_ptr<Queue> _spare;  // the last frame's queue, emptied, for the next
    unsigned int _drawCalls = 0;
    size_t _drawnVertices = 0;
    unsigned int _renderDepth = 0;
    Mat4 _drawingProjection;
    // GL buffers per nesting level of renderQueue (a custom command may draw a render target).
    std::vector<std::pair<unsigned int, unsigned int>> _buffers;
    unsigned int _buffersGeneration = 0;
};

}  // namespace engine
