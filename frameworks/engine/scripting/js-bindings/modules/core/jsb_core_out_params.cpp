#include "jsb_core_out_params.h"

#include <js/Object.h>
#include <js/PropertyAndElement.h>

#include <string>

#include "2d/Director.h"
#include "ScriptingCore.h"
#include "base/Scheduler.h"
#include "jsb_binding_tables.h"
#include "renderer/Properties.h"

bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, JSBVec2Out* out, JSBArgState&) {
    return jsval_to_Vec2_vector(cx, v, &out->points);
}

bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, JSBTileFlagsOut* out, JSBArgState&) {
    uint32_t n = 0;
    if (!jsval_to_uint32_t(cx, v, &n)) return false;
    out->flags = static_cast<engine::TMXTileFlags>(n);
    return true;
}

bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, JSBPropertiesOut* out, JSBArgState& state) {
    out->stored = nullptr;
    if (v.isNull()) return true;
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    if (!jsb_has_native(obj)) {
        state.invalidObject = true;
        return false;
    }
    return true;
}

bool jsb_from_jsval(JSContext* cx, JS::HandleValue v, engine::ValueMapIntKey* out, JSBArgState&) {
    return jsval_to_IntKeyMap(cx, v, out);
}

JS::Value jsb_to_jsval(JSContext* cx, const engine::ValueMapIntKey& v) { return IntKeyMap_to_jsval(cx, v); }

// ---- cc.Properties.createNonRefCounted ----

namespace {

static constexpr JSBNativeInfo kCreateInfo{"js_engine_Properties_createNonRefCounted", "engine::Properties", __FILE__,
                                           __LINE__};

// Roots whose script objects were collected. A root is deleted outside the collector (deleting it
// detaches the script objects of its namespaces, which the collector must not see changing): at the
// next frame, at the next createNonRefCounted, or when the machine is torn down.
std::vector<engine::Properties*>& pendingRoots() {
    static auto* roots = new std::vector<engine::Properties*>();
    return *roots;
}
bool g_flushQueued = false;
bool g_machineGone = false;  // from the teardown on: the frame loop may be gone too

void flushPendingRoots() {
    g_flushQueued = false;
    std::vector<engine::Properties*> roots;
    roots.swap(pendingRoots());
    for (engine::Properties* root : roots) delete root;
}

// The owner of a root made for a script: a hidden object on the root's script object, collected
// with it.
void ownerFinalize(JS::GCContext*, JSObject* obj) {
    JS::Value slot = JS::GetReservedSlot(obj, 0);
    if (slot.isUndefined()) return;
    pendingRoots().push_back(static_cast<engine::Properties*>(slot.toPrivate()));
    // Roots collected with the machine wait for the next one (nothing can reach them meanwhile).
    if (!g_flushQueued && !g_machineGone) {
        g_flushQueued = true;
        engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(flushPendingRoots);
    }
}

const JSClassOps kOwnerOps = {nullptr, nullptr,       nullptr, nullptr, nullptr,
                              nullptr, ownerFinalize, nullptr, nullptr, nullptr};
const JSClass kOwnerClass = {"PropertiesOwner", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
                             &kOwnerOps};

void tearDown() {
    flushPendingRoots();
    g_machineGone = true;
}

}  // namespace

bool js_engine_Properties_createNonRefCounted(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    g_machineGone = false;
    flushPendingRoots();
    jsb_add_teardown(tearDown);
    if (argc != 1) return jsb_fail_count(cx, kCreateInfo);
    std::string path;
    if (!jsval_to_string(cx, args[0], &path)) return jsb_fail_arguments(cx, kCreateInfo);
    engine::Properties* root = engine::Properties::createNonRefCounted(path);
    if (!root) {
        args.rval().setNull();
        return true;
    }
    JS::RootedObject owner(cx, JS_NewObject(cx, &kOwnerClass));
    if (!owner) {
        delete root;
        return false;
    }
    JS::SetReservedSlot(owner, 0, JS::PrivateValue(root));
    JS::RootedObject obj(cx, jsb_jsobject_for_native<engine::Properties>(cx, root));
    JS::RootedValue ownerValue(cx, JS::ObjectValue(*owner));
    if (!obj || !JS_DefineProperty(cx, obj, "__owner", ownerValue, JSPROP_READONLY | JSPROP_PERMANENT)) {
        // The owner is collected and deletes the root; nothing may keep its address.
        if (JSNativeProxy* p = proxyForNative(root)) removeProxy(p);
        return false;
    }
    args.rval().setObject(*obj);
    return true;
}
