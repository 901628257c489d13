// Who keeps what alive: an owner frees its native when collected, unless something still holds it
// (a space its members, a shape its body, a debug node its space); free and destroy end a native
// once; a collected space lets its members go at once, calling no script.
(function () {
    var z = {x: 0, y: 0};
    function collect() { for (var i = 0; i < 6; i++) __test.gc(); }
    collect();
    var baseline = __test.cp.live();

    // Destroy or free, then collect: the finalizer finds nothing left to free.
    (function () {
        var a = new cp.Body(1, 1), b = new cp.Body(1, 1), s = new cp.Space();
        var shape = new cp.CircleShape(b, 1, z);
        a.destroy();
        cp.shapeFree(shape.getHandle());
        cp.bodyFree(b.getHandle());
        s.destroy();
        assertThrows(function () { shape.getRadius(); }, "Invalid private object");
        assertThrows(function () { s.step(1); }, "Invalid private object");
    })();
    collect();
    assertEq(__test.cp.live(), baseline, "nothing left, nothing freed twice");

    // A space collected with members: they leave it at once and report no space.
    var body = new cp.Body(1, 1), shape = new cp.CircleShape(body, 1, z);
    var ground = null;
    var called = false;
    (function () {
        var s = new cp.Space();
        s.addBody(body);
        s.addShape(shape);
        ground = s.addShape(new cp.SegmentShape(s.getStaticBody(), {x: -1, y: 0}, {x: 1, y: 0}, 0));
        s.addCollisionHandler(1, 2, function () { called = true; return true; }, null, null, function () { called = true; });
        s.addPostStepCallback(function () { called = true; });
    })();
    collect();
    assertEq([body.getSpace(), shape.getSpace(), ground.getSpace()], [null, null, null]);
    assertEq(called, false, "no script ran while the space went");
    assertEq(ground.getBody(), null, "the static body went with its space");
    assertThrows(function () { new cp.Space().addShape(ground); }, "Error processing arguments");
    ground.setBody(body);
    assertEq(ground.getBody(), body);
    var again = new cp.Space();
    again.addBody(body);
    again.addShape(shape);
    again.step(1 / 60);
    again.removeShape(shape);
    again.removeBody(body);

    // Flat additions hold their members too; removal lets them go.
    var flatSpace = cp.spaceNew();
    var heldId;
    (function () {
        var b = new cp.Body(3, 3);
        heldId = b.getHandle();
        cp.spaceAddBody(flatSpace, heldId);
    })();
    collect();
    assertEq(cp.bodyGetMass(heldId), 3, "kept by its space");
    cp.spaceRemoveBody(flatSpace, heldId);
    collect();
    assertThrows(function () { cp.bodyGetMass(heldId); }, "Error processing arguments", "then freed");
    cp.spaceFree(flatSpace);

    // A body under its shapes and joints; a space under its debug node.
    var lonely;
    var node;
    var spaceId;
    (function () {
        var b = new cp.Body(4, 4);
        lonely = new cp.CircleShape(b, 2, z);
        var s = new cp.Space();
        spaceId = s.getHandle();
        s.setGravity({x: 1, y: 2});
        node = cc.PhysicsDebugNode._create(spaceId);
    })();
    collect();
    assertEq(lonely.getBody().getMass(), 4, "the shape holds its body");
    assertEq(cp.spaceGetGravity(spaceId), {x: 1, y: 2}, "the node holds its space");
    node._setSpace(0);
    node = null;
    collect();
    assertThrows(function () { cp.spaceGetGravity(spaceId); }, "Error processing arguments", "let go, collected");
    lonely = null;
    body = shape = ground = again = null;
    collect();
    assertEq(__test.cp.live(), baseline, "everything collected");
})();
