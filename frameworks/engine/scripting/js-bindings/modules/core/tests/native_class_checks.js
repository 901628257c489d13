// Every way from a script object to an engine pointer checks the native's class by its type record:
// a native of another class (one that is not reference counted above all) is refused, never
// reinterpreted, and nothing is left behind.
// Own scope: the script tests share one global when run together.
(function () {
var manager = cc.Director.getInstance().getActionManager();
var pool = cc.AsyncTaskPool.getInstance();
__test.gc();
var proxies = __test.proxyCount(), refs = __test.liveRefs();
var data = new cc.ParticleData();

// A vector argument skips elements of another class; a non-reference-counted one above all.
manager.resumeTargets([data]);
manager.resumeTargets([data, new cc.Node(), pool, {}, 5]);

// `this` of another class: the native's own message, no call.
eachCase([
    [function () { cc.Action.prototype.update.call(pool, 0); }, "js_engine_Action_update : Invalid Native Object"],
    [function () { cc.Action.prototype.update.call(data, 0); }, "js_engine_Action_update : Invalid Native Object"],
    [function () { cc.Node.prototype.getPositionX.call(data); }, "js_engine_Node_getPositionX : Invalid Native Object"],
    [function () { cc.Node.prototype.runAction.call(new cc.Node(), data); }, "js_engine_Node_runAction : Error processing arguments"],
], function (row) {
    assertThrows(row[0], row[1]);
});

// An array longer than the engine takes (a sparse one of length 2^32 - 1) fails at once, unwalked.
var sparse = [];
sparse.length = 4294967295;
assertThrows(function () { manager.resumeTargets(sparse); }, "js_engine_ActionManager_resumeTargets : Error processing arguments");

// A script cannot pass a native off as another kind by what it sets on the object.
data.__is_ref = true;
assertThrows(function () { cc.Action.prototype.update.call(data, 0); }, "js_engine_Action_update : Invalid Native Object");
manager.resumeTargets([data]);

data = null;
__test.step(1 / 60);
__test.gc();
assertEq(__test.proxyCount(), proxies, "records back to where they were");
assertEq(__test.liveRefs(), refs, "natives back to where they were");
})();
