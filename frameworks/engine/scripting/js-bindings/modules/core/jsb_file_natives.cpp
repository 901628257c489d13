// Property lists read into script values (cc.PlistParser), the hand-written cc.FileUtils methods
// (raw bytes, dictionaries, search lists) and the string-array reader they use.
//
// A property list becomes its value directly: keys and strings exactly as the XML parser gives
// them, integers and reals as numbers, true and false as booleans, date and data as their text.
// Building JSON text from the elements and parsing it again would let a quote, a backslash or a
// control character in a key or string break the text or change the value.
#include <js/Array.h>
#include <js/JSON.h>
#include <js/PropertyAndElement.h>
#include <js/experimental/TypedData.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ScriptingCore.h"
#include "base/Data.h"
#include "base/Log.h"
#include "js_manual_conversions.h"
#include "jsb_binding_tables.h"
#include "jsb_core_manual.h"
#include "jsb_native_objects.h"
#include "jsb_report.h"
#include "platform/FileUtils.h"
#include "platform/SAXParser.h"

namespace {

// Deeper documents are refused: their values are built and converted recursively.
constexpr size_t kMaxPlistDepth = 256;

// One value of the document, owning its children, so dropping the root frees the whole tree. Only
// the fields that belong to `kind` are filled. Members are a list rather than a map, so document
// order and repeated keys survive until defineValue turns them into properties.
struct PlistNode {
    enum class Kind { Dict, Array, String, Integer, Real, True, False, Date, Data };
    Kind kind = Kind::String;
    std::string text;                                                         // scalars
    double number = 0.0;                                                      // integer and real
    std::vector<std::pair<std::string, std::unique_ptr<PlistNode>>> members;  // dict, in order
    std::vector<std::unique_ptr<PlistNode>> items;                            // array
};

// Matches the element name exactly, including case, and leaves *kind untouched when the name is no
// scalar. dict and array are handled by the caller because they may hold child elements.
bool scalarKind(const char* name, PlistNode::Kind* kind) {
    static const struct {
        const char* name;
        PlistNode::Kind kind;
    } kScalars[] = {{"string", PlistNode::Kind::String}, {"integer", PlistNode::Kind::Integer},
                    {"real", PlistNode::Kind::Real},     {"true", PlistNode::Kind::True},
                    {"false", PlistNode::Kind::False},   {"date", PlistNode::Kind::Date},
                    {"data", PlistNode::Kind::Data}};
    for (const auto& s : kScalars)
        if (std::strcmp(name, s.name) == 0) {
            *kind = s.kind;
            return true;
        }
    return false;
}

// True for an empty string as well, since the search then finds no character to stop at.
bool isBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    // Text that is all white space has no first character to cut from, so it becomes empty here
    // before the length below is computed.
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// An integer as written: optional sign, decimal digits (leading zeros allowed) or 0x and hex digits.
bool parseInteger(const std::string& raw, double* out) {
    std::string t = trimmed(raw);
    size_t i = 0;
    bool negative = false;
    // Consumes the sign, if there is one, and remembers only a minus. For "-0x1F" this leaves i at
    // 1, the prefix below moves it to 3 with base 16, and the digits give 1, then 1 * 16 + 15 =
    // 31, so the result is -31.
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    int base = 10;
    // More than two characters must remain, so the prefix counts only when something follows it. A
    // bare "0x" stays decimal and fails at the x. i is at most the size here, so the subtraction
    // cannot wrap.
    if (t.size() - i > 2 && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Refuses empty text and a lone sign, which would otherwise come out as 0.
    if (i >= t.size()) return false;
    double value = 0.0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        // 99 lies above both bases, so a character that is no digit fails the same test as a digit
        // too large for the base, such as "a" in a decimal number.
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : 99;
        if (digit >= base) return false;
        // Adding up in a double cannot overflow as an integer would: values beyond 2^53 lose
        // precision instead. Script numbers are doubles too, so an integer type would gain nothing
        // for the script.
        value = value * base + digit;
    }
    *out = negative ? -value : value;
    return true;
}

bool parseReal(const std::string& raw, double* out) {
    std::string t = trimmed(raw);
    // strtod consumes nothing from an empty text, so the end check below would accept it as 0.
    if (t.empty()) return false;
    // Hexadecimal floats are not a form property lists write.
    if (t.find_first_of("xX") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    // The whole trimmed text must have been read: "1.5" passes, while "1.5abc" stops at the a and
    // is refused.
    if (end != t.c_str() + t.size()) return false;
    *out = d;
    return true;
}

}  // namespace

// The SAX delegate that builds a property list's value. One for the process; `parser` is what
// cc.PlistParser.getInstance hands to scripts.
class __JSPlistDelegator : public engine::SAXDelegator {
public:
    // Created on first use and never deleted, so the address of its parser stays valid for script
    // objects bound to it. A failed allocation gives null, which callers have to check.
    static __JSPlistDelegator* getInstance() {
        static __JSPlistDelegator* instance = new (std::nothrow) __JSPlistDelegator();
        return instance;
    }

