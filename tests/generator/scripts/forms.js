// Every declaration form of the generator, through a module of test classes (namespace gt).
function logReported(fn) {
    __test.log();
    var error = assertThrows(fn);
    var lines = __test.log();
    return {message: String(error.message), logged: lines.some(function (l) { return l.indexOf("jsb: ERROR: File ") === 0; }),
            fnLogged: lines.filter(function (l) { return l.indexOf("Function: ") >= 0; }).map(function (l) { return l.split("Function: ")[1]; })};
}

// Registration: classes, prototypes and marks.
eachCase([
    ["Widget", "Widget", true, true],
    ["Gadget", "Gadget", true, true],
    ["Plain", "Plain", false, false],
    ["Reading", "Reading", false, false],
    ["Sealed", "Sealed", true, false],
    ["Closed", "Closed", true, true],
    ["Signal", "Signal", true, false],
    ["Pair", "Pair", true, false],
], function (row) {
    var C = gt[row[0]];
    assertEq(typeof C, "function");
    assertEq(C.prototype._className, row[1]);
    assertEq(C.prototype.__nativeObj, true);
    assertEq(C.prototype.__is_ref, row[2]);
    assertEq(typeof C.extend === "function", row[3], "extend");
});
assert(Object.getPrototypeOf(gt.Gadget.prototype) === gt.Widget.prototype, "parent prototype");
assertEq(typeof gt.Widget.prototype.ctor, "function");
assertEq(gt.Widget.prototype.setValue.length, 1);
assertEq(gt.Widget.prototype.addThree.length, 1, "declared length: smallest count");
assertEq(gt.Widget.sum.length, 1);

// Single count: results and conversions.
var w = new gt.Widget();
w.setValue(2.5);
assertEq(w.getValue(), 2.5);
w.setName("héllo ⚔");
assertEq(w.getName(), "héllo ⚔");
w.setLabel(42);
assertEq(w.getName(), "42", "const char* takes the string conversion");
w.setPos({x: 3, y: 4});
assertEq(w.getPos(), {x: 3, y: 4});
w.setMode(7);
assertEq(w.getMode(), 7, "enumerations cross as int32");
assertEq(w.negate(0), true, "bool takes ToBoolean");
assertEq(w.negate({}), false);
assertEq(w.wrap(-1), 4294967295);
assertEq(w.low16(65537), 1);

// Optional trailing parameters: the engine's defaults apply.
assertEq(w.addThree(1), 123);
assertEq(w.addThree(1, 5), 153);
assertEq(w.addThree(1, 5, 9), 159);
var r = logReported(function () { w.addThree(); });
assertEq(r.message, "js_gentest_Widget_addThree : wrong number of arguments: 0, was expecting 1");
assertEq(r.logged, false, "count errors are not logged");
assertEq(logReported(function () { w.addThree(1, 2, 3, 4); }).message,
         "js_gentest_Widget_addThree : wrong number of arguments: 4, was expecting 1");

// Overloaded blocks: three numbers or one vector; a wrong type is a count error.
w.setCenter(1, 2, 3);
assertEq(w.getCenter(), {x: 1, y: 2, z: 3});
w.setCenter({x: 4, y: 5, z: 6});
assertEq(w.getCenter(), {x: 4, y: 5, z: 6});
r = logReported(function () { w.setCenter("a"); });
assertEq(r.message, "js_gentest_Widget_setCenter : wrong number of arguments");
assertEq(r.logged, false);
assertEq(logReported(function () { w.setCenter(1, 2); }).message, "js_gentest_Widget_setCenter : wrong number of arguments");

// Conversion failures: logged, then reported.
eachCase([
    [function () { w.setValue(NaN); }, "js_gentest_Widget_setValue"],
    [function () { w.setValue(undefined); }, "js_gentest_Widget_setValue"],
    [function () { w.setValue("x"); }, "js_gentest_Widget_setValue"],
    [function () { w.setPos({x: 1}); }, "js_gentest_Widget_setPos"],
    [function () { w.setFriend(5); }, "js_gentest_Widget_setFriend"],
    [function () { w.setName({}); }, "js_gentest_Widget_setName"],
    [function () { w.setRaw([1, 2]); }, "js_gentest_Widget_setRaw"],
    [function () { w.broken(1); }, "js_gentest_Widget_broken"],
    [function () { w.closedDoor(); }, "js_gentest_Widget_closedDoor"],
], function (row) {
    var rep = logReported(row[0]);
    assertEq(rep.message, row[1] + " : Error processing arguments");
    assertEq(rep.logged, true);
    assertEq(rep.fnLogged, [row[1]], "the log line names the native");
});
assertEq(w.setValue("4"), undefined, "a numeric string converts");
assertEq(w.getValue(), 4);

