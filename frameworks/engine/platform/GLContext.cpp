/*
 * Records the current context's state; the generation rises only when no context was current
 * before, so repeating setCurrent(true) doesn't count again.
 */
#include "platform/GLContext.h"

namespace engine {

std::atomic<bool> GLContext::s_current{false};
std::atomic<int> GLContext::s_maxTextureSize{GLContext::kHeadlessMaxTextureSize};
unsigned int GLContext::s_generation = 0;

void GLContext::setCurrent(bool current, int maxTextureSize) {
    if (current && !s_current) ++s_generation;
    s_current = current;
    s_maxTextureSize = current && maxTextureSize > 0 ? maxTextureSize : kHeadlessMaxTextureSize;
}

}  // namespace engine
