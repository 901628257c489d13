// Calls that fail without an error (named by the define CLASS): the script ends, nothing after
// them runs, nothing is logged.
var calls = {
    recenterPoly: function () { cp.recenterPoly([0, 0, 1, 0, 0, 1]); },
    createWithThree: function () { cc.PhysicsSprite.create("a.png", {x: 0, y: 0, width: 1, height: 1}, 3); },
    setCPBodyObject: function () { new cc.PhysicsSprite()._setCPBody(new cp.Body(1, 1)); },
    bodyGetUserDataObject: function () { cp.bodyGetUserData({}); },
    arbiterGetShapesText: function () { cp.arbiterGetShapes("x"); },
};
var call = calls[__test.env.CLASS];
if (!call) throw new Error("no class " + __test.env.CLASS);
var reached = false;
try {
    call();
    reached = true;
} finally {
    reached = "finally";
}
throw new Error("not reached: " + reached);
