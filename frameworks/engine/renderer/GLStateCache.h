#pragma once
// The GL state last set through here (program, 2D texture per unit, blending), so that runs of
// draws with equal state make no GL calls. Code that changes that state directly (uploads, custom
// draws) calls forget...() afterwards. Engine thread only; every call needs a current context.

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

}  // namespace engine
