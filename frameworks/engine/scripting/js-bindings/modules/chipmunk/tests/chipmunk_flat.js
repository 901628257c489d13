// The flat functions over bodies, shapes, joints, spaces and arbiters: handles are ids of live
// natives of the right kind; a stray, freed or wrong-kind handle is an argument error; free and
// destroy end a native once.
(function () {
    function reported(fn) {
        __test.log();
        var e = assertThrows(fn);
        return {message: String(e.message), lines: __test.log()};
    }
    var z = {x: 0, y: 0};

    var b = cp.bodyNew(2, 3);
    assertEq(typeof b, "number");
    assert(b > 0 && (b | 0) === b, "a handle is a small positive id");
    assertEq(cp.bodyGetMass(b), 2);
    assertEq(cp.bodyGetMoment(b), 3);
    assertEq(cp.bodyGetSpace(b), 0, "a new body is in no space");
    assertEq(cp.bodyGetType(b), 0);
    cp.bodySetPosition(b, {x: 1.5, y: -2});
    assertEq(cp.bodyGetPosition(b), {x: 1.5, y: -2});
    assert(cp.bodyGetPosition(b) !== cp.bodyGetPosition(b), "two reads, two objects");
    cp.bodySetAngle(b, 0.1);
    assertEq(cp.bodyGetAngle(b), 0.10000000149011612, "single precision both ways");
    assertEq(cp.bodyGetMoment(cp.bodyNew(1, Infinity)), Infinity, "an infinite moment is allowed");
    assertEq(cp.bodyGetType(cp.bodyNewStatic()), 2);
    assertEq(cp.bodyGetType(cp.bodyNewKinematic()), 1);
    assertEq(cp.bodyIsSleeping(b), 0);
    assertEq(cp.bodyLocalToWorld(b, {x: 0, y: 0}), {x: 1.5, y: -2});

    var c = cp.circleShapeNew(b, 5, z);
    assertEq(cp.shapeGetBody(c), b, "the body's id");
    assertEq(cp.circleShapeGetRadius(c), 5);
    assertEq(cp.shapeGetSpace(c), 0);
    cp.shapeSetSensor(c, true);
    assertEq(cp.shapeGetSensor(c), 1);
    cp.shapeSetCollisionType(c, 7);
    assertEq(cp.shapeGetCollisionType(c), 7);
    cp.shapeSetCollisionType(c, -1);
    assertEq(cp.shapeGetCollisionType(c), -1, "the 32 bits read back as a signed number");
    cp.shapeSetFilter(c, cp.shapeFilterNew(3, 1, 2));
    assertEq(cp.shapeGetFilter(c), {group: 3, categories: 1, mask: 2});
    cp.shapeSetFilter(c, {group: -1, categories: 4294967295, mask: 4294967297});
    assertEq(cp.shapeGetFilter(c), {group: 4294967295, categories: 4294967295, mask: 1});
    var seg = cp.segmentShapeNew(b, {x: -1, y: 0}, {x: 1, y: 0}, 0.5);
    assertEq([cp.segmentShapeGetA(seg), cp.segmentShapeGetB(seg), cp.segmentShapeGetRadius(seg)],
             [{x: -1, y: 0}, {x: 1, y: 0}, 0.5]);
    var box = cp.boxShapeNew(b, 2, 4, 0);
    assertEq(cp.polyShapeGetCount(box), 4);
    assertEq(cp.polyShapeGetVert(box, 2.7), cp.polyShapeGetVert(box, 2), "indices truncate");
    var box2 = cp.boxShapeNew2(b, {l: 0, b: 0, r: 1, t: 1}, 0);
    assert(cp.bBContainsVect(cp.shapeCacheBB(box2), {x: 2, y: -1.5}), "where the body puts it");

    var s = cp.spaceNew();
    assertEq(cp.spaceIsLocked(s), 0);
    assertEq(cp.spaceAddBody(s, b), b);
    assertEq(cp.spaceContainsBody(s, b), 1);
    assertEq(cp.bodyGetSpace(b), s);
    assertEq(cp.spaceAddShape(s, c), c);
    cp.spaceSetIterations(s, 10.7);
    assertEq(cp.spaceGetIterations(s), 10);
    cp.spaceSetCollisionPersistence(s, 4294967295);
    assertEq(cp.spaceGetCollisionPersistence(s), 4294967295);
    cp.spaceSetCollisionPersistence(s, 3);
    assertEq(cp.spaceGetCollisionPersistence(s), 3);
    cp.spaceSetGravity(s, {x: 0, y: -10});
    cp.spaceStep(s, "0.016");
    assertEq(cp.spaceGetCurrentTimeStep(s), 0.01600000075995922);
    var staticBody = cp.spaceGetStaticBody(s);
    assertEq(cp.spaceGetStaticBody(s), staticBody, "the space's own static body has one id");
    assertEq(cp.bodyGetType(staticBody), 2);
    cp.spaceRemoveShape(s, c);
    cp.spaceRemoveBody(s, b);
    assertEq(cp.spaceContainsBody(s, b), 0);

    var b2 = cp.bodyNew(1, 1);
    var pivot = cp.pivotJointNew(b, b2, z);
    assertEq([cp.constraintIsPivotJoint(pivot), cp.constraintIsPinJoint(pivot)], [1, 0]);
    assertEq([cp.constraintGetBodyA(pivot), cp.constraintGetBodyB(pivot)], [b, b2]);
    assertEq(cp.constraintGetSpace(pivot), 0);
    cp.constraintSetCollideBodies(pivot, false);
    assertEq(cp.constraintGetCollideBodies(pivot), 0);
    cp.constraintSetMaxForce(pivot, Infinity);
    assertEq(cp.constraintGetMaxForce(pivot), Infinity, "no limit is a limit");
    var spring = cp.dampedSpringNew(b, b2, z, {x: 1, y: 0}, 5, 10, 1);
    assertEq([cp.dampedSpringGetRestLength(spring), cp.dampedSpringGetStiffness(spring)], [5, 10]);
    var pin = cp.pinJointNew(b, b2, z, z);
    cp.pinJointSetDist(pin, 4);
    assertEq(cp.pinJointGetDist(pin), 4);

    // Handles: stray, wrong kind, freed; the count before anything else.
    var freed = cp.bodyNew(1, 1);
    cp.bodyFree(freed);
    eachCase([
        [function () { cp.bodyNewStatic(0); }, "Invalid number of arguments"],
        [function () { cp.spaceNew(1); }, "Invalid number of arguments"],
        [function () { cp.spaceStep(s); }, "Invalid number of arguments"],
        [function () { cp.slideJointNew(b, b2, z, z, 1); }, "Invalid number of arguments"],
        [function () { cp.bodyGetMass(123456); }, "Error processing arguments"],
        [function () { cp.bodyGetMass(c); }, "Error processing arguments"],
        [function () { cp.bodyGetMass(freed); }, "Error processing arguments"],
        [function () { cp.bodyGetMass(0); }, "Error processing arguments"],
        [function () { cp.bodyGetMass(undefined); }, "Error processing arguments"],
        [function () { cp.bodyGetMass(new cp.Body(1, 1)); }, "Error processing arguments"],
        [function () { cp.circleShapeGetRadius(seg); }, "Error processing arguments"],
        [function () { cp.polyShapeGetCount(c); }, "Error processing arguments"],
        [function () { cp.pinJointGetDist(pivot); }, "Error processing arguments"],
        [function () { cp.spaceStep(b, 1); }, "Error processing arguments"],
        [function () { cp.spaceSetIterations(s, NaN); }, "Error processing arguments"],
        [function () { cp.shapeSetSensor(c, undefined); }, "Error processing arguments"],
        [function () { cp.constraintSetCollideBodies(pivot, undefined); }, "Error processing arguments"],
        [function () { cp.pivotJointNew(b, b2, null); }, "Not a valid JS object"],
        [function () { cp.arbiterGetCount(1); }, "Error processing arguments"],
        [function () { cp.arbiterGetBodies(b); }, "Error processing arguments"],
        [function () { cp.bodyGetUserData(c); }, "Error processing arguments"],
        [function () { cp.bodySetUserData(c, {}); }, "Error parsing arguments"],
        [function () { cp.bodyGetUserData(b, 1); }, "Invalid number of arguments"],
    ], function (row) {
        var r = reported(row[0]);
        assert(r.message.indexOf(row[1]) >= 0, "message " + r.message);
        assert(r.lines.some(function (l) { return l.indexOf("jsb: ERROR: File ") === 0; }), "logged");
    });
    var r = reported(function () { cp.bodyGetMass(c); });
    assert(r.lines.indexOf("cp: " + c + " is not the handle of a live body") >= 0, "the reason is logged");
    // A number as vector reads NaN coordinates: refused for a joint (Chipmunk would stop later).
    assertEq(reported(function () { cp.pivotJointNew(b, b2, 5); }).message, "Error processing arguments");

    // User data: objects are stored; numbers become their wrappers; null clears.
    var data = {tag: "mine"};
    cp.bodySetUserData(b, data);
    assertEq(cp.bodyGetUserData(b), data);
    cp.bodySetUserData(b, 5);
    var wrapped = cp.bodyGetUserData(b);
    assertEq([typeof wrapped, wrapped.valueOf()], ["object", 5]);
    cp.bodySetUserData(b, null);
    assertEq(cp.bodyGetUserData(b), null);

    // Freeing ends a native once; what still uses it is refused.
    eachCase([
        [function () { cp.bodyFree(b); }, "shapes, joints or a physics sprite still use the body"],
        [function () { cp.bodyDestroy(b2); }, "shapes, joints or a physics sprite still use the body"],
    ], function (row) {
        var r = reported(row[0]);
        assertEq(r.message, "Error processing arguments");
        assert(r.lines.some(function (l) { return l.indexOf(row[1]) >= 0; }), JSON.stringify(r.lines));
    });
    cp.constraintFree(pivot);
    cp.constraintDestroy(spring);
    cp.constraintFree(pin);
    assertEq(reported(function () { cp.constraintFree(pin); }).message, "Error processing arguments");
    [c, seg, box, box2].forEach(function (h) { cp.shapeFree(h); });
    cp.bodyFree(b);
    cp.bodyDestroy(b2);
    assertEq(reported(function () { cp.bodyGetMass(b2); }).message, "Error processing arguments");
    cp.spaceFree(s);
    assertEq(reported(function () { cp.spaceGetStaticBody(s); }).message, "Error processing arguments");
    assertEq(reported(function () { cp.bodyGetType(staticBody); }).message, "Error processing arguments",
             "the static body went with its space");
})();
