// A write that the database refuses is a script error (after the error log line naming the
// native) and leaves what was stored as it was: the old value of the key, no new key.
(function () {
var ls = sys.localStorage;
ls.clear();
ls.setItem("kept", "old value");
ls.setItem("other", "other value");
var big = new Array((4 << 20) + 1).join("x");

// SQLite may take only a little more memory than it holds now: it cannot copy the big value.
__test.log();
__test.sqliteMemoryCap(256 * 1024);
var errors = [];
try {
    eachCase([["kept", big], ["new key", big]], function (row) {
        errors.push(assertThrows(function () { ls.setItem(row[0], row[1]); }, "the item cannot be stored: "));
    });
} finally {
    __test.sqliteMemoryCap(0);
}
assertEq(errors.map(function (e) { return e.message; }),
         ["the item cannot be stored: out of memory", "the item cannot be stored: out of memory"]);
var lines = __test.log();
assert(lines.some(function (l) { return /^jsb: ERROR: File .*Function: JSB_localStorageSetItem$/.test(l); }),
       lines.join("|"));
assertEq(ls.getItem("kept"), "old value", "the old value stays");
assertEq(ls.getItem("new key"), null, "nothing new");
assertEq(ls.getItem("other"), "other value");

// Without the cap the same value is stored.
ls.setItem("kept", big);
assertEq(ls.getItem("kept").length, big.length);
ls.clear();
})();
