#pragma once
// Small operations every binding module shares.
#include <jsapi.h>

// Evaluates a text with the object as scope; the completion value, or undefined on failure.
JS::Value evaluateStringOnObject(JSContext* cx, JS::HandleObject obj, const char* source);

// The parent's property as an object, made (a new plain object) when it is undefined; null otherwise.
void getOrCreateNamespaceObject(JSContext* cx, JS::HandleObject parent, const char* name,
                                JS::MutableHandleObject out);

// Links between script values, kept by the scripts' jsb.registerNativeRef / unregisterNativeRef.
void holdScriptValue(JS::HandleValue owner, JS::HandleValue target);
void holdScriptValueAtRoot(JS::HandleValue target);
void dropScriptValue(JS::HandleValue owner, JS::HandleValue target);
void dropScriptValueAtRoot(JS::HandleValue target);
