// Test-only natives that expose the value, container and record conversions to script tests:
// script to native conversions give a compact text of the native result (or throw with the
// conversion's failure), and native values built from a tagged description go back to script.
#include <js/Array.h>
#include <js/Conversions.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "base/__Primitives.h"
#include "js_manual_conversions.h"
#include "jsb_handle_proxies.h"
#include "jsb_proxy_registry.h"
#include "test_natives_parts.h"

namespace {

// Lets script tests run the binding's conversions in both directions and compare the results. On
// the way in, a fromJs native converts its arguments, and the text and legacyText functions mostly
// write the native result as a string. On the way out, the build functions make native values from
// tagged descriptions, and a toJs native hands the converted result back to the script. The
// handles natives do the same for raw handles wrapped in script objects. conversionFailed and
// badDescription make sure an exception is pending when a conversion or a description fails.
// defineConversionTestNatives hangs the three groups on the test object.
bool setString(JSContext* cx, JS::MutableHandleValue out, const std::string& text) {
    JSString* s = JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(text.data(), text.size()));
    if (!s) return false;
    out.setString(s);
    return true;
}

// A failed conversion: its own pending error, or a plain one.
bool conversionFailed(JSContext* cx) {
    // A native that returns false with no exception pending ends the script in a way it cannot
    // catch, so an error is supplied here. One that the conversion has already reported is kept,
    // and its message reaches the test.
    if (!JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "conversion failed");
    return false;
}

// Default stream formatting keeps six significant digits and drops trailing zeros: 2.0 gives 2,
// 1.5 gives 1.5 and 1234567 gives 1.23457e+06. Expected texts in tests have to be written in that
// form.
std::string num(double d) {
    std::ostringstream out;
    out << d;
    return out.str();
}

// ---------------------------------------------------------------------------------------------
// Engine values as compact text: double:1, string:x, [a,b], {k:v} (keys sorted), {#3:v}.

std::string text(const engine::Value& v);

// Joins the elements' texts through the Value overload, which calls back here for nested vectors.
// An empty vector gives [].
std::string text(const engine::ValueVector& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + text(v[i]);
    return s + "]";
}

// The keys are copied out and sorted, so the text does not depend on the order in which the map
// yields its entries. They compare as strings: keys 9 and 10 come out as {10:...,9:...}.
std::string text(const engine::ValueMap& m) {
    std::vector<std::string> keys;
    for (auto& e : m) keys.push_back(e.first);
    std::sort(keys.begin(), keys.end());
    std::string s = "{";
    for (size_t i = 0; i < keys.size(); ++i) s += (i ? "," : "") + keys[i] + ":" + text(m.at(keys[i]));
    return s + "}";
}

// Works like the string-keyed overload but sorts the keys as numbers, so 9 comes before 10, and
// puts # before each: {#9:...,#10:...}. The mark keeps an integer key 3 apart from a string key 3
// in the text.
std::string text(const engine::ValueMapIntKey& m) {
    std::vector<int> keys;
    for (auto& e : m) keys.push_back(e.first);
    std::sort(keys.begin(), keys.end());
    std::string s = "{";
    for (size_t i = 0; i < keys.size(); ++i)
        s += (i ? ",#" : "#") + std::to_string(keys[i]) + ":" + text(m.at(keys[i]));
    return s + "}";
}

// Writes the type along with the value, so an integer 1 (int:1) and a double 1 (double:1) differ
// in a test although script would show both as 1. Containers carry no type name, only their
// brackets, so an empty map gives {} whichever kind of key it has.
std::string text(const engine::Value& v) {
    using T = engine::Value::Type;
    switch (v.getType()) {
    case T::NONE:
        return "none";
    case T::BYTE:
        // to_string takes the byte as an integer, so 65 is written byte:65 and not as the
        // character A.
        return "byte:" + std::to_string(v.asByte());
    case T::INTEGER:
        return "int:" + std::to_string(v.asInt());
    case T::UNSIGNED:
        return "uint:" + std::to_string(v.asUnsignedInt());
    case T::FLOAT:
        return "float:" + num(v.asFloat());
    case T::DOUBLE:
        return "double:" + num(v.asDouble());
    case T::BOOLEAN:
        return v.asBool() ? "bool:true" : "bool:false";
    case T::STRING:
        return "string:" + v.asString();
    case T::VECTOR:
        return text(v.asValueVector());
    case T::MAP:
        return text(v.asValueMap());
    case T::INT_KEY_MAP:
        return text(v.asIntKeyMap());
    }
    // Reached only when the type matches no case above. With no default case in the switch, a
    // compiler can warn about a Type member that is not listed.
    return "?";
}

