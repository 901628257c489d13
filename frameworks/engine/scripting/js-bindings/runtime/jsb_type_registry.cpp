#include "jsb_type_registry.h"

#include <vector>


JSTypeMap& jsTypeMap() {
    static JSTypeMap map;
    return map;
}

namespace {
std::unordered_map<const JSClass*, JSClassBinding*>& bindingClasses() {
    static std::unordered_map<const JSClass*, JSClassBinding*> classes;
    return classes;
}
}  // namespace

static std::vector<JSClass*>& extraClasses() {
    static std::vector<JSClass*> classes;
    return classes;
}

JSClassBinding* jsb_binding_for_class(const JSClass* jsClass) {
    auto& classes = bindingClasses();
    auto it = classes.find(jsClass);
    return it == classes.end() ? nullptr : it->second;
}

JSClassBinding* jsb_find_binding(const char* key) {
    auto& map = jsTypeMap();
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second.get();
}

JSClassBinding* jsb_register_binding(const char* key, JSContext* cx, JSClass* jsClass, JS::HandleObject proto,
                                     JS::HandleObject parentProto, bool isRef) {
    auto& map = jsTypeMap();
    auto existing = map.find(key);
    if (existing != map.end()) {
        // A second class record for a class already bound (another script name for it): its objects
        // are still ours, and the record is freed with the others.
        if (jsClass && jsClass != existing->second->jsClass && !bindingClasses().count(jsClass)) {
            bindingClasses()[jsClass] = existing->second.get();
            extraClasses().push_back(jsClass);
        }
        return nullptr;
    }
    auto binding = std::make_unique<JSClassBinding>();
    binding->jsClass = jsClass;
    binding->key = key;
    binding->isRef = isRef;
    binding->prototype.reset(new (std::nothrow) JSPersistentRoot<JSObject*>(cx, proto));
    binding->parentPrototype.reset(new (std::nothrow) JSPersistentRoot<JSObject*>(cx, parentProto));
    JSClassBinding* result = binding.get();
    if (jsClass) bindingClasses()[jsClass] = result;
    map.emplace(key, std::move(binding));
    return result;
}

void jsb_release_type_prototypes() {
    for (auto& entry : jsTypeMap()) {
        entry.second->parentPrototype.reset();
        entry.second->prototype.reset();
    }
}

void jsb_clear_type_map() {
    auto& classes = bindingClasses();
    for (auto& entry : jsTypeMap()) {
        classes.erase(entry.second->jsClass);
        delete entry.second->jsClass;
        entry.second->jsClass = nullptr;
    }
    jsTypeMap().clear();
    for (JSClass* c : extraClasses()) {
        classes.erase(c);
        delete c;
    }
    extraClasses().clear();
}

bool jsb_is_binding_class(const JSClass* jsClass) { return jsClass && bindingClasses().count(jsClass) != 0; }
