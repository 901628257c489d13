// Hand-written natives of the extension classes: control targets, scroll-view and table-view
// delegates and data sources, the assets manager's callbacks and its listener.
#include <js/Conversions.h>

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "ScriptingCore.h"
#include "engine.h"
#include "jsb_binding_tables.h"
#include "jsb_extension_manual.h"
#include "jsb_helpers.h"
#include "jsb_proxy_registry.h"
#include "jsb_report.h"

using engine::Ref;
using engine::Size;
using engine::extension::AssetsManagerEx;
using engine::extension::Control;
using engine::extension::ControlEventType;
using engine::extension::EventAssetsManagerEx;
using engine::extension::EventListenerAssetsManagerEx;
using engine::extension::ManifestAsset;
using engine::extension::ScrollView;
using engine::extension::TableView;
using engine::extension::TableViewCell;

namespace {

// Everything that keeps script values for natives: let go when the script engine stops, so that
// no root outlives it (the natives may live on).
std::unordered_set<JSBTracedObject*> g_traced;
struct CallbackHolder;
// Holders behind the assets manager and listener lambdas. They enter and leave this set in their
// own constructor and destructor.
std::unordered_set<CallbackHolder*> g_callbacks;
// Targets have a set of their own because each also owns a JSFunctionWrapper, which the reset of
// the traced objects does not reach.
std::unordered_set<JSB_ControlButtonTarget*> g_targets;

// Copies of a native std::function share one holder through a shared_ptr, so clearing fn here
// disarms all of them at once. The lambdas test fn before each call. Do not copy the struct
// itself: a copy would not enter the set, and the teardown would miss it.
struct CallbackHolder {
    std::shared_ptr<JSFunctionWrapper> fn;
    CallbackHolder() { g_callbacks.insert(this); }
    ~CallbackHolder() { g_callbacks.erase(this); }
};

// Releases what the holders contain while the holders stay alive and registered. Engine callbacks
// that arrive later find null and return without calling script.
void dropAllScriptValues() {
    for (JSBTracedObject* t : g_traced) t->reset();
    for (CallbackHolder* h : g_callbacks) h->fn.reset();
    for (JSB_ControlButtonTarget* t : g_targets) t->dropScript();
}

// Each constructor or factory that creates a holder calls this, so the hook is in place before the
// first root exists. The static flag keeps the hook from being added once per holder.
void registerTearDown() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    jsb_add_teardown(dropAllScriptValues);
}

// The script context, in the global's realm, for calls that the engine starts.
class ScriptScope {
public:
    // Leaves the context null when the core, its VM or its global is absent, for example during
    // shutdown. Callers must test cx() before they root anything, since the rooted types need a
    // live context.
    ScriptScope() {
        ScriptingCore* core = ScriptingCore::instance();
        if (!core || !core->isVMReady() || !core->globalObject()) return;
        _cx = core->scriptContext();
        // The realm is entered in place and left when the scope ends. Rooted values declared after
        // the scope are destroyed before that, which is the order the engine's stack-like roots
        // need.
        _realm.emplace(_cx, core->globalObject());
    }
    JSContext* cx() const { return _cx; }

private:
    JSContext* _cx = nullptr;
    std::optional<JSAutoRealm> _realm;
};

// The script object bound to a reference-counted native, or null.
JSObject* boundObject(Ref* native) {
    // Looks the proxy up without creating one: a native that script has never seen gives null, and
    // the callbacks then drop the call. The result is not rooted.
    if (!native) return nullptr;
    JSNativeProxy* proxy = proxyForRef(native);
    return proxy ? proxy->obj.get() : nullptr;
}

// For calls started by the engine there is no script caller to receive an exception, so it is
// reported here instead of staying pending for the next unrelated call.
void reportPending(JSContext* cx) {
    if (JS_IsExceptionPending(cx)) ScriptingCore::instance()->reportPendingException(cx);
}

// Declares a static info record named after the native: js_engine_CCTableView_init gives
// js_engine_CCTableView_init_info. File and line expand where the macro is used, so they point
// into the native and not to this definition.
#define JSB_EXT_INFO(name, label) static const JSBNativeInfo name##_info = {#name, label, __FILE__, __LINE__}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Holders.

JSBTracedObject::JSBTracedObject(JSContext* cx, JSObject* obj) {
    registerTearDown();
    // Without a context or an object there is no root, and get() returns null just as it does
    // after the teardown. The persistent root keeps the object alive and follows it when the
    // collector moves it.
    if (cx && obj) _root = std::make_unique<JS::PersistentRooted<JSObject*>>(cx, obj);
    g_traced.insert(this);
}

// Leaving the set first means the teardown cannot reach a destroyed object; the root itself goes
// with the unique_ptr.
JSBTracedObject::~JSBTracedObject() { g_traced.erase(this); }