// Legacy containers as text; natives bound to script objects as "native".
std::string legacyText(engine::Ref* r) {
    // Null is a result like any other here: fromJsArray starts with a null pointer, so a
    // conversion that succeeds without setting it shows as null.
    if (!r) return "null";
    // Each cast gives null when the object is of another class, so the first class that matches
    // decides the text.
    if (auto* s = dynamic_cast<engine::__String*>(r)) return "string:" + s->getString();
    if (auto* d = dynamic_cast<engine::__Double*>(r)) return "double:" + num(d->getValue());
    if (auto* i = dynamic_cast<engine::__Integer*>(r)) return "int:" + std::to_string(i->getValue());
    if (auto* b = dynamic_cast<engine::__Bool*>(r)) return b->getValue() ? "bool:true" : "bool:false";
    if (auto* a = dynamic_cast<engine::__Array*>(r)) {
        std::string s = "[";
        for (size_t i = 0; i < a->count(); ++i) s += (i ? "," : "") + legacyText(a->getObjectAtIndex(i));
        return s + "]";
    }
    if (auto* d = dynamic_cast<engine::__Dictionary*>(r)) {
        std::string s = "{";
        bool first = true;
        // Entries come in the order elements() gives them, not sorted as for a ValueMap. An entry
        // with the integer key 3 is written #3:..., one with the string key 3 is written 3:....
        for (auto& e : d->elements()) {
            s += (first ? "" : ",") + (e.intKeyed ? "#" + std::to_string(e.intKey) : e.strKey) + ":" +
                 legacyText(e.object);
            first = false;
        }
        return s + "}";
    }
    // What is left matched none of the classes above. An object with a proxy gives native, one
    // without gives ref.
    return proxyForRef(r) ? "native" : "ref";
}

// ---------------------------------------------------------------------------------------------
// Tagged descriptions of engine values: ["int", 3], ["uint", 5], ["byte", 1], ["float", 1.5],
// ["double", 2], ["bool", true], ["string", "x"], ["none"], ["vector", [d...]], ["map", {k: d}],
// ["intmap", [[k, d]...]].

bool element(JSContext* cx, JS::HandleObject arr, uint32_t i, JS::MutableHandleValue out) {
    // An index past the end reads as undefined and is not an error, which is why a one-item
    // description such as ["none"] gets past the payload read in buildValue.
    return JS_GetElement(cx, arr, i, out);
}

// Declared ahead because the container builders below call it for each item, while it calls them
// for nested containers.
bool buildValue(JSContext* cx, JS::HandleValue desc, engine::Value* out);

// Reads a list of descriptions, not of plain values: [["int", 1], ["bool", true]] gives two
// entries. The first bad item ends the build with false; entries added before it stay in out, so
// callers must not use out after a failure.
bool buildVector(JSContext* cx, JS::HandleValue list, engine::ValueVector* out) {
    if (!list.isObject()) return false;
    JS::RootedObject arr(cx, &list.toObject());
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, arr, &length)) return false;
    JS::RootedValue d(cx);
    for (uint32_t i = 0; i < length; ++i) {
        engine::Value v;
        if (!element(cx, arr, i, &d) || !buildValue(cx, d, &v)) return false;
        out->push_back(std::move(v));
    }
    return true;
}

// Builds one entry for each key of a script object whose values are descriptions: {a: ["int", 1]}
// gives a mapped to the integer 1. An entry already in out under the same key is replaced, and
// other entries are left alone.
bool buildMap(JSContext* cx, JS::HandleValue map, engine::ValueMap* out) {
    if (!map.isObject()) return false;
    JS::RootedObject obj(cx, &map.toObject());
    JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
    // Collects the object's own enumerable keys; inherited properties and symbols are not among
    // them.
    if (!JS_Enumerate(cx, obj, &ids)) return false;
    JS::RootedId id(cx);
    JS::RootedValue key(cx), d(cx);
    for (size_t i = 0; i < ids.length(); ++i) {
        id = ids[i];
        std::string name;
        engine::Value v;
        if (!JS_IdToValue(cx, id, &key) || !JS_GetPropertyById(cx, obj, id, &d)) return false;
        // A property id can be an integer and not a string, as for the key in {3: d}. Going
        // through a value and ToString gives the text "3" in both cases.
        JS::RootedString s(cx, JS::ToString(cx, key));
        if (!s) return false;
        JS::RootedValue keyText(cx, JS::StringValue(s));
        if (!jsval_to_string(cx, keyText, &name)) return false;
        if (!buildValue(cx, d, &v)) return false;
        (*out)[name] = std::move(v);
    }
    return true;
}

