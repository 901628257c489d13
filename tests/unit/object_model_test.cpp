// The native-object model: one script object per native, rooting, weak objects, finalizers and
// hooks, retention calls into the boot scripts, collections, schedule wrappers and physics handles.
#include <gtest/gtest.h>

#include <js/Conversions.h>
#include <js/Object.h>

#include <string>
#include <vector>

#include "2d/Director.h"
#include "2d/Node.h"
#include "ScriptingCore.h"
#include "base/AutoreleasePool.h"
#include "base/Scheduler.h"
#include "engine_specifics.h"
#include "jsb_finalize_hooks.h"
#include "jsb_handle_proxies.h"
#include "jsb_helpers.h"
#include "jsb_native_objects.h"
#include "jsb_report.h"
#include "runtime_test_app.h"

namespace {

// Natives of the test classes.
struct Thing : engine::Ref {
    static int destroyed;
    ~Thing() override { ++destroyed; }
};
int Thing::destroyed = 0;
struct SubThing : Thing {};
// Left out of registerTestClasses on purpose, so a lookup has to fall back to a binding of another
// class in its hierarchy.
struct UnboundSubThing : SubThing {};
struct Lonely : engine::Ref {};  // no class of its hierarchy is bound

struct Plain {  // not reference counted
    static int destroyed;
    virtual ~Plain() { ++destroyed; }
};
int Plain::destroyed = 0;

// Finalizer of the non-Ref class, as generated bindings have it: the native goes with its object
// unless native code owns it (__cppCreated).
void plainFinalize(JS::GCContext*, JSObject* obj) {
    // Without a record there is nothing left to undo, for example when the proxy was removed
    // before the object was collected.
    JSNativeProxy* byObject = proxyForFinalizingObject(obj);
    if (!byObject) return;
    // Both fields are read before the record is removed, because it must not be touched
    // afterwards.
    void* native = byObject->native;
    bool cppOwned = byObject->cppCreated;
    // The native's current entry can be a different record from this object's own, as happens when
    // a native is bound to a second object. Both are passed so that each table can be cleaned.
    removeEitherProxy(currentProxyOfNative(byObject), byObject);
    if (!cppOwned) delete static_cast<Plain*>(native);
}

// The entries are positional, and the seventh is the finalizer.
const JSClassOps plainOps = {nullptr, nullptr,       nullptr, nullptr, nullptr,
                             nullptr, plainFinalize, nullptr, nullptr, nullptr};

// Also registered for SubThing and Node, but the native it makes is a Thing in each case. The new
// native's first reference goes to the autorelease pool, so a script that wants it beyond the
// frame has to call retain.
bool thingConstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* native = new Thing();
    JSClassBinding* binding = jsb_lookup_native_type<Thing>(native);
    JS::RootedObject obj(cx, newJSObjectForAutoreleasedRef(cx, native, binding, "Thing"));
    if (!obj) return false;
    args.rval().setObject(*obj);
    return true;
}

bool plainConstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* native = new Plain();
    JS::RootedObject obj(cx, jsb_new_object_for_binding(cx, jsb_lookup_native_type<Plain>(native)));
    if (!obj) return false;
    // This record is not marked as created by native code, so plainFinalize deletes the native
    // together with its script object.
    createProxy(native, obj);
    args.rval().setObject(*obj);
    return true;
}

JSObject* registerClass(JSContext* cx, JS::HandleObject ns, const char* name, JSNative ctor, JS::HandleObject parent,
                        const JSClassOps* ops, JSClass** out) {
    // A class with a finalizer is finalized in the foreground, because plainFinalize changes the
    // proxy tables and those must not be touched from a background sweeping thread. Classes
    // without ops need no such flag.
    JSClass* clasp =
        jsb_new_binding_class({name, JSCLASS_HAS_RESERVED_SLOTS(1) | (ops ? JSCLASS_FOREGROUND_FINALIZE : 0u), ops});
    *out = clasp;
    return JS_InitClass(cx, ns, parent, clasp, ctor, 0, nullptr, nullptr, nullptr, nullptr);
}