    engine::SAXParser* parser() { return &_parser; }

    // The document's one value, or null with the reason.
    std::unique_ptr<PlistNode> parseText(const std::string& text, std::string* error) {
        // The delegate is shared by all parses, so anything left from an earlier one is dropped
        // first. A second parse must not start while one is running, as both would use the same
        // stack and text.
        reset();
        // The parse runs on a parser of its own; the member `_parser` serves only as the native
        // behind the script object.
        engine::SAXParser sax;
        bool ok = sax.init("UTF-8");
        if (ok) {
            // The delegate has to be set before parsing, because the tree is built entirely in the
            // callbacks that parse makes.
            sax.setDelegator(this);
            ok = sax.parse(text.data(), text.size());
            // A reason recorded by a callback is more precise than the parser's bare failure, so
            // it is not overwritten.
            if (!ok && _error.empty()) _error = "the XML is not well formed";
        }
        // Well-formed XML can still be empty of values, for example a <plist> element with nothing
        // in it.
        if (ok && _error.empty() && !_root) _error = "the document holds no value";
        if (!_error.empty()) {
            *error = _error;
            // Runs after the reason was copied out, since reset clears `_error` along with the
            // half-built tree.
            reset();
            return nullptr;
        }
        // The tree is moved out first; reset would otherwise destroy it.
        std::unique_ptr<PlistNode> root = std::move(_root);
        reset();
        return root;
    }

    // Checks that the element may stand here and pushes its record on the stack; the node is
    // attached to its container only in endElement. After the first error the callbacks do
    // nothing, so the rest of the document passes without effect.
    void startElement(void*, const char* name, const char**) override {
        if (!_error.empty()) return;
        // The text gathered so far stood between the enclosing container's last tag and this one.
        // Only white space may stand there, as in an indented dictionary.
        if (!_text.empty() && !isBlank(_text) && !_open.empty() && !_open.back().scalar)
            return fail("text outside a value");
        _text.clear();
        // A scalar or a key holds text alone, so <string>a<true/></string> is refused.
        if (!_open.empty() && _open.back().scalar) return fail(std::string("<") + name + "> inside a value");
        // Counts every open element, <plist> included: 256 may be open at once and the next one is
        // refused. This bounds the recursion of defineValue and of the tree's destruction.
        if (_open.size() >= kMaxPlistDepth) return fail("the document is nested too deeply");
        Open o;
        o.name = name;
        if (std::strcmp(name, "plist") == 0) {
            // The wrapper is optional, but it must be outermost and come before any value.
            if (!_open.empty() || _root) return fail("<plist> inside the document");
            o.plist = true;
        } else if (std::strcmp(name, "key") == 0) {
            // The record of <plist> has no node, so the pointer is tested before its kind is read.
            if (_open.empty() || !_open.back().node || _open.back().node->kind != PlistNode::Kind::Dict)
                return fail("<key> outside a dictionary");
            // A key waits in the dictionary's record until a value takes it; a second key would
            // silently replace it.
            if (_open.back().hasKey) return fail("two keys without a value between them");
            o.scalar = true;
            o.isKey = true;
        } else {
            auto node = std::make_unique<PlistNode>();
            PlistNode::Kind kind;
            if (std::strcmp(name, "dict") == 0) {
                node->kind = PlistNode::Kind::Dict;
            } else if (std::strcmp(name, "array") == 0) {
                node->kind = PlistNode::Kind::Array;
            } else if (scalarKind(name, &kind)) {
                node->kind = kind;
                o.scalar = true;
            } else {
                return fail(std::string("unknown element <") + name + ">");
            }
            o.owned = std::move(node);
            // The raw pointer stays valid while ownership moves, because moving a unique_ptr does
            // not move the node. Children reach their container through it while the record sits
            // in the stack.
            o.node = o.owned.get();
        }
        _open.push_back(std::move(o));
    }

