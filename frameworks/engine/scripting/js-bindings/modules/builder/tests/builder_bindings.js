// cc.BuilderAnimationManager and cc._Reader: registration, constructors, messages and the class
// checks of object arguments.
(function () {
var F = __test.env.FIXTURES;

// [constructor, _className]
eachCase([
    [cc.BuilderAnimationManager, "CCBAnimationManager"],
    [cc._Reader, "CCBReader"],
], function (row) {
    var proto = row[0].prototype;
    assertEq(proto._className, row[1]);
    assertEq(proto.__nativeObj, true);
    assertEq(proto.__is_ref, true);
    assertEq(Object.getPrototypeOf(proto), Object.prototype, "no script parent");
    assertEq(row[0].hasOwnProperty("extend"), false, "no extend");
});

// The glue's functions: read-only and permanent, not enumerable. [holder, name, length]
eachCase([
    [cc._Reader, "create", 2],
    [cc._Reader, "loadScene", 2],
    [cc._Reader.prototype, "load", 2],
    [cc.BuilderAnimationManager.prototype, "setCompletedAnimationCallback", 2],
], function (row) {
    var d = Object.getOwnPropertyDescriptor(row[0], row[1]);
    assert(d, row[1]);
    assertEq([typeof d.value, d.writable, d.configurable, d.enumerable], ["function", false, false, false]);
    assertEq(d.value.length, row[2]);
});

// Constructor forms.
assert(new cc._Reader() instanceof cc._Reader);
assert(new cc._Reader(null, null) instanceof cc._Reader);
assert(new cc._Reader(null, null, null, null) instanceof cc._Reader);
var before = __test.proxyCount();
var one = new cc._Reader(null);
assertEq(__test.proxyCount(), before + 1, "one reader, one proxy");
var copy = new cc._Reader(one);
assert(copy instanceof cc._Reader && copy !== one);
eachCase([
    [function () { new cc._Reader(null, null, null, null, null); }, "js_engine_builder_CCBReader_constructor : wrong number of arguments"],
    [function () { new cc._Reader(5, null); }, "js_engine_builder_CCBReader_constructor : wrong number of arguments"],
    [function () { new cc._Reader(5); }, "js_engine_builder_CCBReader_constructor : wrong number of arguments"],
    [function () { new cc._Reader("x"); }, "js_engine_builder_CCBReader_constructor : wrong number of arguments"],
    // A node is no reader and no loader library.
    [function () { new cc._Reader(new cc.Node()); }, "js_engine_builder_CCBReader_constructor : wrong number of arguments"],
    [function () { new cc._Reader({}); }, "Invalid Native Object"],
], function (row) { assertThrows(row[0], row[1]); });

// Statics and messages.
cc._Reader.setResolutionScale(1);
var mgr = new cc.BuilderAnimationManager();
var node = new cc.Node();
eachCase([
    [function () { cc._Reader.setResolutionScale(); }, "js_engine_builder_CCBReader_setResolutionScale : wrong number of arguments"],
    [function () { cc._Reader.setResolutionScale("x"); }, "js_engine_builder_CCBReader_setResolutionScale : Error processing arguments"],
    [function () { mgr.setSequences("str"); }, "js_engine_builder_CCBAnimationManager_setSequences : Error processing arguments"],
    [function () { mgr.debug(1); }, "js_engine_builder_CCBAnimationManager_debug : wrong number of arguments: 1, was expecting 0"],
    [function () { cc.BuilderAnimationManager.prototype.debug.call({}); }, "js_engine_builder_CCBAnimationManager_debug : Invalid Native Object"],
    [function () { mgr.setRootNode({}); }, "Invalid Native Object"],
    // Object arguments are class-checked: a node is no sequence property, call action, delegate or sequence.
    [function () { mgr.actionForCallbackChannel(node); }, "js_engine_builder_CCBAnimationManager_actionForCallbackChannel : Error processing arguments"],
    [function () { mgr.actionForSoundChannel(node); }, "js_engine_builder_CCBAnimationManager_actionForSoundChannel : Error processing arguments"],
    [function () { mgr.setCallFunc(node, "1:x"); }, "js_engine_builder_CCBAnimationManager_setCallFunc : Error processing arguments"],
    [function () { mgr.setDelegate(node); }, "js_engine_builder_CCBAnimationManager_setDelegate : Error processing arguments"],
    [function () { one.readCallbackKeyframesForSeq(node); }, "js_engine_builder_CCBReader_readCallbackKeyframesForSeq : Error processing arguments"],
    [function () { one.setAnimationManager(node); }, "js_engine_builder_CCBReader_setAnimationManager : Error processing arguments"],
    [function () { mgr.getSequenceId(); }, "js_engine_builder_CCBAnimationManager_getSequenceId : wrong number of arguments: 0, was expecting 1"],
], function (row) {
    __test.log();
    assertThrows(row[0], row[1]);
});
// A failed conversion is logged with the failure line first.
__test.log();
assertThrows(function () { mgr.setSequences(3); }, "Error processing arguments");
var lines = __test.log().join("\n");
assert(lines.indexOf("jsb: ERROR: File") >= 0 && lines.indexOf("js_engine_builder_CCBAnimationManager_setSequences") >= 0, lines);

// Null where the engine has nothing.
assertEq(mgr.getRunningSequenceName(), null);
assertEq(mgr.getRootNode(), null);
assertEq(mgr.actionForCallbackChannel(null), null);
mgr.setDelegate(null);
one.setAnimationManager(null);
assertEq(one.getAnimationManager(), null);
one.setAnimationManager(mgr);
assert(one.getAnimationManager() === mgr);

// Plain state.
mgr.setDocumentControllerName("Ctl");
assertEq(mgr.getDocumentControllerName(), "Ctl");
mgr.addDocumentOutletName("a");
mgr.addDocumentOutletNode(node);
assertEq(mgr.getDocumentOutletNames(), ["a"]);
assert(mgr.getDocumentOutletNodes()[0] === node);
mgr.setRootContainerSize({width: 30, height: 40});
assertEq(mgr.getContainerSize(null), {width: 30, height: 40});
mgr.setAutoPlaySequenceId(3);
assertEq(mgr.getAutoPlaySequenceId(), 3);
assertEq(mgr.init(), true);
one.setCCBRootPath("res/");
assertEq(one.getCCBRootPath(), "res/");
one.addOwnerOutletName("x");
assertEq(one.getOwnerOutletNames(), ["x"]);
one.addOwnerCallbackControlEvents(8);
assertEq(one.getOwnerCallbackControlEvents(), [8]);
// setSequences with no bound sequence in the array gives the engine an empty list.
mgr.setSequences([node, 3]);
assertEq(mgr.getSequenceId("any"), -1);
assertEq(mgr.getSequenceDuration("any"), 0);
// Running an unknown sequence runs nothing (logged).
__test.log();
mgr.runAnimationsForSequenceNamed("nothing");
assertEq(mgr.getRunningSequenceName(), null);
assert(__test.log().join("\n").indexOf("builder: no sequence -1 to run") >= 0);
})();
