#pragma once
// The GL state last set through here (program, 2D texture per unit, blending), so that runs of
// draws with equal state make no GL calls. Code that changes that state directly (uploads, custom
// draws) calls forget...() afterwards. Engine thread only; every call needs a current context.

#include <cstdint>

namespace engine {

class GLStateCache {
public:
    static void useProgram(unsigned int program);
    static void bindTexture2D(unsigned int unit, unsigned int name);
    // ONE, ZERO turns blending off. A SRC_ALPHA source blends the alpha channel with ONE instead
    // (the colour channels as asked), so what is drawn into a render texture keeps it premultiplied.
    static void blendFunc(unsigned int src, unsigned int dst);
    static void forgetTextures();
    static void forgetProgram();
    static void forgetAll();
};

namespace GL {
// Enables the vertex attribute arrays whose bits are set (bit i: array i, 0 to 15) and disables
// the others; without a GL context only the flags are kept.
void enableVertexAttribs(uint32_t flags);
// The flags last passed.
uint32_t getEnabledVertexAttribs();
}  // namespace GL

}  // namespace engine
