#pragma once
// Callback and schedule wrappers: native holders of script functions that the engine calls later.
#include <jsapi.h>

#include <memory>

#include "base/Ref.h"
#include "base/Vector.h"

class JSCallbackWrapper : public engine::Ref {
public:
    JSCallbackWrapper() = default;
    ~JSCallbackWrapper() override;

    JS::Value callbackValue() const;
    JS::Value thisValue() const;
    JS::Value extraValue() const;
    void setCallbackValue(JS::HandleValue value);
    void setThisValue(JS::HandleValue value);
    void setExtraValue(JS::HandleValue value);

protected:
    JS::PersistentRooted<JS::Value>* _callback = nullptr;
    JS::PersistentRooted<JS::Value>* _this = nullptr;
    JS::PersistentRooted<JS::Value>* _extra = nullptr;
};

struct JSScheduleEntry;

class JSScheduleWrapper : public JSCallbackWrapper {
public:
    JSScheduleWrapper() = default;
    ~JSScheduleWrapper() override;

    engine::Ref* nativeTarget() const { return _nativeTarget; }
    void setNativeTarget(engine::Ref* target) { _nativeTarget = target; }
    JSObject* scriptTarget() const;
    void setScriptTarget(JS::HandleObject target);
    int priority() const { return _priority; }
    void setPriority(int priority) { _priority = priority; }
    bool isPerFrame() const { return _perFrame; }
    void setPerFrame(bool perFrame) { _perFrame = perFrame; }

    // The scheduler's timer callback: calls the script callback on this with the elapsed time.
    void timerTick(float elapsed);
    // The per-frame step: calls this.update(elapsed).
    void update(float elapsed);

    // Registries of live schedule wrappers, by callback function and by target object.
    using Wrappers = engine::Vector<JSScheduleWrapper*>;
    static void addWrapperForCallback(JS::HandleValue callback, JSScheduleWrapper* wrapper);
    static void addWrapperForJSObject(JS::HandleObject target, JSScheduleWrapper* wrapper);
    static Wrappers* wrappersForCallback(JS::HandleValue callback);
    static Wrappers* wrappersForJSObject(JS::HandleObject target);
    static void dropWrapper(JS::HandleObject target, JSScheduleWrapper* wrapper);
    static void dropAllForJSObject(JS::HandleObject target);
    static void dropAllWrappers();
    static void dropWrappersForMinPriority(int minPriority);

private:
    // The registry entry of the callback this wrapper was registered under, so that a tick and a
    // drop need no lookup; it may have left the registry since.
    std::shared_ptr<JSScheduleEntry> _callbackEntry;
    engine::Ref* _nativeTarget = nullptr;
    JS::PersistentRooted<JSObject*>* _scriptTarget = nullptr;
    int _priority = 0;
    bool _perFrame = false;
};
