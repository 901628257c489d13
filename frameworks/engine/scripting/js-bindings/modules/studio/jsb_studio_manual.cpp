// The hand-written half of the studio module: armature event callbacks kept in the animation's
// dictionary, asynchronous armature loads, UI action documents given as text, the data classes'
// accessor properties and the animation-info conversions.
#include <jsapi.h>
#include <rapidjson/document.h>

#include <cmath>
#include <map>
#include <memory>

#include "ScriptingCore.h"
#include "base/Log.h"
#include "engine_specifics.h"
#include "jsb_generated_support.h"
#include "jsb_helpers.h"
#include "jsb_report.h"
#include "jsb_studio_conversions.h"
#include "jsb_type_registry.h"
#include "studio/ArmatureDataManager.h"

namespace JSBinding {

// A string-keyed dictionary that retains its values: the owner of script callbacks the engine
// keeps only as plain function objects.
class DictionaryRef : public engine::Ref {
public:
    // Keyed by event, "moveEvent" or "frameEvent", so that both callbacks of one animation can be
    // held side by side.
    studio::RefMap<engine::Ref*> entries;
};

}  // namespace JSBinding

namespace {

// The callback and `this` of one armature event (or load) for script.
class JSArmatureWrapper : public JSCallbackWrapper {
public:
    // The script receives (armature, type as an integer, movement id). The armature is converted
    // into a root first, because making the id string can trigger a garbage collection.
    void onMovementEvent(studio::Armature* armature, studio::MovementEventType type, const std::string& id) {
        JSContext* cx = ScriptingCore::instance()->scriptContext();
        JS::RootedValue who(cx, jsb_to_jsval(cx, armature));
        JS::RootedValueArray<3> argv(cx);
        argv[0].set(who);
        argv[1].setInt32(static_cast<int32_t>(type));
        argv[2].set(string_to_jsval(cx, id));
        call(cx, argv);
    }
    // The script receives (bone, event name, origin index, current index), in the engine's own
    // order.
    void onFrameEvent(studio::Bone* bone, const std::string& name, int origin, int current) {
        JSContext* cx = ScriptingCore::instance()->scriptContext();
        JS::RootedValue who(cx, jsb_to_jsval(cx, bone));
        JS::RootedValueArray<4> argv(cx);
        argv[0].set(who);
        argv[1].set(string_to_jsval(cx, name));
        argv[2].setInt32(origin);
        argv[3].setInt32(current);
        call(cx, argv);
    }
    void onLoadProgress(float percent) {
        JSContext* cx = ScriptingCore::instance()->scriptContext();
        JS::RootedValueArray<1> argv(cx);
        // A NaN with unusual bits could be misread as a tagged pointer inside a JS value, so each
        // NaN is brought to the standard form before it is stored.
        argv[0].setDouble(JS::CanonicalizeNaN(static_cast<double>(percent)));
        call(cx, argv);
    }

private:
    // The shared last step of the three handlers. N is the argument count, so each handler passes
    // its own rooted array without copying, and the values stay reachable during the call.
    template <size_t N>
    void call(JSContext* cx, JS::RootedValueArray<N>& argv) {
        JS::RootedValue fn(cx, callbackValue());
        // A wrapper made with undefined as its callback is legal and simply does nothing when its
        // event fires.
        if (fn.isNullOrUndefined()) return;
        JS::RootedValue self(cx, thisValue());
        // Without a `this` object the call passes null, which a non-strict script function sees as
        // the global object.
        JS::RootedObject target(cx, self.isObject() ? &self.toObject() : nullptr);
        JS::RootedValue rval(cx);
        // The handlers return nothing, so the engine cannot learn of a script error. It is
        // reported here at once; left pending, it would surface in some later, unrelated script
        // call.
        if (!JS_CallFunctionValue(cx, target, fn, argv, &rval) && JS_IsExceptionPending(cx))
            ScriptingCore::instance()->reportPendingException(cx);
    }
};

// Makes the wrapper of (callback, this); a `this` that is neither an object nor null is null.
JSArmatureWrapper* makeWrapper(JSContext* cx, JS::HandleValue callback, JS::HandleValue self) {
    auto* wrapper = new JSArmatureWrapper();
    // Hands the creation reference to the autorelease pool. Whoever wants the wrapper beyond the
    // current pool must retain it, as both callers below do for their callables.
    wrapper->autorelease();
    wrapper->setCallbackValue(callback);
    // Numbers, strings and undefined are replaced by null here, so the wrapper's `this` is an
    // object or null and nothing else.
    JS::RootedValue target(cx, self.isObject() ? self : JS::NullValue());
    wrapper->setThisValue(target);
    return wrapper;
}

// The animation's dictionary, made on first use. A user object of another kind is not taken for
// one: null (the caller logs and installs nothing).
JSBinding::DictionaryRef* dictionaryOf(studio::ArmatureAnimation* animation) {
    engine::Ref* object = animation->getUserObject();
    if (!object) {
        auto* dictionary = new JSBinding::DictionaryRef();
        animation->setUserObject(dictionary);
        // Drops the creation reference once the animation has taken its own. The dictionary then
        // lives and dies with the animation's user object, and the returned pointer is borrowed.
        dictionary->release();
        return dictionary;
    }
    // The cast is what tells this dictionary from a user object that someone else attached. An
    // unchecked cast would write the callbacks into a foreign object.
    return dynamic_cast<JSBinding::DictionaryRef*>(object);
}

// Chooses both the dictionary key and the engine setter in setAnimationCallback.
enum class AnimationEvent { Movement, Frame };

// The common body of the two callback setters. It takes (callback) or (callback, this), or null to
// remove the callback. A new callback is stored twice: in the dictionary, which ties it to the
// animation, and in the engine's callable, which calls it.
bool setAnimationCallback(JSContext* cx, unsigned argc, JS::Value* vp, AnimationEvent kind) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* animation = jsb_this_native<studio::ArmatureAnimation>(cx, args);
    JSB_PRECONDITION2(animation, cx, false, "Invalid Native Object");
    // One key for each event, so that setting or clearing the movement callback leaves the frame
    // callback alone.
    const char* key = kind == AnimationEvent::Movement ? "moveEvent" : "frameEvent";
    // Tested before the count, so null clears the callback however many arguments follow it. Only
    // null clears: undefined goes on and installs a wrapper whose calls do nothing.
    if (argc >= 1 && args[0].isNull()) {
        if (kind == AnimationEvent::Movement)
            animation->setMovementEventCallFunc(nullptr);
        else
            animation->setFrameEventCallFunc(nullptr);
        // The wrapper goes with the callback: it would keep its roots for nothing.
        if (auto* dictionary = dynamic_cast<JSBinding::DictionaryRef*>(animation->getUserObject()))
            dictionary->entries.erase(key);
        args.rval().setUndefined();
        return true;
    }
    if (argc != 1 && argc != 2) {
        jsb_raise(cx, "Invalid number of arguments");
        return false;
    }
    // Obtained before the wrapper is made, so a refused animation keeps the callback it had.
    JSBinding::DictionaryRef* dictionary = dictionaryOf(animation);
    if (!dictionary) {
        engine::log("studio: the animation's user object is not a callback dictionary; no callback set");
        jsb_raise(cx, "Invalid Native Object");
        return false;
    }
    JS::RootedValue self(cx, argc == 2 ? args[1] : JS::NullValue());
    JSArmatureWrapper* wrapper = makeWrapper(cx, args[0], self);
    dictionary->entries.insert(key, wrapper);
    // The engine's callable holds its own reference to the wrapper.
    wrapper->retain();
    std::shared_ptr<JSArmatureWrapper> held(wrapper, [](JSArmatureWrapper* w) { w->release(); });
    // The lambdas capture `held` and no raw pointer, so the wrapper outlives its dictionary entry
    // for as long as the engine still keeps the function.
    if (kind == AnimationEvent::Movement)
        animation->setMovementEventCallFunc([held](studio::Armature* a, studio::MovementEventType t,
                                                   const std::string& id) { held->onMovementEvent(a, t, id); });
    else
        animation->setFrameEventCallFunc(
            [held](studio::Bone* b, const std::string& n, int o, int c) { held->onFrameEvent(b, n, o, c); });
    args.rval().setUndefined();
    return true;
}

