// Script loading: bytecode preferred to source, fallbacks, the cache and require.
var fixtures = __test.env.BUILD_FIXTURES + "/jsc/";
var tmp = __test.env.TMP + "/";

// A bytecode file is run instead of its source; damaged or foreign bytecode falls back to the source.
require(fixtures + "compiled.js");
assertEq(compiledFrom, "bytecode", "x.jsc preferred to x.js");
require(fixtures + "corrupt.js");
assertEq(corruptFrom, "source", "corrupt bytecode");
require(fixtures + "foreign.js");
assertEq(foreignFrom, "source", "truncated bytecode");

// require gives the module's completion value and runs the cached script again on every call.
__test.writeFile(tmp + "mod.js", "runs = (typeof runs === 'number' ? runs : 0) + 1; ({value: 42, runs: runs});");
assertEq(require(tmp + "mod.js"), {value: 42, runs: 1});
assertEq(require(tmp + "mod.js"), {value: 42, runs: 2});
assertEq(executeScript(tmp + "mod.js").runs, 3, "executeScript is the same native");
assertEq(__jsc__.executeScript(tmp + "mod.js").runs, 4);

// The compiled script is cached: a changed file is seen only after __cleanScript.
__test.writeFile(tmp + "mod.js", "({value: 'new'})");
assertEq(require(tmp + "mod.js").value, 42, "cached compile");
assertEq(__cleanScript(tmp + "mod.js"), undefined);
assertEq(require(tmp + "mod.js").value, "new", "recompiled after __cleanScript");

assertEq(require(), undefined, "require without arguments");
assertThrows(function () { require(tmp + "mod.js", "debugGlobal"); }, "Invalid global object: debugGlobal");
__test.removeFile(tmp + "mod.js");
