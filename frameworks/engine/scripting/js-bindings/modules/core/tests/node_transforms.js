// Node transforms against values worked out by hand: the affine and 4x4 getters after position,
// scale, rotation, skew and anchor; rotations about X and Y and by quaternion; vertex Z; transforms
// relative to an ancestor and to the world; node-space and touch conversions; normalized
// positions; a transform set directly.
// Own scope: the script tests share one global when run together.
(function () {
var EPS = 1e-4;
var RAD = Math.PI / 180;
function near(actual, expected, what) {
    if (typeof expected === "number") {
        if (!(Math.abs(actual - expected) <= EPS)) fail((what || "") + ": expected " + expected + ", got " + actual);
        return;
    }
    if (Array.isArray(expected)) {
        assertEq(actual.length, expected.length, what);
        expected.forEach(function (v, i) { near(actual[i], v, (what || "") + "[" + i + "]"); });
        return;
    }
    Object.keys(expected).forEach(function (k) { near(actual[k], expected[k], (what || "") + "." + k); });
}
// The 2D transform a node's properties make: translate, rotate (separately for the X and Y axes),
// scale, skew, then move by the anchor point.
function affine(p) {
    var rx = -(p.rotX || 0) * RAD, ry = -(p.rotY || 0) * RAD;
    var sx = p.sx === undefined ? 1 : p.sx, sy = p.sy === undefined ? 1 : p.sy;
    var tanX = Math.tan((p.skewX || 0) * RAD), tanY = Math.tan((p.skewY || 0) * RAD);
    // Columns of rotation * scale.
    var a = Math.cos(ry) * sx, b = Math.sin(ry) * sx, c = -Math.sin(rx) * sy, d = Math.cos(rx) * sy;
    // Times the skew: x' = x + tanX y, y' = tanY x + y.
    var t = {a: a + c * tanY, b: b + d * tanY, c: a * tanX + c, d: b * tanX + d, tx: p.x || 0, ty: p.y || 0};
    var ax = (p.anchor ? p.anchor.x : 0) * (p.size ? p.size.width : 0);
    var ay = (p.anchor ? p.anchor.y : 0) * (p.size ? p.size.height : 0);
    t.tx -= t.a * ax + t.c * ay;
    t.ty -= t.b * ax + t.d * ay;
    return t;
}
function apply(t, p) { return {x: t.a * p.x + t.c * p.y + t.tx, y: t.b * p.x + t.d * p.y + t.ty}; }
function concat(parent, child) {  // parent * child
    return {a: parent.a * child.a + parent.c * child.b, b: parent.b * child.a + parent.d * child.b,
            c: parent.a * child.c + parent.c * child.d, d: parent.b * child.c + parent.d * child.d,
            tx: parent.a * child.tx + parent.c * child.ty + parent.tx, ty: parent.b * child.tx + parent.d * child.ty + parent.ty};
}
function make(p) {
    var n = new cc.Node();
    n.setPositionX(p.x || 0);
    n.setPositionY(p.y || 0);
    if (p.sx !== undefined) n.setScaleX(p.sx);
    if (p.sy !== undefined) n.setScaleY(p.sy);
    if (p.rotX !== undefined) n.setRotationX(p.rotX);
    if (p.rotY !== undefined) n.setRotationY(p.rotY);
    if (p.skewX !== undefined) n.setSkewX(p.skewX);
    if (p.skewY !== undefined) n.setSkewY(p.skewY);
    return n;
}

// ---- a node's own transform: the affine getter, and the 4x4 one holding the same numbers ----
var ROWS = [
    {x: 10, y: 20},
    {x: 10, y: 20, sx: 2, sy: 3},
    {x: -5, y: 7, rotX: 30, rotY: 30},
    {x: 0, y: 0, rotX: 30, rotY: 60},
    {x: 4, y: 2, skewX: 30},
    {x: 4, y: 2, skewY: -20, skewX: 10, sx: 1.5},
    {x: 3, y: 1, rotX: 45, rotY: 45, sx: 2, sy: 0.5, skewX: 15, skewY: 5},
];
eachCase(ROWS, function (p) {
    var n = make(p);
    var want = affine(p);
    near(n.getNodeToParentTransform(), want, "affine");
    var m = n.getNodeToParentTransform3D();
    near([m[0], m[1], m[4], m[5], m[12], m[13]], [want.a, want.b, want.c, want.d, want.tx, want.ty], "4x4");
    near([m[2], m[3], m[6], m[7], m[8], m[9], m[10], m[11], m[14], m[15]], [0, 0, 0, 0, 0, 0, 1, 0, 0, 1], "4x4 rest");
    // The inverse getters undo it.
    var inv = n.getParentToNodeTransform();
    near(concat(want, inv), {a: 1, b: 0, c: 0, d: 1, tx: 0, ty: 0}, "inverse");
    var inv3 = n.getParentToNodeTransform3D();
    near([inv3[0], inv3[1], inv3[4], inv3[5], inv3[12], inv3[13]], [inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty]);
});

// Anchor points move the node by the anchor in points (the content size is set by the engine class
// of a layer here: the scene's size).
(function () {
    var s = cc.Scene.createWithSize({width: 100, height: 50});
    // A scene ignores its anchor for its position and anchors at its middle.
    assertEq(s.isIgnoreAnchorPointForPosition(), true);
    assertEq(s.getAnchorPointInPoints(), {x: 50, y: 25});
    near(s.getNodeToParentTransform(), {a: 1, b: 0, c: 0, d: 1, tx: 0, ty: 0}, "ignored anchor");
    s.setIgnoreAnchorPointForPosition(false);
    near(s.getNodeToParentTransform(), {a: 1, b: 0, c: 0, d: 1, tx: -50, ty: -25}, "anchor");
    s.setRotation(30);
    s.setScale(2);
    s.setPositionX(10);
    s.setPositionY(20);
    var want = affine({x: 10, y: 20, rotX: 30, rotY: 30, sx: 2, sy: 2, anchor: {x: 0.5, y: 0.5}, size: {width: 100, height: 50}});
    near(s.getNodeToParentTransform(), want, "rotated, scaled and anchored");
    near(want, {a: 2 * Math.cos(30 * RAD), b: -1, c: 1, d: 2 * Math.cos(30 * RAD)}, "by hand");
    // Its bounding box: the content rectangle through the transform.
    var corners = [{x: 0, y: 0}, {x: 100, y: 0}, {x: 0, y: 50}, {x: 100, y: 50}].map(function (c) { return apply(want, c); });
    var xs = corners.map(function (c) { return c.x; }), ys = corners.map(function (c) { return c.y; });
    var box = s.getBoundingBox();
    near(box, {x: Math.min.apply(null, xs), y: Math.min.apply(null, ys),
               width: Math.max.apply(null, xs) - Math.min.apply(null, xs),
               height: Math.max.apply(null, ys) - Math.min.apply(null, ys)});
    // convertToNodeSpaceAR is relative to the anchor.
    var world = apply(want, {x: 60, y: 30});
    near(s.convertToNodeSpace(world), {x: 60, y: 30});
    near(s.convertToNodeSpaceAR(world), {x: 10, y: 5});
})();

// ---- rotations in 3D: about X, by quaternion, the vertex Z ----
(function () {
    var n = new cc.Node();
    n.setRotation3D({x: 90, y: 0, z: 0});
    assertEq(n.getRotation3D(), {x: 90, y: 0, z: 0});
    var h = Math.SQRT1_2;
    near(n.getRotationQuat(), {x: h, y: 0, z: 0, w: h});
    n.setVertexZ(5);
    n.setPosition3D({x: 1, y: 2, z: 3});
    assertEq([n.getVertexZ(), n.getPosition3D()], [3, {x: 1, y: 2, z: 3}]);
    // Y goes to Z: the second column is (0, 0, 1).
    near(n.getNodeToParentTransform3D(), [1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 1, 2, 3, 1]);
    // A quaternion about Y by 60 degrees: X turns towards -Z, and the angles follow.
    var c60 = Math.cos(60 * RAD), s60 = Math.sin(60 * RAD);
    n.setRotationQuat({x: 0, y: 0.5, z: 0, w: Math.cos(30 * RAD)});
    near(n.getRotation3D(), {x: 0, y: 60, z: 0});
    near(n.getNodeToParentTransform3D(), [c60, 0, -s60, 0, 0, 1, 0, 0, s60, 0, c60, 0, 1, 2, 3, 1]);
    // A plain rotation is about -Z.
    n.setRotation3D({x: 0, y: 0, z: 0});
    n.setRotation(90);
    near(n.getRotationQuat(), {x: 0, y: 0, z: -h, w: h});
    near(n.getRotation3D(), {x: 0, y: 0, z: 90});
    // Scale Z scales the third column.
    n.setRotation(0);
    n.setScaleZ(4);
    near(n.getNodeToParentTransform3D().slice(8, 12), [0, 0, 4, 0]);
})();

// ---- ancestors and the world ----
(function () {
    var root = make({x: 100, y: 0, sx: 2, sy: 2});
    var mid = make({x: 10, y: 10, rotX: 90, rotY: 90});
    var leaf = make({x: 5, y: 0});
    root.addChild(mid);
    mid.addChild(leaf);
    var R = affine({x: 100, y: 0, sx: 2, sy: 2}), M = affine({x: 10, y: 10, rotX: 90, rotY: 90}), L = affine({x: 5});
    near(leaf.getNodeToParentTransform(), L, "own");
    near(leaf.getNodeToParentTransform(null), concat(R, concat(M, L)), "null: up to the world");
    near(leaf.getNodeToParentTransform(mid), L, "the parent: its own");
    near(leaf.getNodeToParentTransform(root), concat(M, L), "up to the root, the root left out");
    near(leaf.getNodeToWorldTransform(), concat(R, concat(M, L)), "world");
    var w3 = leaf.getNodeToWorldTransform3D();
    var W = concat(R, concat(M, L));
    near([w3[0], w3[1], w3[4], w3[5], w3[12], w3[13]], [W.a, W.b, W.c, W.d, W.tx, W.ty]);
    var a3 = leaf.getNodeToParentTransform3D(root);
    var ML = concat(M, L);
    near([a3[0], a3[1], a3[4], a3[5], a3[12], a3[13]], [ML.a, ML.b, ML.c, ML.d, ML.tx, ML.ty]);
    // The leaf's origin in the world, by hand: root * (mid * (5, 0)).
    near(apply(W, {x: 0, y: 0}), {x: 120, y: 10});
    near(concat(W, leaf.getWorldToNodeTransform()), {a: 1, b: 0, c: 0, d: 1, tx: 0, ty: 0}, "world to node undoes it");
    var wn = leaf.getWorldToNodeTransform3D();
    near(wn[12], leaf.getWorldToNodeTransform().tx);
    // Round trips: world points back to node space.
    [{x: 0, y: 0}, {x: 3, y: -4}, {x: 100, y: 7}].forEach(function (p) {
        near(leaf.convertToNodeSpace(apply(W, p)), p, "round trip");
        near(leaf.convertToNodeSpaceAR(apply(W, p)), p, "no anchor: the same");
    });
    // A touch is a world point.
    var touch = new __test.Touch(0, 120, 10);
    near(leaf.convertTouchToNodeSpace(touch), {x: 0, y: 0});
    near(leaf.convertTouchToNodeSpaceAR(touch), {x: 0, y: 0});
    near(root.convertTouchToNodeSpace(touch), {x: 10, y: 5});
    assertThrows(function () { leaf.convertTouchToNodeSpace(leaf); }, "js_engine_Node_convertTouchToNodeSpace : Error processing arguments");
    // A change above reaches the leaf.
    root.setPositionY(50);
    near(leaf.getNodeToWorldTransform().ty, 60);
    root.removeAllChildren();
    mid.removeAllChildren();
})();

// ---- normalized positions follow the parent's size ----
(function () {
    var parent = cc.Scene.createWithSize({width: 200, height: 100});
    var child = new cc.Node();
    parent.addChild(child);
    child.setNormalizedPosition({x: 0.5, y: 0.25});
    assertEq(child.getPosition(), {x: 100, y: 25});
    assertEq(child.getNormalizedPosition(), {x: 0.5, y: 0.25});
    child.setPositionNormalized({x: 1, y: 1});
    assertEq([child.getPositionNormalized(), child.getPosition()], [{x: 1, y: 1}, {x: 200, y: 100}]);
    parent.initWithSize({width: 50, height: 40});
    parent.visit();
    assertEq(child.getPosition(), {x: 50, y: 40}, "recomputed when the parent's size changed");
    child.setPositionX(3);
    parent.initWithSize({width: 10, height: 10});
    parent.visit();
    assertEq(child.getPositionX(), 3, "a plain position ends the normalized one");
})();

// ---- a transform set directly lasts until a property changes ----
(function () {
    var n = make({x: 1, y: 2});
    var m = [2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1];
    n.setNodeToParentTransform(m);
    assertEq(n.getNodeToParentTransform3D(), m);
    near(n.getNodeToParentTransform(), {a: 2, b: 0, c: 0, d: 3, tx: 7, ty: 8});
    near(n.getParentToNodeTransform(), {a: 0.5, b: 0, c: 0, d: 1 / 3, tx: -3.5, ty: -8 / 3});
    n.setPositionX(4);
    near(n.getNodeToParentTransform(), {a: 1, b: 0, c: 0, d: 1, tx: 4, ty: 2});
})();
})();
