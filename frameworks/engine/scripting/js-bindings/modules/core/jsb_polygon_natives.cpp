// jsb.PolygonInfo and jsb.AutoPolygon: plain classes whose natives belong to their script objects
// (the finalizer deletes them), and the two cc.Sprite natives that take a polygon info.
#include <js/PropertyAndElement.h>

#include <cmath>
#include <new>
#include <string>

#include "2d/AutoPolygon.h"
#include "2d/Sprite.h"
#include "ScriptingCore.h"
#include "js_manual_conversions.h"
#include "jsb_binding_tables.h"
#include "jsb_core_manual.h"
#include "jsb_native_objects.h"

namespace {

// Backs `__nativeObj` on both prototypes and answers true whatever `this` is, because it looks up
// no native. A true value therefore does not show that the object is still bound to one.
bool nativeObjGetter(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setBoolean(true);
    return true;
}

// The native a script object of these classes owns: kept in slot 1, where the finalizer finds it
// whatever became of the proxy in the same collection.
template <typename T>
void finalizeOwned(JS::GCContext*, JSObject* obj) {
    // The proxies are taken away before the delete below, so that the bookkeeping does not go on
    // naming an address that is about to be freed and may be handed to a new native. An object
    // without a proxy skips this step and still frees its native through the slot.
    if (JSNativeProxy* byObject = proxyForFinalizingObject(obj))
        removeEitherProxy(currentProxyOfNative(byObject), byObject);
    // The slot holds an untyped pointer, so T must be the class that was stored there; each
    // JSClassOps table below names its own T for that reason. Deleting null does nothing, which
    // covers an object whose slot holds no native.
    delete static_cast<T*>(jsb_script_owned_native(obj));
}

// The finalizer is the seventh entry of JSClassOps, hence the six nulls before it. Moving it by
// one place would make the engine call it as another hook.
constexpr JSClassOps kPolygonInfoOps = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, finalizeOwned<engine::PolygonInfo>,
    nullptr, nullptr, nullptr};
constexpr JSClassOps kAutoPolygonOps = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, finalizeOwned<engine::AutoPolygon>,
    nullptr, nullptr, nullptr};

// A new script object owning the native, bound by a proxy and not rooted.
template <typename T>
JSObject* ownedObject(JSContext* cx, T* native) {
    // The binding is found through the C++ type, so the class has to be registered before the
    // first object of it is made.
    JSClassBinding* binding = jsb_find_binding(jsb_static_type_name<T>());
    JS::RootedObject obj(cx, jsb_new_object_for_binding(cx, binding));
    if (!obj) return nullptr;
    // Ownership passes to the object in these two steps: the proxy lets natives find T from
    // `this`, and the slot lets the finalizer delete it. A null return comes only from before this
    // point, so on null the caller still owns the native and must delete it.
    createProxy(native, obj);
    jsb_set_script_owned_native(obj, native);
    return obj;
}

template <typename T>
T* thisNative(JSContext* cx, const JS::CallArgs& args) {
    return jsb_this_native<T>(cx, args);
}

// The getters and the count methods: no argument.
template <typename R>
bool infoMethod(JSContext* cx, unsigned argc, JS::Value* vp, const char* native,
                R (engine::PolygonInfo::*member)() const) {
    // The three public natives differ only in the name used for errors and in the member pointer,
    // so checks and conversion live here once. The result starts as undefined and is replaced only
    // after the receiver and the argument count have passed.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::PolygonInfo* info = thisNative<engine::PolygonInfo>(cx, args);
    if (!info) return JSB_CORE_FAIL_AS(cx, native, "%s : Invalid Native Object", native);
    if (argc != 0) return jsb_core_count_error(cx, native, argc, 0);
    // Areas and counts leave through the same double, which holds whole numbers exactly up to
    // 2^53, so a count loses nothing on the way.
    args.rval().setNumber(static_cast<double>((info->*member)()));
    return true;
}

