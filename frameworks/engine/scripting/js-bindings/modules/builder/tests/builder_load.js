// Loading a node graph with a script owner: outlets and callbacks, sequences running to their
// end with the completion callback, keyframe callbacks, and the glue's messages.
(function () {
var F = __test.env.FIXTURES;
var director = cc.Director.getInstance();
var scene = new cc.Scene();
director.replaceScene(scene);
__test.step(1 / 60, 2);

// create: a new reader per call.
var reader = cc._Reader.create();
var other = cc._Reader.create();
assert(reader instanceof cc._Reader && other instanceof cc._Reader && reader !== other);

var calls = [];
var owner = new cc.Node();
scene.addChild(owner);  // kept by the scene past the frame
owner.onPlay = function () { calls.push(["play", this === owner, arguments.length]); };
owner.onQuit = function () { calls.push(["quit", this === owner]); };
owner.onHalf = function () { calls.push(["half"]); };

var root = reader.load(F + "/menu_scene.json", owner);
assert(root instanceof cc.Node, "a root node");
scene.addChild(root);
var menu = root.getChildByName("menu");
var title = root.getChildByName("title");
assertEq(title.getString(), "Hello");

// Document callbacks reach the owner, colons stripped, each item its own function.
menu.getChildByName("play").activate();
menu.getChildByName("quit").activate();
menu.getChildByName("play").activate();
assertEq(calls, [["play", true, 0], ["quit", true], ["play", true, 0]]);

// What the reader and the manager recorded.
assertEq(reader.getOwnerOutletNames(), ["titleLabel"]);
assert(reader.getOwnerOutletNodes()[0] === title);
assertEq(reader.getOwnerCallbackNames(), ["onHelp"]);
assert(reader.getOwnerCallbackNodes()[0] === menu.getChildByName("help"));
assertEq(reader.getOwnerCallbackControlEvents(), [4]);
var mgr = reader.getAnimationManager();
assert(mgr instanceof cc.BuilderAnimationManager);
assert(mgr.getRootNode() === root);
assertEq(mgr.getDocumentControllerName(), "MainScene");
assertEq(mgr.getDocumentOutletNames(), ["badge"]);
assert(mgr.getDocumentOutletNodes()[0] === root.getChildByName("badge"));
assertEq(mgr.getDocumentCallbackNames(), ["on:Pl:ay:", "onQuit:"]);
assertEq(mgr.getDocumentCallbackControlEvents(), [0, 0]);
assertEq(mgr.getKeyframeCallbacks(), ["1:onHalf"]);
assertEq(mgr.getSequenceId("intro"), 0);
assertEq(mgr.getSequenceId("idle"), 1);
assertEq(mgr.getSequenceDuration("idle"), 0.5);
assert(reader.getAnimationManagersForNodes()[0] === mgr);
assert(reader.getNodesWithAnimationManagers()[0] === root);
assertEq(reader.readUTF8(), "alpha");
assertEq(reader.readUTF8(), "beta");
assertEq(reader.readUTF8(), "");

// Sequences: keyed positions, the callback keyframe, completion and the chained sequence.
var done = [];
var target = {name: "target"};
mgr.setCompletedAnimationCallback(target, function () { done.push([this === target, mgr.getLastCompletedSequenceName()]); });
var half = [];
mgr.setCallFunc(cc.CallFunc.create(function () { half.push(mgr.getRunningSequenceName()); }), "1:onHalf");
mgr.runAnimationsForSequenceNamed("intro");
assertEq(mgr.getRunningSequenceName(), "intro");
assertEq(title.getPosition(), {x: 0, y: 0});
__test.log();
__test.step(0);
__test.step(0.25, 2);
assertEq(half, ["intro"]);
// The sound key at 0.25 s reached the audio engine (which has no such file here).
assert(__test.log().join("\n").indexOf("effect ping.wav not found") >= 0, "the sound key played");
assert(Math.abs(title.getPosition().x - 50) < 1e-3, "halfway: " + JSON.stringify(title.getPosition()));
__test.step(0.25, 2);
__test.step(0.01);
assertEq(done, [[true, "intro"]]);
assertEq(mgr.getRunningSequenceName(), "idle", "the chained sequence runs");
assertEq(title.getPosition(), {x: 10, y: 20}, "idle does not key the title: back to its base value");
__test.step(0.25, 3);
assertEq(done, [[true, "intro"], [true, "idle"]]);
assertEq(mgr.getRunningSequenceName(), null);

// A target alone, or a target that is no object, calls nothing.
var silent = [];
mgr.setCompletedAnimationCallback(target);
mgr.runAnimationsForSequenceIdTweenDuration(1, 0);
__test.step(0);
__test.step(0.3, 2);
assertEq(mgr.getLastCompletedSequenceName(), "idle");
mgr.setCompletedAnimationCallback(5, function () { silent.push(1); });
mgr.runAnimationsForSequenceIdTweenDuration(1, 0);
__test.step(0);
__test.step(0.3, 2);
assertEq(silent, []);
assertEq(done.length, 2);
// The manager keeps the wrapper: the callback still runs after collections.
mgr.setCompletedAnimationCallback(target, function () { silent.push("kept"); });
__test.gc();
__test.gc();
mgr.runAnimationsForSequenceIdTweenDuration(1, 0);
__test.step(0);
__test.step(0.3, 2);
assertEq(silent, ["kept"]);
assertThrows(function () { mgr.setCompletedAnimationCallback.call({}, target, function () {}); },
             "Invalid Native Object");

// load: an owner without a native loads with none; loadScene insists on one. (A reader nobody
// keeps goes with the frame's autorelease pool, as any engine object: take a fresh one.)
reader = cc._Reader.create();
var plain = reader.load(F + "/menu_scene.json", {});
assert(plain instanceof cc.Node);
plain.getChildByName("menu").getChildByName("play").activate();
assertEq(calls.length, 3, "no owner: nothing called");
assertThrows(function () { cc._Reader.loadScene.call(reader, F + "/menu_scene.json", {}); }, "Invalid Native Object");
assertThrows(function () { cc._Reader.loadScene(F + "/menu_scene.json", owner); }, "Invalid Native Object");
var loaded = cc._Reader.loadScene.call(reader, F + "/menu_scene.json", owner, {width: 200, height: 100});
assert(loaded instanceof cc.Scene);
assertEq(reader.getAnimationManager().getRootContainerSize(), {width: 200, height: 100});
assertThrows(function () { reader.load(F + "/menu_scene.json", owner, "big"); }, "Error processing arguments");

// Files that are no node graph give null, logged.
__test.log();
assertEq(reader.load(F + "/not_a_graph.json"), null);
assertEq(reader.load(F + "/missing.json"), null);
var log = __test.log().join("\n");
assert(log.indexOf("is not a node graph") >= 0 && log.indexOf("cannot read node graph") >= 0, log);

// The resolution scale multiplies positions read from then on.
cc._Reader.setResolutionScale(2);
var scaled = new cc._Reader().load(F + "/menu_scene.json");
assertEq(scaled.getChildByName("title").getPosition(), {x: 20, y: 40});
cc._Reader.setResolutionScale(1);
})();