namespace JSBinding {

// The list is swapped out before the releases because a release can destroy a target, whose
// destructor calls into the control. Code reached from there finds an empty list and not one that
// is being walked.
ArrayRef::~ArrayRef() {
    std::vector<Ref*> entries;
    entries.swap(_entries);
    for (Ref* r : entries)
        if (r) r->release();
}

// Same swap as in ArrayRef: destroying a delegate or data source calls into its view, and the map
// must not be half released at that point.
DictionaryRef::~DictionaryRef() {
    std::map<std::string, Ref*> entries;
    entries.swap(_entries);
    for (auto& e : entries)
        if (e.second) e.second->release();
}

// The new object is retained before the old one is released, so inserting the object already
// stored works: its count goes from 1 to 2 and back to 1, where the reverse order would reach 0
// and destroy it. The release comes last, when the slot already shows the new object. A null
// object leaves a key whose find result is null.
void DictionaryRef::insert(const std::string& key, Ref* object) {
    if (object) object->retain();
    Ref*& slot = _entries[key];
    Ref* old = slot;
    slot = object;
    if (old) old->release();
}

// The pointer is borrowed: the dictionary keeps its reference, and a caller that needs the object
// for longer must retain it.
Ref* DictionaryRef::find(const std::string& key) const {
    auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : it->second;
}

}  // namespace JSBinding

// The list holds plain pointers without references. A target is added by the add native and leaves
// through the remove native or its own destructor, whichever comes first.
std::vector<JSB_ControlButtonTarget*>& controlButtonTargetMap() {
    static std::vector<JSB_ControlButtonTarget*> map;
    return map;
}

JSB_ControlButtonTarget::JSB_ControlButtonTarget() {
    registerTearDown();
    g_targets.insert(this);
}

// The weak life token decides whether the control may still be called: when the target dies
// together with its control, the token may have expired and the stored pointer must not be used.
JSB_ControlButtonTarget::~JSB_ControlButtonTarget() {
    g_targets.erase(this);
    // A target that goes takes its actions with it: its control never calls a destroyed target.
    if (_control && !_controlAlive.expired()) _control->removeAllActionsOfTarget(this);
    auto& map = controlButtonTargetMap();
    auto it = std::find(map.begin(), map.end(), this);
    // The entry may be gone already, because the remove native takes the target out of the list
    // while the control's holder still owns it.
    if (it != map.end()) map.erase(it);
}

// The wrapper makes the call; the two traced objects exist for findTarget, which compares a later
// add or remove with them. All three are separate roots, and the teardown clears the wrapper
// through dropScript and the other two through the traced set.
void JSB_ControlButtonTarget::setScriptCallback(JSContext* cx, JS::HandleValue function, JS::HandleObject target) {
    _callback = std::make_unique<JSFunctionWrapper>(cx, target, function);
    _target = std::make_unique<JSBTracedObject>(cx, target.get());
    _function = std::make_unique<JSBTracedObject>(cx, function.isObject() ? &function.toObject() : nullptr);
}

// Stores the pointer together with its life token, so control() can answer null once the control
// is gone. Passing null clears both.
void JSB_ControlButtonTarget::attachTo(Control* control) {
    _control = control;
    _controlAlive = control ? control->watchLife() : std::weak_ptr<char>();
}

// Calls the script function with the control's script object and the event as an integer. The
// script's return value is ignored, and an exception it throws is logged without reaching the
// control.
void JSB_ControlButtonTarget::onEvent(Ref* sender, ControlEventType controlEvent) {
    JSObject* senderObj = boundObject(sender);
    if (!senderObj) {
        engine::log("Failed to get proxy for control button %p", static_cast<void*>(sender));
        return;
    }
    // After the teardown both the wrapper and the function's root are empty, so a control that
    // outlives the script engine ends here.
    if (!_callback || !_function || !_function->get()) return;
    ScriptScope scope;
    JSContext* cx = scope.cx();
    if (!cx) return;
    engine::extension::RefHold hold(this);  // the script may remove this target
    JS::RootedValueArray<2> argv(cx);
    argv[0].setObject(*senderObj);
    argv[1].setInt32(static_cast<int32_t>(controlEvent));
    JS::RootedValue rval(cx);
    if (!_callback->call(2, argv.begin(), &rval)) reportPending(cx);
}

// The comparison with getDelegate() matters when a newer delegate is already set: the old one then
// leaves it alone. The life token is tested first because the view may have died before its
// delegate.
JSB_ScrollViewDelegate::~JSB_ScrollViewDelegate() {
    if (_view && !_viewAlive.expired() && _view->getDelegate() == this) _view->setDelegate(nullptr);
}

// The view stores a plain delegate pointer, so attaching does not keep this object alive. The
// caller must place a reference in the view's user object; when that goes, the destructor unhooks
// the delegate.
void JSB_ScrollViewDelegate::attach(ScrollView* view) {
    _view = view;
    _viewAlive = view->watchLife();
    view->setDelegate(this);
}

// Clears the view's pointer just when it still names this object, so replacing a delegate cannot
// remove its successor.
JSB_TableViewDelegate::~JSB_TableViewDelegate() {
    if (_view && !_viewAlive.expired() && _view->getDelegate() == this) _view->setDelegate(nullptr);
}

void JSB_TableViewDelegate::attach(TableView* view) {
    _view = view;
    _viewAlive = view->watchLife();
    view->setDelegate(this);
}

// As with the delegates, a data source that has been replaced finds another pointer in the view
// and leaves it in place.
JSB_TableViewDataSource::~JSB_TableViewDataSource() {
    if (_view && !_viewAlive.expired() && _view->getDataSource() == this) _view->setDataSource(nullptr);
}

void JSB_TableViewDataSource::attach(TableView* view) {
    _view = view;
    _viewAlive = view->watchLife();
    view->setDataSource(this);
}

