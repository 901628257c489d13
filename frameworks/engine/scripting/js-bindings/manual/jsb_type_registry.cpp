/*
 * Maps a string key to the script class registered under it, with its prototype and parent
 * prototype, and keeps a separate set of JSClass pointers that tells binding classes from others.
 * Registering fills both tables. Tear-down has two steps: the prototype roots are released while
 * the classes stay allocated, and clearing the map then deletes the classes themselves.
 */
#include "jsb_type_registry.h"

#include <unordered_set>

JSTypeMap& jsTypeMap() {
    static JSTypeMap map;
    return map;
}

namespace {
std::unordered_set<const JSClass*>& bindingClasses() {
    static std::unordered_set<const JSClass*> classes;
    return classes;
}
}  // namespace

JSClassBinding* jsb_find_binding(const char* key) {
    auto& map = jsTypeMap();
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second.get();
}

JSClassBinding* jsb_register_binding(const char* key, JSContext* cx, JSClass* jsClass, JS::HandleObject proto,
                                     JS::HandleObject parentProto) {
    auto& map = jsTypeMap();
    // A key already taken keeps its first binding, and the refused jsClass stays the caller's.
    if (map.count(key)) return nullptr;
    auto binding = std::make_unique<JSClassBinding>();
    binding->jsClass = jsClass;
    binding->prototype.reset(new (std::nothrow) JSPersistentRoot<JSObject*>(cx, proto));
    binding->parentPrototype.reset(new (std::nothrow) JSPersistentRoot<JSObject*>(cx, parentProto));
    jsb_mark_binding_class(jsClass);
    JSClassBinding* result = binding.get();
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
        // Erased before the delete, or a later class at the same address would pass for a binding.
        classes.erase(entry.second->jsClass);
        delete entry.second->jsClass;
        entry.second->jsClass = nullptr;
    }
    jsTypeMap().clear();
}

void jsb_mark_binding_class(const JSClass* jsClass) {
    if (jsClass) bindingClasses().insert(jsClass);
}

bool jsb_is_binding_class(const JSClass* jsClass) { return jsClass && bindingClasses().count(jsClass) != 0; }
