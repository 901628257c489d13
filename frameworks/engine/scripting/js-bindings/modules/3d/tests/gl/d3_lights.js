// Scene light nodes shading a 3D sprite, read back from the window (--gl). A white cube with
// normals is seen from (5, 0, 5): its +z face on the left of the centre, its +x face on the right.
// Each row puts its own lights into the scene and reads one point of each face.
// Own scope.
(function () {
assert(__test.render.gl(), "a GL context (run with --gl)");
var TMP = __test.env.TMP + "/";
var CORNERS = [[-1, -1, -1], [1, -1, -1], [1, 1, -1], [-1, 1, -1], [-1, -1, 1], [1, -1, 1], [1, 1, 1], [-1, 1, 1]];
// Each face: its corners (counter-clockwise seen from outside) and its normal.
var FACES = [[[0, 3, 2, 1], [0, 0, -1]], [[4, 5, 6, 7], [0, 0, 1]], [[0, 1, 5, 4], [0, -1, 0]],
             [[3, 7, 6, 2], [0, 1, 0]], [[0, 4, 7, 3], [-1, 0, 0]], [[1, 2, 6, 5], [1, 0, 0]]];
var obj = "mtllib white.mtl\nusemtl white\n";
CORNERS.forEach(function (c) { obj += "v " + c.join(" ") + "\n"; });
FACES.forEach(function (f) { obj += "vn " + f[1].join(" ") + "\n"; });
FACES.forEach(function (f, n) {
    obj += "f " + f[0].map(function (i) { return (i + 1) + "//" + (n + 1); }).join(" ") + "\n";
});
__test.writeFile(TMP + "lit_cube.obj", obj);
__test.writeFile(TMP + "white.mtl", "newmtl white\nKd 1 1 1\n");

var director = cc.Director.getInstance();
var scene = new cc.Scene();
var size = director.getWinSize();
var camera = cc.Camera.createPerspective(60, size.width / size.height, 0.1, 1000);
camera.setCameraFlag(2);
camera.setPosition3D({x: 5, y: 0, z: 5});
camera.lookAt({x: 0, y: 0, z: 0}, {x: 0, y: 1, z: 0});
scene.addChild(camera);
var cube = jsb.Sprite3D.create(TMP + "lit_cube.obj");
assert(cube, "the cube loads");
cube.setCameraMask(2);
scene.addChild(cube);
if (director.getRunningScene()) director.replaceScene(scene);
else director.runWithScene(scene);
var win = __test.render.frame(1 / 60);
__test.render.frame(1 / 60);
// 0.15 of the half height off the centre: (0.242, 0, 1) on the +z face, (1, 0, 0.242) on the +x face.
var cx = Math.floor(win.width / 2), cy = Math.floor(win.height / 2);
var off = Math.round(0.15 * win.height / 2);
var Z = 0.242;
function faces() {
    __test.render.frame(1 / 60);
    var left = __test.render.framePixel(cx - off, cy), right = __test.render.framePixel(cx + off, cy);
    return {left: left.slice(0, 3), right: right.slice(0, 3)};
}
function near(got, want, what) {
    var ok = got.every(function (v, i) { return Math.abs(v - want[i]) <= 4; });
    assert(ok, what + ": " + got + " (expected about " + want + ")");
}
function grey(v) { return [v, v, v]; }
var WHITE = {r: 255, g: 255, b: 255};

// Without light nodes the fixed direction (-1, -1, -1) shades both faces alike: 0.4 + 0.6 / sqrt(3).
var UNLIT = grey(Math.round(255 * (0.4 + 0.6 / Math.sqrt(3))));
near(faces().left, UNLIT, "no lights: the +z face keeps the old look");
near(faces().right, UNLIT, "no lights: the +x face keeps the old look");

function dir(colour) { return cc.DirectionLight.create({x: -1, y: 0, z: 0}, colour || WHITE); }
function with_(light, f) { f(light); return light; }
var ROWS = [
    {what: "a light along -x lights the +x face only", lights: function () { return [dir()]; },
     left: grey(0), right: grey(255)},
    {what: "a coloured light tints its face, ambient the other",
     lights: function () { return [dir({r: 255, g: 128, b: 0}), cc.AmbientLight.create({r: 0, g: 0, b: 64})]; },
     left: [0, 0, 64], right: [255, 128, 64]},
    {what: "intensity scales the colour",
     lights: function () { return [with_(dir(), function (l) { l.setIntensity(0.5); })]; },
     left: grey(0), right: grey(128)},
    {what: "a light whose flag the mesh's mask excludes leaves it dark", mask: 1,
     lights: function () { return [with_(dir(), function (l) { l.setLightFlag(2); })]; },
     left: grey(0), right: grey(0)},
    {what: "... and only the ambient light its mask takes", mask: 1,
     lights: function () {
         return [with_(dir(), function (l) { l.setLightFlag(2); }), cc.AmbientLight.create({r: 64, g: 64, b: 64}),
                 with_(cc.AmbientLight.create({r: 0, g: 90, b: 0}), function (l) { l.setLightFlag(4); })];
     },
     left: grey(64), right: grey(64)},
    {what: "a mask sharing a bit with the flag takes the light", mask: 3,
     lights: function () { return [with_(dir(), function (l) { l.setLightFlag(2); })]; },
     left: grey(0), right: grey(255)},
    {what: "a disabled light has no effect", unlitLook: true,
     lights: function () { return [with_(dir(), function (l) { l.setEnabled(false); })]; },
     left: UNLIT, right: UNLIT},
    {what: "a disabled light beside an ambient one adds nothing",
     lights: function () {
         return [with_(dir(), function (l) { l.setEnabled(false); }), cc.AmbientLight.create({r: 64, g: 64, b: 64})];
     },
     left: grey(64), right: grey(64)},
    // 2 from the +x face's point: 1 - 2 / 10 of the light; the +z face looks away from it.
    {what: "a point light within range", lights: function () {
        return [cc.PointLight.create({x: 3, y: 0, z: Z}, WHITE, 10)];
    }, left: grey(0), right: grey(204)},
    {what: "a point light out of range", lights: function () {
        return [cc.PointLight.create({x: 3, y: 0, z: Z}, WHITE, 1.5)];
    }, left: grey(0), right: grey(0)},
    {what: "a point light placed by its parent", lights: function () {
        var holder = new cc.Node();
        holder.setPosition3D({x: 3, y: 0, z: 0});
        holder.addChild(cc.PointLight.create({x: 0, y: 0, z: Z}, WHITE, 10));
        return [holder];
    }, left: grey(0), right: grey(204)},
    {what: "a spot light aimed at the point", lights: function () {
        return [cc.SpotLight.create({x: -1, y: 0, z: 0}, {x: 3, y: 0, z: Z}, WHITE, 0.3, 0.4, 10)];
    }, left: grey(0), right: grey(204)},
    // From (3, 0, -2) the point is 0.84 rad off the axis: outside a 0.4 cone, inside a 1.2 one
    // (distance 3.0, so 0.7 of the light, at 2 / 3.0 to the face's normal).
    {what: "a point outside the spot's cone stays dark", lights: function () {
        return [cc.SpotLight.create({x: -1, y: 0, z: 0}, {x: 3, y: 0, z: -2}, WHITE, 0.3, 0.4, 10)];
    }, left: grey(0), right: grey(0)},
    {what: "a wider cone takes it", lights: function () {
        return [cc.SpotLight.create({x: -1, y: 0, z: 0}, {x: 3, y: 0, z: -2}, WHITE, 1.0, 1.2, 10)];
    }, right: grey(Math.round(255 * (1 - Math.sqrt(4 + Math.pow(2 + Z, 2)) / 10) * 2 /
                              Math.sqrt(4 + Math.pow(2 + Z, 2))))},
    {what: "a light turned with its parent", lights: function () {
        var holder = new cc.Node();
        holder.setRotation3D({x: 0, y: 90, z: 0});
        holder.addChild(cc.DirectionLight.create({x: 1, y: 0, z: 0}, WHITE));
        return [holder];
    }, left: grey(255), right: grey(0)},
    // Eight lights per draw: ten of 20 add up to 160, not 200.
    {what: "lights past the per-draw cap are left out", lights: function () {
        var l = [];
        for (var i = 0; i < 10; i++) l.push(dir({r: 20, g: 20, b: 20}));
        return l;
    }, left: grey(0), right: grey(160)},
];

ROWS.forEach(function (row) {
    cube.setLightMask(row.mask === undefined ? 0xFFFFFFFF : row.mask);
    var rig = new cc.Node();
    row.lights().forEach(function (l) { rig.addChild(l); });
    scene.addChild(rig);
    var got = faces();
    if (row.left) near(got.left, row.left, row.what + " (+z face)");
    near(got.right, row.right, row.what + " (+x face)");
    scene.removeChild(rig);
});

// A light switched off and on in place, and one taken out of the scene.
cube.setLightMask(0xFFFFFFFF);
var sun = dir();
scene.addChild(sun);
near(faces().right, grey(255), "on");
sun.setEnabled(false);
near(faces().right, UNLIT, "switched off: the look without lights");
sun.setEnabled(true);
sun.setColor({r: 0, g: 255, b: 0});
near(faces().right, [0, 255, 0], "on again, recoloured");
scene.removeChild(sun);
near(faces().right, UNLIT, "taken out");
})();