namespace {

// The scroll callbacks of both delegates: the script delegate's member NAME with the view.
void callDelegateWithView(const JSBTracedObject& delegate, ScrollView* view, const char* name) {
    JSObject* viewObj = boundObject(view);
    ScriptScope scope;
    // Any missing part ends the call quietly: a view without a script object, a stopped script
    // engine, or a delegate released by the teardown.
    if (!viewObj || !scope.cx() || !delegate.get()) return;
    JS::RootedValue owner(scope.cx(), JS::ObjectValue(*delegate.get()));
    JS::RootedValue arg(scope.cx(), JS::ObjectValue(*viewObj));
    // A member that throws is reported like any handler, not left pending for the next call.
    if (!ScriptingCore::instance()->invokeMemberArgv(owner, name, 1, arg.address()))
        ScriptingCore::instance()->reportPendingException(scope.cx());
}

}  // namespace

void JSB_ScrollViewDelegate::scrollViewDidScroll(ScrollView* view) {
    callDelegateWithView(_delegate, view, "scrollViewDidScroll");
}
void JSB_ScrollViewDelegate::scrollViewDidZoom(ScrollView* view) {
    callDelegateWithView(_delegate, view, "scrollViewDidZoom");
}

// Both the table and the cell need a script object, or the call is dropped. The four cell
// callbacks differ only in the member name they pass, and any value the member returns is not
// passed on.
void JSB_TableViewDelegate::callScriptForCell(TableView* table, TableViewCell* cell, const char* name) {
    JSObject* tableObj = boundObject(table);
    JSObject* cellObj = boundObject(cell);
    ScriptScope scope;
    if (!tableObj || !cellObj || !scope.cx() || !_delegate.get()) return;
    JSContext* cx = scope.cx();
    JS::RootedValue owner(cx, JS::ObjectValue(*_delegate.get()));
    JS::RootedValueArray<2> argv(cx);
    argv[0].setObject(*tableObj);
    argv[1].setObject(*cellObj);
    if (!ScriptingCore::instance()->invokeMemberArgv(owner, name, 2, argv.begin()))
        ScriptingCore::instance()->reportPendingException(cx);
}

void JSB_TableViewDelegate::scrollViewDidScroll(ScrollView* view) {
    callDelegateWithView(_delegate, view, "scrollViewDidScroll");
}
void JSB_TableViewDelegate::scrollViewDidZoom(ScrollView* view) {
    callDelegateWithView(_delegate, view, "scrollViewDidZoom");
}
void JSB_TableViewDelegate::tableCellTouched(TableView* table, TableViewCell* cell) {
    callScriptForCell(table, cell, "tableCellTouched");
}
void JSB_TableViewDelegate::tableCellHighlight(TableView* table, TableViewCell* cell) {
    callScriptForCell(table, cell, "tableCellHighlight");
}
void JSB_TableViewDelegate::tableCellUnhighlight(TableView* table, TableViewCell* cell) {
    callScriptForCell(table, cell, "tableCellUnhighlight");
}
void JSB_TableViewDelegate::tableCellWillRecycle(TableView* table, TableViewCell* cell) {
    callScriptForCell(table, cell, "tableCellWillRecycle");
}

// Returns true only when the member exists and ran without an exception, so the caller may use the
// result. It expects the caller's ScriptScope to be open, since it takes the context from the core
// and enters no realm itself.
bool JSB_TableViewDataSource::callScriptWithIndex(TableView* table, ssize_t idx, const char* name,
                                                  JS::MutableHandleValue result) {
    JSObject* tableObj = boundObject(table);
    JSContext* cx = ScriptingCore::instance()->scriptContext();
    if (!tableObj || !_source.get()) return false;
    JS::RootedObject source(cx, _source.get());
    bool has = false;
    // An absent member is not an error: false lets tableCellSizeForIndex try its other member
    // name.
    if (!JS_HasProperty(cx, source, name, &has) || !has) return false;
    JS::RootedValue fn(cx);
    if (!JS_GetProperty(cx, source, name, &fn) || fn.isUndefined()) return false;
    JS::RootedValueArray<2> argv(cx);
    argv[0].setObject(*tableObj);
    argv[1].set(ssize_t_to_jsval(cx, idx));
    const bool ok = JS_CallFunctionName(cx, source, name, argv, result);
    if (!ok) reportPending(cx);
    return ok;
}

// True here means that the member was found and called, even if it threw. The exception is
// reported at once, and the caller's conversion of the result then decides what the table gets.
// This differs from callScriptWithIndex, which returns false after an exception.
bool JSB_TableViewDataSource::callScript(TableView* table, const char* name, JS::MutableHandleValue result) {
    JSObject* tableObj = boundObject(table);
    JSContext* cx = ScriptingCore::instance()->scriptContext();
    if (!tableObj || !_source.get()) return false;
    JS::RootedObject source(cx, _source.get());
    bool has = false;
    if (!JS_HasProperty(cx, source, name, &has) || !has) return false;
    JS::RootedValue fn(cx);
    if (!JS_GetProperty(cx, source, name, &fn) || fn.isUndefined()) return false;
    JS::RootedValueArray<1> argv(cx);
    argv[0].setObject(*tableObj);
    if (!JS_CallFunctionName(cx, source, name, argv, result)) reportPending(cx);
    return true;
}