bool js_engine_ArmatureAnimation_setMovementEventCallFunc(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setAnimationCallback(cx, argc, vp, AnimationEvent::Movement);
}

bool js_engine_ArmatureAnimation_setFrameEventCallFunc(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setAnimationCallback(cx, argc, vp, AnimationEvent::Frame);
}

// Takes either (path, callback, this) or (three paths, callback, this). Unlike the event setters
// it needs no dictionary, because the progress callable alone owns the wrapper.
bool jsb_Animation_addArmatureFileInfoAsyncCallFunc(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* manager = jsb_this_native<studio::ArmatureDataManager>(cx, args);
    JSB_PRECONDITION2(manager, cx, false, "Invalid Native Object");
    if (argc != 3 && argc != 5) {
        jsb_raise(cx, "Invalid number of arguments");
        return false;
    }
    // Index of the callback: 1 after a single path, 3 after three. `this` is the next argument and
    // exists in both forms, because the count was checked above.
    const unsigned at = argc == 3 ? 1 : 3;
    JS::RootedValue callback(cx, args[at]), self(cx, args[at + 1]);
    JSArmatureWrapper* wrapper = makeWrapper(cx, callback, self);
    // Kept until the load's last progress call (the engine drops the callable after it).
    wrapper->retain();
    std::shared_ptr<JSArmatureWrapper> held(wrapper, [](JSArmatureWrapper* w) { w->release(); });
    auto progress = [held](float percent) { held->onLoadProgress(percent); };
    std::string paths[3];
    // The last two arguments are not paths. With argc 3 the loop runs for i = 0 only; with argc 5
    // it runs for 0, 1 and 2 and exactly fills the array.
    for (unsigned i = 0; i + 2 < argc; ++i) jsval_to_string(cx, args[i], &paths[i]);
    if (argc == 3)
        manager->addArmatureFileInfoAsync(paths[0], progress);
    else
        manager->addArmatureFileInfoAsync(paths[0], paths[1], paths[2], progress);
    args.rval().setUndefined();
    return true;
}