bool js_engine_PolygonInfo_getArea(JSContext* cx, unsigned argc, JS::Value* vp) {
    return infoMethod(cx, argc, vp, "js_engine_PolygonInfo_getArea", &engine::PolygonInfo::getArea);
}

bool js_engine_PolygonInfo_getTrianglesCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    return infoMethod(cx, argc, vp, "js_engine_PolygonInfo_getTrianglesCount", &engine::PolygonInfo::getTrianglesCount);
}

bool js_engine_PolygonInfo_getVertCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    return infoMethod(cx, argc, vp, "js_engine_PolygonInfo_getVertCount", &engine::PolygonInfo::getVertCount);
}

bool js_get_PolygonInfo_rect(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::PolygonInfo* info = thisNative<engine::PolygonInfo>(cx, args);
    if (!info) return jsb_core_report(cx, "js_get_PolygonInfo_rect : Invalid native object.");
    JS::RootedValue v(cx, Rect_to_jsval(cx, info->rect));
    // A null value is how a failed conversion shows itself here. It becomes a false return instead
    // of being handed to the script as the rectangle.
    if (v.isNull()) return false;
    args.rval().set(v);
    return true;
}

bool js_set_PolygonInfo_rect(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::PolygonInfo* info = thisNative<engine::PolygonInfo>(cx, args);
    if (!info) return jsb_core_report(cx, "js_set_PolygonInfo_rect : Invalid native object.");
    engine::Rect rect = engine::Rect::ZERO;
    // A value that is no rectangle sets the zero one.
    if (!jsval_to_Rect(cx, args.get(0), &rect)) {
        // The setter goes on to return true, and SpiderMonkey expects no exception to be pending
        // then. The rectangle is reset as well, since a conversion that stops half way may already
        // have written some of its fields.
        JS_ClearPendingException(cx);
        rect = engine::Rect::ZERO;
    }
    info->rect = rect;
    args.rval().setUndefined();
    return true;
}

bool js_get_PolygonInfo_filename(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::PolygonInfo* info = thisNative<engine::PolygonInfo>(cx, args);
    if (!info) return jsb_core_report(cx, "js_get_PolygonInfo_filename : Invalid native object.");
    JS::RootedValue v(cx, string_to_jsval(cx, info->getFilename()));
    if (v.isNull()) return false;
    args.rval().set(v);
    return true;
}

bool js_set_PolygonInfo_filename(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::PolygonInfo* info = thisNative<engine::PolygonInfo>(cx, args);
    if (!info) return jsb_core_report(cx, "js_set_PolygonInfo_filename : Invalid native object.");
    std::string name;
    if (!jsval_to_string(cx, args.get(0), &name)) name.clear();
    info->setFilename(name);
    args.rval().setUndefined();
    return true;
}

bool js_engine_PolygonInfo_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The nothrow form gives null when memory runs out, so the failure can become a script
    // exception; a C++ exception must not travel through the JS engine's frames.
    auto* info = new (std::nothrow) engine::PolygonInfo();
    if (!info) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    JS::RootedObject obj(cx, ownedObject(cx, info));
    // Null means that no script object took the native over, so it is freed here. After a
    // successful ownedObject the finalizer deletes it, and a delete on that path would free it
    // twice.
    if (!obj) {
        delete info;
        return false;
    }
    // The result is set before the hook runs, so the new object is what the constructor yields,
    // and the hook receives it complete with proxy and owned native.
    args.rval().setObject(*obj);
    jsb_call_ctor_hook(cx, obj, args);
    return true;
}

bool js_engine_AutoPolygon_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string file;
    // The file name is converted before the native is made, so this failure has nothing to free.
    // With no argument, args.get(0) supplies undefined where args[0] would read past the
    // arguments.
    if (!jsval_to_string(cx, args.get(0), &file))
        return JSB_CORE_FAIL_AS(cx, "js_engine_AutoPolygon_constructor",
                                "js_engine_AutoPolygon_constructor : Error processing arguments");
    auto* ap = new (std::nothrow) engine::AutoPolygon(file);
    if (!ap) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    JS::RootedObject obj(cx, ownedObject(cx, ap));
    if (!obj) {
        delete ap;
        return false;
    }
    args.rval().setObject(*obj);
    jsb_call_ctor_hook(cx, obj, args);
    return true;
}