// Asks the script for the size of this one cell first and falls back to one size for the whole
// table. A source that defines just cellSizeForTable therefore answers the same for index 0 and
// index 7. With neither member, or a result that is no size, the cell is ZERO.
Size JSB_TableViewDataSource::tableCellSizeForIndex(TableView* table, ssize_t idx) {
    ScriptScope scope;
    JSContext* cx = scope.cx();
    if (!cx) return Size::ZERO;
    JS::RootedValue result(cx);
    bool called = callScriptWithIndex(table, idx, "tableCellSizeForIndex", &result);
    if (!called) called = callScript(table, "cellSizeForTable", &result);
    if (!called) return Size::ZERO;
    Size size;
    if (!jsval_to_Size(cx, result, &size)) {
        reportPending(cx);
        return Size::ZERO;
    }
    return size;
}

// The cell returned is the native behind the script's object, and no reference is added here. A
// missing member or an exception gives null without the extra report below.
TableViewCell* JSB_TableViewDataSource::tableCellAtIndex(TableView* table, ssize_t idx) {
    ScriptScope scope;
    JSContext* cx = scope.cx();
    if (!cx) return nullptr;
    JS::RootedValue result(cx);
    if (!callScriptWithIndex(table, idx, "tableCellAtIndex", &result)) return nullptr;
    TableViewCell* cell = nullptr;
    // Null, undefined and other non-objects leave the cell null, as does an object whose native is
    // not a TableViewCell. All of these are logged as an invalid native.
    if (result.isObject()) {
        JS::RootedObject obj(cx, &result.toObject());
        cell = jsb_native_as<TableViewCell>(cx, obj);
    }
    if (!cell) {
        jsb_report_precondition(cx, __FILE__, __LINE__, "JSB_TableViewDataSource::tableCellAtIndex",
                                "Invalid Native Object");
        reportPending(cx);  // raised outside any script: goes to the log
    }
    return cell;
}

// Answers 0 whenever no count can be had: no script engine, no such member, or a result that does
// not convert.
ssize_t JSB_TableViewDataSource::numberOfCellsInTableView(TableView* table) {
    ScriptScope scope;
    JSContext* cx = scope.cx();
    if (!cx) return 0;
    JS::RootedValue result(cx);
    if (!callScript(table, "numberOfCellsInTableView", &result)) return 0;
    ssize_t count = 0;
    if (!jsval_to_ssize_t(cx, result, &count)) {
        reportPending(cx);
        return 0;
    }
    // A negative count from script becomes 0, so -2 gives an empty table; 5 passes unchanged.
    return std::max<ssize_t>(count, 0);
}

// ---------------------------------------------------------------------------------------------
// Control targets.

namespace {

// A target of this control (the same script target, function and mask on another control is
// another target: that control's events must reach it too).
JSB_ControlButtonTarget* findTarget(Control* control, JSObject* target, JSObject* function, int mask) {
    // All four parts must match, and the mask is compared as a whole: a target added with mask 3
    // is not found with mask 1. The control is compared through control(), which is null once it
    // has died, so a new control at the same address does not match an old target. Script objects
    // are compared through their roots, which hold current addresses after a moving collection.
    for (JSB_ControlButtonTarget* t : controlButtonTargetMap())
        if (t->control() == control && t->scriptTarget() == target && t->scriptFunction() == function &&
            t->eventMask() == mask)
            return t;
    return nullptr;
}

// The cast turns a member of the target class into the control's general handler type. It holds as
// long as the handler is paired with a JSB_ControlButtonTarget, as both natives below do. The
// remove native must pass this same handler for its action to match.
const auto kTargetAction = static_cast<Control::Handler>(&JSB_ControlButtonTarget::onEvent);

// The messages of the target, delegate and data-source natives stand alone, without the native's
// name: the log lines still name it; the count messages come without them.
bool failBare(JSContext* cx, const JSBNativeInfo& info, const char* message) {
    return jsb_fail_cfunction(cx, info, message);
}
// Used by the natives that accept two counts, and by setDataSource, where the message gives no
// numbers.
bool failCount(JSContext* cx) {
    jsb_raise(cx, "wrong number of arguments");
    return false;
}
// For natives with one accepted count: two arguments where three are needed give "wrong number of
// arguments: 2, was expecting 3".
bool failCount(JSContext* cx, unsigned argc, unsigned expected) {
    jsb_raise(cx, "wrong number of arguments: %d, was expecting %d", static_cast<int>(argc),
              static_cast<int>(expected));
    return false;
}
constexpr const char* kInvalidNative = "Invalid Native Object";
constexpr const char* kBadArguments = "Error processing arguments";

}  // namespace

