#pragma once
#include <atomic>

// Whether the engine thread has a current GL context with its entry points loaded. The desktop view
// makes one and says so here; everything that draws or uploads asks first, and without a context the
// engine runs headless (texture names 0, programs not linked, render targets in memory).

namespace engine {

class GLContext {
public:
    static bool isCurrent() { return s_current.load(std::memory_order_relaxed); }
    // The view that made (or lost) the context; the maximum texture side is the context's own.
    static void setCurrent(bool current, int maxTextureSize = kHeadlessMaxTextureSize);
    // The largest side of a texture, image or render target (headless: kHeadlessMaxTextureSize).
    // Read by workers too (decoding checks sizes against it).
    static int getMaxTextureSize() { return s_maxTextureSize.load(std::memory_order_relaxed); }
    // Counts the contexts made: GL objects of an earlier context are made again in the current one.
    static unsigned int getGeneration() { return s_generation; }

    static constexpr int kHeadlessMaxTextureSize = 4096;

private:
    static std::atomic<bool> s_current;
    static std::atomic<int> s_maxTextureSize;
    static unsigned int s_generation;
};

}  // namespace engine