// Runs as a registration callback during startup. The variable clasp is overwritten by each
// registerClass call, so the native type has to be registered before the next class is made. Thing
// comes before SubThing because its prototype is the parent.
void registerTestClasses(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    getOrCreateNamespaceObject(cx, global, "t", &ns);
    JSClass* clasp = nullptr;
    JS::RootedObject none(cx);
    JS::RootedObject thingProto(cx, registerClass(cx, ns, "Thing", thingConstructor, none, nullptr, &clasp));
    jsb_register_native_type<Thing>(cx, clasp, thingProto, none);
    JS::RootedObject subProto(cx, registerClass(cx, ns, "SubThing", thingConstructor, thingProto, nullptr, &clasp));
    jsb_register_native_type<SubThing>(cx, clasp, subProto, thingProto);
    JS::RootedObject plainProto(cx, registerClass(cx, ns, "Plain", plainConstructor, none, &plainOps, &clasp));
    jsb_register_native_type<Plain>(cx, clasp, plainProto, none);
    JS::RootedObject nodeProto(cx, registerClass(cx, ns, "Node", thingConstructor, none, nullptr, &clasp));
    jsb_register_native_type<engine::Node>(cx, clasp, nodeProto, none);
    // Defined on Thing's prototype, so SubThing objects inherit both through the prototype chain.
    // Node has no parent here and does not get them.
    JS_DefineFunction(cx, thingProto, "retain", js_engine_retain, 0, JSPROP_ENUMERATE | JSPROP_PERMANENT);
    JS_DefineFunction(cx, thingProto, "release", js_engine_release, 0, JSPROP_ENUMERATE | JSPROP_PERMANENT);
    JS::RootedObject jsb(cx);
    getOrCreateNamespaceObject(cx, global, "jsb", &jsb);
    jsb_RefFinalizeHook_register(cx, jsb);
    jsb_ObjFinalizeHook_register(cx, jsb);
}

class ObjectApp : public RuntimeTestApp {
public:
    bool startApplication() override {
        // Added before the base class starts the runtime, so the test classes are there when the
        // registrations run.
        ScriptingCore::instance()->addRegistration(registerTestClasses);
        return RuntimeTestApp::startApplication();
    }
};

class ObjectModel : public ::testing::Test {
protected:
    // One application serves the whole suite. Globals, replaced boot functions and registries
    // therefore carry over from test to test, and each test has to undo what it changes.
    static void SetUpTestSuite() {
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(TVM_DEMO_DIR);
        app = new ObjectApp();
        ASSERT_TRUE(app->startApplication());
    }
    static void TearDownTestSuite() {
        // The script runtime goes first, while the director and the application it works with
        // still exist.
        ScriptingCore::destroyInstance();
        engine::Director::destroyInstance();
        delete app;
    }
    // The pool is cleared before collecting, because a dying native gives up the root of its
    // script object. In the other order those objects would survive this collection.
    void TearDown() override {
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        gc();
    }

    ScriptingCore* core() { return ScriptingCore::instance(); }
    JSContext* cx() { return core()->scriptContext(); }
    JSObject* global() { return core()->globalObject(); }

    // A shrinking collection also compacts the heap and may move objects. A raw JSObject pointer
    // held across this call can be stale, so tests keep objects in rooted variables.
    void gc() {
        JS::PrepareForFullGC(cx());
        JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
    }
    void endFrame() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

    // The result is returned unrooted, so the caller has to root it before anything else can
    // trigger a collection. A failing script is reported with its source and the last logged
    // message, and yields undefined.
    JS::Value eval(const std::string& source) {
        JS::RootedValue v(cx());
        EXPECT_TRUE(core()->evaluateSourceWithResult(source, &v)) << source << ": " << lastScriptLog();
        return v;
    }
    // Converts with the script's own ToString, so booleans and numbers are compared as text such
    // as "true" or "42". A failed conversion gives an empty string.
    std::string evalString(const std::string& source) {
        JS::RootedValue v(cx(), eval(source));
        JS::RootedString s(cx(), JS::ToString(cx(), v));
        JS::UniqueChars chars = s ? JS_EncodeStringToUTF8(cx(), s) : nullptr;
        return chars ? chars.get() : "";
    }
    // A null pointer stores the script value null, which is how tests drop a global's hold on an
    // object.
    void setGlobal(const char* name, JSObject* obj) {
        JS::RootedObject g(cx(), global());
        JS::RootedValue v(cx(), obj ? JS::ObjectValue(*obj) : JS::NullValue());
        ASSERT_TRUE(JS_SetProperty(cx(), g, name, v));
    }

    static ObjectApp* app;
};
ObjectApp* ObjectModel::app = nullptr;

}  // namespace

