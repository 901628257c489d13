// The cp classes: constructors, the method form (count, then `this`, then the arguments), object
// results, cp.Base with getHandle and setHandle, the hand-written constructors and getVerts.
(function () {
    function reported(fn) {
        __test.log();
        var e = assertThrows(fn);
        var lines = __test.log();
        return {message: String(e.message), lines: lines,
                logged: lines.some(function (l) { return l.indexOf("jsb: ERROR: File ") === 0; })};
    }
    var z = {x: 0, y: 0};
    var body = new cp.Body(1, 1);
    var other = new cp.Body(2, 2);
    var circle = new cp.CircleShape(body, 5, z);
    var segment = new cp.SegmentShape(body, {x: -1, y: 0}, {x: 1, y: 0}, 0);
    var poly = new cp.PolyShape(body, [0, 0, 10, 0, 10, 10], {x: 5, y: 5});
    var space = new cp.Space();
    var pin = new cp.PinJoint(body, other, z, z);
    var slide = new cp.SlideJoint(body, other, z, z, 0, 1);
    var pivot = new cp.PivotJoint(body, other, z);

    eachCase([
        [function () { return circle instanceof cp.CircleShape && circle instanceof cp.Shape && circle instanceof cp.Base; }, true],
        [function () { return cp.CircleShape(body, 1, z) instanceof cp.CircleShape; }, true],
        [function () { return circle.getBody() === body && circle.getBody() === circle.getBody(); }, true],
        [function () { return [circle.getRadius(), circle.getOffset()]; }, [5, z]],
        [function () { return [segment.getA(), segment.getB(), segment.getRadius()]; }, [{x: -1, y: 0}, {x: 1, y: 0}, 0]],
        [function () { return poly.getVerts(); }, [5, 5, 15, 5, 15, 15]],
        [function () { return [poly.getCount(), poly.getRadius(), poly.getVert(2.7)]; }, [3, 0, {x: 15, y: 15}]],
        [function () { var p = new cp.PolyShape(body, [0, 0, 1, 0, 0, 1], cp.transformTranslate({x: 2, y: 0}), 1);
                       return [p.getVerts(), p.getRadius()]; }, [[2, 0, 3, 0, 2, 1], 1]],
        [function () { return [new cp.Body("2", "3").getMass(), new cp.Body("2", "3").getMoment()]; }, [2, 3]],
        [function () { return new cp.Body(Infinity, Infinity).getType(); }, 2],
        [function () { return [body.isSleeping(), body.getType()]; }, [0, 0]],
        [function () { return body.getSpace(); }, null],
        [function () { return pin.getSpace(); }, null],
        [function () { return body.getPosition() !== body.getPosition(); }, true],
        [function () { return body.init(1, 1) === body; }, true],
        [function () { return [pin.isPinJoint(), slide.isPinJoint(), slide.isSlideJoint()]; }, [1, 0, 1]],
        [function () { return pin.getBodyA() === body && pin.getBodyB() === other; }, true],
        [function () { pin.setCollideBodies(true); return pin.getCollideBodies(); }, 1],
        [function () { pin.setCollideBodies(256); return pin.getCollideBodies(); }, 0],
        [function () { circle.setSensor(true); return circle.getSensor(); }, 1],
        [function () { circle.setSensor(3); return circle.getSensor(); }, 3],
        [function () { circle.setSensor(256); return circle.getSensor(); }, 0],
        [function () { circle.setSensor(257); return circle.getSensor(); }, 1],
        [function () { circle.setCollisionType(7); return circle.getCollisionType(); }, 7],
        [function () { circle.setCollisionType(-5); return circle.getCollisionType(); }, -5],
        [function () { circle.setCollisionType(2147483648); return circle.getCollisionType(); }, 0],  // a double: its low bits
        [function () { return circle.filterNew(1, 2); }, {group: circle.getHandle(), categories: 1, mask: 2}],
        [function () { return space.isLocked(); }, 0],
        [function () { return space.getStaticBody() === space.getStaticBody(); }, true],
        [function () { space.setCollisionPersistence(3); return space.getCollisionPersistence(); }, 3],
        [function () { space.setCollisionPersistence(4294967295); return space.getCollisionPersistence(); }, 4294967295],
        [function () { return [space.containsBody(body), space.addBody(body) === body, space.containsBody(body)]; }, [0, true, 1]],
        [function () { return body.getSpace() === space; }, true],
        [function () { return space.removeBody(body); }, undefined],
        [function () { return cp.bodyGetMass(body.getHandle()); }, 1],
        [function () { return new cp.Base(body.getHandle()).getHandle() === body.getHandle(); }, true],
        [function () { var base = new cp.Base(body.getHandle()); base.setHandle(other.getHandle());
                       return base.getHandle() === other.getHandle(); }, true],
    ], function (row) {
        assertEq(row[0](), row[1]);
    });

    var mass = body.getMass();
    var throwing = {valueOf: function () { throw new Error("no number"); }};
    eachCase([
        [function () { new cp.Space(1); }, "Invalid number of arguments"],
        [function () { new cp.Shape(); }, "No constructor"],
        [function () { new cp.Shape(1); }, "Invalid number of arguments"],
        [function () { new cp.Arbiter(); }, "No constructor"],
        [function () { new cp.Constraint(); }, "No constructor"],
        [function () { new cp.CircleShape(body, 5); }, "Invalid number of arguments"],
        [function () { new cp.PivotJoint(null, body, z); }, "Error processing arguments"],
        [function () { new cp.Body(1); }, "Invalid number of arguments"],
        [function () { new cp.PolyShape(body, [0, 0, 10], z); }, "Array length should be even"],
        [function () { new cp.PolyShape(body, [0, 0]); }, "Invalid number of arguments"],
        [function () { new cp.Base(); }, "Invalid arguments. Expecting 1"],
        [function () { new cp.Base("x"); }, "Error converting arguments for JSB_cpBase_constructor"],
        [function () { body.getHandle(1); }, "Invalid number of arguments"],
        [function () { body.getHandle.call(5); }, "Invalid jsthis object"],
        [function () { body.getHandle.call({}); }, "Invalid private object"],
        [function () { body.setHandle(undefined); }, "Invalid parsing arguments"],
        [function () { body.getMass(1); }, "Invalid number of arguments"],
        [function () { body.setMass(throwing); }, "no number"],
        [function () { body.getMass.call(circle); }, "Invalid private object"],
        [function () { body.getMass.call(5); }, "Invalid jsthis object"],
        [function () { circle.getRadius.call(segment); }, "Invalid private object"],
        [function () { pin.getDist.call(slide); }, "Invalid private object"],
        [function () { circle.filterNew(1); }, "Invalid number of arguments"],
        [function () { poly.getVert(NaN); }, "Error processing arguments"],
        [function () { circle.setSensor(NaN); }, "Error processing arguments"],
        [function () { pivot.setAnchorA(null); }, "Not a valid JS object"],
        [function () { new cp.SimpleMotor(body, other, 1).setRate(); }, "Invalid number of arguments"],
        [function () { space.step(); }, "Invalid number of arguments"],
        [function () { space.step(1, 2); }, "Invalid number of arguments"],
        [function () { space.step(throwing); }, "no number"],
        [function () { space.useSpatialHash(1, NaN); }, "Error processing arguments"],
        [function () { space.containsBody(5); }, "Error processing arguments"],
        [function () { space.addBody(undefined); }, "Error processing arguments"],
        [function () { space.addBody(body, 1); }, "Invalid number of arguments"],
    ], function (row) {
        var r = reported(row[0]);
        assert(r.message.indexOf(row[1]) >= 0, "message " + r.message);
        assert(r.logged, "logged");
    });
    assertEq(body.getMass(), mass, "a refused call changes nothing");
    assertEq(pivot.getAnchorA(), z);
    var r = reported(function () { new cp.PolyShape(body, [0, 0, 10], z); });
    assert(r.lines.some(function (l) { return l.indexOf("Function: JSB_cpPolyShape_constructor") > 0; }), "the constructor's line");

    // Ending a native: later calls fail; what is still in a space is refused.
    var doomed = new cp.Body(1, 1);
    doomed.destroy();
    eachCase([
        [function () { doomed.getMass(); }, "Invalid private object"],
        [function () { doomed.destroy(); }, "Invalid private object"],
        [function () { doomed.getHandle(); }, "Invalid private object"],
        [function () { space.addBody(doomed); }, "Error processing arguments"],
    ], function (row) {
        assertEq(reported(row[0]).message, row[1]);
    });
    space.addBody(other);
    r = reported(function () { other.destroy(); });
    assertEq(r.message, "Error processing arguments");
    assert(r.lines.indexOf("JSB_cpBody_destroy: the body is still in a space") >= 0, JSON.stringify(r.lines));
    space.removeBody(other);

    // setHandle lets go of what the object owned (when nothing uses it).
    var owner = new cp.Body(1, 1);
    var ownedId = owner.getHandle();
    owner.setHandle(other.getHandle());
    assertEq(reported(function () { cp.bodyGetMass(ownedId); }).message, "Error processing arguments", "freed");
    assertEq(owner.getMass(), 2);
})();