    // Closes the innermost element: takes its record off the stack, checks and converts its text,
    // then hands the node to the container. On every failing path the node is freed with the local
    // record.
    void endElement(void*, const char* name) override {
        if (!_error.empty() || _open.empty()) return;
        // Taken off before place is called, so that the top of the stack is then the parent.
        Open o = std::move(_open.back());
        _open.pop_back();
        std::string text;
        // The swap leaves `_text` empty, so a following sibling or the parent does not inherit
        // this element's text.
        text.swap(_text);
        if (o.isKey) {
            // startElement accepted the key only inside a dictionary, so the stack still has that
            // dictionary on top. The key's text is kept untrimmed.
            _open.back().key = std::move(text);
            _open.back().hasKey = true;
            return;
        }
        // The wrapper has no node of its own; its value was already stored as the root when that
        // value closed.
        if (o.plist) return;
        // Covers text after a container's last child, which no further startElement would see.
        if (!o.scalar && !isBlank(text)) return fail("text outside a value");
        PlistNode* node = o.node;
        // The dictionary ends while a key still waits, as in <dict><key>a</key></dict>.
        if (node->kind == PlistNode::Kind::Dict && o.hasKey) return fail("a key without a value");
        switch (node->kind) {
        case PlistNode::Kind::Integer:
            if (!parseInteger(text, &node->number)) return fail("<integer> " + text + " is no integer");
            break;
        case PlistNode::Kind::Real:
            if (!parseReal(text, &node->number)) return fail("<real> " + text + " is no number");
            break;
        case PlistNode::Kind::True:
        case PlistNode::Kind::False:
            if (!isBlank(text)) return fail(std::string("text inside <") + name + ">");
            break;
        case PlistNode::Kind::String:
        case PlistNode::Kind::Date:
        case PlistNode::Kind::Data:
            // Strings keep their surrounding white space; only the two number kinds are trimmed,
            // inside their parsers.
            node->text = std::move(text);
            break;
        default:
            break;
        }
        place(std::move(o.owned));
    }

    // A SAX parser may deliver one run of text in several pieces, so they are appended until the
    // next tag. The length is passed on because the piece need not end in a null character.
    void textHandler(void*, const char* s, size_t len) override {
        if (_error.empty()) _text.append(s, len);
    }

private:
    // The record of an element whose end tag has not arrived. A container's record also carries
    // the key for its next value, so nested dictionaries each keep their own.
    struct Open {
        std::string name;
        std::unique_ptr<PlistNode> owned;  // until placed in its container
        PlistNode* node = nullptr;
        bool plist = false;
        bool scalar = false;  // string, integer... and key: no child elements
        bool isKey = false;
        // A dictionary's key waiting for its value.
        bool hasKey = false;
        std::string key;
    };

    // Puts a finished node where it belongs: the root when nothing or only <plist> is open, else
    // the array or dictionary on top of the stack. Scalars accept no children, so an open parent
    // here is one of those two.
    void place(std::unique_ptr<PlistNode> node) {
        if (_open.empty() || _open.back().plist) {
            // Two values side by side inside <plist> would otherwise leave only the last one.
            if (_root) return fail("more than one value at the top of the document");
            _root = std::move(node);
            return;
        }
        Open& parent = _open.back();
        if (parent.node->kind == PlistNode::Kind::Array) {
            parent.node->items.push_back(std::move(node));
        } else {
            if (!parent.hasKey) return fail("a dictionary value without a key");
            // The waiting key is used up by this value. For <key>a</key><integer>1</integer> the
            // pair ("a", 1) is added and hasKey returns to false, so the next value needs a key of
            // its own.
            parent.node->members.emplace_back(std::move(parent.key), std::move(node));
            parent.key.clear();
            parent.hasKey = false;
        }
    }

    // Keeps the first reason only, since later ones tend to follow from it.
    void fail(const std::string& why) {
        if (_error.empty()) _error = why;
    }

    void reset() {
        _open.clear();
        _root.reset();
        _text.clear();
        _error.clear();
    }