// Takes pairs rather than an object because property names in script are strings, while here the
// key is a number. Keys go through ToInt32, so 3, 3.7 and "3" all become 3, and of two pairs with
// the same key the later one wins.
bool buildIntMap(JSContext* cx, JS::HandleValue list, engine::ValueMapIntKey* out) {
    if (!list.isObject()) return false;
    JS::RootedObject arr(cx, &list.toObject());
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, arr, &length)) return false;
    JS::RootedValue pair(cx), k(cx), d(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!element(cx, arr, i, &pair) || !pair.isObject()) return false;
        JS::RootedObject p(cx, &pair.toObject());
        int32_t key = 0;
        engine::Value v;
        // The steps run from left to right and stop at the first failure, so k and d are fetched
        // before they are converted.
        if (!element(cx, p, 0, &k) || !element(cx, p, 1, &d) || !JS::ToInt32(cx, k, &key) || !buildValue(cx, d, &v))
            return false;
        (*out)[key] = std::move(v);
    }
    return true;
}

// Reads the tag and the payload, then picks the native type by the tag. Nested containers are
// built in a local first, so out is written only when the whole description is good and a failure
// leaves it as it was.
bool buildValue(JSContext* cx, JS::HandleValue desc, engine::Value* out) {
    if (!desc.isObject()) return false;
    JS::RootedObject arr(cx, &desc.toObject());
    JS::RootedValue tag(cx), payload(cx);
    std::string t;
    if (!element(cx, arr, 0, &tag) || !element(cx, arr, 1, &payload) || !jsval_to_string(cx, tag, &t)) return false;
    // A payload that is not a number counts as 0 and does not fail: ["int"] and ["int", "3"] both
    // give the integer 0. The integer casts below drop the fraction, so ["int", 3.9] gives 3.
    double d = payload.isNumber() ? payload.toNumber() : 0;
    if (t == "none")
        *out = engine::Value();
    else if (t == "int")
        *out = engine::Value(static_cast<int>(d));
    else if (t == "uint")
        *out = engine::Value(static_cast<unsigned int>(d));
    else if (t == "byte")
        *out = engine::Value(static_cast<unsigned char>(d));
    else if (t == "float")
        *out = engine::Value(static_cast<float>(d));
    else if (t == "double")
        *out = engine::Value(d);
    else if (t == "bool")
        *out = engine::Value(JS::ToBoolean(payload));
    else if (t == "string") {
        std::string s;
        if (!jsval_to_string(cx, payload, &s)) return false;
        *out = engine::Value(s);
    } else if (t == "vector") {
        // The finished container is moved into the Value, which spares a copy of everything nested
        // in it at each level.
        engine::ValueVector v;
        if (!buildVector(cx, payload, &v)) return false;
        *out = engine::Value(std::move(v));
    } else if (t == "map") {
        engine::ValueMap m;
        if (!buildMap(cx, payload, &m)) return false;
        *out = engine::Value(std::move(m));
    } else if (t == "intmap") {
        engine::ValueMapIntKey m;
        if (!buildIntMap(cx, payload, &m)) return false;
        *out = engine::Value(std::move(m));
    } else {
        // An unknown tag sets no exception of its own; the native that started the build supplies
        // one through badDescription.
        return false;
    }
    return true;
}

// The counterpart of conversionFailed for the test's own input. Its message tells a mistake in a
// description from a failure of the conversion being tested.
bool badDescription(JSContext* cx) {
    if (!JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "bad value description");
    return false;
}

// ---------------------------------------------------------------------------------------------
// __test.fromJs.*: script to native, as text

bool fromJsValue(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Starts from a marked value, so a conversion that reports success without writing its output
    // can be seen in the text.
    engine::Value out("unchanged");
    if (!jsval_to_Value(cx, args.get(0), &out)) return conversionFailed(cx);
    return setString(cx, args.rval(), text(out));
}

bool fromJsValueVector(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::ValueVector out;
    // out starts empty, so the text holds just what the conversion put there.
    if (!jsval_to_ValueVector(cx, args.get(0), &out)) return conversionFailed(cx);
    return setString(cx, args.rval(), text(out));
}

