// cc.PhysicsSprite and cc.PhysicsDebugNode: engine nodes over a Chipmunk body and space, bound by
// hand in a form close to the generated one. Bodies and spaces cross as ids; getCPBody gives the
// body's cp.Body object.
#include "2d/DrawNode.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "base/Log.h"
#include "js_bindings_chipmunk_auto.hpp"
#include "js_bindings_chipmunk_manual.h"
#include "jsb_binding_tables.h"
#include "jsb_generated_support.h"
#include "jsb_helpers.h"
#include "jsb_report.h"
#include "physics2d/PhysicsDebugNode.h"
#include "physics2d/PhysicsSprite.h"

using engine::extension::PhysicsDebugNode;
using engine::extension::PhysicsSprite;

namespace {

constexpr const char* kSpriteLabel = "engine::extension::PhysicsSprite";
constexpr const char* kDebugNodeLabel = "engine::extension::PhysicsDebugNode";

// These are passed by address as template arguments to jsb_constructor_new and jsb_ctor, so they
// need static storage.
constexpr JSBNativeInfo kSpriteInfo{"JSPROXY_CCPhysicsSprite_constructor", kSpriteLabel, __FILE__, __LINE__};
constexpr JSBNativeInfo kSpriteCtorInfo{"JSPROXY_CCPhysicsSprite_ctor", kSpriteLabel, __FILE__, __LINE__};
constexpr JSBNativeInfo kDebugNodeInfo{"JSB_CCPhysicsDebugNode_constructor", kDebugNodeLabel, __FILE__, __LINE__};

// Makes the calling function return false after the report, so it works only in a function that
// returns bool and has a JSContext* named cx. The do/while (0) makes it one statement that can be
// the unbraced body of an if, and __LINE__ is that of the use, not of the macro.
#define CPJS_FAIL(name, ...)                                                \
    do {                                                                    \
        jsb_report_precondition(cx, __FILE__, __LINE__, name, __VA_ARGS__); \
        return false;                                                       \
    } while (0)

// Null comes back only with a JS error already reported, so the instance methods below just return
// false on it.
template <typename T>
T* nativeOfThis(JSContext* cx, const JS::CallArgs& args) {
    T* native = jsb_this_native<T>(cx, args);
    if (!native) JS_ReportErrorUTF8(cx, "Invalid Native Object");
    return native;
}

// Wraps a node for script; a null node, or an object that could not be made, becomes JS null. The
// binding is looked up from the node, not from the label. Only createWithSpriteFrameName passes
// fresh as true and so skips getOrNewJSObjectForRef.
JS::Value objectForNode(JSContext* cx, engine::Ref* node, const char* label, bool fresh) {
    if (!node) return JS::NullValue();
    JSClassBinding* binding = jsb_lookup_native_type(node);
    JSObject* obj =
        fresh ? newJSObjectForRef(cx, node, binding, label) : getOrNewJSObjectForRef(cx, node, binding, label);
    return obj ? JS::ObjectValue(*obj) : JS::NullValue();
}

// A body or space by id (0: none); 0 when it is not a number (silent), 2 when it is not live.
int nodeArg(JSContext* cx, JS::HandleValue v, CPKind kind, void** out) {
    int32_t id = 0;
    // On results 0 and 2 *out is left as it was, so callers must test the result before they use
    // the pointer.
    if (!jsval_to_int32_t(cx, v, &id)) return 0;
    // Id 0 succeeds with a null pointer, so _setCPBody(0) and _setSpace(0) hand null to the node.
    // It cannot clash with an entry, since ids start at 1.
    if (id == 0) {
        *out = nullptr;
        return 1;
    }
    CPNative* n = cpjs::findId(id);
    // The callers cast the pointer unchecked, so the kind has to match here. If id 7 belongs to a
    // shape and a body is wanted, the entry is found but the result is 2, just as for an id that
    // was freed.
    if (!n || n->kind != kind) {
        engine::log("cp: %d is not the handle of a live %s", id, cpjs::kindName(kind));
        return 2;
    }
    *out = n->ptr;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// cc.PhysicsSprite

bool spriteIsDirty(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsSprite* sprite = nativeOfThis<PhysicsSprite>(cx, args);
    if (!sprite) return false;
    args.rval().setBoolean(sprite->isDirty());
    return true;
}

bool spriteGetCPBody(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsSprite* sprite = nativeOfThis<PhysicsSprite>(cx, args);
    if (!sprite) return false;
    cpBody* body = sprite->getCPBody();
    // staticBody also makes an entry, on first use, for the static body of a registered space;
    // find would give null for it until then. A sprite without a body gives null.
    args.rval().set(body ? cpjs_object_for(cx, cpjs::staticBody(body), JSB_cpBody_def) : JS::NullValue());
    return true;
}

bool spriteGetIgnoreBodyRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsSprite* sprite = nativeOfThis<PhysicsSprite>(cx, args);
    if (!sprite) return false;
    args.rval().setBoolean(sprite->isIgnoreBodyRotation());
    return true;
}

bool JSPROXY_CCPhysicsSprite_setCPBody_(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsSprite* sprite = nativeOfThis<PhysicsSprite>(cx, args);
    if (!sprite) return false;
    void* body = nullptr;
    const int got = nodeArg(cx, args.get(0), CPKind::Body, &body);
    if (got == 0) return false;
    if (got != 1) CPJS_FAIL("JSPROXY_CCPhysicsSprite_setCPBody_", "Error processing arguments");
    // No hold is taken here: the one that keeps the body alive for the sprite comes from the
    // engine side, through the HoldListener in the registry.
    sprite->setCPBody(static_cast<cpBody*>(body));
    args.rval().setUndefined();
    return true;
}

bool spriteSetIgnoreBodyRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsSprite* sprite = nativeOfThis<PhysicsSprite>(cx, args);
    if (!sprite) return false;
    // ToBoolean cannot fail, so any value is accepted: 0, NaN, null and a missing argument (read
    // as undefined) give false.
    sprite->setIgnoreBodyRotation(JS::ToBoolean(args.get(0)));
    args.rval().setUndefined();
    return true;
}

