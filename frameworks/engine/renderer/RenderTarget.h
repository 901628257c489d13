#pragma once
// An off-screen frame buffer that draws into a texture (with a depth and stencil buffer when asked
// for): what a render texture draws into between its begin and end. GL only; without a context
// every call does nothing and readPixels is false.
#include <vector>

#include "base/Types.h"

namespace engine {
class Texture2D;

class RenderTarget {
public:
    // Depth-stencil formats: 0 (none), GL_DEPTH24_STENCIL8, GL_DEPTH_COMPONENT16/24, GL_STENCIL_INDEX8.
    static bool isDepthStencilFormat(unsigned int format);

    RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    ~RenderTarget();

    // The texture (retained) receives what is drawn.
    bool init(Texture2D* color, unsigned int depthStencilFormat);
    // Draws into the target from now on, over the viewport given in its pixels (whole target when
    // width is 0); end() brings back the frame buffer and viewport in use before.
    bool begin(int viewportX = 0, int viewportY = 0, int viewportWidth = 0, int viewportHeight = 0);
    void end();
    bool isBound() const { return _bound; }
    // GL clear flags (colour, depth, stencil bits) of the target while it is bound.
    void clear(unsigned int flags, const Color4F& color, float depth, int stencil);
    // The target's pixels, RGBA rows from the bottom up; false without GL.
    bool readPixels(std::vector<unsigned char>* rgba);

private:
    bool ensure();
    void destroy();

    Texture2D* _color = nullptr;
    unsigned int _depthStencilFormat = 0;
    unsigned int _fbo = 0;
    unsigned int _depthStencil = 0;
    unsigned int _generation = 0;
    bool _bound = false;
    int _savedFramebuffer = 0;
    int _savedViewport[4] = {0, 0, 0, 0};
};

}  // namespace engine
