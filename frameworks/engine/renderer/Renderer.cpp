/*
 * Records draw commands in a stack of queues and turns each queue into as few GL draw calls as its
 * order allows. The add functions append to the top queue, copying vertices and retaining texture
 * and program state; render() and popQueueAndRender() detach a queue, pass it to renderQueue() and
 * then to releaseQueue(), which gives the references back. Commands refer to their queue's shared
 * arrays by index, so those arrays may grow while queueing. The stack keeps at least the frame's
 * queue between calls, and each queue at least one projection, which top() and getProjection()
 * rely on.
 */
#include "renderer/Renderer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>
#include <numeric>

#include "base/Log.h"
#include "platform/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"
#include "renderer/GLStateCache.h"
#include "renderer/RenderHost.h"
#include "renderer/Texture2D.h"

namespace engine {

// Vertices are uploaded as raw memory, so setVertexPointers() depends on this layout: three floats
// at 0, four colour bytes at 12, two floats at 16, 24 bytes in all.
static_assert(sizeof(V3F_C4B_T2F) == 24, "vertices are packed: position, colour, texture coordinates");
static_assert(offsetof(V3F_C4B_T2F, colors) == 12 && offsetof(V3F_C4B_T2F, texCoords) == 16,
              "vertex attribute offsets");

// One target's worth of commands with the arrays they index. The last projection is the one new
// commands take.
struct Renderer::Queue {
    struct Command {
        bool custom = false;
        float globalZ = 0.0f;
        DrawState state;  // texture and program state retained
        // Index into projections, which stays valid when that vector reallocates.
        uint32_t projection = 0;
        // Start of this command's run in indices. The values there are already relative to the
        // whole vertices array, not to the command.
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        uint32_t vertexCount = 0;
        // Index into customs, meaningful only when custom is set.
        uint32_t customIndex = 0;
    };
    std::vector<Command> commands;
    std::vector<V3F_C4B_T2F> vertices;
    std::vector<uint32_t> indices;
    std::vector<Mat4> projections{Mat4()};
    std::vector<std::function<void()>> customs;
    // Stays false while every command has global z 0; the queueing order is then the drawing order
    // and sorting is skipped.
    bool hasGlobalZ = false;
    // True once a command refers to the last projection, which must then no longer be overwritten.
    bool projectionUsed = false;
};

namespace {

// The program state a command draws with when it names none.
GLProgramState* defaultStateFor(const Texture2D* texture) {
    // The programs without a model-view-projection matrix fit because the vertices were
    // transformed when queued. A missing program gives null, and applyState() then refuses the
    // draw.
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* program = cache->getGLProgram(texture ? GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP
                                                     : GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP);
    return program ? GLProgramState::getOrCreateWithGLProgram(program) : nullptr;
}

// The matrix is column-major with the translation in elements 12 to 14, and the vertex counts as
// having w = 1; no resulting w is computed. With a pure translation of (10, 0, 0), the point (2,
// 3, 0) becomes (12, 3, 0).
inline void transformInto(const Mat4& m, const V3F_C4B_T2F& in, V3F_C4B_T2F* out) {
    const float* a = m.m;
    const float x = in.vertices.x, y = in.vertices.y, z = in.vertices.z;
    out->vertices.x = a[0] * x + a[4] * y + a[8] * z + a[12];
    out->vertices.y = a[1] * x + a[5] * y + a[9] * z + a[13];
    out->vertices.z = a[2] * x + a[6] * y + a[10] * z + a[14];
    out->colors = in.colors;
    out->texCoords = in.texCoords;
}

// Projections are compared by index, not by content: setting A, B and A again with a command after
// each makes three entries, and the first and last do not match. Global z is left out, so
// neighbours with different z can still share a draw call.
bool sameState(const Renderer::Queue::Command& a, const Renderer::Queue::Command& b) {
    return a.state.texture == b.state.texture && a.state.programState == b.state.programState &&
           a.state.blend == b.state.blend && a.state.depthTest == b.state.depthTest && a.projection == b.projection;
}

// glVertexAttribPointer captures the buffer bound to GL_ARRAY_BUFFER at the time of the call, so
// the vertex buffer must be bound first.
void setVertexPointers() {
    const GLsizei stride = sizeof(V3F_C4B_T2F);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, vertices)));
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, colors)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, texCoords)));
    // Arrays something else enabled would be read from nothing.
    for (GLuint i = GLProgram::VERTEX_ATTRIB_NORMAL; i < 8; ++i) glDisableVertexAttribArray(i);
}