// An exception thrown by a conversion is the one the script sees.
assertThrows(function () { w.setValue({valueOf: function () { throw new Error("from valueOf"); }}); }, "from valueOf");

// Object arguments: null passes, an object without native stops at once, a native of another class fails.
w.setFriend(null);
assertEq(w.getFriend(), null);
var g = new gt.Gadget();
w.setFriend(g);
assert(w.getFriend() === g, "the bound object comes back");
r = logReported(function () { w.setFriend({}); });
assertEq(r.message, "Invalid Native Object");
assertEq(r.logged, true);
var p = new gt.Pair(1, true);
assertEq(logReported(function () { w.setFriend(p); }).message, "js_gentest_Widget_setFriend : Error processing arguments");

// `this` without a native: before the count check.
eachCase([
    function () { gt.Widget.prototype.setValue(1); },
    function () { gt.Widget.prototype.setValue(); },
    function () { gt.Widget.prototype.setValue.call({}, 1); },
    function () { gt.Widget.prototype.setValue.call(5, 1); },
    function () { gt.Widget.prototype.setValue.call(p, 1); },
], function (fn) {
    var rep = logReported(fn);
    assertEq(rep.message, "js_gentest_Widget_setValue : Invalid Native Object");
    assertEq(rep.logged, true);
});

// A subclass object works through the base binding, and overrides run.
g.setValue(3);
assertEq(g.getValue(), 6);
assertEq(g.gadgetOnly(), 42);
assertEq(logReported(function () { gt.Gadget.prototype.gadgetOnly.call(w); }).message,
         "js_gentest_Gadget_gadgetOnly : Invalid Native Object");

// Results: undefined, null, dropped, fields; shared natives for two script names.
assertEq(w.nothing(), undefined);
assertEq(w.nothingNull(), null);
assertEq(w.resetLater(), undefined);
assertEq(w.getValue(), 0);
w.setTag(17);
assertEq(w.getTag(), 17);
assert(gt.Widget.prototype.renamedValue === gt.Widget.prototype.renamedValue, "natives are stable");
assertEq(w.renamedValue(), 0);

// Entry attributes: enumerable and permanent; an entry declared `replaced` stays configurable, so
// a later registration can define it again without enumerating it.
function attributes(owner, name) {
    var d = Object.getOwnPropertyDescriptor(owner, name);
    return [d.enumerable, d.writable, d.configurable];
}
assertEq(attributes(gt.Widget.prototype, "getValue"), [true, true, false]);
assertEq(attributes(gt.Widget, "create"), [true, true, false]);
assertEq(attributes(gt.Widget.prototype, "replacedValue"), [true, true, true]);
assertEq(w.replacedValue(), 0);
Object.defineProperty(gt.Widget.prototype, "replacedValue", {enumerable: false, configurable: false});
assertEq(attributes(gt.Widget.prototype, "replacedValue"), [false, true, false]);
assertEq(w.replacedValue(), 0, "the same native, now permanent and not enumerable");

// A Vec2 parameter refuses NaN coordinates; one declared as a point takes them.
w.setPos({x: 1, y: 2});
assertEq(logReported(function () { w.setPos({x: NaN, y: 1}); }).message, "js_gentest_Widget_setPos : Error processing arguments");
assertEq(w.getPos(), {x: 1, y: 2}, "unchanged");
w.setSpot({x: NaN, y: 1});
assert(isNaN(w.getPos().x) && w.getPos().y === 1, "the NaN is set");
w.setSpot({y: 3});
assert(isNaN(w.getPos().x) && w.getPos().y === 3, "a missing coordinate is NaN");
assertEq(logReported(function () { w.setSpot(3); }).message, "js_gentest_Widget_setSpot : Error processing arguments");