// Takes (file name, document text, root node) and an optional version. All arguments are converted
// before the text is parsed, so a bad argument never reaches the manager.
bool js_engine_studio_ActionManagerEx_initWithDictionaryEx(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* manager = jsb_this_native<studio::ActionManagerEx>(cx, args);
    JSB_PRECONDITION2(manager, cx, false, "Invalid Native Object");
    if (argc != 3 && argc != 4) {
        jsb_raise(
            cx,
            "js_engine_studio_ActionManagerEx_initWithDictionaryEx : wrong number of arguments: %u, was expecting %u",
            argc, 3u);
        return false;
    }
    std::string file, text;
    bool ok = jsval_to_string(cx, args[0], &file);
    ok = jsval_to_string(cx, args[1], &text) && ok;
    engine::Node* root = nullptr;
    JSBArgState state;
    // The root must be an object, so null is refused here. The conversion stands ahead of `&& ok`,
    // so it runs even when a string failed, and `state` can then report an object without an
    // engine side.
    ok = args[2].isObject() && jsb_from_jsval(cx, args[2], &root, state) && ok;
    // Checked ahead of `ok`, because an invalid object also makes `ok` false and would otherwise
    // be reported as a plain argument error.
    JSB_PRECONDITION2(!state.invalidObject, cx, false, "Invalid Native Object");
    // The version passed on when only three arguments are given.
    int32_t version = 0;
    if (argc == 4) ok = jsval_to_int32_t(cx, args[3], &version) && ok;
    JSB_PRECONDITION2(ok, cx, false,
                      "js_engine_studio_ActionManagerEx_initWithDictionaryEx : Error processing arguments");
    rapidjson::Document doc;
    // The iterative parser keeps its state on the heap, so deeply nested text cannot exhaust the
    // call stack. Passing the size means the text is not cut at an embedded zero character.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    // A text that does not parse gives a null document, which the manager refuses with a log line.
    if (doc.HasParseError()) doc.SetNull();
    manager->initWithDictionary(file.c_str(), doc, root, version);
    args.rval().setUndefined();
    return true;
}

// ---- accessor properties of the data classes ----

// The engine object of an accessor's `this`; none reports "<accessor> : Invalid native object.".
template <typename T>
T* accessorThis(JSContext* cx, const JS::CallArgs& args, const char* accessor) {
    T* self = jsb_this_native<T>(cx, args);
    if (!self) {
        // The lookup may have left an error of its own. It is cleared first, so that the one the
        // script sees names the accessor.
        if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
        jsb_raise(cx, "%s : Invalid native object.", accessor);
    }
    return self;
}

// Numbers by ToNumber (a NaN reads as 0), truncated for int fields; flags by ToBoolean.
bool readNumber(JSContext* cx, JS::HandleValue v, double* out) {
    // False means the conversion itself failed, as it does for a symbol. The setters return before
    // they touch the field, so the old value stays.
    if (!JS::ToNumber(cx, v, out)) return false;
    // Undefined converts to NaN too, so assigning undefined to a numeric property stores 0.
    if (std::isnan(*out)) *out = 0;
    return true;
}
// Gives the float fields a converter of the same shape as toInt, so the property macro can take
// either as its Cast.
float toFloat(double v) { return static_cast<float>(v); }
// Converting a double outside the int range is undefined in C++, so both ends are clamped first:
// 3e9 gives 2147483647. Inside the range the fraction is dropped, so -2.9 gives -2. A NaN passes
// both comparisons and would reach the cast, so callers must remove it beforehand.
int toInt(double v) {
    if (v >= 2147483647.0) return 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so the plain negative
    // literal would have a wider type.
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

// Generates a getter and a setter for one numeric field. Class and field are pasted into the
// function names, for example js_get_BaseData_x, and the same text is used in error messages. The
// property tables at the end rebuild these names, so both places must agree. `args.get(0)` yields
// undefined when a setter is called without arguments, where indexing would read past the end.
#define STUDIO_NUMBER_PROP(Class, field, Cast)                                           \
    bool js_get_##Class##_##field(JSContext* cx, unsigned argc, JS::Value* vp) {         \
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);                                \
        auto* self = accessorThis<studio::Class>(cx, args, "js_get_" #Class "_" #field); \
        if (!self) return false;                                                         \
        args.rval().set(jsb_to_jsval(cx, self->field));                                  \
        return true;                                                                     \
    }                                                                                    \
    bool js_set_##Class##_##field(JSContext* cx, unsigned argc, JS::Value* vp) {         \
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);                                \
        auto* self = accessorThis<studio::Class>(cx, args, "js_set_" #Class "_" #field); \
        if (!self) return false;                                                         \
        double v = 0;                                                                    \
        if (!readNumber(cx, args.get(0), &v)) return false;                              \
        self->field = Cast(v);                                                           \
        args.rval().setUndefined();                                                      \
        return true;                                                                     \
    }
