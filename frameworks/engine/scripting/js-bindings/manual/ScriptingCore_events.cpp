// Engine events forwarded into scripts.
#include "2d/Node.h"
#include "ScriptingCore.h"
#include "jsb_proxy_registry.h"

int ScriptingCore::deliverEvent(engine::ScriptEvent* event) {
    if (!event) return 0;
    switch (event->type) {
    case engine::kRestartGame:
        relaunch();
        return 0;
    default:
        return 0;
    }
}

// Walks the subtree depth first, dropping a child's script object before those of its own
// children. The node passed in is not itself dropped.
void ScriptingCore::dropChildScriptObjects(engine::Node* node) {
    if (!node) return;
    // Through the virtual slots, so that a replacement of either is honoured.
    for (engine::Node* child : node->getChildren()) {
        dropScriptObject(node, child);
        dropChildScriptObjects(child);
    }
}

// Passes the type as an integer and the text as a string to the global's __onParseConfig. Returns
// false without calling it when there is no context or global, or when the string cannot be made,
// as with malformed UTF-8.
bool ScriptingCore::forwardConfig(engine::ConfigType type, const std::string& text) {
    if (!_cx || !globalObject()) return false;
    JS::RootedObject global(_cx, globalObject());
    JSAutoRealm ar(_cx, global);
    JS::RootedString str(_cx, JS_NewStringCopyUTF8N(_cx, JS::UTF8Chars(text.data(), text.size())));
    if (!str) return false;
    JS::Value argv[2] = {JS::Int32Value(static_cast<int>(type)), JS::StringValue(str)};
    JS::RootedValue globalValue(_cx, JS::ObjectValue(*global));
    return invokeMemberArgv(globalValue, "__onParseConfig", 2, argv);
}
