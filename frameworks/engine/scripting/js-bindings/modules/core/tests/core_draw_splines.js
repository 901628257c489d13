// Call-func actions, spline actions, the draw node and the direction light and delay classes.
(function () {
var director = cc.Director.getInstance();
var scene = new cc.Scene();
director.replaceScene(scene);
__test.step(1 / 60);

// Call-func actions: the script names differ from the engine classes.
assertEq(cc._CallFunc.prototype._className, "CallFunc");
assertEq(cc.CallFunc.prototype._className, "CallFuncN");
var plain = new cc.CallFunc();
assert(plain instanceof cc.CallFunc && plain instanceof cc._CallFunc && plain instanceof cc.ActionInstant);
assertEq(cc.CallFunc.extend, cc.Class.extend);
plain.execute();  // no function: nothing happens

// The constructor's arguments reach _ctor on the bound object, which hands the script function
// to the engine; running the action calls it back: a cc.CallFunc with the node and the data, a
// cc._CallFunc with the data, each with the target as this.
var calls = [];
var target = {name: "target"};
function setUp(proto) {
    proto._ctor = function (fn, self, data) {
        assert(this.execute !== undefined, "already bound when _ctor runs");
        if (fn) __test.bindCallFunc(this, fn, self, data);
    };
}
setUp(cc.CallFunc.prototype);
setUp(cc._CallFunc.prototype);
var node = new cc.Node();
scene.addChild(node);
var withNode = new cc.CallFunc(function (n, data) { calls.push(["N", this === target, n === node, data]); }, target, 42);
var withData = new cc._CallFunc(function (data) { calls.push(["F", this === target, arguments.length, data]); }, target, "d");
var direct = new cc._CallFunc(function (data) { calls.push(["direct", data]); }, null, 7);
delete cc.CallFunc.prototype._ctor;
delete cc._CallFunc.prototype._ctor;
direct.execute();
assertEq(calls, [["direct", 7]], "execute calls the engine's function");
calls = [];
node.runAction(withNode);
node.runAction(withData);
__test.step(1 / 60);
assertEq(calls, [["N", true, true, 42], ["F", true, 1, "d"]]);
__test.gc();
assertThrows(function () { withData.execute(); }, "js_engine_CallFunc_execute : Invalid Native Object",
             "a finished action is gone: its object no longer reaches it");
// A subclass made with extend is still a bound call-func.
var Sub = cc.CallFunc.extend({marker: 1});
var sub = new Sub();
assert(sub instanceof cc.CallFunc && sub.marker === 1);
sub.execute();

// Spline actions pass through their control points: a cardinal spline is at control point i at
// the time i / (n - 1) of its duration.
var points = [{x: 0, y: 0}, {x: 100, y: 0}, {x: 100, y: 100}, {x: 0, y: 100}];
eachCase([["CardinalSplineTo", 0.5], ["CatmullRomTo", 0.5], ["CardinalSplineTo", 0], ["CardinalSplineTo", 1]],
         function (row) {
    var mover = new cc.Node();
    scene.addChild(mover);
    var action = __test.splineAction(row[0], 3, points, row[1]);
    assert(action instanceof cc.CardinalSplineTo);
    var pts = action.getPoints();
    assert(pts === null || typeof pts === "object", "the point array has no script class");
    assert(pts === action.getPoints(), "one object for the array");
    mover.runAction(action);
    __test.step(0);  // the action's first tick
    var seen = [__test.position(mover)];
    for (var i = 0; i < 3; ++i) {
        __test.step(1.0);
        seen.push(__test.position(mover));
    }
    seen.forEach(function (p, i) { near(p, points[i], "point " + i); });
});
function near(p, q, what) {
    assert(Math.abs(p.x - q.x) < 1e-3 && Math.abs(p.y - q.y) < 1e-3, what + ": " + JSON.stringify(p));
}
// "By" splines move relative to where the node started.
var byNode = new cc.Node();
scene.addChild(byNode);
byNode.setPositionX(10);
byNode.setPositionY(20);
var by = __test.splineAction("CatmullRomBy", 2, [{x: 0, y: 0}, {x: 30, y: 0}, {x: 30, y: 40}], 0);
assert(by instanceof cc.CatmullRomBy && by instanceof cc.CardinalSplineBy);
byNode.runAction(by);
__test.step(0);
near(__test.position(byNode), {x: 10, y: 20}, "start");
__test.step(1.0);
near(__test.position(byNode), {x: 40, y: 20}, "second point");
__test.step(1.0);
near(__test.position(byNode), {x: 40, y: 60}, "last point");
assertThrows(function () { new cc.CatmullRomTo(); },
             "Constructor for the requested class is not available, please refer to the API reference.");
assertThrows(function () { new cc.CatmullRomBy(); },
             "Constructor for the requested class is not available, please refer to the API reference.");
assertThrows(function () { new cc.CardinalSplineTo().updatePosition(); },
             "js_engine_CardinalSplineTo_updatePosition : wrong number of arguments: 0, was expecting 1");

// The draw node records each primitive.
var dn = cc.DrawNode.create();
assertEq(dn.getLineWidth(), 2, "the default width");
assertEq(new cc.DrawNode().getLineWidth(), 2);
assertEq(cc.DrawNode.create(5).getLineWidth(), 5);
assertThrows(function () { cc.DrawNode.create(1, 2); }, "js_engine_DrawNode_create : wrong number of arguments");
assertThrows(function () { cc.DrawNode.create("x"); }, "js_engine_DrawNode_create : Error processing arguments");
var red = {r: 255, g: 0, b: 0, a: 255}, half = {r: 0, g: 0, b: 255, a: 127.5};
var p0 = {x: 0, y: 0}, p1 = {x: 10, y: 0}, p2 = {x: 10, y: 10}, p3 = {x: 0, y: 10};
dn.drawDot(p1, 3, red);
dn.drawLine(p0, p2, red);
dn.drawRect(p0, p2, red);
dn.drawRect(p0, p1, p2, p3, red);
dn.drawPoints([p0, p1, p2], 2, red);
dn.drawPoints([p0, p1, p2], 3, 4, red);
dn.drawPolygon([p0, p1, p2], 3, half, 1, red);
dn.drawSolidPoly([p0, p1, p2, p3], 4, red);
dn.drawCircle(p0, 5, 0, 8, true, red);
dn.drawCircle(p0, 5, 0, 8, false, 2, 1, red);
dn.drawSolidCircle(p0, 5, 0, 8, red);
dn.drawSegment(p0, p1, 2, red);
dn.drawTriangle(p0, p1, p2, red);
dn.drawQuadBezier(p0, p1, p2, 4, red);
dn.drawCubicBezier(p0, p1, p2, p3, 4, red);
dn.drawPoint(p3, 6, red);
dn.drawSolidRect(p0, p2, red);
var kinds = __test.drawNodePrimitives(dn).map(function (p) { return p.kind; });
assertEq(kinds.slice(0, 6), ["dot", "line", "rect", "rect", "points", "points"]);
var rec = __test.drawNodePrimitives(dn);
assertEq(rec[2].points, [p0, {x: 10, y: 0}, p2, {x: 0, y: 10}], "a two-corner rectangle has its four corners");
assertEq(rec[4].points, [p0, p1], "the count given, not the array's length");
assertEq(rec[5].size, 4);
assertEq(rec[6].kind, "polygon");
assertEq(rec[6].fill, {r: 0, g: 0, b: 255, a: 127}, "colour results carry truncated components");
assertEq(rec.length, 17);
// Counts and arrays that do not fit are refused.
assertThrows(function () { dn.drawPolygon([p0, p1], 3, red, 1, red); },
             "js_engine_DrawNode_drawPolygon : Error processing arguments");
assertThrows(function () { dn.drawPolygon([p0, p1], -1, red, 1, red); },
             "js_engine_DrawNode_drawPolygon : Error processing arguments");
assertThrows(function () { dn.drawSolidPoly([p0, "x"], 2, red); },
             "js_engine_DrawNode_drawSolidPoly : Error processing arguments");
assertThrows(function () { dn.drawPoints([p0], 5, red); }, "js_engine_DrawNode_drawPoints : wrong number of arguments");
assertThrows(function () { dn.drawPoints([p0], 1, 1, 1, red); }, "js_engine_DrawNode_drawPoints : wrong number of arguments");
assertThrows(function () { dn.drawCircle(p0, 5, 0, 8, true, 2, red); }, "js_engine_DrawNode_drawCircle : wrong number of arguments");
assertThrows(function () { dn.drawRect(p0, p1, p2, red); }, "js_engine_DrawNode_drawRect : wrong number of arguments");
assertThrows(function () { dn.drawLine(p0, p1); }, "js_engine_DrawNode_drawLine : wrong number of arguments: 2, was expecting 3");
assertThrows(function () { cc.DrawNode.prototype.clear.call({}); }, "js_engine_DrawNode_clear : Invalid Native Object");
dn.drawPoints([], 0, red);
assertEq(__test.drawNodePrimitives(dn).length, 17, "an empty array with count 0 is accepted and draws nothing");
dn.setBlendFunc({src: 1, dst: 0});
assertEq(dn.getBlendFunc(), {src: 1, dst: 0});
dn.setIsolated(true);
assert(dn.isIsolated());
dn.onDraw([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], 0);
dn.clear();
assertEq(__test.drawNodePrimitives(dn), []);

// Direction light and delay.
var light = cc.DirectionLight.create({x: 0, y: -1, z: 0}, {r: 255, g: 255, b: 255});
assertEq(light.getDirection(), {x: 0, y: -1, z: 0});
light.setDirection({x: 1, y: 0, z: 0});
assertEq(light.getDirection(), {x: 1, y: 0, z: 0});
assertThrows(function () { cc.DirectionLight.create(1, {r: 0, g: 0, b: 0}); },
             "js_engine_DirectionLight_create : Error processing arguments");
var delay = cc.DelayTime.create(0.5);
assert(delay instanceof cc.DelayTime && delay instanceof cc.ActionInterval);
assertThrows(function () { cc.DelayTime.create(NaN); }, "js_engine_DelayTime_create : Error processing arguments");
assertEq(cc.DelayTime.extend, cc.Class.extend);

director.replaceScene(new cc.Scene());
__test.step(1 / 60);
})();
