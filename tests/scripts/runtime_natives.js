// The runtime's global natives: attributes, results and messages.
var global = this;

eachCase([
    // [owner, name, enumerable, writable, configurable]
    [__jsc__, "garbageCollect", true, false, false],
    [__jsc__, "dumpRoot", true, false, false],
    [__jsc__, "executeScript", true, false, false],
    [global, "require", false, true, false],
    [global, "log", false, true, false],
    [global, "executeScript", false, false, false],
    [global, "forceGC", false, false, false],
    [global, "__getPlatform", false, false, false],
    [global, "__getOS", false, false, false],
    [global, "__getVersion", false, false, false],
    [global, "__restartVM", true, false, false],
    [global, "__cleanScript", false, false, false],
    [global, "__isObjectValid", false, false, false],
    [global, "close", false, false, false],
], function (row) {
    var d = Object.getOwnPropertyDescriptor(row[0], row[1]);
    assert(d && typeof d.value === "function", row[1] + " defined");
    assertEq([d.enumerable, d.writable, d.configurable], [row[2], row[3], row[4]], row[1]);
});
assertEq(require.length, 1);
assertEq(log.length, 0);

assertEq(__getOS(), "Linux");
assertEq(__getPlatform(), 1);
assert(typeof __getVersion() === "string" && __getVersion().length > 0 && __getVersion().length <= 254);
assertEq(forceGC(), undefined);
assertEq(__jsc__.garbageCollect(), undefined);
assertEq(__jsc__.dumpRoot(), undefined);

log("hello from script");
assertEq(__test.scriptLog(), "hello from script", "log writes only to the silent script log");
assertEq(log(), undefined);
assertEq(log({toString: function () { throw new Error("no text"); }}), undefined, "log never fails");

eachCase([5, "text", null, undefined, {}, [], function () {}], function (v) {
    assertEq(__isObjectValid(v), false);
});

__test.log();
eachCase([
    [function () { __getOS(1); }, "Invalid number of arguments in __getOS", false],
    [function () { __getPlatform(1); }, "Invalid number of arguments in __getPlatform", false],
    [function () { __getVersion(1); }, "Invalid number of arguments in __getVersion", false],
    [function () { __cleanScript(); }, "Invalid number of arguments in JSB_cleanScript", false],
    [function () { __cleanScript("a", "b"); }, "Invalid number of arguments in JSB_cleanScript", false],
    [function () { __cleanScript(5); }, "Error js file in clean script", "Function: JSB_cleanScript"],
    [function () { __restartVM(1); }, "Invalid number of arguments in executeScript", "Function: JSB_core_restartVM"],
    [function () { __isObjectValid(); }, "Invalid number of arguments: 0. Expecting: 1", false],
    [function () { __isObjectValid(1, 2); }, "Invalid number of arguments: 2. Expecting: 1", false],
], function (row) {
    assertThrows(row[0], row[1]);
    var lines = __test.log();
    var reported = lines.some(function (l) { return l.indexOf("jsb: ERROR: File ") === 0 && l.indexOf(row[2]) > 0; });
    assertEq(reported, !!row[2], "precondition log line");
});

// The runtime keeps a "cc" that the prepare script made; "__jsc__" is its own.
assertEq(typeof cc.Class.extend, "function");
assertEq(Object.keys(__jsc__).sort(), ["dumpRoot", "executeScript", "garbageCollect"]);
