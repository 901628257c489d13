// Holders, numbers, strings, containers and typed arrays.
#include <js/Array.h>
#include <js/GCAPI.h>
#include <js/PropertyAndElement.h>
#include <js/String.h>
#include <js/experimental/TypedData.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/Ref.h"
#include "js_manual_conversions.h"
#include "js_test_context.h"

namespace {

// A row of a number table: the script expression, whether the conversion succeeds, the result.
template <typename T>
struct NumberCase {
    // Script source handed to eval; describe also prints it, so a failing row can be found by its
    // text.
    const char* expr;
    bool ok;
    // Compared only when ok is true. Rows that must fail carry a filler 0, because runTable checks
    // their output against the sentinel instead.
    T expected;
};

// Builds the SCOPED_TRACE label, so an expectation that fails inside the shared runTable loop
// names its row.
template <typename T>
std::string describe(const NumberCase<T>& c) {
    return std::string("value: ") + c.expr;
}

// Fixture for the tests below. It adds a table runner and a way to hand native values to script on
// top of what JsTest provides.
class PrimitiveConversions : public JsTest {
protected:
    // Runs a conversion over a table; the out-value starts at a sentinel that a failure must keep.
    template <typename T, typename Fn>
    void runTable(const std::vector<NumberCase<T>>& table, Fn convert, T sentinel) {
        for (const auto& c : table) {
            SCOPED_TRACE(describe(c));
            // Rooted because the conversion may run script, such as a valueOf in a table row, and
            // that can trigger a collection.
            JS::RootedValue v(cx, eval(c.expr));
            // Set anew for each row, so a converter that wrote nothing can't pass on the result of
            // the row before it.
            T out = sentinel;
            const bool ok = convert(cx, v, &out);
            EXPECT_EQ(ok, c.ok);
            if (c.ok) {
                EXPECT_EQ(out, c.expected);
            } else {
                // A failed conversion must not touch the output. The sentinel therefore has to
                // differ from anything a converter might plausibly write on failure, above all 0.
                EXPECT_EQ(out, sentinel);
            }
            // Rows whose valueOf throws leave an exception pending; it is taken here so that the
            // next row's eval starts without one.
            takeException();
            // A refused number is not an error worth a report: the caller learns of it from the
            // return value alone.
            EXPECT_FALSE(reportLogged());
        }
    }

