/*
 * Ties script callbacks to the engine's timers and keeps them alive while they are scheduled. A
 * wrapper roots the script values it needs and is listed in two tables, one keyed by callback
 * function and one by target object, whose entries root their keys. Timers come in through
 * timerTick or update, which call the script and report what it throws. Dropping a wrapper has to
 * clear both tables, and an entry left empty is removed so that its key can be collected. Both
 * tables are emptied on teardown, since persistent roots must not outlive the script context.
 */
#include "engine_specifics.h"

#include <unordered_map>
#include <vector>

#include "ScriptingCore.h"

using Hasher = js::MovableCellHasher<JSObject*>;

// One registry entry: a key object (kept alive by the entry while it is registered) and its wrappers.
struct JSScheduleEntry {
    JS::PersistentRooted<JSObject*> key;
    JSScheduleWrapper::Wrappers wrappers;
    // Kept with the entry so that remove can find its bucket without asking the key object again.
    uint32_t hash;
    bool registered = true;
    JSScheduleEntry(JSContext* cx, JSObject* k, uint32_t h) : key(cx, k), hash(h) {}
};

namespace {

using Entry = JSScheduleEntry;

// Keyed by the object's stable hash, never by its address: the collector moves objects.
struct Table {
    // A multimap, because two different objects can share one 32-bit hash; find settles it by
    // comparing the objects themselves.
    std::unordered_multimap<uint32_t, std::shared_ptr<Entry>> entries;

    std::shared_ptr<Entry> find(JSObject* key) {
        // An object that never got a hash cannot be in the table, so a lookup does not give it
        // one.
        if (!key || !Hasher::hasHash(key)) return nullptr;
        auto range = entries.equal_range(Hasher::hash(key));
        for (auto it = range.first; it != range.second; ++it)
            if (it->second->key.get() == key) return it->second;
        return nullptr;
    }
    std::shared_ptr<Entry> findOrAdd(JSObject* key) {
        if (auto e = find(key)) return e;
        JSContext* cx = ScriptingCore::instance()->scriptContext();
        // Giving the object a hash can fail for lack of memory; the caller then gets null and
        // registers nothing.
        if (!cx || !Hasher::ensureHash(key)) return nullptr;
        auto e = std::make_shared<Entry>(cx, key, Hasher::hash(key));
        entries.emplace(e->hash, e);
        return e;
    }
    void remove(const std::shared_ptr<Entry>& e) {
        // The argument may refer to a pointer that goes away during the removal, so a copy holds
        // the entry until the end.
        std::shared_ptr<Entry> keep = e;
        auto range = entries.equal_range(keep->hash);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second == keep) {
                entries.erase(it);
                break;
            }
        }
        // Wrappers may still point at it: it only stops holding them and its key.
        keep->registered = false;
        keep->wrappers.clear();
        keep->key.reset();
    }
    // A snapshot, so that callers can remove entries while they loop without invalidating their
    // iterators.
    std::vector<std::shared_ptr<Entry>> all() const {
        std::vector<std::shared_ptr<Entry>> v;
        v.reserve(entries.size());
        for (auto& kv : entries) v.push_back(kv.second);
        return v;
    }
};

Table& byCallback() {
    static Table t;
    return t;
}
Table& byTarget() {
    static Table t;
    return t;
}

// Returns null without a context or memory; held then reads the missing root as the script's null.
JS::PersistentRooted<JS::Value>* rootValue(JS::HandleValue v) {
    JSContext* cx = ScriptingCore::instance()->scriptContext();
    return cx ? new (std::nothrow) JS::PersistentRooted<JS::Value>(cx, v) : nullptr;
}

JS::Value held(JS::PersistentRooted<JS::Value>* root) { return root ? root->get() : JS::NullValue(); }

void dropAllOnTearDown() { JSScheduleWrapper::dropAllWrappers(); }

void registerTearDown() {
    static bool registered = false;
    if (!registered) {
        jsb_add_teardown(dropAllOnTearDown);
        registered = true;
    }
}

}  // namespace