TEST_F(ObjectModel, OneScriptObjectPerNativeAcrossCollections) {
    JSAutoRealm ar(cx(), global());
    auto* sprite = new SubThing();
    // The pool takes over the reference from new, and the retain below adds one for the test,
    // given back near the end. The native therefore outlives the collections whenever the pool is
    // cleared.
    sprite->autorelease();
    sprite->retain();
    JS::RootedObject first(cx(), jsb_jsobject_for_native<Thing>(cx(), sprite));
    ASSERT_TRUE(first);
    setGlobal("kept", first);
    EXPECT_EQ(evalString("kept instanceof t.SubThing"), "true");  // the most-derived class's binding
    EXPECT_EQ(evalString("kept.__cppCreated === undefined"), "true");
    eval("kept.expando = 41;");
    // Both the global and the local root have to go before collecting. Otherwise they, and not the
    // proxy's own root, could be what keeps the object alive.
    setGlobal("kept", nullptr);
    first = nullptr;
    gc();
    gc();
    JS::RootedObject again(cx(), jsb_jsobject_for_native<SubThing>(cx(), sprite));
    setGlobal("kept", again);
    EXPECT_EQ(evalString("kept.expando + 1"), "42") << "the rooted object survived and kept its state";
    // Lookups through Thing, SubThing and Ref all give the same object, so the static type of the
    // call does not affect identity.
    EXPECT_EQ(again.get(), jsb_jsobject_for_native<engine::Ref>(cx(), sprite));

    // An unregistered subclass gets the binding of the static class, never of a class in between.
    auto* odd = new UnboundSubThing();
    JS::RootedObject oddObj(cx(), jsb_jsobject_for_native<Thing>(cx(), odd));
    setGlobal("odd", oddObj);
    EXPECT_EQ(evalString("odd instanceof t.Thing && !(odd instanceof t.SubThing)"), "true");
    auto* lonely = new Lonely();
    EXPECT_EQ(jsb_jsobject_for_native<engine::Ref>(cx(), lonely), nullptr) << "Ref itself is never bound";
    lonely->release();

    // The native dies: no proxy, no root; the object reports a missing native.
    size_t rooted = rootedProxyCount();
    odd->release();
    EXPECT_EQ(proxyForJSObject(oddObj), nullptr);
    EXPECT_EQ(rootedProxyCount(), rooted - 1);
    EXPECT_EQ(evalString("__isObjectValid(odd)"), "false");
    EXPECT_EQ(evalString("try { odd.retain(); 'no error' } catch (e) { e.message }"),
              "js_engine_retain : Invalid Native Object");
    sprite->release();
    setGlobal("kept", nullptr);
    setGlobal("odd", nullptr);
}

TEST_F(ObjectModel, ScriptConstructedRefsAreAutoreleasedAndRooted) {
    long before = engine::Ref::liveCount();
    // The count is 1 for the pool plus 1 from retain. The end of the frame takes it to 1, and the
    // release in the script takes it to 0, which destroys the native although the variable still
    // refers to its object.
    eval("var made = new t.Thing(); made.retain();");
    endFrame();
    EXPECT_EQ(engine::Ref::liveCount(), before + 1) << "retained from script, survives the frame";
    EXPECT_EQ(evalString("__isObjectValid(made)"), "true");
    gc();
    EXPECT_EQ(evalString("made.release(); __isObjectValid(made)"), "false");
    EXPECT_EQ(engine::Ref::liveCount(), before);
    eval("var once = new t.Thing();");
    endFrame();
    EXPECT_EQ(engine::Ref::liveCount(), before) << "nothing retained it: gone at the end of the frame";
    EXPECT_EQ(evalString("__isObjectValid(once)"), "false");
}

TEST_F(ObjectModel, WeakObjectsAreCollectedAndRemadeAndOwnershipDecidesDeletion) {
    JSAutoRealm ar(cx(), global());
    size_t before = proxyCount();
    // This native lives on the stack, so the finalizer must not delete it. The lookup marks the
    // object as created by native code, and plainFinalize then skips the delete.
    Plain cppOwned;
    Plain::destroyed = 0;
    {
        // The block ends the life of this root before the collection. A rooted local would keep
        // the object alive and hide whether it is weak.
        JS::RootedObject obj(cx(), jsb_jsobject_for_native<Plain>(cx(), &cppOwned));
        ASSERT_TRUE(obj);
        setGlobal("weak", obj);
        EXPECT_EQ(evalString("typeof weak.__cppCreated"), "object");
        EXPECT_EQ(obj.get(), jsb_jsobject_for_native<Plain>(cx(), &cppOwned));
    }
    setGlobal("weak", nullptr);
    gc();
    EXPECT_EQ(proxyCount(), before) << "the weak object was collected and its proxy removed";
    EXPECT_EQ(Plain::destroyed, 0) << "a native owned by native code is not deleted";
    JS::RootedObject remade(cx(), jsb_jsobject_for_native<Plain>(cx(), &cppOwned));
    EXPECT_TRUE(remade) << "a later lookup makes a new object";
    remade = nullptr;
    gc();

    // The loop runs inside a function so that no global variable or script result keeps the last
    // object alive.
    eval("(function () { for (var i = 0; i < 10; i++) new t.Plain(); })()");
    gc();
    EXPECT_EQ(Plain::destroyed, 10) << "script-made natives go with their objects";
    EXPECT_EQ(proxyCount(), before);
}

