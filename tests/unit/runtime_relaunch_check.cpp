// Tears the runtime down and relaunches it N times in one process; a sanitizer build reports leaks.
#include <cstdio>
#include <cstdlib>

#include "2d/Director.h"
#include "ScriptingCore.h"
#include "base/AutoreleasePool.h"
#include "jsb_proxy_registry.h"
#include "platform/FileUtils.h"
#include "runtime_test_app.h"

namespace {
// Gives each fresh machine some garbage of its own to leave behind.
class App : public RuntimeTestApp {
public:
    bool startApplication() override {
        if (!RuntimeTestApp::startApplication()) return false;
        ScriptingCore::instance()->evaluateSource(
            "var objects = []; for (var i = 0; i < 1000; i++) objects.push({i: i, s: 'x' + i});");
        return true;
    }
};
}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? atoi(argv[1]) : 100;
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(TVM_DEMO_DIR);
    App app;
    if (!app.startApplication()) return 1;
    for (int i = 0; i < rounds; ++i) {
        // The engine's restart reaches the runtime as a relaunch event.
        engine::Director::getInstance()->restart();
        engine::Director::getInstance()->mainLoop(0.0f);
        if (!ScriptingCore::instance()->isVMReady()) {
            fprintf(stderr, "relaunch %d failed\n", i);
            return 1;
        }
    }
    size_t registrations = ScriptingCore::instance()->registrations().size();
    ScriptingCore::destroyInstance();
    engine::Director::destroyInstance();
    engine::PoolManager::destroyInstance();
    engine::FileUtils::destroyInstance();
    printf("%d starts, %zu registrations, %zu proxies left\n", app.starts, registrations, proxyCount());
    return app.starts == rounds + 1 && proxyCount() == 0 ? 0 : 1;
}
