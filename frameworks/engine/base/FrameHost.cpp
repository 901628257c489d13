#include "base/FrameHost.h"

#include <utility>

#include "base/Log.h"
#include "base/Scheduler.h"

namespace engine {
namespace {
// Set during static initialisation and never again, so worker threads read it without a lock.
FrameHost::Provider g_provider = nullptr;
FrameHost* g_current = nullptr;  // under handOverMutex()
}  // namespace

std::mutex& FrameHost::handOverMutex() {
    static std::mutex m;
    return m;
}

void FrameHost::setCurrent(FrameHost* host) {
    std::lock_guard<std::mutex> lock(handOverMutex());
    g_current = host;
}

void FrameHost::setProvider(Provider provider) { g_provider = provider; }

FrameHost* FrameHost::get() { return g_provider ? g_provider() : nullptr; }

void FrameHost::performInEngineThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(handOverMutex());
    Scheduler* scheduler = g_current ? g_current->getScheduler() : nullptr;
    if (!scheduler) {
        // Nothing runs frames now, so nothing would ever run it.
        log("FrameHost: no frame loop; work for the engine thread is dropped");
        return;
    }
    scheduler->performFunctionInEngineThread(std::move(fn));
}

}  // namespace engine