bool JSPROXY_CCPhysicsSprite_spriteWithFile_rect__static(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string file;
    PhysicsSprite* sprite = nullptr;
    if (argc == 2) {
        engine::Rect rect;
        bool ok = jsval_to_string(cx, args[0], &file);
        // The conversion stands left of && so that it runs even when the file did not convert.
        // Either failure then leads to the same single report.
        ok = jsval_to_Rect(cx, args[1], &rect) && ok;
        if (!ok) CPJS_FAIL("JSPROXY_CCPhysicsSprite_spriteWithFile_rect__static", "Error processing arguments");
        sprite = PhysicsSprite::create(file, rect);
    } else if (argc == 1) {
        if (!jsval_to_string(cx, args[0], &file))
            CPJS_FAIL("JSPROXY_CCPhysicsSprite_spriteWithFile_rect__static", "Error processing arguments");
        sprite = PhysicsSprite::create(file);
    } else {
        return false;
    }
    args.rval().set(objectForNode(cx, sprite, kSpriteLabel, false));
    return true;
}

bool spriteCreateWithSpriteFrameName(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", static_cast<int>(argc), 1);
        return false;
    }
    std::string name;
    // A name that does not convert is not an error here. The exception is cleared because the
    // function goes on to return true, and a native must not report success with an exception
    // pending.
    if (!jsval_to_string(cx, args[0], &name)) JS_ClearPendingException(cx);
    args.rval().set(objectForNode(cx, PhysicsSprite::createWithSpriteFrameName(name), kSpriteLabel, true));
    return true;
}

bool spriteCreateWithSpriteFrame(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::SpriteFrame* frame = nullptr;
    if (argc >= 1) {
        JS::RootedObject obj(cx, args[0].isObject() ? &args[0].toObject() : nullptr);
        frame = jsb_native_as<engine::SpriteFrame>(cx, obj);
        if (!frame) {
            JS_ReportErrorUTF8(cx, "Invalid Native Object");
            return false;
        }
    }
    args.rval().set(objectForNode(cx, PhysicsSprite::createWithSpriteFrame(frame), kSpriteLabel, false));
    return true;
}

// ---------------------------------------------------------------------------------------------
// cc.PhysicsDebugNode

bool JSB_CCPhysicsDebugNode_setSpace_(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsDebugNode* node = nativeOfThis<PhysicsDebugNode>(cx, args);
    if (!node) return false;
    if (argc != 1) CPJS_FAIL("JSB_CCPhysicsDebugNode_setSpace_", "Invalid number of arguments");
    void* space = nullptr;
    // Unlike in _setCPBody, each result other than 1 is reported, so a value that is not a number
    // is treated like a dead id.
    if (nodeArg(cx, args[0], CPKind::Space, &space) != 1)
        CPJS_FAIL("JSB_CCPhysicsDebugNode_setSpace_", "Error processing arguments");
    node->setSpace(static_cast<cpSpace*>(space));
    args.rval().setUndefined();
    return true;
}

bool JSB_CCPhysicsDebugNode_space(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    PhysicsDebugNode* node = nativeOfThis<PhysicsDebugNode>(cx, args);
    if (!node) return false;
    if (argc != 0) CPJS_FAIL("JSB_CCPhysicsDebugNode_space", "Invalid number of arguments");
    // Gives an id, where getCPBody of the sprite gives an object.
    args.rval().set(cpjs_id_of(cpjs::find(node->getSpace())));
    return true;
}

