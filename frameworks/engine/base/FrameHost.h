#pragma once
#include <functional>
#include <mutex>

#include "math/Vec2.h"

namespace engine {
class Scheduler;

// What runs the frames (the director, in 2d), as the layers below it see it. They never name the
// director: its layer installs a provider before main, and get() asks it, so the director is made
// on first use just as its own getInstance() would make it.
class FrameHost {
public:
    using Provider = FrameHost* (*)();
    static void setProvider(Provider provider);
    // Null only in a program that links no layer that runs frames. Makes the host on first use:
    // engine thread only.
    static FrameHost* get();
    // Hands fn to the engine thread: the scheduler of the frame loop that runs now runs it. Safe from
    // any thread, and never makes a host: without one (none yet, or it has gone) fn is dropped, as
    // nothing would run it.
    static void performInEngineThread(std::function<void()> fn);

    // The host that runs now, as it comes and goes (engine thread), and the lock workers take
    // against that and against a change of its scheduler.
    static void setCurrent(FrameHost* host);
    static std::mutex& handOverMutex();

    virtual ~FrameHost() = default;
    // The scheduler every frame updates.
    virtual Scheduler* getScheduler() const = 0;
    // A point in GL coordinates (origin bottom-left) in view coordinates (origin top-left).
    virtual Vec2 convertToUI(const Vec2& point) const = 0;
};

}  // namespace engine
