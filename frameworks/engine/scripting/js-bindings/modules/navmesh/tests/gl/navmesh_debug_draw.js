// The navigation mesh drawn for a scene's debug camera (--gl): its walkable polygons tint the
// picture where the level is, not over the gap between the platforms, and only while enabled.
// Own scope.
(function () {
assert(__test.render.gl(), "a GL context (run with --gl)");
var DIR = __test.env.BUILD_FIXTURES + "/navmesh/";
var mesh = jsb.NavMesh.create(DIR + "level.bin", DIR + "level.links");
assert(mesh, "the level loads");
var director = cc.Director.getInstance();
var scene = new cc.Scene();
var size = director.getWinSize();
// Looking straight down at the two platforms (x from -20 to -1 and 1 to 20).
var camera = cc.Camera.createPerspective(60, size.width / size.height, 0.1, 1000);
camera.setCameraFlag(2);
camera.setPosition3D({x: 0, y: 30, z: 0.001});
camera.lookAt({x: 0, y: 0, z: 0}, {x: 0, y: 0, z: -1});
scene.addChild(camera);
scene.setNavMesh(mesh);
scene.setNavMeshDebugCamera(camera);
if (director.getRunningScene()) director.replaceScene(scene);
else director.runWithScene(scene);
var frame = __test.render.frame(1 / 60);
var cx = Math.floor(frame.width / 2), cy = Math.floor(frame.height / 2);
function tinted(p) { return p && p[2] > 60 && p[2] > p[0] + 40; }
function px(x, y) { return __test.render.framePixel(x, y); }
// x = -10 and x = 10 on the ground: a quarter of the way in from each side at this height.
var left = Math.round(cx - frame.width / 4), right = Math.round(cx + frame.width / 4);

assertEq(mesh.isDebugDrawEnabled(), false);
__test.render.frame(1 / 60);
assert(!tinted(px(left, cy)), "nothing drawn while disabled: " + px(left, cy));
mesh.setDebugDrawEnable(true);
assertEq(mesh.isDebugDrawEnabled(), true);
__test.render.frame(1 / 60);
assert(tinted(px(left, cy)) && tinted(px(right, cy)), "both platforms tinted: " + px(left, cy) + " / " + px(right, cy));
assert(!tinted(px(cx, cy)), "not the gap between them: " + px(cx, cy));
scene.setNavMeshDebugCamera(null);
__test.render.frame(1 / 60);
assert(!tinted(px(left, cy)), "without a debug camera, nothing: " + px(left, cy));
scene.setNavMesh(null);
})();