// (value[, existing map description]): the existing entries show that keys already there stay.
bool fromJsValueMap(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::ValueMap out;
    // argc is checked first because args[1] exists only when a second argument was passed. With
    // {a: ["int", 1]} as the existing map, an entry that is kept shows as a:int:1, whatever the
    // script value holds for a.
    if (argc > 1 && !buildMap(cx, args[1], &out)) return badDescription(cx);
    if (!jsval_to_ValueMap(cx, args.get(0), &out)) return conversionFailed(cx);
    return setString(cx, args.rval(), text(out));
}

bool fromJsIntKeyMap(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::ValueMapIntKey out;
    if (!jsval_to_IntKeyMap(cx, args.get(0), &out)) return conversionFailed(cx);
    return setString(cx, args.rval(), text(out));
}

// Converts the whole argument list and not one array argument, so args(1, 2) hands two values to
// the conversion.
bool fromJsArgs(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::ValueVector out;
    if (!jsval_args_to_ValueVector(cx, args.array(), argc, &out)) return conversionFailed(cx);
    return setString(cx, args.rval(), text(out));
}

bool fromJsArray(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::__Array* out = nullptr;
    if (!jsval_to_Array(cx, args.get(0), &out)) return conversionFailed(cx);
    return setString(cx, args.rval(), legacyText(out));
}

// out starts as an empty dictionary and not as null, so a conversion that succeeds without writing
// it would show as {}.
bool fromJsDictionary(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::__Dictionary* out = engine::__Dictionary::create();  // must be overwritten
    if (!jsval_to_Dictionary(cx, args.get(0), &out)) return conversionFailed(cx);
    return setString(cx, args.rval(), legacyText(out));
}

// The legacy form of fromJsArgs: the call's argument list, with its count, goes to the conversion
// as it stands.
bool fromJsArgsArray(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::__Array* out = nullptr;
    if (!jsval_args_to_Array(cx, args.array(), argc, &out)) return conversionFailed(cx);
    return setString(cx, args.rval(), legacyText(out));
}

// Reference count of the first element's native while the converted array holds it.
bool fromJsArrayHoldCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::__Array* out = nullptr;
    // An empty array has no first element to count, so it is reported as a failed conversion.
    // count() is reached only after the conversion has succeeded.
    if (!jsval_to_Array(cx, args.get(0), &out) || out->count() == 0) return conversionFailed(cx);
    args.rval().setInt32(static_cast<int>(out->getObjectAtIndex(0)->getReferenceCount()));
    return true;
}

// Starts from a definition whose every field is marked, so that untouched fields show.
bool fromJsFontDefinition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::FontDefinition def;
    // The marks are set before the conversion runs, so a field it does not write keeps its mark in
    // the text. alignment and vertAlignment start with what the FontDefinition constructor gives
    // them.
    def.fontName = "Marked";
    def.fontSize = 7;
    def.dimensions = engine::Size(7, 9);
    def.fontFillColor = engine::Color3B(1, 2, 3);
    def.fontAlpha = 77;
    def.shadow.shadowEnabled = true;
    def.shadow.shadowOffset = engine::Size(-1, -1);
    def.shadow.shadowBlur = 9;
    def.shadow.shadowOpacity = 9;
    def.stroke.strokeEnabled = true;
    def.stroke.strokeColor = engine::Color3B(4, 5, 6);
    def.stroke.strokeAlpha = 66;
    def.stroke.strokeSize = 9;
    def.enableWrap = false;
    if (!jsval_to_FontDefinition(cx, args.get(0), &def)) return conversionFailed(cx);
    // to_string writes each channel as a number, where streaming a byte type directly would write
    // a character.
    auto colour = [](const engine::Color3B& c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    };
    std::ostringstream out;
    // When none of the marked fields is touched, the text holds name=Marked size=7, then
    // fill=1,2,3 dim=7x9 shadow=on:-1,-1:9:9 stroke=on:4,5,6:9 kept=77,66,nowrap. The int() casts
    // make the two alphas print as numbers even where they are stored as bytes.
    out << "name=" << def.fontName << " size=" << def.fontSize << " align=" << static_cast<int>(def.alignment) << "/"
        << static_cast<int>(def.vertAlignment) << " fill=" << colour(def.fontFillColor)
        << " dim=" << def.dimensions.width << "x" << def.dimensions.height
        << " shadow=" << (def.shadow.shadowEnabled ? "on" : "off") << ":" << def.shadow.shadowOffset.width << ","
        << def.shadow.shadowOffset.height << ":" << def.shadow.shadowBlur << ":" << def.shadow.shadowOpacity
        << " stroke=" << (def.stroke.strokeEnabled ? "on" : "off") << ":" << colour(def.stroke.strokeColor) << ":"
        << def.stroke.strokeSize << " kept=" << int(def.fontAlpha) << "," << int(def.stroke.strokeAlpha) << ","
        << (def.enableWrap ? "wrap" : "nowrap");
    return setString(cx, args.rval(), out.str());
}

