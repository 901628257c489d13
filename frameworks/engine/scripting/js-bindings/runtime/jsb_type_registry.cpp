/*
 * Files a type record under each class key and makes the class records that lead script objects to
 * it. A class record copies its shape and is handed over at registration; from then on the map or
 * the extra list frees it. Tear-down takes two passes: prototype roots go while the context still
 * lives, class records and bindings after it. Registering and clearing move the epoch, which makes
 * cached lookups search again.
 */
#include "jsb_type_registry.h"

#include <vector>

JSTypeMap& jsTypeMap() {
    static JSTypeMap map;
    return map;
}

const js::ClassExtension kJSBBindingClassMark = {nullptr};
uint64_t jsb_type_epoch = 1;

namespace {
// Class records that joined a binding registered earlier under their key.
std::vector<JSBBindingClass*>& extraClasses() {
    static std::vector<JSBBindingClass*> classes;
    return classes;
}

JSBBindingClass* asBindingClass(JSClass* jsClass) {
    // The mark is compared by address; its content plays no part. The cast back holds because
    // jsClass is the first member of JSBBindingClass, and moving that member would break it.
    return jsClass && jsClass->ext == &kJSBBindingClassMark ? reinterpret_cast<JSBBindingClass*>(jsClass) : nullptr;
}
}  // namespace

namespace {
JSBAddPropertyHook g_addProperty = nullptr;

bool addProperty(JSContext* cx, JS::HandleObject obj, JS::HandleId id, JS::HandleValue v) {
    return g_addProperty ? g_addProperty(cx, obj, id, v) : true;
}
}  // namespace

void jsb_set_add_property_hook(JSBAddPropertyHook hook) { g_addProperty = hook; }

JSClass* jsb_new_binding_class(const JSClass& shape) {
    auto* made = new JSBBindingClass();
    if (shape.cOps) made->ops = *shape.cOps;
    made->ops.addProperty = addProperty;
    made->jsClass.name = shape.name;
    made->jsClass.flags = shape.flags;
    // The class points into its own allocation, so a record must stay where it was made: a copy
    // would still use the hooks of the first one.
    made->jsClass.cOps = &made->ops;
    made->jsClass.ext = &kJSBBindingClassMark;
    return &made->jsClass;
}

void jsb_delete_binding_class(JSClass* jsClass) { delete asBindingClass(jsClass); }

JSClassBinding* jsb_find_binding(const char* key) {
    auto& map = jsTypeMap();
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second.get();
}

JSClassBinding* jsb_register_binding(const char* key, JSContext* cx, JSClass* jsClass, JS::HandleObject proto,
                                     JS::HandleObject parentProto, bool isRef) {
    JSBBindingClass* bindingClass = asBindingClass(jsClass);
    auto& map = jsTypeMap();
    auto existing = map.find(key);
    if (existing != map.end()) {
        // A second class record for a class already bound (another script name for it): its objects
        // are still ours, and the record is freed with the others.
        if (bindingClass && jsClass != existing->second->jsClass && !bindingClass->binding) {
            bindingClass->binding = existing->second.get();
            extraClasses().push_back(bindingClass);
            ++jsb_type_epoch;
        }
        // The prototypes passed in are dropped here; those of the first registration stay in
        // force.
        return nullptr;
    }
    auto binding = std::make_unique<JSClassBinding>();
    binding->jsClass = jsClass;
    // Only the pointer is kept, so the key's text must outlive the binding, as names from typeid
    // do.
    binding->key = key;
    binding->isRef = isRef;
    binding->prototype.reset(new (std::nothrow) JSPersistentRoot<JSObject*>(cx, proto));
    binding->parentPrototype.reset(new (std::nothrow) JSPersistentRoot<JSObject*>(cx, parentProto));
    JSClassBinding* result = binding.get();
    if (bindingClass) bindingClass->binding = result;
    map.emplace(key, std::move(binding));
    ++jsb_type_epoch;
    return result;
}

void jsb_release_type_prototypes() {
    for (auto& entry : jsTypeMap()) {
        entry.second->parentPrototype.reset();
        entry.second->prototype.reset();
    }
}

void jsb_clear_type_map() {
    for (auto& entry : jsTypeMap()) {
        delete asBindingClass(entry.second->jsClass);
        entry.second->jsClass = nullptr;
    }
    jsTypeMap().clear();
    for (JSBBindingClass* c : extraClasses()) delete c;
    extraClasses().clear();
    // Without this, jsb_binding_of_type would go on handing out bindings freed above.
    ++jsb_type_epoch;
}
