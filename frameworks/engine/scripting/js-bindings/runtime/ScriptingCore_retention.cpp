// The engine's requests to hold, drop, pin and detach the script objects of natives.
#include <typeinfo>

#include "ScriptingCore.h"
#include "base/Ref.h"
#include "jsb_helpers.h"
#include "jsb_proxy_registry.h"

namespace {

// The value is not rooted; retentionCall places it in a rooted value at once.
JS::Value objectOf(JSNativeProxy* p) {
    JSObject* o = p ? p->obj.get() : nullptr;
    return o ? JS::ObjectValue(*o) : JS::NullValue();
}

// The retention slots: the script objects of the natives, then jsb.<fn>; missing ones skip the call.
void retentionCall(const char* fn, engine::Ref* owner, engine::Ref* target, bool needOwner, bool needTarget,
                   bool atRoot) {
    JSContext* cx = ScriptingCore::instance()->scriptContext();
    if (!cx) return;
    JSNativeProxy* ownerProxy = needOwner ? proxyForRef(owner) : nullptr;
    JSNativeProxy* targetProxy = needTarget ? proxyForRef(target) : nullptr;
    // The two sides are checked differently: a needed target must have a live script object, while
    // a needed owner only has to have a record. An owner whose object is gone is passed on as
    // null.
    if ((needOwner && !ownerProxy) || (needTarget && (!targetProxy || !targetProxy->obj.get()))) return;
    JS::RootedValue ownerValue(cx, objectOf(ownerProxy));
    JS::RootedValue targetValue(cx, objectOf(targetProxy));
    jsb_call_link(fn, ownerValue, targetValue, atRoot, needTarget);
}

}  // namespace

void ScriptingCore::holdScriptObject(engine::Ref* owner, engine::Ref* target) {
    retentionCall("registerNativeRef", owner, target, true, true, false);
}

void ScriptingCore::holdScriptObjectAtRoot(engine::Ref* target) {
    retentionCall("registerNativeRef", nullptr, target, false, true, true);
}

void ScriptingCore::dropScriptObject(engine::Ref* owner, engine::Ref* target) {
    retentionCall("unregisterNativeRef", owner, target, true, true, false);
}

void ScriptingCore::dropScriptObjectAtRoot(engine::Ref* target) {
    retentionCall("unregisterNativeRef", nullptr, target, false, true, true);
}

// Only the owner is needed, so the missing target does not stop the call.
void ScriptingCore::dropAllHeldByOwner(engine::Ref* owner) {
    retentionCall("unregisterAllNativeRefs", owner, nullptr, true, false, false);
}

void ScriptingCore::detachScriptObject(engine::Ref* native) {
    if (JSNativeProxy* p = proxyForRef(native)) {
        // The root is removed while the record still exists, because removeRoot works on it.
        removeRoot(_cx, p);
        removeProxy(p);
    }
}

// Same steps as detachScriptObject, but found by the plain native address instead of the
// engine::Ref key.
void ScriptingCore::detachProxy(void* native) {
    if (JSNativeProxy* p = proxyForNative(native)) {
        removeRoot(_cx, p);
        removeProxy(p);
    }
}

bool ScriptingCore::pinScriptObject(engine::Ref* native) {
    JSNativeProxy* p = proxyForRef(native);
    if (!p) return false;
    // The type name is that of the object's actual class, since engine::Ref is polymorphic, and it
    // labels the root.
    bool ok = addNamedRoot(_cx, p, typeid(*native).name());
    native->_rooted = true;
    return ok;
}

void ScriptingCore::unpinScriptObject(engine::Ref* native) {
    JSNativeProxy* p = proxyForRef(native);
    // Without a record there is nothing to unroot, and the native's flag stays as it is.
    if (!p) return;
    removeRoot(_cx, p);
    native->_rooted = false;
}
