// Collision handlers, flat and object forms: the same contacts as plain Chipmunk in C, one record
// per space and pair (either order), the default handler, failing callbacks, and handler closures,
// post-step functions and user data across compacting collections.
(function () {
    var z = {x: 0, y: 0};
    // A ball (type 1) dropped on a ground segment (type 2) of the space's static body, as in C.
    function scene() {
        var s = new cp.Space();
        s.setGravity({x: 0, y: -100});
        var ground = new cp.SegmentShape(s.getStaticBody(), {x: -100, y: 0}, {x: 100, y: 0}, 0);
        ground.setCollisionType(2);
        s.addShape(ground);
        var ball = s.addBody(new cp.Body(1, cp.momentForCircle(1, 0, 10, z)));
        ball.setPosition({x: 0, y: 50});
        var circle = s.addShape(new cp.CircleShape(ball, 10, z));
        circle.setCollisionType(1);
        return {space: s, ball: ball, circle: circle, ground: ground};
    }
    function run(t, steps, counts) {
        for (counts.step = 0; counts.step < steps; counts.step++) {
            t.space.step(1 / 60);
            if (counts.step % 7 === 0) __test.gc();  // compacting: handler closures must survive it
        }
        return {beginStep: counts.beginStep, begins: counts.begins, postSolves: counts.postSolves,
                separates: counts.separates, y: t.ball.getPosition().y};
    }
    function counter() { return {step: 0, beginStep: -1, begins: 0, postSolves: 0, separates: 0}; }

    eachCase([false, true], function (reject) {
        var t = scene(), c = counter(), kinds = [];
        t.space.addCollisionHandler(1, 2, function (arb, space) {
            if (c.beginStep < 0) c.beginStep = c.step;
            c.begins++;
            kinds.push(arb instanceof cp.Arbiter, space === t.space, this === t.space);
            var shapes = arb.getShapes();
            kinds.push(shapes[0] === t.circle, shapes[1] === t.ground, arb.getBodies()[0] === t.ball);
            kinds.push(arb.getCount() > 0, arb.isFirstContact(), typeof arb.getDepth(0));
            return !reject;
        }, null, function () { c.postSolves++; }, function () { c.separates++; });
        assertEq(run(t, 120, c), __test.cp.drop(120, reject), "as plain Chipmunk");
        assertEq(kinds, [true, true, true, true, true, true, true, 1, "number"]);
    });
    var through = __test.cp.drop(120, true);
    assert(through.y < -100 && through.postSolves === 0, "begin false lets the ball through");

    // The flat form hands over ids; an arbiter lives only while handed to script.
    var t = scene(), c = counter(), kept = null, ids = [];
    cp.spaceAddCollisionHandler(t.space.getHandle(), 1, 2, function (arb, space) {
        if (c.beginStep < 0) c.beginStep = c.step;
        c.begins++;
        kept = arb;
        ids.push(typeof arb, space === t.space.getHandle(), cp.arbiterGetCount(arb) > 0,
                 cp.arbiterGetShapes(arb)[0] === t.circle.getHandle(), cp.arbiterGetBodies(arb)[1] > 0);
        return true;
    }, null, function () { c.postSolves++; }, function () { c.separates++; });
    assertEq(run(t, 120, c), __test.cp.drop(120, false));
    assertEq(ids, ["number", true, true, true, true]);
    assertThrows(function () { cp.arbiterGetCount(kept); }, "Error processing arguments", "a past arbiter is gone");
    var keptObject = null;
    t.space.addCollisionHandler(1, 2, null, function (arb) { keptObject = arb; return true; }, null, null);
    t.space.step(1 / 60);
    assert(keptObject instanceof cp.Arbiter);
    assertThrows(function () { keptObject.getCount(); }, "Invalid private object");

    // (1, 2) then (2, 1): one record for the pair, the second.
    t = scene();
    var which = [];
    t.space.addCollisionHandler(1, 2, function () { which.push("first"); return true; }, null, null, null);
    t.space.addCollisionHandler(2, 1, function () { which.push("second"); return true; }, null, null, null);
    run(t, 120, counter());
    assertEq(which, ["second"]);

    // Two spaces with the same pair keep their own handlers.
    var a = scene(), b = scene(), got = [];
    a.space.addCollisionHandler(1, 2, function () { got.push("a"); return true; }, null, null, null);
    b.space.addCollisionHandler(1, 2, function () { got.push("b"); return false; }, null, null, null);
    run(a, 120, counter());
    run(b, 120, counter());
    assertEq(got, ["a", "b"]);
    assert(a.ball.getPosition().y > 0 && b.ball.getPosition().y < -100, "each space's own answer");
    b.space.removeCollisionHandler(1, 2);
    a.space.step(1 / 60);

    // The default handler takes pairs without their own; a removed pair reaches neither.
    t = scene();
    var defaults = 0;
    t.space.setDefaultCollisionHandler(function () { defaults++; return false; }, null, null, null);
    run(t, 120, counter());
    assert(defaults === 1 && t.ball.getPosition().y < -100, "the default handler answered");
    t = scene();
    defaults = 0;
    t.space.setDefaultCollisionHandler(function () { defaults++; return false; }, null, null, null);
    t.space.addCollisionHandler(1, 2, function () { return true; }, null, null, null);
    t.space.removeCollisionHandler(1, 2);
    run(t, 120, counter());
    assert(defaults === 0 && t.ball.getPosition().y > 0, "accepted silently, no default either");

    // A default handler set while contacts exist (awake before the next step, or asleep): the
    // contact separates through it, wildcard handlers included, when its shape goes or when it
    // wakes and parts.
    eachCase(["awake", "asleep", "woken"], function (state) {
        var t = scene(), separated = 0;
        t.circle.setFriction(1);
        if (state !== "awake") t.space.setSleepTimeThreshold(0.5);
        for (var i = 0; i < 600 && !t.ball.isSleeping(); i++) t.space.step(1 / 60);
        assertEq(t.ball.isSleeping(), state === "awake" ? 0 : 1);
        t.space.setDefaultCollisionHandler(null, null, null, function (arb, space) {
            arb.callWildcardSeparateA(space);
            arb.callWildcardSeparateB(space);
            separated++;
        });
        if (state === "woken") {
            t.ball.setVelocity({x: 0, y: 500});
            for (var k = 0; k < 30; k++) t.space.step(1 / 60);
            assert(t.ball.getPosition().y > 100, "flew off");
        } else {
            t.space.removeShape(t.circle);
        }
        assertEq(separated, 1);
        t.space.step(1 / 60);
    });

    // A failing callback is reported and cleared; begin then rejects the collision.
    t = scene();
    t.space.addCollisionHandler(1, 2, function () { throw new Error("broken begin"); }, null, null, null);
    __test.log();
    run(t, 120, counter());
    var lines = __test.log();
    assert(lines.indexOf("Error calling collision callback: begin") >= 0, JSON.stringify(lines));
    assert(lines.some(function (l) { return l.indexOf("Function: myCollisionBegin") > 0; }));
    assert(t.ball.getPosition().y < -100, "rejected");
    assert(__test.scriptLog().indexOf("broken begin") >= 0, "the script's error went to the error reporter");

    // Messages of the handler functions.
    eachCase([
        [function () { t.space.setDefaultCollisionHandler(null, null); }, "Invalid number of arguments"],
        [function () { t.space.addCollisionHandler(1, 2, null, null, null); }, "Invalid number of arguments"],
        [function () { t.space.addCollisionHandler(NaN, 2, null, null, null, null); }, "Error parsing arguments"],
        [function () { t.space.removeCollisionHandler(1); }, "Invalid number of arguments"],
        [function () { cp.spaceAddCollisionHandler(t.space.getHandle(), 1, 2, null, null, null); }, "Invalid number of arguments"],
        [function () { cp.spaceAddCollisionHandler(99999, 1, 2, null, null, null, null); }, "Error parsing arguments"],
        [function () { cp.spaceRemoveCollisionHandler(t.space.getHandle(), 1); }, "Invalid number of arguments"],
        [function () { cp.spaceRemoveCollisionHandler(t.ball.getHandle(), 1, 2); }, "Error parsing arguments"],
    ], function (row) {
        assertThrows(row[0], row[1]);
    });

    // Compacting collections between steps: closures, post-step functions and user data survive.
    t = scene();
    (function () {
        var state = {begins: 0, label: "closure state"};
        t.space.addCollisionHandler(1, 2, function () { state.begins++; return true; }, null, null, null);
        t.space.getHandle();
        cp.bodySetUserData(t.ball.getHandle(), {label: "user data", list: [1, 2, 3]});
        t.ball.state = state;
    })();
    var posted = [];
    (function () {
        var note = {text: "post-step"};
        t.space.addPostStepCallback(function () { posted.push(note.text); });
    })();
    for (var i = 0; i < 5; i++) __test.gc();
    run(t, 120, counter());
    assertEq(t.ball.state.begins, 1);
    assertEq(posted, ["post-step"]);
    assertEq(cp.bodyGetUserData(t.ball.getHandle()), {label: "user data", list: [1, 2, 3]});
})();