bool fromJsResourceData(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The old values serve as marks: a field that the conversion skips shows up in the text as 99,
    // old or oldp.
    engine::ResourceData data(99, "old", "oldp");
    if (!jsval_to_ResourceData(cx, args.get(0), &data)) return conversionFailed(cx);
    return setString(cx, args.rval(), std::to_string(data.type) + "|" + data.file + "|" + data.plist);
}

// ---------------------------------------------------------------------------------------------
// __test.toJs.*: native to script

bool toJsValue(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Value v;
    // A missing argument reads as undefined, which buildValue refuses, so a call without a
    // description throws.
    if (!buildValue(cx, args.get(0), &v)) return badDescription(cx);
    args.rval().set(Value_to_jsval(cx, v));
    return true;
}

// Skips buildValue and its tag: the argument is the bare list [d...], without the ["vector", ...]
// around it that toJsValue needs.
bool toJsValueVector(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::ValueVector v;
    if (!buildVector(cx, args.get(0), &v)) return badDescription(cx);
    args.rval().set(ValueVector_to_jsval(cx, v));
    return true;
}

// As with the vector, the argument is the bare object {k: d}, without a tag. Its values are still
// full descriptions.
bool toJsValueMap(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::ValueMap v;
    if (!buildMap(cx, args.get(0), &v)) return badDescription(cx);
    args.rval().set(ValueMap_to_jsval(cx, v));
    return true;
}

// Expects the pair list that buildIntMap reads, [[k, d]...], and not an object.
bool toJsIntKeyMap(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::ValueMapIntKey v;
    if (!buildIntMap(cx, args.get(0), &v)) return badDescription(cx);
    args.rval().set(IntKeyMap_to_jsval(cx, v));
    return true;
}

// A value nested deeper than any conversion walks: [[[...]]] of the given depth.
bool toJsDeepVector(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int32_t depth = 0;
    if (!JS::ToInt32(cx, args.get(0), &depth)) return false;
    engine::Value v(1);
    // Wraps the value from the inside out in a loop, so building needs no recursion: depth 0 gives
    // 1, depth 1 gives [1] and depth 3 gives [[[1]]]. A negative depth also gives 1.
    for (int i = 0; i < depth; ++i) v = engine::Value(engine::ValueVector{v});
    args.rval().set(Value_to_jsval(cx, v));
    return true;
}

// Legacy descriptions: ["array", [d...]], ["dict", [[key, d]...]] (a number key is an integer
// key), ["string", s], ["double", n], ["float", n], ["int", n], ["bool", b], ["object", bound
// object], ["opaque"] (a native of no registered class), ["self"] (the enclosing array).
struct Opaque : engine::Ref {};

