#pragma once
// Records the engine hands to its script engine with each event.
#include <vector>

namespace engine {
class Touch;
class Event;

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

// Touch events: the phase code (EventTouch::EventCode as an integer), the listener, the touch and the event.
struct TouchScriptData {
    int actionType;
    void* nativeObject;
    Touch* touch;
    Event* event;
    TouchScriptData(int type, void* object, Touch* t, Event* e)
        : actionType(type), nativeObject(object), touch(t), event(e) {}
};

// Several touches at once: as above with the list of touches.
struct TouchesScriptData {
    int actionType;
    void* nativeObject;
    const std::vector<Touch*>& touches;
    Event* event;
    TouchesScriptData(int type, void* object, const std::vector<Touch*>& t, Event* e)
        : actionType(type), nativeObject(object), touches(t), event(e) {}
};

}  // namespace engine