bool js_engine_AutoPolygon_generatePolygon(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    const char* native = "js_engine_AutoPolygon_generatePolygon";
    // The upper bound matches the four parameters and the lower one makes args[0] valid to read
    // below.
    if (argc < 1 || argc > 4) return jsb_core_report(cx, "%s : wrong number of arguments", native);
    std::string file;
    engine::Rect rect = engine::Rect::ZERO;
    // These values apply only when the argument is left out. generatePolygon(file, rect) uses 2.0
    // and 0.05, while an explicit undefined as third argument becomes NaN and is refused.
    double epsilon = 2.0, threshold = 0.05;
    // Each conversion stands left of `&& ok`, so it runs even after an earlier one failed, and a
    // single failure is enough to keep ok false to the end.
    bool ok = jsval_to_string(cx, args[0], &file);
    if (argc >= 2) ok = jsval_to_Rect(cx, args[1], &rect) && ok;
    // JS::ToNumber succeeds on text such as "abc" and yields NaN, so its return value alone would
    // let a useless number through; the separate test catches it.
    if (argc >= 3) ok = JS::ToNumber(cx, args[2], &epsilon) && !std::isnan(epsilon) && ok;
    if (argc >= 4) ok = JS::ToNumber(cx, args[3], &threshold) && !std::isnan(threshold) && ok;
    if (!ok) return JSB_CORE_FAIL_AS(cx, native, "%s : Error processing arguments", native);
    // The polygon has to outlive this call, so it is built on the heap, where a script object can
    // own it.
    auto* info = new (std::nothrow) engine::PolygonInfo(
        engine::AutoPolygon::generatePolygon(file, rect, static_cast<float>(epsilon), static_cast<float>(threshold)));
    if (!info) {
        args.rval().setNull();
        return true;
    }
    // Owned by its script object from here (a weak object, as engine-made natives get).
    JS::RootedObject obj(cx, jsb_jsobject_for_native<engine::PolygonInfo>(cx, info));
    // No object exists to own the polygon, so it is deleted here. The script gets null and the
    // call still counts as successful, unlike the constructors, which return false.
    if (!obj) {
        delete info;
        args.rval().setNull();
        return true;
    }
    // Without this store the finalizer would find no native to delete and the polygon would leak.
    // It comes after the null check because there must be an object to write to.
    jsb_set_script_owned_native(obj, info);
    args.rval().setObject(*obj);
    return true;
}

// initWithPolygon and setPolygonInfo: one argument bound to a polygon info. Null would be a null
// reference in the engine: it is refused as no polygon info.
bool spritePolygon(JSContext* cx, unsigned argc, JS::Value* vp, const char* native, bool init) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::Sprite* sprite = jsb_this_native<engine::Sprite>(cx, args);
    if (!sprite) return JSB_CORE_FAIL_AS(cx, native, "%s : Invalid Native Object", native);
    if (argc != 1) return jsb_core_count_error(cx, native, argc, 1);
    // The test must come first: toObject on a value that is no object is invalid. Null fails
    // isObject too and ends here.
    if (!args[0].isObject()) return JSB_CORE_FAIL_AS(cx, native, "%s : Error processing arguments", native);
    JS::RootedObject obj(cx, &args[0].toObject());
    // The cast gives the polygon only for an object bound to one. The sprite is then handed a
    // reference, and the script object goes on owning the info.
    engine::PolygonInfo* info = jsb_native_cast<engine::PolygonInfo>(proxyForJSObject(obj));
    if (!info) return JSB_CORE_FAIL_AS(cx, native, "Invalid Native Object");
    // Only the init form has a result, the engine's own success flag; the setter leaves the
    // undefined set at the top.
    if (init)
        args.rval().setBoolean(sprite->initWithPolygon(*info));
    else
        sprite->setPolygonInfo(*info);
    return true;
}

