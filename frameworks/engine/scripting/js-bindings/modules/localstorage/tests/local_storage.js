// sys.localStorage: string keys and values in "jsb.sqlite" of the writable folder; quotes and SQL
// text are data, never statements.
(function () {
var ls = sys.localStorage;
var F7 = "ERP";  // enumerable, read-only, permanent
function flagsOf(owner, name) {
    var d = Object.getOwnPropertyDescriptor(owner, name);
    return (d.enumerable ? "E" : "") + (d.writable ? "" : "R") + (d.configurable ? "" : "P");
}
assertEq(Object.keys(ls), ["getItem", "removeItem", "setItem", "clear"]);
eachCase([["getItem", 1], ["removeItem", 1], ["setItem", 2], ["clear", 0]], function (row) {
    assertEq(ls[row[0]].length, row[1]);
    assertEq(flagsOf(ls, row[0]), F7);
});
var getItem = ls.getItem;
ls.getItem = null;
assert(ls.getItem === getItem, "read-only");
assertEq(delete ls.getItem, false);

// The file is the writable folder's own.
assert(__test.fileExists(__test.env.WRITABLE + "/jsb.sqlite"), "jsb.sqlite in " + __test.env.WRITABLE);

ls.clear();
assertEq(ls.getItem("never set"), null);
// Keys and values that would change a statement built from text are plain data here.
var TRICKY = [
    "it's", "\"double\"", "a'); DROP TABLE data; --", "' OR '1'='1", "semi;colon", "back\\slash",
    "line\nfeed", "tab\tand\rreturn", "ünïcödé ✓ 𝄞", "", " ", "%_wild%", "NULL",
];
eachCase(TRICKY, function (text) {
    ls.setItem(text, "value of " + text);
    ls.setItem("value:" + text, text);
});
eachCase(TRICKY, function (text) {
    assertEq(ls.getItem(text), "value of " + text);
    assertEq(ls.getItem("value:" + text), text);
});
assertEq(ls.getItem("a'); DROP TABLE data; --"), "value of a'); DROP TABLE data; --", "the table is still there");

// Conversions: numbers and booleans are their text, null and undefined the empty key.
ls.setItem("five", 5);
assertEq(ls.getItem("five"), "5");
ls.setItem(7, true);
assertEq(ls.getItem("7"), "true");
assertEq(ls.getItem(null), "value of ", "null reads the empty key");
assertEq(ls.getItem(undefined), "value of ");
ls.setItem("five", 5.5);
assertEq(ls.getItem("five"), "5.5", "a second set replaces the value");

// Removing and clearing.
ls.removeItem("five");
assertEq(ls.getItem("five"), null);
ls.removeItem("never set");

// Errors.
__test.log();
eachCase([
    [function () { ls.getItem(); }, "Invalid number of arguments"],
    [function () { ls.getItem("a", "b"); }, "Invalid number of arguments"],
    [function () { ls.removeItem(); }, "Invalid number of arguments"],
    [function () { ls.setItem("only"); }, "Invalid number of arguments"],
    [function () { ls.setItem("a", "b", "c"); }, "Invalid number of arguments"],
    [function () { ls.clear(1); }, "Invalid number of arguments"],
    [function () { ls.getItem({}); }, "Error processing arguments"],
    [function () { ls.removeItem([1]); }, "Error processing arguments"],
], function (row) { assertThrows(row[0], row[1]); });
var lines = __test.log();
assert(lines.some(function (l) { return l.indexOf("Function: JSB_localStorageGetItem") >= 0; }), lines.join("|"));
assert(lines.some(function (l) { return l.indexOf("Function: JSB_localStorageSetItem") >= 0; }), lines.join("|"));
// setItem with a key or value that is no text only logs, and stores nothing.
assertEq(ls.setItem({}, "x"), undefined);
assertEq(ls.setItem("object value", {}), undefined);
assertEq(__test.log(), ["JSB_localStorageSetItem:Error processing arguments",
                        "JSB_localStorageSetItem:Error processing arguments"]);
assertEq(ls.getItem("object value"), null);

ls.clear();
eachCase(TRICKY, function (text) { assertEq(ls.getItem(text), null); });
})();
