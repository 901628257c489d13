/*
 * Carries dynamic engine values, the older reference-counted containers, text styles, small
 * records and native handles between script and C++. Container conversions recurse through one
 * another: valueToJsval and valueRule handle engine values, legacyElementToJsval and
 * legacyElementFromJs the older containers. They share the static Walk state, so an entry function
 * calls beginWalk first and then opens a NestingGuard for each container level. After a nested
 * failure, hardFailure separates an element that can be left out from an error that must end the
 * whole walk.
 */
#include <js/Array.h>
#include <js/Conversions.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "base/StringUtils.h"
#include "base/__Primitives.h"
#include "js_manual_conversions.h"
#include "js_manual_conversions_detail.h"
#include "jsb_handle_proxies.h"
#include "jsb_native_objects.h"
#include "jsb_report.h"

using jsb_conv::numberValue;
using jsb_conv::toNumber;
using jsb_conv::truncToInt32;

namespace {

// Depth of the current container walk. Self-containing data would otherwise recurse until the
// native stack ends (and a container holding itself twice would take exponential time): past the
// limit the walk stops, and every level above it gives up at once.
struct Walk {
    // Counts the container levels now open over all nested conversions, in both directions. It has
    // no locking, so conversions must not run on two threads at once.
    static inline int depth = 0;
    // Stays set while the levels unwind so that each of them sees the failure. beginWalk clears
    // it, and only when depth is back at 0.
    static inline bool tooDeep = false;
};

// Counts one container level for as long as its scope lasts. The code that makes one must test
// tooDeep before it touches the container's contents.
class NestingGuard {
public:
    // cx given: script to native, the error is raised there.
    explicit NestingGuard(JSContext* cx) {
        // The count goes up even past the limit because the destructor lowers it unconditionally.
        // Exactly kJsbMaxValueNesting open levels are accepted and the next one trips. Testing the
        // flag limits the report to once per walk, and an exception that is already pending is
        // kept as the first cause.
        if (++Walk::depth > kJsbMaxValueNesting && !Walk::tooDeep) {
            Walk::tooDeep = true;
            if (cx && !JS_IsExceptionPending(cx))
                JS_ReportErrorUTF8(cx, "value nested too deeply (more than %d levels)", kJsbMaxValueNesting);
        }
    }
    ~NestingGuard() { --Walk::depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    // True for all levels of a walk once one of them has passed the limit, not just for the level
    // that did.
    bool tooDeep() const { return Walk::tooDeep; }
};

// Called first by every conversion that walks containers: a new walk starts afresh.
void beginWalk() {
    // Nested containers come back through the public functions and so reach this line again. depth
    // is then above 0, and a flag raised further down survives until the outermost level has
    // closed.
    if (Walk::depth == 0) Walk::tooDeep = false;
}

bool isArray(JSContext* cx, JS::HandleObject obj, bool* result) {
    *result = false;
    // The return value says whether the test itself worked; *result says whether the object is an
    // array. Callers have to look at both.
    return JS::IsArrayObject(cx, obj, result);
}

// A failure the caller must pass up: a script exception, or a walk that went too deep.
bool hardFailure(JSContext* cx) { return JS_IsExceptionPending(cx) || Walk::tooDeep; }

// ---------------------------------------------------------------------------------------------
// Engine values to script

JS::Value valueToJsval(JSContext* cx, const engine::Value& v, bool inContainer);

JS::Value vectorToJsval(JSContext* cx, const engine::ValueVector& v) {
    NestingGuard guard(nullptr);
    if (guard.tooDeep()) return JS::NullValue();
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return JS::NullValue();
    JS::RootedValue element(cx);
    uint32_t i = 0;
    for (const engine::Value& value : v) {
        element = valueToJsval(cx, value, true);
        // A null returned past the limit means that the walk was cut short, not that the element
        // is null, so the partly filled array is dropped instead of being stored into further.
        if (Walk::tooDeep) return JS::NullValue();
        if (!JS_SetElement(cx, array, i++, element)) {
            // A failed store ends the list early: the elements stored so far are returned and no
            // exception is left pending.
            JS_ClearPendingException(cx);
            break;
        }
    }
    return JS::ObjectValue(*array);
}

// Sets one named property of a map's array; a store that fails is skipped.
void setNamed(JSContext* cx, JS::HandleObject array, const std::string& key, JS::HandleValue value) {
    // The store takes UTF-16 with an explicit length, so names may hold non-ASCII text. A key that
    // cannot be converted loses only its own entry, and the rest of the map carries on.
    std::u16string name;
    if (!engine::StringUtils::UTF8ToUTF16(key, name)) return;  // not a valid key
    if (!JS_SetUCProperty(cx, array, name.data(), name.size(), value)) JS_ClearPendingException(cx);
}

// Serves both kinds of map, with keyText supplying the property name for a key. The result starts
// as an array of length 0, and names that are not array indices leave it at 0, which is the shape
// isMapShapedArray recognises on the way back.
template <typename Map, typename KeyText>
JS::Value mapToJsval(JSContext* cx, const Map& map, KeyText keyText) {
    NestingGuard guard(nullptr);
    if (guard.tooDeep()) return JS::NullValue();
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return JS::NullValue();
    JS::RootedValue element(cx);
    for (const auto& entry : map) {
        const std::string key = keyText(entry.first);
        // An entry with an empty key is left out before its value is converted.
        if (key.empty()) continue;
        element = valueToJsval(cx, entry.second, true);
        if (Walk::tooDeep) return JS::NullValue();
        setNamed(cx, array, key, element);
    }
    return JS::ObjectValue(*array);
}

// Scalars are converted in place and open no level. Vectors and maps go through functions that
// make their own guard, so the recursion is counted there.
JS::Value valueToJsval(JSContext* cx, const engine::Value& v, bool inContainer) {
    using Type = engine::Value::Type;
    switch (v.getType()) {
    case Type::INTEGER:
        return JS::Int32Value(v.asInt());
    case Type::FLOAT:
    case Type::DOUBLE:
        return numberValue(v.asDouble());
    case Type::BOOLEAN:
        return JS::BooleanValue(v.asBool());
    case Type::STRING:
        return string_to_jsval(cx, v.asString());
    case Type::VECTOR:
        return vectorToJsval(cx, v.asValueVector());
    case Type::MAP:
        return ValueMap_to_jsval(cx, v.asValueMap());
    case Type::INT_KEY_MAP:
        return IntKeyMap_to_jsval(cx, v.asIntKeyMap());
    default:
        // The only place where inContainer matters: a value of no listed type is undefined as an
        // element but null as a whole result.
        return inContainer ? JS::UndefinedValue() : JS::NullValue();
    }
}

// ---------------------------------------------------------------------------------------------
// Script to engine values

// The value rule. False only for a failure that ends the whole conversion; *produced tells
// whether the value gave something.
// True when an array has length 0 and own named (non-index) properties: the script form of a map.
// Clears *array for such an array. False only when reading the object failed.
bool isMapShapedArray(JSContext* cx, JS::HandleObject obj, bool* array) {
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, obj, &length)) return false;
    // An array that has elements stays a list, and named properties beside them are not carried
    // over.
    if (length != 0) return true;
    JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
    if (!JS_Enumerate(cx, obj, &ids)) return false;
    for (size_t i = 0; i < ids.length(); ++i) {
        // Array indices appear as int ids, so a single string id proves a named property. An empty
        // array without one stays a list: [] gives an empty vector, not an empty map.
        if (ids[i].isString()) {
            *array = false;
            return true;
        }
    }
    return true;
}

