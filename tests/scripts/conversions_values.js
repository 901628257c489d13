// Engine variant values and their containers, both directions.
// Own scope: the script tests share one global when run together.
(function () {
var from = __test.fromJs, to = __test.toJs;

// Script to engine value: the value rule. Failing conversions throw "conversion failed";
// "string:unchanged" is the out-value the native side starts from.
eachCase([
    [5, "double:5"],
    [1.5, "double:1.5"],
    [-0, "double:-0"],
    [NaN, "double:nan"],
    ["x", "string:x"],
    ["", "string:"],
    ["h\u00e9", "string:h\u00e9"],
    [true, "bool:true"],
    [false, "bool:false"],
    [null, "string:unchanged"],
    [undefined, "string:unchanged"],
    [Symbol("s"), "string:unchanged"],
    [[1, "a"], "[double:1,string:a]"],
    [{a: 1}, "{a:double:1}"],
    [{}, "{}"],
    [[], "[]"],
], function (row) {
    assertEq(from.value(row[0]), row[1]);
});

// Vectors: only arrays; elements that give nothing are left out.
eachCase([
    [[null, 2], "[double:2]"],
    [[undefined, null], "[]"],
    [[, 1], "[double:1]"],
    [[[1, [2]], {k: "v"}], "[[double:1,[double:2]],{k:string:v}]"],
    [[true, "s", 0], "[bool:true,string:s,double:0]"],
], function (row) {
    assertEq(from.valueVector(row[0]), row[1]);
});
eachCase([{}, {length: 1, 0: 5}, "abc", 5, null, undefined, new Int8Array(2)], function (v) {
    assertThrows(function () { from.valueVector(v); }, "conversion failed");
});

// Maps: own enumerable string-named properties; integer-named ones are skipped.
eachCase([
    [{a: 1, b: null, c: [1, "x"], d: {e: true}}, "{a:double:1,c:[double:1,string:x],d:{e:bool:true}}"],
    [{3: "x", "-1": "y", "1.5": "z", "07": "w"}, "{-1:string:y,07:string:w,1.5:string:z}"],
    [null, "{}"],
    [undefined, "{}"],
    [[1, 2], "{}"],
    [Object.create({inherited: 1}, {hidden: {value: 2, enumerable: false}, own: {value: 3, enumerable: true}}),
     "{own:double:3}"],
    [(function () { var o = {k: 1}; o[Symbol("s")] = 2; return o; })(), "{k:double:1}"],
], function (row) {
    assertEq(from.valueMap(row[0]), row[1]);
});
eachCase([5, "s", true], function (v) {
    assertThrows(function () { from.valueMap(v); }, "conversion failed");
});
assertEq(from.valueMap({a: 2, b: 3}, {a: ["int", 1]}), "{a:int:1,b:double:3}", "a key already in the map keeps its value");

// Int-key maps: integer-named properties by their index, and names that are an int's own text.
eachCase([
    [{3: "x", "-5": "y", name: "z", "007": "w", "+1": "p", "1e3": "q", "2147483648": "big"}, "{#-5:string:y,#3:string:x}"],
    [[10, null, 20], "{#0:double:10,#2:double:20}"],
    [null, "{}"],
], function (row) {
    assertEq(from.intKeyMap(row[0]), row[1]);
});
assertThrows(function () { from.intKeyMap(5); }, "conversion failed");

// Argument lists.
assertEq(from.args(1, "a", null, [2], {k: false}, undefined), "[double:1,string:a,[double:2],{k:bool:false}]");
assertEq(from.args(), "[]");

// A throwing read fails the conversion with the script's own error, never a success with the
// error left pending; the next conversion is not affected.
var throwing = {};
Object.defineProperty(throwing, "bad", {enumerable: true, get: function () { throw new Error("getter boom"); }});
var throwingArray = [1, 2];
Object.defineProperty(throwingArray, 1, {get: function () { throw new Error("element boom"); }});
eachCase([
    [function () { from.value(throwing); }, "getter boom"],
    [function () { from.value([1, [throwing]]); }, "getter boom"],
    [function () { from.valueMap({ok: 1, nested: throwing}); }, "getter boom"],
    [function () { from.valueVector(throwingArray); }, "element boom"],
    [function () { from.args(1, throwing); }, "getter boom"],
    [function () { from.intKeyMap({1: throwing}); }, "getter boom"],
], function (row) {
    assertThrows(row[0], row[1]);
});
assertEq(from.value([1]), "[double:1]");

// Data that contains itself, or is nested deeper than the walk goes, fails with a clear error.
var loop = [];
loop.push(loop, loop);  // also never exponential
var selfish = {};
selfish.me = selfish;
eachCase([
    function () { from.value(loop); },
    function () { from.valueVector(loop); },
    function () { from.valueMap(selfish); },
    function () { from.intKeyMap({1: selfish}); },
], function (fn) {
    assertThrows(fn, "value nested too deeply");
});
var deep = 1;
for (var i = 0; i < 100; i++) deep = [deep];
assert(from.value(deep).indexOf("[[[[") === 0, "a hundred levels convert");
assertEq(to.deepVector(100).length, 1);
assertEq(to.deepVector(500), null, "engine data nested too deeply gives null");
assertEq(from.value(5), "double:5", "the walk starts afresh after a failure");

// Engine values to script: none, byte and unsigned give null at the top level.
eachCase([
    [["int", 3], 3],
    [["int", -7], -7],
    [["double", 2.5], 2.5],
    [["float", 1.5], 1.5],
    [["double", NaN], NaN],
    [["bool", true], true],
    [["string", "h\u00e9"], "h\u00e9"],
    [["string", ""], ""],
    [["none"], null],
    [["byte", 1], null],
    [["uint", 5], null],
], function (row) {
    assertEq(to.value(row[0]), row[1]);
});

// Inside containers they give undefined elements (present, not holes).
var vec = to.value(["vector", [["none"], ["byte", 1], ["uint", 2], ["int", 4], ["vector", []]]]);
assert(Array.isArray(vec));
assertEq(vec.length, 5);
assert(0 in vec && vec[0] === undefined && vec[1] === undefined && vec[2] === undefined);
assertEq(vec[3], 4);
assertEq(vec[4], []);
assertEq(to.valueVector([["string", "a"], ["int", 1]]), ["a", 1]);

// Maps become arrays of length 0 with named properties; index-like keys become elements.
var map = to.value(["map", {a: ["int", 1], n: ["none"], "": ["int", 9], nested: ["vector", [["bool", false]]]}]);
assert(Array.isArray(map), "a map is an array");
assertEq(map.length, 0);
assertEq(map.a, 1);
assert("n" in map && map.n === undefined, "none inside a map is undefined");
assert(!("" in map), "an empty key is skipped");
assertEq(map.nested, [false]);
assertEq(JSON.stringify(map), "[]", "JSON shows only index-named entries");
assertEq(Object.keys(map).sort(), ["a", "n", "nested"]);

var indexed = to.valueMap({3: ["string", "x"], b: ["int", 2]});
assertEq(indexed.length, 4, "key 3 is element 3");
assertEq(indexed[3], "x");
assertEq(indexed.b, 2);

// A store that fails is skipped ("length" cannot take text); nothing is left pending.
var odd = to.valueMap({length: ["string", "x"], k: ["int", 1]});
assertEq(odd.length, 0);
assertEq(odd.k, 1);

eachCase([
    [[[3, ["string", "x"]]], 4, "3", "x"],
    [[[0, ["int", 1]], [9, ["int", 2]]], 10, "9", 2],
    [[[-2, ["int", 1]]], 0, "-2", 1],
], function (row) {
    var r = to.intKeyMap(row[0]);
    assert(Array.isArray(r));
    assertEq(r.length, row[1]);
    assertEq(r[row[2]], row[3]);
});
assertEq(to.value(["intmap", [[1, ["map", {z: ["int", 1]}]]]])[1].z, 1);
})();