// Program, uniforms, texture and blending of a draw.
bool applyState(const DrawState& state, const Mat4& projection) {
    // A false result from here on means that the caller must skip the draw, as the GL state may be
    // only partly set.
    GLProgramState* programState = state.programState ? state.programState : defaultStateFor(state.texture);
    GLProgram* program = programState ? programState->getGLProgram() : nullptr;
    if (!program) return false;
    program->use();  // builds it first when it was made before this context
    if (!program->isLinked()) return false;
    // Identity as the model-view, since the vertices already carry theirs.
    program->setBuiltinUniforms(projection, Mat4::identityMatrix());
    if (state.texture) {
        if (!state.texture->bind(0)) return false;
    } else {
        GLStateCache::bindTexture2D(0, 0);
    }
    programState->applyUniforms();
    programState->applyAttributes(false);  // the attribute callbacks
    GLStateCache::blendFunc(state.blend.src, state.blend.dst);
    return true;
}

}  // namespace

// The frame's own queue, at the bottom of the stack.
Renderer::Renderer() { _queues.push_back(std::make_unique<Queue>()); }

// The spare queue needs no release: render() empties it before storing it. Buffer names are
// deleted only in the context generation that made them.
Renderer::~Renderer() {
    for (auto& q : _queues) releaseQueue(*q);
    if (GLContext::isCurrent() && _buffersGeneration == GLContext::getGeneration()) {
        for (auto& b : _buffers) {
            glDeleteBuffers(1, &b.first);
            glDeleteBuffers(1, &b.second);
        }
    }
}

Renderer::Queue& Renderer::top() { return *_queues.back(); }

void Renderer::addQuads(const DrawState& state, const Mat4& modelView, const V3F_C4B_T2F_Quad* quads, size_t count,
                        float globalZ) {
    if (!quads || count == 0) return;
    // Up to 4194304 quads pass, so count * 6 is at most 25165824 and fits the 32-bit counters.
    if (count > (1u << 22)) {
        log("Renderer::addQuads: %zu quads refused", count);
        return;
    }
    Queue& q = top();
    Queue::Command c;
    c.globalZ = globalZ;
    c.state = state;
    c.projection = static_cast<uint32_t>(q.projections.size() - 1);
    c.firstIndex = static_cast<uint32_t>(q.indices.size());
    c.indexCount = static_cast<uint32_t>(count * 6);
    c.vertexCount = static_cast<uint32_t>(count * 4);
    // Taken before the resize: the number of vertices already queued is where this command's
    // vertices begin.
    const uint32_t base = static_cast<uint32_t>(q.vertices.size());
    q.vertices.resize(q.vertices.size() + count * 4);
    q.indices.resize(q.indices.size() + count * 6);
    // Pointers are taken after both resizes, which may move the storage.
    V3F_C4B_T2F* v = q.vertices.data() + base;
    uint32_t* ix = q.indices.data() + c.firstIndex;
    for (size_t i = 0; i < count; ++i, v += 4, ix += 6) {
        const V3F_C4B_T2F_Quad& quad = quads[i];
        // Corners: top-left, bottom-left, top-right, bottom-right; two triangles.
        transformInto(modelView, quad.tl, v + 0);
        transformInto(modelView, quad.bl, v + 1);
        transformInto(modelView, quad.tr, v + 2);
        transformInto(modelView, quad.br, v + 3);
        const uint32_t b = base + static_cast<uint32_t>(i) * 4;
        // Both triangles, (tl, bl, tr) and (br, tr, bl), wind the same way. For the second quad of
        // an empty queue b is 4, which gives 4, 5, 6, 7, 6, 5.
        ix[0] = b, ix[1] = b + 1, ix[2] = b + 2, ix[3] = b + 3, ix[4] = b + 2, ix[5] = b + 1;
    }
    // These references belong to the queue and last until releaseQueue(); copying the command
    // below copies bare pointers and adds none.
    if (c.state.texture) c.state.texture->retain();
    if (c.state.programState) c.state.programState->retain();
    if (globalZ != 0.0f) q.hasGlobalZ = true;
    q.projectionUsed = true;
    q.commands.push_back(c);
}