bool JSB_CCPhysicsDebugNode_debugNodeForCPSpace__static(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) CPJS_FAIL("JSB_CCPhysicsDebugNode_debugNodeForCPSpace__static", "Invalid number of arguments");
    void* space = nullptr;
    if (nodeArg(cx, args[0], CPKind::Space, &space) != 1)
        CPJS_FAIL("JSB_CCPhysicsDebugNode_debugNodeForCPSpace__static", "Error processing arguments");
    args.rval().set(objectForNode(cx, PhysicsDebugNode::create(static_cast<cpSpace*>(space)), kDebugNodeLabel, false));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Registration: a class of the type map, child of a core class found there.

template <typename T>
JSObject* registerNodeClass(JSContext* cx, JS::HandleObject cc, const char* name, const char* parentKey,
                            JSNative constructor, const JSFunctionSpec* methods, const JSFunctionSpec* statics) {
    // The parent is looked up by its type key, so the core class (Sprite or DrawNode) must be
    // registered before this runs. Chaining to its prototype is what gives these nodes the
    // parent's methods.
    JS::RootedObject parentProto(cx, jsb_prototype_of_type(parentKey));
    // SpiderMonkey keeps a pointer to the JSClass as long as objects of the class live, so this
    // local only serves as a pattern; JS_InitClass gets the class that jsb_new_binding_class
    // returns.
    const JSClass shape = {name, JSCLASS_HAS_RESERVED_SLOTS(2), nullptr};
    JSClass* jsClass = jsb_new_binding_class(shape);
    JS::RootedObject proto(
        cx, JS_InitClass(cx, cc, parentProto, jsClass, constructor, 0, nullptr, methods, nullptr, statics));
    // On failure the class is given back and null tells the caller to stop. After success it has
    // to stay alive, because the prototype uses it.
    if (!proto) {
        jsb_delete_binding_class(jsClass);
        return nullptr;
    }
    jsb_register_native_type<T>(cx, jsClass, proto, parentProto);
    return proto;
}

}  // namespace

// Needs both the Sprite class and cc.Class in place: the first supplies the parent prototype, the
// second the extend function copied in the last step. That step is skipped when the class could
// not be made, as cc.PhysicsSprite would be missing.
void JSPROXY_CCPhysicsSprite_register_module(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject cc(cx);
    getOrCreateNamespaceObject(cx, global, "cc", &cc);
    if (!cc) return;
    static const JSFunctionSpec methods[] = {
        JS_FN("isDirty", spriteIsDirty, 0, kJSBFunctionFlags),
        JS_FN("getCPBody", spriteGetCPBody, 0, kJSBFunctionFlags),
        JS_FN("getIgnoreBodyRotation", spriteGetIgnoreBodyRotation, 0, kJSBFunctionFlags),
        JS_FN("_setCPBody", JSPROXY_CCPhysicsSprite_setCPBody_, 1, kJSBFunctionFlags),
        JS_FN("setIgnoreBodyRotation", spriteSetIgnoreBodyRotation, 1, kJSBFunctionFlags),
        JS_FN("ctor", (jsb_ctor<PhysicsSprite, &kSpriteCtorInfo>), 0, kJSBFunctionFlags),
        JS_FS_END};
    static const JSFunctionSpec statics[] = {
        JS_FN("create", JSPROXY_CCPhysicsSprite_spriteWithFile_rect__static, 2, kJSBFunctionFlags),
        JS_FN("createWithSpriteFrame", spriteCreateWithSpriteFrame, 1, kJSBFunctionFlags),
        JS_FN("createWithSpriteFrameName", spriteCreateWithSpriteFrameName, 1, kJSBFunctionFlags), JS_FS_END};
    if (!registerNodeClass<PhysicsSprite>(cx, cc, "PhysicsSprite", jsb_static_type_name<engine::Sprite>(),
                                          jsb_constructor_new<PhysicsSprite, &kSpriteInfo>, methods, statics))
        return;
    // Lets scripts derive from PhysicsSprite through extend; PhysicsDebugNode gets no such copy.
    evaluateStringOnObject(cx, cc, "(function () { cc.PhysicsSprite.extend = cc.Class.extend; })()");
}

// Works like the sprite's registration, with DrawNode as the parent. The result of
// registerNodeClass is not tested, because no later step depends on it.
void JSB_CCPhysicsDebugNode_register_module(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject cc(cx);
    getOrCreateNamespaceObject(cx, global, "cc", &cc);
    if (!cc) return;
    static const JSFunctionSpec methods[] = {JS_FN("_setSpace", JSB_CCPhysicsDebugNode_setSpace_, 1, kJSBFunctionFlags),
                                             JS_FN("getSpace", JSB_CCPhysicsDebugNode_space, 0, kJSBFunctionFlags),
                                             JS_FS_END};
    static const JSFunctionSpec statics[] = {
        JS_FN("_create", JSB_CCPhysicsDebugNode_debugNodeForCPSpace__static, 1, kJSBFunctionFlags), JS_FS_END};
    registerNodeClass<PhysicsDebugNode>(cx, cc, "PhysicsDebugNode", jsb_static_type_name<engine::DrawNode>(),
                                        jsb_constructor_new<PhysicsDebugNode, &kDebugNodeInfo>, methods, statics);
}