// Makes the legacy object that a description stands for, calling itself for the items of arrays
// and dictionaries. enclosing is the array being filled at the moment, or null at the top and
// inside a dictionary. Null is returned for a description that cannot be used, without an
// exception of its own in every case.
engine::Ref* buildLegacy(JSContext* cx, JS::HandleValue desc, engine::__Array* enclosing) {
    if (!desc.isObject()) return nullptr;
    JS::RootedObject arr(cx, &desc.toObject());
    JS::RootedValue tag(cx), payload(cx);
    std::string t;
    if (!element(cx, arr, 0, &tag) || !element(cx, arr, 1, &payload) || !jsval_to_string(cx, tag, &t)) return nullptr;
    // As in buildValue, a payload that is not a number counts as 0 for the numeric tags.
    double d = payload.isNumber() ? payload.toNumber() : 0;
    if (t == "string") {
        std::string s;
        jsval_to_string(cx, payload, &s);
        return engine::__String::create(s);
    }
    if (t == "double") return engine::__Double::create(d);
    if (t == "float") return engine::__Float::create(static_cast<float>(d));
    if (t == "int") return engine::__Integer::create(static_cast<int>(d));
    if (t == "bool") return engine::__Bool::create(JS::ToBoolean(payload));
    // Hands back the innermost array under construction, which is how an array gets to contain
    // itself. Directly inside a dictionary, or at the top, enclosing is null and so is the result.
    if (t == "self") return enclosing;
    if (t == "opaque") {
        // new gives the object a reference that nobody here would release; autorelease passes it
        // to the pool, so the caller can use the pointer without owning it.
        auto* o = new Opaque();
        o->autorelease();
        return o;
    }
    if (t == "newTouch") {  // a native of a registered class that has no script object yet
        return newUnboundTestTouch(static_cast<int>(d));
    }
    if (t == "object") {
        if (!payload.isObject()) return nullptr;
        JS::RootedObject obj(cx, &payload.toObject());
        // Takes the native behind an existing script object and makes no new one. No reference is
        // added here, and an object without a proxy gives null.
        JSNativeProxy* proxy = proxyForJSObject(obj);
        return proxy ? static_cast<engine::Ref*>(proxy->native) : nullptr;
    }
    // The tags handled below need a list as payload, so anything that is not an object ends here,
    // an unknown tag included.
    if (!payload.isObject()) return nullptr;
    JS::RootedObject list(cx, &payload.toObject());
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, list, &length)) return nullptr;
    JS::RootedValue item(cx);
    if (t == "array") {
        engine::__Array* a = engine::__Array::create();
        for (uint32_t i = 0; i < length; ++i) {
            if (!element(cx, list, i, &item)) return nullptr;
            // Passing a as the enclosing array is what makes ["self"] work: ["array", [["self"]]]
            // gives an array whose one element is itself.
            a->addObject(buildLegacy(cx, item, a));
        }
        return a;
    }
    if (t == "dict") {
        engine::__Dictionary* dict = engine::__Dictionary::create();
        JS::RootedValue key(cx), value(cx);
        for (uint32_t i = 0; i < length; ++i) {
            if (!element(cx, list, i, &item) || !item.isObject()) return nullptr;
            JS::RootedObject pair(cx, &item.toObject());
            if (!element(cx, pair, 0, &key) || !element(cx, pair, 1, &value)) return nullptr;
            engine::Ref* object = buildLegacy(cx, value, nullptr);
            // The key's script type picks the setObject overload: [3, d] is stored under the
            // integer 3, while ["3", d] is stored under the string 3. A fraction in a number key
            // is dropped.
            if (key.isNumber()) {
                dict->setObject(object, static_cast<intptr_t>(key.toNumber()));
            } else {
                std::string k;
                jsval_to_string(cx, key, &k);
                dict->setObject(object, k);
            }
        }
        return dict;
    }
    return nullptr;
}

bool toJsLegacy(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Ref* built = buildLegacy(cx, args.get(0), nullptr);
    // Only a container is accepted at the top. A boxed value such as ["string", "x"] fails both
    // casts, as does a null from buildLegacy, and both end as a bad description.
    if (auto* a = dynamic_cast<engine::__Array*>(built)) {
        // The conversion has to come before the array is emptied, since it reads the elements.
        args.rval().set(Array_to_jsval(cx, a));
        a->removeAllObjects();  // a self-containing array would never be freed otherwise
    } else if (auto* d = dynamic_cast<engine::__Dictionary*>(built)) {
        args.rval().set(Dictionary_to_jsval(cx, d));
    } else {
        return badDescription(cx);
    }
    return true;
}

// Gives both container conversions a null pointer and returns the two results as one array, the
// one for the array at index 0 and the one for the dictionary at index 1.
bool toJsNullLegacy(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject out(cx, JS::NewArrayObject(cx, 0));
    if (!out) return false;
    JS::RootedValue v(cx, Array_to_jsval(cx, nullptr));
    JS_SetElement(cx, out, 0, v);
    v.set(Dictionary_to_jsval(cx, nullptr));
    JS_SetElement(cx, out, 1, v);
    args.rval().setObject(*out);
    return true;
}

// (value): jsval_to_FontDefinition then TextDefinition_to_jsval.
bool toJsTextDefinition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Unlike in fromJsFontDefinition no marks are set, so a field that the first conversion does
    // not write goes into the second with the value of a new FontDefinition.
    engine::FontDefinition def;
    if (!jsval_to_FontDefinition(cx, args.get(0), &def)) return conversionFailed(cx);
    args.rval().set(TextDefinition_to_jsval(cx, def));
    return true;
}