// Arguments are the script target, the function and the event mask. The checks run in the order
// native, count, mask, objects, and the first that fails decides the message. Nothing on the
// control has changed until they have all passed.
bool js_engine_CCControl_addTargetWithActionForControlEvents(JSContext* cx, unsigned argc, JS::Value* vp) {
    JSB_EXT_INFO(js_engine_CCControl_addTargetWithActionForControlEvents, "engine::extension::Control");
    const JSBNativeInfo& info = js_engine_CCControl_addTargetWithActionForControlEvents_info;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Control* control = jsb_this_native<Control>(cx, args);
    if (!control) return failBare(cx, info, kInvalidNative);
    if (argc != 3) return failCount(cx, argc, 3);
    int32_t events = 0;
    if (!jsval_to_int32_t(cx, args[2], &events)) {
        jsb_report_precondition(cx, info.file, info.line, info.name, "Error processing control event");
        return false;
    }
    // The target is the call's `this` and the function is called: both must be objects.
    if (!args[0].isObject() || !args[1].isObject()) return failBare(cx, info, kBadArguments);
    // Rooted because creating the target and its wrappers below can start a collection that moves
    // these objects.
    JS::RootedObject target(cx, &args[0].toObject());
    JS::RootedObject function(cx, &args[1].toObject());
    // Adding the same combination again succeeds and changes nothing; a second target would make
    // the script function run twice for one event.
    if (findTarget(control, target, function, events)) {
        args.rval().setUndefined();
        return true;
    }
    auto* t = new (std::nothrow) JSB_ControlButtonTarget();
    if (!t) return false;
    t->setScriptCallback(cx, args[1], target);
    t->setEventMask(events);
    // The control's user object doubles as the owner of its targets. If it is empty or of another
    // type, a new holder takes its place.
    auto* holder = dynamic_cast<JSBinding::ArrayRef*>(control->getUserObject());
    if (!holder) {
        holder = new (std::nothrow) JSBinding::ArrayRef();
        if (!holder) {
            t->release();
            return false;
        }
        control->setUserObject(holder);
        // The user object slot keeps its own reference, so the creation reference is given back.
        // The holder then lives exactly as long as the control keeps it.
        holder->release();
    }
    holder->entries().push_back(t);  // the holder takes the creation reference
    // Must come before the target is listed: findTarget compares control(), which is null until
    // the target is attached.
    t->attachTo(control);
    holdScriptValue(args.thisv(), args[1]);
    control->addTargetWithActionForControlEvents(t, kTargetAction, static_cast<ControlEventType>(events));
    controlButtonTargetMap().push_back(t);
    args.rval().setUndefined();
    return true;
}

// Undoes an add when target, function and mask are all the same. The target object is not released
// here: the control's holder keeps its reference until the holder itself goes.
bool js_engine_CCControl_removeTargetWithActionForControlEvents(JSContext* cx, unsigned argc, JS::Value* vp) {
    JSB_EXT_INFO(js_engine_CCControl_removeTargetWithActionForControlEvents, "engine::extension::Control");
    const JSBNativeInfo& info = js_engine_CCControl_removeTargetWithActionForControlEvents_info;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Control* control = jsb_this_native<Control>(cx, args);
    if (!control) return failBare(cx, info, kInvalidNative);
    if (argc != 3) return failCount(cx, argc, 3);
    int32_t events = 0;
    if (!jsval_to_int32_t(cx, args[2], &events)) {
        jsb_report_precondition(cx, info.file, info.line, info.name, "Error processing control event");
        return false;
    }
    if (!args[0].isObject() || !args[1].isObject()) return failBare(cx, info, kBadArguments);
    // The objects can be passed unrooted because the search just compares pointers and allocates
    // nothing.
    JSB_ControlButtonTarget* t = findTarget(control, &args[0].toObject(), &args[1].toObject(), events);
    if (t) {
        auto& map = controlButtonTargetMap();
        // The find cannot miss, since findTarget took t from this same list; erasing the end
        // iterator would be undefined. From here on the same combination can be added afresh.
        map.erase(std::find(map.begin(), map.end(), t));
    }
    dropScriptValue(args.thisv(), args[1]);
    // A null target would clear every action of these events: a target never added removes nothing.
    if (t) control->removeTargetWithActionForControlEvents(t, kTargetAction, static_cast<ControlEventType>(events));
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Scroll-view and table-view delegates and data sources.

bool js_engine_CCScrollView_setDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JSB_EXT_INFO(js_engine_CCScrollView_setDelegate, "engine::extension::ScrollView");
    const JSBNativeInfo& info = js_engine_CCScrollView_setDelegate_info;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ScrollView* view = jsb_this_native<ScrollView>(cx, args);
    if (!view) return failBare(cx, info, kInvalidNative);
    if (argc != 1) return failCount(cx, argc, 1);
    if (!args[0].isObject()) return failBare(cx, info, kBadArguments);
    auto* delegate = new (std::nothrow) JSB_ScrollViewDelegate(cx, &args[0].toObject());
    if (!delegate) return false;
    JS::RootedObject self(cx, &args.thisv().toObject());
    // Gives script access to the delegate and ties its lifetime to the view's script object; the
    // native delegate has a root of its own besides.
    JS_SetProperty(cx, self, "_delegate", args[0]);
    // Storing the new delegate can destroy the previous one, whose destructor sets the view's
    // delegate to null. The attach that follows installs the new pointer after that. The final
    // release drops the creation reference, taking the count from 2 to 1 and leaving the view's
    // user object as owner.
    view->setUserObject(delegate);
    delegate->attach(view);
    delegate->release();
    args.rval().setUndefined();
    return true;
}