void Renderer::addTriangles(const DrawState& state, const Mat4& modelView, const V3F_C4B_T2F* vertices,
                            size_t vertexCount, const uint32_t* indices, size_t indexCount, float globalZ) {
    if (!vertices || !indices || vertexCount == 0 || indexCount == 0) return;
    if (indexCount % 3 != 0 || vertexCount > (1u << 24) || indexCount > (1u << 24)) {
        log("Renderer::addTriangles: %zu vertices with %zu indices refused", vertexCount, indexCount);
        return;
    }
    // Checked before the queue is touched, so a refused command leaves nothing behind. Once
    // rebased, an index out of range could reach another command's vertices.
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            log("Renderer::addTriangles: index %u beyond the %zu vertices", indices[i], vertexCount);
            return;
        }
    }
    Queue& q = top();
    Queue::Command c;
    c.globalZ = globalZ;
    c.state = state;
    c.projection = static_cast<uint32_t>(q.projections.size() - 1);
    c.firstIndex = static_cast<uint32_t>(q.indices.size());
    c.indexCount = static_cast<uint32_t>(indexCount);
    c.vertexCount = static_cast<uint32_t>(vertexCount);
    const uint32_t base = static_cast<uint32_t>(q.vertices.size());
    q.vertices.resize(q.vertices.size() + vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) transformInto(modelView, vertices[i], &q.vertices[base + i]);
    q.indices.reserve(q.indices.size() + indexCount);
    // Rebased to the queue's array: with 8 vertices already queued, index 2 becomes 10.
    for (size_t i = 0; i < indexCount; ++i) q.indices.push_back(base + indices[i]);
    if (c.state.texture) c.state.texture->retain();
    if (c.state.programState) c.state.programState->retain();
    if (globalZ != 0.0f) q.hasGlobalZ = true;
    q.projectionUsed = true;
    q.commands.push_back(c);
}

void Renderer::addCustom(std::function<void()> draw, float globalZ) {
    // Calling an empty std::function would throw while the queue is being drawn.
    if (!draw) return;
    Queue& q = top();
    Queue::Command c;
    c.custom = true;
    c.globalZ = globalZ;
    c.projection = static_cast<uint32_t>(q.projections.size() - 1);
    // A custom command holds on to its projection too, so a later setProjection() must append
    // instead of replacing.
    q.projectionUsed = true;
    c.customIndex = static_cast<uint32_t>(q.customs.size());
    q.customs.push_back(std::move(draw));
    if (globalZ != 0.0f) q.hasGlobalZ = true;
    q.commands.push_back(c);
}

void Renderer::setProjection(const Mat4& projection) {
    Queue& q = top();
    if (q.projections.back() == projection) return;
    // The last projection is replaced while no command uses it yet.
    if (q.projectionUsed) {
        // Appending leaves earlier commands their own matrix. Setting A and then B with nothing
        // queued between keeps only B; a command followed by C makes a second entry.
        q.projections.push_back(projection);
        q.projectionUsed = false;
    } else {
        q.projections.back() = projection;
    }
}

const Mat4& Renderer::getProjection() const { return _queues.back()->projections.back(); }

// The render depth is above zero only inside renderQueue(), where the matrix of the batch or
// custom command being drawn applies.
const Mat4& Renderer::getDrawingProjection() const { return _renderDepth > 0 ? _drawingProjection : getProjection(); }

void Renderer::pushQueue() {
    // The limit counts the frame's queue, so 63 can be pushed on top of it.
    if (_queues.size() >= 64) {
        log("Renderer::pushQueue: render targets nested too deep");
        return;
    }
    auto q = std::make_unique<Queue>();
    // The new queue starts with the projection of the one below; changes made in it end with it.
    q->projections.back() = getProjection();
    _queues.push_back(std::move(q));
}

void Renderer::popQueueAndRender() {
    if (_queues.size() <= 1) {
        log("Renderer::popQueueAndRender: no render target queue to pop");
        return;
    }
    // Taken off the stack before drawing, so commands queued by its custom functions go to the
    // queue below and cannot alter the one being walked.
    std::unique_ptr<Queue> q = std::move(_queues.back());
    _queues.pop_back();
    renderQueue(*q);
    releaseQueue(*q);
}

