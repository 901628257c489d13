// What Debian's Chipmunk stops the program on is refused first: every row is a catchable
// "Error processing arguments" with the reason logged, and nothing changes. (The C++ test
// chipmunk_abort_tests shows Chipmunk itself aborting on the same calls.)
(function () {
    var z = {x: 0, y: 0};
    function scene() {
        var space = new cp.Space();
        var body = space.addBody(new cp.Body(1, 1));
        var circle = space.addShape(new cp.CircleShape(body, 5, z));
        var free = new cp.Body(1, 1);
        var segment = new cp.SegmentShape(free, z, {x: 1, y: 0}, 0);
        var poly = new cp.PolyShape(free, [0, 0, 1, 0, 0, 1], z);
        var pivot = new cp.PivotJoint(body, free, z);
        return {space: space, body: body, circle: circle, free: free, segment: segment, poly: poly, pivot: pivot,
                staticBody: space.getStaticBody()};
    }
    // The reason each call logs (a kind's or a check's), then the call.
    var rows = [
        ["infinite mass", "a body needs a finite mass", function (t) { new cp.Body(Infinity, 1); }],
        ["negative mass", "a body needs a finite mass", function (t) { new cp.Body(-1, 1); }],
        ["negative flat mass", "negative or not finite", function (t) { cp.bodyNew(-1, 1); }],
        ["NaN moment", "negative or NaN", function (t) { t.body.setMoment(NaN); }],
        ["infinite position", "not finite", function (t) { t.body.setPosition({x: Infinity, y: 0}); }],
        ["NaN velocity", "not finite", function (t) { t.body.setVelocity({x: 0, y: NaN}); }],
        ["infinite angle", "not finite", function (t) { t.body.setAngle(Infinity); }],
        ["NaN force", "not finite", function (t) { cp.bodySetForce(t.body.getHandle(), {x: NaN, y: 0}); }],
        ["NaN torque", "not finite", function (t) { t.body.setTorque(NaN); }],
        ["mass of a static body", "only a dynamic body has a mass", function (t) { t.staticBody.setMass(1); }],
        ["step of NaN", "not finite", function (t) { t.space.step(NaN); }],
        ["NaN gravity", "not finite", function (t) { t.space.setGravity({x: NaN, y: 0}); }],
        ["negative damping", "negative", function (t) { t.space.setDamping(-1); }],
        ["iterations below 1", "iterations must be 1 or more", function (t) { t.space.setIterations(0); }],
        ["adding twice", "in a space already", function (t) { t.space.addBody(t.body); }],
        ["adding to a second space", "in a space already", function (t) { new cp.Space().addShape(t.circle); }],
        ["removing a non-member", "not in the space", function (t) { t.space.removeBody(t.free); }],
        ["removing a shape twice", "not in the space", function (t) { t.space.removeShape(t.segment); }],
        ["removing the static body", "static body of a space cannot be removed",
            function (t) { t.space.removeBody(t.staticBody); }],
        ["vertex index out of range", "out of range", function (t) { t.poly.getVert(3); }],
        ["flat vertex index", "out of range", function (t) { cp.polyShapeGetVert(t.poly.getHandle(), -1); }],
        ["wrong shape kind", "not of the kind", function (t) { cp.circleShapeGetRadius(t.segment.getHandle()); }],
        ["wrong joint kind", "not of the kind", function (t) { cp.pinJointGetDist(t.pivot.getHandle()); }],
        ["init of a member", "in a space", function (t) { t.body.init(1, 1); }],
        ["init of a static body", "static body of a space", function (t) { cp.bodyInit(t.staticBody.getHandle(), 1, 1); }],
        ["init of a space in use", "only an empty space", function (t) { t.space.init(); }],
        ["negative friction", "negative", function (t) { t.circle.setFriction(-1); }],
        ["infinite elasticity", "not finite", function (t) { t.circle.setElasticity(Infinity); }],
        ["negative maximum force", "negative", function (t) { t.pivot.setMaxForce(-1); }],
        ["a body of a shape in a space", "keeps its body", function (t) { t.circle.setBody(t.free); }],
        ["sleeping without a threshold", "sleeping is not enabled", function (t) { t.body.sleep(); }],
        ["sleeping out of a space", "only in a space", function (t) { t.free.sleep(); }],
        ["an awake group", "sleeping body of the same space", function (t) {
            t.space.setSleepTimeThreshold(1); t.body.sleepWithGroup(t.body); }],
        ["activating from a dynamic body", "only a static body", function (t) { t.body.activateStatic(t.circle); }],
        ["a zero gear ratio", "zero or not finite", function (t) { new cp.GearJoint(t.body, t.free, 0, 0); }],
        ["a zero ratchet", "zero or not finite", function (t) { cp.ratchetJointNew(t.body.getHandle(), t.free.getHandle(), 0, 0); }],
        ["a box turned inside out", "inside out", function (t) { cp.boxShapeNew2(t.free.getHandle(), {l: 1, b: 0, r: 0, t: 1}, 0); }],
        ["a body type that is none", "is not a body type", function (t) { t.body.setType(7); }],
        ["updating a body without mass", "positive mass and moment", function (t) {
            new cp.Body(0, 0).updateVelocity(z, 1, 1); }],
        ["a step with a body without mass", "no positive mass and moment", function (t) {
            t.space.addBody(new cp.Body(0, 1)); t.space.step(0.01); }],
        ["a step with a sleeping body without mass", "no positive mass and moment", function (t) {
            t.space.setSleepTimeThreshold(1);
            var k = new cp.Body(1, 1); k.setType(1);
            var massless = t.space.addBody(new cp.Body(0, 0));
            t.space.addConstraint(new cp.PivotJoint(k, massless, z)); massless.sleep(); t.space.step(0.01); }],
        ["a step with a joint between static bodies", "do not move", function (t) {
            t.space.addConstraint(new cp.PinJoint(t.staticBody, new cp.Body(Infinity, Infinity), z, z)); t.space.step(0.01); }],
        ["a step with a rotary spring between bodies that do not turn", "do not turn", function (t) {
            var a = t.space.addBody(new cp.Body(1, Infinity));
            t.space.addConstraint(new cp.DampedRotarySpring(a, t.staticBody, 0, 1, 1)); t.space.step(0.01); }],
        ["a cell size of zero", "cell size must be positive", function (t) { t.space.useSpatialHash(0, 10); }],
        ["a cell count out of range", "cell count is out of range", function (t) { t.space.useSpatialHash(10, 0x7fffffff); }],
        ["a step where bodies sleep with a body outside under its shape", "where bodies sleep", function (t) {
            t.space.setSleepTimeThreshold(1); t.space.removeBody(t.body); t.space.step(0.01); }],
        ["a step where bodies sleep with a joint of a body outside", "where bodies sleep", function (t) {
            t.space.addConstraint(t.pivot); t.space.setSleepTimeThreshold(1);
            cp.spaceStep(t.space.getHandle(), 0.01); }],
        ["a step with a massless body outside under its joint", "no positive mass and moment", function (t) {
            t.free.setMass(0); t.space.addConstraint(t.pivot); t.space.step(0.01); }],
        ["a step with a massless body outside under its shape", "no positive mass and moment", function (t) {
            t.space.addShape(new cp.CircleShape(new cp.Body(1, 0), 1, z)); t.space.step(0.01); }],
        ["a body joining a space while its shape is in another", "shapes or joints are in another space",
            function (t) { t.space.addShape(t.segment); new cp.Space().addBody(t.free); }],
        ["a body joining a space while its joint is in another", "shapes or joints are in another space",
            function (t) { t.space.addConstraint(t.pivot); cp.spaceAddBody(cp.spaceNew(), t.free.getHandle()); }],
        ["a body outside made dynamic under its shape", "keeps its type while its shapes", function (t) {
            var k = new cp.Body(1, 1); k.setType(1);
            t.space.addShape(new cp.CircleShape(k, 1, z)); k.setType(0); }],
        ["a body outside turned static under its shape", "keeps its type while its shapes", function (t) {
            var k = new cp.Body(1, 1); k.setType(1);
            t.space.addShape(new cp.CircleShape(k, 1, z)); k.setType(2); }],
        ["a body turned static under its shape in another space", "keeps its type while its shapes", function (t) {
            var k = new cp.Body(1, 1); k.setType(1);
            t.space.addShape(new cp.CircleShape(k, 1, z)); new cp.Space().addBody(k); k.setType(2); }],
        ["sleeping apart from a jointed body", "jointed to", function (t) {
            t.space.setSleepTimeThreshold(1); t.space.addBody(t.free); t.space.addConstraint(t.pivot); t.body.sleep(); }],
        ["sleeping in another group than a jointed body", "jointed to", function (t) {
            t.space.setSleepTimeThreshold(1); t.space.addBody(t.free); t.space.addConstraint(t.pivot);
            var other = t.space.addBody(new cp.Body(1, 1)); other.sleep();
            cp.bodySleepWithGroup(t.body.getHandle(), other.getHandle()); }],
        ["freeing a member", "still in a space", function (t) { cp.shapeFree(t.circle.getHandle()); }],
        ["freeing a body under its shapes", "still use the body", function (t) { cp.bodyFree(t.free.getHandle()); }],
    ];
    eachCase(rows, function (row) {
        var t = scene();
        var before = t.body.getPosition();
        __test.log();
        var e = assertThrows(function () { row[2](t); });
        var lines = __test.log();
        assert(String(e.message).indexOf("Error processing arguments") >= 0, "catchable: " + e.message);
        assert(lines.some(function (l) { return l.indexOf(row[1]) >= 0; }), "reason logged: " + JSON.stringify(lines));
        assertEq(t.body.getPosition(), before);
    });

    // Bodies, static and kinematic ones too, may stay outside the space of their shapes and joints.
    var o = scene();
    o.space.removeShape(o.circle);
    o.space.removeBody(o.body);
    assertEq([o.space.containsBody(o.body), o.body.getSpace()], [0, null]);
    o.space.addShape(new cp.SegmentShape(new cp.Body(Infinity, Infinity), z, {x: 1, y: 0}, 0));
    var kinematic = new cp.Body(1, 1);
    kinematic.setType(1);
    o.space.addShape(new cp.CircleShape(kinematic, 1, z));
    o.space.addBody(o.free);
    o.space.addConstraint(new cp.PivotJoint(o.free, kinematic, z));
    o.space.step(1 / 60);
    // A sleeping body changing type wakes first; a body jointed to an awake one stays awake.
    o.space.setSleepTimeThreshold(1);
    var dozer = o.space.addBody(new cp.Body(1, 1));
    dozer.sleep();
    dozer.setType(1);
    assertEq([dozer.isSleeping(), dozer.getType()], [0, 1]);
    var pair = [o.space.addBody(new cp.Body(1, 1)), o.space.addBody(new cp.Body(1, 1))];
    var other = o.space.addBody(new cp.Body(1, 1));
    other.sleep();
    o.space.addConstraint(new cp.PinJoint(pair[0], pair[1], z, z));
    assertThrows(function () { pair[0].sleepWithGroup(other); });
    var lone = o.space.addBody(new cp.Body(1, 1));
    lone.sleepWithGroup(other);
    assertEq([pair[0].isSleeping(), pair[1].isSleeping(), lone.isSleeping()], [0, 0, 1]);
    o.space.step(1 / 60);

    // Inside a step the space is locked: additions, removals, type changes, reindexing and masses
    // wait for a post-step callback; a contact index must exist.
    var t = scene();
    t.space.setGravity({x: 0, y: -100});
    var ground = t.space.addShape(new cp.SegmentShape(t.staticBody, {x: -50, y: -10}, {x: 50, y: -10}, 0));
    var refusals = [];
    var outside = new cp.Body(1, 1);
    t.space.addShape(new cp.CircleShape(outside, 1, {x: 200, y: 200}));
    var attempts = [
        function (arb) { outside.setMass(0); },
        function (arb) { outside.setMoment(0); },
        function (arb) { t.space.addBody(new cp.Body(1, 1)); },
        function (arb) { t.space.removeShape(t.circle); },
        function (arb) { t.body.setType(1); },
        function (arb) { t.space.reindexStatic(); },
        function (arb) { t.space.useSpatialHash(10, 10); },
        function (arb) { arb.getDepth(arb.getCount()); },
        function (arb) { arb.getPointA(-1); },
        function (arb) { t.space.step(0.01); },
        function (arb) { t.body.setMass(0); },
        function (arb) { t.body.setMoment(0); },
        function (arb) { t.circle.setDensity(1); },
    ];
    t.space.addCollisionHandler(0, 0, function (arb) {
        attempts.forEach(function (attempt) {
            try {
                attempt(arb);
                refusals.push("passed");
            } catch (e) {
                refusals.push(String(e.message));
            }
        });
        attempts = [];
        return true;
    }, null, null, null);
    for (var i = 0; i < 60; i++) t.space.step(1 / 60);
    assertEq(refusals.length, 13, "the begin callback ran");
    refusals.forEach(function (m) { assertEq(m, "Error processing arguments"); });
    assertEq(t.space.containsShape(t.circle), 1);
    assertEq(t.body.getType(), 0);
    assertEq([outside.getMass(), outside.getMoment()], [1, 1], "nor a body outside, whose shape is in the step");
    t.space.addPostStepCallback(function () { t.space.removeShape(ground); });
    t.space.step(1 / 60);
    assertEq(t.space.containsShape(ground), 0, "a post-step callback may change the space");

    // A body asleep cannot be woken inside a step (Chipmunk would abort on its contact graph):
    // what would wake it is refused there and works from a post-step callback.
    // (The same scene as the death test's: a body at rest falls asleep, keeping its contacts.)
    var w = scene();
    w.space.setGravity({x: 0, y: -100});
    w.space.setSleepTimeThreshold(0.5);
    w.space.addShape(new cp.SegmentShape(w.staticBody, {x: 400, y: 490}, {x: 600, y: 490}, 0));
    var sleeper = w.space.addBody(new cp.Body(1, cp.momentForCircle(1, 0, 5, z)));
    sleeper.setPosition({x: 500, y: 495});
    var sleeperShape = w.space.addShape(new cp.CircleShape(sleeper, 5, z));
    sleeperShape.setFriction(1);
    var spring = w.space.addConstraint(new cp.DampedSpring(sleeper, w.staticBody, z, {x: 500, y: 495}, 0, 0, 0));
    w.space.removeShape(w.circle);
    for (var k = 0; k < 600 && !sleeper.isSleeping(); k++) w.space.step(1 / 60);
    assertEq(sleeper.isSleeping(), 1);
    var asleepAt = sleeper.getPosition();
    var ball = w.space.addBody(new cp.Body(1, cp.momentForCircle(1, 0, 5, z)));
    ball.setPosition({x: 550, y: 540});
    w.space.addShape(new cp.CircleShape(ball, 5, z)).setCollisionType(7);
    var wakers = [
        function () { sleeper.setPosition({x: 500, y: 600}); },
        function () { sleeper.setVelocity({x: 1, y: 0}); },
        function () { sleeper.applyImpulseAtWorldPoint({x: 0, y: 1}, z); },
        function () { cp.bodySetAngle(sleeper.getHandle(), 1); },
        function () { sleeper.activate(); },
        function () { sleeperShape.setFriction(0.5); },
        function () { cp.shapeSetElasticity(sleeperShape.getHandle(), 0.5); },
        function () { spring.setStiffness(2); },
        function () { cp.constraintSetMaxForce(spring.getHandle(), 10); },
        function () { w.staticBody.activateStatic(sleeperShape); },
    ];
    var wakeRefusals = [];
    w.space.addCollisionHandler(7, 0, function () {
        wakers.forEach(function (waker) {
            __test.log();
            try {
                waker();
                wakeRefusals.push("passed");
            } catch (e) {
                var said = __test.log().join(" ");
                wakeRefusals.push(String(e.message) + (said.indexOf("inside a step") >= 0 ? "" : " without a reason: " + said));
            }
        });
        wakers = [];
        return true;
    }, null, null, null);
    for (var j = 0; j < 60; j++) w.space.step(1 / 60);
    assertEq(wakeRefusals.length, 10, "the begin callback ran");
    wakeRefusals.forEach(function (m) { assertEq(m, "Error processing arguments"); });
    assertEq(sleeper.isSleeping(), 1);
    assertEq(sleeper.getPosition(), asleepAt);
    w.space.addPostStepCallback(function () { sleeper.setPosition({x: 500, y: 600}); });
    w.space.step(1 / 60);
    assertEq(sleeper.isSleeping(), 0, "woken from a post-step callback");
    assertEq(sleeper.getPosition().x, 500);
})();
