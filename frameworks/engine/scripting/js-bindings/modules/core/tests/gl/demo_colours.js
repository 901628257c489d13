// The demo game's colours are the API's 0-255 colours (--gl, root demo/): the physics scene's slope
// is drawn in its earth brown along the line the bodies slide on, the UI panel's heading in gold,
// and no colour written in the demo's scripts is a 0-1 colour.
(function () {
assert(__test.render.gl(), "a GL context (run with --gl)");
require("src/demo_scene.js");
require("src/game_kit.js");
require("src/game_extras.js");
require("src/title_scene.js");
require("src/settings_scene.js");
require("src/play_scene.js");
var director = cc.Director.getInstance();
// The window at the game's size, as the game program opens it, so frame pixels are design points.
var view = director.getOpenGLView();
view.setFrameSize(GameKit.WIDTH, GameKit.HEIGHT);
view.setDesignResolutionSize(GameKit.WIDTH, GameKit.HEIGHT, 2);

// ---- the slope of the physics scene ----
if (GameExtras.physicsPresent()) {
    var scene = GameExtras.scenes.physics();
    if (director.getRunningScene())
        director.replaceScene(scene);
    else
        director.runWithScene(scene);
    // A few frames: the first bodies are still far above the slope.
    for (var i = 0; i < 3; ++i) __test.render.frame(1 / 60);
    var from = {x: 120, y: 420}, to = {x: 900, y: 140};
    function brown(c) {
        return c && Math.abs(c[0] - 140) < 30 && Math.abs(c[1] - 102) < 30 && Math.abs(c[2] - 64) < 30;
    }
    var along = [], off = [];
    for (var k = 1; k < 10; ++k) {
        var x = Math.round(from.x + (to.x - from.x) * k / 10), y = Math.round(from.y + (to.y - from.y) * k / 10);
        along.push(__test.render.framePixel(x, y));
        off.push(__test.render.framePixel(x, y + 40));
    }
    assertEq(along.filter(brown).length, along.length, "the slope is drawn brown along its line: " + JSON.stringify(along));
    assertEq(off.filter(brown).length, 0, "and nowhere above it: " + JSON.stringify(off));
}

// ---- the UI panel's heading, a text widget set to gold ----
if (GameExtras.uiPresent()) {
    director.replaceScene(GameExtras.scenes.ui());
    for (i = 0; i < 3; ++i) __test.render.frame(1 / 60);
    var gold = 0, white = 0;
    for (var y = 535; y < 585; y += 2) {
        for (var x = 440; x < 700; x += 2) {
            var c = __test.render.framePixel(x, y);
            if (c[0] > 200 && c[1] > 170 && c[2] < 110) gold += 1;
            if (c[0] > 200 && c[1] > 200 && c[2] > 200) white += 1;
        }
    }
    assert(gold > 100 && white < 10, "the heading is gold: " + gold + " gold and " + white + " white pixels");
}

// ---- colours written in the demo's scripts ----
var files = cc.FileUtils.getInstance();
var scripts = files.listFiles(files.getDefaultResourceRootPath() + "src/").filter(function (f) { return /\.js$/.test(f); });
scripts.push("main.js");
assert(scripts.length > 3, "the demo's scripts: " + scripts);
var colour = /\{\s*r\s*:\s*([^,{}]+),\s*g\s*:\s*([^,{}]+),\s*b\s*:\s*([^,{}]+?)\s*(?:,\s*a\s*:\s*([^,{}]+?)\s*)?\}/g;
var seen = 0, wrong = [];
scripts.forEach(function (file) {
    var text = files.getStringFromFile(file);
    assert(text.length > 0, "read " + file);
    var m;
    colour.lastIndex = 0;
    while ((m = colour.exec(text))) {
        seen += 1;
        var parts = m.slice(1).filter(function (p) { return p !== undefined && /^[0-9.]+$/.test(p.trim()); });
        var fraction = parts.some(function (p) { return p.indexOf(".") >= 0; });
        var unitAlpha = m[4] !== undefined && m[4].trim() === "1";
        if (fraction || unitAlpha) wrong.push(file.replace(/^.*\/(src\/)/, "$1") + ": " + m[0]);
    }
});
assert(seen > 10, "colours found in the scripts: " + seen);
assertEq(wrong, [], "0-1 colours in the demo's scripts");
})();
