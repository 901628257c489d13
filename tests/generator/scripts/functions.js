// C-style functions: handles as numbers, kinds by C type, plain messages.
function reported(fn) {
    __test.log();
    var e = assertThrows(fn);
    var logged = __test.log().some(function (l) { return l.indexOf("jsb: ERROR: File ") === 0; });
    return [String(e.message), logged];
}

var c = gt.counterNew();
assertEq(typeof c, "number", "a handle is a number");
assert(c !== 0);
assertEq(gt.counterIsEmpty(c), 1, "booleans as 1/0");
gt.counterAdd(c, 1.5);
gt.counterAdd(c, "2");
assertEq(gt.counterGet(c), 3.5);
assertEq(gt.counterIsEmpty(c), 0);
gt.counterAdd(c, NaN);  // the number kind lets NaN through
assert(isNaN(gt.counterGet(c)));
gt.counterFree(c);

assertEq(gt.strictScale(1.5, 4), 6);
assertEq(gt.mask(1, 256 + 2), 3, "a flag keeps its low 8 bits");
assertEq(gt.mask(-1, 0), 4294967295, "uint results above 2^31 are numbers");
assertEq(gt.sumView(new Uint8Array([1, 2, 3, 250])), 256);
assertEq(gt.sumView(new Uint16Array([1, 1])), 2, "a view gives its bytes");
assertEq(gt.sumFloats(new Float32Array([0.5, 1.5, 2]), 2), 2);
assertEq(gt.textLength("héllo"), 6, "strings as UTF-8");
assertEq(gt.offsetOf(64), 64, "an offset is handed as the pointer value");
// A function written by hand takes its place in the table with the declared length and flags.
assertEq(gt.handWritten(), 1234);
assertEq(gt.handWritten.length, 4);
var desc = Object.getOwnPropertyDescriptor(gt, "handWritten");
assertEq([desc.enumerable, desc.writable, desc.configurable], [true, false, false]);

eachCase([
    [function () { gt.counterNew(1); }, ["Invalid number of arguments", true]],
    [function () { gt.counterAdd(c); }, ["Invalid number of arguments", true]],
    [function () { gt.strictScale(NaN, 1); }, ["Error processing arguments", true]],
    [function () { gt.counterGet("not a handle"); }, ["Error processing arguments", true]],
    [function () { gt.sumView([1, 2]); }, ["Not an ArrayBufferView object", true]],
    [function () { gt.sumFloats(new Float64Array(2), 2); }, ["TypedArray type different than expected type", true]],
], function (row) {
    assertEq(reported(row[0]), row[1]);
});

// Definition: lengths and attributes as declared.
assertEq(gt.sumView.length, 3);
var d = Object.getOwnPropertyDescriptor(gt, "counterFree");
assertEq([d.enumerable, d.writable, d.configurable], [true, false, false]);
d = Object.getOwnPropertyDescriptor(gt, "counterNew");
assertEq([d.enumerable, d.writable, d.configurable], [true, true, false]);