namespace {

// A table view has one user object slot but two helpers to own, so they share a dictionary, where
// the scroll view stores its delegate directly. An empty slot or a user object of another type is
// replaced. The returned pointer is borrowed from the view, and null means the allocation failed.
JSBinding::DictionaryRef* dictionaryOf(TableView* view) {
    auto* dict = dynamic_cast<JSBinding::DictionaryRef*>(view->getUserObject());
    if (dict) return dict;
    dict = new (std::nothrow) JSBinding::DictionaryRef();
    if (!dict) return nullptr;
    view->setUserObject(dict);
    dict->release();
    return dict;
}

// The size and container of create and _init, then initWithViewSize and reloadData.
bool initTableView(JSContext* cx, const JS::CallArgs& args, const JSBNativeInfo& info, TableView* view) {
    Size size;
    // The size is converted up front but judged later, because the two argument counts treat a bad
    // one differently. With two arguments it is logged and the view gets a zero size; with three
    // the call fails.
    const bool sizeOk = jsval_to_Size(cx, args[1], &size);
    if (args.length() == 2) {
        if (!sizeOk) engine::log("%s: the view size is no size; a zero view", info.name);
        view->initWithViewSize(sizeOk ? size : Size::ZERO, nullptr);
    } else {
        engine::Node* container = nullptr;
        // An explicit null means no container. Any other value must be an object with a Node
        // behind it, and this is checked before the size, so a call with both wrong reports the
        // container.
        if (!args[2].isNull()) {
            JS::RootedObject obj(cx, args[2].isObject() ? &args[2].toObject() : nullptr);
            container = obj ? jsb_native_as<engine::Node>(cx, obj) : nullptr;
            if (!container) return jsb_fail_invalid_object_argument(cx, info);
        }
        if (!sizeOk) return failBare(cx, info, kBadArguments);
        view->initWithViewSize(size, container);
    }
    // Reloading asks the data source for counts, sizes and cells, so script runs inside this call.
    // The source must be attached and the view must have its script object by now, or those
    // questions go unanswered.
    view->reloadData();
    return true;
}

}  // namespace

bool js_engine_CCTableView_setDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JSB_EXT_INFO(js_engine_CCTableView_setDelegate, "engine::extension::TableView");
    const JSBNativeInfo& info = js_engine_CCTableView_setDelegate_info;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    TableView* view = jsb_this_native<TableView>(cx, args);
    if (!view) return failBare(cx, info, kInvalidNative);
    if (argc != 1) return failCount(cx, argc, 1);
    if (!args[0].isObject()) return failBare(cx, info, kBadArguments);
    auto* delegate = new (std::nothrow) JSB_TableViewDelegate(cx, &args[0].toObject());
    if (!delegate) return false;
    JS::RootedObject self(cx, &args.thisv().toObject());
    JS_SetProperty(cx, self, "_delegate", args[0]);
    // Replacing the entry releases the earlier delegate, which unhooks itself before the new one
    // is attached. If there is no dictionary, the release below destroys the new delegate and its
    // destructor takes it off the view again.
    if (JSBinding::DictionaryRef* dict = dictionaryOf(view)) dict->insert("TableViewDelegate", delegate);
    delegate->attach(view);
    delegate->release();
    args.rval().setUndefined();
    return true;
}

bool js_engine_CCTableView_setDataSource(JSContext* cx, unsigned argc, JS::Value* vp) {
    JSB_EXT_INFO(js_engine_CCTableView_setDataSource, "engine::extension::TableView");
    const JSBNativeInfo& info = js_engine_CCTableView_setDataSource_info;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    TableView* view = jsb_this_native<TableView>(cx, args);
    if (!view) return failBare(cx, info, kInvalidNative);
    if (argc != 1) return failCount(cx);
    if (!args[0].isObject()) return failBare(cx, info, kBadArguments);
    auto* source = new (std::nothrow) JSB_TableViewDataSource(cx, &args[0].toObject());
    if (!source) return false;
    JS::RootedObject self(cx, &args.thisv().toObject());
    JS_SetProperty(cx, self, "_dataSource", args[0]);
    // The dictionary key is separate from the delegate's, so setting one leaves the other in
    // place. The source is only stored and attached here; no reload is started.
    if (JSBinding::DictionaryRef* dict = dictionaryOf(view)) dict->insert("TableViewDataSource", source);
    source->attach(view);
    source->release();
    args.rval().setUndefined();
    return true;
}

// Arguments are the data source, the size and optionally a container. Builds the view, gives it
// its source and script object, and then initializes it, in that order, because the initialization
// already calls the source.
bool js_engine_CCTableView_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JSB_EXT_INFO(js_engine_CCTableView_create, "engine::extension::TableView");
    const JSBNativeInfo& info = js_engine_CCTableView_create_info;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2 && argc != 3) return failCount(cx);
    if (!args[0].isObject()) return failBare(cx, info, kBadArguments);
    auto* view = new (std::nothrow) TableView();
    if (!view) return false;
    // The pool takes the creation reference, so the early returns below need no release of the
    // view.
    view->autorelease();
    auto* source = new (std::nothrow) JSB_TableViewDataSource(cx, &args[0].toObject());
    if (!source) return false;
    auto* dict = new (std::nothrow) JSBinding::DictionaryRef();
    if (!dict) {
        source->release();
        return false;
    }
    dict->insert("TableViewDataSource", source);
    // The dictionary already holds a reference, so the view's plain pointer has an owner. After
    // both releases the chain is view, dictionary, source, with one reference at each step from
    // these lines.
    source->attach(view);
    view->setUserObject(dict);
    dict->release();
    source->release();
    // The script object must exist before initTableView: the source's callbacks look it up with
    // boundObject and give up when there is none, which would leave the first load with no cells.
    JS::RootedObject obj(cx, jsb_jsobject_for_native<TableView>(cx, view));
    if (obj) JS_SetProperty(cx, obj, "_dataSource", args[0]);
    if (!initTableView(cx, args, info, view)) return false;
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    return true;
}