    // Publishes a native-made value as a global, so that script can judge it with === or
    // JSON.stringify.
    void setGlobal(const char* name, JS::HandleValue v) {
        JS::RootedObject global(cx, JsTestEnvironment::global());
        // ASSERT_TRUE returns only from this helper, so after a failure here the calling test
        // still runs on.
        ASSERT_TRUE(JS_SetProperty(cx, global, name, v));
    }
};

// ---------------------------------------------------------------------------------------------
// Numbers

TEST_F(PrimitiveConversions, Int32TruncatesSaturatesAndRefusesNaN) {
    // The value goes through ToNumber, is cut toward zero and only then checked for range.
    // 2147483647.9 becomes 2147483647 and fits, while 3000000000 does not and gives INT32_MIN, as
    // do values that are too low and both infinities. Only a NaN result or a throwing valueOf
    // fails: [5] becomes '5' and then 5, but ({}) becomes NaN.
    runTable<int32_t>(
        {
            {"3.9", true, 3},
            {"-3.9", true, -3},
            {"'12'", true, 12},
            {"' 0x10 '", true, 16},
            {"null", true, 0},
            {"false", true, 0},
            {"''", true, 0},
            {"true", true, 1},
            {"[5]", true, 5},
            {"({valueOf() { return 7.5; }})", true, 7},
            {"2147483647.9", true, 2147483647},
            {"-2147483648.9", true, INT32_MIN},
            {"3000000000", true, INT32_MIN},
            {"-3000000000", true, INT32_MIN},
            {"Infinity", true, INT32_MIN},
            {"-Infinity", true, INT32_MIN},
            {"-0", true, 0},
            {"'abc'", false, 0},
            {"undefined", false, 0},
            {"NaN", false, 0},
            {"({})", false, 0},
            {"({valueOf() { throw new Error('boom'); }})", false, 0},
        },
        jsval_to_int32_t, 99);
}

TEST_F(PrimitiveConversions, Int32AgreesWithScriptNumberWithinRange) {
    // Where the rule defers to the engine's ToNumber, the result is Math.trunc(Number(value)).
    for (const char* expr : {"'  42.9  '", "'1e3'", "'-0.5'", "'0b101'", "[' 8 ']", "new Number(-12.25)"}) {
        SCOPED_TRACE(expr);
        JS::RootedValue v(cx, eval(expr));
        // The expression is evaluated a second time inside script, which makes the engine itself
        // the reference: "[' 8 ']" becomes Math.trunc(Number([' 8 '])), which is 8.
        const double reference = eval((std::string("Math.trunc(Number(") + expr + "))").c_str()).toNumber();
        int32_t out = 0;
        ASSERT_TRUE(jsval_to_int32_t(cx, v, &out));
        // The cast also removes the sign of zero: '-0.5' truncates to -0 in script and must
        // compare equal to the integer 0.
        EXPECT_EQ(out, static_cast<int32_t>(reference));
    }
}

// These functions share the rules of jsval_to_int32_t, so one value per path is enough:
// truncation, a plain success and a refusal.
TEST_F(PrimitiveConversions, IntegerForwardersFollowInt32) {
    JS::RootedValue v(cx, eval("-7.8"));
    int i = 0;
    EXPECT_TRUE(jsval_to_signed_int(cx, v, &i));
    EXPECT_EQ(i, -7);
    GLuint name = 0;
    v = eval("12");
    EXPECT_TRUE(jsval_to_GLuint(cx, v, &name));
    EXPECT_EQ(name, 12u);
    v = eval("undefined");
    EXPECT_FALSE(jsval_to_GLuint(cx, v, &name));
    // The 12 left by the successful call acts as the sentinel here: the failed call must leave it
    // in place.
    EXPECT_EQ(name, 12u);
}

TEST_F(PrimitiveConversions, Uint32KeepsLow32BitsOfTheInt64Truncation) {
    // The number is cut to an int64 and the low 32 bits are kept: -3.7 becomes -3, then 2^32 - 3 =
    // 4294967293, and 4294967297 becomes 1. Anything outside int64, infinities included, succeeds
    // with 0, whereas NaN fails.
    runTable<uint32_t>(
        {
            {"-1", true, 4294967295u},
            {"4294967297", true, 1u},
            {"4294967296", true, 0u},
            {"3.7", true, 3u},
            {"-3.7", true, 4294967293u},
            {"'4000000000'", true, 4000000000u},
            {"9223372036854775808", true, 0u},   // 2^63
            {"9223372036854777856", true, 0u},   // 2^63 + 2048: beyond int64, not modular
            {"-9223372036854775808", true, 0u},  // -2^63 itself is an int64
            {"1e300", true, 0u},
            {"Infinity", true, 0u},
            {"NaN", false, 0u},
            {"undefined", false, 0u},
        },
        jsval_to_uint32_t, 77u);
}

TEST_F(PrimitiveConversions, Uint32AgreesWithScriptToUint32BelowTwoTo63) {
    // The values stay below 2^63 in magnitude because the two rules part beyond it: for 2^63 +
    // 2048 script's >>> 0 gives 2048, while the conversion gives 0.
    for (const char* expr : {"-1", "-2147483649", "1e10 + 0.5", "-1e15", "4.5e18", "'123456789012'"}) {
        SCOPED_TRACE(expr);
        JS::RootedValue v(cx, eval(expr));
        // The parentheses make >>> 0 apply to the expression as a whole. For 1e10 + 0.5 the
        // reference is 10000000000 - 2 * 2^32 = 1410065408.
        const double reference = eval((std::string("(") + expr + ") >>> 0").c_str()).toNumber();
        uint32_t out = 0;
        ASSERT_TRUE(jsval_to_uint32_t(cx, v, &out));
        EXPECT_EQ(out, static_cast<uint32_t>(reference));
    }
}

TEST_F(PrimitiveConversions, Uint16WrapsTheSaturatedInt32) {
    // The int32 rule runs first and its low 16 bits are kept. 70000.5 becomes 70000 and then 70000
    // - 65536 = 4464. 3000000000 first saturates to INT32_MIN, whose low 16 bits are 0; wrapping
    // it directly would have given 24064.
    const std::vector<NumberCase<uint16_t>> table = {
        {"65535", true, 65535},  {"65536", true, 0}, {"-1", true, 65535}, {"3000000000", true, 0},
        {"70000.5", true, 4464}, {"'9'", true, 9},   {"NaN", false, 0},   {"'x'", false, 0},
    };
    runTable<uint16_t>(table, jsval_to_uint16_t, 5);
    std::vector<NumberCase<unsigned short>> same;
    // Reusing the rows holds both converters to the same results, so a row added above covers the
    // two of them.
    for (const auto& c : table) same.push_back({c.expr, c.ok, c.expected});
    runTable<unsigned short>(same, jsval_to_unsigned_short, 5);
}

// Unlike the int32 family, these two overwrite the output with 0 when they fail, so a caller can't
// keep a default in it.
TEST_F(PrimitiveConversions, SizeConversionsWriteZeroOnFailure) {
    JS::RootedValue bad(cx, eval("undefined"));
    ssize_t s = 99;
    EXPECT_FALSE(jsval_to_ssize_t(cx, bad, &s));
    EXPECT_EQ(s, 0);
    size_t z = 99;
    EXPECT_FALSE(jsval_to_size_t(cx, bad, &z));
    EXPECT_EQ(z, 0u);

    JS::RootedValue good(cx, eval("-5"));
    EXPECT_TRUE(jsval_to_ssize_t(cx, good, &s));
    EXPECT_EQ(s, -5);
    EXPECT_TRUE(jsval_to_size_t(cx, good, &z));
    // The size_t result passes through 32 bits: -5 becomes 2^32 - 5 = 4294967291, not the 64-bit
    // wrap 2^64 - 5.
    EXPECT_EQ(z, 4294967291u);
}

TEST_F(PrimitiveConversions, NativePointersTravelAsWholeAddresses) {
    int local = 0;
    void* address = &local;
    JS::RootedValue v(cx, native_pointer_to_jsval(cx, address));
    ASSERT_TRUE(v.isNumber());
    // A script number is a double, which holds integers exactly up to 2^53, so an address below
    // that survives without rounding.
    EXPECT_EQ(static_cast<uintptr_t>(v.toNumber()), reinterpret_cast<uintptr_t>(address));
    void* back = nullptr;
    ASSERT_TRUE(jsval_to_native_pointer(cx, v, &back));
    EXPECT_EQ(back, address);

    // Heap addresses are far above 2^32 on this target: the old 32-bit form would have lost them.
    auto heap = std::make_unique<int>(3);
    v = native_pointer_to_jsval(cx, heap.get());
    ASSERT_TRUE(jsval_to_native_pointer(cx, v, &back));
    EXPECT_EQ(back, heap.get());

    v = native_pointer_to_jsval(cx, nullptr);
    // back still holds the heap address at this point, so reading nullptr afterwards proves that
    // the call wrote it.
    ASSERT_TRUE(jsval_to_native_pointer(cx, v, &back));
    EXPECT_EQ(back, nullptr);

    // Not representable: null.
    EXPECT_TRUE(native_pointer_to_jsval(cx, reinterpret_cast<void*>(uintptr_t{0xFFFF800000001234})).isNull());

    // Anything that is not an exact non-negative address fails and leaves the output alone.
    for (const char* expr : {"-1", "1.5", "NaN", "undefined", "9007199254740994", "'abc'"}) {
        SCOPED_TRACE(expr);
        v = eval(expr);
        back = address;
        EXPECT_FALSE(jsval_to_native_pointer(cx, v, &back));
        EXPECT_EQ(back, address);
    }
}

TEST_F(PrimitiveConversions, UintptrCopiesRawPayloads) {
    // Converts an expression and returns its payload. Success is expected for every kind of value
    // passed in, including undefined and null.
    auto payload = [&](const char* expr) {
        JS::RootedValue v(cx, eval(expr));
        uintptr_t out = 12345;
        EXPECT_TRUE(jsval_to_uintptr_t(cx, v, &out)) << expr;
        return out;
    };
    // Gives the low 32 bits of a double's bit pattern, which is what the conversion returns for a
    // number not stored as int32. For 1.5 they are 0, and for 4294967295 they are 0xFFE00000, so
    // the result is not the number's value.
    auto lowBits = [](double d) {
        uint64_t bits;
        // memcpy reads the bit pattern without breaking the aliasing rules that a pointer cast
        // would violate.
        std::memcpy(&bits, &d, sizeof bits);
        return static_cast<uintptr_t>(static_cast<uint32_t>(bits));
    };
    EXPECT_EQ(payload("5"), 5u);
    // -1 is stored as an int32, and its 32 bits are zero-extended rather than sign-extended into
    // the 64-bit result.
    EXPECT_EQ(payload("-1"), 4294967295u);
    EXPECT_EQ(payload("1.5"), lowBits(1.5));
    EXPECT_EQ(payload("4294967295"), lowBits(4294967295.0));
    EXPECT_EQ(payload("0.1"), lowBits(0.1));
    EXPECT_EQ(payload("true"), 1u);
    EXPECT_EQ(payload("false"), 0u);
    EXPECT_EQ(payload("null"), 0u);
    EXPECT_EQ(payload("undefined"), 0u);

    // Strings: equal text, equal value, whatever the engine's storage of each string.
    EXPECT_EQ(payload("'player'"), payload("['pla', 'yer'].join('')"));
    EXPECT_EQ(payload("'\\u00e9t\\u00e9'"), payload("String.fromCharCode(0xe9, 0x74, 0xe9)"));
    // U+0100 does not fit in Latin-1, so this pair covers two-byte strings, while the pairs above
    // use characters that do fit.
    EXPECT_EQ(payload("'\\u0100x'"), payload("'\\u0100' + 'x'"));
    EXPECT_NE(payload("'player'"), payload("'enemy'"));

    // Objects: the same object keeps its value across a compacting collection.
    JS::RootedValue obj(cx, eval("globalThis.kept = {tag: 1}; kept"));
    uintptr_t before = 0, after = 0;
    ASSERT_TRUE(jsval_to_uintptr_t(cx, obj, &before));
    // A full collection has to be prepared first, which schedules all zones. The Shrink option
    // below then asks for compaction, which can move the object, so a value based on its address
    // would change.
    JS::PrepareForFullGC(cx);
    JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
    // The object is fetched again through the global, which is also what keeps it reachable during
    // the collection.
    obj = eval("kept");
    ASSERT_TRUE(jsval_to_uintptr_t(cx, obj, &after));
    EXPECT_EQ(before, after);
    EXPECT_LE(after, 0xFFFFFFFFu);

    uint32_t raw = 0;
    JS::RootedValue seven(cx, JS::Int32Value(7));
    EXPECT_TRUE(jsval_to_raw_payload(cx, seven, &raw));
    EXPECT_EQ(raw, 7u);
    // A null output pointer makes the call fail instead of being written through.
    EXPECT_FALSE(jsval_to_raw_payload(cx, seven, nullptr));
}

TEST_F(PrimitiveConversions, LongLongParsesTheDecimalText) {
    // The value is turned into its text, and the leading decimal integer of that text is parsed,
    // so digits never pass through a double when the input is a string. Parsing skips leading
    // spaces, stops at the first other character ('  -42abc' gives -42), yields 0 without digits
    // and clamps to the limits on overflow. Even 'abc' therefore succeeds.
    runTable<long long>(
        {
            {"'9007199254740993'", true, 9007199254740993LL},  // 2^53 + 1
            {"3.7", true, 3},
            {"-3.7", true, -3},
            {"'  -42abc'", true, -42},
            {"'+17'", true, 17},
            {"'abc'", true, 0},
            {"''", true, 0},
            {"'99999999999999999999'", true, LLONG_MAX},
            {"'-99999999999999999999'", true, LLONG_MIN},
            {"1e21", true, 1},  // the text is "1e+21"
            {"true", true, 0},
            {"null", true, 0},
        },
        jsval_to_long_long, -1);
}

TEST_F(PrimitiveConversions, LongLongReportsAFailedToString) {
    // A symbol can't be converted to a string implicitly, which is the one step of this conversion
    // that can fail.
    JS::RootedValue v(cx, eval("Symbol('s')"));
    long long out = 5;
    EXPECT_FALSE(jsval_to_long_long(cx, v, &out));
    EXPECT_EQ(out, 5);
    EXPECT_TRUE(reportLogged());
    EXPECT_TRUE(logged("Error converting value to string"));
    // The engine's own TypeError was already pending and stays the one scripts see.
    EXPECT_NE(takeException().find("ymbol"), std::string::npos);
}

TEST_F(PrimitiveConversions, NumbersToScript) {
    JS::RootedValue v(cx);
    // 2147483647 is the largest value an int32 holds. One more has to become a double, since
    // stored as an int32 it would turn negative.
    v = uint32_t_to_jsval(cx, 2147483647u);
    EXPECT_TRUE(v.isInt32());
    EXPECT_EQ(v.toInt32(), 2147483647);
    v = uint32_t_to_jsval(cx, 2147483648u);
    EXPECT_TRUE(v.isDouble());
    EXPECT_EQ(v.toDouble(), 2147483648.0);
    // 2^40 needs more than 32 bits, so a conversion that narrowed its input would return 0 here.
    v = size_t_to_jsval(cx, size_t{1} << 40);
    EXPECT_EQ(v.toNumber(), 1099511627776.0);
    v = unsigned_long_to_jsval(cx, 4294967295ul);
    EXPECT_EQ(v.toNumber(), 4294967295.0);
    v = ssize_t_to_jsval(cx, -5);
    EXPECT_TRUE(v.isInt32());
    EXPECT_EQ(v.toInt32(), -5);
    v = signed_long_to_jsval(cx, -(1L << 40));
    EXPECT_EQ(v.toNumber(), -1099511627776.0);
    v = int32_t_to_jsval(cx, INT32_MIN);
    EXPECT_EQ(v.toInt32(), INT32_MIN);
    v = unsigned_short_to_jsval(cx, 65535);
    EXPECT_EQ(v.toInt32(), 65535);

    // This function gives decimal text rather than a number, because a double can't hold every
    // long long: 2^53 + 1 would come back as 2^53. jsval_to_long_long parses the same text, so the
    // pair loses nothing.
    v = long_long_to_decimal_jsval(cx, LLONG_MIN);
    ASSERT_TRUE(v.isString());
    EXPECT_EQ(utf8(v), "-9223372036854775808");
    v = long_long_to_decimal_jsval(cx, 9007199254740993LL);
    long long back = 0;
    ASSERT_TRUE(jsval_to_long_long(cx, v, &back));
    EXPECT_EQ(back, 9007199254740993LL);
}

// ---------------------------------------------------------------------------------------------
// Strings

TEST_F(PrimitiveConversions, StringMatchesScriptStringForPrimitives) {
    for (const char* expr :
         {"1.5", "true", "false", "1e21", "-0", "NaN", "0.1 + 0.2", "-Infinity", "'h\\u00e9llo \\u{1F600}'"}) {
        SCOPED_TRACE(expr);
        JS::RootedValue v(cx, eval(expr));
        std::string out = "sentinel";
        ASSERT_TRUE(jsval_to_string(cx, v, &out));
        // Script's own String() is the reference, which settles the awkward cases: -0 reads "0"
        // and 0.1 + 0.2 reads "0.30000000000000004".
        EXPECT_EQ(out, utf8(eval((std::string("String(") + expr + ")").c_str())));
    }
}

TEST_F(PrimitiveConversions, StringEdgeCases) {
    struct Case {
        const char* expr;
        bool ok;
        // A std::string rather than a char pointer, so that the row with an embedded NUL keeps its
        // length of 3.
        std::string expected;
    };
    // null and undefined become empty text, not the words String() would give. Objects, symbols
    // and BigInts are refused, and the output is then left alone.
    const Case table[] = {
        {"null", true, ""},
        {"undefined", true, ""},
        {"'a\\0b'", true, std::string("a\0b", 3)},
        {"'\\ud800x'", true, "\xEF\xBF\xBDx"},  // a lone surrogate becomes U+FFFD
        {"({})", false, "sentinel"},
        {"[1]", false, "sentinel"},
        {"Symbol()", false, "sentinel"},
        {"10n", false, "sentinel"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.expr);
        JS::RootedValue v(cx, eval(c.expr));
        std::string out = "sentinel";
        EXPECT_EQ(jsval_to_string(cx, v, &out), c.ok);
        EXPECT_EQ(out, c.expected);
        // Refusal is silent: the caller sees only false, with no exception pending for script.
        EXPECT_FALSE(JS_IsExceptionPending(cx));
    }
}

TEST_F(PrimitiveConversions, CharptrLivesUntilThePoolDrains) {
    // Empties the pool first, so that objects left by earlier work can't be released later and
    // upset the count taken next.
    drainPool();
    const long liveBefore = engine::Ref::liveCount();
    struct Case {
        const char* expr;
        const char* expected;
    };
    const Case table[] = {
        {"undefined", "undefined"},
        {"null", "null"},
        {"12.5", "12.5"},
        {"'\\u00fcber'",
         "\xC3\xBC"
         "ber"},
        {"({toString() { return 'obj'; }})", "obj"},
    };
    std::vector<const char*> texts;
    for (const auto& c : table) {
        // The root ends with each pass of the loop, so the text collected below can't depend on
        // the script value staying alive.
        JS::RootedValue v(cx, eval(c.expr));
        const char* out = nullptr;
        ASSERT_TRUE(jsval_to_charptr(cx, v, &out)) << c.expr;
        texts.push_back(out);
    }
    JS_GC(cx);
    // Still readable after a collection and after later conversions, until the frame ends.
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_STREQ(texts[i], table[i].expected);
    // Each conversion holds one pooled object, even for undefined and null, so the five rows raise
    // the count by five.
    EXPECT_EQ(engine::Ref::liveCount(), liveBefore + static_cast<long>(texts.size()));
    // Draining releases the text, so the pointers in texts must not be read after this call.
    drainPool();
    EXPECT_EQ(engine::Ref::liveCount(), liveBefore);
}

TEST_F(PrimitiveConversions, CharptrReportsInvalidString) {
    JS::RootedValue v(cx, eval("Symbol()"));
    const char* out = "unchanged";
    EXPECT_FALSE(jsval_to_charptr(cx, v, &out));
    EXPECT_STREQ(out, "unchanged");
    // Here a failed conversion is logged as well as returned, unlike in jsval_to_string, which
    // refuses a symbol quietly.
    EXPECT_TRUE(reportLogged());
    EXPECT_TRUE(logged("invalid string"));
    takeException();

    v = eval("({toString() { throw new Error('no text'); }})");
    EXPECT_FALSE(jsval_to_charptr(cx, v, &out));
    // An exception thrown by the value's own toString reaches the caller unchanged instead of
    // being replaced by a general message.
    EXPECT_EQ(takeException(), "no text");
}

TEST_F(PrimitiveConversions, CharptrToScript) {
    JS::RootedValue v(cx);
    EXPECT_TRUE(charptr_to_jsval(cx, nullptr).isNull());
    EXPECT_TRUE(cstr_to_jsval(cx, nullptr).isNull());
    // An explicit length of 0 gives an empty string, which stays distinct from the null that a
    // null pointer gives.
    v = charptr_to_jsval(cx, "ignored", 0);
    ASSERT_TRUE(v.isString());
    EXPECT_EQ(JS_GetStringLength(v.toString()), 0u);
    // The length counts bytes and cuts the input: 3 of "hello" leaves "hel".
    v = charptr_to_jsval(cx, "hello", 3);
    EXPECT_EQ(utf8(v), "hel");

    // Invalid UTF-8 gives null rather than mangled text.
    for (const char* bad : {"\xC3\x28", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "abc\xE2\x82", "\x80"}) {
        EXPECT_TRUE(cstr_to_jsval(cx, bad).isNull()) << bad;
    }

    // Non-ASCII text comes back unchanged and is the string script would write.
    const std::string text = "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80";
    v = string_to_jsval(cx, text);
    ASSERT_TRUE(v.isString());
    // Comparing in script checks this direction by itself. A round trip alone would also pass if
    // both directions made matching mistakes.
    setGlobal("fromNative", v);
    EXPECT_TRUE(eval("fromNative === 'h\\u00e9llo \\u20ac \\u{1F600}'").toBoolean());
    std::string back;
    ASSERT_TRUE(jsval_to_string(cx, v, &back));
    EXPECT_EQ(back, text);

    // Embedded NULs survive.
    v = string_to_jsval(cx, std::string("a\0b", 3));
    EXPECT_EQ(JS_GetStringLength(v.toString()), 3u);
    ASSERT_TRUE(jsval_to_string(cx, v, &back));
    EXPECT_EQ(back, std::string("a\0b", 3));
}

TEST_F(PrimitiveConversions, Utf8StringHolder) {
    JS::RootedValue v(cx, eval("'\\u00e9t\\u00e9'"));
    JSUtf8String s(v, cx);
    EXPECT_STREQ(s.c_str(), "\xC3\xA9t\xC3\xA9");
    JS::RootedValue n(cx, JS::Int32Value(3));
    // A value that is not a string returns nullptr and also drops the text held before, so c_str()
    // reads empty afterwards rather than stale.
    EXPECT_EQ(s.assignValue(n, cx), nullptr);
    EXPECT_STREQ(s.c_str(), "");
    // The holder can be used again after a failed assignment.
    EXPECT_STREQ(s.assign(eval("'x'").toString(), cx), "x");
    JSUtf8String empty;
    // Without any text c_str() is an empty string and not null, so it can be passed on without a
    // check.
    EXPECT_STREQ(empty.c_str(), "");
}

// ---------------------------------------------------------------------------------------------
// Containers

TEST_F(PrimitiveConversions, FloatVector) {
    std::vector<float> out;
    // Elements are not coerced: '2' is refused although ToNumber would accept it.
    JS::RootedValue v(cx, eval("[1, '2']"));
    EXPECT_FALSE(jsval_to_float_vector(cx, v, &out));
    EXPECT_EQ(takeException(), "not supported type in array");
    EXPECT_FALSE(reportLogged());  // raised only
    // Elements are stored as they are read, so a failure leaves those before the bad one in the
    // output. Callers must not take it for untouched.
    EXPECT_EQ(out, std::vector<float>({1.0f}));

    out.clear();
    v = eval("[]");
    EXPECT_TRUE(jsval_to_float_vector(cx, v, &out));
    EXPECT_TRUE(out.empty());

    // Something that is not an array is refused without raising, unlike a bad element inside one.
    // Array-like objects and typed arrays count as not being arrays.
    for (const char* notArray : {"({length: 2, 0: 1, 1: 2})", "5", "null", "new Float32Array(2)"}) {
        v = eval(notArray);
        EXPECT_FALSE(jsval_to_float_vector(cx, v, &out)) << notArray;
        EXPECT_FALSE(JS_IsExceptionPending(cx)) << notArray;
    }

    v = eval("[1.5, -2, 0.1]");
    ASSERT_TRUE(jsval_to_float_vector(cx, v, &out));
    EXPECT_EQ(out, std::vector<float>({1.5f, -2.0f, 0.1f}));

    // A hole reads as undefined, which is not a number.
    out.clear();
    v = eval("[1, , 3]");
    EXPECT_FALSE(jsval_to_float_vector(cx, v, &out));
    EXPECT_EQ(takeException(), "not supported type in array");

    // A throwing element getter fails the conversion with its own exception.
    v = eval("Object.defineProperty([0, 0], 1, {get() { throw new Error('getter'); }})");
    EXPECT_FALSE(jsval_to_float_vector(cx, v, &out));
    EXPECT_EQ(takeException(), "getter");
}

TEST_F(PrimitiveConversions, IntAndStringVectors) {
    std::vector<int> ints;
    // NaN is accepted here and gives INT32_MIN, although jsval_to_int32_t refuses it. 3e9 is out
    // of range and gives the same value.
    JS::RootedValue v(cx, eval("[3.9, -3.9, NaN, 3e9, 7]"));
    ASSERT_TRUE(jsval_to_int_vector(cx, v, &ints));
    EXPECT_EQ(ints, std::vector<int>({3, -3, INT32_MIN, INT32_MIN, 7}));
    v = eval("[1, '2']");
    EXPECT_FALSE(jsval_to_int_vector(cx, v, &ints));
    EXPECT_EQ(takeException(), "not supported type in array");

    std::vector<std::string> strings;
    v = eval("['a', '\\u00e9', '']");
    ASSERT_TRUE(jsval_to_string_vector_strict(cx, v, &strings));
    EXPECT_EQ(strings, std::vector<std::string>({"a", "\xC3\xA9", ""}));
    strings.clear();
    v = eval("['a', 1]");
    EXPECT_FALSE(jsval_to_string_vector_strict(cx, v, &strings));
    EXPECT_EQ(takeException(), "not supported type in array");
    // As with numbers, the strings read before the bad element stay in the output.
    EXPECT_EQ(strings, std::vector<std::string>({"a"}));
}

TEST_F(PrimitiveConversions, VectorsToScript) {
    JS::RootedValue v(cx, float_vector_to_jsval(cx, {1.5f, -2.0f}));
    setGlobal("fv", v);
    EXPECT_EQ(utf8(eval("JSON.stringify(fv)")), "[1.5,-2]");
    v = int_vector_to_jsval(cx, {3, INT32_MIN});
    setGlobal("iv", v);
    EXPECT_EQ(utf8(eval("JSON.stringify(iv)")), "[3,-2147483648]");
    v = string_vector_to_jsval(cx, {"a", "\xC3\xA9", ""});
    setGlobal("sv", v);
    EXPECT_EQ(utf8(eval("JSON.stringify(sv)")), "[\"a\",\"\xC3\xA9\",\"\"]");
    v = float_vector_to_jsval(cx, {});
    setGlobal("ev", v);
    // An empty vector has to become a real empty array, not null or undefined, so that script can
    // loop over it without a check.
    EXPECT_TRUE(eval("Array.isArray(ev) && ev.length === 0").toBoolean());
}

TEST_F(PrimitiveConversions, StringMapTakesStringNamedStringProperties) {
    std::map<std::string, std::string> out;
    JS::RootedValue v(cx, eval("({a: 'x', b: 1, '3': 'y', '\\u00e9': '\\u00fc', c: null, [Symbol()]: 's'})"));
    ASSERT_TRUE(jsval_to_string_map(cx, v, &out));
    EXPECT_EQ(out, (std::map<std::string, std::string>{{"a", "x"}, {"\xC3\xA9", "\xC3\xBC"}}));

    // Seeded so the loop can show that null and undefined succeed and leave existing entries
    // alone.
    out = {{"keep", "me"}};
    for (const char* empty : {"null", "undefined"}) {
        v = eval(empty);
        EXPECT_TRUE(jsval_to_string_map(cx, v, &out));
        EXPECT_EQ(out.size(), 1u);
    }
    // Other primitives fail, so only null and undefined stand for "no map".
    for (const char* bad : {"5", "'text'", "true"}) {
        v = eval(bad);
        EXPECT_FALSE(jsval_to_string_map(cx, v, &out)) << bad;
    }
    v = eval("({get a() { throw new Error('map getter'); }})");
    EXPECT_FALSE(jsval_to_string_map(cx, v, &out));
    EXPECT_EQ(takeException(), "map getter");
}

TEST_F(PrimitiveConversions, StringMapToScript) {
    // The entry with the empty key is dropped on the way to script, so a map that has one does not
    // survive a round trip.
    JS::RootedValue v(cx, string_map_to_jsval(cx, {{"a", "1"}, {"", "skipped"}, {"\xC3\xA9", "\xC3\xBC"}}));
    setGlobal("sm", v);
    EXPECT_EQ(utf8(eval("JSON.stringify(sm)")), "{\"a\":\"1\",\"\xC3\xA9\":\"\xC3\xBC\"}");
}

// ---------------------------------------------------------------------------------------------
// Typed arrays

struct TypedArrayFailure {
    const char* expr;
    // Element type code passed to the conversion. Codes 0 to 6 are the typed arrays listed in the
    // success test further down; 7 and 8 are refused even there where the array is a typed one.
    int expectedType;
    // The same text is expected both in the log and as the exception script sees.
    const char* message;
};

TEST_F(PrimitiveConversions, TypedArrayFailuresAreReported) {
    // Plain arrays support fewer types than typed arrays do: [1, 2] is refused for code 1,
    // although a Uint8Array is accepted for it.
    const TypedArrayFailure table[] = {
        {"null", 6, "Error converting value to object"},
        {"undefined", 6, "Error converting value to object"},
        {"new Uint8Array(4)", 6, "TypedArray type different than expected type"},
        {"new Float32Array(4)", 4, "TypedArray type different than expected type"},
        {"new Float64Array(2)", 7, "Unsupported typedarray type"},
        {"new Uint8ClampedArray(2)", 8, "Unsupported typedarray type"},
        {"[1, 2]", 1, "Unsupported typedarray type"},
        {"[1]", 7, "Unsupported typedarray type"},
        {"({length: 1, 0: 1})", 6, "Object shall be a TypedArray or Sequence"},
        {"new DataView(new ArrayBuffer(4))", 6, "Object shall be a TypedArray or Sequence"},
        {"5", 6, "Object shall be a TypedArray or Sequence"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.expr);
        // Without this, a message logged by an earlier row could satisfy the check for the current
        // one.
        logLines.clear();
        JS::RootedValue v(cx, eval(c.expr));
        GLsizei count = -1;
        // The address of count is a recognizable non-null marker, so any write to data on failure
        // shows up.
        GLvoid* data = &count;
        EXPECT_FALSE(JSB_jsval_typedarray_to_dataptr(cx, v, &count, &data, c.expectedType));
        EXPECT_EQ(data, &count);
        EXPECT_TRUE(reportLogged());
        EXPECT_TRUE(logged(c.message));
        EXPECT_EQ(takeException(), c.message);
    }
}

TEST_F(PrimitiveConversions, TypedArrayOfAnotherTypeStillWritesTheCount) {
    JS::RootedValue v(cx, eval("new Uint8Array(5)"));
    GLsizei count = -1;
    GLvoid* data = nullptr;
    EXPECT_FALSE(JSB_jsval_typedarray_to_dataptr(cx, v, &count, &data, 6));
    // The count is written before the type is compared, so after a failure it may hold a real
    // length while data is untouched. Only the return value tells whether the pair can be used.
    EXPECT_EQ(count, 5);
    EXPECT_EQ(data, nullptr);
    takeException();
}

TEST_F(PrimitiveConversions, TypedArraysOfEachSupportedTypeGiveTheirData) {
    struct Case {
        const char* ctor;
        int type;
        size_t elementSize;
    };
    const Case table[] = {
        {"Int8Array", 0, 1},  {"Uint8Array", 1, 1},  {"Int16Array", 2, 2},   {"Uint16Array", 3, 2},
        {"Int32Array", 4, 4}, {"Uint32Array", 5, 4}, {"Float32Array", 6, 4},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.ctor);
        // Large enough to live outside the object, and a small one stored inline.
        for (int n : {3, 300}) {
            // The fill runs from -7 to 92, which fits even Int8Array; unsigned arrays wrap the
            // negative ones.
            const std::string source = std::string("(function() { var a = new ") + c.ctor + "(" + std::to_string(n) +
                                       "); for (var i = 0; i < a.length; i++) a[i] = i % 100 - 7; return a; })()";
            JS::RootedValue v(cx, eval(source.c_str()));
            GLsizei count = 0;
            GLvoid* data = nullptr;
            ASSERT_TRUE(JSB_jsval_typedarray_to_dataptr(cx, v, &count, &data, c.type));
            EXPECT_EQ(count, n);
            JS::RootedObject obj(cx, &v.toObject());
            // Inline data lives in the object itself and moves with it, so both pointers mean
            // something only while no collection can run.
            JS::AutoCheckCannotGC nogc;
            bool shared = false;
            const void* expected = JS_GetArrayBufferViewData(obj, &shared, nogc);
            EXPECT_EQ(data, expected);  // no copy: GL sees the script's own storage
            EXPECT_EQ(JS_GetArrayBufferViewByteLength(obj), static_cast<size_t>(n) * c.elementSize);
        }
    }
}