// The setter has no conversion failure path: any value has a truth, and a missing argument counts
// as false.
#define STUDIO_BOOL_PROP(Class, field)                                                   \
    bool js_get_##Class##_##field(JSContext* cx, unsigned argc, JS::Value* vp) {         \
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);                                \
        auto* self = accessorThis<studio::Class>(cx, args, "js_get_" #Class "_" #field); \
        if (!self) return false;                                                         \
        args.rval().setBoolean(self->field);                                             \
        return true;                                                                     \
    }                                                                                    \
    bool js_set_##Class##_##field(JSContext* cx, unsigned argc, JS::Value* vp) {         \
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);                                \
        auto* self = accessorThis<studio::Class>(cx, args, "js_set_" #Class "_" #field); \
        if (!self) return false;                                                         \
        self->field = JS::ToBoolean(args.get(0));                                        \
        args.rval().setUndefined();                                                      \
        return true;                                                                     \
    }
// The text is converted into a local first, so a value that cannot become a string raises an error
// and leaves the field as it was.
#define STUDIO_TEXT_PROP(Class, field)                                                   \
    bool js_get_##Class##_##field(JSContext* cx, unsigned argc, JS::Value* vp) {         \
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);                                \
        auto* self = accessorThis<studio::Class>(cx, args, "js_get_" #Class "_" #field); \
        if (!self) return false;                                                         \
        args.rval().set(string_to_jsval(cx, self->field));                               \
        return true;                                                                     \
    }                                                                                    \
    bool js_set_##Class##_##field(JSContext* cx, unsigned argc, JS::Value* vp) {         \
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);                                \
        auto* self = accessorThis<studio::Class>(cx, args, "js_set_" #Class "_" #field); \
        if (!self) return false;                                                         \
        std::string text;                                                                \
        JSB_PRECONDITION2(jsval_to_string(cx, args.get(0), &text), cx, false,            \
                          "js_set_" #Class "_" #field " : Error processing arguments");  \
        self->field = text;                                                              \
        args.rval().setUndefined();                                                      \
        return true;                                                                     \
    }

// The third argument follows the field: toInt truncates and clamps, toFloat keeps fractions. A
// line here only creates the functions; a field becomes visible to scripts through its row in the
// property tables below.
STUDIO_NUMBER_PROP(BaseData, x, toFloat)
STUDIO_NUMBER_PROP(BaseData, y, toFloat)
STUDIO_NUMBER_PROP(BaseData, zOrder, toInt)
STUDIO_NUMBER_PROP(BaseData, skewX, toFloat)
STUDIO_NUMBER_PROP(BaseData, skewY, toFloat)
STUDIO_NUMBER_PROP(BaseData, scaleX, toFloat)
STUDIO_NUMBER_PROP(BaseData, scaleY, toFloat)
STUDIO_NUMBER_PROP(BaseData, tweenRotate, toFloat)
STUDIO_BOOL_PROP(BaseData, isUseColorInfo)
STUDIO_NUMBER_PROP(BaseData, a, toInt)
STUDIO_NUMBER_PROP(BaseData, r, toInt)
STUDIO_NUMBER_PROP(BaseData, g, toInt)
STUDIO_NUMBER_PROP(BaseData, b, toInt)
STUDIO_TEXT_PROP(AnimationData, name)
STUDIO_TEXT_PROP(MovementData, name)
STUDIO_NUMBER_PROP(MovementData, duration, toInt)
STUDIO_NUMBER_PROP(MovementData, scale, toFloat)
STUDIO_NUMBER_PROP(MovementData, durationTo, toInt)
STUDIO_NUMBER_PROP(MovementData, durationTween, toInt)
STUDIO_BOOL_PROP(MovementData, loop)
STUDIO_NUMBER_PROP(MovementData, tweenEasing, toInt)
STUDIO_TEXT_PROP(TextureData, name)
STUDIO_NUMBER_PROP(TextureData, width, toFloat)
STUDIO_NUMBER_PROP(TextureData, height, toFloat)
STUDIO_NUMBER_PROP(TextureData, pivotX, toFloat)
STUDIO_NUMBER_PROP(TextureData, pivotY, toFloat)
#undef STUDIO_NUMBER_PROP
#undef STUDIO_BOOL_PROP
#undef STUDIO_TEXT_PROP

bool js_get_AnimationData_movementNames(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* self = accessorThis<studio::AnimationData>(cx, args, "js_get_AnimationData_movementNames");
    if (!self) return false;
    // Scripts get a converted value. To change the names they assign a complete new list through
    // the setter.
    args.rval().set(jsb_to_jsval(cx, self->movementNames));
    return true;
}
bool js_set_AnimationData_movementNames(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* self = accessorThis<studio::AnimationData>(cx, args, "js_set_AnimationData_movementNames");
    if (!self) return false;
    std::vector<std::string> names;
    JSBArgState state;
    // The list is read into a local, so one that does not convert leaves the existing names in
    // place.
    JSB_PRECONDITION2(jsb_from_jsval(cx, args.get(0), &names, state), cx, false,
                      "js_set_AnimationData_movementNames : Error processing arguments.");
    self->movementNames = names;
    args.rval().setUndefined();
    return true;
}
// Builds a new object at each read. Adding or removing names on it does not reach the animation
// data; the script must assign the object back to the property.
bool js_get_AnimationData_movementDataDic(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* self = accessorThis<studio::AnimationData>(cx, args, "js_get_AnimationData_movementDataDic");
    if (!self) return false;
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return false;
    // The loop runs over a copy, so a change to the data's own map while values are being
    // converted cannot invalidate the iterator.
    const studio::RefMap<studio::MovementData*> copy = self->movementDataDic;
    for (auto& entry : copy) {
        // An entry with an empty name gets no property on the result.
        if (entry.first.empty()) continue;
        JS::RootedValue value(cx, jsb_to_jsval(cx, entry.second));
        JS_SetProperty(cx, obj, entry.first.c_str(), value);
    }
    args.rval().setObject(*obj);
    return true;
}
// Replaced only by a whole valid map: on any failure the old map is kept.
bool js_set_AnimationData_movementDataDic(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* self = accessorThis<studio::AnimationData>(cx, args, "js_set_AnimationData_movementDataDic");
    if (!self) return false;
    JS::RootedValue v(cx, args.get(0));
    // Null and undefined are accepted and change nothing, so assigning null does not empty the
    // map. An empty object does, because it yields an empty new map.
    if (v.isNullOrUndefined()) {
        args.rval().setUndefined();
        return true;
    }
    JSB_PRECONDITION2(v.isObject(), cx, false, "js_set_AnimationData_movementDataDic: the js value is not an object.");
    JS::RootedObject obj(cx, &v.toObject());
    JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
    // Collects the object's own enumerable keys; inherited properties do not become movements.
    if (!JS_Enumerate(cx, obj, &ids)) return false;
    studio::RefMap<studio::MovementData*> map;
    for (size_t i = 0; i < ids.length(); ++i) {
        // Keys that look like array indexes arrive as integer ids and are passed over: from {walk:
        // m, 7: n} only "walk" is taken.
        if (!ids[i].isString()) continue;
        JS::RootedValue key(cx), value(cx);
        std::string name;
        // The steps depend on each other from left to right. Reading the value can run a script
        // getter, which may throw; the setter then stops with the old map still in place.
        if (!JS_IdToValue(cx, ids[i], &key) || !jsval_to_string(cx, key, &name) ||
            !JS_GetPropertyById(cx, obj, ids[i], &value))
            return false;
        // One unusable value refuses the whole assignment. The object test also has to come first,
        // since toObject below is only valid on an object.
        JSB_PRECONDITION2(value.isObject(), cx, false,
                          "js_set_AnimationData_movementDataDic : Error processing arguments.");
        JS::RootedObject element(cx, &value.toObject());
        // Separates an object with no engine side from one of the wrong class, so that each gets
        // its own message.
        JSB_PRECONDITION2(jsb_has_native(element), cx, false,
                          "js_set_AnimationData_movementDataDic : Invalid Native Object.");
        studio::MovementData* data = nullptr;
        JSBArgState state;
        // A bound object of another class is not a movement.
        JSB_PRECONDITION2(jsb_from_jsval(cx, value, &data, state) && data, cx, false,
                          "js_set_AnimationData_movementDataDic : Error processing arguments.");
        map.insert(name, data);
    }
    // The only write to the field, reached after every accepted key has passed its checks.
    self->movementDataDic = map;
    args.rval().setUndefined();
    return true;
}

bool js_get_ContourData_vertexList(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* self = accessorThis<studio::ContourData>(cx, args, "js_get_ContourData_vertexList");
    if (!self) return false;
    // The points are converted at each read; the list is changed by assigning a new array.
    args.rval().set(jsb_to_jsval(cx, self->vertexList));
    return true;
}
// Elements that are not points are skipped; the rest replace the list. A value that is not an
// array is an error the script can catch (a silent failure would end the script).
bool js_set_ContourData_vertexList(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* self = accessorThis<studio::ContourData>(cx, args, "js_set_ContourData_vertexList");
    if (!self) return false;
    JS::RootedValue v(cx, args.get(0));
    bool isArray = false;
    // Fails only when the test itself throws, as for a revoked proxy. The error is then already
    // pending and is passed on. A value that is no object leaves isArray false and falls to the
    // next check.
    if (v.isObject() && !JS::IsArrayObject(cx, v, &isArray)) return false;
    JSB_PRECONDITION2(isArray, cx, false, "js_set_ContourData_vertexList : Error processing arguments");
    // Valid without another test, because isArray can be true only for an object.
    JS::RootedObject arr(cx, &v.toObject());
    uint32_t length = 0;
    // The length is read once. If an element's getter changes the array, the loop still visits the
    // original number of indexes.
    if (!JS::GetArrayLength(cx, arr, &length)) return false;
    std::vector<engine::Vec2> list;
    for (uint32_t i = 0; i < length; ++i) {
        JS::RootedValue element(cx);
        engine::Vec2 point;
        // Tested in order: readable, an object, convertible to a point. A hole reads as undefined
        // and fails the second test. So [p0, 5, p2] stores p0 and p2, closed up with no gap.
        if (!JS_GetElement(cx, arr, i, &element) || !element.isObject() || !jsval_to_Point(cx, element, &point)) {
            // Skipped: what a throwing element left pending goes with it, the setter succeeds.
            JS_ClearPendingException(cx);
            continue;
        }
        list.push_back(point);
    }
    // Even an array without a single usable point is a success and leaves the list empty.
    self->vertexList = list;
    args.rval().setUndefined();
    return true;
}

bool js_get_TextureData_contourDataList(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* self = accessorThis<studio::TextureData>(cx, args, "js_get_TextureData_contourDataList");
    if (!self) return false;
    // As with the vertex list, changes go through the setter with a complete array.
    args.rval().set(jsb_to_jsval(cx, self->contourDataList));
    return true;
}
// Replaced only by a whole list of contours: a failure keeps the old list. A value that is not an
// array is an error the script can catch (a silent failure would end the script).
bool js_set_TextureData_contourDataList(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* self = accessorThis<studio::TextureData>(cx, args, "js_set_TextureData_contourDataList");
    if (!self) return false;
    JS::RootedValue v(cx, args.get(0));
    bool isArray = false;
    if (v.isObject() && !JS::IsArrayObject(cx, v, &isArray)) return false;
    JSB_PRECONDITION2(isArray, cx, false, "js_set_TextureData_contourDataList : Error processing arguments");
    JS::RootedObject arr(cx, &v.toObject());
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, arr, &length)) return false;
    engine::Vector<studio::ContourData*> list;
    for (uint32_t i = 0; i < length; ++i) {
        JS::RootedValue element(cx);
        // Only an element whose read throws is skipped. One that reads as something else than a
        // contour refuses the whole list: [c0, 5] keeps the old contours, where the vertex list
        // setter would drop the 5. A hole reads as undefined and so refuses the list as well.
        if (!JS_GetElement(cx, arr, i, &element)) {
            JS_ClearPendingException(cx);  // skipped, as an element that cannot be read is
            continue;
        }
        JSB_PRECONDITION2(element.isObject(), cx, false,
                          "js_set_TextureData_contourDataList : Error processing arguments");
        JS::RootedObject object(cx, &element.toObject());
        // Must precede the class conversion, so that an object without an engine side is reported
        // as such and not as a wrong argument.
        JSB_PRECONDITION2(jsb_has_native(object), cx, false, "Invalid Native Object");
        studio::ContourData* contour = nullptr;
        JSBArgState state;
        // Both a bound object of another class and a null contour are refused here.
        JSB_PRECONDITION2(jsb_from_jsval(cx, element, &contour, state) && contour, cx, false,
                          "js_set_TextureData_contourDataList : Error processing arguments");
        list.pushBack(contour);
    }
    // Reached only when no element was refused, so the texture never holds part of a new list.
    self->contourDataList = list;
    args.rval().setUndefined();
    return true;
}

