// Space membership (members stay alive while in a space), iteration, post-step callbacks and the
// queries; results equal to Chipmunk's own, computed in C in the same run.
(function () {
    var z = {x: 0, y: 0};
    var everything = {group: 0, categories: 4294967295, mask: 4294967295};

    // Falling under gravity: the same numbers as plain Chipmunk.
    var space = new cp.Space();
    space.setGravity({x: 0, y: -128});
    var body = space.addBody(new cp.Body(1, 1));
    for (var i = 0; i < 64; i++) space.step(1 / 64);
    var c = __test.cp.fall(0, -128, 1 / 64, 64);
    assertEq(body.getPosition(), {x: c.x, y: c.y});
    assertEq(body.getVelocity(), {x: c.vx, y: c.vy});
    assertEq([c.y, c.vy], [-63, -128]);
    var flat = cp.spaceNew();
    cp.spaceSetGravity(flat, {x: 0, y: -128});
    var fb = cp.spaceAddBody(flat, cp.bodyNew(1, 1));
    for (i = 0; i < 64; i++) cp.spaceStep(flat, 1 / 64);
    assertEq(cp.bodyGetPosition(fb), {x: 0, y: -63}, "the flat form steps the same");

    // A member forgotten by every script stays alive while in its space.
    var kept = new cp.Body(2, 2);
    var keptId = kept.getHandle();
    space.addBody(kept);
    kept = null;
    __test.gc();
    assertEq(cp.bodyGetMass(keptId), 2, "rooted by its space");
    var found = [];
    space.eachBody(function (b) { found.push(b.getHandle()); });
    assert(found.indexOf(keptId) >= 0, "and still its own object");
    var keptAgain = null;
    space.eachBody(function (b) { if (b.getHandle() === keptId) keptAgain = b; });
    space.removeBody(keptAgain);
    keptAgain = null;
    for (i = 0; i < 3; i++) __test.gc();
    assertThrows(function () { cp.bodyGetMass(keptId); }, "Error processing arguments", "freed once collected");

    // Iteration passes members that have a script object; flat-made ones have none.
    var lone = cp.bodyNew(1, 1);
    cp.spaceAddBody(space.getHandle(), lone);
    var shapeA = space.addShape(new cp.CircleShape(body, 1, z));
    var shapeB = cp.spaceAddShape(space.getHandle(), cp.circleShapeNew(body.getHandle(), 2, z));
    var joint = space.addConstraint(new cp.PivotJoint(body, space.getStaticBody(), z));
    var seen = {bodies: [], shapes: [], joints: [], bodyShapes: [], bodyJoints: []};
    space.eachBody(function (b) { seen.bodies.push(b.getHandle()); });
    space.eachShape(function (s) { seen.shapes.push(s.getHandle()); });
    space.eachConstraint(function (j) { seen.joints.push(j.getHandle()); });
    body.eachShape(function (s) { seen.bodyShapes.push(s.getHandle()); });
    body.eachConstraint(function (j) { seen.bodyJoints.push(j.getHandle()); });
    assertEq(seen.bodies, [body.getHandle()], "the flat-made body is skipped");
    assertEq(seen.shapes, [shapeA.getHandle()]);
    assertEq(seen.joints, [joint.getHandle()]);
    assertEq(seen.bodyShapes, [shapeA.getHandle()]);
    assertEq(seen.bodyJoints, [joint.getHandle()]);
    var calls = 0;
    space.eachShape(function () { calls++; throw new Error("ignored"); });
    assertEq(calls, 1, "a failing call does not stop the iteration, and is not pending after it");
    space.removeConstraint(joint);
    space.removeShape(shapeA);
    cp.spaceRemoveShape(space.getHandle(), shapeB);
    cp.spaceRemoveBody(space.getHandle(), lone);
    cp.shapeFree(shapeB);
    cp.bodyFree(lone);

    // Post-step callbacks run once each after the step (or query) that follows.
    var runs = [];
    function later() { runs.push(space.isLocked()); }
    space.addPostStepCallback(later);
    space.addPostStepCallback(later);
    assertEq(runs, []);
    space.step(1 / 60);
    assertEq(runs, [0, 0], "scheduled twice, run twice, with the space unlocked");
    space.step(1 / 60);
    assertEq(runs.length, 2);
    // They wait through a shape's removal (which Chipmunk would run them in the middle of), then
    // run after the next step, flat form included.
    eachCase(["method", "flat"], function (form) {
        var body = space.addBody(new cp.Body(1, 1));
        var shape = space.addShape(new cp.CircleShape(body, 1, {x: 0, y: 0}));
        var seen = [];
        space.addPostStepCallback(function () {
            seen.push(space.containsShape(shape));
            assertThrows(function () { space.removeShape(shape); });
        });
        if (form === "method") space.removeShape(shape);
        else cp.spaceRemoveShape(space.getHandle(), shape.getHandle());
        assertEq(seen, []);
        space.step(1 / 60);
        assertEq(seen, [0]);
        space.removeBody(body);
    });

    // Queries.
    var q = new cp.Space();
    var qb = new cp.Body(Infinity, Infinity);
    var ball = q.addShape(new cp.CircleShape(qb, 10, {x: 100, y: 0}));
    var hidden = cp.spaceAddShape(q.getHandle(), cp.circleShapeNew(qb.getHandle(), 5, {x: 200, y: 0}));
    var info = ball.pointQuery({x: 100, y: 0});
    assertEq([info.shape === ball, info.distance, info.p === info.point, info.d], [true, -10, true, -10]);
    info.p.x = 42;
    assertEq(info.point.x, 42, "p is the point object itself");
    var hit = ball.segmentQuery({x: 0, y: 0}, {x: 200, y: 0}, 0);
    assertEq([hit.shape === ball, hit.point, hit.normal, hit.alpha, hit.t], [true, {x: 90, y: 0}, {x: -1, y: 0}, 0.44999998807907104, 0.44999998807907104]);
    assertEq(ball.segmentQuery({x: 0, y: 0}, {x: 0, y: 100}).shape, null, "a miss names no shape");
    assert(ball.segmentQuery({x: 0, y: 11}, {x: 200, y: 11}).shape === ball, "radius 10 when none is given");
    var nearest = q.pointQueryNearest({x: 0, y: 0}, 1000, everything);
    assertEq([nearest.shape === ball, nearest.distance], [true, 90]);
    assertEq(q.pointQueryNearest({x: 0, y: 0}, 10, everything), null, "beyond the distance");
    var first = q.segmentQueryFirst({x: 0, y: 0}, {x: 300, y: 0}, 0, everything);
    assertEq([first.shape === ball, first.point], [true, {x: 90, y: 0}]);
    assertEq(q.segmentQueryFirst({x: 0, y: 50}, {x: 300, y: 50}, 0, everything), null);
    var passed = [];
    q.segmentQuery({x: 0, y: 0}, {x: 300, y: 0}, 0, everything, function (shape, point, normal, alpha) {
        passed.push([shape === ball, point, normal, alpha]);
    });
    assertEq(passed, [[true, {x: 90, y: 0}, {x: -1, y: 0}, 0.30000001192092896]], "the flat-made shape is skipped");
    var whole = cp.spaceGetStaticBody(q.getHandle());
    assert(whole > 0 && hidden > 0);
    eachCase([
        [function () { q.pointQueryNearest({x: 0, y: 0}); }, "Not a valid JS object"],
        [function () { q.segmentQuery(z, z, 0, everything); }, "Invalid number of arguments"],
        [function () { ball.pointQuery(); }, "Invalid number of arguments"],
        [function () { ball.segmentQuery(z); }, "Invalid number of arguments"],
        [function () { q.eachBody(); }, "Invalid number of arguments"],
        [function () { q.addPostStepCallback(); }, "Invalid number of arguments"],
    ], function (row) {
        assertThrows(row[0], row[1]);
    });

    // The orders Chipmunk takes: a shape added before its body, a body removed before its shape
    // and joint. A body outside the space stays whole while its shape or joint is in it (they hold
    // it), through collections, and the space steps on for a second.
    function dropScene() {
        var space = new cp.Space();
        space.setGravity({x: 0, y: -100});
        space.addShape(new cp.SegmentShape(space.getStaticBody(), {x: -100, y: 0}, {x: 100, y: 0}, 0));
        var ball = new cp.Body(1, cp.momentForCircle(1, 0, 10, z));
        ball.setPosition({x: 0, y: 50});
        return {space: space, ball: ball, circle: new cp.CircleShape(ball, 10, z)};
    }
    function collect() { for (var n = 0; n < 3; n++) __test.gc(); }

    var shapeFirst = dropScene();
    shapeFirst.space.addShape(shapeFirst.circle);
    shapeFirst.space.addBody(shapeFirst.ball);
    shapeFirst.ball = null;
    collect();
    for (i = 0; i < 60; i++) shapeFirst.space.step(1 / 60);
    collect();
    var dropped = shapeFirst.circle.getBody();
    assertEq([dropped.getMass(), dropped.getPosition().y], [1, __test.cp.drop(60, false).y], "as plain Chipmunk");

    var bodyFirst = dropScene();
    var partner = bodyFirst.space.addBody(new cp.Body(2, 2));
    partner.setPosition({x: 30, y: 50});
    bodyFirst.space.addBody(bodyFirst.ball);
    bodyFirst.space.addShape(bodyFirst.circle);
    var pin = bodyFirst.space.addConstraint(new cp.PinJoint(partner, bodyFirst.ball, z, z));
    for (i = 0; i < 30; i++) bodyFirst.space.step(1 / 60);
    var leftAt = bodyFirst.ball.getPosition();
    var ballId = bodyFirst.ball.getHandle(), partnerId = partner.getHandle();
    bodyFirst.space.removeBody(bodyFirst.ball);
    bodyFirst.space.removeBody(partner);
    bodyFirst.ball = partner = null;
    collect();
    for (i = 0; i < 60; i++) bodyFirst.space.step(1 / 60);
    collect();
    var outside = bodyFirst.circle.getBody();
    assertEq([outside.getMass(), outside.getPosition(), outside.getSpace()], [1, leftAt, null],
             "whole, and not moved by a space it is not in");
    assertEq([pin.getBodyA().getMass(), pin.getBodyA().getHandle(), cp.bodyGetMass(partnerId)], [2, partnerId, 2]);
    bodyFirst.space.removeConstraint(pin);
    bodyFirst.space.removeShape(bodyFirst.circle);
    outside = pin = bodyFirst.circle = null;
    collect();
    assertThrows(function () { cp.bodyGetMass(ballId); }, "Error processing arguments", "freed once nothing holds it");
    assertThrows(function () { cp.bodyGetMass(partnerId); }, "Error processing arguments");
})();