TEST_F(PrimitiveConversions, PlainArraysAreStoredAsTheMatchingTypedArray) {
    struct Case {
        const char* array;
        int type;
        const char* ctor;
    };
    const Case table[] = {
        {"[1.5, -2, 1e40, NaN, '3']", 6, "Float32Array"},
        {"[1.9, -1.9, 2147483648, -1, 4294967297, NaN, '12', null, true]", 4, "Int32Array"},
        {"[1.9, -1, 4294967297, 2147483648, NaN, '7', -2147483649]", 5, "Uint32Array"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.array);
        JS::RootedValue v(cx, eval(c.array));
        GLsizei count = 0;
        GLvoid* data = nullptr;
        ASSERT_TRUE(JSB_jsval_typedarray_to_dataptr(cx, v, &count, &data, c.type));
        // The engine's typed array constructor sets the expected result, and its rules differ from
        // jsval_to_int32_t: for Int32Array NaN becomes 0 and 2147483648 wraps to INT32_MIN, and
        // for Uint32Array -2147483649 becomes 2147483647.
        JS::RootedValue reference(cx, eval((std::string("new ") + c.ctor + "(" + c.array + ")").c_str()));
        JS::RootedObject ref(cx, &reference.toObject());
        ASSERT_EQ(static_cast<size_t>(count), JS_GetTypedArrayLength(ref));
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        // Comparing bytes lets the NaN element match, which == would not. The factor 4 holds
        // because all three element types are four bytes wide.
        EXPECT_EQ(std::memcmp(data, JS_GetArrayBufferViewData(ref, &shared, nogc), count * 4u), 0);
    }
}

