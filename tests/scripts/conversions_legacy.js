// The legacy reference-counted containers (__Array, __Dictionary) and argument lists.
// Own scope: the script tests share one global when run together.
(function () {
var from = __test.fromJs, to = __test.toJs;
var touch = new __test.Touch(1, 0, 0);
touch.retain();

// Script to __Array: bound objects give their natives, nested arrays and objects nest, scalars box.
eachCase([
    [[1, "a", true, null, {}], "[double:1,string:a,bool:true]"],
    [[[1], {k: "v"}, {k: {}}], "[[double:1],{k:string:v},{}]"],
    [[undefined, Symbol("s"), function () {}], "[]"],
    [[touch, [touch]], "[native,[native]]"],
    [[], "[]"],
], function (row) {
    assertEq(from.array(row[0]), row[1]);
});
eachCase([{}, "x", 5, null, undefined], function (v) {
    assertThrows(function () { from.array(v); }, "conversion failed");
});
var before = __test.refCount(touch);
assertEq(from.arrayHoldCount([touch]), before + 1, "the array retains a native it holds");

// A bound object whose class is not reference counted is never held as one; its type record
// decides, not a property a script can change.
var plain = new cc.ParticleData();
assertEq(from.array([plain, 1]), "[double:1]");
plain.__is_ref = true;
assertEq(from.array([plain, 1]), "[double:1]");
var spoofed = new __test.Touch(2, 0, 0);
spoofed.__is_ref = false;
assertEq(from.array([spoofed, 1]), "[native,double:1]");

// Script to __Dictionary: string-named properties in order; none gives null.
eachCase([
    [{a: {}}, "{}"],
    [{}, "null"],
    [null, "null"],
    [undefined, "null"],
    [{3: "x"}, "null"],
    [{b: 1, a: "s", c: true, d: null, e: [1], f: {g: 2}, 3: "int", t: touch},
     "{b:double:1,a:string:s,c:bool:true,e:[double:1],f:{g:double:2},t:native}"],
], function (row) {
    assertEq(from.dictionary(row[0]), row[1]);
});
eachCase([5, "s", true], function (v) {
    assertThrows(function () { from.dictionary(v); }, "conversion failed");
});

// Argument lists: numbers as int32 truncations, strings, bound objects; nothing else.
assertEq(from.argsArray(1.9, "a", touch, null, true, {}, -2.5, NaN, 1e10),
         "[int:1,string:a,native,int:-2,int:-2147483648,int:-2147483648]");

// Self-containing or too deep script data fails with a clear error.
var loop = [1];
loop.push(loop);
assertThrows(function () { from.array(loop); }, "value nested too deeply");
var self = {};
self.me = self;
assertThrows(function () { from.dictionary(self); }, "value nested too deeply");

// __Array to script.
var arr = to.legacy(["array", [["string", "s"], ["double", 1.5], ["float", 2.5], ["int", 3], ["bool", false],
                               ["opaque"], ["array", [["int", 1]]], ["dict", [["k", ["int", 2]], [7, ["int", 9]]]]]]);
assertEq(arr.length, 8);
assertEq(arr.slice(0, 5), ["s", 1.5, 2.5, 3, false]);
assert(5 in arr && arr[5] === undefined, "a native of no registered class is undefined");
assertEq(arr[6], [1]);
assertEq(Object.keys(arr[7]), ["k"], "integer-keyed elements are skipped");
assertEq(arr[7].k, 2);
assert(!Array.isArray(arr[7]), "a dictionary is a plain object");

// A bound native gives its own object, every time; a native of a registered class without an
// object gets a new one of its class.
var node = new __test.Node("held");
node.retain();
assert(to.legacy(["array", [["object", node]]])[0] === node);
assert(to.legacy(["array", [["object", node]]])[0] === node);
var made = to.legacy(["array", [["newTouch", 42]]])[0];
assert(made instanceof __test.Touch, "an object of the registered class");
assertEq(__test.describe(made), "Touch:42");

// __Dictionary to script: insertion order, empty and integer keys skipped.
var dict = to.legacy(["dict", [["b", ["int", 1]], ["a", ["string", "x"]], [5, ["int", 3]], ["", ["int", 4]],
                               ["t", ["object", touch]]]]);
assertEq(Object.keys(dict), ["b", "a", "t"]);
assert(dict.t === touch);
assertEq(to.nullLegacy(), [[], {}], "null containers give empty ones");

// An array holding itself is cut off, not walked forever.
assertEq(to.legacy(["array", [["int", 1], ["self"]]]), null);

node.release();
touch.release();
})();
