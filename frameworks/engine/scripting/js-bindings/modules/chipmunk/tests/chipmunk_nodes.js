// cc.PhysicsSprite follows its body (angle as clockwise degrees) and moves it when set;
// cc.PhysicsDebugNode draws one primitive per shape (and per drawn joint) of its space.
(function () {
    var z = {x: 0, y: 0};
    var file = __test.env.FIXTURES + "/ball.png";
    function degrees(radians) { return Math.fround(-radians * 180 / Math.PI); }

    var sprite = cc.PhysicsSprite.create(file);
    assert(sprite instanceof cc.PhysicsSprite && sprite instanceof cc.Sprite, "made from a file");
    assert(cc.PhysicsSprite.create(file, {x: 0, y: 0, width: 4, height: 4}) instanceof cc.PhysicsSprite, "and a rectangle");
    assertEq(cc.PhysicsSprite.createWithSpriteFrameName("no such frame"), null);
    assert(cc.PhysicsSprite.createWithSpriteFrame(new cc.SpriteFrame()) instanceof cc.PhysicsSprite, "from a frame");
    assertEq(cc.PhysicsSprite.createWithSpriteFrame(), null, "no frame, no sprite");
    assertEq(sprite.getCPBody(), null);
    assertEq([sprite.isDirty(), sprite.getIgnoreBodyRotation()], [true, false]);

    var space = new cp.Space();
    space.setGravity({x: 0, y: -100});
    var body = space.addBody(new cp.Body(1, 1));
    body.setPosition({x: 10, y: 20});
    body.setAngularVelocity(1);
    sprite._setCPBody(body.getHandle());
    assert(sprite.getCPBody() === body, "the body's own object");
    for (var i = 0; i < 30; i++) {
        space.step(1 / 60);
        var p = body.getPosition(), shown = __test.cp.sprite(sprite);
        assertEq([shown.x, shown.y], [p.x, p.y], "follows its body");
        assert(Math.abs(shown.rotation - degrees(body.getAngle())) < 1e-4, "its angle as clockwise degrees");
    }
    __test.cp.sprite(sprite, -5, 7, 90);
    assertEq(body.getPosition(), {x: -5, y: 7}, "moving the sprite moves the body");
    assertEq(body.getAngle(), Math.fround(-Math.PI / 2));
    sprite.setIgnoreBodyRotation(true);
    assertEq(sprite.getIgnoreBodyRotation(), true);
    assertEq(__test.cp.sprite(sprite, -5, 7, 30).rotation, 30, "a rotation of its own");
    assertEq(body.getAngle(), Math.fround(-Math.PI / 2));

    // A body made by a flat function gets a borrowed object, the same one while it lives.
    var flatBody = cp.bodyNew(1, 1);
    sprite._setCPBody(flatBody);
    var borrowed = sprite.getCPBody();
    assert(borrowed instanceof cp.Body && borrowed === sprite.getCPBody() && borrowed.getHandle() === flatBody);
    assertThrows(function () { cp.bodyFree(flatBody); }, "Error processing arguments", "the sprite holds its body");
    sprite._setCPBody(0);
    assertEq(sprite.getCPBody(), null);
    cp.bodyFree(flatBody);

    // A script subclass constructs through ctor.
    var Sub = cc.PhysicsSprite.extend({tag: "sub"});
    var sub = new Sub();
    assert(sub instanceof cc.PhysicsSprite && sub.tag === "sub" && sub.getCPBody() === null);

    eachCase([
        [function () { cc.PhysicsSprite.createWithSpriteFrameName(); }, "wrong number of arguments: 0, was expecting 1"],
        [function () { cc.PhysicsSprite.createWithSpriteFrame({}); }, "Invalid Native Object"],
        [function () { cc.PhysicsSprite.prototype.isDirty.call({}); }, "Invalid Native Object"],
        [function () { sprite._setCPBody(123456); }, "Error processing arguments"],
        [function () { sprite._setCPBody(space.getHandle()); }, "Error processing arguments"],
        [function () { cc.PhysicsDebugNode._create(); }, "Invalid number of arguments"],
        [function () { cc.PhysicsDebugNode._create(body.getHandle()); }, "Error processing arguments"],
    ], function (row) {
        assertThrows(row[0], row[1]);
    });

    // The debug node: one primitive per shape, one per drawn joint.
    var d = new cp.Space();
    var dynamic = d.addBody(new cp.Body(1, 1));
    var other = d.addBody(new cp.Body(1, 1));
    d.addShape(new cp.CircleShape(dynamic, 5, z));
    d.addShape(new cp.SegmentShape(d.getStaticBody(), {x: -50, y: 0}, {x: 50, y: 0}, 1));
    d.addShape(new cp.PolyShape(other, [0, 0, 10, 0, 10, 10, 0, 10], z));
    var node = cc.PhysicsDebugNode._create(d.getHandle());
    assert(node instanceof cc.PhysicsDebugNode && node instanceof cc.DrawNode);
    assertEq(node.getSpace(), d.getHandle());
    assertEq(__test.cp.draw(node).sort(), ["dot", "polygon", "segment"]);
    d.addConstraint(new cp.PinJoint(dynamic, other, z, z));
    d.addConstraint(new cp.PivotJoint(dynamic, other, z));
    d.addConstraint(new cp.GearJoint(dynamic, other, 0, 1));
    assertEq(__test.cp.draw(node).sort(), ["dot", "dot", "polygon", "segment", "segment"], "pin and pivot drawn");
    var empty = new cc.PhysicsDebugNode();
    assertEq([empty.getSpace(), __test.cp.draw(empty)], [0, []]);
    empty._setSpace(d.getHandle());
    assertEq(empty.getSpace(), d.getHandle());
    eachCase([
        [function () { empty._setSpace(); }, "Invalid number of arguments"],
        [function () { empty._setSpace(body.getHandle()); }, "Error processing arguments"],
        [function () { empty.getSpace(1); }, "Invalid number of arguments"],
    ], function (row) {
        assertThrows(row[0], row[1]);
    });
    assertThrows(function () { cp.spaceFree(d.getHandle()); }, "Error processing arguments", "the nodes hold it");
})();
