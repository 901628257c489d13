/*
 * Holds plain data for render targets: a viewport rectangle and a reference-counted frame buffer
 * that stores an id, a size and its clear values. Nothing here calls GL. Frame buffers are made
 * through create, which hands back an autoreleased object, so a caller that keeps one must retain
 * it.
 */
#pragma once
// Render targets and viewports of the experimental rendering interface.
#include "base/Ref.h"
#include "base/Types.h"

namespace engine {
namespace experimental {

// Placed by its lower left corner, as GL viewports are; a default one is empty.
struct Viewport {
    float _left = 0.0f;
    float _bottom = 0.0f;
    float _width = 0.0f;
    float _height = 0.0f;
    Viewport() = default;
    Viewport(float left, float bottom, float width, float height)
        : _left(left), _bottom(bottom), _width(width), _height(height) {}
};

// An off-screen frame buffer. Headless: it keeps its size and clear values.
class FrameBuffer : public Ref {
public:
    static FrameBuffer* create(uint8_t fid, unsigned int width, unsigned int height);
    FrameBuffer() = default;
    ~FrameBuffer() override = default;
    bool init(uint8_t fid, unsigned int width, unsigned int height);
    unsigned int getWidth() const { return _width; }
    unsigned int getHeight() const { return _height; }
    uint8_t getFID() const { return _fid; }
    void setClearColor(const Color4F& color) { _clearColor = color; }
    const Color4F& getClearColor() const { return _clearColor; }
    void setClearDepth(float depth) { _clearDepth = depth; }
    float getClearDepth() const { return _clearDepth; }
    void setClearStencil(int8_t stencil) { _clearStencil = stencil; }
    int8_t getClearStencil() const { return _clearStencil; }
    void applyFBO() {}
    void restoreFBO() {}

private:
    uint8_t _fid = 0;
    unsigned int _width = 0;
    unsigned int _height = 0;
    Color4F _clearColor;
    // Depth 1 is the far end of GL's default depth range, so anything nearer passes a less-than
    // test after a clear.
    float _clearDepth = 1.0f;
    int8_t _clearStencil = 0;
};

inline FrameBuffer* FrameBuffer::create(uint8_t fid, unsigned int width, unsigned int height) {
    FrameBuffer* fb = new FrameBuffer();
    if (fb->init(fid, width, height)) {
        fb->autorelease();
        return fb;
    }
    delete fb;
    return nullptr;
}

// May be called again: the id and size are replaced, while the clear values stay as they were set.
inline bool FrameBuffer::init(uint8_t fid, unsigned int width, unsigned int height) {
    _fid = fid;
    _width = width;
    _height = height;
    return true;
}

}  // namespace experimental
}  // namespace engine
