// sys.localStorage: a string key-value store in the engine's local-storage database, the file
// "jsb.sqlite" of the game's writable folder, opened at every start of the script engine (the
// runtime closes it at teardown).
#include <js/PropertyAndElement.h>

#include <string>

#include "ScriptingCore.h"
#include "base/Log.h"
#include "js_manual_conversions.h"
#include "jsb_module_registers.h"
#include "jsb_report.h"
#include "platform/FileUtils.h"
#include "storage/LocalStorage.h"

namespace {

// The key of getItem and removeItem: null and undefined are the empty key, numbers and booleans
// their text.
bool keyOf(JSContext* cx, const JS::CallArgs& args, const char* native, std::string* key) {
    if (args.length() != 1) {
        jsb_report_precondition(cx, __FILE__, __LINE__, native, "Invalid number of arguments");
        return false;
    }
    if (!jsval_to_string(cx, args[0], key)) {
        jsb_report_precondition(cx, __FILE__, __LINE__, native, "Error processing arguments");
        return false;
    }
    return true;
}

}  // namespace

bool JSB_localStorageGetItem(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string key;
    if (!keyOf(cx, args, __func__, &key)) return false;
    std::string value;
    if (engine::localStorageGetItem(key, &value))
        args.rval().set(string_to_jsval(cx, value));
    else
        args.rval().setNull();
    return true;
}

bool JSB_localStorageRemoveItem(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string key;
    if (!keyOf(cx, args, __func__, &key)) return false;
    engine::localStorageRemoveItem(key);
    args.rval().setUndefined();
    return true;
}

bool JSB_localStorageSetItem(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 2, cx, false, "Invalid number of arguments");
    std::string key, value;
    const bool keyOk = jsval_to_string(cx, args[0], &key);
    const bool valueOk = jsval_to_string(cx, args[1], &value);
    if (keyOk && valueOk)
        engine::localStorageSetItem(key, value);
    else
        engine::log("JSB_localStorageSetItem:Error processing arguments");
    args.rval().setUndefined();
    return true;
}

bool JSB_localStorageClear(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 0, cx, false, "Invalid number of arguments");
    engine::localStorageClear();
    args.rval().setUndefined();
    return true;
}

void jsb_localstorage_register_module(JSContext* cx, JS::HandleObject global) {
    // A new sys and sys.localStorage at every start, over the same stored data.
    JS::RootedObject sys(cx, JS_NewPlainObject(cx));
    JS::RootedObject storage(cx, JS_NewPlainObject(cx));
    if (!sys || !storage) return;
    JS::RootedValue v(cx, JS::ObjectValue(*sys));
    JS_SetProperty(cx, global, "sys", v);
    v.setObject(*storage);
    JS_SetProperty(cx, sys, "localStorage", v);
    constexpr unsigned kFlags = JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT;
    JS_DefineFunction(cx, storage, "getItem", JSB_localStorageGetItem, 1, kFlags);
    JS_DefineFunction(cx, storage, "removeItem", JSB_localStorageRemoveItem, 1, kFlags);
    JS_DefineFunction(cx, storage, "setItem", JSB_localStorageSetItem, 2, kFlags);
    JS_DefineFunction(cx, storage, "clear", JSB_localStorageClear, 0, kFlags);

    // The database is a file of the writable folder and of no other: without one nothing opens.
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    if (folder.empty() || folder[0] != '/') {
        engine::log("localStorage: no writable folder; nothing is stored");
        return;
    }
    engine::localStorageInit(folder + "/jsb.sqlite");
}