TEST_F(PrimitiveConversions, PlainArrayStorageLivesUntilThePoolDrains) {
    drainPool();
    // Baseline for the count: the conversion copies a plain array into one pooled object, which
    // the checks below see appear and go.
    const long liveBefore = engine::Ref::liveCount();
    JS::RootedValue v(cx, eval("[1, 2, 3]"));
    GLsizei count = 0;
    GLvoid* data = nullptr;
    ASSERT_TRUE(JSB_jsval_typedarray_to_dataptr(cx, v, &count, &data, 6));
    JS_GC(cx);
    // f points into the pooled copy, so it is good only until the drainPool call below.
    const float* f = static_cast<const float*>(data);
    EXPECT_EQ(f[0], 1.0f);
    EXPECT_EQ(f[2], 3.0f);
    EXPECT_EQ(engine::Ref::liveCount(), liveBefore + 1);
    drainPool();
    EXPECT_EQ(engine::Ref::liveCount(), liveBefore);

    // An empty plain array succeeds for any type and writes nothing.
    v = eval("[]");
    // Codes 7 and 8 are included on purpose: [1] fails for 7, but an empty array returns before
    // its type matters. A caller has to set count and data beforehand, because success does not
    // imply they were written.
    for (int type = 0; type <= 8; ++type) {
        count = -1;
        data = &count;
        EXPECT_TRUE(JSB_jsval_typedarray_to_dataptr(cx, v, &count, &data, type));
        EXPECT_EQ(count, -1);
        EXPECT_EQ(data, &count);
    }

    // A throwing valueOf fails the conversion with its own exception.
    v = eval("[1, {valueOf() { throw new Error('element'); }}]");
    EXPECT_FALSE(JSB_jsval_typedarray_to_dataptr(cx, v, &count, &data, 6));
    EXPECT_EQ(takeException(), "element");
}

