// Test-only natives for the hand-written core natives: input events through the director's
// dispatcher as the desktop view hands them over, and counts of what the natives keep.
#include <cxxabi.h>
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "2d/MenuItem.h"
#include "2d/Scene.h"
#include "base/EventAcceleration.h"
#include "base/EventKeyboard.h"
#include "base/EventMouse.h"
#include "base/Scheduler.h"
#include "engine_specifics.h"
#include "js_manual_conversions.h"
#include "jsb_core_manual.h"
#include "jsb_generated_support.h"
#include "test_natives_parts.h"

namespace {

// Turns script calls into engine input events, and reads back state that the engine and the
// binding layer hold for script objects. The mouse, key and acceleration natives build an event
// from loosely typed arguments and pass it to handOver, while the custom event goes straight to
// the event dispatcher by name. The queries look up what belongs to a script object and mostly
// answer null when there is nothing to report; the toggle query raises an error instead. The
// director singleton is the shared state behind them, and defineInputTestNatives puts them all on
// one script object.
bool fail(JSContext* cx, const char* message) {
    // An exception that is already pending, such as one left by a string conversion, is kept in
    // place of this more general message.
    if (!JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "%s", message);
    return false;
}

// The fallback stands in for an argument that is left out or undefined. An explicit null is still
// converted, and gives 0 even where the fallback is -1.
double numberAt(JSContext* cx, const JS::CallArgs& args, unsigned i, double fallback) {
    double d = fallback;
    if (i < args.length() && !args[i].isUndefined()) JS::ToNumber(cx, args[i], &d);
    return d;
}

// Hands the event to the director as the view does, then lets it go.
void handOver(engine::Event* event) {
    engine::Director::getInstance()->dispatchInputEvent(event);
    // Drops the reference that the caller's new created, so callers must not touch the event after
    // this call.
    event->release();
}

// __test.input.mouse(type 1 to 4, x, y[, button[, scrollX, scrollY]])
bool inputMouse(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The cast cuts off fractions: 4.9 passes as 4, while 0.5 becomes 0 and is refused. A missing
    // type also becomes 0 and is refused.
    const int type = static_cast<int>(numberAt(cx, args, 0, 0));
    if (type < 1 || type > 4) return fail(cx, "mouse: type 1 to 4");
    auto* event = new engine::EventMouse(static_cast<engine::EventMouse::MouseEventType>(type));
    event->setCursorPosition(static_cast<float>(numberAt(cx, args, 1, 0)),
                             static_cast<float>(numberAt(cx, args, 2, 0)));
    // A button left out becomes -1, which keeps it apart from an explicit 0.
    event->setMouseButton(static_cast<engine::EventMouse::MouseButton>(static_cast<int>(numberAt(cx, args, 3, -1))));
    event->setScrollData(static_cast<float>(numberAt(cx, args, 4, 0)), static_cast<float>(numberAt(cx, args, 5, 0)));
    handOver(event);
    args.rval().setUndefined();
    return true;
}

// __test.input.key(code, pressed)
bool inputKey(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const auto code = static_cast<engine::EventKeyboard::KeyCode>(static_cast<int>(numberAt(cx, args, 0, 0)));
    // Plain script truthiness decides the state, so a call with only a code counts as not pressed.
    handOver(new engine::EventKeyboard(code, JS::ToBoolean(args.get(1))));
    args.rval().setUndefined();
    return true;
}

// __test.input.acceleration(x, y, z, timestamp)
bool inputAcceleration(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Acceleration acc;
    acc.x = numberAt(cx, args, 0, 0);
    acc.y = numberAt(cx, args, 1, 0);
    acc.z = numberAt(cx, args, 2, 0);
    acc.timestamp = numberAt(cx, args, 3, 0);
    handOver(new engine::EventAcceleration(acc));
    args.rval().setUndefined();
    return true;
}

// __test.input.custom(name): a custom event of that name through the director's dispatcher.
bool inputCustom(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string name;
    if (!jsval_to_string(cx, args.get(0), &name)) return fail(cx, "custom: a name");
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
    args.rval().setUndefined();
    return true;
}

// __test.input.delegates(): the number of live touch delegates.
bool inputDelegates(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setNumber(static_cast<double>(jsb_touch_delegate_count()));
    return true;
}

// __test.input.updatePriority(obj): the engine priority of the update the object's first per-frame
// wrapper has, or null.
bool inputUpdatePriority(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Null is set first so that every early return below reports it without raising an error. The
    // result slot is separate from the arguments, so they can still be read.
    args.rval().setNull();
    // get() gives undefined for a missing argument, which makes the direct args[0] below valid
    // once this check has passed.
    if (!args.get(0).isObject()) return true;
    JS::RootedObject obj(cx, &args[0].toObject());
    JSScheduleWrapper::Wrappers* wrappers = JSScheduleWrapper::wrappersForJSObject(obj);
    if (!wrappers) return true;
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    for (JSScheduleWrapper* w : *wrappers) {
        int priority = 0;
        // The wrapper itself is the scheduler's key. A per-frame wrapper for which the scheduler
        // finds no priority is passed over, and the search goes on to the next.
        if (w && w->isPerFrame() && scheduler->getUpdatePriority(w, &priority)) {
            args.rval().setInt32(priority);
            return true;
        }
    }
    return true;
}

// __test.input.nativeClass(obj): the C++ class of the object's native ("engine::EaseIn"), or null.
bool inputNativeClass(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNull();
    if (!args.get(0).isObject()) return true;
    JS::RootedObject obj(cx, &args[0].toObject());
    JSNativeProxy* proxy = proxyForJSObject(obj);
    if (!proxy || !proxy->native) return true;
    auto* ref = static_cast<engine::Ref*>(proxy->native);
    int status = 0;
    // With no buffer passed in, the demangler allocates the name with malloc, hence the free
    // below. typeid on the dereferenced pointer gives the object's dynamic class, not Ref.
    char* name = abi::__cxa_demangle(typeid(*ref).name(), nullptr, nullptr, &status);
    // Copied before the buffer is freed; if demangling fails, the mangled name is given instead.
    std::string text = status == 0 && name ? name : typeid(*ref).name();
    std::free(name);
    JSString* s = JS_NewStringCopyN(cx, text.data(), text.size());
    if (!s) return false;
    args.rval().setString(s);
    return true;
}

// __test.input.toggle(item): [selected index, number of sub-items] of a toggle item.
bool inputToggle(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!args.get(0).isObject()) return fail(cx, "toggle: an object");
    JS::RootedObject obj(cx, &args[0].toObject());
    auto* toggle = jsb_native_as<engine::MenuItemToggle>(cx, obj);
    if (!toggle) return fail(cx, "toggle: a toggle item");
    // Index first, then count: index 2 of three sub-items gives [2, 3].
    args.rval().set(int_vector_to_jsval(
        cx, {static_cast<int>(toggle->getSelectedIndex()), static_cast<int>(toggle->getSubItems().size())}));
    return true;
}

}  // namespace

void defineInputTestNatives(JSContext* cx, JS::HandleObject test) {
    // Rooted because defining the functions and setting the property can both trigger garbage
    // collection.
    JS::RootedObject input(cx, JS_NewPlainObject(cx));
    if (!input) return;
    // The numbers are only the length scripts see on each function; they do not enforce an
    // argument count, so mouse works with three arguments. JS_FS_END marks where the table stops.
    static const JSFunctionSpec fns[] = {JS_FN("mouse", inputMouse, 6, 0),
                                         JS_FN("key", inputKey, 2, 0),
                                         JS_FN("acceleration", inputAcceleration, 4, 0),
                                         JS_FN("custom", inputCustom, 1, 0),
                                         JS_FN("delegates", inputDelegates, 0, 0),
                                         JS_FN("updatePriority", inputUpdatePriority, 1, 0),
                                         JS_FN("nativeClass", inputNativeClass, 1, 0),
                                         JS_FN("toggle", inputToggle, 1, 0),
                                         JS_FS_END};
    JS_DefineFunctions(cx, input, fns);
    JS::RootedValue v(cx, JS::ObjectValue(*input));
    JS_SetProperty(cx, test, "input", v);
}