// Members show up in for-in loops and cannot be deleted or reconfigured by scripts.
constexpr unsigned kMethodFlags = JSPROP_ENUMERATE | JSPROP_PERMANENT;

}  // namespace

bool js_engine_Sprite_initWithPolygon(JSContext* cx, unsigned argc, JS::Value* vp) {
    return spritePolygon(cx, argc, vp, "js_engine_Sprite_initWithPolygon", true);
}

bool js_engine_Sprite_setPolygonInfo(JSContext* cx, unsigned argc, JS::Value* vp) {
    return spritePolygon(cx, argc, vp, "js_engine_Sprite_setPolygonInfo", false);
}

void js_engine_PolygonInfo_register(JSContext* cx, JS::HandleObject ns) {
    // Two reserved slots are needed because the owned native sits in slot 1. Foreground
    // finalization keeps the finalizer on the main thread, where it can touch the proxies and
    // delete engine objects.
    JSClass* clasp = jsb_new_binding_class(
        {"PolygonInfo", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE, &kPolygonInfoOps});
    if (!clasp) return;
    static const JSPropertySpec properties[] = {
        JS_PSG("__nativeObj", nativeObjGetter, kMethodFlags),
        JS_PSGS("rect", js_get_PolygonInfo_rect, js_set_PolygonInfo_rect, kMethodFlags),
        JS_PSGS("filename", js_get_PolygonInfo_filename, js_set_PolygonInfo_filename, kMethodFlags), JS_PS_END};
    // getTrianglesCount and getTriaglesCount are two spellings of one native; removing either
    // breaks the scripts that call it.
    static const JSFunctionSpec methods[] = {
        JS_FN("getArea", js_engine_PolygonInfo_getArea, 0, kMethodFlags),
        JS_FN("getTrianglesCount", js_engine_PolygonInfo_getTrianglesCount, 0, kMethodFlags),
        JS_FN("getTriaglesCount", js_engine_PolygonInfo_getTrianglesCount, 0, kMethodFlags),
        JS_FN("getVertCount", js_engine_PolygonInfo_getVertCount, 0, kMethodFlags), JS_FS_END};
    JS::RootedObject proto(cx, JS_InitClass(cx, ns, nullptr, clasp, js_engine_PolygonInfo_constructor, 0, properties,
                                            methods, nullptr, nullptr));
    // Without a prototype no object can use the class, so it is freed at once. After success it
    // must stay, since every object of the class points to it.
    if (!proto) {
        jsb_delete_binding_class(clasp);
        return;
    }
    jsb_register_native_type<engine::PolygonInfo>(cx, clasp, proto, nullptr);
}

void js_engine_AutoPolygon_register(JSContext* cx, JS::HandleObject ns) {
    JSClass* clasp = jsb_new_binding_class(
        {"AutoPolygon", JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE, &kAutoPolygonOps});
    if (!clasp) return;
    static const JSPropertySpec properties[] = {JS_PSG("__nativeObj", nativeObjGetter, kMethodFlags), JS_PS_END};
    static const JSFunctionSpec methods[] = {JS_FS_END};
    // Statics land on the constructor, so scripts call generatePolygon on AutoPolygon itself and
    // need no instance.
    static const JSFunctionSpec statics[] = {
        JS_FN("generatePolygon", js_engine_AutoPolygon_generatePolygon, 1, kMethodFlags), JS_FS_END};
    JS::RootedObject proto(cx, JS_InitClass(cx, ns, nullptr, clasp, js_engine_AutoPolygon_constructor, 0, properties,
                                            methods, nullptr, statics));
    if (!proto) {
        jsb_delete_binding_class(clasp);
        return;
    }
    jsb_register_native_type<engine::AutoPolygon>(cx, clasp, proto, nullptr);
}