TEST_F(ObjectModel, HundredThousandBoundObjectsLeaveNothingBehind) {
    size_t proxies = proxyCount();
    long refs = engine::Ref::liveCount();
    Plain::destroyed = 0;
    eval("(function () { for (var i = 0; i < 100000; i++) { new t.Thing(); new t.Plain(); } })()");
    // The frame ends first because the Thing objects stay rooted until their natives die. Only
    // then can the collection take them along with the Plain objects, whose natives die in the
    // finalizer.
    endFrame();
    gc();
    EXPECT_EQ(proxyCount(), proxies);
    EXPECT_EQ(engine::Ref::liveCount(), refs);
    EXPECT_EQ(Plain::destroyed, 100000);
}

TEST_F(ObjectModel, RebindingAnObjectReplacesItsRecord) {
    JSAutoRealm ar(cx(), global());
    auto* a = new Thing();
    auto* b = new Thing();
    JS::RootedObject obj(cx(), jsb_jsobject_for_native<Thing>(cx(), a));
    // Used just for this check. The createProxy call below replaces the record, after which the
    // pointer must not be read.
    JSNativeProxy* old = proxyForRef(a);
    ASSERT_TRUE(old && old->rooted);
    // The object already belongs to a. Binding it to b removes the record of a from both lookups
    // and leaves a without a script object.
    createProxy(b, obj);
    EXPECT_EQ(proxyForRef(a), nullptr);
    EXPECT_EQ(proxyForJSObject(obj)->native, b);
    EXPECT_FALSE(proxyForJSObject(obj)->rooted) << "the old record's root went with it";

    // A native bound to a second object: the newer record wins its native's entry.
    JS::RootedObject second(cx(), jsb_new_object_for_binding(cx(), jsb_lookup_native_type<Thing>(b)));
    JSNativeProxy* newer = createProxy(b, second);
    EXPECT_EQ(proxyForRef(b), newer);
    JSNativeProxy* older = proxyForJSObject(obj);
    ASSERT_NE(older, nullptr);
    removeProxy(older);  // erases the native's entry although it names the newer record
    EXPECT_EQ(proxyForRef(b), nullptr);
    // The lookup by object is separate from the lookup by native, so the second object still finds
    // its record after the native's entry has gone. That also lets the record be removed below.
    EXPECT_EQ(proxyForJSObject(second), newer);
    removeProxy(newer);
    a->release();
    b->release();
}

TEST_F(ObjectModel, PinningAndUnpinningMoveTheRoot) {
    JSAutoRealm ar(cx(), global());
    auto* t = new Thing();
    // Pinning needs an existing script object. The failed call must leave the native's flag unset,
    // or it would claim a root that does not exist.
    EXPECT_FALSE(core()->pinScriptObject(t)) << "no proxy yet";
    EXPECT_FALSE(t->_rooted);
    JS::RootedObject obj(cx(), jsb_jsobject_for_native<Thing>(cx(), t));
    // The lookup rooted the new object, and this takes the root away. Until it is pinned again,
    // the local variable alone keeps the object alive.
    core()->unpinScriptObject(t);
    EXPECT_FALSE(proxyForRef(t)->rooted);
    EXPECT_FALSE(t->_rooted);
    EXPECT_TRUE(core()->pinScriptObject(t));
    // The native and its proxy each carry a flag for the root, and pinning has to set both.
    EXPECT_TRUE(t->_rooted);
    EXPECT_TRUE(proxyForRef(t)->rooted);
    core()->unpinScriptObject(t);
    obj = nullptr;
    gc();
    EXPECT_EQ(proxyForRef(t), nullptr) << "an unpinned object is collected like any other";
    t->release();
}