JSCallbackWrapper::~JSCallbackWrapper() {
    delete _callback;
    delete _this;
    delete _extra;
}

JS::Value JSCallbackWrapper::callbackValue() const { return held(_callback); }
JS::Value JSCallbackWrapper::thisValue() const { return held(_this); }
JS::Value JSCallbackWrapper::extraValue() const { return held(_extra); }

// The old root is deleted before the new value is read, so the handle must not point into that old
// root. The other setters work the same way.
void JSCallbackWrapper::setCallbackValue(JS::HandleValue value) {
    delete _callback;
    _callback = rootValue(value);
}

void JSCallbackWrapper::setThisValue(JS::HandleValue value) {
    delete _this;
    _this = rootValue(value);
}

void JSCallbackWrapper::setExtraValue(JS::HandleValue value) {
    delete _extra;
    _extra = rootValue(value);
}

JSScheduleWrapper::~JSScheduleWrapper() { delete _scriptTarget; }

JSObject* JSScheduleWrapper::scriptTarget() const { return _scriptTarget ? _scriptTarget->get() : nullptr; }

// Without a context no root can be made, and the target then reads as null.
void JSScheduleWrapper::setScriptTarget(JS::HandleObject target) {
    delete _scriptTarget;
    JSContext* cx = ScriptingCore::instance()->scriptContext();
    _scriptTarget = cx ? new (std::nothrow) JS::PersistentRooted<JSObject*>(cx, target) : nullptr;
}

// Calls the stored function with the elapsed time. Nothing happens if the callback or the this
// value is null or undefined.
void JSScheduleWrapper::timerTick(float elapsed) {
    JSContext* cx = ScriptingCore::instance()->scriptContext();
    if (!cx) return;
    JS::RootedValue callback(cx, callbackValue());
    if (callback.isNullOrUndefined()) return;
    // An unregistered callback is never called again, even if the engine's timer still fires.
    if (!(_callbackEntry && _callbackEntry->registered) && !wrappersForCallback(callback)) return;
    JS::RootedValue self(cx, thisValue());
    if (self.isNullOrUndefined()) return;
    // A this value that is a primitive is not passed on: the function is called with no this
    // object, in the realm of the main global.
    JS::RootedObject thisObj(cx, self.isObject() ? &self.toObject() : nullptr);
    JS::RootedObject realmObj(cx, thisObj ? thisObj.get() : ScriptingCore::instance()->globalObject());
    JSAutoRealm ar(cx, realmObj);
    JS::RootedValueArray<1> args(cx);
    args[0].setNumber(static_cast<double>(elapsed));
    JS::RootedValue ignored(cx);
    // A failing callback must not leave its error pending for whatever runs next.
    if (!JS_CallFunctionValue(cx, thisObj, callback, args, &ignored))
        ScriptingCore::instance()->reportPendingException(cx);
}

// Calls the method by name on the stored object, so a replaced update takes effect on the next
// call. The callback table is not consulted here.
void JSScheduleWrapper::update(float elapsed) {
    ScriptingCore* core = ScriptingCore::instance();
    JSContext* cx = core->scriptContext();
    if (!cx) return;
    JS::RootedValue self(cx, thisValue());
    if (!self.isObject()) return;
    JS::Value arg = JS::NumberValue(static_cast<double>(elapsed));
    if (!core->invokeMemberArgv(self, "update", 1, &arg)) core->reportPendingException(cx);
}

void JSScheduleWrapper::addWrapperForCallback(JS::HandleValue callback, JSScheduleWrapper* wrapper) {
    if (!callback.isObject() || !wrapper) return;
    registerTearDown();
    if (auto e = byCallback().findOrAdd(&callback.toObject())) {
        e->wrappers.pushBack(wrapper);
        // The wrapper keeps its own link to the entry, so timerTick can read the registered flag
        // without a table lookup.
        wrapper->_callbackEntry = e;
    }
}

