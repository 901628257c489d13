// A finalize hook a script makes for a live object, then drops, lives on with that object: the
// object keeps its native (a hook collected first used to end it under the object).
(function () {
    var node = new cc.Node();
    node.setPosition(3, 4);
    var sprite = new cc.Sprite();
    new jsb.RefFinalizeHook(node);
    new jsb.RefFinalizeHook(node);
    new jsb.ObjFinalizeHook(sprite);
    node.__hook = null;
    __test.gc();
    __test.gc();
    assertEq(node.getPosition(), {x: 3, y: 4});
    sprite.setOpacity(10);
    assertEq(sprite.getOpacity(), 10);
    node = sprite = null;
    __test.gc();
})();
