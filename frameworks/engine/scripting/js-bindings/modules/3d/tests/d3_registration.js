// The 3D, 3D particle and navigation classes on jsb: one row per class, in registration order,
// and the functions the hand-written modules add.
(function () {
// [script name, parent class (or null), constructor kind, __is_ref, own ctor, own extend,
//  prototype functions, static functions] (counts of the generated tables)
var CLASSES = [
    ["Animate3D", cc.ActionInterval, "new", true, false, false, 12, 4],
    ["Sprite3D", cc.Node, "new", true, true, true, 34, 1],
    ["AttachNode", cc.Node, "new", true, false, false, 0, 1],
    ["TextureCube", cc.Texture2D, "new", true, false, false, 1, 1],
    ["Sprite3DCache", null, "silent", false, false, false, 2, 2],
    ["Terrain", cc.Node, "new", true, false, false, 23, 0],
    ["Skybox", cc.Node, "new", true, false, false, 3, 1],
    ["Bundle3D", null, "new", false, false, false, 7, 3],
    ["Skeleton3D", null, "new", true, false, false, 9, 0],
    ["BillBoard", cc.Sprite, "new", true, false, false, 2, 2],
    ["Animation3D", null, "new", true, false, false, 4, 0],
    ["Mesh", null, "new", true, false, false, 24, 0],
    ["ParticleSystem3D", cc.Node, "new", true, false, false, 15, 0],
    ["PUParticleSystem3D", "ParticleSystem3D", "new", true, false, false, 34, 1],
    ["NavMeshObstacle", cc.Component, "new", true, false, false, 7, 2],
    ["NavMeshAgent", cc.Component, "new", true, false, false, 27, 2],
    ["NavMesh", null, "new", true, false, false, 8, 1],
];
// Functions the hand-written modules add: [class, on the prototype?, name, declared length,
// enumerable, writable]. The 3D ones are read-only and permanent (not enumerable); the navigation
// agent's move is enumerable and permanent.
var ADDED = [
    ["Sprite3D", false, "createAsync", 4, false, false],
    ["Terrain", false, "create", 2, false, false],
    ["Animation3D", false, "create", 2, false, false],
    ["Bundle3D", false, "getTrianglesList", 1, false, false],
    ["Sprite3D", true, "getAABB", 0, false, false],
    ["Mesh", true, "getMeshVertexAttribute", 1, false, false],
    ["TextureCube", true, "setTexParameters", 4, false, false],
    ["Terrain", true, "getHeightData", 0, false, false],
    ["NavMeshAgent", true, "move", 2, true, true],
];
function isAdded(cls, onProto, name) {
    return ADDED.some(function (a) { return a[0] === cls && a[1] === onProto && a[2] === name; });
}
function ownFunctions(obj, cls, onProto) {
    return Object.getOwnPropertyNames(obj).filter(function (k) {
        return k !== "constructor" && k !== "extend" && typeof obj[k] === "function" && !isAdded(cls, onProto, k);
    });
}

eachCase(CLASSES, function (row) {
    var C = jsb[row[0]];
    assertEq(typeof C, "function", "jsb." + row[0]);
    var proto = C.prototype;
    var parent = typeof row[1] === "string" ? jsb[row[1]] : row[1];
    assert(Object.getPrototypeOf(proto) === (parent ? parent.prototype : Object.prototype), "parent prototype");
    assertEq(proto._className, row[0], "_className");
    assertEq(proto.__nativeObj, true, "__nativeObj");
    assertEq(proto.__is_ref, row[3], "__is_ref");
    assertEq(proto.hasOwnProperty("ctor"), row[4], "own ctor");
    assertEq(C.hasOwnProperty("extend"), row[5], "own extend");
    if (row[5]) assert(C.extend === cc.Class.extend, "extend is cc.Class.extend");
    var methods = ownFunctions(proto, row[0], true);
    assertEq(methods.length - (row[4] ? 1 : 0), row[6] - (row[4] ? 1 : 0), "methods " + methods);
    assertEq(ownFunctions(C, row[0], false).length, row[7], "statics");
    // Generated entries: enumerable and permanent, writable.
    methods.forEach(function (k) {
        var d = Object.getOwnPropertyDescriptor(proto, k);
        assert(d.enumerable && !d.configurable && d.writable, k + " attributes");
    });
    if (row[2] === "new") {
        var made = new C();
        assert(made instanceof C, "new jsb." + row[0]);
        assert(__test.d3.hasNative(made), "new jsb." + row[0] + " has a native");
    }
});

eachCase(ADDED, function (row) {
    var owner = row[1] ? jsb[row[0]].prototype : jsb[row[0]];
    var d = Object.getOwnPropertyDescriptor(owner, row[2]);
    assert(d && typeof d.value === "function", row[2] + " is defined");
    assertEq(d.value.length, row[3], "declared length");
    assertEq(d.enumerable, row[4], "enumerable");
    assertEq(d.configurable, false, "permanent");
    assertEq(d.writable, row[5], "writable");
    assertEq(Object.keys(owner).indexOf(row[2]) >= 0, row[4], "listed by Object.keys");
});

// Declared lengths of a few generated entries: the smallest count each accepts.
var LENGTHS = [
    [jsb.Sprite3D.prototype.genMaterial, 0], [jsb.Sprite3D.prototype.setMaterial, 1], [jsb.Sprite3D.create, 0],
    [jsb.Animate3D.create, 1], [jsb.Animate3D.createWithFrames, 3], [jsb.Animate3D.prototype.init, 1],
    [jsb.Terrain.prototype.getHeight, 1], [jsb.Terrain.prototype.getIntersectionPoint, 1],
    [jsb.BillBoard.create, 0], [jsb.BillBoard.createWithTexture, 1], [jsb.Skybox.create, 0],
    [jsb.PUParticleSystem3D.create, 0], [jsb.NavMesh.create, 2], [jsb.NavMeshAgent.create, 1],
    [jsb.Bundle3D.loadObj, 4], [jsb.Bundle3D.destroyBundle, 1],
];
eachCase(LENGTHS, function (row) { assertEq(row[0].length, row[1], row[0].name); });

// new jsb.Sprite3DCache ends the script silently: see the silent-constructor test of this folder.
// Constructing passes the arguments to _ctor when the object has one; none is no error.
var seen = null;
jsb.Mesh.prototype._ctor = function (a, b) { seen = [a, b]; };
var mesh = new jsb.Mesh(1, 2);
delete jsb.Mesh.prototype._ctor;
assertEq(seen, [1, 2], "_ctor gets the arguments");
assert(new jsb.Mesh(1, 2) instanceof jsb.Mesh, "no _ctor is no error");
assertEq(mesh.getName(), "", "a default mesh");

// Sprite3D's script ctor ties a native to a subclass's object.
var Sub = jsb.Sprite3D.extend({ctor: function () { jsb.Sprite3D.prototype.ctor.call(this); this.mark = 1; }});
var sub = new Sub();
assert(__test.d3.hasNative(sub) && sub.mark === 1 && sub.getMeshCount() === 0, "an extended sprite");
})();
