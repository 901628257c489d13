// The builder glue: cc._Reader.create, loadScene and load, and the animation manager's
// setCompletedAnimationCallback.
#include "js_bindings_ccbreader.h"

#include "ScriptingCore.h"
#include "audio/SimpleAudioEngine.h"
#include "jsb_helpers.h"
#include "jsb_report.h"

using builder::CCBAnimationManager;
using builder::CCBReader;

// ---------------------------------------------------------------------------------------------
// The callback proxy.

CCBScriptCallbackProxy* CCBScriptCallbackProxy::create() {
    // Allocation and init can each fail. Either way the result is null, and deleting a null proxy
    // does nothing. A successful proxy is autoreleased, so whoever keeps it must retain it.
    auto* proxy = new (std::nothrow) CCBScriptCallbackProxy();
    if (proxy && proxy->init()) {
        proxy->autorelease();
        return proxy;
    }
    delete proxy;
    return nullptr;
}

CCBScriptCallbackProxy::~CCBScriptCallbackProxy() {
    // The wrapper exists only once an owner has been set. This drops the reference that setJSOwner
    // took with new.
    if (_owner) _owner->release();
}

// Undefined stands for "no owner yet"; giveOwner and invokeOwner both test the result with
// isObject().
JS::Value CCBScriptCallbackProxy::getJSOwner() const { return _owner ? _owner->thisValue() : JS::UndefinedValue(); }

void CCBScriptCallbackProxy::setJSOwner(JS::HandleValue owner) {
    // Made on the first call and reused after that, so a later owner replaces the value inside the
    // same wrapper. It is not autoreleased: the proxy keeps that reference until its destructor.
    if (!_owner) _owner = new JSCallbackWrapper();
    _owner->setThisValue(owner);
}

// Each resolved callback keeps its own selector name: several items of one document each call
// their own function (the proxy's name field only remembers the last one resolved).
engine::ccMenuCallback CCBScriptCallbackProxy::onResolveCCBCCMenuItemSelector(engine::Ref*,
                                                                              const std::string& selectorName) {
    // The argument is const, so a copy is stripped: "onPress:" becomes "onPress", the property
    // name looked up on the owner.
    std::string name = selectorName;
    stripSelectorColons(name);
    _callbackName = name;
    // The owner is read when the item fires, not here. Selectors resolved while a file is being
    // read therefore still reach an owner that giveOwner sets after the read.
    return [this, name](engine::Ref*) { invokeOwner(name); };
}

std::function<void(engine::Ref*, builder::ControlEventType)> CCBScriptCallbackProxy::onResolveCCBCCControlSelector(
    engine::Ref*, const std::string& selectorName) {
    std::string name = selectorName;
    stripSelectorColons(name);
    _callbackName = name;
    // The sender and event type are dropped: the owner's function is called without arguments,
    // whichever control event fired.
    return [this, name](engine::Ref*, builder::ControlEventType) { invokeOwner(name); };
}

// Unlike the closures above, this uses the name field, so it calls the last selector resolved or
// the name given to setCallbackName.
void CCBScriptCallbackProxy::onMenuItem(engine::Ref*) { invokeOwner(_callbackName); }

void CCBScriptCallbackProxy::onControlEvent(engine::Ref*, builder::ControlEventType) { invokeOwner(_callbackName); }

void CCBScriptCallbackProxy::invokeOwner(const std::string& name) {
    JSContext* cx = ScriptingCore::instance()->scriptContext();
    // A selector made only of colons is empty after stripping and calls nothing.
    if (!cx || name.empty()) return;
    JS::RootedValue owner(cx, getJSOwner());
    if (!owner.isObject()) return;  // no owner to call
    // A member that throws is reported like any handler, not left pending for the next call.
    if (!ScriptingCore::instance()->invokeMemberArgv(owner, name.c_str(), 0, nullptr))
        ScriptingCore::instance()->reportPendingException(cx);
}

// remove shifts the kept characters forward and returns the new end, and erase cuts off the
// leftover tail: "a:b:" ends as "ab". Text without colons is unchanged.
void stripSelectorColons(std::string& text) { text.erase(std::remove(text.begin(), text.end(), ':'), text.end()); }

JSLayerLoader* JSLayerLoader::create() {
    auto* loader = new JSLayerLoader();
    loader->autorelease();
    return loader;
}