// A method and not a property accessor, so it checks its argument count and uses the generated
// natives' wording for a bad `this`.
bool js_engine_studio_Frame_getEasingParams(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* self = jsb_this_native<studio::timeline::Frame>(cx, args);
    JSB_PRECONDITION2(self, cx, false, "Invalid Native Object");
    if (argc != 0) {
        jsb_raise(cx, "wrong number of arguments: %u, was expecting %u", argc, 0u);
        return false;
    }
    args.rval().set(jsb_to_jsval(cx, self->getEasingParams()));
    return true;
}

// Every element must be a number (ToNumber of anything else is refused): the frame keeps its
// parameters otherwise.
bool js_engine_studio_Frame_setEasingParams(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* self = jsb_this_native<studio::timeline::Frame>(cx, args);
    JSB_PRECONDITION2(self, cx, false, "Invalid Native Object");
    if (argc != 1) {
        jsb_raise(cx, "wrong number of arguments: %u, was expecting %u", argc, 1u);
        return false;
    }
    bool isArray = false;
    if (!args[0].isObject() || !JS::IsArrayObject(cx, args[0], &isArray) || !isArray) return false;
    JS::RootedObject arr(cx, &args[0].toObject());
    uint32_t length = 0;
    bool ok = JS::GetArrayLength(cx, arr, &length);
    std::vector<float> params;
    // A failed length query leaves `ok` false and the loop does not start; both kinds of failure
    // then end in the single check below it.
    for (uint32_t i = 0; ok && i < length; ++i) {
        JS::RootedValue element(cx);
        // Text that looks like a number is refused too: [0.5, "1"] fails, although the numeric
        // properties above would accept "1".
        if (!JS_GetElement(cx, arr, i, &element) || !element.isNumber()) {
            ok = false;
            break;
        }
        // Script numbers are doubles, so a value such as 0.1 is stored as the nearest float and
        // reads back slightly different.
        params.push_back(static_cast<float>(element.toNumber()));
    }
    JSB_PRECONDITION2(ok, cx, false, "js_engine_studio_Frame_setEasingParams : Error processing arguments");
    // The frame is touched only here, with the complete list. An empty array is valid and passes
    // an empty list.
    self->setEasingParams(params);
    args.rval().setUndefined();
    return true;
}

