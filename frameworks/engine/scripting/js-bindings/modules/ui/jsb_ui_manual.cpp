// The widget module's hand-written half: edit-box delegates that forward to a script object, and
// the margins of layout parameters as plain objects.
#include <js/Conversions.h>

#include <unordered_set>

#include "ScriptingCore.h"
#include "base/Log.h"
#include "jsb_binding_tables.h"
#include "jsb_proxy_registry.h"
#include "jsb_report.h"
#include "jsb_ui_includes.h"

// Lets script objects receive an edit box's events, and lets script read and write a layout
// parameter's margins. Setting a delegate wraps the script object in a native delegate that the
// box holds; each native event then passes through one forwarding routine, which calls the script
// member of the same name. Live delegates sit in a shared set, through which the collector reaches
// their script values and tear-down clears them. Registration adds the functions to prototypes
// that must already exist by then.
extern const JSBClassDef js_engine_ui_EditBox__def;
extern const JSBClassDef js_engine_ui_LayoutParameter__def;

namespace {

class JSB_EditBoxDelegate;
// Every live delegate: the collector traces their script values (and updates them when it moves
// objects); the runtime's tear-down empties them.
std::unordered_set<JSB_EditBoxDelegate*> g_delegates;

// Adapts one script object to the native delegate interface. Its lifetime follows the reference
// count, and the constructor and destructor keep its entry in g_delegates in step, so the set
// holds no dangling pointer.
class JSB_EditBoxDelegate : public engine::Ref, public engine::ui::EditBoxDelegate {
public:
    JSB_EditBoxDelegate() { g_delegates.insert(this); }
    ~JSB_EditBoxDelegate() override { g_delegates.erase(this); }

    void setJSDelegate(JS::HandleValue v) { _jsDelegate = v; }
    void trace(JSTracer* trc) { JS::TraceEdge(trc, &_jsDelegate, "edit box delegate"); }
    // Leaves the delegate alive but mute: with undefined stored, forward returns at its first
    // test, so a box that outlives the script runtime can still fire events.
    void drop() { _jsDelegate = JS::UndefinedValue(); }

    void editBoxEditingDidBegin(engine::ui::EditBox* box) override { forward(box, "editBoxEditingDidBegin", nullptr); }
    void editBoxEditingDidEnd(engine::ui::EditBox* box) override { forward(box, "editBoxEditingDidEnd", nullptr); }
    void editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) override {
        forward(box, "editBoxTextChanged", &text);
    }
    void editBoxReturn(engine::ui::EditBox* box) override { forward(box, "editBoxReturn", nullptr); }

private:
    // Calls the named member on the script object with the box's script object as first argument.
    // A null text means the event carries none: a text change to "ab" passes (box, "ab") with argc
    // 2, while a return passes (box) with argc 1.
    void forward(engine::ui::EditBox* box, const char* member, const std::string* text) {
        ScriptingCore* core = ScriptingCore::instance();
        if (!_jsDelegate.get().isObject() || !core->isVMReady() || !core->globalObject()) return;
        // A box with no proxy has no script object to hand over, so the event is dropped.
        JSNativeProxy* proxy = proxyForRef(box);
        if (!proxy) return;
        JSContext* cx = core->scriptContext();
        JS::RootedObject global(cx, core->globalObject());
        JSAutoRealm realm(cx, global);
        // The rooted copy keeps the script object alive and its pointer current during the call,
        // even if the member changes what this delegate stores.
        JS::RootedValue owner(cx, _jsDelegate.get());
        JS::RootedValueArray<2> argv(cx);
        argv[0].set(proxy->obj ? JS::ObjectValue(*proxy->obj) : JS::NullValue());
        unsigned argc = 1;
        if (text) {
            argv[1].set(string_to_jsval(cx, *text));
            argc = 2;
        }
        // Keep this delegate alive through the call: the member may replace it.
        retain();
        // A member that throws is reported like any handler, not left pending for the next call.
        if (!core->invokeMemberArgv(owner, member, argc, argv.begin())) core->reportPendingException(cx);
        release();
    }

    // This value lives on the C++ heap, where the collector doesn't look by itself, so it needs
    // the Heap wrapper's barriers and the edge reported by trace.
    JS::Heap<JS::Value> _jsDelegate;
};

void traceDelegates(JSTracer* trc) {
    for (JSB_EditBoxDelegate* d : g_delegates) d->trace(trc);
}

void dropDelegates() {
    for (JSB_EditBoxDelegate* d : g_delegates) d->drop();
}

// Registers the collector and tear-down hooks on first use, and the flag keeps later calls from
// adding them again. It runs before the first delegate is created, so none ever holds a script
// value that goes untraced.
void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    jsb_add_gc_participant(traceDelegates, nullptr);
    jsb_add_teardown(dropDelegates);
}

// Fetches the native object behind this, or reports the failure and returns null, on which the
// caller must return false. The line is a parameter so that the report points at the calling
// binding, not at this template.
template <typename T>
T* thisNative(JSContext* cx, const JS::CallArgs& args, const char* function, int line) {
    T* native = jsb_this_native<T>(cx, args);
    if (!native) jsb_report_precondition(cx, __FILE__, line, function, "Invalid Native Object");
    return native;
}