void Renderer::render() {
    if (_queues.size() > 1) {
        log("Renderer::render: %zu render target queue(s) never ended; dropped", _queues.size() - 1);
        while (_queues.size() > 1) {
            releaseQueue(*_queues.back());
            _queues.pop_back();
        }
    }
    // The frame's queue is taken out first: whatever runs while it is drawn queues for the next.
    // Queues are used again, so their storage keeps its size from frame to frame.
    std::unique_ptr<Queue> frame = std::move(_queues.front());
    // Refilled at once so that top() stays valid during drawing. There is no spare on the first
    // frame, nor when render() runs again from within a custom command.
    _queues.front() = _spare ? std::move(_spare) : std::make_unique<Queue>();
    // The last projection carries over to the next frame as entry 0, and the older entries go.
    _queues.front()->projections.assign(1, frame->projections.back());
    _queues.front()->hasGlobalZ = false;
    _queues.front()->projectionUsed = false;
    renderQueue(*frame);
    releaseQueue(*frame);
    _spare = std::move(frame);
}

void Renderer::clearTarget(const Color4F& color, float depth, int stencil) {
    if (!GLContext::isCurrent()) return;
    // The scissor box and a closed depth mask would both limit what glClear reaches.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r, color.g, color.b, color.a);
    glClearDepth(depth);
    glClearStencil(stencil);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

bool Renderer::clearTargetDepth() {
    if (!GLContext::isCurrent()) return false;
    GLint fbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fbo);
    GLint bits = 0;
    // The default frame buffer names its depth buffer GL_DEPTH, while frame buffer objects use
    // GL_DEPTH_ATTACHMENT; GL rejects the wrong one.
    if (fbo == 0) {
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                              &bits);
    } else {
        GLint type = GL_NONE;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        // Asking for the size where nothing is attached is a GL error, so bits stays 0 in that
        // case.
        if (type != GL_NONE)
            glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                                  GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    }
    if (bits <= 0) return false;
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    return true;
}

void Renderer::clear() {
    for (auto& q : _queues) releaseQueue(*q);
    _queues.resize(1);
    // Copied by value, because the queue holding it is destroyed on the next line. releaseQueue()
    // leaves projections alone, so it is still there to read.
    Mat4 projection = _queues.front()->projections.back();
    _queues.front() = std::make_unique<Queue>();
    _queues.front()->projections.back() = projection;
}

void Renderer::resetStats() {
    _drawCalls = 0;
    _drawnVertices = 0;
}

size_t Renderer::getQueuedCommandCount() const {
    size_t n = 0;
    for (const auto& q : _queues) n += q->commands.size();
    return n;
}

// Gives back the references taken when queueing and empties the arrays, which keep their capacity
// for reuse. Custom functions are destroyed here, along with whatever they captured.
void Renderer::releaseQueue(Queue& q) {
    for (Queue::Command& c : q.commands) {
        if (c.state.texture) c.state.texture->release();
        if (c.state.programState) c.state.programState->release();
        c.state.texture = nullptr;
        c.state.programState = nullptr;
    }
    q.commands.clear();
    q.vertices.clear();
    q.indices.clear();
    q.customs.clear();
}

