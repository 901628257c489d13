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

// A check refuses values after converting them: the usual message, the reason logged after it.
assertEq(gt.half(3), 1.5);
__test.log();
assertThrows(function () { gt.half(-2); }, "Error processing arguments");
assert(__test.log().some(function (l) { return l.indexOf("only halves of a size") >= 0; }), "the reason is logged");

// C-style classes: objects carry a handle; `this` gives it; the class's hooks adopt and finalize.
var before = __gentest.liveCounters();
var t = new gt.Tally(2);
assertEq(t.get(), 2);
t.add(3);
assertEq(t.get(), 5);
assertEq(t.scaled(2, 3), 30, "`self` stands for the handle among the arguments");
assertEq(gt.Tally.prototype.scaled.length, 3, "declared length");
assertEq(t.twice(), 10, "a hand-written method in the table");
assertEq(gt.Tally(1).get(), 1, "the constructor makes its object whatever `this` is");
assertEq(Object.getPrototypeOf(gt.SealedTally.prototype), gt.Tally.prototype, "the parent's prototype");
assertEq(gt.Tally.prototype._className, undefined, "no engine-class marks");
eachCase([
    [function () { new gt.Tally(); }, "Invalid number of arguments"],
    [function () { new gt.Tally(-1); }, "Error processing arguments"],
    [function () { t.add(-1); }, "Error processing arguments"],
    [function () { t.add(); }, "Invalid number of arguments"],
    [function () { t.get.call({}); }, "Invalid private object"],
    [function () { t.get.call(5); }, "Invalid jsthis object"],
    [function () { new gt.SealedTally(); }, "No constructor"],
    [function () { new gt.SealedTally(1); }, "Invalid number of arguments"],
], function (row) {
    assertEq(reported(row[0]), [row[1], true]);
});
assertEq(t.get(), 5, "a refused call changes nothing");
t = null;
__test.gc();
assertEq(__gentest.liveCounters(), before, "the finalizer frees what its object owns");
