#pragma once
#include <functional>
#include <string>

namespace engine {
class Ref;
class Node;

enum class ScriptType { NONE = 0, LUA = 1, JAVASCRIPT = 2 };

// Kinds of events the engine hands to its script engine.
enum ScriptEventType {
    kNodeEvent = 0,
    kMenuClickedEvent = 1,
    kCallFuncEvent = 2,
    kScheduleEvent = 3,
    kTouchEvent = 4,
    kTouchesEvent = 5,
    kKeypadEvent = 6,
    kAccelerometerEvent = 7,
    kControlEvent = 8,
    kCommonEvent = 9,
    kComponentEvent = 10,
    kRestartGame = 11,
    kScriptActionEvent = 12,
};

struct ScriptEvent {
    ScriptEventType type;
    void* data;
    ScriptEvent(ScriptEventType t, void* d) : type(t), data(d) {}
};

enum class ConfigType { NONE = 0, STUDIO = 1 };

// The script engine's record of an object's script object. Ref::_scriptObject points at the newest
// record of the object; older ones (of other script objects of the same native) follow it.
struct ScriptObjectRecord {
    ScriptObjectRecord* olderRecord = nullptr;
    // Its update may be a script function: actions offer each step to the script engine.
    bool scriptUpdate = false;
    // The record belongs to a Ref's chain and that Ref lives (its destructor clears this).
    bool nativeAlive = false;
};

// What the engine asks of a script engine. The script runtime implements it.
class ScriptEngineProtocol {
public:
    virtual ~ScriptEngineProtocol() = default;
    virtual int scriptLanguage() { return static_cast<int>(ScriptType::NONE); }
    virtual void holdScriptObject(Ref* owner, Ref* target) {}
    virtual void holdScriptObjectAtRoot(Ref* target) {}
    virtual void dropScriptObject(Ref* owner, Ref* target) {}
    virtual void dropScriptObjectAtRoot(Ref* target) {}
    virtual void dropChildScriptObjects(Node* node) {}
    virtual void dropAllHeldByOwner(Ref* owner) {}
    virtual void detachScriptObject(Ref* native) {}
    virtual void removeScriptHandler(int handler) {}
    virtual int reallocateScriptHandler(int handler) { return 0; }
    virtual int runCodeString(const char* code) = 0;
    virtual int runCodeFile(const char* path) = 0;
    virtual int callGlobalFunction(const char* name) = 0;
    virtual int deliverEvent(ScriptEvent* event) = 0;
    virtual bool onEngineAssert(const char* text) { return false; }
    virtual void setInScriptCall(bool flag) {}
    virtual bool isInScriptCall() { return false; }
    virtual bool forwardConfig(ConfigType type, const std::string& text) { return false; }
    virtual bool pinScriptObject(Ref* native) { return false; }
    virtual void unpinScriptObject(Ref* native) {}
    virtual void detachProxy(void* native) {}
    virtual void collectGarbage() {}
    // Called at the start of every frame, before anything steps.
    virtual void beforeFrame() {}
    // Runs the steps of a frame (actions, schedules, physics). A script engine may run them inside
    // one script activation, so that the script callbacks they make are calls within it instead of
    // each a new entry into the script engine.
    virtual void runFrameSteps(const std::function<void()>& steps) { steps(); }
};

class ScriptEngineManager {
public:
    static ScriptEngineManager* getInstance();
    ScriptEngineProtocol* getScriptEngine() const { return _engine; }
    // Does not take ownership.
    void setScriptEngine(ScriptEngineProtocol* engine) { _engine = engine; }
    void removeScriptEngine() { _engine = nullptr; }

    // Forwards to the script engine, if any; 0 when there is none.
    static int sendEvent(ScriptEvent* event);

private:
    ScriptEngineProtocol* _engine = nullptr;
};

}  // namespace engine
