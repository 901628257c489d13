// sys.localStorage: a string key-value store in the engine's local-storage database, the file
// "jsb.sqlite" of the game's writable folder, opened at every start of the script engine (the
// runtime closes it at teardown).
#include <js/PropertyAndElement.h>
#include <js/String.h>
#include <mozilla/Range.h>

#include <string>

#include "ScriptingCore.h"
#include "base/Log.h"
#include "base/StringUtils.h"
#include "js_manual_conversions.h"
#include "jsb_module_registers.h"
#include "jsb_report.h"
#include "platform/FileUtils.h"
#include "storage/LocalStorage.h"

namespace {

// Whether this start found a writable folder: without one nothing is stored, by design and
// silently; with one, a write the database refuses is a script error.
bool g_storageWanted = false;

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The stored bytes of a script string: its UTF-8 when it is well formed (the bytes every earlier
// start stored), else its generalized UTF-8, where an unpaired surrogate takes the three bytes of
// its code point. Either way every string has bytes of its own, so no two keys become one and
// values come back as they were.
void encodeStored(const std::u16string& units, std::string* out) {
    out->clear();
    out->reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t cp = units[i];
        if (isHighSurrogate(units[i]) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out->push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
}

// The reverse of encodeStored for bytes that are no UTF-8: false unless they are exactly what it
// writes (every sequence shortest, a surrogate pair only ever as one four-byte sequence).
bool decodeStored(const std::string& bytes, std::u16string* out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    out->clear();
    out->reserve(n);
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        size_t extra;
        uint32_t cp;
        uint32_t minimum;
        if (c < 0x80) {
            out->push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        if (n - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (cp < minimum || cp > 0x10FFFF) return false;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out->push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out->push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            // A lone low surrogate right after a lone high one would read back as a pair: never
            // written so (a high surrogate last in out can only have come alone).
            if (isLowSurrogate(static_cast<char16_t>(cp)) && !out->empty() && isHighSurrogate(out->back()))
                return false;
            out->push_back(static_cast<char16_t>(cp));
        }
        i += extra + 1;
    }
    return true;
}

// A key or value as jsval_to_string takes it (null and undefined the empty text, numbers and
// booleans their text, anything else a failure), in its stored bytes.
bool storedTextOf(JSContext* cx, JS::HandleValue v, std::string* out) {
    if (!v.isString()) return jsval_to_string(cx, v, out);
    JS::RootedString str(cx, v.toString());
    std::u16string units(JS_GetStringLength(str), u'\0');
    if (!JS_CopyStringChars(cx, mozilla::Range<char16_t>(units.data(), units.size()), str)) return false;
    encodeStored(units, out);
    return true;
}

// Stored bytes back to a script string: UTF-8 as it always was read; the generalized form with
// its unpaired surrogates; anything else (bytes of another writer) as before.
JS::Value storedTextToJsval(JSContext* cx, const std::string& bytes) {
    std::u16string units;
    if (engine::StringUtils::UTF8ToUTF16(bytes, units) || !decodeStored(bytes, &units))
        return string_to_jsval(cx, bytes);
    JSString* str = JS_NewUCStringCopyN(cx, units.data(), units.size());
    return str ? JS::StringValue(str) : JS::NullValue();
}

// The key of getItem and removeItem: null and undefined are the empty key, numbers and booleans
// their text.
bool keyOf(JSContext* cx, const JS::CallArgs& args, const char* native, std::string* key) {
    if (args.length() != 1) {
        jsb_report_precondition(cx, __FILE__, __LINE__, native, "Invalid number of arguments");
        return false;
    }
    if (!storedTextOf(cx, args[0], key)) {
        jsb_report_precondition(cx, __FILE__, __LINE__, native, "Error processing arguments");
        return false;
    }
    return true;
}

// A write the database refused: the stored data is as it was, and the script hears of it.
bool writeRefused(JSContext* cx, const char* native, const char* what, const std::string& why) {
    if (!g_storageWanted) return true;
    jsb_report_precondition(cx, __FILE__, __LINE__, native, "%s: %s", what, why.c_str());
    return false;
}

}  // namespace

bool JSB_localStorageGetItem(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string key;
    if (!keyOf(cx, args, __func__, &key)) return false;
    std::string value;
    if (engine::localStorageGetItem(key, &value))
        args.rval().set(storedTextToJsval(cx, value));
    else
        args.rval().setNull();
    return true;
}

bool JSB_localStorageRemoveItem(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string key;
    if (!keyOf(cx, args, __func__, &key)) return false;
    std::string why;
    if (!engine::localStorageRemoveItem(key, &why) && !writeRefused(cx, __func__, "the item cannot be removed", why))
        return false;
    args.rval().setUndefined();
    return true;
}

bool JSB_localStorageSetItem(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 2, cx, false, "Invalid number of arguments");
    std::string key, value;
    const bool keyOk = storedTextOf(cx, args[0], &key);
    const bool valueOk = storedTextOf(cx, args[1], &value);
    if (keyOk && valueOk) {
        std::string why;
        if (!engine::localStorageSetItem(key, value, &why) &&
            !writeRefused(cx, __func__, "the item cannot be stored", why))
            return false;
    } else {
        engine::log("JSB_localStorageSetItem:Error processing arguments");
    }
    args.rval().setUndefined();
    return true;
}

bool JSB_localStorageClear(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 0, cx, false, "Invalid number of arguments");
    std::string why;
    if (!engine::localStorageClear(&why) && !writeRefused(cx, __func__, "the storage cannot be cleared", why))
        return false;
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
    g_storageWanted = !folder.empty() && folder[0] == '/';
    if (!g_storageWanted) {
        engine::log("localStorage: no writable folder; nothing is stored");
        return;
    }
    engine::localStorageInit(folder + "/jsb.sqlite");
}