TEST_F(PrimitiveConversions, ArrayBufferViews) {
    JS::RootedValue v(cx, eval("new Uint16Array(6)"));
    GLsizei count = 0;
    GLvoid* data = nullptr;
    ASSERT_TRUE(JSB_get_arraybufferview_dataptr(cx, v, &count, &data));
    // This function counts bytes, 6 elements of 2 bytes each, whereas
    // JSB_jsval_typedarray_to_dataptr counts elements.
    EXPECT_EQ(count, 12);
    EXPECT_NE(data, nullptr);

    v = eval("globalThis.buf = new Uint8Array([9, 8, 7, 6, 5, 4]).buffer; new DataView(buf, 2, 3)");
    ASSERT_TRUE(JSB_get_arraybufferview_dataptr(cx, v, &count, &data));
    EXPECT_EQ(count, 3);
    // The view starts at byte 2 of 9, 8, 7, 6, 5, 4, so data must point at the 7 and not at the
    // start of the buffer.
    EXPECT_EQ(static_cast<const unsigned char*>(data)[0], 7);

    // The type field is unused by this loop and is 0 throughout. A bare ArrayBuffer is refused
    // because it is storage, not a view onto it.
    const TypedArrayFailure table[] = {
        {"null", 0, "Error converting value to object"},
        {"undefined", 0, "Error converting value to object"},
        {"[1, 2]", 0, "Not an ArrayBufferView object"},
        {"new ArrayBuffer(8)", 0, "Not an ArrayBufferView object"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.expr);
        logLines.clear();
        v = eval(c.expr);
        count = -1;
        EXPECT_FALSE(JSB_get_arraybufferview_dataptr(cx, v, &count, &data));
        // Failure leaves the count alone here, unlike a type mismatch in the typed array
        // conversion.
        EXPECT_EQ(count, -1);
        EXPECT_TRUE(reportLogged());
        EXPECT_EQ(takeException(), c.message);
    }
}