void JSScheduleWrapper::addWrapperForJSObject(JS::HandleObject target, JSScheduleWrapper* wrapper) {
    if (!target || !wrapper) return;
    registerTearDown();
    if (auto e = byTarget().findOrAdd(target.get())) e->wrappers.pushBack(wrapper);
}

// The pointer leads into the live entry and its list is cleared when the entry is removed, so
// callers copy the list before dropping anything.
JSScheduleWrapper::Wrappers* JSScheduleWrapper::wrappersForCallback(JS::HandleValue callback) {
    if (!callback.isObject()) return nullptr;
    auto e = byCallback().find(&callback.toObject());
    return e ? &e->wrappers : nullptr;
}

JSScheduleWrapper::Wrappers* JSScheduleWrapper::wrappersForJSObject(JS::HandleObject target) {
    auto e = byTarget().find(target.get());
    return e ? &e->wrappers : nullptr;
}

namespace {
// Takes the wrapper out of the callback entry it is in (its own, else the first that holds it).
void dropFromCallbackEntry(JSScheduleWrapper* wrapper, const std::shared_ptr<Entry>& own) {
    // The wrapper's own entry is tried first; the scan over all callbacks is only for a wrapper
    // whose link is missing, unregistered or no longer lists it.
    std::shared_ptr<Entry> entry = own && own->registered && own->wrappers.contains(wrapper) ? own : nullptr;
    if (!entry) {
        for (auto& e : byCallback().all()) {
            if (e->wrappers.contains(wrapper)) {
                entry = e;
                break;
            }
        }
    }
    if (!entry) return;
    entry->wrappers.eraseObject(wrapper, true);
    if (entry->wrappers.empty()) byCallback().remove(entry);
}
}  // namespace

void JSScheduleWrapper::dropWrapper(JS::HandleObject target, JSScheduleWrapper* wrapper) {
    if (!wrapper) return;
    wrapper->retain();  // it may die halfway otherwise
    if (auto e = byTarget().find(target.get())) {
        e->wrappers.eraseObject(wrapper, true);
        if (e->wrappers.empty()) byTarget().remove(e);
    }
    dropFromCallbackEntry(wrapper, wrapper->_callbackEntry);
    wrapper->release();
}

void JSScheduleWrapper::dropAllForJSObject(JS::HandleObject target) {
    auto targetEntry = byTarget().find(target.get());
    if (!targetEntry) return;
    Wrappers wrappers = targetEntry->wrappers;  // keeps them alive until the end
    // The target's entry goes first, which empties its list; the loop below works on the copy made
    // above.
    byTarget().remove(targetEntry);
    for (JSScheduleWrapper* w : wrappers) {
        // Every occurrence in its callback's entry goes.
        while (w->_callbackEntry && w->_callbackEntry->registered && w->_callbackEntry->wrappers.contains(w))
            dropFromCallbackEntry(w, w->_callbackEntry);
    }
}

void JSScheduleWrapper::dropAllWrappers() {
    for (auto& e : byCallback().all()) byCallback().remove(e);
    for (auto& e : byTarget().all()) byTarget().remove(e);
}

// Wrappers that do not run per frame go whatever their priority. With a minimum of 0, a per-frame
// wrapper of priority -1 stays and one of priority 0 goes. Both tables are swept, since a wrapper
// can be listed in each.
void JSScheduleWrapper::dropWrappersForMinPriority(int minPriority) {
    for (Table* table : {&byCallback(), &byTarget()}) {
        for (auto& e : table->all()) {
            // Collected first, because erasing from the list inside the loop over it would
            // invalidate the iteration.
            std::vector<JSScheduleWrapper*> doomed;
            for (JSScheduleWrapper* w : e->wrappers)
                if (!w->isPerFrame() || w->priority() >= minPriority) doomed.push_back(w);
            for (JSScheduleWrapper* w : doomed) e->wrappers.eraseObject(w, true);
            if (e->wrappers.empty()) table->remove(e);
        }
    }
}