void Renderer::renderQueue(Queue& q) {
    if (q.commands.empty()) return;
    // Positions are sorted rather than the commands themselves. Global z values 0, 5, -1, 0 give
    // the order 2, 0, 3, 1, with the two zeros still in queueing order.
    std::vector<uint32_t> order(q.commands.size());
    std::iota(order.begin(), order.end(), 0u);
    if (q.hasGlobalZ)
        std::stable_sort(order.begin(), order.end(),
                         [&q](uint32_t a, uint32_t b) { return q.commands[a].globalZ < q.commands[b].globalZ; });

    const bool gl = GLContext::isCurrent();
    // Each nesting level has its own buffer pair: a render target drawn from a custom command
    // uploads to the next level and leaves the outer vertices intact.
    const unsigned depth = _renderDepth++;
    if (gl && _buffersGeneration != GLContext::getGeneration()) {
        // Buffers of an earlier context are gone with it.
        _buffers.clear();
        _buffersGeneration = GLContext::getGeneration();
    }
    auto bindBuffers = [&]() {
        if (!gl) return;
        while (_buffers.size() <= depth) {
            std::pair<unsigned, unsigned> b{0, 0};
            glGenBuffers(1, &b.first);
            glGenBuffers(1, &b.second);
            _buffers.push_back(b);
        }
        glBindBuffer(GL_ARRAY_BUFFER, _buffers[depth].first);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffers[depth].second);
        setVertexPointers();
    };
    if (gl) {
        // Binding comes first, as glBufferData fills whatever is bound. The vertices of the whole
        // queue are uploaded once here; flush() uploads only indices.
        bindBuffers();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.vertices.size() * sizeof(V3F_C4B_T2F)),
                     q.vertices.data(), GL_STREAM_DRAW);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        // Other code may have changed GL directly, so cached bindings are dropped before
        // applyState() goes through the cache.
        GLStateCache::forgetAll();
    }

    // The depth test as the queue left it: off from the start, unknown after a custom command.
    int depthTest = 0;
    auto setDepthTest = [&depthTest](bool on) {
        // The unknown state, -1, equals neither value, so the next request always reaches GL.
        if (depthTest == (on ? 1 : 0)) return;
        if (on) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_TRUE);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        depthTest = on ? 1 : 0;
    };

    std::vector<uint32_t> batch;
    // Points into q.commands, which does not change during the walk because the queue is already
    // off the stack.
    const Queue::Command* key = nullptr;
    size_t batchVertices = 0;
    auto flush = [&]() {
        if (!key || batch.empty()) return;
        // Counted before the GL check, so the statistics also hold without a context.
        ++_drawCalls;
        _drawnVertices += batchVertices;
        _drawingProjection = q.projections[key->projection];  // uniform callbacks and auto-bindings read it
        if (gl && applyState(key->state, _drawingProjection)) {
            setDepthTest(key->state.depthTest);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(uint32_t)),
                         batch.data(), GL_STREAM_DRAW);
            // The null pointer is offset 0 in the bound index buffer. The indices already address
            // the queue's whole vertex array, so no base vertex is needed.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.size()), GL_UNSIGNED_INT, nullptr);
        }
        batch.clear();
        batchVertices = 0;
        key = nullptr;
    };

    for (uint32_t i : order) {
        const Queue::Command& c = q.commands[i];
        if (c.custom) {
            // Geometry queued earlier must reach the target before the function runs, or the order
            // would break.
            flush();
            // What the function draws at once is drawn with the projection it was queued with.
            const Mat4 saved = _drawingProjection;
            _drawingProjection = q.projections[c.projection];
            q.customs[c.customIndex]();
            // A queue drawn inside the function sets this member as well, so the outer value is
            // put back.
            _drawingProjection = saved;
            // Anything may have been drawn or bound meanwhile.
            if (gl) {
                GLStateCache::forgetAll();
                // Only the bindings need renewing; this level's vertex data is still in its
                // buffer.
                bindBuffers();
                depthTest = -1;
            }
            continue;
        }
        // Only neighbours merge: textures T1, T1, T2, T1 with all else equal make three draw
        // calls.
        if (key && !sameState(*key, c)) flush();
        key = &c;
        batch.insert(batch.end(), q.indices.begin() + c.firstIndex, q.indices.begin() + c.firstIndex + c.indexCount);
        batchVertices += c.vertexCount;
    }
    // The loop flushes only on a change or a custom command, so the last batch is still pending.
    flush();
    if (gl && depthTest == 1) setDepthTest(false);
    --_renderDepth;
}

void Renderer::drawQuadNow(Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                           const V3F_C4B_T2F_Quad& quad) {
    if (!GLContext::isCurrent() || !texture) return;
    RenderHost* host = RenderHost::get();
    // The renderer is optional: without one the projection is a default Mat4 and nothing is
    // counted.
    Renderer* renderer = host ? host->getRenderer() : nullptr;
    DrawState state;
    state.texture = texture;
    state.blend = blend;
    if (program) state.programState = GLProgramState::getOrCreateWithGLProgram(program);
    const Mat4 projection = renderer ? renderer->getDrawingProjection() : Mat4();
    static unsigned buffers[2] = {0, 0};
    static unsigned generation = 0;
    // One buffer pair serves all calls and is made anew when the context generation changes.
    if (!buffers[0] || generation != GLContext::getGeneration()) {
        glGenBuffers(2, buffers);
        generation = GLContext::getGeneration();
    }
    if (!applyState(state, projection)) return;
    // No model-view is applied, so the corners must already be in world space. Their order matches
    // addQuads().
    const V3F_C4B_T2F vertices[4] = {quad.tl, quad.bl, quad.tr, quad.br};
    const uint32_t indices[6] = {0, 1, 2, 3, 2, 1};
    // This replaces the bindings of a renderQueue() in progress, which binds its own again after
    // each custom command.
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STREAM_DRAW);
    setVertexPointers();
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    if (renderer) {
        ++renderer->_drawCalls;
        renderer->_drawnVertices += 4;
    }
}

}  // namespace engine
