#include "base/FrameHost.h"

#include <utility>

#include "base/Log.h"
#include "base/Scheduler.h"

namespace engine {
namespace {
// Set during static initialisation and never again, so worker threads read it without a lock.
FrameHost::Provider g_provider = nullptr;
}  // namespace

void FrameHost::setProvider(Provider provider) { g_provider = provider; }

FrameHost* FrameHost::get() { return g_provider ? g_provider() : nullptr; }

void FrameHost::performInEngineThread(std::function<void()> fn) {
    FrameHost* host = get();
    if (!host) {
        // Nothing in this program runs frames, so nothing would ever run it.
        log("FrameHost: no frame loop; work for the engine thread is dropped");
        return;
    }
    host->getScheduler()->performFunctionInEngineThread(std::move(fn));
}

}  // namespace engine