// Read-only for scripts: it hands out the converted list, and no setter is registered beside it.
bool js_engine_studio_ColliderBody_getCalculatedVertexList(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* self = jsb_this_native<studio::ColliderBody>(cx, args);
    JSB_PRECONDITION2(self, cx, false, "Invalid Native Object");
    if (argc != 0) {
        jsb_raise(cx, "wrong number of arguments: %u, was expecting %u", argc, 0u);
        return false;
    }
    args.rval().set(jsb_to_jsval(cx, self->getCalculatedVertexList()));
    return true;
}

// Either table may be null, for a class that gets only functions or only properties. The prototype
// must already be registered under the type name; if it is not, nothing is defined and the result
// is false.
bool defineOn(JSContext* cx, const char* typeKey, const JSFunctionSpec* fns, const JSPropertySpec* props) {
    JS::RootedObject proto(cx, jsb_prototype_of_type(typeKey));
    if (!proto) return false;
    if (fns && !JS_DefineFunctions(cx, proto, fns)) return false;
    return !props || JS_DefineProperties(cx, proto, props);
}

}  // namespace

JS::Value AnimationInfo_to_jsval(JSContext* cx, const studio::timeline::AnimationInfo& info) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    constexpr unsigned flags = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    // Rooted because defining properties can trigger a garbage collection, which could otherwise
    // free or move the new string.
    JS::RootedValue name(cx, string_to_jsval(cx, info.name));
    // The chain stops at the first failure, and null is returned in place of an object with some
    // of its properties missing.
    if (!JS_DefineProperty(cx, obj, "name", name, flags) ||
        !JS_DefineProperty(cx, obj, "startIndex", info.startIndex, flags) ||
        !JS_DefineProperty(cx, obj, "endIndex", info.endIndex, flags))
        return JS::NullValue();
    return JS::ObjectValue(*obj);
}