// Statics: fixed count, optional, overloaded, create and getInstance.
assertEq(gt.Widget.add(2, 3), 5);
assertEq(logReported(function () { gt.Widget.add(2); }).message, "js_gentest_Widget_add : wrong number of arguments");
assertEq(gt.Widget.sum(1), 111);
assertEq(gt.Widget.sum(1, 2), 103);
assertEq(logReported(function () { gt.Widget.sum(); }).message, "js_gentest_Widget_sum : wrong number of arguments");
assertEq(logReported(function () { gt.Widget.sum("x"); }).message, "js_gentest_Widget_sum : Error processing arguments");
assertEq(gt.Widget.pick(5), 5);
assertEq(gt.Widget.pick("a"), "s:a");
var made = gt.Widget.create();
assert(made instanceof gt.Widget && __isObjectValid(made), "create makes a bound object");
assertEq(gt.Widget.createWithTag(-1), null, "a factory that gives nothing gives null");
assert(gt.Widget.getInstance() === gt.Widget.getInstance(), "a singleton keeps its object");

// Constructors: new, silent, unavailable, with arguments, overloaded; _ctor gets the arguments.
gt.Widget.prototype._ctor = function (a, b) { this.ctorArgs = [a, b]; };
var viaNew = new gt.Widget(1, 2);
assertEq(viaNew.ctorArgs, [1, 2]);
delete gt.Widget.prototype._ctor;
// (The silent constructor ends the running script; silent_constructor.js shows it apart.)
assertEq(logReported(function () { new gt.Closed(); }).message,
         "Constructor for the requested class is not available, please refer to the API reference.");
assertEq(logReported(function () { new gt.Closed(); }).logged, false);
assertEq(new gt.Signal(9).getType(), 9);
assertEq(logReported(function () { new gt.Signal("zz"); }).message, "js_gentest_Signal_constructor : Error processing arguments");
assertEq(new gt.Pair(1, w).getHow(), "widget");
assertEq(new gt.Pair(1, false).getHow(), "flag");
assertEq(logReported(function () { new gt.Pair(1); }).message, "js_gentest_Pair_constructor : wrong number of arguments");
assertEq(logReported(function () { new gt.Pair(1, {}); }).message, "Invalid Native Object");

// ctor binds a new native to an object the script made (the script-side class system).
var Sub = gt.Widget.extend({
    ctor: function (v) { this._super(); this.setValue(v); },
});
var sub = new Sub(11);
assertEq(sub.getValue(), 11);
assert(__isObjectValid(sub));
assert(sub instanceof gt.Widget);

// Not reference counted: the finalizer deletes a script-made native.
var plain = new gt.Plain();
assertEq(plain.getValue(), 5);
plain.setValue(8);
assertEq(plain.getValue(), 8);
var plainsBefore = __gentest.plainInstances();
(function () { for (var i = 0; i < 50; i++) new gt.Plain(); })();
__test.gc();
assertEq(__gentest.plainInstances(), plainsBefore, "script-made plain natives die with their objects");

// Overloaded engine constructors of a class that is not reference counted: the script object owns
// the native, which dies with it.
var readingsBefore = __gentest.readingInstances();
assertEq(new gt.Reading().getValue(), -1);
assertEq(new gt.Reading(7).getValue(), 7);
assertEq(logReported(function () { new gt.Reading({}); }).message, "js_gentest_Reading_constructor : wrong number of arguments");
assertEq(logReported(function () { new gt.Reading(1, 2); }).message, "js_gentest_Reading_constructor : wrong number of arguments");
(function () { for (var i = 0; i < 20; i++) new gt.Reading(i); })();
__test.gc();
assertEq(__gentest.readingInstances(), readingsBefore, "script-made readings die with their objects");

// A hand-written native named by a declaration is the table's entry as it is.
assertEq(w.handWritten(), 1234);

// Accessor properties: a data member, member calls, and a read-only one.
var acc = new gt.Widget();
acc.tagValue = 12;
assertEq(acc.getTag(), 12);
assertEq(acc.tagValue, 12);
acc.amount = 4.5;
assertEq(acc.getValue(), 4.5);
assertEq(acc.amount, 4.5);
acc.setCenter(1, 2, 3);
assertEq(acc.middle, {x: 1, y: 2, z: 3});
assertEq(logReported(function () { acc.amount = NaN; }).message, "js_gentest_Widget_set_amount : Error processing new value");
assertEq(logReported(function () { return gt.Widget.prototype.amount; }).message, "js_gentest_Widget_get_amount : Invalid Native Object");
var pd = Object.getOwnPropertyDescriptor(gt.Widget.prototype, "middle");
assert(pd.get && !pd.set, "read-only accessor");
