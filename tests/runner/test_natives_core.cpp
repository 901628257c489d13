// Test natives of the core module's classes: what a constructor with engine arguments gave its
// native, and a particle store that engine code owns.
#include <js/PropertyAndElement.h>

#include <memory>
#include <string>

#include "engine.h"
#include "jsb_generated_support.h"
#include "test_natives_parts.h"

namespace {

bool setStr(JSContext* cx, JS::HandleObject obj, const char* name, const std::string& text) {
    JS::RootedValue v(cx, string_to_jsval(cx, text));
    return JS_SetProperty(cx, obj, name, v);
}

bool setInt(JSContext* cx, JS::HandleObject obj, const char* name, int n) {
    JS::RootedValue v(cx, JS::Int32Value(n));
    return JS_SetProperty(cx, obj, name, v);
}

template <typename T>
bool setNative(JSContext* cx, JS::HandleObject obj, const char* name, T* native) {
    JS::RootedValue v(cx, native ? jsb_to_jsval(cx, native) : JS::NullValue());
    return JS_SetProperty(cx, obj, name, v);
}

// __test.core.event(obj): what the event bound to obj holds: {type} and, by kind, name (custom),
// mouseType (mouse), acceleration, controllerType / connected / hasController (controller), lose
// and get (focus: the widgets' script objects or null); null when obj has no event.
bool coreEvent(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNull();
    if (!args.get(0).isObject()) return true;
    JS::RootedObject obj(cx, &args.get(0).toObject());
    auto* event = jsb_native_as<engine::Event>(cx, obj);
    if (!event) return true;
    JS::RootedObject info(cx, JS_NewPlainObject(cx));
    if (!info || !setInt(cx, info, "type", static_cast<int>(event->getType()))) return false;
    if (auto* custom = dynamic_cast<engine::EventCustom*>(event)) {
        if (!setStr(cx, info, "name", custom->getEventName())) return false;
    }
    if (auto* mouse = dynamic_cast<engine::EventMouse*>(event)) {
        if (!setInt(cx, info, "mouseType", static_cast<int>(mouse->getMouseEventType()))) return false;
    }
    if (auto* acc = dynamic_cast<engine::EventAcceleration*>(event)) {
        JS::RootedValue v(cx, Acceleration_to_jsval(cx, acc->getAcceleration()));
        if (!JS_SetProperty(cx, info, "acceleration", v)) return false;
    }
    if (auto* controller = dynamic_cast<engine::EventController*>(event)) {
        if (!setInt(cx, info, "controllerType", static_cast<int>(controller->getControllerEventType()))) return false;
        JS::RootedValue v(cx, JS::BooleanValue(controller->isConnected()));
        if (!JS_SetProperty(cx, info, "connected", v)) return false;
        v.setBoolean(controller->getController() != nullptr);
        if (!JS_SetProperty(cx, info, "hasController", v)) return false;
    }
    if (auto* focus = dynamic_cast<engine::EventFocus*>(event)) {
        if (!setNative(cx, info, "lose", focus->getWidgetLoseFocus()) ||
            !setNative(cx, info, "get", focus->getWidgetGetFocus()))
            return false;
    }
    args.rval().setObject(*info);
    return true;
}

bool coreParticleDataCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setInt32(engine::ParticleData::liveCount());
    return true;
}

// One store that this code owns for the whole process; scripts only ever get objects for it.
std::unique_ptr<engine::ParticleData>& ownedParticleData() {
    static std::unique_ptr<engine::ParticleData> data;
    return data;
}

// __test.core.engineParticleData(count): the script object of the engine-owned store, made ready
// for count particles.
bool coreEngineParticleData(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto& data = ownedParticleData();
    if (!data) data.reset(new engine::ParticleData());
    data->init(args.get(0).isInt32() ? args.get(0).toInt32() : 1);
    JSObject* obj = jsb_jsobject_for_native<engine::ParticleData>(cx, data.get());
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    return true;
}

// __test.core.engineParticleDataMaxCount(): the engine-owned store's capacity (-1 when none).
bool coreEngineParticleDataMaxCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    auto& data = ownedParticleData();
    JS::CallArgsFromVp(argc, vp).rval().setInt32(data ? static_cast<int>(data->getMaxCount()) : -1);
    return true;
}

}  // namespace

void defineCoreTestNatives(JSContext* cx, JS::HandleObject test) {
    JS::RootedObject core(cx, JS_NewPlainObject(cx));
    if (!core) return;
    static const JSFunctionSpec fns[] = {
        JS_FN("event", coreEvent, 1, 0), JS_FN("particleDataCount", coreParticleDataCount, 0, 0),
        JS_FN("engineParticleData", coreEngineParticleData, 1, 0),
        JS_FN("engineParticleDataMaxCount", coreEngineParticleDataMaxCount, 0, 0), JS_FS_END};
    if (!JS_DefineFunctions(cx, core, fns)) return;
    JS::RootedValue v(cx, JS::ObjectValue(*core));
    JS_SetProperty(cx, test, "core", v);
}