    engine::SAXParser _parser;
    // The open elements from outermost to innermost; the last one is the parent of whatever comes
    // next.
    std::vector<Open> _open;
    std::unique_ptr<PlistNode> _root;
    // Text received since the last start or end tag.
    std::string _text;
    std::string _error;
};

namespace {

// Builds the script value depth first, children before they are attached. Objects and values are
// held in rooted handles because each allocation may start a garbage collection. False means that
// an engine call failed, and the value is then abandoned.
bool defineValue(JSContext* cx, const PlistNode& node, JS::MutableHandleValue out) {
    switch (node.kind) {
    case PlistNode::Kind::Dict: {
        JS::RootedObject obj(cx, JS_NewPlainObject(cx));
        if (!obj) return false;
        for (const auto& m : node.members) {
            JS::RootedValue v(cx);
            if (!defineValue(cx, *m.second, &v)) return false;
            // As JSON.parse does: an own data property, a repeated key keeps the last value.
            JS::RootedString key(cx, JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(m.first.data(), m.first.size())));
            if (!key) return false;
            // Defining by id, rather than setting, keeps a key such as "__proto__" an ordinary
            // property; setting it would change the object's prototype.
            JS::RootedId id(cx);
            if (!JS_StringToId(cx, key, &id) || !JS_DefinePropertyById(cx, obj, id, v, JSPROP_ENUMERATE)) return false;
        }
        out.setObject(*obj);
        return true;
    }
    case PlistNode::Kind::Array: {
        JS::RootedObject arr(cx, JS::NewArrayObject(cx, node.items.size()));
        if (!arr) return false;
        for (size_t i = 0; i < node.items.size(); ++i) {
            JS::RootedValue v(cx);
            if (!defineValue(cx, *node.items[i], &v) ||
                !JS_DefineElement(cx, arr, static_cast<uint32_t>(i), v, JSPROP_ENUMERATE))
                return false;
        }
        out.setObject(*arr);
        return true;
    }
    case PlistNode::Kind::Integer:
    case PlistNode::Kind::Real:
        // strtod also accepts "nan", and a script value may only carry the canonical NaN, because
        // other NaN bit patterns can collide with the tags of the engine's value encoding.
        out.setNumber(JS::CanonicalizeNaN(node.number));
        return true;
    case PlistNode::Kind::True:
        out.setBoolean(true);
        return true;
    case PlistNode::Kind::False:
        out.setBoolean(false);
        return true;
    // Strings, dates and data all end here as script strings.
    default: {
        JSString* s = JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(node.text.data(), node.text.size()));
        if (!s) return false;
        out.setString(s);
        return true;
    }
    }
}

constexpr JSBNativeInfo kGetDataFromFile{"js_engine_CCFileUtils_getDataFromFile", "engine::FileUtils", __FILE__,
                                         __LINE__};
constexpr JSBNativeInfo kWriteDataToFile{"js_engine_CCFileUtils_writeDataToFile", "engine::FileUtils", __FILE__,
                                         __LINE__};

// The file utilities of `this`, or null after the invalid-object report of the native. The bare
// message of the natives that name no function in it, the prefixed one otherwise.
engine::FileUtils* fileUtilsOf(JSContext* cx, const JS::CallArgs& args, const char* native, bool prefixed) {
    if (auto* fu = jsb_this_native<engine::FileUtils>(cx, args)) return fu;
    if (prefixed)
        JSB_CORE_FAIL_AS(cx, native, "%s : Invalid Native Object", native);
    else
        JSB_CORE_FAIL_AS(cx, native, "Invalid Native Object");
    return nullptr;
}

bool bareCountError(JSContext* cx, unsigned argc, unsigned expected) {
    // The casts to int match the %d of the format, which a variadic call does not convert by
    // itself.
    return jsb_core_report(cx, "wrong number of arguments: %d, was expecting %d", static_cast<int>(argc),
                           static_cast<int>(expected));
}

// Null when the array cannot be made. A failed store ends the loop, and the caller gets the
// elements stored up to then.
JS::Value stringArray(JSContext* cx, const std::vector<std::string>& strings) {
    JS::RootedObject arr(cx, JS::NewArrayObject(cx, 0));
    if (!arr) return JS::NullValue();
    for (size_t i = 0; i < strings.size(); ++i) {
        JS::RootedValue v(cx, string_to_jsval(cx, strings[i]));
        if (!JS_SetElement(cx, arr, static_cast<uint32_t>(i), v)) break;
    }
    return JS::ObjectValue(*arr);
}

