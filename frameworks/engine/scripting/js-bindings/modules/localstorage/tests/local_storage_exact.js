// sys.localStorage keeps every key apart and gives every value back as it was set, unpaired
// surrogates and NULs included; well-formed text keeps the plain UTF-8 text rows it always had.
(function () {
var ls = sys.localStorage;
var file = __test.env.WRITABLE + "/jsb.sqlite";
function codes(s) {
    var out = [];
    for (var i = 0; i < s.length; ++i) out.push(s.charCodeAt(i).toString(16));
    return out.join(" ");
}

ls.clear();
var STRINGS = [
    "\uD800", "\uD801", "\uDBFF", "\uDC00", "\uDFFF",  // lone surrogates, each a key of its own
    "\uDC00\uD800",                                   // a low before a high: two lone ones
    "\uD800\uD800", "a\uD83Db", "\uDE00x",           // halves of pairs, in text
    "\uD83D\uDE00", "\uFFFD", "\uFFFD\uFFFD",        // a real pair; the replacement character
    "a\u0000b", "a\u0000c", "a", "\u0000", "x",       // NULs inside keys and values
];
STRINGS.forEach(function (s, i) {
    ls.setItem(s, "value " + i + ": " + s);
    ls.setItem("value " + i, s);
});
eachCase(STRINGS.map(function (s, i) { return [s, i]; }), function (row) {
    var s = row[0], i = row[1];
    assertEq(codes(ls.getItem(s)), codes("value " + i + ": " + s), "key " + codes(s));
    assertEq(codes(ls.getItem("value " + i)), codes(s), "value " + codes(s));
});
var rows = __test.storageRows(file);
assertEq(rows.length, 2 * STRINGS.length, "one row a key");
// How rows are kept: well-formed text as its UTF-8 text; a string with an unpaired surrogate as
// the generalized UTF-8 bytes of its code units, in a blob.
function asciiHex(s) {
    var out = "";
    for (var i = 0; i < s.length; ++i) out += s.charCodeAt(i).toString(16).toUpperCase();
    return out;
}
ls.setItem("ünïcödé ✓ 𝄞", "𝄞");
rows = __test.storageRows(file);
eachCase([
    ["ünïcödé ✓ 𝄞", "text", "C3BC6EC3AF63C3B664C3A920E29C9320F09D849E", "text", "F09D849E"],
    ["\uD83D\uDE00", "text", "F09F9880", "text", asciiHex("value 9: ") + "F09F9880"],
    ["\uFFFD", "text", "EFBFBD", "text", asciiHex("value 10: ") + "EFBFBD"],
    ["\uD800", "blob", "EDA080", "blob", asciiHex("value 0: ") + "EDA080"],
    ["\uDC00\uD800", "blob", "EDB080EDA080", "blob", asciiHex("value 5: ") + "EDB080EDA080"],
], function (row) {
    var found = rows.filter(function (r) { return r[1] === row[2]; });
    assertEq(found, [row.slice(1)], "row of " + codes(row[0]));
});

// Replacing and removing reach the same key.
ls.setItem("\uD800", "second");
assertEq(ls.getItem("\uD800"), "second");
assertEq(codes(ls.getItem("\uD801")), codes("value 1: \uD801"));
ls.removeItem("\uD800");
assertEq(ls.getItem("\uD800"), null);
assertEq(codes(ls.getItem("\uD801")), codes("value 1: \uD801"), "its neighbour stays");
ls.clear();
assertEq(__test.storageRows(file), []);
})();
