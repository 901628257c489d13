#pragma once
// Benchmarks over the script runtime: the application the runtime tests use, over the demo folder,
// with the benchmark's own natives registered before the engine starts.
#include "../tests/unit/runtime_test_app.h"
#include "ScriptingCore.h"
#include "platform/FileUtils.h"

namespace bench {

class RuntimeApp : public RuntimeTestApp {
public:
    explicit RuntimeApp(jsb_register_function natives) : _natives(natives) {}
    bool startApplication() override {
        if (_natives) ScriptingCore::instance()->addRegistration(_natives);
        return RuntimeTestApp::startApplication();
    }

private:
    jsb_register_function _natives;
};

// Starts the runtime (kept for the program's life); null when it could not start. Whatever must
// exist before the start (a GL view) is made by the caller first.
inline RuntimeApp* startRuntime(jsb_register_function natives = nullptr) {
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(TVM_DEMO_DIR);
    auto* app = new RuntimeApp(natives);
    if (!app->startApplication()) return nullptr;
    return app;
}

}  // namespace bench
