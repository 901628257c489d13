// 3D drawing read back from the window (--gl): a red cube drawn with the depth test, a sky box
// whose faces fill the background, and a terrain lit from above, all seen by a perspective camera.
// Own scope.
(function () {
assert(__test.render.gl(), "a GL context (run with --gl)");
var FIX = __test.env.FIXTURES + "/", TMP = __test.env.TMP + "/";
var CORNERS = [[-1, -1, -1], [1, -1, -1], [1, 1, -1], [-1, 1, -1], [-1, -1, 1], [1, -1, 1], [1, 1, 1], [-1, 1, 1]];
var QUADS = [[0, 3, 2, 1], [4, 5, 6, 7], [0, 1, 5, 4], [3, 7, 6, 2], [0, 4, 7, 3], [1, 2, 6, 5]];
var obj = "mtllib cube.mtl\nusemtl red\n";
CORNERS.forEach(function (c) { obj += "v " + c.join(" ") + "\n"; });
QUADS.forEach(function (q) { obj += "f " + q.map(function (i) { return i + 1; }).join(" ") + "\n"; });
__test.writeFile(TMP + "cube.obj", obj);
__test.writeFile(TMP + "cube.mtl", "newmtl red\nKd 1 0 0\n");

var director = cc.Director.getInstance();
function show(scene) {
    if (director.getRunningScene()) director.replaceScene(scene);
    else director.runWithScene(scene);
    __test.render.frame(1 / 60);
}
// A perspective camera at the eye looking at the centre; the window's centre is the view's.
function sceneWithCamera(eye, centre) {
    var scene = new cc.Scene();
    var size = director.getWinSize();
    var camera = cc.Camera.createPerspective(60, size.width / size.height, 0.1, 1000);
    camera.setCameraFlag(2);
    camera.setPosition3D(eye);
    camera.lookAt(centre, {x: 0, y: 1, z: 0});
    scene.addChild(camera);
    return scene;
}
var size = __test.render.frame(1 / 60);
var cx = Math.floor(size.width / 2), cy = Math.floor(size.height / 2);
function px(x, y) { return __test.render.framePixel(x, y); }
function isRed(p) { return p && p[0] > 150 && p[1] < 60 && p[2] < 60; }

// ---- the cube ----
var scene = sceneWithCamera({x: 0, y: 0, z: 10}, {x: 0, y: 0, z: 0});
var cube = jsb.Sprite3D.create(TMP + "cube.obj");
assert(cube, "the cube loads");
cube.setCameraMask(2);
scene.addChild(cube);
show(scene);
__test.render.frame(1 / 60);
assert(isRed(px(cx, cy)), "the cube's red at the centre: " + px(cx, cy));
// A cube of side 2 at distance 9 from the eye, 60 degrees of view: about 1/4.5 of the height.
var half = size.height / 2 * (1 / 9) / Math.tan(Math.PI / 6);
assert(isRed(px(cx, Math.round(cy + half * 0.8))), "red inside its edge");
assert(!isRed(px(cx, Math.round(cy + half * 1.4))), "not red beyond it: " + px(cx, Math.round(cy + half * 1.4)));
assert(!isRed(px(5, 5)), "the corner is background");

// ---- the sky box behind it: each face one colour, the one ahead fills the background ----
var F = ["px", "nx", "py", "ny", "pz", "nz"].map(function (f) { return FIX + "sky_" + f + ".png"; });
var sky = jsb.Skybox.create(F[0], F[1], F[2], F[3], F[4], F[5]);
assert(sky, "the sky box");
sky.setCameraMask(2);
scene.addChild(sky);
__test.render.frame(1 / 60);
var corner = px(5, 5);
assert(corner && corner[3] === 255 && (corner[0] + corner[1] + corner[2]) > 30, "the sky fills the corner: " + corner);
assert(isRed(px(cx, cy)), "the cube stays in front of the sky");
var skyColour = corner;
cube.setVisible(false);
__test.render.frame(1 / 60);
assertEq(px(cx, cy).slice(0, 3), skyColour.slice(0, 3), "without the cube the sky face shows at the centre too");
scene.removeChild(sky);
scene.removeChild(cube);

// ---- billboards turn to the camera: seen from the side of its plane, the quad still shows its face ----
function isGreen(p) { return p && p[1] > 150 && p[0] < 60 && p[2] < 60; }
// The camera on the x axis: a quad in the x-y plane would be edge-on to it.
var bbScene = sceneWithCamera({x: 10, y: 0, z: 0}, {x: 0, y: 0, z: 0});
var board = jsb.BillBoard.create(FIX + "sky_py.png");  // 4 x 4, green
board.setScale(0.5);
board.setCameraMask(2);
bbScene.addChild(board);
show(bbScene);
__test.render.frame(1 / 60);
assert(isGreen(px(cx, cy)), "the billboard faces the camera: " + px(cx, cy));
board.setMode(1);
__test.render.frame(1 / 60);
assert(isGreen(px(cx, cy)), "so does one facing the view plane");
board.setVisible(false);
__test.render.frame(1 / 60);
assert(!isGreen(px(cx, cy)), "hidden, nothing: " + px(cx, cy));

// ---- particles: camera-facing quads of the material's texture ----
function isBlue(p) { return p && p[2] > 150 && p[0] < 60 && p[1] < 60; }
__test.writeFile(TMP + "still.pu", "system still\n{\n technique\n {\n  visual_particle_quota 1\n  material blue\n" +
                 "  default_particle_width 2\n  default_particle_height 2\n  renderer Billboard\n" +
                 "  emitter Point\n  {\n   emission_rate 100\n   time_to_live 100\n   velocity 0\n  }\n }\n}\n");
__test.writeFile(TMP + "still.material", "material blue\n{\n texture " + FIX + "sky_pz.png\n scene_blend alpha_blend\n}\n");
var ps = jsb.PUParticleSystem3D.create(TMP + "still.pu");
assert(ps, "the system loads");
ps.setCameraMask(2);
bbScene.addChild(ps);
ps.startParticleSystem();
__test.render.frame(1 / 60);
__test.render.frame(1 / 60);
assertEq(ps.getAliveParticleCount(), 1, "one particle");
assert(isBlue(px(cx, cy)), "the particle's quad faces the camera at the side: " + px(cx, cy));
ps.stopParticleSystem();
__test.render.frame(1 / 60);
assert(!isBlue(px(cx, cy)), "stopped: nothing drawn: " + px(cx, cy));

// ---- a terrain seen from above: lit ground fills the view's lower part ----
var terrainScene = sceneWithCamera({x: 0, y: 12, z: 12}, {x: 0, y: 0, z: 0});
var terrain = jsb.Terrain.create({heightMap: FIX + "hill.png", alphaMap: "", chunkSize: {width: 4, height: 4},
                                  mapHeight: 3, mapScale: 2, detailMap: []});
assert(terrain, "the terrain");
terrain.setCameraMask(2);
terrainScene.addChild(terrain);
show(terrainScene);
__test.render.frame(1 / 60);
var ground = px(cx, cy);
assert(ground && ground[3] === 255 && (ground[0] + ground[1] + ground[2]) > 60, "the lit terrain at the centre: " + ground);
var top = px(cx, size.height - 3);
assert(String(top) !== String(ground), "the sky above the horizon is not ground: " + top + " / " + ground);
assertEq(__test.d3.chunkLODs(terrain), [0, 0, 0, 0], "four chunks drawn, near: full detail");
// Levels of detail by distance: the camera is about 17 away; neighbours differ by one at most.
terrain.setLODDistance(1, 2, 3);
__test.render.frame(1 / 60);
var lods = __test.d3.chunkLODs(terrain);
assert(lods.every(function (l) { return l === 3; }), "far chunks at the lowest detail: " + lods);
terrain.setLODDistance(16, 100, 200);
__test.render.frame(1 / 60);
lods = __test.d3.chunkLODs(terrain);
assert(lods.indexOf(0) >= 0 && lods.indexOf(1) >= 0, "the near chunks full, the far one level down: " + lods);
var lit = px(cx, cy);
assert(lit && lit[3] === 255 && (lit[0] + lit[1] + lit[2]) > 60, "still drawn at lower detail: " + lit);
})();