// Chooses the engine type for one script value and recurses through the public container functions
// for objects. Callers add an element only when *produced is set, so a true result alone does not
// mean there is a value.
bool valueRule(JSContext* cx, JS::HandleValue v, engine::Value* out, bool* produced) {
    *produced = false;
    if (v.isObject()) {
        JS::RootedObject obj(cx, &v.toObject());
        bool array = false;
        if (!isArray(cx, obj, &array)) return false;
        // A map comes to scripts as an array of length 0 with named properties: such an array goes
        // back as a map, so that what a script reads (a property list, say) can be written back whole.
        if (array && !isMapShapedArray(cx, obj, &array)) return false;
        if (array) {
            engine::ValueVector vec;
            // A nested failure with no exception and no depth overrun counts as nothing produced:
            // the element is dropped and its siblings go on. The vector is local, so a partial one
            // does not reach *out.
            if (!jsval_to_ValueVector(cx, v, &vec)) return !hardFailure(cx);
            *out = engine::Value(std::move(vec));
        } else {
            engine::ValueMap map;
            if (!jsval_to_ValueMap(cx, v, &map)) return !hardFailure(cx);
            *out = engine::Value(std::move(map));
        }
        *produced = true;
        return true;
    }
    if (v.isString()) {
        std::string text;
        if (!jsval_to_string(cx, v, &text)) return !hardFailure(cx);
        *out = engine::Value(text);
    } else if (v.isNumber()) {
        *out = engine::Value(v.toNumber());
    } else if (v.isBoolean()) {
        *out = engine::Value(v.toBoolean());
    } else {
        // null, undefined and other values with no engine form succeed without producing anything.
        return true;
    }
    *produced = true;
    return true;
}

// The own enumerable properties of an object, in the engine's order.
bool ownIds(JSContext* cx, JS::HandleObject obj, JS::MutableHandle<JS::IdVector> ids) {
    // The list is complete before the first value is read, so a getter that adds properties during
    // the walk does not lengthen it.
    return JS_Enumerate(cx, obj, ids);
}

bool idName(JSContext* cx, JS::HandleId id, std::string* name) {
    JS::RootedValue key(cx);
    if (!JS_IdToValue(cx, id, &key)) return false;
    return jsval_to_string(cx, key, name);
}

// "-5" -> -5; anything but the decimal text that the int itself prints as ("007", "+1", "1e3",
// out of range) fails.
bool parseIntKey(const std::string& text, int* key) {
    // Eleven characters is the longest text an int can have, as in "-2147483648".
    if (text.empty() || text.size() > 11) return false;
    // strtol reports overflow through errno and does not reset it, so an old error would otherwise
    // reject a good key. The separate range test matters where long is wider than int.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX) return false;
    // Printing the number back refuses texts that parse but are not the canonical form, such as
    // "007", "+1" or "-0". It also refuses a name with an embedded zero character, at which strtol
    // stops early.
    if (std::to_string(value) != text) return false;
    *key = static_cast<int>(value);
    return true;
}