TEST_F(ObjectModel, RetentionSlotsCallTheBootScripts) {
    JSAutoRealm ar(cx(), global());
    auto* owner = new Thing();
    auto* target = new Thing();
    auto* stranger = new Thing();
    JS::RootedObject ownerObj(cx(), jsb_jsobject_for_native<Thing>(cx(), owner));
    JS::RootedObject targetObj(cx(), jsb_jsobject_for_native<Thing>(cx(), target));
    setGlobal("owner", ownerObj);
    setGlobal("target", targetObj);
    // Holding the same target twice counts twice, so one drop leaves 1 and the link stays.
    core()->holdScriptObject(owner, target);
    core()->holdScriptObject(owner, target);
    EXPECT_EQ(evalString("jsb.nativeRefCount(owner)"), "2");
    core()->dropScriptObject(owner, target);
    EXPECT_EQ(evalString("jsb.nativeRefCount(owner)"), "1");
    core()->holdScriptObject(owner, stranger);  // no proxy: nothing happens
    EXPECT_EQ(evalString("jsb.nativeRefCount(owner)"), "1");
    // Drops the remaining links of this owner in one call, whatever their targets.
    core()->dropAllHeldByOwner(owner);
    EXPECT_EQ(evalString("jsb.nativeRefCount(owner)"), "0");
    core()->holdScriptObjectAtRoot(target);
    EXPECT_EQ(evalString("jsb.nativeRefCount(jsb._root)"), "1");
    core()->dropScriptObjectAtRoot(target);
    EXPECT_EQ(evalString("jsb.nativeRefCount(jsb._root)"), "0");

    // Without the boot script's functions nothing is called and nothing fails.
    eval("var saved = jsb.registerNativeRef; delete jsb.registerNativeRef;");
    core()->holdScriptObject(owner, target);
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    eval("jsb.registerNativeRef = saved;");

    // Script-value forms: the same object as owner and target is not linked.
    JS::RootedValue o(cx(), JS::ObjectValue(*ownerObj));
    holdScriptValue(o, o);
    EXPECT_EQ(evalString("jsb.nativeRefCount(owner)"), "0");
    setGlobal("owner", nullptr);
    setGlobal("target", nullptr);
    owner->release();
    target->release();
    stranger->release();
}

TEST_F(ObjectModel, DropChildScriptObjectsWalksTheTreeDepthFirst) {
    JSAutoRealm ar(cx(), global());
    // The replacement records owner and target by name instead of dropping anything, so the order
    // of the calls can be compared as text. The original is restored at the end.
    eval(
        "var drops = []; var savedDrop = jsb.unregisterNativeRef;"
        "jsb.unregisterNativeRef = function (o, t) { drops.push(o.name + '>' + t.name); };");
    auto* root = new engine::Node();
    auto* a = new engine::Node();
    auto* b = new engine::Node();
    auto* a1 = new engine::Node();
    root->addChild(a);
    root->addChild(b);
    a->addChild(a1);
    const char* names[] = {"root", "a", "b", "a1"};
    engine::Node* nodes[] = {root, a, b, a1};
    for (int i = 0; i < 4; ++i) {
        // The local root ends with each pass of the loop, but the name set on the object stays
        // readable later because the proxy roots the object as long as the node lives.
        JS::RootedObject obj(cx(), jsb_jsobject_for_native<engine::Node>(cx(), nodes[i]));
        JS::RootedValue name(cx());
        name.setString(JS_NewStringCopyZ(cx(), names[i]));
        JS_SetProperty(cx(), obj, "name", name);
    }
    // A node without children makes no calls. For the root, the subtree of a is finished before b
    // is reached, hence a>a1 comes before root>b.
    core()->dropChildScriptObjects(a1);
    EXPECT_EQ(evalString("drops.join()"), "");
    core()->dropChildScriptObjects(root);
    EXPECT_EQ(evalString("drops.join()"), "root>a,a>a1,root>b");
    eval("jsb.unregisterNativeRef = savedDrop;");
    // These give up the references from new while the parents still hold the children. Releasing
    // the root then takes down the tree.
    for (auto* n : {a, b, a1}) n->release();
    root->release();
}

