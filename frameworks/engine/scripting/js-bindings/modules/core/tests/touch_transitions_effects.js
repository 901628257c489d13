// cc.Touch, the transition scenes, the tile and wave effects and the RGBA compatibility classes:
// their tables (order, declared lengths), their messages with or without the log line, and what
// they do (touch locations, transitions handing over, effects' values).
(function () {
var director = cc.Director.getInstance();

// A call that must fail with exactly this message; logged says whether the two log lines come first.
function fails(fn, message, logged, what) {
    __test.log();
    var e = assertThrows(fn, message, what);
    assertEq(String(e.message), message, what);
    var lines = __test.log();
    var at = lines.indexOf(message);
    if (logged) {
        assert(at > 0 && lines[at - 1].indexOf("jsb: ERROR: File ") === 0, (what || message) + ": log lines " + JSON.stringify(lines));
    } else {
        assertEq(lines.filter(function (l) { return l.indexOf("jsb: ERROR") === 0; }), [], (what || message) + ": no log line");
    }
}

// "name/length" of each own function of the registration, in order, then the three marks (the
// hand-written module adds its own after them).
function table(proto) {
    var keys = Object.keys(proto);
    keys = keys.slice(0, keys.indexOf("__is_ref") + 1);
    return keys.map(function (k) {
        return typeof proto[k] === "function" ? k + "/" + proto[k].length : k;
    });
}
var MARKS = ["_className", "__nativeObj", "__is_ref"];

// ---- tables ----

var TRANSITION_CREATE2 = ["TransitionFlipX", "TransitionFlipY", "TransitionFlipAngular", "TransitionZoomFlipX",
    "TransitionZoomFlipY", "TransitionZoomFlipAngular", "TransitionRotoZoom", "TransitionJumpZoom",
    "TransitionCrossFade", "TransitionFade", "TransitionShrinkGrow", "TransitionTurnOffTiles", "TransitionMoveInL",
    "TransitionMoveInR", "TransitionMoveInT", "TransitionMoveInB", "TransitionSlideInL", "TransitionSlideInR",
    "TransitionSlideInT", "TransitionSlideInB", "TransitionFadeTR", "TransitionFadeBL", "TransitionFadeUp",
    "TransitionFadeDown", "TransitionSplitCols", "TransitionSplitRows", "TransitionProgress",
    "TransitionProgressRadialCCW", "TransitionProgressRadialCW", "TransitionProgressHorizontal",
    "TransitionProgressVertical", "TransitionProgressInOut", "TransitionProgressOutIn"];
var TABLES = {
    Touch: [["getPreviousLocationInView/0", "getLocation/0", "getDelta/0", "getStartLocationInView/0",
             "getCurrentForce/0", "getStartLocation/0", "getID/0", "setTouchInfo/3", "getMaxForce/0",
             "getLocationInView/0", "getPreviousLocation/0"], []],
    TransitionScene: [["getInScene/0", "finish/0", "initWithDuration/2", "getDuration/0", "hideOutShowIn/0", "ctor/0"],
                      ["create/2"]],
    TransitionSceneOriented: [["initWithDuration/3", "ctor/0"], ["create/3"]],
    TransitionFade: [["initWithDuration/2", "ctor/0"], ["create/2"]],
    TransitionPageTurn: [["actionWithSize/1", "initWithDuration/3", "ctor/0"], ["create/3"]],
    TransitionShrinkGrow: [["easeActionWithAction/1", "ctor/0"], ["create/2"]],
    TransitionTurnOffTiles: [["easeActionWithAction/1", "ctor/0"], ["create/2"]],
    TransitionMoveInL: [["action/0", "easeActionWithAction/1", "ctor/0"], ["create/2"]],
    TransitionSlideInL: [["action/0", "easeActionWithAction/1", "ctor/0"], ["create/2"]],
    TransitionSplitCols: [["action/0", "easeActionWithAction/1", "ctor/0"], ["create/2"]],
    TransitionFadeTR: [["easeActionWithAction/1", "actionWithSize/1", "ctor/0"], ["create/2"]],
    TransitionEaseScene: [["easeActionWithAction/1"], []],
    TurnOffTiles: [["turnOnTile/1", "turnOffTile/1", "shuffle/2", "initWithDuration/3"], ["create/2"]],
    Twirl: [["setAmplitudeRate/1", "initWithDuration/5", "getAmplitudeRate/0", "setAmplitude/1", "getAmplitude/0",
             "setPosition/1", "getPosition/0"], ["create/5"]],
    Waves3D: [["setAmplitudeRate/1", "initWithDuration/4", "getAmplitude/0", "getAmplitudeRate/0", "setAmplitude/1"],
              ["create/4"]],
    Waves: [["setAmplitudeRate/1", "initWithDuration/6", "getAmplitude/0", "getAmplitudeRate/0", "setAmplitude/1"],
            ["create/6"]],
    WavesTiles3D: [["setAmplitudeRate/1", "initWithDuration/4", "getAmplitude/0", "getAmplitudeRate/0",
                    "setAmplitude/1"], ["create/4"]],
    __LayerRGBA: [[], ["create/0"]],
    __NodeRGBA: [[], []],
};
TRANSITION_CREATE2.forEach(function (name) {
    if (!TABLES[name]) TABLES[name] = [["ctor/0"], ["create/2"]];
});
Object.keys(TABLES).forEach(function (name) {
    var own = table(cc[name].prototype);
    assertEq(own, TABLES[name][0].concat(MARKS), name + ".prototype keys");
    var statics = Object.keys(cc[name]).filter(function (k) { return typeof cc[name][k] === "function"; })
        .map(function (k) { return k + "/" + cc[name][k].length; });
    assertEq(statics.filter(function (s) { return s !== "extend/1"; }), TABLES[name][1], name + " statics");
});
assertEq(Object.keys(TABLES).length, 1 + 37 + 7, "every class of the three groups is listed");
assertEq(TRANSITION_CREATE2.length + 4, 37, "37 transitions");

// Rows: _className, __is_ref, extend, parents.
assertEq([cc.Touch.prototype._className, cc.Touch.prototype.__is_ref, cc.Touch.prototype.__nativeObj],
         ["Touch", true, true]);
assertEq(cc.Touch.extend, undefined, "cc.Touch gets no extend");
assertEq(Object.getPrototypeOf(cc.Touch.prototype), Object.prototype, "cc.Touch has no parent class");
assertEq(Object.keys(cc.Touch.prototype).slice(14), ["retain", "release"], "then the hand-written retain and release");
assertEq([cc.TransitionEaseScene.prototype.__is_ref, cc.TransitionEaseScene.extend,
          Object.getPrototypeOf(cc.TransitionEaseScene.prototype) === Object.prototype], [false, undefined, true]);
assert(cc.TransitionScene.extend === cc.Class.extend && cc.TransitionFadeBL.extend === cc.Class.extend);
assertEq(Object.getPrototypeOf(cc.TransitionMoveInR.prototype), cc.TransitionMoveInL.prototype);
assertEq(Object.getPrototypeOf(cc.TransitionFlipX.prototype), cc.TransitionSceneOriented.prototype);
assertEq(Object.getPrototypeOf(cc.TransitionScene.prototype), cc.Scene.prototype);
["TurnOffTiles", "Twirl", "Waves3D", "Waves", "WavesTiles3D", "__LayerRGBA", "__NodeRGBA"].forEach(function (n) {
    assertEq([cc[n].prototype._className, cc[n].prototype.__is_ref, cc[n].extend], [n, true, undefined], n);
});
assertEq(Object.getPrototypeOf(cc.__LayerRGBA.prototype), cc.Layer.prototype);
assertEq(Object.getPrototypeOf(cc.Twirl.prototype), cc.Grid3DAction.prototype);
assertEq(Object.getPrototypeOf(cc.WavesTiles3D.prototype), cc.TiledGrid3DAction.prototype);

// ---- cc.Touch ----

var t = new cc.Touch();
var l1 = t.getLocation(), l2 = t.getLocation();
assert(l1 !== l2 && typeof l1.x === "number" && typeof l1.y === "number", "a new {x, y} each call");
assertEq(typeof t.getID(), "number");
assertEq(t.setTouchInfo(3, 10, 20), undefined);
assertEq([t.getID(), t.getLocation(), t.getStartLocation(), t.getCurrentForce(), t.getMaxForce()],
         [3, {x: 10, y: 20}, {x: 10, y: 20}, 0, 0]);
assertEq(t.setTouchInfo(3, 14, 17, 0.5, 1), undefined);
assertEq([t.getPreviousLocation(), t.getLocation(), t.getDelta(), t.getStartLocation(), t.getCurrentForce(),
          t.getMaxForce()], [{x: 10, y: 20}, {x: 14, y: 17}, {x: 4, y: -3}, {x: 10, y: 20}, 0.5, 1]);
t.setTouchInfo("3", "15", "25");
assertEq([t.getLocation(), t.getPreviousLocation()], [{x: 15, y: 25}, {x: 14, y: 17}], "strings through ToNumber");
// In view coordinates y grows downwards from the top of the window.
var winH = director.getWinSize().height;
assertEq([t.getLocationInView(), t.getPreviousLocationInView(), t.getStartLocationInView()],
         [{x: 15, y: winH - 25}, {x: 14, y: winH - 17}, {x: 10, y: winH - 20}]);
eachCase([
    [function () { t.getLocation(1); }, "js_engine_Touch_getLocation : wrong number of arguments: 1, was expecting 0", false],
    [function () { t.getID(2, 3); }, "js_engine_Touch_getID : wrong number of arguments: 2, was expecting 0", false],
    [function () { t.setTouchInfo(3, 10); }, "js_engine_Touch_setTouchInfo : wrong number of arguments", false],
    [function () { t.setTouchInfo(3, 10, 20, 0.5); }, "js_engine_Touch_setTouchInfo : wrong number of arguments", false],
    [function () { t.setTouchInfo(3, NaN, 20); }, "js_engine_Touch_setTouchInfo : wrong number of arguments", false],
    [function () { t.setTouchInfo(3, "a", 20); }, "js_engine_Touch_setTouchInfo : wrong number of arguments", false],
    [function () { cc.Touch.prototype.getDelta.call(Object.create(cc.Touch.prototype)); },
     "js_engine_Touch_getDelta : Invalid Native Object", true],
    [function () { cc.Touch.prototype.setTouchInfo.call({}, 1, 2, 3); },
     "js_engine_Touch_setTouchInfo : Invalid Native Object", true],
], function (row) { fails(row[0], row[1], row[2]); });
assertEq(t.getLocation(), {x: 15, y: 25}, "failures change nothing");
var made = [];
cc.Touch.prototype._ctor = function () { made.push(Array.prototype.slice.call(arguments)); };
new cc.Touch(1, "two");
delete cc.Touch.prototype._ctor;
assertEq(made, [[1, "two"]], "the constructor's arguments reach only _ctor");

// ---- transitions ----

var scene = new cc.Scene();
var created = cc.TransitionCrossFade.create(1, scene);
assert(created instanceof cc.TransitionCrossFade && created.getInScene() === scene);
eachCase([
    [function () { cc.TransitionCrossFade.create(1, scene, 2); }, "js_engine_TransitionCrossFade_create : wrong number of arguments", false],
    [function () { cc.TransitionScene.create("x", scene); }, "js_engine_TransitionScene_create : Error processing arguments", true],
    [function () { cc.TransitionScene.create(1, undefined); }, "js_engine_TransitionScene_create : Error processing arguments", true],
    [function () { cc.TransitionScene.create("x", {}); }, "Invalid Native Object", true],
    [function () { cc.TransitionFade.create(1, scene, 5); }, "js_engine_TransitionFade_create : wrong number of arguments", false],
    [function () { cc.TransitionFade.create(1); }, "js_engine_TransitionFade_create : wrong number of arguments", false],
    [function () { cc.TransitionFade.create("x", {}); }, "js_engine_TransitionFade_create : wrong number of arguments", false],
    [function () { cc.TransitionFlipX.create(1, scene, "left"); }, "js_engine_TransitionFlipX_create : wrong number of arguments", false],
    [function () { cc.TransitionPageTurn.create(1, scene); }, "js_engine_TransitionPageTurn_create : wrong number of arguments", false],
    [function () { created.getDuration(1); }, "js_engine_TransitionScene_getDuration : wrong number of arguments: 1, was expecting 0", false],
    [function () { cc.TransitionScene.prototype.getDuration.call({}, 1); }, "js_engine_TransitionScene_getDuration : Invalid Native Object", true],
    [function () { cc.TransitionEaseScene.prototype.easeActionWithAction.call(created, null); },
     "js_engine_TransitionEaseScene_easeActionWithAction : Invalid Native Object", true],
], function (row) { fails(row[0], row[1], row[2]); });
assertEq(cc.TransitionScene.create(1, null), null, "no incoming scene: the engine refuses, null");
assert(cc.TransitionFade.create(1, scene) instanceof cc.TransitionFade);
assert(cc.TransitionFade.create(1, scene, {r: 255, g: 0, b: 0}) instanceof cc.TransitionFade);
assert(cc.TransitionFlipX.create(1, scene, 1.7) instanceof cc.TransitionFlipX);
assert(cc.TransitionPageTurn.create(1, scene, "no") instanceof cc.TransitionPageTurn);
assertEq(cc.TransitionScene.create(0.1, scene).getDuration(), 0.10000000149011612, "durations in single precision");
var fade = new cc.TransitionFade();
assertEq([fade.initWithDuration(1, scene), fade.initWithDuration(2, scene, {r: 1, g: 2, b: 3}), fade.getDuration()],
         [true, true, 2]);
var oriented = new cc.TransitionSceneOriented();
assertEq(oriented.initWithDuration(1, scene, 1), true);
var seenCtor = null;
cc.TransitionCrossFade.prototype._ctor = function (d, s) { seenCtor = [d, s === scene, this instanceof cc.TransitionCrossFade]; };
var viaNew = new cc.TransitionCrossFade(2, scene);
delete cc.TransitionCrossFade.prototype._ctor;
assertEq(seenCtor, [2, true, true], "new passes its arguments to _ctor");
assertEq(viaNew.getDuration(), 0, "and converts none of them");

// Virtual methods run the object's own override; the easing part is reached through a checked cross-cast.
var slideR = cc.TransitionSlideInR.create(1, scene), slideL = cc.TransitionSlideInL.create(1, scene);
var winW = director.getWinSize().width;
function moveOf(action) {
    var node = new cc.Node();
    node.runAction(action);
    action.step(0);
    action.step(1);
    var at = node.getPosition();
    node.stopAllActions();  // the action manager would keep the node with its action
    return at;
}
var movedR = moveOf(slideR.action()).x, movedL = moveOf(slideL.action()).x;
assert(movedR !== 0 && movedR === -movedL, "SlideInR moves the other way: " + movedR + " " + movedL);
var fadeBL = cc.TransitionFadeBL.create(1, scene);
assert(fadeBL.actionWithSize({width: 4, height: 4}) instanceof cc.FadeOutBLTiles, "the FadeBL override");
assert(cc.TransitionFadeTR.create(1, scene).actionWithSize({width: 4, height: 4}) instanceof cc.FadeOutTRTiles);
var moveInL = cc.TransitionMoveInL.create(1, scene);
var inner = cc.MoveBy.create(1, {x: 5, y: 0});
var eased = cc.TransitionEaseScene.prototype.easeActionWithAction.call(moveInL, inner);
assert(eased instanceof cc.EaseOut, "through the easing part: " + eased._className);
assert(moveInL.easeActionWithAction(inner) instanceof cc.EaseOut);
assertEq(cc.TransitionTurnOffTiles.create(1, scene).easeActionWithAction(null), null, "no action: none back");
assert(cc.TransitionPageTurn.create(1, scene, false).actionWithSize({width: 4, height: 4}) instanceof cc.PageTurn3D);
assert(cc.TransitionPageTurn.create(1, scene, true).actionWithSize({width: 4, height: 4}) instanceof cc.ReverseTime);
assert(cc.TransitionSplitRows.create(1, scene).action() instanceof cc.SplitRows);

// Every transition runs for its duration and then hands over to its incoming scene; the effects
// show on the scenes while it runs and are gone once it has handed over.
var first = new cc.Scene();
director.replaceScene(first);
__test.step(1 / 60, 2);
var entered = [];
var KINDS = TRANSITION_CREATE2.concat(["TransitionScene", "TransitionSceneOriented", "TransitionPageTurn"]);
function hiddenFirstHalf(tr, incoming, outgoing, t) { return t < 0.25 ? !incoming.isVisible() : incoming.isVisible(); }
var MIDWAY = {
    TransitionRotoZoom: function (tr, incoming, outgoing, t) {
        return t < 0.25 ? outgoing.getScale() < 1 && outgoing.getRotation() > 0 : incoming.getScale() < 1;
    },
    TransitionJumpZoom: function (tr, incoming, outgoing, t) { return incoming.getScale() < 1; },
    TransitionCrossFade: function (tr, incoming, outgoing, t) {
        return incoming.getOpacity() > 0 && incoming.getOpacity() < 255 && outgoing.getOpacity() < 255;
    },
    TransitionShrinkGrow: function (tr, incoming, outgoing, t) { return incoming.getScale() < 1 && outgoing.getScale() < 1; },
    TransitionFade: hiddenFirstHalf,
    TransitionFlipX: hiddenFirstHalf,
    TransitionFlipY: hiddenFirstHalf,
    TransitionFlipAngular: hiddenFirstHalf,
    TransitionZoomFlipX: function (tr, incoming, outgoing, t) {
        return hiddenFirstHalf(tr, incoming, outgoing, t) && (t < 0.25 ? outgoing.getScale() < 1 : incoming.getScale() < 1);
    },
    TransitionZoomFlipY: hiddenFirstHalf,
    TransitionZoomFlipAngular: hiddenFirstHalf,
};
KINDS.forEach(function (name) {
    var incoming = new (cc.Scene.extend({
        onEnter: function () { this._super(); entered.push(name); }
    }))();
    var outgoing = director.getRunningScene();
    var tr = name === "TransitionPageTurn" ? cc[name].create(0.5, incoming, false)
        : name === "TransitionSceneOriented" ? cc[name].create(0.5, incoming, 0) : cc[name].create(0.5, incoming);
    director.replaceScene(tr);
    __test.step(1 / 60, 2);
    assert(director.getRunningScene() === tr, name + " runs");
    assertEq(entered[entered.length - 1], name, name + ": the incoming scene enters with it");
    __test.step(0.1, 1);
    if (MIDWAY[name]) assert(MIDWAY[name](tr, incoming, outgoing, 0.13), name + ": its effect in the first half");
    __test.step(0.1, 2);
    if (MIDWAY[name]) assert(MIDWAY[name](tr, incoming, outgoing, 0.33), name + ": its effect in the second half");
    assert(director.getRunningScene() === tr, name + " still runs before its duration");
    __test.step(0.1, 4);
    assert(director.getRunningScene() === incoming, name + " hands over after its duration");
    assert(incoming.isRunning(), name + ": the incoming scene runs");
    assertEq([incoming.getScale(), incoming.getRotation(), incoming.getOpacity(), incoming.isVisible(),
              incoming.getPosition()], [1, 0, 255, true, {x: 0, y: 0}], name + ": the incoming scene as it was");
});

// ---- tile and wave effects, RGBA classes ----

var size = {width: 4, height: 4};
assert(cc.TurnOffTiles.create(1, size) instanceof cc.TurnOffTiles);
assert(cc.TurnOffTiles.create(1, size, 7) instanceof cc.TurnOffTiles);
var tiles = cc.TurnOffTiles.create(1, size, 7);
eachCase([
    [function () { cc.TurnOffTiles.create(1); }, "js_engine_TurnOffTiles_create : wrong number of arguments", false],
    [function () { cc.TurnOffTiles.create(NaN, size); }, "js_engine_TurnOffTiles_create : wrong number of arguments", false],
    [function () { cc.TurnOffTiles.create(1, 5); }, "js_engine_TurnOffTiles_create : wrong number of arguments", false],
    [function () { tiles.shuffle([0, 1], 2); }, "js_engine_TurnOffTiles_shuffle : Error processing arguments", true],
    [function () { tiles.shuffle(1); }, "js_engine_TurnOffTiles_shuffle : wrong number of arguments: 1, was expecting 2", false],
    [function () { cc.Twirl.create(1, {width: 8, height: 8}, {x: 0, y: 0}, 2); }, "js_engine_Twirl_create : wrong number of arguments", false],
    [function () { cc.Twirl.create(1, {width: 8, height: 8}, {x: 0, y: 0}, 2, NaN); }, "js_engine_Twirl_create : Error processing arguments", true],
    [function () { cc.Twirl.create(1, {width: 8, height: 8}, {}, 2, 1); }, "js_engine_Twirl_create : Error processing arguments", true],
    [function () { cc.__LayerRGBA.create(1); }, "js_engine___LayerRGBA_create : wrong number of arguments", false],
], function (row) { fails(row[0], row[1], row[2]); });
var twirl = cc.Twirl.create(1, {width: 8, height: 8}, {x: 3, y: 4}, 2, 1);
assert(twirl instanceof cc.Twirl);
var p1 = twirl.getPosition();
assert(p1 !== twirl.getPosition() && p1.x === 3 && p1.y === 4, "a new {x, y} each call");
fails(function () { twirl.setPosition({x: 1, y: NaN}); }, "js_engine_Twirl_setPosition : Error processing arguments", true);
twirl.setAmplitude("2");
twirl.setAmplitudeRate(0.5);
assertEq([twirl.getAmplitude(), twirl.getAmplitudeRate()], [2, 0.5]);
var waves = cc.Waves.create(1, {width: 8, height: 8}, 2, 5, 0, "");
assert(waves instanceof cc.Waves);
assertEq(waves.getAmplitude(), 5);
eachCase([
    [function () { waves.setAmplitude(NaN); }, "js_engine_Waves_setAmplitude : Error processing arguments", true],
    [function () { waves.setAmplitude(undefined); }, "js_engine_Waves_setAmplitude : Error processing arguments", true],
    [function () { waves.setAmplitude(); }, "js_engine_Waves_setAmplitude : wrong number of arguments: 0, was expecting 1", false],
    [function () { waves.initWithDuration(1); }, "js_engine_Waves_initWithDuration : wrong number of arguments: 1, was expecting 6", false],
    [function () { cc.WavesTiles3D.create(1, size, 2).setAmplitude(1); }, "js_engine_WavesTiles3D_create : wrong number of arguments", false],
    [function () { cc.Waves3D.prototype.getAmplitude.call({}); }, "js_engine_Waves3D_getAmplitude : Invalid Native Object", true],
], function (row) { fails(row[0], row[1], row[2]); });
assertEq(waves.getAmplitude(), 5, "a failure changes nothing");
assertEq(new cc.Waves3D().initWithDuration(1, size, 2, 3), true);
assertEq(new cc.WavesTiles3D().initWithDuration(1, size, 2, 3), true);
assertEq(tiles.initWithDuration(2, size, 3), true);
assert(cc.WavesTiles3D.create(1, size, 2, 3) instanceof cc.WavesTiles3D && cc.Waves3D.create(1, size, 2, 3) instanceof cc.Waves3D);
var layer = cc.__LayerRGBA.create();
assert(layer instanceof cc.__LayerRGBA && layer instanceof cc.Layer);
assert(new cc.__NodeRGBA() instanceof cc.Node && cc.__NodeRGBA.create === undefined, "no create of its own");

// An effect runs on a grid node and turns tiles off and on.
var grid = new cc.NodeGrid();
director.getRunningScene().addChild(grid);
var off = cc.TurnOffTiles.create(0.2, size, 1);
off.retain();  // the action manager lets it go once it is done
grid.runAction(off);
__test.step(0.05, 6);
assert(off.isDone(), "the effect finishes");
off.turnOnTile({x: 1, y: 1});
off.turnOffTile({x: 1, y: 1});
off.release();
grid.removeFromParent();
})();
