// The demo game's optional parts (--gl, root demo/): without their modules they add nothing to the
// title; with a module there (a small stand-in here, defined by the test) its part joins the menu and
// its scene runs; a module that throws leaves its part off with a log line and the scene still shows.
// The skeleton module is the real one: its companion is read back from the window; so are the 3D
// and 3D physics modules, whose cubes fall onto the ground slab.
// Own scope.
(function () {
assert(__test.render.gl(), "a GL context (run with --gl)");
require("src/demo_scene.js");
require("src/game_kit.js");
require("src/game_extras.js");
require("src/title_scene.js");
require("src/settings_scene.js");
require("src/play_scene.js");
var director = cc.Director.getInstance();
function show(scene) {
    if (director.getRunningScene())
        director.replaceScene(scene);
    else
        director.runWithScene(scene);
    for (var i = 0; i < 3; ++i) __test.render.frame(1 / 60);
}
function menuTexts(scene) {
    var texts = [];
    scene.getChildren().forEach(function (child) {
        if (!(child instanceof cc.Menu)) return;
        child.getChildren().forEach(function (item) { texts.push(item.getString ? item.getString() : "?"); });
    });
    return texts;
}

// ---- no optional module: nothing joins (the build's own modules are put aside meanwhile) ----
var realUi = globalThis.ccui, realCp = globalThis.cp;
var real3D = {Sprite3D: jsb.Sprite3D, Physics3DWorld: jsb.Physics3DWorld, PhysicsSprite3D: jsb.PhysicsSprite3D};
delete globalThis.ccui;
delete globalThis.cp;
delete jsb.Sprite3D;
delete jsb.Physics3DWorld;
assertEq(GameExtras.uiPresent(), false, "no UI module");
assertEq(GameExtras.blocksPresent(), false, "no 3D modules");
assertEq(GameExtras.physicsPresent(), false, "no physics module");
assertEq(GameExtras.titleItems().length, 0, "no extra menu items");
var title = TitleScene.create();
show(title);
__test.log();

// ---- last scores, as the play scene notes them at the end of a round ----
GameKit.save("last", "");
[30, 0, 120, 50, 70, 10].forEach(function (s) { GameExtras.noteScore(s); });
assertEq(GameExtras.lastScores(), [10, 70, 50, 120, 0], "the last five, newest first");

// ---- a physics module: bodies fall under gravity (no collisions in this stand-in) ----
var made = {bodies: [], shapes: [], steps: 0};
function Vect(x, y) { return {x: x, y: y}; }
var fake = {
    Space: function () {
        var gravity = Vect(0, 0);
        this.setGravity = function (g) { gravity = g; };
        this.getStaticBody = function () { return {isStatic: true}; };
        this.addShape = function (s) { made.shapes.push(s); return s; };
        this.removeShape = function (s) { made.shapes.splice(made.shapes.indexOf(s), 1); };
        this.addBody = function (b) { made.bodies.push(b); return b; };
        this.removeBody = function (b) { made.bodies.splice(made.bodies.indexOf(b), 1); };
        this.step = function (dt) {
            made.steps += 1;
            made.bodies.forEach(function (b) {
                b.v = Vect(b.v.x + gravity.x * dt, b.v.y + gravity.y * dt);
                b.p = Vect(b.p.x + b.v.x * dt, b.p.y + b.v.y * dt);
                b.a += 0.5 * dt;
            });
        };
    },
    Body: function (mass, moment) {
        assert(mass > 0 && moment > 0, "a body with mass and moment: " + mass + ", " + moment);
        this.p = Vect(0, 0);
        this.v = Vect(0, 0);
        this.a = 0;
        this.setPosition = function (p) { this.p = Vect(p.x, p.y); };
        this.getPosition = function () { return Vect(this.p.x, this.p.y); };
        this.getAngle = function () { return this.a; };
    },
    Shape: function () {
        this.setFriction = function () {};
        this.setElasticity = function () {};
    },
    momentForCircle: function (m, r1, r2) { return m * (r1 * r1 + r2 * r2) / 2; },
    momentForBox: function (m, w, h) { return m * (w * w + h * h) / 12; },
};
fake.CircleShape = fake.Shape;
fake.SegmentShape = fake.Shape;
fake.PolyShape = fake.Shape;
globalThis.cp = fake;
assertEq(GameExtras.physicsPresent(), true, "the physics module is seen");
assertEq(GameExtras.titleItems().map(function (i) { return i.text; }), ["Vật lý"], "its menu item");
// Shown, as the game shows every scene it makes (a node whose actions never ran on stage stays with
// the action manager).
title = TitleScene.create();
show(title);
assert(menuTexts(title).indexOf("Vật lý") >= 0, "the title's menu has it: " + menuTexts(title));
var physics = GameExtras.scenes.physics();
show(physics);
for (var i = 0; i < 90; ++i) __test.render.frame(1 / 60);
assert(made.steps >= 90, "the space steps every frame: " + made.steps);
assert(made.bodies.length >= 2, "bodies dropped: " + made.bodies.length);
var body = made.bodies[0], p = body.getPosition();
assert(p.y < 660, "the first body fell: " + p.y);
var follower = physics.getChildren().filter(function (c) {
    return c instanceof cc.Sprite && Math.abs(c.getPositionX() - p.x) < 0.5 && Math.abs(c.getPositionY() - p.y) < 0.5;
});
assertEq(follower.length, 1, "a sprite stands where the body is");
// Bodies that leave the screen are taken out of the space.
for (i = 0; i < 240; ++i) __test.render.frame(1 / 60);
assert(made.bodies.indexOf(body) < 0, "the first body left the space once out of sight");

// A module that throws: the part is off, said in the log, and the scene still shows.
fake.Space = function () { throw new Error("no space today"); };
__test.log();
physics = GameExtras.scenes.physics();
show(physics);
assert(__test.log().some(function (l) { return l.indexOf("the physics scene is off: Error: no space today") >= 0; }),
       "the log says why");
assert(physics.getChildren().length >= 3, "background, slope and back item still there");
delete globalThis.cp;

// ---- a UI module: the panel with the player's name, the last scores and a button ----
var widgets = [];
function widget(kind) {
    var n = new cc.Node();
    n.kind = kind;
    n.text = "";
    n.setString = function (t) { n.text = t; };
    n.getString = function () { return n.text; };
    widgets.push(n);
    return n;
}
var ui = {
    Text: {create: function (text) { var w = widget("text"); w.setString(text); return w; }},
    TextField: {create: function (placeholder) {
        var w = widget("field");
        w.placeholder = placeholder;
        w.setMaxLengthEnabled = function () {};
        w.setMaxLength = function (n) { w.maxLength = n; };
        w.addEventListener = function (f) { w.listener = f; };
        return w;
    }},
    ListView: {create: function () {
        var w = widget("list");
        w.items = [];
        w.setDirection = function () {};
        w.setItemsMargin = function () {};
        w.pushBackCustomItem = function (item) { w.items.push(item); w.addChild(item); };
        return w;
    }},
    Button: {create: function () {
        var w = widget("button");
        w.setTitleText = function (t) { w.title = t; };
        w.setTitleFontSize = function () {};
        w.addClickEventListener = function (f) { w.click = f; };
        return w;
    }},
};
["Text", "TextField", "ListView", "Button"].forEach(function (name) {
    var create = ui[name].create;
    ui[name] = function () {};
    ui[name].create = create;
});
globalThis.ccui = ui;
assertEq(GameExtras.titleItems().map(function (i) { return i.text; }), ["Người chơi"], "the UI panel's menu item");
GameKit.save("name", "Lan");
show(GameExtras.scenes.ui());
function only(kind) {
    var found = widgets.filter(function (w) { return w.kind === kind; });
    assertEq(found.length, 1, "one " + kind);
    return found[0];
}
var field = only("field"), list = only("list"), button = only("button");
assertEq(field.getString(), "Lan", "the kept name in the field");
assertEq(field.maxLength, 16, "names up to 16 characters");
field.setString("Minh");
field.listener(field);
assertEq(GameKit.load("name", ""), "Minh", "a changed name is kept");
assertEq(list.items.map(function (w) { return w.getString(); }),
         ["Ván 1: 10", "Ván 2: 70", "Ván 3: 50", "Ván 4: 120", "Ván 5: 0"], "the last scores listed");
assertEq(button.title, "Xóa kỷ lục", "the button's title");
GameKit.save("best", "120");
widgets = [];
button.click();
assertEq(GameKit.bestScore(), 0, "the best score cleared");
assertEq(GameExtras.lastScores(), [], "the last scores cleared");
for (i = 0; i < 60; ++i) __test.render.frame(1 / 60);
assertEq(only("list").items.map(function (w) { return w.getString(); }), ["Chưa có ván nào"], "an empty list says so");
delete globalThis.ccui;
assertEq(GameExtras.titleItems().length, 0, "gone again without the modules");

// ---- the skeleton module (this build has it): the companion waves on the title ----
assertEq(GameExtras.skeletonPresent(), true, "the skeleton module is seen");
assertEq(GameExtras.titleItems().length, 0, "the companion adds no menu item");
// The window at the game's size, as the game program opens it, so frame pixels are design points.
var view = director.getOpenGLView();
view.setFrameSize(GameKit.WIDTH, GameKit.HEIGHT);
view.setDesignResolutionSize(GameKit.WIDTH, GameKit.HEIGHT, 2);
title = TitleScene.create();
show(title);
var companion = TitleScene.nodes.companion;
assert(companion instanceof sp.SkeletonAnimation, "a skeleton node on the title: " + companion);
assert(companion.getParent() === title, "in the title scene");
var spot = TitleScene.layout.companion;
assertEq([companion.getPositionX(), companion.getPositionY()], [spot.x, spot.y], "its feet where the layout says");
assertEq(companion.getCurrent(0).animation.name, "idle", "standing, waving");
assertEq(companion.getCurrent(0).loop, 1, "over and over");
// Its pixels in the window (the frame is the design size, y up): the magenta robe, and what
// changed between two moments.
function robe(c) { return c && c[0] > 170 && c[1] < 110 && c[2] > 120; }
function companionBox() {
    var box = [];
    for (var y = spot.y - 4; y < spot.y + 150; y += 2)
        for (var x = spot.x - 70; x < spot.x + 80; x += 2) box.push(__test.render.framePixel(x, y));
    return box;
}
function robePixels(box) { return box.filter(robe).length; }
var before = companionBox(), armBefore = companion.findBone("arm_r").rotation;
assert(robePixels(before) > 100, "the companion is drawn: " + robePixels(before) + " robe pixels");
for (i = 0; i < 24; ++i) __test.render.frame(1 / 60);
var after = companionBox(), armAfter = companion.findBone("arm_r").rotation;
assert(robePixels(after) > 100, "still drawn: " + robePixels(after));
var changed = before.filter(function (c, k) { return String(c) !== String(after[k]); }).length;
assert(changed > 40, "the companion moves (" + changed + " pixels changed)");
assert(Math.abs(armAfter - armBefore) > 20, "its right arm waves: " + armBefore + " -> " + armAfter);
// At the right of the menu, clear of its items and of the name.
var box = companion.getBoundingBox();
assert(box.x > 900 && box.y > 150 && box.y + box.height < 400, "clear of the menu and the name: " + JSON.stringify(box));

// ---- in play it trails the hero, walking while it catches up, standing once there ----
var play = PlayScene.create();
show(play);
var pc = PlayScene.nodes.companion, hero = PlayScene.nodes.hero;
assert(pc instanceof sp.SkeletonAnimation, "a companion in play");
assert(pc.getParent() === play && pc.getLocalZOrder() < hero.getLocalZOrder(), "under the hero");
assertEq(pc.getCurrent(0).animation.name, "idle", "standing at the start");
function gap() {
    return Math.sqrt(Math.pow(pc.getPositionX() - (hero.getPositionX() - 56), 2) +
                     Math.pow(pc.getPositionY() - (hero.getPositionY() - 26), 2));
}
assert(gap() < 1, "behind the hero at the start: " + gap());
hero.setPosition(hero.getPositionX() + 200, hero.getPositionY() + 40);
var far = gap();
for (i = 0; i < 10; ++i) __test.render.frame(1 / 60);
assertEq(pc.getCurrent(0).animation.name, "walk", "walking after the hero");
assert(gap() < far - 20, "catching up: " + far + " -> " + gap());
assert(pc.getScaleX() > 0, "facing right, where the hero went");
for (i = 0; i < 90; ++i) __test.render.frame(1 / 60);
assert(gap() <= 0.5, "arrived: " + gap());
assertEq(pc.getCurrent(0).animation.name, "idle", "standing again");

// A skeleton module that throws or cannot read the files: the companion is off, said in the log,
// and the scenes still show.
var realSp = sp;
eachCase([
    ["throws", function () { throw new Error("no bones today"); }, "the companion is off: Error: no bones today"],
    ["null", function () { return null; }, "the companion is off: Error: its skeleton cannot be read"],
], function (row) {
    globalThis.sp = {SkeletonAnimation: {createWithJsonFile: row[1]}};
    __test.log();
    title = TitleScene.create();
    show(title);
    assertEq(TitleScene.nodes.companion, null, row[0] + ": no companion on the title");
    assert(menuTexts(title).indexOf("Chơi") >= 0, row[0] + ": the menu still there");
    play = PlayScene.create();
    show(play);
    assertEq(PlayScene.nodes.companion, null, row[0] + ": no companion in play");
    var said = __test.log().filter(function (l) { return l.indexOf(row[2]) >= 0; });
    assertEq(said.length, 2, row[0] + ": the log says why, once a scene");
});
globalThis.sp = realSp;

// ---- the 3D blocks (this build has the 3D and 3D physics modules): cubes fall onto the ground slab ----
jsb.Sprite3D = real3D.Sprite3D;
jsb.Physics3DWorld = real3D.Physics3DWorld;
assertEq(GameExtras.blocksPresent(), true, "the 3D modules are seen");
assertEq(GameExtras.titleItems().map(function (i) { return i.text; }), ["Khối 3D"], "the 3D scene's menu item");
title = TitleScene.create();
show(title);
assert(menuTexts(title).indexOf("Khối 3D") >= 0, "the title's menu has it: " + menuTexts(title));
__test.log();
var blocks = GameExtras.scenes.blocks();
show(blocks);
assert(!__test.log().some(function (l) { return l.indexOf("is off") >= 0; }), "the 3D scene is on");
assert(blocks.getPhysics3DWorld() instanceof jsb.Physics3DWorld, "a scene with a world of its own");
var camera = blocks.blocks.camera, ground = blocks.blocks.ground;
assert(camera instanceof cc.Camera && camera.getParent() === blocks, "its camera");
assert(ground instanceof jsb.PhysicsSprite3D && ground.getParent() === blocks, "the ground slab");
assert(blocks.getChildren().some(function (c) { return c instanceof cc.DirectionLight; }), "a light");
assertEq(ground.getPosition3D().y, -GameExtras.blocks.slabSize.y / 2, "the slab's top at 0");
assert(blocks.blocks.cubes.length >= 1, "a cube dropped at once: " + blocks.blocks.cubes.length);
var cube = blocks.blocks.cubes[0];
assert(cube instanceof jsb.PhysicsSprite3D && cube.getParent() === blocks, "a physics sprite in the scene");
assert(cube.getCameraMask() === camera.getCameraFlag(), "seen by the 3D camera");
var top = cube.getPosition3D().y;
// The slab, seen from above, fills the middle of the window, and cubes fall into sight from its top:
// what changes over that part of the window while they fall.
function slabBox() {
    var box = [];
    for (var y = 60; y < 620; y += 6)
        for (var x = 200; x < 940; x += 6) box.push(__test.render.framePixel(x, y));
    return box;
}
var middle = __test.render.framePixel(568, 260);
assert(middle && middle[1] > middle[0] && middle[1] > middle[2] && middle[1] > 60,
       "the green slab in the middle: " + middle);
for (i = 0; i < 30; ++i) __test.render.frame(1 / 60);
before = slabBox();
var cubesBefore = blocks.blocks.cubes.length;
for (i = 0; i < 12; ++i) __test.render.frame(1 / 60);
after = slabBox();
changed = before.filter(function (c, k) { return String(c) !== String(after[k]); }).length;
assert(changed > 20, "the cubes move (" + changed + " of " + before.length + " pixels changed)");
assert(cube.getPosition3D().y < top - 1, "the first cube fell: " + top + " -> " + cube.getPosition3D().y);
// Long enough for every cube to be dropped and to land.
for (i = 0; i < 360; ++i) __test.render.frame(1 / 60);
assertEq(blocks.blocks.cubes.length, GameExtras.blocks.most, "every cube dropped, one after another");
assert(cubesBefore < GameExtras.blocks.most, "not all at once: " + cubesBefore);
var rest = cube.getPosition3D();
for (i = 0; i < 30; ++i) __test.render.frame(1 / 60);
var still = cube.getPosition3D();
assert(Math.abs(still.y - rest.y) < 0.01 && Math.abs(still.x - rest.x) < 0.01 && Math.abs(still.z - rest.z) < 0.01,
       "it rests: " + JSON.stringify(rest) + " -> " + JSON.stringify(still));
assert(still.y > 0.45 && still.y < 0.6, "on the slab, above the ground: " + still.y);
assert(!__test.log().some(function (l) { return l.indexOf("rror") >= 0; }), "no errors: " + __test.log());
// Escape goes back to the title.
__test.log();
__test.input.key(GameKit.KEY.ESCAPE, true);
__test.input.key(GameKit.KEY.ESCAPE, false);
for (i = 0; i < 60; ++i) __test.render.frame(1 / 60);
assert(director.getRunningScene() === TitleScene.nodes.scene, "Escape goes back to a new title");
assert(menuTexts(TitleScene.nodes.scene).indexOf("Khối 3D") >= 0, "with the 3D item on it");

// A 3D module that throws: the part is off, said in the log, and the scene still shows with its
// back item.
jsb.PhysicsSprite3D = {create: function () { throw new Error("no blocks today"); }};
__test.log();
blocks = GameExtras.scenes.blocks();
show(blocks);
var said = __test.log().filter(function (l) { return l.indexOf("the 3D scene is off: Error: no blocks today") >= 0; });
assertEq(said.length, 1, "the log says why, once: " + __test.log());
assertEq(blocks.blocks.cubes.length, 0, "no cubes");
assert(blocks.getChildren().some(function (c) { return c instanceof cc.Menu; }), "the back item still there");
for (i = 0; i < 60; ++i) __test.render.frame(1 / 60);
assertEq(blocks.blocks.cubes.length, 0, "none dropped later either");
jsb.PhysicsSprite3D = real3D.PhysicsSprite3D;

// ---- the build's own UI module, where it has one: the panel is made of real widgets ----
if (realUi) {
    globalThis.ccui = realUi;
    if (realCp) globalThis.cp = realCp;
    assert(GameExtras.titleItems().some(function (i) { return i.text === "Người chơi"; }), "the panel's menu item");
    GameKit.save("name", "Lan");
    GameKit.save("last", "");
    [40, 15].forEach(function (s) { GameExtras.noteScore(s); });
    __test.log();
    var panel = GameExtras.scenes.ui();
    show(panel);
    assert(!__test.log().some(function (l) { return l.indexOf("is off") >= 0; }), "the panel is on");
    function ofClass(cls) { return panel.getChildren().filter(function (c) { return c instanceof cls; }); }
    var fields = ofClass(ccui.TextField), lists = ofClass(ccui.ListView), buttons = ofClass(ccui.Button);
    assertEq([fields.length, lists.length, buttons.length], [1, 1, 1], "a field, a list and a button");
    assertEq(fields[0].getString(), "Lan", "the kept name in the field");
    assertEq(lists[0].getItems().map(function (w) { return w.getString(); }), ["Ván 1: 15", "Ván 2: 40"],
             "the last scores listed");
    assertEq(buttons[0].getTitleText(), "Xóa kỷ lục", "the button's title");
    for (i = 0; i < 10; ++i) __test.render.frame(1 / 60);
}

// ---- the build's own physics module, where it has one: boxes and balls fall onto the slope ----
if (realCp) {
    globalThis.cp = realCp;
    __test.log();
    var real = GameExtras.scenes.physics();
    show(real);
    function sprites() {
        return real.getChildren().filter(function (c) { return c instanceof cc.Sprite; });
    }
    for (i = 0; i < 50; ++i) __test.render.frame(1 / 60);
    assert(!__test.log().some(function (l) { return l.indexOf("is off") >= 0; }), "the physics scene is on");
    var first = sprites()[0];
    assert(first, "a body was dropped");
    var y0 = first.getPositionY();
    for (i = 0; i < 20; ++i) __test.render.frame(1 / 60);
    assert(first.getPositionY() < y0 - 5, "it falls: " + y0 + " -> " + first.getPositionY());
    assertEq(sprites().length, 2, "a ball, then a box");
    // More drops, bodies landing and rolling on the slope.
    for (i = 0; i < 240; ++i) __test.render.frame(1 / 60);
    assert(!__test.log().some(function (l) { return l.indexOf("rror") >= 0; }), "no errors: " + __test.log());
}
})();
