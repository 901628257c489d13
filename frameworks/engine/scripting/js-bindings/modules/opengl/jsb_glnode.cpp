// cc.GLNode: a node whose drawing is its script object's draw function, run by the renderer with
// the node's transform on the model-view stack.
#include <js/PropertyAndElement.h>

#include <new>

#include "2d/GLNode.h"
#include "ScriptingCore.h"
#include "jsb_binding_tables.h"
#include "jsb_generated_support.h"
#include "jsb_helpers.h"
#include "jsb_native_objects.h"
#include "jsb_opengl_manual.h"
#include "jsb_report.h"

namespace {

// Shared by every call here that makes or roots a node's script object.
constexpr const char* kLabel = "engine::GLNode";

// The node's script object: the bound one, else a new one held by a named root.
JSObject* scriptObjectOf(JSContext* cx, engine::GLNode* node) {
    // The result is a bare pointer, so both callers put it in a RootedObject at once, before
    // anything can allocate.
    return getOrNewRootedJSObject(cx, jsb_native_key(node), jsb_lookup_native_type<engine::GLNode>(node), kLabel);
}

// Enters the global's realm for the length of a scope, since the renderer calls the hooks from
// outside script. Members are initialised in declared order: cx needs core, and global needs cx.
// The realm comes last, so it is left before global is unrooted.
struct InGlobal {
    ScriptingCore* core = ScriptingCore::instance();
    JSContext* cx = core->scriptContext();
    JS::RootedObject global;
    mozilla::Maybe<JSAutoRealm> realm;
    InGlobal() : global(cx) {
        if (!cx || !core->globalObject()) return;
        global = core->globalObject();
        realm.emplace(cx, global);
    }
    // False when there is no context or global; the hooks test it before they touch a script
    // object.
    bool ready() const { return realm.isSome(); }
};

// The property lookup follows the prototype chain, so a draw defined on a script class counts as
// well as one on the object. A failed lookup is cleared and answered with false.
bool hasDraw(engine::GLNode* node) {
    InGlobal in;
    if (!in.ready()) return false;
    JS::RootedObject obj(in.cx, scriptObjectOf(in.cx, node));
    bool has = false;
    if (!obj || !JS_HasProperty(in.cx, obj, "draw", &has)) {
        JS_ClearPendingException(in.cx);
        return false;
    }
    return has;
}

void callDraw(engine::GLNode* node) {
    InGlobal in;
    if (!in.ready()) return;
    JS::RootedObject obj(in.cx, scriptObjectOf(in.cx, node));
    if (!obj) return;
    // Looked up again at each call, so a draw that the script replaces takes effect the next time.
    // The node's object is its this.
    JS::RootedValue draw(in.cx), ignored(in.cx);
    // A failing draw does not stop the frame; its error goes to the log.
    if (!JS_GetProperty(in.cx, obj, "draw", &draw) ||
        !JS::Call(in.cx, obj, draw, JS::HandleValueArray::empty(), &ignored)) {
        if (JS_IsExceptionPending(in.cx)) in.core->reportPendingException(in.cx);
        // Leaves nothing pending on the context, where the next native to run would find it.
        JS_ClearPendingException(in.cx);
    }
}

bool js_engine_GLNode_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) {
        jsb_raise(cx, "wrong number of arguments: %d, was expecting %d", static_cast<int>(argc), 0);
        return false;
    }
    // With nothrow a failed allocation gives null, and the script receives null instead of an
    // exception.
    auto* node = new (std::nothrow) engine::GLNode();
    JS::RootedObject obj(
        cx,
        node ? newJSObjectForAutoreleasedRef(cx, node, jsb_lookup_native_type<engine::GLNode>(node), kLabel) : nullptr);
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    // The hook runs after the native node is bound and gets no arguments, as this constructor
    // accepts none.
    if (obj) jsb_call_ctor_hook(cx, obj, JS::CallArgsFromVp(0, vp));
    return true;
}

// Ignores any arguments and, unlike the constructor and ctor, does not run the ctor hook.
bool js_engine_GLNode_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* node = new (std::nothrow) engine::GLNode();
    JSObject* obj =
        node ? newJSObjectForAutoreleasedRef(cx, node, jsb_lookup_native_type<engine::GLNode>(node), kLabel) : nullptr;
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    return true;
}

// Binds a new node to the object it is called on, where the constructor and create make a new
// script object. The arguments are passed on to the hook.
bool js_engine_GLNode_ctor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject self(cx, args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
    auto* node = new (std::nothrow) engine::GLNode();
    if (!node) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    JSNativeProxy* proxy =
        self ? createProxy(jsb_native_key(node), self, jsb_lookup_native_type<engine::GLNode>(node)) : nullptr;
    autoreleaseAndRoot(cx, proxy, node, kLabel);
    jsb_call_ctor_hook(cx, self, args);
    args.rval().setUndefined();
    return true;
}

}  // namespace

void js_engine_GLNode_register(JSContext* cx, JS::HandleObject cc) {
    engine::GLNode::ScriptHooks hooks;
    hooks.hasDraw = hasDraw;
    hooks.callDraw = callDraw;
    engine::GLNode::setScriptHooks(hooks);

    // The class record must outlive the prototype made from it, so it is deleted just in the
    // branch where JS_InitClass fails.
    JSClass* clasp = jsb_new_binding_class({"GLNode", JSCLASS_HAS_RESERVED_SLOTS(2), nullptr});
    if (!clasp) return;
    static const JSFunctionSpec methods[] = {JS_FN("ctor", js_engine_GLNode_ctor, 0, kJSBFunctionFlags), JS_FS_END};
    static const JSFunctionSpec statics[] = {JS_FN("create", js_engine_GLNode_create, 0, kJSBFunctionFlags), JS_FS_END};
    // Node has to be registered first, since its prototype becomes the parent through which a
    // GLNode inherits the node methods.
    JS::RootedObject parentProto(cx, jsb_prototype_of_type(jsb_static_type_name<engine::Node>()));
    JS::RootedObject proto(cx, JS_InitClass(cx, cc, parentProto, clasp, js_engine_GLNode_constructor, 0, nullptr,
                                            methods, nullptr, statics));
    if (!proto) {
        jsb_delete_binding_class(clasp);
        return;
    }
    jsb_register_native_type<engine::GLNode>(cx, clasp, proto, parentProto);
    // Runs last because it needs cc.GLNode, which JS_InitClass has just defined on cc, and it also
    // expects cc.Class to exist.
    evaluateStringOnObject(cx, cc, "(function () { cc.GLNode.extend = cc.Class.extend; })()");
}