// Accepts any object with usable values, not only one made by AnimationInfo_to_jsval. Everything
// is read into locals first, so `out` is written completely or not at all.
bool jsval_to_AnimationInfo(JSContext* cx, JS::HandleValue v, studio::timeline::AnimationInfo* out) {
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    JS::RootedValue name(cx), start(cx), end(cx);
    if (!JS_GetProperty(cx, obj, "name", &name) || !JS_GetProperty(cx, obj, "startIndex", &start) ||
        !JS_GetProperty(cx, obj, "endIndex", &end))
        return false;
    std::string text;
    double s = 0, e = 0;
    // Indexes go through ToNumber, so the text "12" is accepted as 12.
    if (!jsval_to_string(cx, name, &text) || !JS::ToNumber(cx, start, &s) || !JS::ToNumber(cx, end, &e)) return false;
    // Stricter than the numeric properties, where NaN becomes 0. A missing index reads as
    // undefined and turns into NaN, so {name: "run", startIndex: 0} is refused for want of
    // endIndex.
    if (std::isnan(s) || std::isnan(e)) return false;
    out->name = text;
    // Fractions are dropped and large values clamped: 1.9 is stored as 1. Both values are known
    // not to be NaN here, as toInt requires.
    out->startIndex = toInt(s);
    out->endIndex = toInt(e);
    return true;
}

