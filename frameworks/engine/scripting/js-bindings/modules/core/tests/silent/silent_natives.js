// Natives that fail without a message (named by the define CLASS): each ends the script without an
// exception, so nothing after the call runs, not even finally.
var CASES = {
    scheduleOnceWithoutNative: function () {
        cc.Node.prototype.scheduleOnce.call(Object.create(cc.Node.prototype), function () {});
    },
    setTouchesNull: function () { new cc.EventTouch().setTouches(null); },
    setTouchesNotArray: function () { new cc.EventTouch().setTouches({length: 1, 0: new cc.Touch()}); },
    createWithTTFOneArgument: function () { cc.Label.createWithTTF({}); },
};
var name = __test.env.CLASS;
if (!CASES[name]) throw new Error("no class " + name);
var reached = false;
try {
    CASES[name]();
    reached = true;
} finally {
    reached = "finally";
}
throw new Error("not reached: " + reached);
