/*
 * Remembers the last program, texture bindings and blend factors sent to GL and skips calls that
 * would repeat them. All of it sits in one static State, where the forget calls write a marker
 * that makes the next request go through. The vertex array flags are kept apart and are sent in
 * full each time.
 */
#include "renderer/GLStateCache.h"

#include <GL/glew.h>

#include "platform/GLContext.h"

namespace engine {
namespace {
constexpr unsigned kUnits = 16;
// Equal to no name or blend factor in normal use, so the first comparison after a forget fails and
// GL is called.
constexpr unsigned kUnknown = ~0u;

struct State {
    unsigned program = kUnknown;
    unsigned textures[kUnits];
    unsigned activeUnit = kUnknown;
    unsigned blendSrc = kUnknown;
    unsigned blendDst = kUnknown;
    State() { forgetTextures(); }
    void forgetTextures() {
        for (unsigned& t : textures) t = kUnknown;
        activeUnit = kUnknown;
    }
};

State& state() {
    static State s;
    return s;
}
}  // namespace

void GLStateCache::useProgram(unsigned int program) {
    State& s = state();
    if (s.program == program) return;
    s.program = program;
    glUseProgram(program);
}

void GLStateCache::bindTexture2D(unsigned int unit, unsigned int name) {
    State& s = state();
    // Returning here leaves the active unit as it was, so callers cannot count on it being this
    // unit. Units from 16 up are not remembered and bind every time.
    if (unit < kUnits && s.textures[unit] == name) return;
    if (s.activeUnit != unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        s.activeUnit = unit;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    if (unit < kUnits) s.textures[unit] = name;
}

void GLStateCache::blendFunc(unsigned int src, unsigned int dst) {
    State& s = state();
    if (s.blendSrc == src && s.blendDst == dst) return;
    if (src == GL_ONE && dst == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // A source weighted by its own alpha (non-premultiplied colours) leaves the destination's
        // alpha as "over" does: a render texture's pixels stay premultiplied, as its sprite draws
        // them. The colour channels blend exactly as asked.
        if (src == GL_SRC_ALPHA)
            glBlendFuncSeparate(src, dst, GL_ONE, dst);
        else
            glBlendFunc(src, dst);
    }
    s.blendSrc = src;
    s.blendDst = dst;
}

void GLStateCache::forgetTextures() { state().forgetTextures(); }

void GLStateCache::forgetProgram() { state().program = kUnknown; }

void GLStateCache::forgetAll() {
    State& s = state();
    s.program = kUnknown;
    s.forgetTextures();
    s.blendSrc = s.blendDst = kUnknown;
}

namespace GL {
namespace {
uint32_t g_enabledAttribs = 0;
}

void enableVertexAttribs(uint32_t flags) {
    g_enabledAttribs = flags;
    if (!GLContext::isCurrent()) return;
    // Flags 5 enable arrays 0 and 2 and disable the other fourteen.
    for (unsigned i = 0; i < 16; ++i) {
        if (flags & (1u << i))
            glEnableVertexAttribArray(i);
        else
            glDisableVertexAttribArray(i);
    }
}

uint32_t getEnabledVertexAttribs() { return g_enabledAttribs; }
}  // namespace GL

}  // namespace engine
