// Grid effects and transitions drawn (--gl) and read back: a node grid captures its children into
// the grid's texture and draws the deformed mesh with it (in render textures); transitions with
// grids and progress wipes show both scenes midway in the window's frames and only the new one
// after their duration.
// Own scope.
(function () {
assert(__test.render.gl(), "a GL context (run with --gl)");
var F = __test.env.FIXTURES + "/";
var cache = cc.Director.getInstance().getTextureCache();
// quad4.png: 4 x 4, quadrants red (top-left), green (top-right), blue (bottom-left), white.
var quad = cache.addImage(F + "render/quad4.png");
quad.setAliasTexParameters();
var RED = [255, 0, 0, 255], GREEN = [0, 255, 0, 255], BLUE = [0, 0, 255, 255], WHITE = [255, 255, 255, 255];
var CLEAR = [0, 0, 0, 0];
var S = 64;
var RECT = {x: 0, y: 0, width: S, height: S};

function render(node) {
    var rt = cc.RenderTexture.create(S, S);
    rt.beginWithClear(0, 0, 0, 0);
    __test.render.visit(node);
    rt.end();
    var image = rt.newImage();
    return function (x, y) { return __test.render.imagePixel(image, x, S - 1 - y); };
}
function near(actual, expected, d, what) {
    var ok = actual && actual.every(function (v, i) { return Math.abs(v - expected[i]) <= d; });
    assert(ok, (what || "") + ": expected " + JSON.stringify(expected) + " within " + d + ", got " + JSON.stringify(actual));
}
// The picture: quad4 scaled over the whole 64 x 64 square, one colour a quadrant.
function picture() {
    var ng = cc.NodeGrid.create(RECT);
    var sprite = new cc.Sprite();
    sprite.initWithTexture(quad);
    sprite.setScale(S / 4);
    sprite.setPositionX(S / 2);
    sprite.setPositionY(S / 2);
    ng.addChild(sprite);
    return ng;
}
// Points inside each quadrant, away from the edges: top-left, top-right, bottom-left, bottom-right.
var SPOTS = [[12, 52, RED], [52, 52, GREEN], [12, 12, BLUE], [52, 12, WHITE]];
function samePicture(px, what) {
    SPOTS.forEach(function (s) { near(px(s[0], s[1]), s[2], 2, what + " at " + s[0] + "," + s[1]); });
}
function differing(a, b) {
    var n = 0;
    for (var y = 0; y < S; y += 2)
        for (var x = 0; x < S; x += 2)
            if (JSON.stringify(a(x, y)) !== JSON.stringify(b(x, y))) ++n;
    return n;
}
// Starts an effect on a node grid and moves it to `t` (0 to 1) of its duration.
function effect(ng, action, t) {
    ng.runAction(action);
    action.update(t);
    return action;
}

// ---- a node grid without an effect draws as the plain node ----
var plain = render(picture());
samePicture(plain, "plain");

// ---- with an effect that moves nothing, the captured picture comes back the same way round ----
var still = picture();
effect(still, cc.Waves.create(1, {width: 8, height: 8}, 2, 0, true, true), 0.5);
assertEq(still.getGrid().isActive(), true, "the grid is active while the effect runs");
var stillPx = render(still);
samePicture(stillPx, "through a grid that does not move");
assertEq(differing(plain, stillPx), 0, "the same pixels through an unmoved grid");
still.stopAllActions();

// ---- effects change the pixels ----
eachCase([
    ["Waves", function () { return cc.Waves.create(1, {width: 8, height: 8}, 2, 6, true, true); }],
    ["Liquid", function () { return cc.Liquid.create(1, {width: 8, height: 8}, 2, 6); }],
    // A quarter in, where one twirl turns furthest.
    ["Twirl", function () { return cc.Twirl.create(1, {width: 8, height: 8}, {x: 32, y: 32}, 1, 1); }, 0.25],
    ["ShakyTiles3D", function () { return cc.ShakyTiles3D.create(1, {width: 8, height: 8}, 4, false); }],
    ["ShatteredTiles3D", function () { return cc.ShatteredTiles3D.create(1, {width: 8, height: 8}, 6, false); }],
    ["ShuffleTiles", function () { return cc.ShuffleTiles.create(1, {width: 4, height: 4}, 7); }],
], function (row) {
    var ng = picture();
    effect(ng, row[1](), row[2] || 0.5);
    var n = differing(plain, render(ng));
    assert(n > 20, row[0] + " changes the picture: " + n + " samples differ");
    ng.stopAllActions();
});

// The tiles fade out towards the top right: midway the bottom-left corner is gone, the top-right stays.
var fading = picture();
effect(fading, cc.FadeOutTRTiles.create(1, {width: 8, height: 8}), 0.5);
var fadingPx = render(fading);
near(fadingPx(4, 4), CLEAR, 0, "the bottom-left tile faded out");
near(fadingPx(60, 60), GREEN, 2, "the top-right tile is whole");
fading.stopAllActions();

// Split columns midway: the columns slide up and down, leaving their places empty in part.
var split = picture();
effect(split, cc.SplitCols.create(1, 2), 0.5);
assert(differing(plain, render(split)) > 50, "split columns move the picture");
split.stopAllActions();

// ---- after the effect and StopGrid the node grid draws as the plain node again ----
var finished = picture();
var seq = new cc.Sequence();
assert(seq.initWithTwoActions(cc.ShakyTiles3D.create(0.5, {width: 8, height: 8}, 4, false), cc.StopGrid.create()));
finished.runAction(seq);
seq.update(0.5);
assert(differing(plain, render(finished)) > 20, "shaken while it runs");
seq.update(1);
assertEq(finished.getGrid().isActive(), false, "the grid stopped");
assertEq(differing(plain, render(finished)), 0, "the plain node once the grid stopped");
finished.stopAllActions();

// ---- a node grid moved: the picture captured where its children are ----
var moved = picture();
moved.setPositionX(-S / 2);  // only the right half is inside the rectangle
effect(moved, cc.Waves.create(1, {width: 8, height: 8}, 2, 0, true, true), 0.5);
var movedPx = render(moved);
near(movedPx(12, 52), GREEN, 2, "the green quadrant moved left");
near(movedPx(52, 52), CLEAR, 0, "nothing right of the picture");
moved.stopAllActions();

// ---- a mesh folding over itself: with the depth flag the nearer part is in front ----
var DEPTH24_STENCIL8 = 0x88F0, RGBA8888 = 2;
function renderWithDepth(node) {
    var rt = cc.RenderTexture.create(S, S, RGBA8888, DEPTH24_STENCIL8);
    rt.beginWithClear(0, 0, 0, 0, 1);
    __test.render.visit(node);
    rt.end();
    var image = rt.newImage();
    return function (x, y) { return __test.render.imagePixel(image, x, S - 1 - y); };
}
// Two cells side by side (left: red over blue, right: green over white); one column of vertices
// is moved by hand so that one cell lies over the other. The left cell comes first in the mesh.
function folded(column, x, z, depth) {
    var ng = picture();
    effect(ng, cc.Waves.create(1, {width: 2, height: 1}, 0, 0, true, true), 0.5);
    var grid = ng.getGrid();
    assert(__test.render.setGridVertex(grid, column, 0, x, 0, z), "a vertex of the grid moved");
    assert(__test.render.setGridVertex(grid, column, 1, x, S, z), "a vertex of the grid moved");
    grid.setNeedDepthTestForBlit(depth);
    assertEq(grid.getNeedDepthTestForBlit(), depth);
    return ng;
}
eachCase([
    // The left cell folded over the right half, nearer: drawn first, it wins only by depth.
    ["left over right", 0, S, 20, true, [52, 52], RED, [52, 12], BLUE],
    ["left over right", 0, S, 20, false, [52, 52], GREEN, [52, 12], WHITE],
    // The right cell folded behind the left half: drawn last, it wins only without depth.
    ["right behind left", 2, 0, -20, true, [12, 52], RED, [12, 12], BLUE],
    ["right behind left", 2, 0, -20, false, [12, 52], GREEN, [12, 12], WHITE],
], function (row) {
    var what = row[0] + (row[4] ? ", depth-tested" : ", mesh order");
    var ng = folded(row[1], row[2], row[3], row[4]);
    var px = renderWithDepth(ng);
    near(px(row[5][0], row[5][1]), row[6], 2, what + " at the top");
    near(px(row[7][0], row[7][1]), row[8], 2, what + " at the bottom");
    ng.stopAllActions();
});
// The flag does not leak: a plain picture drawn after a depth-tested grid into the same kind of
// target is the plain picture, and a target without a depth buffer draws the fold in mesh order.
samePicture(renderWithDepth(picture()), "plain after a depth-tested grid");
var noDepth = folded(0, S, 20, true);
near(render(noDepth)(52, 52), GREEN, 2, "no depth buffer: mesh order");
noDepth.stopAllActions();

// A page turn asks for the depth test on the grid it makes.
var turning = picture();
effect(turning, cc.PageTurn3D.create(1, {width: 16, height: 16}), 0.3);
assertEq(turning.getGrid().getNeedDepthTestForBlit(), true, "a page turn asks for the depth test");
assert(differing(plain, renderWithDepth(turning)) > 20, "the page turns");
turning.stopAllActions();

// ---- transitions in the window ----
var director = cc.Director.getInstance();
var win = director.getWinSize();
function colourScene(rgb) {
    var scene = new cc.Scene();
    scene.addChild(cc.LayerColor.create({r: rgb[0], g: rgb[1], b: rgb[2], a: 255}, win.width, win.height));
    return scene;
}
var A = [255, 0, 0], B = [0, 0, 255];
function isColour(px, rgb) {
    return px && Math.abs(px[0] - rgb[0]) <= 3 && Math.abs(px[1] - rgb[1]) <= 3 && Math.abs(px[2] - rgb[2]) <= 3;
}
// Runs frames for `seconds`, then draws the running scene (the transition while it runs) into a
// render texture of the window's size and gives the share of sample pixels of each colour. (The
// window's own frame cannot be read during a transition: it holds back events, the frame's too.)
function frames(seconds) {
    for (var t = 0; t < seconds - 1e-6; t += 1 / 20) __test.render.frame(1 / 20);
    var w = Math.round(win.width), h = Math.round(win.height);
    var rt = cc.RenderTexture.create(w, h);
    rt.beginWithClear(0, 0, 0, 0);
    __test.render.visit(director.getRunningScene());
    rt.end();
    var image = rt.newImage();
    var a = 0, b = 0, n = 0;
    for (var y = 4; y < h; y += 16)
        for (var x = 4; x < w; x += 16) {
            var px = __test.render.imagePixel(image, x, y);
            if (isColour(px, A)) ++a;
            if (isColour(px, B)) ++b;
            ++n;
        }
    var at = function (fx, fy) { return __test.render.imagePixel(image, Math.round(fx * (w - 1)), Math.round((1 - fy) * (h - 1))); };
    return {a: a / n, b: b / n, centre: at(0.5, 0.5), at: at};
}
var first = colourScene(A);
if (director.getRunningScene())
    director.replaceScene(first);
else
    director.runWithScene(first);
var before = frames(0.1);
assertEq([before.a, before.b], [1, 0], "the first scene fills the window");

var turn = 0;
eachCase([
    // Wipes, with where each scene is halfway (fractions of the window from the bottom-left): the
    // old scene's picture draws back to the right, down, anticlockwise or clockwise from twelve
    // o'clock, or to the centre; or the new scene's grows from the centre.
    ["TransitionProgressHorizontal", function (s) { return cc.TransitionProgressHorizontal.create(1, s); }, 0,
     [[0.2, 0.5, "new"], [0.8, 0.5, "old"]]],
    ["TransitionProgressVertical", function (s) { return cc.TransitionProgressVertical.create(1, s); }, 0,
     [[0.5, 0.8, "new"], [0.5, 0.2, "old"]]],
    ["TransitionProgressRadialCW", function (s) { return cc.TransitionProgressRadialCW.create(1, s); }, 0,
     [[0.75, 0.3, "new"], [0.25, 0.3, "old"]]],
    ["TransitionProgressRadialCCW", function (s) { return cc.TransitionProgressRadialCCW.create(1, s); }, 0,
     [[0.25, 0.3, "new"], [0.75, 0.3, "old"]]],
    ["TransitionProgressInOut", function (s) { return cc.TransitionProgressInOut.create(1, s); }, 0,
     [[0.5, 0.5, "new"], [0.05, 0.05, "old"], [0.95, 0.95, "old"]]],
    ["TransitionProgressOutIn", function (s) { return cc.TransitionProgressOutIn.create(1, s); }, 0,
     [[0.5, 0.5, "old"], [0.05, 0.05, "new"], [0.95, 0.95, "new"]]],
    ["TransitionFadeTR", function (s) { return cc.TransitionFadeTR.create(1, s); }],
    ["TransitionFadeBL", function (s) { return cc.TransitionFadeBL.create(1, s); }],
    ["TransitionFadeUp", function (s) { return cc.TransitionFadeUp.create(1, s); }],
    ["TransitionFadeDown", function (s) { return cc.TransitionFadeDown.create(1, s); }],
    ["TransitionSplitCols", function (s) { return cc.TransitionSplitCols.create(1, s); }],
    ["TransitionSplitRows", function (s) { return cc.TransitionSplitRows.create(1, s); }],
    ["TransitionTurnOffTiles", function (s) { return cc.TransitionTurnOffTiles.create(1, s); }],
    // The page turns fast at first, and backwards slowly at first.
    ["TransitionPageTurn", function (s) { return cc.TransitionPageTurn.create(1, s, false); }, 0.3],
    ["TransitionPageTurn backwards", function (s) { return cc.TransitionPageTurn.create(1, s, true); }, 0.8],
], function (row) {
    var i = turn++;
    // Scenes alternate: the running one is the old, a new one of the other colour comes in.
    var from = i % 2 === 0 ? A : B, to = i % 2 === 0 ? B : A;
    var next = colourScene(to);
    director.replaceScene(row[1](next));
    // Splits show their scenes in turns, both in each half; the others show both at the middle.
    var midTime = row[2] || (row[0].indexOf("TransitionSplit") === 0 ? 0.25 : 0.5);
    var mid = frames(midTime);
    var share = from === A ? [mid.a, mid.b] : [mid.b, mid.a];
    assert(share[0] > 0.05 && share[1] > 0.05, row[0] + " midway shows both scenes: old " + share[0] + ", new " + share[1]);
    (row[3] || []).forEach(function (spot) {
        var px = mid.at(spot[0], spot[1]);
        assert(isColour(px, spot[2] === "old" ? from : to), row[0] + ": the " + spot[2] + " scene at " + spot + ": " + px);
    });
    var end = frames(1.2 - midTime);
    assertEq(director.getRunningScene(), next, row[0] + " hands over");
    var after = from === A ? [end.a, end.b] : [end.b, end.a];
    assertEq(after, [0, 1], row[0] + " shows only the new scene after its duration");
});

// The transitions that move, turn, scale or fade the scenes themselves: at each sampled time in
// between, the picture is neither the old scene alone nor the new one alone; afterwards it is the
// new one. Scenes made with new (no init, so no size) turn and scale about the window's centre.
eachCase([
    "TransitionMoveInL", "TransitionMoveInR", "TransitionMoveInT", "TransitionMoveInB", "TransitionSlideInL",
    "TransitionSlideInR", "TransitionSlideInT", "TransitionSlideInB", "TransitionCrossFade", "TransitionFade",
    "TransitionRotoZoom", "TransitionJumpZoom", "TransitionShrinkGrow", "TransitionFlipX", "TransitionFlipY",
    "TransitionFlipAngular", "TransitionZoomFlipX", "TransitionZoomFlipY", "TransitionZoomFlipAngular",
], function (name) {
    var i = turn++;
    var from = i % 2 === 0 ? A : B, to = i % 2 === 0 ? B : A;
    var next = colourScene(to);
    director.replaceScene(cc[name].create(1, next));
    var shares = [];
    for (var k = 0; k < 4; ++k) {
        var f = frames(0.2);
        shares.push(from === A ? [f.a, f.b] : [f.b, f.a]);
        if (k === 1 && name === "TransitionCrossFade")
            assert(f.centre[0] > 40 && f.centre[2] > 40, "cross-fading: both colours mixed: " + f.centre);
        if (k === 0 && (name === "TransitionRotoZoom" || name === "TransitionJumpZoom"))
            assert(isColour(f.centre, from), name + ": the old scene shrinks about the centre: " + f.centre);
        if (k === 1 && name === "TransitionFade")
            assert(Math.max(f.centre[0], f.centre[1], f.centre[2]) < 160, "darkened by the fade colour: " + f.centre);
    }
    shares.forEach(function (share, k) {
        assert(share[0] < 1 && share[1] < 1, name + " at " + (k + 1) * 0.2 + " s shows more than one scene alone: " +
               JSON.stringify(shares));
    });
    var end = frames(0.4);
    assertEq(director.getRunningScene(), next, name + " hands over");
    assertEq(from === A ? [end.a, end.b] : [end.b, end.a], [0, 1], name + " shows only the new scene after it");
});

// ---- in the window's perspective, an effect that moves vertices in depth changes the pixels ----
var scene = new cc.Scene();
var ng = cc.NodeGrid.create();
var sprite = new cc.Sprite();
sprite.initWithTexture(quad);
sprite.setScaleX(win.width / 4);
sprite.setScaleY(win.height / 4);
sprite.setPositionX(win.width / 2);
sprite.setPositionY(win.height / 2);
ng.addChild(sprite);
scene.addChild(ng);
director.replaceScene(scene);
function windowSamples() {
    var size = __test.render.frame(1 / 20);
    var out = [];
    for (var y = 5; y < size.height; y += 10)
        for (var x = 5; x < size.width; x += 10) out.push(JSON.stringify(__test.render.framePixel(x, y)));
    return out;
}
windowSamples();
var flat = windowSamples();
assertEq(flat.filter(function (p) { return p === JSON.stringify(RED); }).length, flat.length / 4,
         "a quarter of the window red before the effect");
var waves = cc.Waves3D.create(2, {width: 15, height: 10}, 2, 40);
var stop = new cc.Sequence();
assert(stop.initWithTwoActions(waves, cc.StopGrid.create()));
ng.runAction(stop);
for (var k = 0; k < 4; ++k) windowSamples();
var waved = windowSamples();
var moved = waved.filter(function (p, i) { return p !== flat[i]; }).length;
assert(moved > flat.length / 50, "Waves3D moves the picture: " + moved + " of " + flat.length + " samples");
for (k = 0; k < 40; ++k) windowSamples();
assertEq(ng.getGrid().isActive(), false, "the effect is over");
assertEq(windowSamples(), flat, "the plain picture again");
})();
