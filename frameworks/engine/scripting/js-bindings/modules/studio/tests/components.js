// Editor components and actions from script: attributes parsed from a file, a render component
// placing its node under the owner, extension data, audio bookkeeping, UI actions read from JSON
// text and played by name on the frame loop, and singletons that come back new after they go.
(function () {
var TMP = __test.env.TMP;
var director = cc.Director.getInstance();
var scene = new cc.Scene();
director.replaceScene(scene);
__test.step(1 / 60, 2);

// Attributes.
var owner = new cc.Node();
scene.addChild(owner);
var attributes = ccs.ComAttribute.create();
owner.addComponent(attributes);
__test.writeFile(TMP + "/attributes.json", '{"speed": 2.5, "name": "hero", "boss": true, "lives": 3}');
assertEq(attributes.parse(TMP + "/attributes.json"), true);
assertEq([attributes.getFloat("speed"), attributes.getString("name"), attributes.getBool("boss"), attributes.getInt("lives")],
         [2.5, "hero", true, 3]);
assertEq(attributes.getInt("missing", 7), 7);
assertEq(attributes.parse(TMP + "/missing.json"), false);
assertEq(attributes.getString("name"), "hero", "kept");
attributes.setString("name", "villain");
assertEq(attributes.getString("name"), "villain");

// Render: the node goes under the owner while the component is there.
var sprite = new cc.Sprite();
var render = new ccs.ComRender(sprite, "render");
owner.addComponent(render);
assert(sprite.getParent() === owner);
assert(render.getNode() === sprite);
owner.removeComponent(render);
assertEq(sprite.getParent(), null);

// Extension data and the controller.
var extension = ccs.ComExtensionData.create();
extension.setCustomProperty("{\"a\": 1}");
extension.setActionTag(9);
assertEq([extension.getCustomProperty(), extension.getActionTag()], ["{\"a\": 1}", 9]);
assert(new ccs.ComController() instanceof cc.Component);

// Audio keeps its file and loop; a missing file plays nothing.
var audio = ccs.ComAudio.create();
audio.setFile("missing.wav");
audio.setLoop(true);
assertEq([audio.getFile(), audio.isLoop()], ["missing.wav", true]);
assertEq(audio.playEffect(), 0);

// UI actions read from JSON text and played by name on the frame loop.
var root = new cc.Node();
var child = new cc.Node();
child.setTag(5);
root.addChild(child);
scene.addChild(root);
var manager = ccs.ActionManager.getInstance();
manager.initWithDictionaryEx("ui.json", JSON.stringify({actionlist: [{name: "move", unittime: 0.1, actionnodelist: [
    {ActionTag: 5, actionframelist: [{frameid: 0, positionx: 0, positiony: 0}, {frameid: 10, positionx: 100, positiony: 50}]}]}]}),
    root, 2);
assertEq(manager.getStudioVersionNumber(), 2);
var move = manager.getActionByName("ui.json", "move");
assert(move instanceof ccs.ActionObject);
assertEq(move.getTotalTime().toFixed(3), "1.000");
assert(manager.playActionByName("ui.json", "move") === move);
__test.step(0.1, 6);
assert(child.getPositionX() > 30 && child.getPositionX() <= 60, "moved: " + child.getPositionX());
manager.stopActionByName("ui.json", "move");
assertEq(move.isPlaying(), false);
__test.step(0.1, 20);
move.updateToFrameByTime(1);
assertEq(child.getPosition(), {x: 100, y: 50});
// With a callback action: it runs when the action ends.
var ended = 0;
assert(manager.playActionByName("ui.json", "move", cc.CallFunc.create(function () { ended++; })) === move);
__test.step(0.1, 14);
assertEq(ended, 1);
assertThrows(function () { manager.playActionByName("ui.json"); },
             "js_engine_studio_ActionManagerEx_playActionByName : wrong number of arguments");
assertThrows(function () { move.play(1, 2); }, "js_engine_studio_ActionObject_play : wrong number of arguments");
__test.log();
manager.initWithDictionaryEx("bad.json", "not json", root);
assert(__test.log().length >= 1, "refused with a log line");
assertEq(manager.getActionByName("bad.json", "move"), null);

// Singletons: destroyed while scripts hold them, they come back as new objects.
var m = ccs.ArmatureDataManager.getInstance();
ccs.ArmatureDataManager.destroyInstance();
assert(ccs.ArmatureDataManager.getInstance() !== m);
assertThrows(function () { m.init(); }, "js_engine_studio_ArmatureDataManager_init : Invalid Native Object");
ccs.ActionManager.destroyInstance();
assert(ccs.ActionManager.getInstance() !== manager);
scene.removeAllChildren();
})();