// ---------------------------------------------------------------------------------------------
// Function wrapper

TEST_F(PrimitiveConversions, FunctionWrapperKeepsItsValuesAliveAndCalls) {
    // Declared outside the block so that it outlives the local roots, leaving the wrapper as the
    // only holder of the function and its this object.
    std::unique_ptr<JSFunctionWrapper> wrapper;
    {
        JS::RootedObject self(cx, &eval("({base: 10})").toObject());
        JS::RootedValue fn(cx, eval("(function(a, b) { return this.base + a + b; })"));
        JS::RootedValue owner(cx, JS::NullValue());
        wrapper = std::make_unique<JSFunctionWrapper>(cx, self, fn, owner);
    }
    // Nothing else refers to the function or its `this` now.
    JS_GC(cx);
    JS::RootedValueArray<2> args(cx);
    args[0].setInt32(1);
    args[1].setInt32(2);
    JS::RootedValue result(cx);
    // 13 is base 10 plus 1 and 2, so a right answer proves that this, the function and both
    // arguments arrived.
    ASSERT_TRUE(wrapper->call(2, args.begin(), &result));
    EXPECT_EQ(result.toNumber(), 13);
    ASSERT_TRUE(wrapper->callWithValueArray(args, &result));
    EXPECT_EQ(result.toNumber(), 13);
    wrapper.reset();

    // A value that is not a function fails the call with the engine's exception.
    JS::RootedObject none(cx);
    JS::RootedValue notFunction(cx, JS::Int32Value(3));
    // Construction accepts any value; that it can't be called shows only when call runs.
    JSFunctionWrapper bad(cx, none, notFunction);
    EXPECT_FALSE(bad.call(0, nullptr, &result));
    // Only the presence of a message is checked, since its wording belongs to the engine.
    EXPECT_FALSE(takeException().empty());

    // A throwing function leaves its exception for the caller.
    JS::RootedValue thrower(cx, eval("(function() { throw new Error('inside'); })"));
    JSFunctionWrapper throwing(cx, none, thrower);
    EXPECT_FALSE(throwing.call(0, nullptr, &result));
    EXPECT_EQ(takeException(), "inside");
}

}  // namespace
