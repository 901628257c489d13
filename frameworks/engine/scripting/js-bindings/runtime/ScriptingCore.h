#pragma once
// The one script runtime of the program: owns the SpiderMonkey context and the main global,
// loads and runs scripts, and is the engine's script engine.
#include <jsapi.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/ScriptSupport.h"

namespace engine {
class Event;
class Touch;
namespace ui {
class Widget;
}
}  // namespace engine
struct JSNativeProxy;
struct JSClassBinding;

template <typename T>
using JSPersistentRoot = JS::PersistentRooted<T>;

using jsb_register_function = void (*)(JSContext* cx, JS::HandleObject global);

// Handlers whose binding natives stand for "not overridden": a script object whose property still
// holds the binding's own native gets no call. The module that binds them names them.
enum class JSBBuiltinHandler {
    NodeOnEnter,
    NodeOnExit,
    NodeOnEnterTransitionDidFinish,
    NodeOnExitTransitionDidStart,
    NodeCleanup,
    ActionUpdate,
    Count
};

class ScriptingCore : public engine::ScriptEngineProtocol {
public:
    static ScriptingCore* instance();
    // Deletes the runtime (tear-down and library shut-down) before the process ends.
    static void destroyInstance();

    JSContext* scriptContext() const { return _cx; }
    JSObject* globalObject() const { return _globalRoot ? _globalRoot->get() : nullptr; }
    bool isVMReady() const { return _vmReady; }

    // Life cycle.
    void addRegistration(jsb_register_function fn);
    void resetRegistrations();
    const std::vector<jsb_register_function>& registrations() const { return _registrationCallbacks; }
    void startEngine();
    void createVM();
    JSObject* createGlobalObject(JSContext* cx, bool isDebugGlobal);
    void tearDownVM();
    void relaunch();
    // Steady-clock time point of the last startEngine, in nanoseconds.
    int64_t startTimestamp() const { return _startTime; }

    // Loading and running scripts (a null context means the runtime's own).
    JSPersistentRoot<JSScript*>* compileScript(const std::string& path, JS::HandleObject global,
                                               JSContext* cx = nullptr);
    bool runFileOn(const std::string& path, JS::HandleObject global, JSContext* cx = nullptr);
    bool runFile(const std::string& path);
    bool requireFileOn(const std::string& path, JS::HandleObject global, JSContext* cx, JS::MutableHandleValue result);
    bool requireFile(const std::string& path, JS::MutableHandleValue result);
    bool evaluateScript(const std::string& source, JS::MutableHandleValue result, JSContext* cx,
                        JS::HandleObject global);
    bool evaluateSourceWithResult(const std::string& source, JS::MutableHandleValue result);
    bool evaluateSource(const std::string& source);
    void dropCachedScript(const std::string& path);

    // Calls into script.
    bool invokeMemberWithResult(JS::HandleValue owner, const char* name, const JS::HandleValueArray& args,
                                JS::MutableHandleValue result);
    bool invokeMember(JS::HandleValue owner, const char* name, const JS::HandleValueArray& args);
    bool invokeMemberArgv(JS::HandleValue owner, const char* name, unsigned argc, const JS::Value* argv);
    bool invokeMemberArgvWithResult(JS::HandleValue owner, const char* name, unsigned argc, const JS::Value* argv,
                                    JS::MutableHandleValue result);

    // Reports the pending exception (if any) to the silent script log and clears it.
    void reportPendingException(JSContext* cx = nullptr);

    // engine::ScriptEngineProtocol
    int scriptLanguage() override { return static_cast<int>(engine::ScriptType::JAVASCRIPT); }
    void holdScriptObject(engine::Ref* owner, engine::Ref* target) override;
    void holdScriptObjectAtRoot(engine::Ref* target) override;
    void dropScriptObject(engine::Ref* owner, engine::Ref* target) override;
    void dropScriptObjectAtRoot(engine::Ref* target) override;
    void dropChildScriptObjects(engine::Node* node) override;
    void dropAllHeldByOwner(engine::Ref* owner) override;
    void detachScriptObject(engine::Ref* native) override;
    int runCodeString(const char* code) override { return 0; }
    int runCodeFile(const char* path) override { return 0; }
    int callGlobalFunction(const char* name) override;
    int deliverEvent(engine::ScriptEvent* event) override;
    bool onEngineAssert(const char* text) override { return false; }
    void setInScriptCall(bool flag) override { _inScriptCall = flag; }
    bool isInScriptCall() override { return _inScriptCall; }
    bool forwardConfig(engine::ConfigType type, const std::string& text) override;
    bool pinScriptObject(engine::Ref* native) override;
    void unpinScriptObject(engine::Ref* native) override;
    void detachProxy(void* native) override;
    void collectGarbage() override {}
    // Notices scripts that replaced an action class's update since the last frame.
    void beforeFrame() override;
    // Inside one script activation: the script engine measures each outermost entry (reading the
    // clock twice), which a frame's thousands of callbacks would otherwise each be.
    void runFrameSteps(const std::function<void()>& steps) override;