// Shared body of the list getters; the member pointer selects which list is read, and `native`
// names the caller in reports. The object is checked before the argument count, so a wrong `this`
// is reported first.
bool getList(JSContext* cx, unsigned argc, JS::Value* vp, const char* native,
             const std::vector<std::string>& (engine::FileUtils::*getter)() const) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::FileUtils* fu = fileUtilsOf(cx, args, native, false);
    if (!fu) return false;
    if (argc != 0) return bareCountError(cx, argc, 0);
    // The script receives a new array on each call. Changing it has no effect on the engine until
    // it is passed to the matching setter.
    args.rval().set(stringArray(cx, (fu->*getter)()));
    return true;
}

// Counterpart of getList. The setter runs only after the array was read, so a value that is no
// array leaves the engine's list unchanged.
bool setList(JSContext* cx, unsigned argc, JS::Value* vp, const char* native,
             void (engine::FileUtils::*setter)(const std::vector<std::string>&)) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::FileUtils* fu = fileUtilsOf(cx, args, native, false);
    if (!fu) return false;
    if (argc != 1) return bareCountError(cx, argc, 1);
    std::vector<std::string> list;
    if (!jsval_to_string_vector(cx, args[0], &list)) return JSB_CORE_FAIL_AS(cx, native, "Error processing arguments");
    (fu->*setter)(list);
    return true;
}

}  // namespace

// Appends to `ret` without clearing it, so callers pass an empty vector. Elements that are not
// strings are skipped, not converted: ["a", 1, "b"] gives "a" and "b", and later entries move up.
bool jsval_to_string_vector(JSContext* cx, JS::HandleValue v, std::vector<std::string>* ret) {
    JS::RootedObject obj(cx);
    if (!v.isNullOrUndefined() && !JS_ValueToObject(cx, v, &obj))
        return JSB_CORE_FAIL_AS(cx, "jsval_to_string_vector", "Error converting value to object");
    bool isArray = false;
    // null and undefined were not converted above and leave obj null, so they are refused here
    // together with objects that are no arrays.
    if (!obj || !JS::IsArrayObject(cx, obj, &isArray) || !isArray)
        return JSB_CORE_FAIL_AS(cx, "jsval_to_string_vector", "Object must be an array");
    uint32_t length = 0;
    if (!jsb_array_length(cx, obj, &length)) {
        // An unreadable length counts as an empty array. The exception must be cleared because the
        // function goes on to report success, and a pending one would surface in a later call.
        JS_ClearPendingException(cx);
        length = 0;
    }
    for (uint32_t i = 0; i < length; ++i) {
        JS::RootedValue element(cx);
        if (!JS_GetElement(cx, obj, i, &element)) {
            // A throwing getter on one index costs only that element; the rest of the array is
            // still read.
            JS_ClearPendingException(cx);
            continue;
        }
        if (!element.isString()) continue;
        std::string text;
        if (jsval_to_string(cx, element, &text)) ret->push_back(std::move(text));
    }
    return true;
}

bool js_PlistParser_getInstance(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Set first so that a missing delegate or script object gives the script null instead of an
    // exception.
    args.rval().setNull();
    __JSPlistDelegator* delegator = __JSPlistDelegator::getInstance();
    if (!delegator) return true;
    // The object bound to the parser while it lives, else a new one (engine-owned: __cppCreated).
    if (JSObject* obj = jsb_jsobject_for_native<engine::SAXParser>(cx, delegator->parser()))
        args.rval().setObject(*obj);
    return true;
}

bool js_PlistParser_parse(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    __JSPlistDelegator* delegator = __JSPlistDelegator::getInstance();
    if (argc != 1) return jsb_core_count_error(cx, "js_PlistParser_parse", argc, 1);
    std::string text;
    if (!delegator || !jsval_to_string(cx, args[0], &text))
        return JSB_CORE_FAIL_AS(cx, "js_PlistParser_parse", "Error processing arguments");
    std::string why;
    std::unique_ptr<PlistNode> root = delegator->parseText(text, &why);
    // A document that is no property list is an error, never a half-built value.
    if (!root) {
        // The exact reason goes to the log, while the script gets one fixed error text.
        engine::log("js_PlistParser_parse: %s", why.c_str());
        return jsb_core_report(cx, "js_PlistParser_parse : parse error");
    }
    // The tree stays owned by `root` while it is converted, and the script value keeps no pointer
    // into it.
    JS::RootedValue value(cx);
    if (!defineValue(cx, *root, &value)) return false;
    args.rval().set(value);
    return true;
}