bool js_engine_CCEditBox_setDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* box = thisNative<engine::ui::EditBox>(cx, args, "js_engine_CCEditBox_setDelegate", __LINE__);
    if (!box) return false;
    if (argc != 1) {
        jsb_raise(cx, "wrong number of arguments: %d, was expecting %d", argc, 1);
        return false;
    }
    args.rval().setUndefined();
    // Only an object can answer the delegate's calls; anything else leaves the box as it was.
    if (!args[0].isObject()) {
        engine::log("js_engine_CCEditBox_setDelegate: the delegate is not an object, ignored");
        return true;
    }
    setUpOnce();
    auto* delegate = new JSB_EditBoxDelegate();
    delegate->setJSDelegate(args[0]);
    JS::RootedObject self(cx, &args.thisv().toObject());
    // Also puts the script object on the box's own script object, where script can read it back as
    // _delegate.
    JS_SetProperty(cx, self, "_delegate", args[0]);
    box->setUserObject(delegate);
    // The box keeps its own reference, so a later setUserObject does not free a delegate it calls.
    box->setDelegate(delegate);
    // Gives up the reference held since creation, leaving the box as the owner. It has to come
    // after the box has taken its own.
    delegate->release();
    return true;
}

// Returns a fresh object holding a copy of the four margins. Script may write to its fields, but
// the layout parameter changes only when the object is passed to setMargin.
bool js_engine_LayoutParameter_getMargin(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* param = thisNative<engine::ui::LayoutParameter>(cx, args, "js_engine_LayoutParameter_getMargin", __LINE__);
    if (!param) return false;
    if (argc != 0) {
        jsb_raise(cx, "Invalid number of arguments");
        return false;
    }
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return false;
    const engine::ui::Margin& m = param->getMargin();
    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    if (!JS_DefineProperty(cx, obj, "left", static_cast<double>(m.left), attrs) ||
        !JS_DefineProperty(cx, obj, "top", static_cast<double>(m.top), attrs) ||
        !JS_DefineProperty(cx, obj, "right", static_cast<double>(m.right), attrs) ||
        !JS_DefineProperty(cx, obj, "bottom", static_cast<double>(m.bottom), attrs))
        return false;
    args.rval().setObject(*obj);
    return true;
}

// Accepts either one object with named sides or four numbers in the order left, top, right,
// bottom. For example, {left: 5, top: "8"} gives 5, 8, 0, 0.
bool js_engine_LayoutParameter_setMargin(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* param = thisNative<engine::ui::LayoutParameter>(cx, args, "js_engine_LayoutParameter_setMargin", __LINE__);
    if (!param) return false;
    // Values are gathered here first, so a getter or conversion that throws midway leaves the old
    // margin whole. The zeros stand for fields the object lacks.
    double v[4] = {0, 0, 0, 0};
    if (argc == 1) {
        if (!args[0].isObject()) return false;
        JS::RootedObject obj(cx, &args[0].toObject());
        static const char* const names[4] = {"left", "top", "right", "bottom"};
        for (int i = 0; i < 4; ++i) {
            JS::RootedValue field(cx);
            if (!JS_GetProperty(cx, obj, names[i], &field)) return false;
            // A missing field is 0; any other goes through ToNumber (a string of digits is its number).
            if (!field.isUndefined() && !JS::ToNumber(cx, field, &v[i])) return false;
        }
    } else if (argc == 4) {
        for (unsigned i = 0; i < 4; ++i)
            if (!JS::ToNumber(cx, args[i], &v[i])) return false;
    } else {
        jsb_raise(cx, "Invalid number of arguments");
        return false;
    }
    param->setMargin(engine::ui::Margin(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                                        static_cast<float>(v[3])));
    args.rval().setUndefined();
    return true;
}

// Adds a native function to a class's prototype, and does nothing if that class has no prototype
// yet. The length is just what script sees as the function's length; natives check argc
// themselves, which is how setMargin, declared with 1, can also take 4.
void defineOn(JSContext* cx, const JSBClassDef& def, const char* name, JSNative native, unsigned length) {
    if (!def.prototype) return;
    JS::RootedObject proto(cx, def.prototype->get());
    if (proto) JS_DefineFunction(cx, proto, name, native, length, JSPROP_ENUMERATE | JSPROP_PERMANENT);
}

}  // namespace

void jsb_engine_ui_manual_register_module(JSContext* cx, JS::HandleObject global) {
    defineOn(cx, js_engine_ui_LayoutParameter__def, "setMargin", js_engine_LayoutParameter_setMargin, 1);
    defineOn(cx, js_engine_ui_LayoutParameter__def, "getMargin", js_engine_LayoutParameter_getMargin, 0);
    defineOn(cx, js_engine_ui_EditBox__def, "setDelegate", js_engine_CCEditBox_setDelegate, 1);
}