// Each node gets its own proxy, which starts without an owner; readGraph hands one out once the
// whole graph is built. The result is null when the proxy cannot be created.
engine::Node* JSLayerLoader::createNode(engine::Node*, builder::CCBReader*) { return CCBScriptCallbackProxy::create(); }

void JSCCBAnimationWrapper::onAnimationCompleted() {
    JSContext* cx = ScriptingCore::instance()->scriptContext();
    if (!cx) return;
    // Both values are copied into rooted locals before the call, because the script may collect
    // garbage or install another completion callback while it runs.
    JS::RootedValue callback(cx, callbackValue());
    JS::RootedValue target(cx, thisValue());
    // Only a callback with an object as `this` is called (a manager given a target alone, or a
    // target that is no object, calls nothing).
    if (callback.isNullOrUndefined() || !target.isObject()) return;
    JS::RootedObject self(cx, &target.toObject());
    JS::RootedValue rval(cx);
    // The callback's return value is ignored. A failed call is reported only if it left an
    // exception pending.
    if (!JS_CallFunctionValue(cx, self, callback, JS::HandleValueArray::empty(), &rval) && JS_IsExceptionPending(cx))
        ScriptingCore::instance()->reportPendingException(cx);
}

// ---------------------------------------------------------------------------------------------
// Natives.

namespace {

engine::Ref* nativeRefOf(JSContext* cx, JS::HandleValue v) {
    if (!v.isObject()) return nullptr;
    JS::RootedObject obj(cx, &v.toObject());
    return jsb_native_as<engine::Ref>(cx, obj);
}

// The callback proxies of a loaded graph without an owner of their own get the load's owner, so
// that the file's document callbacks reach it.
void giveOwner(engine::Node* node, JS::HandleValue owner, int depth = 0) {
    // The root is depth 0, so nodes down to 256 levels below it are handled and anything deeper is
    // left as it is. The cap bounds the recursion.
    if (!node || depth > 256) return;
    if (auto* proxy = dynamic_cast<CCBScriptCallbackProxy*>(node)) {
        if (!proxy->getJSOwner().isObject()) proxy->setJSOwner(owner);
    }
    for (size_t i = 0; i < node->getChildren().size(); ++i) giveOwner(node->getChildren().at(i), owner, depth + 1);
}

// Selects the reader call, whether an owner without a native object is an error, and the type
// under which the result is wrapped for script.
enum class LoadKind { Node, Scene };

// load and loadScene: (file[, owner[, parent size]]) with the reader taken from `this`.
bool readGraph(JSContext* cx, unsigned argc, JS::Value* vp, LoadKind kind) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    CCBReader* reader = jsb_this_native<CCBReader>(cx, args);
    if (!reader) {
        jsb_raise(cx, "Invalid Native Object");
        return false;
    }
    if (argc < 1 || argc > 3) return false;
    std::string file;
    JSB_PRECONDITION2(jsval_to_string(cx, args[0], &file), cx, false, "Error processing arguments");
    engine::Ref* owner = nullptr;
    if (argc >= 2) {
        // For a scene, an owner argument with no native behind it raises an error. For a node, the
        // load goes on with a null owner, and the proxies are then given none.
        owner = nativeRefOf(cx, args[1]);
        if (!owner && kind == LoadKind::Scene) {
            jsb_raise(cx, "Invalid Native Object");
            return false;
        }
    }
    engine::Size size;
    if (argc == 3) JSB_PRECONDITION2(jsval_to_Size(cx, args[2], &size), cx, false, "Error processing arguments");

    engine::Node* root = nullptr;
    engine::Node* result = nullptr;
    if (kind == LoadKind::Scene) {
        engine::Scene* scene = argc == 1   ? reader->createSceneWithNodeGraphFromFile(file.c_str())
                               : argc == 2 ? reader->createSceneWithNodeGraphFromFile(file.c_str(), owner)
                                           : reader->createSceneWithNodeGraphFromFile(file.c_str(), owner, size);
        result = scene;
        // The owner walk starts at the scene's first child. A scene without children skips the
        // walk but is still returned.
        if (scene && scene->getChildren().size() > 0) root = scene->getChildren().at(0);
    } else {
        root = argc == 1   ? reader->readNodeGraphFromFile(file.c_str())
               : argc == 2 ? reader->readNodeGraphFromFile(file.c_str(), owner)
                           : reader->readNodeGraphFromFile(file.c_str(), owner, size);
        result = root;
    }
    // A non-null owner implies at least two arguments, so args[1] is present. The proxies get the
    // script value itself, not the native, because their callbacks are looked up as its members.
    if (root && owner) giveOwner(root, args[1]);
    // A file that yields no graph gives script null, not an exception.
    if (!result) {
        args.rval().setNull();
        return true;
    }
    JSObject* obj = kind == LoadKind::Scene
                        ? jsb_jsobject_for_native<engine::Scene>(cx, static_cast<engine::Scene*>(result))
                        : jsb_jsobject_for_native<engine::Node>(cx, result);
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    return true;
}

