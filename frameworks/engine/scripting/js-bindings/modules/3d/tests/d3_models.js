// 3D models: a cube in OBJ (with its MTL) and in the JSON model form, loaded synchronously and on
// the task pool; a skinned model whose attach node follows an animated bone; bundles and the
// model cache losing their natives; the messages of the generated and hand-written natives.
(function () {
var TMP = __test.env.TMP + "/";

// ---- fixtures: one cube, two forms ----
var CORNERS = [[-1, -1, -1], [1, -1, -1], [1, 1, -1], [-1, 1, -1], [-1, -1, 1], [1, -1, 1], [1, 1, 1], [-1, 1, 1]];
var QUADS = [[0, 3, 2, 1], [4, 5, 6, 7], [0, 1, 5, 4], [3, 7, 6, 2], [0, 4, 7, 3], [1, 2, 6, 5]];
var obj = "# a cube of side 2\nmtllib cube.mtl\nusemtl red\n";
CORNERS.forEach(function (c) { obj += "v " + c.join(" ") + "\n"; });
QUADS.forEach(function (q) { obj += "f " + q.map(function (i) { return i + 1; }).join(" ") + "\n"; });
__test.writeFile(TMP + "cube.obj", obj);
__test.writeFile(TMP + "cube.mtl", "newmtl red\nKd 1 0 0\n");
var vertices = [], indices = [];
CORNERS.forEach(function (c) { vertices.push(c[0], c[1], c[2]); });
QUADS.forEach(function (q) { indices.push(q[0], q[1], q[2], q[0], q[2], q[3]); });
var cubeJson = {version: 1,
    meshes: [{id: "cube", attributes: ["position"], vertices: vertices, parts: [{id: "all", indices: indices}]}],
    materials: [{id: "grey", diffuse: [0.5, 0.5, 0.5, 1]}],
    nodes: [{id: "root", parts: [{mesh: "cube", part: "all", material: "grey"}]}]};
__test.writeFile(TMP + "cube.json", JSON.stringify(cubeJson));

function near(a, b, eps) { return Math.abs(a - b) <= (eps || 1e-4); }
function nearVec(v, x, y, z, eps) { return near(v.x, x, eps) && near(v.y, y, eps) && near(v.z, z, eps); }

eachCase(["cube.obj", "cube.json"], function (name) {
    var sprite = jsb.Sprite3D.create(TMP + name);
    assert(sprite instanceof jsb.Sprite3D, "the cube loads");
    var box = sprite.getAABB();
    assert(nearVec(box.min, -1, -1, -1) && nearVec(box.max, 1, 1, 1), "bounding box " + JSON.stringify(box));
    assertEq(sprite.getMeshCount(), 1);
    var mesh = sprite.getMeshByIndex(0);
    assert(mesh instanceof jsb.Mesh && sprite.getMesh() === mesh && sprite.getMeshes()[0] === mesh, "its mesh");
    assertEq(mesh.getIndexCount(), 36, "twelve triangles");
    assert(mesh.hasVertexAttrib(0), "positions");
    var attrib = mesh.getMeshVertexAttribute(0);
    assertEq([attrib.size, attrib.vertexAttrib], [3, 0], "the position attribute");
    assertEq(sprite.getMaterial(5), null, "no mesh 5");
    assertEq(sprite.getMeshByName("no such mesh"), null);
    var tris = jsb.Bundle3D.getTrianglesList(TMP + name);
    assertEq(tris.length, 36, "36 triangle positions");
    assert(tris.every(function (p) { return Math.abs(p.x) === 1 && Math.abs(p.y) === 1 && Math.abs(p.z) === 1; }),
           "every position is a corner");
    var bundle = new jsb.Bundle3D();
    assertEq(bundle.load(TMP + name), true, "a bundle loads it");
    bundle.clear();
});
// getAABB's corners cannot be deleted.
var box = jsb.Sprite3D.create(TMP + "cube.obj").getAABB();
delete box.min;
assert(box.min !== undefined, "min is permanent");

// A missing or broken file: null and an empty list, with a log line.
__test.log();
__test.writeFile(TMP + "broken.json", JSON.stringify({version: 1, meshes: [{id: "m", attributes: ["position"],
    vertices: [0, 0, 0], parts: [{id: "p", indices: [0, 1, 2]}]}]}));
eachCase(["none.obj", "none.json", "broken.json", "cube.txt"], function (name) {
    assertEq(jsb.Sprite3D.create(TMP + name), null, "no sprite");
    assertEq(jsb.Bundle3D.getTrianglesList(TMP + name), [], "no triangles");
});
assert(__test.log().some(function (l) { return l.indexOf("broken.json") >= 0; }), "the refusal is logged");
assertEq(jsb.Sprite3D.create().getMeshes(), [], "a sprite without meshes");

// ---- createAsync: once, its parameter alive across a collection ----
var calls = [], param = {tag: "kept"};
var target = {name: "target"};
jsb.Sprite3D.createAsync(TMP + "cube.json", function (sprite, p) {
    calls.push([sprite, p, this, sprite.getMeshCount()]);
}, target, param);
param = null;
__test.gc();
assertEq(__test.d3.pendingLoads(), 1, "the load is pending");
assert(__test.waitFor(function () { return calls.length > 0; }, 30000), "the load calls back");
__test.step(1 / 60, 3);
assertEq(calls.length, 1, "once");
assert(calls[0][0] instanceof jsb.Sprite3D && calls[0][3] === 1, "with the new sprite");
assertEq(calls[0][1].tag, "kept", "the parameter lived across the collection");
assert(calls[0][2] === target, "this is the target");
assertEq(__test.d3.pendingLoads(), 0, "the record is freed");

// A failed load calls back with null; a throwing callback is reported and its record still freed.
var failed = [];
jsb.Sprite3D.createAsync(TMP + "none.obj", TMP + "tex.png", function (s, p) { failed.push([s, p]); }, null, 7);
__test.scriptLog();
jsb.Sprite3D.createAsync(TMP + "cube.obj", function () { throw new Error("thrown in the load callback"); }, null, 1);
assert(__test.waitFor(function () { return __test.d3.pendingLoads() === 0; }, 30000), "both loads finish");
assertEq(failed, [[null, 7]], "a failed load gives null");
assert(__test.scriptLog().indexOf("thrown in the load callback") >= 0, "the exception is reported");

// ---- a skinned model: an attach node follows its animated bone ----
var rigged = {version: 1,
    meshes: [{id: "m", attributes: ["position", "blendweight", "blendindex"],
              vertices: [0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,  1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,  0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0],
              parts: [{id: "p", indices: [0, 1, 2]}]}],
    nodes: [{id: "bone", parts: [{mesh: "m", part: "p"}],
             skin: {bones: ["bone"], bindPoses: [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]]}}],
    animations: [{id: "walk", length: 1, bones: [{bone: "bone",
        translation: [[0, 0, 0, 0], [1, 2, 0, 0]],
        rotation: [[0, 0, 0, 0, 1], [1, 0, 0, 1, 0]]}]}]};
__test.writeFile(TMP + "rigged.json", JSON.stringify(rigged));
var sprite = jsb.Sprite3D.create(TMP + "rigged.json");
assert(sprite && sprite.getSkeleton() instanceof jsb.Skeleton3D, "a skinned sprite has a skeleton");
assertEq(sprite.getSkeleton().getBoneCount(), 1);
var attach = sprite.getAttachNode("bone");
assert(attach instanceof jsb.AttachNode, "an attach node for the bone");
assertEq(sprite.getAttachNode("no bone"), null);
var anim = jsb.Animation3D.create(TMP + "rigged.json");
assert(anim instanceof jsb.Animation3D && near(anim.getDuration(), 1), "the animation, 1 s");
assertEq(jsb.Animation3D.create(TMP + "rigged.json", "run"), null, "no animation of that name");
assertEq(anim.getBoneCurveByName("other"), null);
var scene = new cc.Scene();
scene.addChild(sprite);
var director = cc.Director.getInstance();
if (director.getRunningScene()) director.replaceScene(scene);
else director.runWithScene(scene);
__test.step(0);

function attachAt(animate, seconds) {
    sprite.stopAllActions();
    sprite.runAction(animate);
    __test.step(0);
    __test.step(seconds);
    var m = attach.getNodeToParentTransform3D();
    return {x: m[12], y: m[13], z: m[14], m: m};
}
jsb.Animate3D.setTransitionTime(0);
var half = attachAt(jsb.Animate3D.create(anim), 0.5);
assert(nearVec(half, 1, 0, 0, 0.02), "halfway between the keys at half time: " + JSON.stringify(half));
// Rotation halfway from none to 180 degrees about z (slerp): 90 degrees.
assert(near(half.m[0], 0, 0.03) && near(half.m[1], 1, 0.03), "slerped rotation: " + JSON.stringify(half.m));
var fast = jsb.Animate3D.create(anim);
fast.setSpeed(2);
assertEq(fast.getSpeed(), 2);
assert(near(fast.getDuration(), 0.5), "speed 2 halves the duration");
assert(nearVec(attachAt(fast, 0.25), 1, 0, 0, 0.02), "halfway after a quarter second at speed 2");
var frames = jsb.Animate3D.createWithFrames(anim, 0, 10);
assert(near(frames.getDuration(), 1 / 3, 1e-4), "frames 0-10 at 30 fps last 1/3 s");
assertEq(jsb.Animate3D.createWithFrames(anim, 0, 15, 15).getDuration(), 1, "frames 0-15 at 15 fps");
var ranged = jsb.Animate3D.create(anim, 0.5, 0.5);
assert(nearVec(attachAt(ranged, 0), 1, 0, 0, 0.02), "a range starts at its from-time");

// Key-frame user info is sent as an event.
var events = 0;
var listener = cc.EventListenerCustom.create("Animate3DDisplayedNotification", function () { ++events; });
director.getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
var keyed = jsb.Animate3D.create(anim);
keyed.setKeyFrameUserInfo(15, {name: "step"});
attachAt(keyed, 0.6);
assertEq(events, 1, "the key frame's event");
director.getEventDispatcher().removeListener(listener);

// Weight, quality and the transition time.
var a3 = jsb.Animate3D.create(anim);
a3.setWeight(0.5);
assertEq(a3.getWeight(), 0.5);
a3.setQuality(1);
assertEq(a3.getQuality(), 1);
jsb.Animate3D.setTransitionTime(0.1);
assert(near(jsb.Animate3D.getTransitionTime(), 0.1));
jsb.Animate3D.setTransitionTime(0);
sprite.stopAllActions();

// ---- bundles and the cache lose their natives when the engine frees them ----
var made = jsb.Bundle3D.createBundle();
assert(made instanceof jsb.Bundle3D && made.__cppCreated !== undefined, "an engine bundle");
assert(made.load(TMP + "cube.obj"), "it loads");
jsb.Bundle3D.destroyBundle(made);
assert(!__test.d3.hasNative(made), "destroyBundle unties the object");
assertThrows(function () { made.load(TMP + "cube.obj"); }, "js_engine_3d_Bundle3D_load : Invalid Native Object");
var own = new jsb.Bundle3D();
jsb.Bundle3D.destroyBundle(own);
assert(!__test.d3.hasNative(own), "a script-made bundle too");
own = null;
__test.gc();  // its finalizer finds no native: nothing is freed twice
jsb.Bundle3D.destroyBundle(null);
var dropped = new jsb.Bundle3D();
dropped = null;
__test.gc();  // a script-made bundle is freed by its finalizer

// An object of the cache that nothing holds may be collected; a later getInstance still works.
(function () { jsb.Sprite3DCache.getInstance().removeSprite3DData("none"); })();
__test.gc();
__test.gc();
var cache = jsb.Sprite3DCache.getInstance();
assert(cache === jsb.Sprite3DCache.getInstance(), "one cache object");
cache.removeSprite3DData(TMP + "cube.obj");
jsb.Sprite3DCache.destroyInstance();
assert(!__test.d3.hasNative(cache), "destroyInstance unties the cache's object");
assertThrows(function () { cache.removeAllSprite3DData(); },
             "js_engine_3d_Sprite3DCache_removeAllSprite3DData : Invalid Native Object");
var again = jsb.Sprite3DCache.getInstance();
assert(again !== cache && __test.d3.hasNative(again), "a new cache, a new object");
again.removeAllSprite3DData();

// ---- the natives' forms and messages ----
var s = jsb.Sprite3D.create(TMP + "cube.obj");
s.genMaterial();
s.genMaterial(true);
s.setTexture(null);
s.setTexture(5);
s.setMaterial(null);
s.setMaterial(null, 0);
assertEq(jsb.AttachNode.create(null) instanceof jsb.AttachNode, true, "an attach node for no bone");
var MESSAGES = [
    [function () { s.genMaterial(1, 2); }, "js_engine_3d_Sprite3D_genMaterial : wrong number of arguments: 2, was expecting 0"],
    [function () { jsb.Sprite3D.create("a", "b", "c"); }, "js_engine_3d_Sprite3D_create : wrong number of arguments"],
    [function () { s.loadFromFile(1, 2, 3, 4); }, "js_engine_3d_Sprite3D_loadFromFile : Error processing arguments"],
    [function () { s.loadFromFile(1, 2, 3); }, "js_engine_3d_Sprite3D_loadFromFile : wrong number of arguments: 3, was expecting 4"],
    [function () { s.createNode(1, {}, 3, 4); }, "Invalid Native Object"],
    [function () { s.setTexture({}); }, "Invalid Native Object"],
    [function () { s.setMaterial(5); }, "js_engine_3d_Sprite3D_setMaterial : wrong number of arguments"],
    [function () { s.getAABB(1); }, "wrong number of arguments"],
    [function () { jsb.Sprite3D.prototype.getAABB.call({}); }, "js_engine_Sprite3D_getAABB : Invalid Native Object"],
    [function () { s.getMeshByIndex(0).getMeshVertexAttribute(); },
     "js_engine_3d_Mesh_getMeshVertexAttribute : wrong number of arguments: 0, was expecting 1"],
    [function () { jsb.Mesh.prototype.getMeshVertexAttribute.call({}, 0); },
     "js_engine_3d_Mesh_getMeshVertexAttribute : Invalid Native Object"],
    [function () { jsb.Sprite3D.createAsync("a", 1, 2); }, "wrong number of arguments"],
    [function () { jsb.Sprite3D.createAsync("a", "b", 1, 2, 3, 4); }, "wrong number of arguments"],
    [function () { jsb.Animation3D.create(); }, "js_engine_3d_Animation3D_create : wrong number of arguments"],
    [function () { jsb.Bundle3D.getTrianglesList(); }, "wrong number of arguments"],
    [function () { jsb.Animate3D.createWithFrames(anim, 0, 10, NaN); },
     "js_engine_3d_Animate3D_createWithFrames : Error processing arguments"],
    [function () { jsb.Animate3D.create(anim, 1); }, "js_engine_3d_Animate3D_create : wrong number of arguments"],
    [function () { jsb.Animate3D.create(5); }, "js_engine_3d_Animate3D_create : wrong number of arguments"],
    [function () { a3.init(anim, 0, NaN); }, "js_engine_3d_Animate3D_init : wrong number of arguments"],
    [function () { jsb.Animate3D.setTransitionTime(); }, "js_engine_3d_Animate3D_setTransitionTime : wrong number of arguments"],
    [function () { new jsb.Bundle3D().loadNodes(1); }, "js_engine_3d_Bundle3D_loadNodes : Error processing arguments"],
    [function () { new jsb.Bundle3D().loadNodes(); }, "js_engine_3d_Bundle3D_loadNodes : wrong number of arguments: 0, was expecting 1"],
    [function () { jsb.Bundle3D.destroyBundle(5); }, "js_engine_3d_Bundle3D_destroyBundle : Error processing arguments"],
    [function () { jsb.Bundle3D.destroyBundle({}); }, "Invalid Native Object"],
    [function () { jsb.Bundle3D.loadObj(1, 2, 3, 4); }, "js_engine_3d_Bundle3D_loadObj : Error processing arguments"],
    [function () { anim.init(1); }, "js_engine_3d_Animation3D_init : Error processing arguments"],
    [function () { a3.setKeyFrameUserInfo(1, 5); }, "js_engine_3d_Animate3D_setKeyFrameUserInfo : Error processing arguments"],
];
eachCase(MESSAGES, function (row) { assertThrows(row[0], row[1]); });
// The hand-written natives whose messages name nothing: exactly these texts.
var BARE = [
    [function () { jsb.Sprite3D.createAsync("a"); }, "wrong number of arguments"],
    [function () { jsb.Bundle3D.getTrianglesList(1, 2); }, "wrong number of arguments"],
    [function () { s.getAABB(1); }, "wrong number of arguments"],
    [function () { jsb.Terrain.create(); }, "wrong number of arguments"],
    [function () { jsb.Terrain.prototype.getHeightData.call({}, 1); }, "wrong number of arguments"],
    [function () { jsb.Terrain.create(5); }, "Error processing arguments"],
];
eachCase(BARE, function (row) { assertEq(String(assertThrows(row[0]).message), row[1]); });
scene.removeAllChildren();
})();
