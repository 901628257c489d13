#include "jsb_ui_natives.h"

#include "ScriptingCore.h"
#include "jsb_binding_tables.h"
#include "jsb_ui_includes.h"

namespace {
const JSBNativeInfo kScrollViewBarCtor = {"js_engine_ui_ScrollViewBar_ctor", "engine::ui::ScrollViewBar", __FILE__,
                                          __LINE__};
}  // namespace

// ctor of a script subclass of ScrollViewBar: the constructor's two arguments (the scroll view,
// null allowed, and the direction), then the bar is bound to `this`.
bool js_engine_ui_ScrollViewBar_ctor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSBArgState state;
    engine::ui::ScrollView* parent = nullptr;
    int32_t direction = 0;
    bool ok = jsb_from_jsval(cx, args.get(0), &parent, state);
    if (state.invalidObject) return jsb_fail_invalid_object_argument(cx, kScrollViewBarCtor);
    ok = jsb_from_jsval(cx, args.get(1), &direction, state) && ok;
    if (!ok) return jsb_fail_arguments(cx, kScrollViewBarCtor);
    JS::RootedObject obj(cx, args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
    auto* bar =
        new (std::nothrow) engine::ui::ScrollViewBar(parent, static_cast<engine::ui::ScrollView::Direction>(direction));
    if (!bar) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    JSNativeProxy* proxy =
        createProxy(jsb_native_key(bar), obj, jsb_lookup_native_type<engine::ui::ScrollViewBar>(bar));
    autoreleaseAndRoot(cx, proxy, bar, kScrollViewBarCtor.label);
    jsb_call_ctor_hook(cx, obj, args);
    args.rval().setUndefined();
    return true;
}