// A missing argument reads as undefined, which ToNumber turns into NaN without an error. False
// means that the conversion threw, as it does for a symbol.
bool numberArg(JSContext* cx, const JS::CallArgs& args, unsigned i, double* out) {
    return JS::ToNumber(cx, args.get(i), out);
}

// Uses the binding's own string conversion, so its rules decide which values are accepted.
bool stringArg(JSContext* cx, const JS::CallArgs& args, unsigned i, std::string* out) {
    return jsval_to_string(cx, args.get(i), out);
}

// Takes the fields as plain arguments in the order type, file, plist, and fills the struct before
// the one conversion being tested runs.
bool toJsResourceData(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    double type = 0;
    engine::ResourceData data;
    if (!numberArg(cx, args, 0, &type) || !stringArg(cx, args, 1, &data.file) || !stringArg(cx, args, 2, &data.plist))
        return false;
    data.type = static_cast<int>(type);
    args.rval().set(ResourceData_to_jsval(cx, data));
    return true;
}

// The arguments are md5, path, compressed, size and downloadState, in that order.
bool toJsManifestAsset(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::extension::ManifestAsset asset;
    double size = 0, state = 0;
    if (!stringArg(cx, args, 0, &asset.md5) || !stringArg(cx, args, 1, &asset.path) || !numberArg(cx, args, 3, &size) ||
        !numberArg(cx, args, 4, &state))
        return false;
    // Argument 2 is read apart from the others because ToBoolean cannot fail and needs no check.
    asset.compressed = JS::ToBoolean(args.get(2));
    asset.size = static_cast<float>(size);
    asset.downloadState = static_cast<int>(state);
    args.rval().set(ManifestAsset_to_jsval(cx, asset));
    return true;
}

// The four arguments are size, type, vertexAttrib and attribSizeBytes. All are read as doubles
// before the struct is made, so the first one that throws ends the call.
bool toJsMeshVertexAttrib(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    double n[4] = {0, 0, 0, 0};
    for (unsigned i = 0; i < 4; ++i)
        if (!numberArg(cx, args, i, &n[i])) return false;
    engine::MeshVertexAttrib attrib;
    attrib.size = static_cast<int>(n[0]);
    attrib.type = static_cast<unsigned int>(n[1]);
    attrib.vertexAttrib = static_cast<int>(n[2]);
    attrib.attribSizeBytes = static_cast<int>(n[3]);
    args.rval().set(MeshVertexAttrib_to_jsval(cx, attrib));
    return true;
}

// The arguments are location, size, type and name; the three numbers are read first and the string
// last.
bool toJsUniform(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    double n[3] = {0, 0, 0};
    for (unsigned i = 0; i < 3; ++i)
        if (!numberArg(cx, args, i, &n[i])) return false;
    engine::Uniform uniform;
    uniform.location = static_cast<int>(n[0]);
    uniform.size = static_cast<int>(n[1]);
    uniform.type = static_cast<unsigned int>(n[2]);
    if (!stringArg(cx, args, 3, &uniform.name)) return false;
    args.rval().set(Uniform_to_jsval(cx, uniform));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Physics handles: a class of handle objects like the physics module's (they borrow or own a
// handle; the finalizer drops the record and the table entry).

void handleFinalize(JS::GCContext*, JSObject* obj) {
    // An object that never got a record has nothing to undo. For the others the table entry goes
    // first, because the handle is read from the record that the next call deletes.
    if (CHandleProxy* proxy = getCHandleProxy(obj)) {
        unmapHandle(proxy->handle);  // each test handle has one object
        deleteCHandleProxy(obj);
    }
}

// The seventh entry is the finalize hook; all the other hooks are left out.
const JSClassOps handleOps = {nullptr, nullptr,        nullptr, nullptr, nullptr,
                              nullptr, handleFinalize, nullptr, nullptr, nullptr};
// Foreground finalization keeps handleFinalize on the main thread, so it does not run beside
// natives that use the same handle table.
const JSClass handleClass = {"TestHandle", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE, &handleOps};

// Turns a number into a handle: 16 becomes a pointer with the address 16. It serves only as an
// identity, and nothing here reads the memory it points to.
bool handleToJs(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    double n = 0;
    if (!JS::ToNumber(cx, args.get(0), &n)) return false;
    // The class is marked on each call, before an object of that class is asked for.
    markHandleClass(&handleClass);
    JS::RootedObject proto(cx, JS_NewPlainObject(cx));
    if (!proto) return false;
    args.rval().set(
        c_class_handle_to_jsval(cx, reinterpret_cast<void*>(static_cast<uintptr_t>(n)), proto, &handleClass));
    return true;
}

// (value): [handle as a number, the record's flags]; throws when the conversion fails.
bool handleFromJs(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    void* handle = nullptr;
    CHandleProxy* record = nullptr;
    if (!jsval_to_c_class(cx, args.get(0), &handle, &record)) return conversionFailed(cx);
    void* again = nullptr;
    // Converts the same value again without asking for the record, which covers the call with a
    // null record pointer. Both ways have to give the same handle, or the test sees a failed
    // conversion.
    if (!jsval_to_c_class(cx, args.get(0), &again, nullptr) || again != handle) return conversionFailed(cx);
    JS::RootedObject out(cx, JS::NewArrayObject(cx, 0));
    if (!out) return false;
    // The pointer goes back as a number, the reverse of handleToJs: a handle made from 16 reads as
    // 16. A double holds such integers exactly up to 2^53.
    JS::RootedValue v(cx, JS::NumberValue(static_cast<double>(reinterpret_cast<uintptr_t>(handle))));
    JS_SetElement(cx, out, 0, v);
    // -1 stands for a conversion that succeeded but gave no record.
    v.setInt32(record ? record->flags : -1);
    JS_SetElement(cx, out, 1, v);
    args.rval().setObject(*out);
    return true;
}

// Fills a new object with the functions and only then stores it on test under the given name. If
// either step before that fails, test does not get the name at all.
void defineOn(JSContext* cx, JS::HandleObject test, const char* name, const JSFunctionSpec* fns) {
    JS::RootedObject ns(cx, JS_NewPlainObject(cx));
    if (!ns || !JS_DefineFunctions(cx, ns, fns)) return;
    JS::RootedValue v(cx, JS::ObjectValue(*ns));
    JS_SetProperty(cx, test, name, v);
}

}  // namespace

