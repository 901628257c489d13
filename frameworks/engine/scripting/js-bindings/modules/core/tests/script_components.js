// cc.ComponentJS: a component whose behaviour is a script class loaded from a file; its object
// takes the class's prototype and gets onEnter(1), update(dt) each frame and onExit(1).
// Own scope: the script tests share one global when run together.
var componentCalls = [];
(function () {
var DIR = __test.env.FIXTURES + "/components/";
var FULL = " : wrong number of arguments";

var director = cc.Director.getInstance();
var scene = new cc.Scene();
if (director.getRunningScene())
    director.replaceScene(scene);
else
    director.runWithScene(scene);
__test.step(1 / 60);

var obj = cc.ComponentJS.create(DIR + "full.js");
assert(obj, "the script object");
assertEq(obj.kind, "full", "it takes the class's prototype");
assertEq(obj.getScriptObject(), obj, "the object bound to the component");
assert(obj instanceof cc.Component, "a component still");
var node = new cc.Node();
obj.setName("full");
assertEq(node.addComponent(obj), true);
scene.addChild(node);
__test.step(0.25);
__test.step(0.5);
assertEq(componentCalls.slice(0, 1), [["enter", 1, true]], "onEnter once with 1");
var updates = componentCalls.filter(function (c) { return c[0] == "update"; });
assert(updates.length >= 2, "update each frame");
assertEq(updates.slice(-2).map(function (c) { return c[1]; }), [0.25, 0.5], "with the frame's delta");
node.removeFromParent();
assertEq(componentCalls[componentCalls.length - 1], ["exit", 1], "onExit with 1");
var count = componentCalls.length;
__test.step(0.1);
assertEq(componentCalls.length, count, "no update once out of the scene");

// A class without update: only onEnter, nothing each frame, no error.
componentCalls.length = 0;
var quiet = cc.ComponentJS.create(DIR + "enter_only.js");
assertEq(quiet.getScriptObject, undefined, "a class that does not derive keeps only its own prototype");
cc.Component.prototype.setName.call(quiet, "quiet");
var node2 = new cc.Node();
node2.addComponent(quiet);
scene.addChild(node2);
__test.step(0.1);
__test.step(0.1);
assertEq(componentCalls, [["enterOnly", 1]]);

// Files that give no class leave the component inert: create gives null.
assertEq(cc.ComponentJS.create(DIR + "no_class.js"), null, "a value that is no object");
assertEq(componentNoClassRan, true, "the file ran");
assertEq(cc.ComponentJS.create(DIR + "throws.js"), null, "a script that throws");
assertEq(cc.ComponentJS.create(DIR + "missing.js"), null, "no such file");

// ctor: requires the file, calls _ctor with the arguments, gives undefined.
var seen = null;
var self = { _ctor: function () { seen = Array.prototype.slice.call(arguments); } };
assertEq(cc.ComponentJS.prototype.ctor.call(self, DIR + "full.js", 7), undefined);
assertEq(seen, [DIR + "full.js", 7]);
assertThrows(function () { cc.ComponentJS.prototype.ctor.call(self, {}); },
             "js_engine_ComponentJS_ctor : Error processing arguments");
// What _ctor throws (or asking `this` for it) is reported and goes no further: the native returns
// normally with nothing left pending.
eachCase([
    ["_ctor throws", { _ctor: function () { throw new Error("thrown by _ctor"); } }],
    ["has throws", new Proxy({}, { has: function () { throw new Error("thrown by has"); } })],
], function (row) {
    assertEq(__test.outcome(function () { cc.ComponentJS.prototype.ctor.call(row[1], DIR + "full.js"); }),
             "returned");
    assert(__test.scriptLog().indexOf("thrown by") >= 0, "reported: " + __test.scriptLog());
});
// A component's update that throws is reported each frame; the frames go on.
var throwing = cc.ComponentJS.create(DIR + "update_throws.js");
cc.Component.prototype.setName.call(throwing, "throwing");
var node3 = new cc.Node();
node3.addComponent(throwing);
scene.addChild(node3);
eachCase([0.1, 0.1], function (dt) {
    assertEq(__test.outcome(function () { __test.step(dt); }), "returned");
    assert(__test.scriptLog().indexOf("thrown by a component's update") >= 0, "reported: " + __test.scriptLog());
});
node3.removeFromParent();
node3 = null;

eachCase([
    [function () { cc.ComponentJS.create(); }, "js_engine_ComponentJS_create" + FULL],
    [function () { cc.ComponentJS.create(DIR + "full.js", 2); }, "js_engine_ComponentJS_create" + FULL],
    [function () { cc.ComponentJS.create({}); }, "js_engine_ComponentJS_create : Error processing arguments"],
    [function () { cc.ComponentJS.create(DIR + "full.js").getScriptObject(1); }, "js_engine_ComponentJS_getScriptObject" + FULL + ": 1, was expecting 0"],
    [function () { cc.ComponentJS.prototype.getScriptObject.call({}); },
     "js_engine_ComponentJS_getScriptObject : Invalid Native Object"],
], function (row) { assertThrows(row[0], row[1]); });

// A component left without a name (as games add them) is kept under the empty name, one per
// node: its three callbacks run as a named one's do.
componentCalls.length = 0;
var unnamed = cc.ComponentJS.create(DIR + "full.js");
assertEq(unnamed.getName(), "");
var host = new cc.Node();
assertEq(host.addComponent(unnamed), true, "added without a name");
assert(host.getComponent("") === unnamed, "under the empty name");
assertEq(host.addComponent(cc.ComponentJS.create(DIR + "full.js")), false, "a second one without a name");
scene.addChild(host);
for (var frame = 0; frame < 5; frame++) __test.step(0.1);
host.removeFromParent();
__test.step(0.1);
var counted = {enter: 0, update: 0, exit: 0};
componentCalls.forEach(function (c) { counted[c[0]]++; });
assertEq(counted, {enter: 1, update: 5, exit: 1}, "onEnter once, update each frame, onExit once");
unnamed = host = null;

// The component goes with its node; its object loses its native.
scene.removeAllChildren();
node = node2 = null;
director.replaceScene(new cc.Scene());
__test.step(0.1);
__test.gc();
})();
