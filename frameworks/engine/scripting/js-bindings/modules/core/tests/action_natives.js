// Actions made by the hand-written natives: Bezier, spline and Catmull-Rom paths from point arrays,
// callback actions, sequences and spawns from lists or arrays, and the chaining methods that wrap
// an action and rebind its script object (easing tags, repeat, repeatForever, _speed).
(function () {
var director = cc.Director.getInstance();
var scene = new cc.Scene();
director.replaceScene(scene);
__test.step(1 / 60, 2);

function fails(fn, message, logged) {
    __test.log();
    var e = assertThrows(fn, message);
    assertEq(String(e.message), message);
    var lines = __test.log();
    var at = lines.indexOf(message);
    if (logged)
        assert(at > 0 && lines[at - 1].indexOf("jsb: ERROR: File ") === 0, message + ": log lines " + JSON.stringify(lines));
    else
        assertEq(lines.filter(function (l) { return l.indexOf("jsb: ERROR") === 0; }), [], message + ": no log line");
}

// Runs the action on a new node at `from` for `seconds` and gives where the node ends.
function run(action, from, seconds) {
    var node = new cc.Node();
    node.setPosition(from || {x: 0, y: 0});
    scene.addChild(node);
    node.runAction(action);
    __test.step(0.05, Math.round((seconds || 1.2) / 0.05));
    var at = node.getPosition();
    node.removeFromParent();
    return {x: Math.round(at.x * 100) / 100, y: Math.round(at.y * 100) / 100};
}

var A = {x: 10, y: 0}, B = {x: 20, y: 5}, C = {x: 30, y: 40}, D = {x: 999, y: 999};

// ---- Bezier ----

assertEq(run(cc.BezierBy.create(1, [A, B, C, D]), {x: 1, y: 1}), {x: 31, y: 41}, "only the first three points: end c");
assertEq(run(cc.BezierTo.create(1, [A, B, C]), {x: 1, y: 1}), C);
var bez = new cc.BezierTo();
assertEq(bez.initWithDuration(1, [A, B, C]), true);
assertEq(run(bez, {x: 5, y: 5}), C);
var bezBy = new cc.BezierBy();
assertEq(bezBy.initWithDuration(1, [A, B, C]), true);
assertEq(run(bezBy, {x: 5, y: 5}), {x: 35, y: 45});
assert(cc.BezierTo.prototype.initWithDuration !== cc.BezierBy.prototype.initWithDuration);
eachCase([
    [function () { cc.BezierTo.create(1); }, "wrong number of arguments: 1, was expecting 2", false],
    [function () { cc.BezierBy.create(1, [A, B]); }, "Error processing arguments", true],
    [function () { cc.BezierBy.create(1, A); }, "Error processing arguments", true],
    [function () { new cc.BezierTo().initWithDuration(1); }, "js_engine_Bezier_initWithDuration : wrong number of arguments: 1, was expecting 2", false],
    [function () { new cc.BezierBy().initWithDuration(1, [A]); }, "js_engine_Bezier_initWithDuration : Error processing arguments", true],
    [function () { cc.BezierBy.prototype.initWithDuration.call({}, 1, [A, B, C]); }, "js_engine_Bezier_initWithDuration : Invalid Native Object", true],
], function (row) { fails(row[0], row[1], row[2]); });
assertThrows(function () { cc.BezierBy.create(Symbol(), [A, B, C]); }, "symbol", "a duration that cannot convert");

// ---- cardinal splines and Catmull-Rom ----

var path = [{x: 0, y: 0}, {x: 50, y: 0}, {x: 50, y: 50}, {x: 100, y: 60}];
assertEq(run(cc.CardinalSplineTo.create(1, path, 0.5)), {x: 100, y: 60});
assertEq(run(cc.CardinalSplineBy.create(1, path, 0.5), {x: 10, y: 10}), {x: 110, y: 70});
assertEq(run(cc.CatmullRomTo.create(1, path)), {x: 100, y: 60});
assertEq(run(cc.CatmullRomBy.create(1, path), {x: 1, y: 2}), {x: 101, y: 62});
var spline = new cc.CardinalSplineTo();
assertEq(spline.initWithDuration(1, path, 0), true);
assertEq(run(spline), {x: 100, y: 60});
// Their constructors are not available: actions made by create are initialised again.
var other = [{x: 7, y: 7}, {x: 8, y: 8}];
var romTo = cc.CatmullRomTo.create(5, other), romBy = cc.CatmullRomBy.create(5, other);
assertEq([romTo.initWithDuration(1, path), romBy.initWithDuration(1, path)], [true, true]);
romBy.retain();  // until it runs, after a few frames
assertEq([run(romTo, {x: 3, y: 3}), run(romBy, {x: 3, y: 3})], [{x: 100, y: 60}, {x: 103, y: 63}],
         "each prototype initialises its own way");
romBy.release();
romTo = cc.CatmullRomTo.create(5, other);
romBy = cc.CatmullRomBy.create(5, other);
spline = new cc.CardinalSplineTo();
assert(cc.CatmullRomTo.prototype.initWithDuration !== cc.CatmullRomBy.prototype.initWithDuration);
assertEq(cc.CatmullRomTo.create(5, other).initWithDuration(1, []), false, "no point: the engine refuses");
eachCase([
    [function () { cc.CardinalSplineTo.create(2, path); }, "wrong number of arguments: 2, was expecting 3", false],
    [function () { cc.CardinalSplineBy.create(2, 5, 0); }, "Error processing arguments", true],
    [function () { cc.CatmullRomTo.create(2); }, "wrong number of arguments: 1, was expecting 2", false],
    [function () { cc.CatmullRomBy.create(2, [{}, 5]); }, "Error processing arguments", true],
    [function () { romTo.initWithDuration(1); }, "js_engine_CatmullRom_initWithDuration : wrong number of arguments: 1, was expecting 2", false],
    [function () { romBy.initWithDuration(Symbol(), path); }, null, true],
    [function () { romBy.initWithDuration(1, 5); }, "js_engine_CatmullRom_initWithDuration : Error processing arguments", true],
    [function () { cc.CatmullRomTo.prototype.initWithDuration.call({}, 1, path); }, "js_engine_CatmullRom_initWithDuration : Invalid Native Object", true],
    [function () { spline.initWithDuration(1, path); }, "js_engine_CardinalSplineTo_initWithDuration : wrong number of arguments: 2, was expecting 3", false],
    [function () { spline.initWithDuration(1, path, {}.x); }, null, false],
    [function () { spline.initWithDuration(1, "x", 0); }, "js_engine_CardinalSplineTo_initWithDuration : Error processing arguments", true],
    [function () { cc.CardinalSplineTo.prototype.initWithDuration.call({}, 1, path, 0); }, "js_engine_CardinalSplineTo_initWithDuration : Invalid Native Object", true],
], function (row) {
    if (row[1] === null) {
        try { row[0](); } catch (e) { assert(String(e).indexOf("symbol") >= 0, String(e)); }
        return;
    }
    fails(row[0], row[1], row[2]);
});

// ---- callback actions ----

var calls = [];
var target = {name: "t"};
var node = new cc.Node();
scene.addChild(node);
node.runAction(cc.CallFunc.create(function (n, data) { calls.push([this === target, n === node, data]); }, target, 7));
node.runAction(cc.CallFunc.create(function (n, data) {
    "use strict";
    calls.push([this, n === node, data]);
}, 5));
node.runAction(cc.CallFunc.create(function () { calls.push(["plain", arguments.length, arguments[1]]); }));
__test.step(1 / 60, 2);
assertEq(calls, [[true, true, 7], [undefined, true, undefined], ["plain", 2, null]],
         "(node, data) on this; a this that is no object gives none");
var init = new cc.CallFunc();
assertEq(init.initWithFunction(function (n, d) { calls.push(["init", n === node, d]); }, null, "d"), undefined);
calls = [];
node.runAction(init);
__test.step(1 / 60, 2);
assertEq(calls, [["init", true, "d"]]);
node.removeFromParent();
eachCase([
    [function () { cc.CallFunc.create(); }, "js_callFunc: Invalid number of arguments", false],
    [function () { cc.CallFunc.create(function () {}, null, 1, 2); }, "js_callFunc: Invalid number of arguments", false],
    [function () { init.initWithFunction(); }, "Invalid number of arguments", false],
    [function () { cc.CallFunc.prototype.initWithFunction.call({}, function () {}); }, "Invalid Native Object", true],
], function (row) { fails(row[0], row[1], row[2]); });
assert(cc.CallFunc.create(5) instanceof cc.CallFunc, "no function: an action that calls nothing");

// ---- sequences and spawns ----

function moves() { return [cc.MoveBy.create(0.5, {x: 10, y: 0}), cc.MoveBy.create(0.5, {x: 0, y: 10})]; }
var listed = cc.Sequence.create.apply(null, moves());
var arrayed = cc.Sequence.create(moves());
assert(listed instanceof cc.Sequence && arrayed instanceof cc.Sequence);
assertEq([listed.getDuration(), arrayed.getDuration()], [1, 1], "the same sequence either way");
assertEq(run(arrayed), {x: 10, y: 10});
var spawn = cc.Spawn.create(moves());
assertEq([spawn.getDuration(), run(spawn, {x: 0, y: 0}, 0.6)], [0.5, {x: 10, y: 10}]);
assert(cc.Spawn.create.apply(null, moves()) instanceof cc.Spawn);
eachCase([
    [function () { cc.Sequence.create(); }, "wrong number of arguments", false],
    [function () { cc.Sequence.create([]); }, "wrong number of arguments", false],
    [function () { cc.Sequence.create(moves()[0], 5); }, "Invalid Native Object", false],
    [function () { cc.Sequence.create(null); }, "Invalid Native Object", false],
    [function () { cc.Spawn.create(3); }, "Invalid Native Object", false],
    [function () { cc.Spawn.create([]); }, "wrong number of arguments", false],
    [function () { cc.Spawn.create({}, {}); }, "Invalid Native Object", false],
], function (row) { fails(row[0], row[1], row[2]); });

// ---- easing ----

function move() { return cc.MoveBy.create(1, {x: 100, y: 0}); }
var TAGS = [[0, "EaseIn", 2], [1, "EaseOut", 2], [2, "EaseInOut", 2], [3, "EaseExponentialIn"],
    [4, "EaseExponentialOut"], [5, "EaseExponentialInOut"], [6, "EaseSineIn"], [7, "EaseSineOut"],
    [8, "EaseSineInOut"], [9, "EaseElasticIn"], [10, "EaseElasticOut"], [11, "EaseElasticInOut"],
    [12, "EaseBounceIn"], [13, "EaseBounceOut"], [14, "EaseBounceInOut"], [15, "EaseBackIn"], [16, "EaseBackOut"],
    [17, "EaseBackInOut"], [18, "EaseBezierAction", 0], [19, "EaseQuadraticActionIn"], [20, "EaseQuadraticActionOut"],
    [21, "EaseQuadraticActionInOut"], [22, "EaseQuarticActionIn"], [23, "EaseQuarticActionOut"],
    [24, "EaseQuarticActionInOut"], [25, "EaseQuinticActionIn"], [26, "EaseQuinticActionOut"],
    [27, "EaseQuinticActionInOut"], [28, "EaseCircleActionIn"], [29, "EaseCircleActionOut"],
    [30, "EaseCircleActionInOut"], [31, "EaseCubicActionIn"], [32, "EaseCubicActionOut"], [33, "EaseCubicActionInOut"]];
eachCase(TAGS, function (row) {
    var action = move();
    var desc = {tag: row[0] + 0.0, param: row[2], param2: 0.1, param3: 0.9, param4: 1};
    assert(action.easing(desc) === action, "the same object");
    assertEq(__test.input.nativeClass(action), "engine::" + row[1]);
    assertEq(run(action), {x: 100, y: 0}, "the eased action still gets there");
});
var rate = move();
rate.easing({tag: 0, param: 2});
assertEq(cc.EaseRateAction.prototype.getRate.call(rate), 2);
var elastic = move();
elastic.easing({tag: 9});
assertEq(Math.round(cc.EaseElastic.prototype.getPeriod.call(elastic) * 1000), 300, "period 0.3 without param");
var elastic2 = move();
elastic2.easing({tag: 10, param: 0.5});
assertEq(cc.EaseElastic.prototype.getPeriod.call(elastic2), 0.5);
var twice = move();
twice.easing({tag: 3}).easing({tag: 4});
assertEq(__test.input.nativeClass(twice), "engine::EaseExponentialOut", "each call nests one more");
assertEq(__test.input.nativeClass(cc.ActionEase.prototype.getInnerAction.call(twice)), "engine::EaseExponentialIn");
var BAD = "js_engine_ActionInterval_easing : Invalid action: At least one action was expecting parameter";
var keep = move();
eachCase([
    [function () { keep.easing({tag: 0}); }, BAD, false],
    [function () { keep.easing({tag: 1, param: "x"}); }, BAD, false],
    [function () { keep.easing({tag: 34}); }, BAD, false],
    [function () { keep.easing({tag: -1}); }, BAD, false],
    [function () { keep.easing({tag: 3.5}); }, BAD, false],
    [function () { keep.easing({tag: "x"}); }, BAD, false],
    [function () { keep.easing({}); }, BAD, false],
    [function () { keep.easing({tag: 18, param: 1, get param2() { throw new Error("no"); }}); }, BAD, false],
    [function () { keep.easing(5); }, "js_engine_ActionInterval_easing : Error processing arguments", true],
    [function () { keep.easing(null); }, "js_engine_ActionInterval_easing : Error processing arguments", true],
    [function () { keep.easing(); }, "wrong number of arguments: 0, was expecting 1", false],
    [function () { cc.ActionInterval.prototype.easing.call({}, {tag: 3}); }, "js_engine_ActionInterval_easing : Invalid Native Object", true],
], function (row) { fails(row[0], row[1], row[2]); });
assertEq(__test.input.nativeClass(keep), "engine::MoveBy", "a refused easing leaves the action as it was");

// ---- repeat, repeatForever, _speed ----

var rep = cc.MoveBy.create(0.5, {x: 10, y: 0});
assert(rep.repeat(2.9) === rep);
assertEq(__test.input.nativeClass(rep), "engine::Repeat");
assertEq([rep.getDuration(), run(rep, {x: 0, y: 0}, 1.2)], [1, {x: 20, y: 0}], "2.9 repeats twice");
var forever = cc.MoveBy.create(0.5, {x: 10, y: 0});
forever.repeatForever();
assertEq(__test.input.nativeClass(forever), "engine::RepeatForever");
var far = run(forever, {x: 0, y: 0}, 1.6);
assert(far.x > 25 && far.y === 0, "on and on, past its third run: " + far.x);

// cc.Speed with 2 finishes in half the time, made either way.
function finishedAfter(action, seconds) {
    var n = new cc.Node();
    scene.addChild(n);
    action.retain();
    n.runAction(action);
    __test.step(0.05, Math.round(seconds / 0.05));
    var done = action.isDone();
    action.release();
    n.removeFromParent();
    return done;
}
var fast = cc.MoveBy.create(1, {x: 10, y: 0});
assert(fast._speed(2) === fast);
assertEq(__test.input.nativeClass(fast), "engine::Speed");
assertEq(cc.Speed.prototype._getSpeed.call(fast), 2);
assertEq(finishedAfter(fast, 0.55), true, "_speed(2): done after half its duration");
assertEq(finishedAfter(cc.Speed.create(cc.MoveBy.create(1, {x: 1, y: 0}), 2), 0.45), false, "not before");
var fast2 = cc.Speed.create(cc.MoveBy.create(1, {x: 10, y: 0}), 2);
assertEq(fast2._getSpeed(), 2);
assertEq(finishedAfter(fast2, 0.55), true, "cc.Speed with 2: done after half its duration");
assertEq(finishedAfter(cc.MoveBy.create(1, {x: 10, y: 0}), 0.55), false, "at speed 1 it takes the whole second");
var still = cc.MoveBy.create(1, {x: 10, y: 0});
assert(still._speed(0) === still, "speed 0 is allowed");
var r = cc.MoveBy.create(1, {x: 1, y: 0});
eachCase([
    [function () { r.repeat(0); }, "js_engine_ActionInterval_repeat : Repeat times must be greater than 0", false],
    [function () { r.repeat(NaN); }, "js_engine_ActionInterval_repeat : Repeat times must be greater than 0", false],
    [function () { r.repeat(); }, "js_engine_ActionInterval_repeat : wrong number of arguments: 0, was expecting 1", false],
    [function () { cc.ActionInterval.prototype.repeat.call({}, 2); }, "js_engine_ActionInterval_repeat : Invalid Native Object", true],
    [function () { r.repeatForever(1); }, "js_engine_ActionInterval_repeatForever : wrong number of arguments: 1, was expecting 0", false],
    [function () { cc.ActionInterval.prototype.repeatForever.call({}); }, "js_engine_ActionInterval_repeatForever : Invalid Native Object", true],
    [function () { r._speed(-1); }, "js_engine_ActionInterval_speed : Speed must not be negative", false],
    [function () { r._speed(NaN); }, "js_engine_ActionInterval_speed : Error processing arguments", true],
    [function () { r._speed(1, 2); }, "js_engine_ActionInterval_speed : wrong number of arguments: 2, was expecting 1", false],
    [function () { cc.ActionInterval.prototype._speed.call({}, 1); }, "js_engine_ActionInterval_speed : Invalid Native Object", true],
], function (row) { fails(row[0], row[1], row[2]); });
assertEq(__test.input.nativeClass(r), "engine::MoveBy", "refused chains leave the action as it was");
assertThrows(function () { r.repeat(Symbol()); }, "symbol");
assertThrows(function () { r._speed(Symbol()); }, "symbol");

// The rebound object keeps the wrapping action; the inner one lives through it.
var inner = cc.MoveBy.create(1, {x: 1, y: 0});
inner.repeat(3);
__test.gc();
assertEq(inner.getDuration(), 3, "the repeat is alive behind the same object");
assertEq(__test.input.nativeClass(cc.Repeat.prototype.getInnerAction.call(inner)), "engine::MoveBy", "and the moved action inside it");
})();
