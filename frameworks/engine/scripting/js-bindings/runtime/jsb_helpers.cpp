/*
 * Evaluates script text and reaches the script-side "jsb" namespace from native code. The hold and
 * drop functions filter their values, then all go through jsb_call_link, which finds the namespace
 * on the main global and calls one of its functions by name. No link is stored here: what a hold
 * or drop does is up to the script function.
 */
#include "jsb_helpers.h"

#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>

#include <cstring>
#include <string>

#include "ScriptingCore.h"

// The source must be a non-null, zero-terminated UTF-8 text that stays valid during the call,
// since it is borrowed, not copied. The returned value is not rooted, so the caller must root it
// before anything that can collect.
JS::Value evaluateStringOnObject(JSContext* cx, JS::HandleObject obj, const char* source) {
    JS::RootedValue result(cx);
    JS::CompileOptions options(cx);
    options.setFileAndLine("(string)", 1);
    JS::SourceText<mozilla::Utf8Unit> text;
    if (!text.init(cx, source, strlen(source), JS::SourceOwnership::Borrowed)) return JS::UndefinedValue();
    bool ok;
    if (!obj || JS_IsGlobalObject(obj)) {
        ok = JS::Evaluate(cx, options, text, &result);
    } else {
        // A scope chain needs the UTF-16 form of the text.
        JS::RootedString str(cx, JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(source, strlen(source))));
        // Sized in UTF-16 units, not bytes: "é" takes two bytes in the source but one unit here. A
        // failed string gives an empty buffer, and the test of str below then stops the
        // evaluation.
        std::u16string chars(str ? JS_GetStringLength(str) : 0, u'\0');
        JS::SourceText<char16_t> wide;
        JS::RootedObjectVector chain(cx);
        ok = str && JS_CopyStringChars(cx, mozilla::Range<char16_t>(chars.data(), chars.size()), str) &&
             wide.init(cx, chars.data(), chars.size(), JS::SourceOwnership::Borrowed) && chain.append(obj) &&
             JS::Evaluate(cx, chain, options, wide, &result);
    }
    if (!ok) {
        ScriptingCore::instance()->reportPendingException(cx);
        return JS::UndefinedValue();
    }
    return result;
}

// Only an undefined property is filled in. One that holds null, a number or a string is left
// alone, and out stays null.
void getOrCreateNamespaceObject(JSContext* cx, JS::HandleObject parent, const char* name, JS::MutableHandleObject out) {
    out.set(nullptr);
    JS::RootedValue v(cx);
    if (!parent || !JS_GetProperty(cx, parent, name, &v)) return;
    if (v.isUndefined()) {
        out.set(JS_NewPlainObject(cx));
        JS::RootedValue stored(cx, out ? JS::ObjectValue(*out) : JS::NullValue());
        JS_SetProperty(cx, parent, name, stored);
    } else if (v.isObject()) {
        out.set(&v.toObject());
    }
}

// An undefined "jsb" or "_root" is created on the way, so the call is given up when one of them
// holds something other than an object. With atRoot the owner argument is ignored, which is why
// the root variants pass null for it.
void jsb_call_link(const char* fn, JS::HandleValue owner, JS::HandleValue target, bool atRoot, bool withTarget) {
    ScriptingCore* core = ScriptingCore::instance();
    JSContext* cx = core->scriptContext();
    if (!cx || !core->globalObject()) return;
    JS::RootedObject global(cx, core->globalObject());
    // Property access and new objects need a current realm; entering the main global's makes the
    // namespace objects belong to it.
    JSAutoRealm ar(cx, global);
    JS::RootedObject jsb(cx);
    getOrCreateNamespaceObject(cx, global, "jsb", &jsb);
    if (!jsb) return;
    JS::RootedValue ownerValue(cx, owner);
    if (atRoot) {
        JS::RootedObject root(cx);
        getOrCreateNamespaceObject(cx, jsb, "_root", &root);
        if (!root) return;
        ownerValue.setObject(*root);
    }
    JS::RootedValueArray<2> args(cx);
    args[0].set(ownerValue);
    args[1].set(target);
    // Without a target the function receives one argument, [owner], rather than a second one that
    // is undefined.
    JS::HandleValueArray argv = withTarget ? JS::HandleValueArray(args) : JS::HandleValueArray::subarray(args, 0, 1);
    JS::RootedValue jsbValue(cx, JS::ObjectValue(*jsb)), ignored(cx);
    core->invokeMemberWithResult(jsbValue, fn, argv, &ignored);
}

void holdScriptValue(JS::HandleValue owner, JS::HandleValue target) {
    // Comparing the object addresses drops a link from an object to itself before any script is
    // called.
    if (!owner.isObject() || !target.isObject() || &owner.toObject() == &target.toObject()) return;
    jsb_call_link("registerNativeRef", owner, target, false, true);
}

void holdScriptValueAtRoot(JS::HandleValue target) {
    if (!target.isObject()) return;
    jsb_call_link("registerNativeRef", JS::NullHandleValue, target, true, true);
}

void dropScriptValue(JS::HandleValue owner, JS::HandleValue target) {
    if (!owner.isObject() || !target.isObject()) return;
    jsb_call_link("unregisterNativeRef", owner, target, false, true);
}

void dropScriptValueAtRoot(JS::HandleValue target) {
    if (!target.isObject()) return;
    jsb_call_link("unregisterNativeRef", JS::NullHandleValue, target, true, true);
}