TEST_F(ObjectModel, FinalizeHooksReleaseOrAutoreleaseTheirNative) {
    JSAutoRealm ar(cx(), global());
    auto* once = new Thing();  // count 1: autoreleased by the hook
    auto* twice = new Thing();
    twice->retain();  // count 2: released at once
    Thing::destroyed = 0;
    {
        JS::RootedObject a(cx(), jsb_new_object_for_binding(cx(), jsb_lookup_native_type<Thing>(once)));
        JS::RootedObject b(cx(), jsb_new_object_for_binding(cx(), jsb_lookup_native_type<Thing>(twice)));
        // Records made directly by createProxy are not rooted. The objects can therefore be
        // collected once the globals are cleared, and that is what makes the hooks run.
        createProxy(once, a);
        createProxy(twice, b);
        setGlobal("a", a);
        setGlobal("b", b);
        // The last two hooks get no argument and an object without a native. They must do nothing
        // when they are finalized.
        eval(
            "a.__hook = new jsb.RefFinalizeHook(a); b.__hook = new jsb.RefFinalizeHook(b);"
            "new jsb.RefFinalizeHook(); new jsb.ObjFinalizeHook({});");
    }
    setGlobal("a", nullptr);
    setGlobal("b", nullptr);
    gc();
    EXPECT_EQ(proxyForRef(once), nullptr);
    EXPECT_EQ(proxyForRef(twice), nullptr);
    // The hook took the count from 2 to 1 at once. The other native had a count of 1, so it went
    // to the pool and is destroyed when the frame ends, which is why the destroyed count is still
    // 0 on the next line.
    EXPECT_EQ(twice->getReferenceCount(), 1u) << "released at once";
    EXPECT_EQ(Thing::destroyed, 0) << "the last reference goes with the frame";
    endFrame();
    EXPECT_EQ(Thing::destroyed, 1);
    twice->release();
    EXPECT_EQ(hookCount(), 0u);

    // An object with an object-kind hook from the runtime: rooted until its native goes.
    auto* hooked = new Thing();
    JS::RootedObject obj(cx(),
                         newJSObjectWithFinalizeHook(cx(), hooked, jsb_lookup_native_type<Thing>(hooked), "Thing"));
    setGlobal("h", obj);
    EXPECT_EQ(evalString("h.__hook instanceof jsb.ObjFinalizeHook"), "true");
    // This was the last reference, so the native dies and the root of its object goes with it. The
    // collection below can then take both the object and its hook.
    hooked->release();
    setGlobal("h", nullptr);
    obj = nullptr;
    gc();
    EXPECT_EQ(hookCount(), 0u);
}

TEST_F(ObjectModel, CollectionsKeepOrderObjectsAndReferences) {
    JSAutoRealm ar(cx(), global());
    engine::Vector<Thing*> things;
    auto* bound = new Thing();
    JS::RootedObject boundObj(cx(), jsb_jsobject_for_native<Thing>(cx(), bound));
    things.pushBack(new SubThing());
    things.pushBack(bound);
    // The vector retained the new object, making 2, and this gives back the reference from new.
    // From here the vector is the sole owner.
    things.at(0)->release();
    bound->release();  // the vector holds both now
    JS::RootedValue arr(cx(), Vector_to_jsval(cx(), things));
    setGlobal("arr", &arr.toObject());
    EXPECT_EQ(evalString("arr.length + ':' + (arr[0] instanceof t.SubThing) + ':' + (arr[1] instanceof t.Thing)"),
              "2:true:true");
    JS::RootedValue second(cx(), eval("arr[1]"));
    // The conversion finds the script object that already exists for the native and does not
    // create another.
    EXPECT_EQ(&second.toObject(), boundObj.get());
    JS::RootedValue empty(cx(), Vector_to_jsval(cx(), engine::Vector<Thing*>()));
    JS::RootedObject emptyObj(cx(), &empty.toObject());
    // Starts at a value other than 0 so that the check proves the length was really written.
    uint32_t len = 9;
    ASSERT_TRUE(JS::GetArrayLength(cx(), emptyObj, &len));
    EXPECT_EQ(len, 0u);

    engine::Vector<Thing*> back;
    back.pushBack(things.at(1));
    // Of the seven positions, two hold bound objects. The number, text, plain object, hole and
    // null are skipped, so the vector grows from 1 to 3 and contains the second native twice.
    JS::RootedValue mixed(cx(), eval("[arr[0], 5, 'x', {}, , null, arr[1]]"));
    ASSERT_TRUE(jsval_to_Vector(cx(), mixed, &back));
    ASSERT_EQ(back.size(), 3u) << "appends after what was there, skipping unbound values";
    EXPECT_EQ(back.at(1), things.at(0));
    EXPECT_EQ(things.at(0)->getReferenceCount(), 2u) << "retained once more";
    // An array-like object is refused along with the non-objects, because a real array is
    // required. A refused value leaves the vector as it was.
    for (const char* bad : {"null", "undefined", "5", "({length: 1, 0: arr[0]})"}) {
        JS::RootedValue v(cx(), eval(bad));
        EXPECT_FALSE(jsval_to_Vector(cx(), v, &back)) << bad;
    }
    EXPECT_EQ(back.size(), 3u);
    // The array holds a SubThing and a Thing. Only the first matches the element type, so one
    // native arrives.
    engine::Vector<SubThing*> onlySubs;
    JS::RootedValue both(cx(), eval("arr"));
    ASSERT_TRUE(jsval_to_Vector(cx(), both, &onlySubs));
    EXPECT_EQ(onlySubs.size(), 1u) << "a native of another class is skipped, not reinterpreted";
    setGlobal("arr", nullptr);
}