// Publishes the groups as test.fromJs, test.toJs and test.handles. A native added above can be
// called from script only once it has an entry in one of these tables, and each table has to end
// with JS_FS_END, which is how JS_DefineFunctions finds its end.
void defineConversionTestNatives(JSContext* cx, JS::HandleObject test) {
    // The number after each function is just the length that script sees, not a limit: args and
    // argsArray declare 0 and still receive every argument passed.
    static const JSFunctionSpec fromJs[] = {JS_FN("value", fromJsValue, 1, 0),
                                            JS_FN("valueVector", fromJsValueVector, 1, 0),
                                            JS_FN("valueMap", fromJsValueMap, 2, 0),
                                            JS_FN("intKeyMap", fromJsIntKeyMap, 1, 0),
                                            JS_FN("args", fromJsArgs, 0, 0),
                                            JS_FN("array", fromJsArray, 1, 0),
                                            JS_FN("dictionary", fromJsDictionary, 1, 0),
                                            JS_FN("argsArray", fromJsArgsArray, 0, 0),
                                            JS_FN("arrayHoldCount", fromJsArrayHoldCount, 1, 0),
                                            JS_FN("fontDefinition", fromJsFontDefinition, 1, 0),
                                            JS_FN("resourceData", fromJsResourceData, 1, 0),
                                            JS_FS_END};
    static const JSFunctionSpec toJs[] = {JS_FN("value", toJsValue, 1, 0),
                                          JS_FN("valueVector", toJsValueVector, 1, 0),
                                          JS_FN("valueMap", toJsValueMap, 1, 0),
                                          JS_FN("intKeyMap", toJsIntKeyMap, 1, 0),
                                          JS_FN("deepVector", toJsDeepVector, 1, 0),
                                          JS_FN("legacy", toJsLegacy, 1, 0),
                                          JS_FN("nullLegacy", toJsNullLegacy, 0, 0),
                                          JS_FN("textDefinition", toJsTextDefinition, 1, 0),
                                          JS_FN("resourceData", toJsResourceData, 3, 0),
                                          JS_FN("manifestAsset", toJsManifestAsset, 5, 0),
                                          JS_FN("meshVertexAttrib", toJsMeshVertexAttrib, 4, 0),
                                          JS_FN("uniform", toJsUniform, 4, 0),
                                          JS_FS_END};
    static const JSFunctionSpec handles[] = {JS_FN("toJs", handleToJs, 1, 0), JS_FN("fromJs", handleFromJs, 1, 0),
                                             JS_FS_END};
    defineOn(cx, test, "fromJs", fromJs);
    defineOn(cx, test, "toJs", toJs);
    defineOn(cx, test, "handles", handles);
}
