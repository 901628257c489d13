// The script face of cc.Node, cc.Scene, cc.Scheduler and cc.ProtectedNode: renamed natives, short
// and full count texts, the addChild variants, 8-bit opacity, truth and NaN rules, null results,
// life-cycle callbacks, enumerateChildren answers, the engine-thread queue, declared lengths.
// Own scope: the script tests share one global when run together.
(function () {
var scene = __test.actions.scene();
var N = cc.Node.prototype;
function node(name) {
    var n = new cc.Node();
    if (name) n.setName(name);
    return n;
}
function lastLog(text) {
    return __test.log().filter(function (l) { return l.indexOf(text) >= 0; }).length;
}

// ---- messages name the native, which keeps the engine member's name ----
eachCase([
    ["getVertexZ", "js_engine_Node_getPositionZ"],
    ["setVertexZ", "js_engine_Node_setPositionZ"],
    ["getRotationX", "js_engine_Node_getRotationSkewX"],
    ["setRotationX", "js_engine_Node_setRotationSkewX"],
    ["getRotationY", "js_engine_Node_getRotationSkewY"],
    ["setRotationY", "js_engine_Node_setRotationSkewY"],
    ["getShaderProgram", "js_engine_Node_getGLProgram"],
    ["setShaderProgram", "js_engine_Node_setGLProgram"],
    ["getNodeToParentTransform", "js_engine_Node_getNodeToParentAffineTransform"],
    ["getNodeToWorldTransform", "js_engine_Node_getNodeToWorldAffineTransform"],
    ["getParentToNodeTransform", "js_engine_Node_getParentToNodeAffineTransform"],
    ["getWorldToNodeTransform", "js_engine_Node_getWorldToNodeAffineTransform"],
    ["getNodeToParentTransform3D", "js_engine_Node_getNodeToParentTransform"],
    ["getNodeToWorldTransform3D", "js_engine_Node_getNodeToWorldTransform"],
    ["getParentToNodeTransform3D", "js_engine_Node_getParentToNodeTransform"],
    ["getWorldToNodeTransform3D", "js_engine_Node_getWorldToNodeTransform"],
    ["removeAllChildren", "js_engine_Node_removeAllChildrenWithCleanup"],
    ["removeFromParent", "js_engine_Node_removeFromParentAndCleanup"],
    ["getTag", "js_engine_Node_getTag"],
    ["onEnter", "js_engine_Node_onEnter"],
], function (row) {
    __test.log();
    assertThrows(function () { N[row[0]].call({}); }, row[1] + " : Invalid Native Object");
    assertEq(lastLog("Function: " + row[1]), 1, "the location line names the native");
});

// ---- count texts: the full one for single signatures (optional parameters name the required
// count), the short one for several signatures and static functions ----
var n = node();
var FULL = " : wrong number of arguments: ";
eachCase([
    [function () { n.getTag(1); }, "js_engine_Node_getTag" + FULL + "1, was expecting 0"],
    [function () { n.setTag(); }, "js_engine_Node_setTag" + FULL + "0, was expecting 1"],
    [function () { n.removeChild(); }, "js_engine_Node_removeChild" + FULL + "0, was expecting 1"],
    [function () { n.removeChild(null, true, 3); }, "js_engine_Node_removeChild" + FULL + "3, was expecting 1"],
    [function () { n.removeChildByTag(); }, "js_engine_Node_removeChildByTag" + FULL + "0, was expecting 1"],
    [function () { n.removeChildByName(); }, "js_engine_Node_removeChildByName" + FULL + "0, was expecting 1"],
    [function () { n.setCameraMask(); }, "js_engine_Node_setCameraMask" + FULL + "0, was expecting 1"],
    [function () { n.reorderChild(null); }, "js_engine_Node_reorderChild" + FULL + "1, was expecting 2"],
    [function () { n.enumerateChildren("a"); }, "js_engine_Node_enumerateChildren" + FULL + "1, was expecting 2"],
    [function () { n.setOnEnterCallback(); }, "js_engine_Node_setOnEnterCallback" + FULL + "0, was expecting 1"],
    [function () { n.getOnExitCallback(1); }, "js_engine_Node_getOnExitCallback" + FULL + "1, was expecting 0"],
    [function () { n.addChild(); }, "js_engine_Node_addChild : wrong number of arguments"],
    [function () { n.addChild(5); }, "js_engine_Node_addChild : wrong number of arguments"],
    [function () { n.addChild(node(), "hero"); }, "js_engine_Node_addChild : wrong number of arguments"],
    [function () { n.addChild(node(), 1, 2, 3); }, "js_engine_Node_addChild : wrong number of arguments"],
    [function () { n.removeAllChildren(1, 2); }, "js_engine_Node_removeAllChildrenWithCleanup : wrong number of arguments"],
    [function () { n.removeFromParent(1, 2); }, "js_engine_Node_removeFromParentAndCleanup : wrong number of arguments"],
    [function () { n.setScale(); }, "js_engine_Node_setScale : wrong number of arguments"],
    [function () { n.setScale(NaN); }, "js_engine_Node_setScale : wrong number of arguments"],
    [function () { n.getPosition(1); }, "js_engine_Node_getPosition : wrong number of arguments"],
    [function () { n.getChildren(1); }, "js_engine_Node_getChildren : wrong number of arguments"],
    [function () { n.getParent(1); }, "js_engine_Node_getParent : wrong number of arguments"],
    [function () { n.getActionManager(1); }, "js_engine_Node_getActionManager : wrong number of arguments"],
    [function () { n.getScheduler(1); }, "js_engine_Node_getScheduler : wrong number of arguments"],
    [function () { n.getNodeToParentTransform(1, 2); },
     "js_engine_Node_getNodeToParentAffineTransform : wrong number of arguments"],
    [function () { n.getNodeToParentTransform3D(5); }, "js_engine_Node_getNodeToParentTransform : wrong number of arguments"],
    [function () { n.draw(null); }, "js_engine_Node_draw : wrong number of arguments"],
    [function () { n.visit(null, [], 0); }, "js_engine_Node_visit : wrong number of arguments"],
    [function () { n.removeComponent(); }, "js_engine_Node_removeComponent : wrong number of arguments"],
    [function () { n.removeComponent(Symbol("x")); }, "js_engine_Node_removeComponent : wrong number of arguments"],
    [function () { cc.Node.create(1); }, "js_engine_Node_create : wrong number of arguments"],
    [function () { cc.Node.getAttachedNodeCount(1); }, "js_engine_Node_getAttachedNodeCount : wrong number of arguments"],
    [function () { n.setRotation(NaN); }, "js_engine_Node_setRotation : Error processing arguments"],
    [function () { n.setPositionX({}); }, "js_engine_Node_setPositionX : Error processing arguments"],
    [function () { n.enumerateChildren({}, function () {}); }, "js_engine_Node_enumerateChildren : Error processing arguments"],
    [function () { n.setNodeToParentTransform([1, 2, 3]); }, "array length error: 3, was expecting 16"],
    [function () { n.addChild({}); }, "Invalid Native Object"],
    [function () { n.runAction(node()); }, "js_engine_Node_runAction : Error processing arguments"],
], function (row) { assertThrows(row[0], row[1]); });

// An object without a native: the plain text, logged after the location line.
__test.log();
var e = assertThrows(function () { n.addChild({}); });
assertEq(e.message, "Invalid Native Object");
assert(lastLog("Function: js_engine_Node_addChild") === 1);

// ---- addChild: child, 2 and a tag, a tag text, a name, undefined or null ----
eachCase([
    [7, 7, ""],
    ["7", 7, ""],
    [true, 1, ""],
    [null, 0, ""],
    ["hero", -1, "hero"],
    [undefined, -1, ""],
], function (row) {
    var parent = node(), child = node();
    parent.addChild(child, 2, row[0]);
    assertEq([child.getTag(), child.getName(), child.getLocalZOrder(), child.getParent() === parent],
             [row[1], row[2], 2, true]);
});
(function () {
    var parent = node(), a = node(), b = node();
    a.setTag(5);
    parent.addChild(a);
    parent.addChild(b, -3);
    assertEq([a.getTag(), b.getLocalZOrder(), parent.getChildrenCount()], [5, -3, 2]);
    assertEq(parent.getChildren()[0] === b, true, "children in z order");
    assertEq(parent.getChildByTag(5) === a, true);
    assertEq(parent.getChildByTag(99), null);
    assertEq(parent.getChildByName("none"), null);
    assertEq(node().getChildren(), []);
    assertEq(node().getParent(), null);
    parent.removeChild(a);
    assertEq(parent.getChildrenCount(), 1);
    parent.removeAllChildren(false);
    assertEq(parent.getChildrenCount(), 0);
})();

// ---- truth and numbers ----
eachCase([[300, 44], [255, 255], [-1, 255], [256, 0], ["128", 128], [1.9, 1]], function (row) {
    n.setOpacity(row[0]);
    assertEq(n.getOpacity(), row[1]);
});
eachCase([["false", true], ["", false], [undefined, false], [0, false], [{}, true], [1, true]], function (row) {
    n.setVisible(row[0]);
    assertEq(n.isVisible(), row[1]);
});
n.setRotation("90");
assertEq(n.getRotation(), 90);
n.setScale(2);
assertEq([n.getScaleX(), n.getScaleY(), n.getScaleZ()], [2, 2, 2]);
n.setScale(3, 4);
assertEq([n.getScaleX(), n.getScaleY(), n.getScaleZ()], [3, 4, 2]);
n.setCameraMask(65536 + 6);
assertEq(n.getCameraMask(), 6, "16 bits");
n.setVertexZ("2.5");
assertEq(n.getVertexZ(), 2.5);
n.setRotationX(10);
n.setRotationY(20);
assertEq([n.getRotationX(), n.getRotationY()], [10, 20]);
assertEq(typeof n.getDescription(), "string");
assertEq(n.getScene(), null);
assertEq(n.getPhysicsBody(), null);
assertEq(n.getShaderProgram(), null);
assertEq(n.getComponent("x"), null);
assertEq(n.isScheduled("x"), false);
assertEq(n.getEventDispatcher() instanceof cc.EventDispatcher, true);
assertEq(n.getActionManager() instanceof cc.ActionManager, true);
assertEq(n.getScheduler() instanceof cc.Scheduler, true);
assertEq(n.getScheduler() === cc.Director.getInstance().getScheduler(), true);
var made = [cc.Node.create(), cc.Node.create()];
assert(made[0] !== made[1] && made[0] instanceof cc.Node, "a new node each time");
assertEq(typeof cc.Node.getAttachedNodeCount(), "number");

// The constructor calls _ctor with its arguments and returns the object whatever _ctor does.
(function () {
    var seen = null;
    var Sub = cc.Node.extend({_ctor: function (a, b) { seen = [a, b, this instanceof cc.Node]; throw new Error("ignored"); }});
    var s = new Sub(1, 2);
    assertEq(seen, [1, 2, true]);
    assert(s instanceof cc.Node);
})();

// A _ctor that is no function, or whose getter throws, or that is undefined: the object is still
// made; a getter is read once per construction.
(function () {
    var reads = 0;
    var cases = [
        {name: "a number", def: {value: 42}},
        {name: "a throwing getter", def: {get: function () { ++reads; throw new Error("getter"); }}},
        {name: "undefined", def: {value: undefined}},
    ];
    cases.forEach(function (c) {
        var Sub = cc.Node.extend({});
        Object.defineProperty(Sub.prototype, "_ctor", c.def);
        var s = new Sub();
        assert(s instanceof cc.Node && s.getChildrenCount() === 0, c.name);
    });
    assertEq(reads, 1, "getter reads");
})();

// ---- components, by object or by name ----
(function () {
    var owner = node(), c = cc.Component.create(), d = cc.Component.create();
    c.setName("mover");
    d.setName("other");
    assertEq(owner.addComponent(c), true);
    assertEq(owner.addComponent(c), false, "already owned");
    assertEq(owner.addComponent(d), true);
    assert(owner.getComponent("mover") === c && c.getOwner() === owner);
    assertEq(owner.removeComponent("mover"), true);
    assertEq(owner.getComponent("mover"), null);
    assertEq(owner.removeComponent(d), true);
    assertEq(owner.removeComponent(null), false);
    assertEq(owner.removeComponent("none"), false);
    assertThrows(function () { owner.removeComponent({}); }, "Invalid Native Object");
    assertThrows(function () { owner.removeComponent(owner); }, "js_engine_Node_removeComponent : wrong number of arguments");
    owner.addComponent(c);
    owner.removeAllComponents();
    assertEq(owner.getComponent("mover"), null);
})();

// ---- cascading colour and opacity ----
(function () {
    var parent = node(), child = node(), grandchild = node();
    parent.addChild(child);
    child.addChild(grandchild);
    parent.setOpacity(128);
    assertEq(child.getDisplayedOpacity(), 255, "no cascade by default");
    parent.setCascadeOpacityEnabled(true);
    assertEq([parent.isCascadeOpacityEnabled(), child.getDisplayedOpacity(), grandchild.getDisplayedOpacity()],
             [true, 128, 255], "one level: the child does not cascade itself");
    child.setCascadeOpacityEnabled(true);
    child.setOpacity(128);
    assertEq([child.getOpacity(), child.getDisplayedOpacity(), grandchild.getDisplayedOpacity()], [128, 64, 64]);
    parent.setCascadeOpacityEnabled(false);
    assertEq([child.getDisplayedOpacity(), grandchild.getDisplayedOpacity()], [128, 128]);
    child.updateDisplayedOpacity(100);
    assertEq(child.getDisplayedOpacity(), 50);
    parent.setCascadeColorEnabled(true);
    parent.updateDisplayedColor({r: 255, g: 128, b: 0});
    assertEq(parent.getDisplayedColor(), {r: 255, g: 128, b: 0});
    assertEq(child.getDisplayedColor(), {r: 255, g: 128, b: 0});
    assertEq(child.getColor(), {r: 255, g: 255, b: 255});
    // A protected node cascades to both of its lists.
    var p = cc.ProtectedNode.create(), kid = node(), prot = node();
    p.addChild(kid);
    p.addProtectedChild(prot);
    p.setCascadeOpacityEnabled(true);
    p.setOpacity(51);
    assertEq([kid.getDisplayedOpacity(), prot.getDisplayedOpacity()], [51, 51]);
    p.disableCascadeOpacity();
    assertEq([kid.getDisplayedOpacity(), prot.getDisplayedOpacity()], [255, 255]);
})();

// ---- declared lengths: the smallest accepted count ----
eachCase([
    [N.addChild, 1], [N.removeChild, 1], [N.removeAllChildren, 0], [N.removeFromParent, 0], [N.reorderChild, 2],
    [N.enumerateChildren, 2], [N.setScale, 1], [N.setCameraMask, 1], [N.removeComponent, 1], [N.draw, 0],
    [N.visit, 0], [N.getNodeToParentTransform, 0], [N.getNodeToParentTransform3D, 0], [N.ctor, 0], [N.onEnter, 0],
    [cc.Node.create, 0], [cc.Node.getAttachedNodeCount, 0],
    [cc.Scene.prototype.render, 2], [cc.Scene.prototype.setCameraOrderDirty, 0], [cc.Scene.prototype.initWithSize, 1],
    [cc.Scene.createWithSize, 1], [cc.Scene.create, 0], [cc.Scheduler.prototype.setTimeScale, 1],
    [cc.Scheduler.prototype.performFunctionInEngineThread, 1], [cc.ProtectedNode.prototype.addProtectedChild, 1],
    [cc.ProtectedNode.prototype.reorderProtectedChild, 2], [cc.ProtectedNode.prototype.removeProtectedChild, 1],
    [cc.ProtectedNode.create, 0],
], function (row) { assertEq(row[0].length, row[1]); });
assert(!cc.ProtectedNode.hasOwnProperty("extend"), "registering cc.ProtectedNode sets no extend");
assert(cc.Scene.hasOwnProperty("extend"));

// ---- life-cycle callbacks: once each, `this` the node; null removes; getters give undefined ----
(function () {
    var log = [];
    var a = node("cb");
    function rec(name) { return function () { log.push([name, this === a, arguments.length]); }; }
    assertEq(a.getOnEnterCallback(), undefined);
    a.setOnEnterCallback(rec("enter"));
    a.setOnExitCallback(rec("exit"));
    a.setonEnterTransitionDidFinishCallback(rec("enterDone"));
    a.setonExitTransitionDidStartCallback(rec("exitStart"));
    assertEq([a.getOnEnterCallback(), a.getOnExitCallback(), a.getonEnterTransitionDidFinishCallback(),
              a.getonExitTransitionDidStartCallback()], [undefined, undefined, undefined, undefined]);
    scene.addChild(a);
    assertEq(log, [["enter", true, 0], ["enterDone", true, 0]]);
    scene.removeChild(a, false);
    assertEq(log.slice(2), [["exitStart", true, 0], ["exit", true, 0]]);
    a.setOnEnterCallback(null);
    a.setOnExitCallback(5);
    log = [];
    scene.addChild(a);
    scene.removeChild(a);
    assertEq(log, [["enterDone", true, 0], ["exitStart", true, 0]], "null and a number remove the callbacks");
    // A throwing callback is reported and the engine goes on.
    a.setOnEnterCallback(function () { throw new Error("enter boom"); });
    scene.addChild(a);
    assert(a.isRunning());
    assert(__test.scriptLog().indexOf("enter boom") >= 0);
    scene.removeChild(a);
})();

// ---- enumerateChildren: answers by ToBoolean; a throwing callback is reported and answers false ----
(function () {
    var p = node();
    ["a", "a", "b", "a"].forEach(function (name) {
        var c = node(name);
        c.addChild(node("deep"));
        p.addChild(c);
    });
    eachCase([
        [1, 1], ["yes", 1], [{}, 1], [true, 1],
        [0, 3], ["", 3], [undefined, 3], [null, 3], [NaN, 3],
    ], function (row) {
        var calls = 0;
        p.enumerateChildren("a", function (child) {
            assertEq([child.getName(), this === p], ["a", true]);
            ++calls;
            return row[0];
        });
        assertEq(calls, row[1]);
    });
    var calls = 0;
    p.enumerateChildren("a", function () { ++calls; throw new Error("enum boom " + calls); });
    assertEq(calls, 3, "each throw answers false");
    assertEq(__test.scriptLog().indexOf("enum boom 3") >= 0, true);
    // Patterns: a regular expression over whole names, a path, the subtree, the parent.
    function names(pattern, from) {
        var seen = [];
        (from || p).enumerateChildren(pattern, function (c) { seen.push(c.getName()); return false; });
        return seen;
    }
    assertEq(names("[ab]"), ["a", "a", "b", "a"]);
    assertEq(names("a.*"), ["a", "a", "a"]);
    assertEq(names("dee"), []);
    assertEq(names("a/deep"), ["deep", "deep", "deep"]);
    assertEq(names("//deep"), ["deep", "deep", "deep", "deep"]);
    assertEq(names("b/.."), [], "from the parent: p has none, so nothing");
    var kid = p.getChildren()[2];
    assertEq(names("a/..", kid), ["a", "a", "a"]);
    __test.log();
    assertEq(names("(", p), []);
    assertEq(lastLog("not a valid name pattern"), 1);
})();

// ---- the engine-thread queue: runs on the next frame, `this` the scheduler ----
(function () {
    var sch = cc.Director.getInstance().getScheduler();
    var seen = [];
    assertEq(sch.performFunctionInEngineThread(function () { seen.push([this === sch, arguments.length]); }), undefined);
    assertEq(seen, [], "not during the call");
    __test.step(1 / 60);
    assertEq(seen, [[true, 0]]);
    __test.step(1 / 60);
    assertEq(seen.length, 1, "once");
    sch.performFunctionInEngineThread(function () { throw new Error("queued boom"); });
    __test.step(1 / 60);
    assert(__test.scriptLog().indexOf("queued boom") >= 0);
    sch.performFunctionInEngineThread(function () { seen.push("gone"); });
    sch.removeAllFunctionsToBePerformedInEngineThread();
    __test.step(1 / 60);
    assertEq(seen.length, 1);
})();

// ---- the scheduler's own natives ----
(function () {
    var s = new cc.Scheduler();
    assertEq(s.getTimeScale(), 1);
    s.setTimeScale(0.5);
    assertEq(s.getTimeScale(), 0.5);
    eachCase([
        [function () { s.setTimeScale(NaN); }, "js_engine_Scheduler_setTimeScale : Error processing arguments"],
        [function () { s.setTimeScale(); }, "js_engine_Scheduler_setTimeScale" + FULL + "0, was expecting 1"],
        [function () { s.update(); }, "js_engine_Scheduler_update" + FULL + "0, was expecting 1"],
        [function () { s.update("x"); }, "js_engine_Scheduler_update : Error processing arguments"],
        [function () { s.unscheduleAllWithMinPriority(NaN); },
         "js_engine_Scheduler_unscheduleAllWithMinPriority : Error processing arguments"],
        [function () { s.unscheduleScriptEntry({}); }, "js_engine_Scheduler_unscheduleScriptEntry : Error processing arguments"],
        [function () { s.performFunctionInEngineThread(); },
         "js_engine_Scheduler_performFunctionInEngineThread" + FULL + "0, was expecting 1"],
        [function () { cc.Scheduler.prototype.getTimeScale.call({}); }, "js_engine_Scheduler_getTimeScale : Invalid Native Object"],
    ], function (row) { assertThrows(row[0], row[1]); });
    s.unscheduleScriptEntry(-1);
    s.unscheduleAll();
    s.unscheduleAllWithMinPriority(0);
    s.update(0.1);
})();

// ---- cc.Scene ----
(function () {
    var a = cc.Scene.create(), b = cc.Scene.createWithSize({width: 10, height: 20});
    assert(a !== b && a instanceof cc.Scene && b instanceof cc.Node);
    assertEq(b.getContentSize(), {width: 10, height: 20});
    assert(a.getDefaultCamera() instanceof cc.Camera);
    assertEq(a.initWithSize({width: 3, height: 4}), true);
    assertEq(a.getContentSize(), {width: 3, height: 4});
    a.stepPhysicsAndNavigation("0.016");
    a.setCameraOrderDirty();
    a.onProjectionChanged(null);
    var eye = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
    a.render(null, eye);
    a.render(null, eye, null);
    a.render(null, null, null, 1);
    eachCase([
        [function () { cc.Scene.createWithSize(); }, "js_engine_Scene_createWithSize : wrong number of arguments"],
        [function () { cc.Scene.createWithSize(5); }, "js_engine_Scene_createWithSize : Error processing arguments"],
        [function () { cc.Scene.create(1); }, "js_engine_Scene_create : wrong number of arguments"],
        [function () { a.render(null); }, "js_engine_Scene_render : wrong number of arguments"],
        [function () { a.render(null, 5); }, "js_engine_Scene_render : wrong number of arguments"],
        [function () { a.render(5, eye); }, "js_engine_Scene_render : wrong number of arguments"],
        [function () { a.render(null, eye, null, 1, 2); }, "js_engine_Scene_render : wrong number of arguments"],
        [function () { a.render({}, eye); }, "Invalid Native Object"],
        [function () { a.setCameraOrderDirty(1); }, "js_engine_Scene_setCameraOrderDirty" + FULL + "1, was expecting 0"],
        [function () { a.stepPhysicsAndNavigation(NaN); },
         "js_engine_Scene_stepPhysicsAndNavigation : Error processing arguments"],
        [function () { a.initWithSize(5); }, "js_engine_Scene_initWithSize : Error processing arguments"],
        [function () { a.onProjectionChanged(5); }, "js_engine_Scene_onProjectionChanged : Error processing arguments"],
        [function () { a.onProjectionChanged({}); }, "Invalid Native Object"],
    ], function (row) { assertThrows(row[0], row[1]); });
    // ctor binds a new scene to the object it is called on.
    var obj = Object.create(cc.Scene.prototype);
    assertEq(cc.Scene.prototype.ctor.call(obj), undefined);
    assert(obj.getDefaultCamera() instanceof cc.Camera);
})();

// ---- cc.ProtectedNode ----
(function () {
    var p = cc.ProtectedNode.create();
    assert(p !== cc.ProtectedNode.create() && p instanceof cc.Node);
    var a = node(), b = node(), c = node();
    p.addProtectedChild(a);
    p.addProtectedChild(b, 1);
    p.addProtectedChild(c, 1, 7);
    assertEq([a.getParent() === p, b.getLocalZOrder(), c.getTag()], [true, 1, 7]);
    assertEq(p.getProtectedChildByTag(7) === c, true);
    assertEq(p.getProtectedChildByTag(99), null);
    assertEq(p.getChildrenCount(), 0, "the ordinary list does not see them");
    p.removeAllChildren();
    assertEq(a.getParent() === p, true);
    p.reorderProtectedChild(a, 5);
    assertEq(a.getLocalZOrder(), 5);
    p.sortAllProtectedChildren();
    p.removeProtectedChild(a, false);
    assertEq(a.getParent(), null);
    p.removeProtectedChildByTag(7);
    assertEq(c.getParent(), null);
    p.disableCascadeColor();
    p.disableCascadeOpacity();
    p.removeAllProtectedChildrenWithCleanup(true);
    p.removeAllProtectedChildren();
    assertEq(b.getParent(), null);
    eachCase([
        [function () { p.addProtectedChild(node(), 1, "x"); }, "js_engine_ProtectedNode_addProtectedChild : wrong number of arguments"],
        [function () { p.addProtectedChild(5); }, "js_engine_ProtectedNode_addProtectedChild : wrong number of arguments"],
        [function () { p.addProtectedChild(); }, "js_engine_ProtectedNode_addProtectedChild : wrong number of arguments"],
        [function () { p.addProtectedChild({}); }, "Invalid Native Object"],
        [function () { p.removeProtectedChild(); }, "js_engine_ProtectedNode_removeProtectedChild" + FULL + "0, was expecting 1"],
        [function () { p.removeProtectedChild(5, false); }, "js_engine_ProtectedNode_removeProtectedChild : Error processing arguments"],
        [function () { p.removeAllProtectedChildrenWithCleanup(); },
         "js_engine_ProtectedNode_removeAllProtectedChildrenWithCleanup" + FULL + "0, was expecting 1"],
        [function () { p.getProtectedChildByTag(NaN); }, "js_engine_ProtectedNode_getProtectedChildByTag : Error processing arguments"],
        [function () { p.reorderProtectedChild(null, "x"); }, "js_engine_ProtectedNode_reorderProtectedChild : Error processing arguments"],
        [function () { cc.ProtectedNode.create(1); }, "js_engine_ProtectedNode_create : wrong number of arguments"],
    ], function (row) { assertThrows(row[0], row[1]); });
})();
})();