TEST_F(ObjectModel, ScheduleWrapperRegistries) {
    JSAutoRealm ar(cx(), global());
    // The callback records a failure text when it is called with the wrong this, so the
    // comparisons below check the receiver as well as the time.
    eval(
        "var ticks = []; var target = {update: function (dt) { ticks.push('u' + dt); }};"
        "var other = {}; function cb(dt) { ticks.push(this === target ? 'cb' + dt : 'wrong this'); }");
    JS::RootedValue cb(cx(), eval("cb"));
    JS::RootedValue targetValue(cx(), eval("target"));
    JS::RootedObject target(cx(), &targetValue.toObject());
    JS::RootedObject other(cx(), &eval("other").toObject());

    // The wrapper is autoreleased, so it survives endFrame only if it was registered or retained
    // first.
    auto makeWrapper = [&](bool perFrame, int priority, JS::HandleValue self) {
        auto* w = new JSScheduleWrapper();
        w->autorelease();
        w->setCallbackValue(cb);
        w->setThisValue(self);
        w->setPerFrame(perFrame);
        w->setPriority(priority);
        return w;
    };
    JSScheduleWrapper* timer = makeWrapper(false, 0, targetValue);
    JSScheduleWrapper::addWrapperForCallback(cb, timer);
    JSScheduleWrapper::addWrapperForJSObject(target, timer);
    JSScheduleWrapper::addWrapperForJSObject(target, timer);
    endFrame();
    // Two registrations for the object, where duplicates are allowed, and one for the callback.
    // The pool's own reference is already gone.
    EXPECT_EQ(timer->getReferenceCount(), 3u) << "one reference per registration";
    gc();
    // A timer tick calls the stored callback, while update calls the target's own method of that
    // name. Both times are exact in binary, so they print without rounding digits.
    timer->timerTick(0.5f);
    timer->update(0.25f);
    EXPECT_EQ(evalString("ticks.join()"), "cb0.5,u0.25");

    // This gives up all three references and destroys the wrapper, so the timer pointer must not
    // be used after this line.
    JSScheduleWrapper::dropWrapper(target, timer);  // both occurrences from the target, one from the callback
    EXPECT_EQ(JSScheduleWrapper::wrappersForJSObject(target), nullptr);
    EXPECT_EQ(JSScheduleWrapper::wrappersForCallback(cb), nullptr);

    // An unregistered callback is never called again; a wrapper without this never calls.
    auto* stale = makeWrapper(false, 0, targetValue);
    // Keeps the wrapper alive without registering it, which separates being alive from being
    // allowed to call.
    stale->retain();
    endFrame();
    stale->timerTick(1.0f);
    JS::RootedValue undef(cx());
    auto* noThis = makeWrapper(false, 0, undef);
    // Registered so that the callback counts as live. The missing this value is then the one thing
    // that can stop the calls.
    JSScheduleWrapper::addWrapperForCallback(cb, noThis);
    noThis->timerTick(1.0f);
    noThis->update(1.0f);
    EXPECT_EQ(evalString("ticks.length"), "2");
    JSScheduleWrapper::dropAllWrappers();
    stale->release();

    // Priorities: timers and per-frame wrappers at or above the minimum go.
    JS::RootedValue otherValue(cx(), JS::ObjectValue(*other));
    // With a minimum of 0, the timer goes although its priority is -5, since priorities do not
    // protect timers. The per-frame wrapper at 0 meets the minimum and goes too, and the one at -1
    // stays.
    JSScheduleWrapper* t1 = makeWrapper(false, -5, targetValue);
    JSScheduleWrapper* low = makeWrapper(true, -1, targetValue);
    JSScheduleWrapper* zero = makeWrapper(true, 0, otherValue);
    for (JSScheduleWrapper* w : {t1, low, zero}) {
        JSScheduleWrapper::addWrapperForCallback(cb, w);
        JSScheduleWrapper::addWrapperForJSObject(w == zero ? other : target, w);
    }
    JSScheduleWrapper::dropWrappersForMinPriority(0);
    ASSERT_NE(JSScheduleWrapper::wrappersForJSObject(target), nullptr);
    EXPECT_EQ(JSScheduleWrapper::wrappersForJSObject(target)->size(), 1u);
    EXPECT_EQ(JSScheduleWrapper::wrappersForJSObject(target)->at(0), low);
    EXPECT_EQ(JSScheduleWrapper::wrappersForJSObject(other), nullptr);
    JSScheduleWrapper::dropAllForJSObject(target);
    EXPECT_EQ(JSScheduleWrapper::wrappersForCallback(cb), nullptr) << "the callback served only that target";
    endFrame();
}

