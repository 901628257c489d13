// The 3D physics classes on jsb: one row per class, in registration order, the functions the
// hand-written module adds, and the constructors' kinds.
(function () {
// [script name, parent class (or null), constructor kind, prototype functions, static functions]
// (counts of the generated tables)
var CLASSES = [
    ["Physics3DConstraint", null, "unavailable", 12, 0],
    ["Physics3D6DofConstraint", "Physics3DConstraint", "new", 11, 1],
    ["Physics3DObject", null, "silent", 10, 0],
    ["Physics3DRigidBody", "Physics3DObject", "new", 49, 0],
    ["Physics3DWorld", null, "new", 18, 1],
    ["Physics3DSliderConstraint", "Physics3DConstraint", "new", 64, 1],
    ["Physics3DComponent", cc.Component, "new", 7, 2],
    ["Physics3DConeTwistConstraint", "Physics3DConstraint", "new", 17, 1],
    ["Physics3DPointToPointConstraint", "Physics3DConstraint", "new", 5, 1],
    ["PhysicsSprite3D", jsb.Sprite3D, "new", 4, 0],
    ["Physics3DHingeConstraint", "Physics3DConstraint", "new", 21, 1],
    ["Physics3DShape", null, "new", 7, 5],
];
// Functions the hand-written module adds: [class, on the prototype?, name, declared length]
var ADDED = [
    ["PhysicsSprite3D", false, "create", 2],
    ["Physics3DRigidBody", false, "create", 1],
    ["Physics3DShape", false, "createMesh", 2],
    ["Physics3DShape", false, "createHeightfield", 8],
    ["Physics3DShape", true, "initMesh", 2],
    ["Physics3DShape", true, "initHeightfield", 8],
    ["Physics3DObject", true, "setCollisionCallback", 2],
    ["Physics3DWorld", true, "rayCast", 2],
];
function isAdded(cls, onProto, name) {
    return ADDED.some(function (a) { return a[0] === cls && a[1] === onProto && a[2] === name; });
}
function ownFunctions(obj, cls, onProto) {
    return Object.getOwnPropertyNames(obj).filter(function (k) {
        return k !== "constructor" && typeof obj[k] === "function" && !isAdded(cls, onProto, k);
    });
}

eachCase(CLASSES, function (row) {
    var C = jsb[row[0]];
    assertEq(typeof C, "function", "jsb." + row[0]);
    var proto = C.prototype;
    var parent = typeof row[1] === "string" ? jsb[row[1]] : row[1];
    assert(Object.getPrototypeOf(proto) === (parent ? parent.prototype : Object.prototype), "parent prototype");
    assertEq(proto._className, row[0], "_className");
    assertEq(proto.__nativeObj, true, "__nativeObj");
    assertEq(proto.__is_ref, true, "__is_ref");
    assertEq(proto.hasOwnProperty("ctor"), false, "no ctor");
    assertEq(C.hasOwnProperty("extend"), false, "no extend");
    var methods = ownFunctions(proto, row[0], true);
    assertEq(methods.length, row[3], "methods " + methods);
    assertEq(ownFunctions(C, row[0], false).length, row[4], "statics");
    methods.forEach(function (k) {
        var d = Object.getOwnPropertyDescriptor(proto, k);
        assert(d.enumerable && !d.configurable, k + " attributes");
    });
    if (row[2] === "new") {
        var made = new C();
        assert(made instanceof C, "new jsb." + row[0]);
        assert(__test.d3.hasNative(made), "new jsb." + row[0] + " has a native");
    }
});

eachCase(ADDED, function (row) {
    var owner = row[1] ? jsb[row[0]].prototype : jsb[row[0]];
    var d = Object.getOwnPropertyDescriptor(owner, row[2]);
    assert(d && typeof d.value === "function", row[2] + " is defined");
    assertEq(d.value.length, row[3], "declared length");
    assertEq(d.enumerable, false, "not enumerable");
    assertEq(d.configurable, false, "permanent");
    assertEq(d.writable, false, "read-only");
});

// The base constraint cannot be made; a script subclass's _ctor runs on new.
assertThrows(function () { new jsb.Physics3DConstraint(); },
    "Constructor for the requested class is not available, please refer to the API reference.");
var seen = null;
var MyWorld = function () { jsb.Physics3DWorld.call(this); };
jsb.Physics3DWorld.prototype._ctor = function (a) { seen = a; };
var w = new jsb.Physics3DWorld(7);
delete jsb.Physics3DWorld.prototype._ctor;
assertEq(seen, 7, "_ctor gets the constructor's arguments");
assertEq(w.getGravity(), {x: 0, y: -9.800000190734863, z: 0}, "a new world has the engine's gravity");
var h = new jsb.Physics3DHingeConstraint();
assert(h instanceof jsb.Physics3DConstraint, "a default hinge");
assertEq(h.getBodyA(), null, "without bodies");
assertEq(h.getHingeAngle(), 0, "and a zero angle");
})();
