// The cp namespace as registered: its classes and their parents, the generated and hand-written
// functions with their lengths and attributes, the prototype additions, the two engine classes.
(function () {
    var classes = [
        ["Base", null], ["Constraint", "Base"], ["GrooveJoint", "Constraint"], ["SimpleMotor", "Constraint"],
        ["PivotJoint", "Constraint"], ["PinJoint", "Constraint"], ["SlideJoint", "Constraint"],
        ["GearJoint", "Constraint"], ["DampedRotarySpring", "Constraint"], ["DampedSpring", "Constraint"],
        ["RatchetJoint", "Constraint"], ["RotaryLimitJoint", "Constraint"], ["Arbiter", "Base"], ["Space", "Base"],
        ["Body", "Base"], ["Shape", "Base"], ["CircleShape", "Shape"], ["SegmentShape", "Shape"],
        ["PolyShape", "Shape"],
    ];
    eachCase(classes, function (row) {
        var cls = cp[row[0]];
        assertEq(typeof cls, "function", "a class");
        var parent = Object.getPrototypeOf(cls.prototype);
        assertEq(parent, row[1] ? cp[row[1]].prototype : Object.prototype, "its parent");
        assertEq(cls.prototype._className, undefined, "no engine-class marks");
        assertEq(cls.prototype.__nativeObj, undefined);
    });

    // 309 generated functions (read-only) and 11 hand-written ones (replaceable).
    var names = Object.keys(cp);
    assertEq(names.length, 320);
    var readOnly = names.filter(function (n) { return !Object.getOwnPropertyDescriptor(cp, n).writable; });
    assertEq(readOnly.length, 309);
    var handWritten = [["spaceAddCollisionHandler", 8], ["spaceRemoveCollisionHandler", 3], ["arbiterGetBodies", 1],
                       ["arbiterGetShapes", 1], ["bodyGetUserData", 1], ["bodySetUserData", 2], ["areaForPoly", 1],
                       ["momentForPoly", 3], ["centroidForPoly", 1], ["recenterPoly", 1], ["momentForSegment", 4]];
    eachCase(handWritten, function (row) {
        var d = Object.getOwnPropertyDescriptor(cp, row[0]);
        assertEq([d.enumerable, d.writable, d.configurable, d.value.length], [true, true, false, row[1]]);
    });
    // Defined in the byte order of their natives: upper-case names after the prefix first, then the
    // scalar functions, then the vector functions.
    assertEq(readOnly[0], "arbiterCallWildcardBeginA");
    assertEq(readOnly[readOnly.length - 1], "vunrotate");
    assert(readOnly.indexOf("transformbBB") < readOnly.indexOf("fabs") && readOnly.indexOf("fmin") < readOnly.indexOf("vadd"));
    eachCase([["vadd", 2], ["spaceStep", 2], ["bodyNewStatic", 0], ["dampedSpringNew", 7], ["message", 6]], function (row) {
        var d = Object.getOwnPropertyDescriptor(cp, row[0]);
        assertEq([d.enumerable, d.writable, d.configurable, d.value.length], [true, false, false, row[1]]);
    });
    var vadd = cp.vadd;
    cp.vadd = null;
    assertEq(cp.vadd, vadd, "a generated function cannot be replaced");
    var moment = cp.momentForPoly;
    cp.momentForPoly = 5;
    assertEq(cp.momentForPoly, 5, "a hand-written function can");
    cp.momentForPoly = moment;

    // Prototype additions and declared lengths of hand-written rows.
    eachCase([["Space", "segmentQuery", 5], ["Space", "segmentQueryFirst", 4], ["Space", "pointQueryNearest", 3],
              ["Space", "removeCollisionHandler", 2], ["Space", "setDefaultCollisionHandler", 2],
              ["PolyShape", "getVerts", 0], ["Space", "addCollisionHandler", 2], ["Space", "addPostStepCallback", 3],
              ["Body", "eachArbiter", 2], ["Shape", "segmentQuery", 4], ["Arbiter", "getBodies", 2],
              ["Base", "getHandle", 0], ["Base", "setHandle", 1], ["Body", "setPosition", 1],
              ["Space", "useSpatialHash", 2], ["Shape", "filterNew", 2]], function (row) {
        var d = Object.getOwnPropertyDescriptor(cp[row[0]].prototype, row[1]);
        assertEq([d.enumerable, d.configurable, d.value.length], [true, false, row[2]]);
    });
    var methods = {Body: 43, Shape: 29, CircleShape: 2, SegmentShape: 5, PolyShape: 4, Constraint: 23, Space: 45,
                   Arbiter: 26, GrooveJoint: 6, SimpleMotor: 2, PivotJoint: 4, PinJoint: 6, SlideJoint: 8,
                   GearJoint: 4, DampedRotarySpring: 6, DampedSpring: 10, RatchetJoint: 6, RotaryLimitJoint: 4, Base: 2};
    eachCase(Object.keys(methods), function (name) {
        var own = Object.getOwnPropertyNames(cp[name].prototype).filter(function (n) { return n !== "constructor"; });
        assertEq(own.length, methods[name], name + " methods");
    });

    // The engine classes join cc with the core classes as parents.
    assertEq(Object.getPrototypeOf(cc.PhysicsSprite.prototype), cc.Sprite.prototype);
    assertEq(Object.getPrototypeOf(cc.PhysicsDebugNode.prototype), cc.DrawNode.prototype);
    assertEq(typeof cc.PhysicsSprite.extend, "function");
    assertEq(cc.PhysicsDebugNode.hasOwnProperty("extend"), false, "no extend of its own");
    assertEq(cc.PhysicsSprite.prototype.hasOwnProperty("_className"), false);
    assertEq(Object.keys(cc.PhysicsSprite).sort(), ["create", "createWithSpriteFrame", "createWithSpriteFrameName", "extend"]);
    assertEq(cc.PhysicsSprite.create.length, 2);
    assertEq(cc.PhysicsDebugNode._create.length, 1);
})();