TEST_F(ObjectModel, PhysicsHandlesMapNewestFirstAndFollowMovedObjects) {
    JSAutoRealm ar(cx(), global());
    static const JSClass bodyClass = {"Body", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr};
    markHandleClass(&bodyClass);
    JS::RootedObject first(cx(), JS_NewObject(cx(), &bodyClass));
    JS::RootedObject second(cx(), JS_NewObject(cx(), &bodyClass));
    int body = 0;
    // The address serves purely as a key, and nothing here reads through it.
    void* handle = &body;
    setCHandleProxy(first, handle, 0);
    setCHandleProxy(second, handle, 1);
    EXPECT_EQ(getCHandleProxy(first)->flags, 0);
    EXPECT_EQ(getCHandleProxy(second)->handle, handle);
    JS::RootedObject plain(cx(), JS_NewPlainObject(cx()));
    EXPECT_EQ(getCHandleProxy(plain), nullptr) << "objects of other classes have no proxy";

    size_t entries = handleEntryCount();
    // Both objects go under one handle. The entries stack up, so a lookup gives the second, and
    // unmapping removes that one and brings the first back.
    mapHandleToJSObject(first, handle);
    mapHandleToJSObject(second, handle);
    gc();  // compacting: the table follows moved objects
    EXPECT_EQ(jsObjectForHandle(handle), second.get());
    unmapHandle(handle);
    EXPECT_EQ(jsObjectForHandle(handle), first.get());
    unmapHandle(handle);
    EXPECT_EQ(jsObjectForHandle(handle), nullptr);
    EXPECT_EQ(handleEntryCount(), entries);
    mapHandleToJSObject(first, nullptr);  // the null handle is a key like any other
    EXPECT_EQ(jsObjectForHandle(nullptr), first.get());
    unmapHandle(nullptr);

    // 64-bit keys: two handles that share their low 32 bits stay apart.
    void* low = reinterpret_cast<void*>(uintptr_t(0x100000010));
    void* high = reinterpret_cast<void*>(uintptr_t(0x200000010));
    mapHandleToJSObject(first, low);
    mapHandleToJSObject(second, high);
    EXPECT_EQ(jsObjectForHandle(low), first.get());
    EXPECT_EQ(jsObjectForHandle(high), second.get());
    unmapHandle(low);
    unmapHandle(high);

    // An object's own entry goes, whichever is newer; a second record replaces (and frees) the first.
    mapHandleToJSObject(first, handle);
    mapHandleToJSObject(second, handle);
    // Names the older entry, so the newer one must remain the answer. Unmapping by handle alone
    // would have removed the newer one instead.
    unmapHandleObject(handle, first);
    EXPECT_EQ(jsObjectForHandle(handle), second.get());
    unmapHandleObject(handle, second);
    EXPECT_EQ(jsObjectForHandle(handle), nullptr);
    EXPECT_EQ(handleEntryCount(), entries);
    // The address just past the variable is valid to form and differs from the first handle, which
    // shows that the record was replaced.
    setCHandleProxy(first, &body + 1, 1);
    EXPECT_EQ(getCHandleProxy(first)->handle, static_cast<void*>(&body + 1));
    deleteCHandleProxy(first);
    deleteCHandleProxy(second);
    EXPECT_EQ(getCHandleProxy(first), nullptr);
}