void jsb_engine_studio_manual_register_module(JSContext* cx, JS::HandleObject global);
// Fills in prototypes that must already exist, so it has to run after the studio classes are
// registered. It defines nothing on the global object, which is why that parameter has no name.
void jsb_engine_studio_manual_register_module(JSContext* cx, JS::HandleObject) {
    // Used for the functions; the property rows repeat the same pair. Scripts can list the members
    // but cannot delete or reconfigure them.
    constexpr unsigned flags = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    static const JSFunctionSpec collider[] = {
        JS_FN("getCalculatedVertexList", js_engine_studio_ColliderBody_getCalculatedVertexList, 0, flags), JS_FS_END};
    static const JSFunctionSpec animation[] = {
        JS_FN("setMovementEventCallFunc", js_engine_ArmatureAnimation_setMovementEventCallFunc, 2, flags),
        JS_FN("setFrameEventCallFunc", js_engine_ArmatureAnimation_setFrameEventCallFunc, 2, flags), JS_FS_END};
    // The 3 is only the function's `length`; the native also takes its five-argument form.
    static const JSFunctionSpec manager[] = {
        JS_FN("addArmatureFileInfoAsync", jsb_Animation_addArmatureFileInfoAsyncCallFunc, 3, flags), JS_FS_END};
    // The fourth argument, the version, is optional and so not counted here.
    static const JSFunctionSpec actions[] = {
        JS_FN("initWithDictionaryEx", js_engine_studio_ActionManagerEx_initWithDictionaryEx, 3, flags), JS_FS_END};
    static const JSFunctionSpec frame[] = {JS_FN("setEasingParams", js_engine_studio_Frame_setEasingParams, 1, flags),
                                           JS_FN("getEasingParams", js_engine_studio_Frame_getEasingParams, 0, flags),
                                           JS_FS_END};
// Rebuilds the accessor names from Class and field, so a row without matching functions does not
// compile. The script name is given separately and may differ from the field.
#define STUDIO_PROP(Class, name, field) \
    JS_PSGS(name, js_get_##Class##_##field, js_set_##Class##_##field, JSPROP_ENUMERATE | JSPROP_PERMANENT)
    // These properties sit on the prototype and have no storage of their own: each read or write
    // goes to the engine object behind `this`.
    static const JSPropertySpec baseData[] = {STUDIO_PROP(BaseData, "x", x),
                                              STUDIO_PROP(BaseData, "y", y),
                                              STUDIO_PROP(BaseData, "zOrder", zOrder),
                                              STUDIO_PROP(BaseData, "skewX", skewX),
                                              STUDIO_PROP(BaseData, "skewY", skewY),
                                              STUDIO_PROP(BaseData, "scaleX", scaleX),
                                              STUDIO_PROP(BaseData, "scaleY", scaleY),
                                              STUDIO_PROP(BaseData, "tweenRotate", tweenRotate),
                                              STUDIO_PROP(BaseData, "isUseColorInfo", isUseColorInfo),
                                              STUDIO_PROP(BaseData, "a", a),
                                              STUDIO_PROP(BaseData, "r", r),
                                              STUDIO_PROP(BaseData, "g", g),
                                              STUDIO_PROP(BaseData, "b", b),
                                              JS_PS_END};
    // Mixes a macro-made accessor pair with the hand-written ones; the latter fit because they
    // follow the same js_get_ and js_set_ naming.
    static const JSPropertySpec animationData[] = {
        STUDIO_PROP(AnimationData, "name", name), STUDIO_PROP(AnimationData, "movementNames", movementNames),
        STUDIO_PROP(AnimationData, "movementDataDic", movementDataDic), JS_PS_END};
    static const JSPropertySpec movementData[] = {STUDIO_PROP(MovementData, "name", name),
                                                  STUDIO_PROP(MovementData, "duration", duration),
                                                  STUDIO_PROP(MovementData, "scale", scale),
                                                  STUDIO_PROP(MovementData, "durationTo", durationTo),
                                                  STUDIO_PROP(MovementData, "durationTween", durationTween),
                                                  STUDIO_PROP(MovementData, "loop", loop),
                                                  STUDIO_PROP(MovementData, "tweenEasing", tweenEasing),
                                                  JS_PS_END};
    // Scripts use the name "vertextList", while the accessors and the engine field are called
    // vertexList. Existing scripts depend on the script name as it stands.
    static const JSPropertySpec contourData[] = {STUDIO_PROP(ContourData, "vertextList", vertexList), JS_PS_END};
    static const JSPropertySpec textureData[] = {STUDIO_PROP(TextureData, "contourDataList", contourDataList),
                                                 STUDIO_PROP(TextureData, "name", name),
                                                 STUDIO_PROP(TextureData, "width", width),
                                                 STUDIO_PROP(TextureData, "height", height),
                                                 STUDIO_PROP(TextureData, "pivotX", pivotX),
                                                 STUDIO_PROP(TextureData, "pivotY", pivotY),
                                                 JS_PS_END};
#undef STUDIO_PROP
    // Each call stands alone, and its result is not used: a class without a registered prototype
    // is passed over and the remaining ones still get their members.
    defineOn(cx, jsb_static_type_name<studio::ColliderBody>(), collider, nullptr);
    defineOn(cx, jsb_static_type_name<studio::ArmatureAnimation>(), animation, nullptr);
    defineOn(cx, jsb_static_type_name<studio::ArmatureDataManager>(), manager, nullptr);
    defineOn(cx, jsb_static_type_name<studio::ActionManagerEx>(), actions, nullptr);
    defineOn(cx, jsb_static_type_name<studio::timeline::Frame>(), frame, nullptr);
    // From here on the classes receive accessor properties only, so the function table is null.
    defineOn(cx, jsb_static_type_name<studio::BaseData>(), nullptr, baseData);
    defineOn(cx, jsb_static_type_name<studio::AnimationData>(), nullptr, animationData);
    defineOn(cx, jsb_static_type_name<studio::MovementData>(), nullptr, movementData);
    defineOn(cx, jsb_static_type_name<studio::ContourData>(), nullptr, contourData);
    defineOn(cx, jsb_static_type_name<studio::TextureData>(), nullptr, textureData);
}
