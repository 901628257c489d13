/*
 * Script calls on widget objects are unpacked, checked and passed on to the C++ widgets here. The
 * methods find their widget through `this` and refuse a wrong argument count before they touch an
 * argument; they call the widget once all the conversions have succeeded. The scroll bar
 * constructor goes the other way: it makes the native and binds it to `this`. Failures in
 * unpacking a call leave through the jsb_fail helpers, which get a JSBNativeInfo describing the
 * native that was called.
 */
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
    // args.get yields undefined for an argument that was not passed, so this native needs no count
    // check before it reads; args[i] in the methods below does need one.
    bool ok = jsb_from_jsval(cx, args.get(0), &parent, state);
    // Tested before `ok`, so that an unusable object gets its own message instead of the general
    // one about arguments.
    if (state.invalidObject) return jsb_fail_invalid_object_argument(cx, kScrollViewBarCtor);
    // The conversion stands left of `&& ok` so that it runs even when the first one failed; an
    // earlier failure still counts.
    ok = jsb_from_jsval(cx, args.get(1), &direction, state) && ok;
    if (!ok) return jsb_fail_arguments(cx, kScrollViewBarCtor);
    JS::RootedObject obj(cx, args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
    auto* bar =
        new (std::nothrow) engine::ui::ScrollViewBar(parent, static_cast<engine::ui::ScrollView::Direction>(direction));
    if (!bar) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    // The proxy and the root are in place before the constructor hook runs, so script code started
    // by the hook already finds `this` bound to the bar.
    JSNativeProxy* proxy =
        createProxy(jsb_native_key(bar), obj, jsb_lookup_native_type<engine::ui::ScrollViewBar>(bar));
    autoreleaseAndRoot(cx, proxy, bar, kScrollViewBarCtor.label);
    jsb_call_ctor_hook(cx, obj, args);
    args.rval().setUndefined();
    return true;
}

namespace {

#define JSB_UI_INFO(var, name, label) const JSBNativeInfo var = {name, label, __FILE__, __LINE__}
JSB_UI_INFO(kSetPosition, "js_engine_ui_LayoutComponent_setPosition", "engine::ui::LayoutComponent");
JSB_UI_INFO(kSetAnchorPosition, "js_engine_ui_LayoutComponent_setAnchorPosition", "engine::ui::LayoutComponent");
JSB_UI_INFO(kInsertText, "js_engine_ui_UICCTextField_insertText", "engine::ui::UICCTextField");
JSB_UI_INFO(kOnInsertText, "js_engine_ui_UICCTextField_onTextFieldInsertText", "engine::ui::UICCTextField");
JSB_UI_INFO(kOnDeleteBackward, "js_engine_ui_UICCTextField_onTextFieldDeleteBackward", "engine::ui::UICCTextField");
#undef JSB_UI_INFO

// One body for every setter that takes a point: the member pointer is a template argument, and
// `info` tells the failure reports which native was called.
template <void (engine::ui::LayoutComponent::*Set)(const engine::Vec2&)>
bool setPoint(JSContext* cx, unsigned argc, JS::Value* vp, const JSBNativeInfo& info) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* self = jsb_this_native<engine::ui::LayoutComponent>(cx, args);
    if (!self) return jsb_fail_invalid_native(cx, info);
    if (argc != 1) return jsb_fail_count_expecting(cx, info, argc, 1);
    engine::Vec2 p;
    if (!jsval_to_Point(cx, args[0], &p)) return jsb_fail_arguments(cx, info);
    (self->*Set)(p);
    args.rval().setUndefined();
    return true;
}

// (text, length) for the input-method calls: the length must lie within the text's bytes.
bool textAndLength(JSContext* cx, const JS::CallArgs& args, unsigned first, std::string* text, size_t* len) {
    // Reads args[first] and args[first + 1] unchecked, so callers test the argument count first.
    bool ok = jsval_to_string(cx, args[first], text);
    uint32_t n = 0;
    ok = jsval_to_uint32_t(cx, args[first + 1], &n) && ok;
    // The limit counts UTF-8 bytes, not characters: for a text of one two-byte letter, 0 to 2 pass
    // and 3 is refused. On refusal *len keeps its old value, though *text may already be filled.
    if (!ok || n > text->size()) return false;
    *len = n;
    return true;
}

// The sender of the text-field hooks: null or a bound text field.
bool sender(JSContext* cx, JS::HandleValue v, engine::TextFieldTTF** out, JSBArgState& state) {
    return jsb_from_jsval(cx, v, out, state);
}

}  // namespace

bool js_engine_ui_LayoutComponent_setPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setPoint<&engine::ui::LayoutComponent::setPosition>(cx, argc, vp, kSetPosition);
}

bool js_engine_ui_LayoutComponent_setAnchorPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setPoint<&engine::ui::LayoutComponent::setAnchorPosition>(cx, argc, vp, kSetAnchorPosition);
}

bool js_engine_ui_UICCTextField_insertText(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* self = jsb_this_native<engine::ui::UICCTextField>(cx, args);
    if (!self) return jsb_fail_invalid_native(cx, kInsertText);
    if (argc != 2) return jsb_fail_count_expecting(cx, kInsertText, argc, 2);
    std::string text;
    size_t len = 0;
    if (!textAndLength(cx, args, 0, &text, &len)) return jsb_fail_arguments(cx, kInsertText);
    // The length may be shorter than the text; the call then covers just the first len bytes.
    self->insertText(text.c_str(), len);
    args.rval().setUndefined();
    return true;
}

bool js_engine_ui_UICCTextField_onTextFieldInsertText(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* self = jsb_this_native<engine::ui::UICCTextField>(cx, args);
    if (!self) return jsb_fail_invalid_native(cx, kOnInsertText);
    if (argc != 3) return jsb_fail_count_expecting(cx, kOnInsertText, argc, 3);
    JSBArgState state;
    engine::TextFieldTTF* from = nullptr;
    bool ok = sender(cx, args[0], &from, state);
    // The sender has to be judged before the text is read, as its failure has a message of its
    // own; a null sender is allowed and goes on as a null pointer.
    if (state.invalidObject) return jsb_fail_invalid_object_argument(cx, kOnInsertText);
    std::string text;
    size_t len = 0;
    ok = textAndLength(cx, args, 1, &text, &len) && ok;
    if (!ok) return jsb_fail_arguments(cx, kOnInsertText);
    // The native's own boolean answer goes back to the script.
    args.rval().setBoolean(self->onTextFieldInsertText(from, text.c_str(), len));
    return true;
}

bool js_engine_ui_UICCTextField_onTextFieldDeleteBackward(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* self = jsb_this_native<engine::ui::UICCTextField>(cx, args);
    if (!self) return jsb_fail_invalid_native(cx, kOnDeleteBackward);
    if (argc != 3) return jsb_fail_count_expecting(cx, kOnDeleteBackward, argc, 3);
    JSBArgState state;
    engine::TextFieldTTF* from = nullptr;
    bool ok = sender(cx, args[0], &from, state);
    if (state.invalidObject) return jsb_fail_invalid_object_argument(cx, kOnDeleteBackward);
    std::string text;
    size_t len = 0;
    ok = textAndLength(cx, args, 1, &text, &len) && ok;
    if (!ok) return jsb_fail_arguments(cx, kOnDeleteBackward);
    args.rval().setBoolean(self->onTextFieldDeleteBackward(from, text.c_str(), len));
    return true;
}
