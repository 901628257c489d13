#pragma once
// Small operations every binding module shares.
#include <jsapi.h>

// Evaluates a text with the object as scope; the completion value, or undefined on failure.
JS::Value evaluateStringOnObject(JSContext* cx, JS::HandleObject obj, const char* source);

// The parent's property as an object, made (a new plain object) when it is undefined; null otherwise.
void getOrCreateNamespaceObject(JSContext* cx, JS::HandleObject parent, const char* name, JS::MutableHandleObject out);

// Calls jsb.<fn>(owner or jsb._root[, target]) on the main global; a missing "jsb", "_root" or
// function skips the call; the result and any error are left to the scripts.
void jsb_call_link(const char* fn, JS::HandleValue owner, JS::HandleValue target, bool atRoot, bool withTarget);

// Links between script values, kept by the scripts' jsb.registerNativeRef / unregisterNativeRef.
void holdScriptValue(JS::HandleValue owner, JS::HandleValue target);
void holdScriptValueAtRoot(JS::HandleValue target);
void dropScriptValue(JS::HandleValue owner, JS::HandleValue target);
void dropScriptValueAtRoot(JS::HandleValue target);
