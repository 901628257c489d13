// The demo game where frames come slowly (--gl, root demo/): each frame's step is long, yet the hero
// running over a gem takes it, and the falling cubes of the 3D scene stay on their slab.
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

// ---- the hero runs right at 320 points a second, in frames of 0.3 s: 96 points a step ----
show(PlayScene.create());
var hero = PlayScene.nodes.hero, state = PlayScene.nodes.state;
var start = PlayScene.layout.start, gem = PlayScene.layout.firstGems[0];
assertEq([hero.getPositionX(), hero.getPositionY()], [start.x, start.y], "the hero at its start");
assertEq([gem[1], gem[0] - start.x], [start.y, 150], "the first gem straight to its right");
__test.input.key(GameKit.KEY.RIGHT, true);
// 300, 396, 492: no step ends within reach of the gem at 450, the path over one goes through it.
__test.render.frame(0.3);
__test.render.frame(0.3);
__test.input.key(GameKit.KEY.RIGHT, false);
__test.render.frame(1 / 60);
assert(hero.getPositionX() > gem[0], "the hero ran past the gem's place: " + hero.getPositionX());
assertEq(state.score, 10, "the gem on its path is taken");
assertEq(state.gemsTaken, 1);

// ---- the 3D scene in frames of 0.25 s: a cube falls 7 units onto the slab ----
var blocks = GameExtras.scenes.blocks();
show(blocks);
for (var i = 0; i < 40; ++i) __test.render.frame(0.25);
var cubes = blocks.blocks.cubes;
assertEq(cubes.length, GameExtras.blocks.most, "every cube dropped");
cubes.forEach(function (cube, k) {
    var at = cube.getPosition3D();
    assert(at.y > 0, "cube " + k + " on the slab, not through it: " + JSON.stringify(at));
});
})();