    // Engine events forwarded into scripts. The listener is the native listener object (the key of
    // its script object: the engine::Ref address for reference-counted natives). Each calls the
    // named handler on the listener's script object and gives the call's success; false when the
    // listener has no script object. The event's script object is discarded after the call.
    bool deliverTouchEvent(void* listener, int code, engine::Touch* touch, engine::Event* event);
    bool deliverTouchEventWithResult(void* listener, int code, engine::Touch* touch, engine::Event* event,
                                     JS::MutableHandleValue result);
    bool deliverTouchesEvent(void* listener, int code, const std::vector<engine::Touch*>& touches,
                             engine::Event* event);
    bool deliverTouchesEventWithResult(void* listener, int code, const std::vector<engine::Touch*>& touches,
                                       engine::Event* event, JS::MutableHandleValue result);
    bool deliverMouseEvent(void* listener, int code, engine::Event* event);
    bool deliverMouseEventWithResult(void* listener, int code, engine::Event* event, JS::MutableHandleValue result);
    bool deliverKeyboardEvent(void* listener, int keyCode, bool pressed, engine::Event* event);
    bool deliverFocusEvent(void* listener, engine::ui::Widget* lost, engine::ui::Widget* gained);
    // The touch delegate's calls: the handler of the code on the given object; always true.
    bool fireTouchOnObject(int code, engine::Touch* touch, JS::HandleObject obj);
    bool fireTouchOnObjectWithResult(int code, engine::Touch* touch, JS::HandleObject obj,
                                     JS::MutableHandleValue result);
    bool fireTouchesOnObject(int code, const std::vector<engine::Touch*>& touches, JS::HandleObject obj);
    // True when the object's property is set to something other than the given native function.
    bool isOverriddenInScript(JS::HandleObject obj, const char* name, JSNative native);
    void setBuiltinHandler(JSBBuiltinHandler which, JSNative native) {
        _builtinHandlers[static_cast<int>(which)] = native;
    }
    // The name "_ctor" as a property key (void before the machine starts).
    jsid ctorId() const { return _ctorId; }
    JSNative builtinHandler(JSBBuiltinHandler which) const { return _builtinHandlers[static_cast<int>(which)]; }
    // The script schedules of a node's script object.
    void unscheduleAllForProxy(JSNativeProxy* proxy);
    void pauseSchedulesOfProxy(JSNativeProxy* proxy);
    void resumeSchedulesOfProxy(JSNativeProxy* proxy);

    ~ScriptingCore() override;

private:
    ScriptingCore();
    // Everything of the tear-down but the registration list.
    void destroyMachine();
    // Hooks that decide which actions may have a script update (ScriptingCore_events.cpp).
    void attachActionUpdates();

    JSContext* _cx = nullptr;
    std::unique_ptr<JSPersistentRoot<JSObject*>> _globalRoot;
    std::unique_ptr<JSPersistentRoot<JSObject*>> _debugGlobalRoot;  // never set: no debugger
    JS::Realm* _savedRealm = nullptr;
    bool _engineInitialised = false;
    bool _vmReady = false;
    bool _inScriptCall = false;
    int64_t _startTime = 0;
    std::vector<jsb_register_function> _registrationCallbacks;
    JSNative _builtinHandlers[static_cast<int>(JSBBuiltinHandler::Count)] = {};
    // "update" and "_ctor", pinned for the machine's life; the classes of the actions bound so far.
    jsid _updateId = JS::PropertyKey::Void();
    jsid _ctorId = JS::PropertyKey::Void();
    std::vector<JSClassBinding*> _actionBindings;
    // A script function that calls its argument, and the native it is given: runFrameSteps.
    std::unique_ptr<JSPersistentRoot<JS::Value>> _frameTrampoline;
    std::unique_ptr<JSPersistentRoot<JS::Value>> _frameStepsNative;
    const std::function<void()>* _frameSteps = nullptr;  // taken by the native when it runs
    std::exception_ptr _frameStepsError;
    static bool runPendingFrameSteps(JSContext* cx, unsigned argc, JS::Value* vp);
    friend struct ScriptingCoreActionUpdates;
};

// Called by the tear-down before the context goes: modules drop the roots they keep themselves.
void jsb_add_teardown(void (*fn)());

// Silent script log: formats into a 16 KiB buffer and discards the text.
void writeScriptLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Last text written to the script log (for diagnostics and tests).
const char* lastScriptLog();

// Who else hears of script errors and warnings, after the silent log took them: the program that
// hosts the runtime writes them where its log goes (the runtime itself prints nothing). Null: no
// one (the default).
using ScriptErrorObserver = void (*)(const char* file, unsigned line, const char* message, bool warning);
void setScriptErrorObserver(ScriptErrorObserver observer);

// The runtime's own registration: global natives, "cc" and "__jsc__".
void scripting_core_register_module(JSContext* cx, JS::HandleObject global);

// Handler names of touch, touches and mouse codes; "" for a code without a handler.
const char* touchHandlerName(int code);
const char* touchesHandlerName(int code);
const char* mouseHandlerName(int code);

// Path without its extension: everything before the last '.', unless there is none or it is the first character.
std::string stripFileExtension(const std::string& path);
