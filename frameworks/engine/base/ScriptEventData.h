#pragma once
// Records the engine hands to its script engine with each event.
namespace engine {

enum NodeScriptAction {
    kNodeOnEnter = 0,
    kNodeOnExit = 1,
    kNodeOnEnterTransitionDidFinish = 2,
    kNodeOnExitTransitionDidStart = 3,
    kNodeOnCleanup = 4,
};

enum ComponentScriptAction {
    kComponentOnEnter = 0,
    kComponentOnExit = 1,
    kComponentOnAdd = 2,
    kComponentOnRemove = 3,
    kComponentOnUpdate = 4,
};

enum ScriptActionEvent { kScriptActionUpdate = 0 };

// Node and component events: the native and a pointer to the action code.
struct BasicScriptData {
    void* nativeObject;
    void* value;
    BasicScriptData(void* object, void* v = nullptr) : nativeObject(object), value(v) {}
};

// Action events: the action, a pointer to the event code and a pointer to the elapsed time.
struct ActionObjectScriptData {
    void* nativeObject;
    int* eventType;
    void* param;
    ActionObjectScriptData(void* object, int* type, void* p) : nativeObject(object), eventType(type), param(p) {}
};

}  // namespace engine
