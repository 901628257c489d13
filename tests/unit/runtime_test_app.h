#pragma once
// Starts the runtime as the game does (modules, engine, boot script), for C++ tests of the runtime.
#include "ScriptingCore.h"
#include "jsb_module_list.h"
#include "platform/Application.h"
#include "platform/FileUtils.h"

class RuntimeTestApp : public engine::Application {
public:
    int starts = 0;
    bool startApplication() override {
        ScriptingCore* core = ScriptingCore::instance();
        jsb_add_module_registrations(core);
        core->startEngine();
        if (!core->isVMReady()) return false;
        ++starts;
        core->runFile("script/jsb_boot.js");
        engine::ScriptEngineManager::getInstance()->setScriptEngine(core);
        return true;
    }
};