// Walks an object's properties for the two map conversions; onEntry(id, value) returns false to
// end the walk with a failure.
template <typename OnEntry>
bool walkMap(JSContext* cx, JS::HandleValue v, OnEntry onEntry) {
    // null and undefined count as an empty map and succeed. Other primitives fail on the next line
    // without an exception.
    if (v.isNullOrUndefined()) return true;
    if (!v.isObject()) return false;
    NestingGuard guard(cx);
    if (guard.tooDeep()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
    if (!ownIds(cx, obj, &ids)) return false;
    JS::RootedId id(cx);
    for (size_t i = 0; i < ids.length(); ++i) {
        id = ids[i];
        if (!id.isString() && !id.isInt()) continue;  // symbols
        // A false result stops the walk at once. Entries added before it stay in the caller's map.
        if (!onEntry(id, obj)) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Legacy containers

JS::Value legacyElementToJsval(JSContext* cx, engine::Ref* element) {
    // Tested before the value classes, so an element that has a script object, or whose type is
    // registered, reaches script as that object and not as a copy of its contents.
    if (proxyForRef(element) || jsb_lookup_native_type<engine::Ref>(element)) {
        JSObject* obj =
            getOrNewRootedJSObject(cx, element, jsb_lookup_native_type<engine::Ref>(element), "engine::Ref");
        return obj ? JS::ObjectValue(*obj) : JS::UndefinedValue();
    }
    // Unregistered elements are told apart by their dynamic type. Dictionaries and arrays recurse
    // through the public functions, which count the nesting, and an unknown type becomes undefined
    // so that an array keeps its slot.
    if (auto* s = dynamic_cast<engine::__String*>(element)) return cstr_to_jsval(cx, s->getCString());
    if (auto* d = dynamic_cast<engine::__Dictionary*>(element)) return Dictionary_to_jsval(cx, d);
    if (auto* a = dynamic_cast<engine::__Array*>(element)) return Array_to_jsval(cx, a);
    if (auto* n = dynamic_cast<engine::__Double*>(element)) return numberValue(n->getValue());
    if (auto* f = dynamic_cast<engine::__Float*>(element)) return numberValue(f->getValue());
    if (auto* i = dynamic_cast<engine::__Integer*>(element)) return JS::Int32Value(i->getValue());
    if (auto* b = dynamic_cast<engine::__Bool*>(element)) return JS::BooleanValue(b->getValue());
    return JS::UndefinedValue();
}

// The native of a bound object when it is reference counted; null otherwise: natives outside the
// reference-counted family must never be held (or retained) as engine::Ref. Their type record
// says which, not anything a script can change.
engine::Ref* boundRefOf(JSContext* cx, JS::HandleObject obj, bool* bound) {
    JSNativeProxy* proxy = proxyForJSObject(obj);
    *bound = proxy && proxy->native;
    // The result and *bound together give three cases: not bound, bound to a reference-counted
    // native, and bound to something else, which is null with *bound true. Callers need the third
    // so that they do not treat such an object as plain data.
    return *bound ? jsb_native_cast<engine::Ref>(proxy) : nullptr;
}

// One element from script for the legacy containers; null for nothing. False on a hard failure.
bool legacyElementFromJs(JSContext* cx, JS::HandleValue v, engine::Ref** out) {
    *out = nullptr;
    if (v.isObject()) {
        JS::RootedObject obj(cx, &v.toObject());
        bool bound = false;
        engine::Ref* native = boundRefOf(cx, obj, &bound);
        if (JS_IsExceptionPending(cx)) return false;
        // A bound object is not walked for its properties. If its native is not reference counted,
        // *out stays null and the element is skipped.
        if (bound) {
            *out = native;
            return true;
        }
        bool array = false;
        if (!isArray(cx, obj, &array)) return false;
        // Unlike valueRule, this takes an array as a list even when it is empty and has named
        // properties. Legacy dictionaries travel as plain objects, so no map shape has to be
        // recognised.
        if (array) {
            engine::__Array* nested = nullptr;
            if (!jsval_to_Array(cx, v, &nested)) return !hardFailure(cx);
            *out = nested;
        } else {
            engine::__Dictionary* nested = nullptr;
            // Success can still leave nested null, because an object without string-named
            // properties creates no dictionary. The caller then adds nothing.
            if (!jsval_to_Dictionary(cx, v, &nested)) return !hardFailure(cx);
            *out = nested;
        }
        return true;
    }
    // A number becomes a __Double even when it is whole, so 3 is stored as 3.0, whereas
    // jsval_args_to_Array stores integers.
    if (v.isString()) {
        std::string text;
        if (!jsval_to_string(cx, v, &text)) return !hardFailure(cx);
        *out = engine::__String::create(text);
    } else if (v.isNumber()) {
        *out = engine::__Double::create(v.toNumber());
    } else if (v.isBoolean()) {
        *out = engine::__Bool::create(v.toBoolean());
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Records

template <size_t N>
JS::Value makeRecord(JSContext* cx, const char* const (&names)[N], const JS::Value (&values)[N]) {
    // Tested before the object is made, so one missing text turns the whole record into null. It
    // follows that a record cannot carry null as a real property value.
    for (const JS::Value& v : values)
        if (v.isNull()) return JS::NullValue();  // a text that could not be made
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    JS::RootedValue value(cx);
    for (size_t i = 0; i < N; ++i) {
        value = values[i];
        if (!JS_DefineProperty(cx, obj, names[i], value, JSPROP_ENUMERATE | JSPROP_PERMANENT)) {
            // The failure reaches the caller only as null, with the exception from the definition
            // cleared.
            JS_ClearPendingException(cx);
            return JS::NullValue();
        }
    }
    return JS::ObjectValue(*obj);
}

// ToNumber that starts at 0 and treats a failure as no number (the text style's rule).
double lenientNumber(JSContext* cx, JS::HandleValue v) {
    // A symbol or a throwing valueOf gives 0. undefined or "abc" converts successfully to NaN,
    // which is returned as it is.
    double d = 0;
    if (!toNumber(cx, v, &d)) {
        JS_ClearPendingException(cx);
        return 0;
    }
    return d;
}

// Reads a property when present; false when the read threw.
bool readIfPresent(JSContext* cx, JS::HandleObject obj, const char* name, JS::MutableHandleValue value, bool* present) {
    *present = false;
    // The test follows the prototype chain, and a property that holds undefined counts as present.
    // When it is absent, value keeps what it had.
    if (!JS_HasProperty(cx, obj, name, present)) return false;
    if (!*present) return true;
    return JS_GetProperty(cx, obj, name, value);
}

bool readNumberIfPresent(JSContext* cx, JS::HandleObject obj, const char* name, double* out, bool* present) {
    JS::RootedValue value(cx);
    // A throwing getter still ends the conversion; only the ToNumber step is lenient. *out is left
    // alone when the property is absent, so the caller's preset stands.
    if (!readIfPresent(cx, obj, name, &value, present)) return false;
    if (*present) *out = lenientNumber(cx, value);
    return true;
}

// A colour property: null or undefined keeps the colour.
bool readColourIfPresent(JSContext* cx, JS::HandleObject obj, const char* name, engine::Color3B* colour) {
    JS::RootedValue value(cx);
    bool present = false;
    if (!readIfPresent(cx, obj, name, &value, &present)) return false;
    if (!present) return true;
    JS::RootedObject colourObj(cx);
    // A primitive is boxed, not refused: the number 5 has no r, g or b of its own and so gives
    // black.
    if (!JS_ValueToObject(cx, value, &colourObj)) return false;
    if (!colourObj) return true;
    engine::Color3B c = jsobject_to_Color3B(cx, colourObj);
    // jsobject_to_Color3B returns a colour even when a read threw, so the pending exception is the
    // only sign of failure. Testing it before the store keeps the default colour in place.
    if (JS_IsExceptionPending(cx)) return false;
    *colour = c;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Engine values to script

JS::Value Value_to_jsval(JSContext* cx, const engine::Value& v) {
    beginWalk();
    JS::Value result = valueToJsval(cx, v, false);
    // The flag is read after the nested guards have closed and shows whether the result is
    // complete. Nesting that is too deep raises no exception in this direction; the caller just
    // gets null.
    return Walk::tooDeep ? JS::NullValue() : result;
}

JS::Value ValueVector_to_jsval(JSContext* cx, const engine::ValueVector& v) {
    beginWalk();
    JS::Value result = vectorToJsval(cx, v);
    return Walk::tooDeep ? JS::NullValue() : result;
}

JS::Value ValueMap_to_jsval(JSContext* cx, const engine::ValueMap& v) {
    beginWalk();
    JS::Value result = mapToJsval(cx, v, [](const std::string& key) { return key; });
    return Walk::tooDeep ? JS::NullValue() : result;
}

JS::Value IntKeyMap_to_jsval(JSContext* cx, const engine::ValueMapIntKey& v) {
    beginWalk();
    // Integer keys are stored under their text, so key -5 becomes the property "-5", which
    // jsval_to_IntKeyMap parses back.
    JS::Value result = mapToJsval(cx, v, [](int key) {
        std::ostringstream text;
        text << key;
        return text.str();
    });
    return Walk::tooDeep ? JS::NullValue() : result;
}

// ---------------------------------------------------------------------------------------------
// Script to engine values

bool jsval_to_Value(JSContext* cx, JS::HandleValue v, engine::Value* ret) {
    beginWalk();
    engine::Value value;
    bool produced = false;
    if (!valueRule(cx, v, &value, &produced)) return false;
    // The local value shields *ret: on failure it keeps its old contents, and so it does for null
    // or undefined, which succeed without producing a value.
    if (produced) *ret = std::move(value);
    return true;
}

bool jsval_to_ValueVector(JSContext* cx, JS::HandleValue v, engine::ValueVector* ret) {
    beginWalk();
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    bool array = false;
    if (!isArray(cx, obj, &array) || !array) return false;
    NestingGuard guard(cx);
    if (guard.tooDeep()) return false;
    uint32_t length = 0;
    // The length is read once. If a getter shortens the array during the loop, the lost elements
    // read as undefined and are left out.
    if (!jsb_array_length(cx, obj, &length)) return false;
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!JS_GetElement(cx, obj, i, &element)) return false;
        engine::Value value;
        bool produced = false;
        if (!valueRule(cx, element, &value, &produced)) return false;
        // Elements that produce nothing leave no gap: [1, null, 3] gives two values, so later
        // indices move down. Values are appended directly, and a failure further on leaves the
        // earlier ones in *ret.
        if (produced) ret->push_back(std::move(value));
    }
    return true;
}

bool jsval_to_ValueMap(JSContext* cx, JS::HandleValue v, engine::ValueMap* ret) {
    beginWalk();
    return walkMap(cx, v, [cx, ret](JS::HandleId id, JS::HandleObject obj) {
        // The engine hands a name such as "5" over as an int id, so {"5": 1, name: 2} keeps only
        // the entry for name.
        if (!id.isString()) return true;  // integer-named properties are not map keys
        std::string key;
        JS::RootedValue element(cx);
        if (!idName(cx, id, &key) || !JS_GetPropertyById(cx, obj, id, &element)) return false;
        engine::Value value;
        bool produced = false;
        if (!valueRule(cx, element, &value, &produced)) return false;
        // emplace does not replace an existing entry, so when *ret already holds this key its old
        // value wins.
        if (produced) ret->emplace(std::move(key), std::move(value));
        return true;
    });
}

bool jsval_to_IntKeyMap(JSContext* cx, JS::HandleValue v, engine::ValueMapIntKey* ret) {
    beginWalk();
    return walkMap(cx, v, [cx, ret](JS::HandleId id, JS::HandleObject obj) {
        int key = 0;
        // Non-negative index names arrive as int ids. A negative one such as "-5" arrives as a
        // string and goes through parseIntKey. A name that is no int is skipped and does not count
        // as an error.
        if (id.isInt()) {
            key = id.toInt();
        } else {
            std::string name;
            if (!idName(cx, id, &name)) return false;
            if (!parseIntKey(name, &key)) return true;
        }
        JS::RootedValue element(cx);
        if (!JS_GetPropertyById(cx, obj, id, &element)) return false;
        engine::Value value;
        bool produced = false;
        if (!valueRule(cx, element, &value, &produced)) return false;
        if (produced) ret->emplace(key, std::move(value));
        return true;
    });
}

bool jsval_args_to_ValueVector(JSContext* cx, const JS::Value* argv, unsigned argc, engine::ValueVector* ret) {
    beginWalk();
    for (unsigned i = 0; i < argc; ++i) {
        // The rooted copy gives valueRule a handle to work with. Arguments that produce nothing
        // are dropped, so (1, undefined, 2) gives two values and positions in the result can
        // differ from those of the call.
        JS::RootedValue arg(cx, argv[i]);
        engine::Value value;
        bool produced = false;
        if (!valueRule(cx, arg, &value, &produced)) return false;
        if (produced) ret->push_back(std::move(value));
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Legacy containers

JS::Value Array_to_jsval(JSContext* cx, engine::__Array* array) {
    beginWalk();
    NestingGuard guard(nullptr);
    if (guard.tooDeep()) return JS::NullValue();
    JS::RootedObject result(cx, JS::NewArrayObject(cx, 0));
    if (!result) return JS::NullValue();
    // A null array gives an empty script array, not null.
    if (!array) return JS::ObjectValue(*result);
    JS::RootedValue element(cx);
    // A copy: a store may run script (a setter on Array.prototype), which may change the array.
    std::vector<engine::Ref*> objects(array->begin(), array->end());
    // Script run by a store could release the last other reference to an element still waiting in
    // the copy, so each one is held until the release loop below.
    for (engine::Ref* object : objects)
        if (object) object->retain();
    uint32_t k = 0;
    for (engine::Ref* object : objects) {
        // The first null element ends the output. Elements after it are not converted but are
        // still released below.
        if (!object) break;
        element = legacyElementToJsval(cx, object);
        // Leaves the loop instead of returning, so that the release loop runs before the null
        // result is given.
        if (Walk::tooDeep) break;
        if (!JS_SetElement(cx, result, k++, element)) {
            JS_ClearPendingException(cx);
            break;
        }
    }
    for (engine::Ref* object : objects)
        if (object) object->release();
    if (Walk::tooDeep) return JS::NullValue();
    return JS::ObjectValue(*result);
}

JS::Value Dictionary_to_jsval(JSContext* cx, engine::__Dictionary* dict) {
    beginWalk();
    NestingGuard guard(nullptr);
    if (guard.tooDeep()) return JS::NullValue();
    // A plain object, not the array that mapToJsval makes; jsval_to_Dictionary reads its string
    // names back.
    JS::RootedObject result(cx, JS_NewPlainObject(cx));
    if (!result) return JS::NullValue();
    if (!dict) return JS::ObjectValue(*result);
    JS::RootedValue element(cx);
    // A copy: a store may run script (a setter on Object.prototype), which may change the dictionary.
    std::vector<engine::__Dictionary::Element> elements = dict->elements();
    // Holds the copied elements for the same reason as in Array_to_jsval. A way out added after
    // this point must still pass the matching release loop.
    for (const auto& e : elements) e.object->retain();
    for (const auto& e : elements) {
        // Only entries with a non-empty string key are written; integer-keyed ones are left out.
        if (e.intKeyed || e.strKey.empty()) continue;
        element = legacyElementToJsval(cx, e.object);
        if (Walk::tooDeep) break;
        setNamed(cx, result, e.strKey, element);
    }
    for (const auto& e : elements) e.object->release();
    if (Walk::tooDeep) return JS::NullValue();
    return JS::ObjectValue(*result);
}

bool jsval_to_Array(JSContext* cx, JS::HandleValue v, engine::__Array** ret) {
    beginWalk();
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    bool array = false;
    if (!isArray(cx, obj, &array) || !array) return false;
    NestingGuard guard(cx);
    if (guard.tooDeep()) return false;
    uint32_t length = 0;
    if (!jsb_array_length(cx, obj, &length)) return false;
    engine::__Array* result = engine::__Array::createWithCapacity(length);
    if (!result) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    JS::RootedValue element(cx);
    for (uint32_t i = 0; i < length; ++i) {
        if (!JS_GetElement(cx, obj, i, &element)) return false;
        engine::Ref* native = nullptr;
        if (!legacyElementFromJs(cx, element, &native)) return false;
        // Values with no legacy form, null among them, add nothing, so the result can be shorter
        // than the script array. *ret is written only after the last element.
        if (native) result->addObject(native);
    }
    *ret = result;
    return true;
}

bool jsval_to_Dictionary(JSContext* cx, JS::HandleValue v, engine::__Dictionary** ret) {
    beginWalk();
    // Succeeds with a null dictionary, so callers must test the pointer as well as the return
    // value.
    if (v.isNullOrUndefined()) {
        *ret = nullptr;
        return true;
    }
    if (!v.isObject()) return false;
    NestingGuard guard(cx);
    if (guard.tooDeep()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    JS::Rooted<JS::IdVector> ids(cx, JS::IdVector(cx));
    if (!ownIds(cx, obj, &ids)) return false;
    engine::__Dictionary* dict = nullptr;
    JS::RootedId id(cx);
    JS::RootedValue element(cx);
    for (size_t i = 0; i < ids.length(); ++i) {
        id = ids[i];
        if (!id.isString()) continue;
        // Created at the first string-named property, so {} or {5: 1} succeeds with a null *ret
        // just as null does. Once created it is returned even if none of its values could be
        // stored.
        if (!dict) {
            dict = engine::__Dictionary::create();
            if (!dict) {
                JS_ReportOutOfMemory(cx);
                return false;
            }
        }
        std::string key;
        if (!idName(cx, id, &key) || !JS_GetPropertyById(cx, obj, id, &element)) return false;
        engine::Ref* native = nullptr;
        if (!legacyElementFromJs(cx, element, &native)) return false;
        if (native) dict->setObject(native, key);
    }
    *ret = dict;
    return true;
}

bool jsval_args_to_Array(JSContext* cx, const JS::Value* argv, unsigned argc, engine::__Array** ret) {
    beginWalk();
    engine::__Array* array = engine::__Array::create();
    if (!array) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    for (unsigned i = 0; i < argc; ++i) {
        JS::RootedValue arg(cx, argv[i]);
        if (arg.isNumber()) {
            // Numbers are cut to integers: 2.7 becomes 2, and NaN or a value outside the int32
            // range becomes INT32_MIN. jsval_to_Array would keep 2.7 as a double.
            array->addObject(engine::__Integer::create(truncToInt32(arg.toNumber())));
        } else if (arg.isString()) {
            std::string text;
            if (!jsval_to_string(cx, arg, &text)) return false;
            array->addObject(engine::__String::create(text));
        } else if (arg.isObject()) {
            JS::RootedObject obj(cx, &arg.toObject());
            bool bound = false;
            engine::Ref* native = boundRefOf(cx, obj, &bound);
            if (JS_IsExceptionPending(cx)) return false;
            // Only natives that are reference counted are taken. Plain objects and arrays add
            // nothing here, nor do booleans and null, so later arguments move up.
            if (native) array->addObject(native);
        }
    }
    *ret = array;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Text style

bool jsval_to_FontDefinition(JSContext* cx, JS::HandleValue v, engine::FontDefinition* ret) {
    JS::RootedObject obj(cx);
    // Primitives are boxed, so the precondition below stops only null and undefined.
    if (!JS_ValueToObject(cx, v, &obj)) return false;
    JSB_PRECONDITION2(obj, cx, false, "Not a valid JS object");

    // Working on a copy keeps *ret whole when a getter throws part of the way through.
    engine::FontDefinition def = *ret;  // fields not read here keep their values
    def.shadow.shadowEnabled = false;
    def.stroke.strokeEnabled = false;
    def.fontFillColor = engine::Color3B::WHITE;

    JS::RootedValue value(cx);
    if (!JS_GetProperty(cx, obj, "fontName", &value)) return false;
    std::string name;
    // A fontName that is not a string is ignored, not converted, and gets the same default as an
    // empty one.
    if (value.isString() && !jsval_to_string(cx, value, &name)) return false;
    def.fontName = name.empty() ? "Arial" : name;

    bool present = false;
    double d = 0;
    // The assignment yields d itself, so this clears the shared variable and passes its address in
    // one step. Without the reset, a number read for an earlier field would still be in it.
    if (!readNumberIfPresent(cx, obj, "fontSize", &(d = 0), &present)) return false;
    // The default applies only when the property is absent. 18.9 gives 18, and a value whose
    // conversion throws gives 0, not 32.
    def.fontSize = present ? truncToInt32(d) : 32;
    if (!readNumberIfPresent(cx, obj, "textAlign", &(d = 0), &present)) return false;
    def.alignment = static_cast<engine::TextHAlignment>(present ? truncToInt32(d) : 0);
    if (!readNumberIfPresent(cx, obj, "verticalAlign", &(d = 0), &present)) return false;
    def.vertAlignment = static_cast<engine::TextVAlignment>(present ? truncToInt32(d) : 0);

    if (!readColourIfPresent(cx, obj, "fillStyle", &def.fontFillColor)) return false;

    bool hasWidth = false, hasHeight = false;
    if (!JS_HasProperty(cx, obj, "boundingWidth", &hasWidth) || !JS_HasProperty(cx, obj, "boundingHeight", &hasHeight))
        return false;
    // Width and height count only as a pair. With just one of them present, the dimensions keep
    // the value copied from *ret.
    if (hasWidth && hasHeight) {
        double w = 0, h = 0;
        if (!readNumberIfPresent(cx, obj, "boundingWidth", &w, &present) ||
            !readNumberIfPresent(cx, obj, "boundingHeight", &h, &present))
            return false;
        def.dimensions = engine::Size(static_cast<float>(w), static_cast<float>(h));
    }

    if (!readIfPresent(cx, obj, "shadowEnabled", &value, &present)) return false;
    // Script truthiness decides: 0, null and an empty string turn the shadow off, while the string
    // "false" turns it on.
    if (present) def.shadow.shadowEnabled = JS::ToBoolean(value);
    if (def.shadow.shadowEnabled) {
        // Defaults for a shadow that is on. When it is off, the offset, blur and opacity copied
        // from *ret stay as they were.
        def.shadow.shadowOffset = engine::Size(5, 5);
        def.shadow.shadowBlur = 1;
        def.shadow.shadowOpacity = 1;
        bool hasX = false, hasY = false;
        if (!JS_HasProperty(cx, obj, "shadowOffsetX", &hasX) || !JS_HasProperty(cx, obj, "shadowOffsetY", &hasY))
            return false;
        // The offset is also a pair: shadowOffsetX alone leaves (5, 5) in place.
        if (hasX && hasY) {
            double x = 0, y = 0;
            if (!readNumberIfPresent(cx, obj, "shadowOffsetX", &x, &present) ||
                !readNumberIfPresent(cx, obj, "shadowOffsetY", &y, &present))
                return false;
            def.shadow.shadowOffset = engine::Size(static_cast<float>(x), static_cast<float>(y));
        }
        if (!readNumberIfPresent(cx, obj, "shadowBlur", &(d = 0), &present)) return false;
        if (present) def.shadow.shadowBlur = static_cast<float>(d);
        if (!readNumberIfPresent(cx, obj, "shadowOpacity", &(d = 0), &present)) return false;
        if (present) def.shadow.shadowOpacity = static_cast<float>(d);
    }

    if (!readIfPresent(cx, obj, "strokeEnabled", &value, &present)) return false;
    if (present) def.stroke.strokeEnabled = JS::ToBoolean(value);
    if (def.stroke.strokeEnabled) {
        // Starting values for an enabled stroke. A strokeStyle of null or undefined keeps the
        // blue, and an absent lineWidth keeps the 1.
        def.stroke.strokeSize = 1;
        def.stroke.strokeColor = engine::Color3B::BLUE;
        if (!readColourIfPresent(cx, obj, "strokeStyle", &def.stroke.strokeColor)) return false;
        if (!readNumberIfPresent(cx, obj, "lineWidth", &(d = 0), &present)) return false;
        if (present) def.stroke.strokeSize = static_cast<float>(d);
    }

    *ret = std::move(def);
    return true;
}

JS::Value TextDefinition_to_jsval(JSContext* cx, const engine::FontDefinition& v) {
    static constexpr const char* kNames[] = {"fontName",      "fontSize",      "textAlign",      "verticalAlign",
                                             "fillStyle",     "boundingWidth", "boundingHeight", "shadowEnabled",
                                             "shadowOffsetX", "shadowOffsetY", "shadowBlur",     "shadowOpacity",
                                             "strokeEnabled", "strokeStyle",   "lineWidth"};
    // Rooted because making the colour objects can trigger a collection while the name string is
    // already stored. Index i here must match kNames[i], so the two lists change together.
    JS::RootedValueArray<15> values(cx);
    values[0].set(string_to_jsval(cx, v.fontName));
    values[1].setInt32(v.fontSize);
    values[2].setInt32(static_cast<int32_t>(v.alignment));
    values[3].setInt32(static_cast<int32_t>(v.vertAlignment));
    values[4].set(Color3B_to_jsval(cx, v.fontFillColor));
    values[5].set(numberValue(v.dimensions.width));
    values[6].set(numberValue(v.dimensions.height));
    values[7].setBoolean(v.shadow.shadowEnabled);
    values[8].set(numberValue(v.shadow.shadowOffset.width));
    values[9].set(numberValue(v.shadow.shadowOffset.height));
    values[10].set(numberValue(v.shadow.shadowBlur));
    values[11].set(numberValue(v.shadow.shadowOpacity));
    values[12].setBoolean(v.stroke.strokeEnabled);
    values[13].set(Color3B_to_jsval(cx, v.stroke.strokeColor));
    values[14].set(numberValue(v.stroke.strokeSize));
    // These three are the slots filled by calls that create a string or an object. The others hold
    // plain numbers and booleans and cannot be null.
    if (values[0].isNull() || values[4].isNull() || values[13].isNull()) return JS::NullValue();
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    bool ok = true;
    for (size_t i = 0; i < 15; ++i) {
        // Every property is attempted; any failure makes the whole result null.
        if (!JS_DefineProperty(cx, obj, kNames[i], values[i], JSPROP_ENUMERATE | JSPROP_PERMANENT)) {
            JS_ClearPendingException(cx);
            ok = false;
        }
    }
    return ok ? JS::ObjectValue(*obj) : JS::NullValue();
}

// ---------------------------------------------------------------------------------------------
// Records

JS::Value ResourceData_to_jsval(JSContext* cx, const engine::ResourceData& v) {
    static constexpr const char* kNames[] = {"type", "file", "plist"};
    // Rooted because making the second string can trigger a collection while the first is held
    // only here.
    JS::RootedValue file(cx, string_to_jsval(cx, v.file));
    JS::RootedValue plist(cx, string_to_jsval(cx, v.plist));
    return makeRecord(cx, kNames, {JS::Int32Value(v.type), file.get(), plist.get()});
}

bool jsval_to_ResourceData(JSContext* cx, JS::HandleValue v, engine::ResourceData* ret) {
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    JS::RootedValue type(cx), name(cx), plist(cx);
    if (!JS_GetProperty(cx, obj, "type", &type) || !JS_GetProperty(cx, obj, "name", &name) ||
        !JS_GetProperty(cx, obj, "plist", &plist))
        return false;
    double d = 0;
    // A missing type does not fail: undefined converts to NaN, and the truncation below makes it
    // INT32_MIN.
    if (!toNumber(cx, type, &d)) return false;
    std::string file, list;
    if (!jsval_to_string(cx, name, &file) || !jsval_to_string(cx, plist, &list)) return false;
    // Assigned only after the last step that can fail, so an error leaves the whole record
    // unchanged.
    ret->type = truncToInt32(d);
    ret->file = std::move(file);
    ret->plist = std::move(list);
    return true;
}

JS::Value ManifestAsset_to_jsval(JSContext* cx, const engine::extension::ManifestAsset& v) {
    static constexpr const char* kNames[] = {"md5", "path", "compressed", "size", "downloadState"};
    JS::RootedValue md5(cx, string_to_jsval(cx, v.md5));
    JS::RootedValue path(cx, string_to_jsval(cx, v.path));
    // The compressed flag goes out as the number 1 or 0, not as a boolean, and the size as a
    // double, so it is not cut to 32 bits.
    return makeRecord(cx, kNames,
                      {md5.get(), path.get(), JS::Int32Value(v.compressed ? 1 : 0), numberValue(v.size),
                       JS::Int32Value(v.downloadState)});
}

JS::Value MeshVertexAttrib_to_jsval(JSContext* cx, const engine::MeshVertexAttrib& v) {
    static constexpr const char* kNames[] = {"size", "type", "vertexAttrib", "attribSizeBytes"};
    // All four values are numbers, so nothing here needs rooting, unlike in the records that hold
    // text.
    return makeRecord(cx, kNames,
                      {JS::Int32Value(v.size), uint32_t_to_jsval(cx, v.type), JS::Int32Value(v.vertexAttrib),
                       JS::Int32Value(v.attribSizeBytes)});
}

JS::Value Uniform_to_jsval(JSContext* cx, const engine::Uniform& v) {
    static constexpr const char* kNames[] = {"location", "size", "type", "name"};
    // If the string cannot be made this holds null, and makeRecord then returns null for the whole
    // uniform.
    JS::RootedValue name(cx, string_to_jsval(cx, v.name));
    return makeRecord(cx, kNames,
                      {JS::Int32Value(v.location), JS::Int32Value(v.size), uint32_t_to_jsval(cx, v.type), name.get()});
}

// ---------------------------------------------------------------------------------------------
// Physics handles

JS::Value c_class_handle_to_jsval(JSContext* cx, void* handle, JS::HandleObject proto, const JSClass* klass) {
    // A handle that already has a script object gets that same object back, so comparing two
    // results for one handle with === works in script.
    if (JSObject* existing = jsObjectForHandle(handle)) return JS::ObjectValue(*existing);
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, klass, proto));
    if (!obj) {
        JS_ClearPendingException(cx);
        return JS::NullValue();
    }
    // The handle is recorded on the object for jsval_to_c_class to read, and the object is mapped
    // from the handle for the lookup at the top. Both are needed for the two directions to agree.
    setCHandleProxy(obj, handle, 1);
    mapHandleToJSObject(obj, handle);
    return JS::ObjectValue(*obj);
}

bool jsval_to_c_class(JSContext* cx, JS::HandleValue v, void** handle, CHandleProxy** record) {
    JS::RootedObject obj(cx);
    const bool converted = JS_ValueToObject(cx, v, &obj);
    JSB_PRECONDITION2(converted, cx, false, "Error converting jsval to object");
    // null and undefined convert without error to a null object, so they pass the precondition and
    // fail here.
    if (!obj) return false;
    CHandleProxy* proxy = getCHandleProxy(obj);
    // An object without a handle record fails, and neither output is written.
    if (!proxy) return false;
    *handle = proxy->handle;
    // The record is optional: a caller that needs only the handle passes null.
    if (record) *record = proxy;
    return true;
}