// Initializes a view that script has already constructed, so the script object exists and no new
// one is made. It replaces the whole dictionary, dropping an earlier source and delegate together.
bool js_engine_CCTableView_init(JSContext* cx, unsigned argc, JS::Value* vp) {
    JSB_EXT_INFO(js_engine_CCTableView_init, "engine::extension::TableView");
    const JSBNativeInfo& info = js_engine_CCTableView_init_info;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    TableView* view = jsb_this_native<TableView>(cx, args);
    if (!view) return failBare(cx, info, kInvalidNative);
    if (argc != 2 && argc != 3) return failCount(cx);
    if (!args[0].isObject()) return failBare(cx, info, kBadArguments);
    auto* source = new (std::nothrow) JSB_TableViewDataSource(cx, &args[0].toObject());
    if (!source) return false;
    auto* dict = new (std::nothrow) JSBinding::DictionaryRef();
    if (!dict) {
        source->release();
        return false;
    }
    dict->insert("TableViewDataSource", source);
    view->setDelegate(nullptr);  // the new dictionary holds no delegate
    // Attached before the old dictionary goes: when the earlier source is then destroyed, it sees
    // that the view has a different source and leaves the new pointer alone.
    source->attach(view);
    view->setUserObject(dict);
    dict->release();
    source->release();
    JS::RootedObject self(cx, &args.thisv().toObject());
    JS_SetProperty(cx, self, "_dataSource", args[0]);
    if (!initTableView(cx, args, info, view)) return false;
    args.rval().setUndefined();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The assets manager's callbacks and its listener.

namespace {

// Null for anything that is not a function, which the callers turn into an empty callback and not
// into an error. For a function, the native's own `this` becomes the `this` of the later calls; in
// the static create that is the object create was called on.
std::shared_ptr<CallbackHolder> holderOf(JSContext* cx, JS::HandleValue fn, JS::HandleValue thisv) {
    if (JS_TypeOfValue(cx, fn) != JSTYPE_FUNCTION) return nullptr;
    registerTearDown();
    JS::RootedObject self(cx, thisv.isObject() ? &thisv.toObject() : nullptr);
    auto holder = std::make_shared<CallbackHolder>();
    holder->fn = std::make_shared<JSFunctionWrapper>(cx, self, fn, thisv);
    return holder;
}

// The manager argument of the listener's create and init: null, or an object with a manager.
// False for another value; *invalid for an object without native.
bool managerArg(JSContext* cx, JS::HandleValue v, AssetsManagerEx** out, bool* invalid) {
    *out = nullptr;
    // Null is accepted and leaves *out null, so callers must tell success from the return value
    // and not from the pointer.
    if (v.isNull()) return true;
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    // The two failures stay apart so that the caller can raise different errors: an object without
    // a native sets *invalid, while a number, or an object with a native of another type, just
    // returns false.
    if (!jsb_has_native(obj)) {
        *invalid = true;
        return false;
    }
    *out = jsb_native_as<AssetsManagerEx>(cx, obj);
    return *out != nullptr;
}

std::function<void(EventAssetsManagerEx*)> listenerCallback(const std::shared_ptr<CallbackHolder>& holder) {
    // An empty std::function tells the listener that there is no callback, in place of a lambda
    // that would do nothing.
    if (!holder) return nullptr;
    return [holder](EventAssetsManagerEx* event) {
        ScriptScope scope;
        JSContext* cx = scope.cx();
        if (!cx || !holder->fn) return;
        // This local copy keeps the wrapper alive for the whole call, even if the script stops the
        // engine and the teardown clears holder->fn meanwhile.
        std::shared_ptr<JSFunctionWrapper> fn = holder->fn;
        JS::RootedValueArray<1> argv(cx);
        // The script is called even without an event or without a script object for it; it then
        // receives null and has to check.
        if (event) {
            JSObject* obj = jsb_jsobject_for_native<EventAssetsManagerEx>(cx, event);
            argv[0].set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
        } else {
            argv[0].setNull();
        }
        JS::RootedValue rval(cx);
        if (!fn->call(1, argv.begin(), &rval)) reportPending(cx);
    };
}

}  // namespace

bool js_engine_extension_AssetsManagerEx_setVerifyCallback(JSContext* cx, unsigned argc, JS::Value* vp) {
    JSB_EXT_INFO(js_engine_extension_AssetsManagerEx_setVerifyCallback, "engine::extension::AssetsManagerEx");
    const JSBNativeInfo& info = js_engine_extension_AssetsManagerEx_setVerifyCallback_info;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    AssetsManagerEx* self = jsb_this_native<AssetsManagerEx>(cx, args);
    if (!self) return jsb_fail_invalid_native(cx, info);
    if (argc != 1) return jsb_fail_count_expecting(cx, info, argc, 1);
    std::shared_ptr<CallbackHolder> holder = holderOf(cx, args[0], args.thisv());
    // Passing null, undefined or any other non-function removes the callback instead of raising an
    // error.
    if (!holder) {
        self->setVerifyCallback(nullptr);
    } else {
        self->setVerifyCallback([holder](const std::string& path, ManifestAsset asset) -> bool {
            ScriptScope scope;
            JSContext* cx = scope.cx();
            // With the script engine gone the answer is false, the same as after an exception: an
            // asset passes only when script really returned a true value.
            if (!cx || !holder->fn) return false;
            std::shared_ptr<JSFunctionWrapper> fn = holder->fn;
            JS::RootedValueArray<2> argv(cx);
            argv[0].set(string_to_jsval(cx, path));
            argv[1].set(ManifestAsset_to_jsval(cx, asset));
            JS::RootedValue rval(cx);
            if (!fn->call(2, argv.begin(), &rval)) {
                reportPending(cx);
                // Makes the result definite after an exception: undefined converts to false below.
                rval.setUndefined();
            }
            // Ordinary script truthiness applies: 1 or a non-empty string counts as true, and 0,
            // null or no return value as false.
            return JS::ToBoolean(rval);
        });
    }
    args.rval().setUndefined();
    return true;
}

bool js_engine_extension_AssetsManagerEx_setVersionCompareHandle(JSContext* cx, unsigned argc, JS::Value* vp) {
    JSB_EXT_INFO(js_engine_extension_AssetsManagerEx_setVersionCompareHandle, "engine::extension::AssetsManagerEx");
    const JSBNativeInfo& info = js_engine_extension_AssetsManagerEx_setVersionCompareHandle_info;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    AssetsManagerEx* self = jsb_this_native<AssetsManagerEx>(cx, args);
    if (!self) return jsb_fail_invalid_native(cx, info);
    if (argc != 1) return jsb_fail_count_expecting(cx, info, argc, 1);
    std::shared_ptr<CallbackHolder> holder = holderOf(cx, args[0], args.thisv());
    // As with the verify callback, a non-function clears the handler.
    if (!holder) {
        self->setVersionCompareHandle(nullptr);
    } else {
        self->setVersionCompareHandle([holder](const std::string& a, const std::string& b) -> int {
            ScriptScope scope;
            JSContext* cx = scope.cx();
            // Without script the two versions compare as 0, the same value as when the result
            // cannot be converted.
            if (!cx || !holder->fn) return 0;
            std::shared_ptr<JSFunctionWrapper> fn = holder->fn;
            JS::RootedValueArray<2> argv(cx);
            argv[0].set(string_to_jsval(cx, a));
            argv[1].set(string_to_jsval(cx, b));
            JS::RootedValue rval(cx);
            if (!fn->call(2, argv.begin(), &rval)) {
                reportPending(cx);
                rval.setUndefined();
            }
            int32_t order = 0;
            // The script's integer goes back unchanged, sign included; it is not reduced to -1, 0
            // or 1.
            if (jsval_to_int32_t(cx, rval, &order)) return order;
            jsb_report_precondition(cx, __FILE__, __LINE__,
                                    "js_engine_extension_AssetsManagerEx_setVersionCompareHandle",
                                    "lambda function : Error processing return value with type int");
            // The report raises an exception, and as the engine made this call, it is sent to the
            // log here and 0 is returned.
            reportPending(cx);
            return 0;
        });
    }
    args.rval().setUndefined();
    return true;
}

// Expects a manager or null, then a function. A second argument that is no function is not
// rejected: the listener is created with an empty callback. The result is null when no listener or
// no script object for it can be made.
bool js_engine_extension_EventListenerAssetsManagerEx_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JSB_EXT_INFO(js_engine_extension_EventListenerAssetsManagerEx_create,
                 "engine::extension::EventListenerAssetsManagerEx");
    const JSBNativeInfo& info = js_engine_extension_EventListenerAssetsManagerEx_create_info;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2) return jsb_fail_count(cx, info);
    AssetsManagerEx* manager = nullptr;
    bool invalid = false;
    const bool ok = managerArg(cx, args[0], &manager, &invalid);
    // Tested before ok because managerArg returns false in this case too, and the general argument
    // error would hide the more exact one.
    if (invalid) return jsb_fail_invalid_object_argument(cx, info);
    std::shared_ptr<CallbackHolder> holder = holderOf(cx, args[1], args.thisv());
    if (!ok) return jsb_fail_arguments(cx, info);
    EventListenerAssetsManagerEx* listener = EventListenerAssetsManagerEx::create(manager, listenerCallback(holder));
    JSObject* obj = listener ? jsb_jsobject_for_native<EventListenerAssetsManagerEx>(cx, listener) : nullptr;
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    return true;
}