bool js_engine_CCBReader_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // One script loader under the empty class name: each call replaces the last.
    builder::NodeLoaderLibrary* library = builder::NodeLoaderLibrary::getInstance();
    // The library is a shared instance, and the reader made below resolves class names through it,
    // so the loader is registered first.
    library->registerNodeLoader("", JSLayerLoader::create());
    auto* reader = new (std::nothrow) CCBReader(library, nullptr, nullptr, nullptr);
    if (!reader) {
        args.rval().setNull();
        return true;
    }
    reader->autorelease();
    JSObject* obj = jsb_jsobject_for_native<CCBReader>(cx, reader);
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    return true;
}

bool js_engine_CCBReader_createSceneWithNodeGraphFromFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    return readGraph(cx, argc, vp, LoadKind::Scene);
}

bool js_engine_CCBReader_readNodeGraphFromFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    return readGraph(cx, argc, vp, LoadKind::Node);
}

bool js_engine_CCBAnimationManager_setCompletedAnimationCallback(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc == 0) return false;
    CCBAnimationManager* manager = jsb_this_native<CCBAnimationManager>(cx, args);
    JSB_PRECONDITION2(manager, cx, false, "Invalid Native Object");
    // A new wrapper for each call keeps one manager's target and callback apart from another's.
    auto* wrapper = new JSCCBAnimationWrapper();
    wrapper->autorelease();
    wrapper->setThisValue(args[0]);
    if (argc >= 2) wrapper->setCallbackValue(args[1]);
    // The manager keeps the wrapper (its target) until the callback is replaced or it goes.
    manager->setAnimationCompletedCallback(wrapper, [wrapper]() { wrapper->onAnimationCompleted(); });
    args.rval().setUndefined();
    return true;
}

}  // namespace

void js_bindings_ccbreader_register_module(JSContext* cx, JS::HandleObject global);
// Must run after cc._Reader and the two prototypes are registered. Without cc._Reader it returns
// quietly with no functions defined, though the sound player is already set by then.
void js_bindings_ccbreader_register_module(JSContext* cx, JS::HandleObject global) {
    // Sound keys of the sequences play as effects.
    CCBAnimationManager::setDefaultSoundPlayer([](const std::string& file, float pitch, float pan, float gain) {
        simpleaudio::SimpleAudioEngine::getInstance()->playEffect(file.c_str(), false, pitch, pan, gain);
    });
    JS::RootedObject ns(cx);
    getOrCreateNamespaceObject(cx, global, "cc", &ns);
    if (!ns) return;
    JS::RootedValue readerValue(cx);
    if (!JS_GetProperty(cx, ns, "_Reader", &readerValue) || !readerValue.isObject()) return;
    JS::RootedObject readerCtor(cx, &readerValue.toObject());
    // Script can neither overwrite nor delete the functions defined with these flags.
    constexpr unsigned flags = JSPROP_READONLY | JSPROP_PERMANENT;
    // The 2 is only the length that script sees. The natives check argc themselves, so a third
    // argument to load still arrives.
    JS_DefineFunction(cx, readerCtor, "create", js_engine_CCBReader_create, 2, flags);
    JS_DefineFunction(cx, readerCtor, "loadScene", js_engine_CCBReader_createSceneWithNodeGraphFromFile, 2, flags);
    JS::RootedObject readerProto(cx, jsb_prototype_of_type(jsb_static_type_name<CCBReader>()));
    if (readerProto) JS_DefineFunction(cx, readerProto, "load", js_engine_CCBReader_readNodeGraphFromFile, 2, flags);
    JS::RootedObject managerProto(cx, jsb_prototype_of_type(jsb_static_type_name<CCBAnimationManager>()));
    // The prototypes are tested separately, so a missing one leaves out only its own method.
    if (managerProto)
        JS_DefineFunction(cx, managerProto, "setCompletedAnimationCallback",
                          js_engine_CCBAnimationManager_setCompletedAnimationCallback, 2, flags);
}