bool js_engine_CCFileUtils_getDataFromFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::FileUtils* fu = fileUtilsOf(cx, args, kGetDataFromFile.name, false);
    if (!fu) return false;
    if (argc != 1) return bareCountError(cx, argc, 1);
    std::string path;
    if (!jsval_to_string(cx, args[0], &path))
        return JSB_CORE_FAIL_AS(cx, kGetDataFromFile.name, "Error processing arguments");
    engine::Data data = fu->getDataFromFile(path);
    // A file that gives no data is reported to the script as null, not as an exception.
    if (data.isNull()) {
        args.rval().setNull();
        return true;
    }
    JS::RootedObject array(cx, JS_NewUint8Array(cx, data.getSize()));
    if (!array) {
        // Running out of room for the array is also answered with null. The exception is cleared
        // because returning true with one pending would break the rule for natives.
        JS_ClearPendingException(cx);
        args.rval().setNull();
        return true;
    }
    {
        // The byte pointer may lead into memory that a collection can move, so the guard forbids
        // one while it is in use. The inner block ends the guard before other engine calls follow.
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        uint8_t* bytes = JS_GetUint8ArrayData(array, &shared, nogc);
        if (bytes && data.getSize() > 0) std::memcpy(bytes, data.getBytes(), data.getSize());
    }
    args.rval().setObject(*array);
    return true;
}

bool js_engine_CCFileUtils_writeDataToFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    engine::FileUtils* fu = fileUtilsOf(cx, args, kWriteDataToFile.name, true);
    if (!fu) return false;
    if (argc != 2) return jsb_core_count_error(cx, kWriteDataToFile.name, argc, 2);
    engine::Data data;
    bool ok = false;
    // Only a Uint8Array is taken as data; a string, a plain array or another typed array leaves ok
    // false.
    if (args[0].isObject()) {
        JSObject* obj = &args[0].toObject();
        if (JS_IsUint8Array(obj)) {
            JS::AutoCheckCannotGC nogc;
            bool shared = false;
            size_t length = JS_GetTypedArrayByteLength(obj);
            uint8_t* bytes = JS_GetUint8ArrayData(obj, &shared, nogc);
            // The bytes are copied out before the path is converted below. That conversion may run
            // script or collect garbage, after which neither the raw object pointer nor the byte
            // pointer could be used.
            data.copy(bytes, static_cast<ssize_t>(length));
            ok = true;
        }
    }
    std::string path;
    ok = jsval_to_string(cx, args[1], &path) && ok;
    if (!ok)
        return JSB_CORE_FAIL_AS(cx, kWriteDataToFile.name, "%s : Error processing arguments", kWriteDataToFile.name);
    // A failed write reaches the script as the result false; exceptions are kept for wrong
    // arguments.
    args.rval().setBoolean(fu->writeDataToFile(data, path));
    return true;
}

bool js_engine_FileUtils_createDictionaryWithContentsOfFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    const char* native = "js_engine_FileUtils_createDictionaryWithContentsOfFile";
    // `this` is only checked here; the file is read through the shared instance below.
    if (!fileUtilsOf(cx, args, native, false)) return false;
    if (argc != 1) return bareCountError(cx, argc, 1);
    std::string path;
    if (!jsval_to_string(cx, args[0], &path)) return JSB_CORE_FAIL_AS(cx, native, "Error processing arguments");
    args.rval().set(ValueMap_to_jsval(cx, engine::FileUtils::getInstance()->getValueMapFromFile(path)));
    return true;
}

bool js_engine_CCFileUtils_getSearchPaths(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The member pointer is the only thing that sets this getter apart from the next one.
    return getList(cx, argc, vp, "js_engine_CCFileUtils_getSearchPaths", &engine::FileUtils::getSearchPaths);
}

bool js_engine_CCFileUtils_getSearchResolutionsOrder(JSContext* cx, unsigned argc, JS::Value* vp) {
    return getList(cx, argc, vp, "js_engine_CCFileUtils_getSearchResolutionsOrder",
                   &engine::FileUtils::getSearchResolutionsOrder);
}

bool js_engine_CCFileUtils_setSearchPaths(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The whole list is handed over at once, so a script that wants to add a path reads the list,
    // extends it and sets it again.
    return setList(cx, argc, vp, "js_engine_CCFileUtils_setSearchPaths", &engine::FileUtils::setSearchPaths);
}

bool js_engine_CCFileUtils_setSearchResolutionsOrder(JSContext* cx, unsigned argc, JS::Value* vp) {
    return setList(cx, argc, vp, "js_engine_CCFileUtils_setSearchResolutionsOrder",
                   &engine::FileUtils::setSearchResolutionsOrder);
}