// The same arguments as create, applied to an existing listener. The engine's init result is
// returned to script as a boolean, so a refused init shows as false and not as an exception.
bool js_engine_extension_EventListenerAssetsManagerEx_init(JSContext* cx, unsigned argc, JS::Value* vp) {
    JSB_EXT_INFO(js_engine_extension_EventListenerAssetsManagerEx_init,
                 "engine::extension::EventListenerAssetsManagerEx");
    const JSBNativeInfo& info = js_engine_extension_EventListenerAssetsManagerEx_init_info;
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    EventListenerAssetsManagerEx* self = jsb_this_native<EventListenerAssetsManagerEx>(cx, args);
    if (!self) return jsb_fail_invalid_native(cx, info);
    if (argc != 2) return jsb_fail_count_expecting(cx, info, argc, 2);
    AssetsManagerEx* manager = nullptr;
    bool invalid = false;
    const bool ok = managerArg(cx, args[0], &manager, &invalid);
    if (invalid) return jsb_fail_invalid_object_argument(cx, info);
    std::shared_ptr<CallbackHolder> holder = holderOf(cx, args[1], args.thisv());
    if (!ok) return jsb_fail_arguments(cx, info);
    args.rval().setBoolean(self->init(manager, listenerCallback(holder)));
    return true;
}
