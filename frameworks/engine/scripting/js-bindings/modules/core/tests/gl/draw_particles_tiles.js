// Particles, tile layers and the tile-map atlas drawn into render textures (--gl) and read back:
// emitters alone and in a batch, normal and additive blending, textured and plain; orthogonal
// tiles with their flips and tile sprites, isometric tiles back to front; atlas cells.
// Own scope.
(function () {
assert(__test.render.gl(), "a GL context (run with --gl)");
var F = __test.env.FIXTURES + "/";
var cache = cc.Director.getInstance().getTextureCache();
// quad4.png: 4 x 4, quadrants red (top-left), green (top-right), blue (bottom-left), white.
var quad = cache.addImage(F + "render/quad4.png");
var RED = [255, 0, 0, 255], GREEN = [0, 255, 0, 255], BLUE = [0, 0, 255, 255], WHITE = [255, 255, 255, 255];
var CLEAR = [0, 0, 0, 0];

function render(nodes, w, h, clear) {
    var rt = cc.RenderTexture.create(w, h);
    clear = clear || CLEAR;
    rt.beginWithClear(clear[0], clear[1], clear[2], clear[3]);
    nodes.forEach(function (n) { __test.render.visit(n); });
    rt.end();
    var image = rt.newImage();
    return function (x, y) { return __test.render.imagePixel(image, x, h - 1 - y); };
}
function near(actual, expected, d, what) {
    var ok = actual && actual.every(function (v, i) { return Math.abs(v - expected[i]) <= d; });
    assert(ok, (what || "") + ": expected " + JSON.stringify(expected) + " within " + d + ", got " + JSON.stringify(actual));
}
// The four pixels of a 4 x 4 square whose bottom-left is (x, y), one in each quadrant:
// top-left, top-right, bottom-left, bottom-right.
function quadrants(px, x, y) { return [px(x, y + 3), px(x + 3, y + 3), px(x, y), px(x + 3, y)]; }

// ---- particles ----
// One particle of 4 x 4 points, alive for long, unmoving, of one colour, at its emitter's place.
function emitter(x, y, colour, texture) {
    var e = cc.ParticleSystem.createWithTotalParticles(4);
    e.setDuration(-1);
    e.setLife(100);
    e.setLifeVar(0);
    e.setStartSize(4);
    e.setStartSizeVar(0);
    e.setEndSize(-1);
    e.setSpeed(0);
    e.setSpeedVar(0);
    e.setGravity({x: 0, y: 0});
    e.setPosVar({x: 0, y: 0});
    e.setAngleVar(0);
    e.setStartSpin(0);
    e.setStartSpinVar(0);
    e.setEndSpin(0);
    e.setEndSpinVar(0);
    e.setEmissionRate(0);
    var c = {r: colour[0], g: colour[1], b: colour[2], a: colour[3]};  // 0-255 a component
    var none = {r: 0, g: 0, b: 0, a: 0};
    e.setStartColor(c);
    e.setEndColor(c);
    e.setStartColorVar(none);
    e.setEndColorVar(none);
    if (texture) e.setTexture(texture);
    e.setPositionX(x);
    e.setPositionY(y);
    e.addParticles(1);
    e.updateWithNoTime();
    return e;
}

// [what, particle colour, texture, additive, background, pixels to check: [x, y, colour]]
// The particle covers x and y from 2 to 5 (emitter at 4, 4); pixel (8, 8) is background.
eachCase([
    ["plain colour", [255, 0, 0, 255], null, false, CLEAR, [[3, 3, RED], [8, 8, CLEAR]]],
    // Straight colour from the emitter, premultiplied for the premultiplied blend.
    ["plain, half alpha", [255, 0, 0, 128], null, false, CLEAR, [[3, 3, [128, 0, 0, 128]]]],
    ["textured: the texture upright, 1:1", [255, 255, 255, 255], quad, false, CLEAR, [[2, 5, RED], [5, 5, GREEN],
                                                                               [2, 2, BLUE], [5, 2, WHITE]]],
    ["textured and tinted", [0, 255, 0, 255], quad, false, CLEAR, [[5, 2, GREEN], [2, 5, CLEAR.slice(0, 3).concat(255)]]],
    ["normal over blue", [255, 0, 0, 128], quad, false, [0, 0, 1, 1], [[5, 2, [128, 0, 127, 255]], [8, 8, BLUE]]],
    // Additive: the particle's colour weighed by its alpha is added to what is there.
    ["additive over blue", [255, 0, 0, 255], quad, true, [0, 0, 1, 1], [[5, 2, [255, 0, 255, 255]], [8, 8, BLUE]]],
    ["additive, half alpha", [255, 0, 0, 128], quad, true, [0, 0, 1, 1], [[5, 2, [128, 0, 255, 255]]]],
    ["additive without a texture", [0, 255, 0, 255], null, true, [0, 0, 1, 1], [[3, 3, [0, 255, 255, 255]]]],
], function (row) {
    var e = emitter(4, 4, row[1], row[2]);
    if (row[3]) e.setBlendAdditive(true);
    e.updateWithNoTime();  // the quads of this frame, in the blend's colours
    assertEq(e.isBlendAdditive(), row[3]);
    var px = render([e], 16, 16, row[4]);
    row[5].forEach(function (p) { near(px(p[0], p[1]), p[2], 1, row[0] + " at " + p[0] + "," + p[1]); });
});

// An emitter that moved keeps its free particles where they were born, its grouped ones with it.
(function () {
    var free = emitter(4, 4, [255, 255, 255, 255], quad);
    free.setPositionX(12);
    free.updateWithNoTime();
    assertEq(quadrants(render([free], 16, 16), 2, 2), [RED, GREEN, BLUE, WHITE], "free: where it was born");
    var grouped = emitter(4, 4, [255, 255, 255, 255], quad);
    grouped.setPositionType(2);
    grouped.setPositionX(12);
    grouped.updateWithNoTime();
    var px = render([grouped], 16, 16);
    assertEq([quadrants(px, 10, 2), px(3, 3)], [[RED, GREEN, BLUE, WHITE], CLEAR], "grouped: with the emitter");
})();

// A batch node draws every emitter it holds, each at its own place, in one draw.
(function () {
    var batch = cc.ParticleBatchNode.createWithTexture(quad, 16);
    var a = emitter(4, 4, [255, 255, 255, 255], quad), b = emitter(12, 12, [255, 255, 255, 255], quad);
    a.setPositionType(2);
    b.setPositionType(2);
    batch.addChild(a);
    batch.addChild(b);
    a.updateWithNoTime();
    b.updateWithNoTime();
    var before = __test.render.drawCalls();
    var px = render([batch], 16, 16);
    assertEq(__test.render.drawCalls() - before, 1, "one draw for the batch");
    assertEq(quadrants(px, 2, 2), [RED, GREEN, BLUE, WHITE], "the first emitter");
    assertEq(quadrants(px, 10, 10), [RED, GREEN, BLUE, WHITE], "the second emitter");
    assertEq(px(8, 8), CLEAR, "between them");
    // The batch moves them together; an emitter scaled in the batch draws scaled.
    batch.setPositionX(1);
    b.setScale(0.5);
    b.updateWithNoTime();
    px = render([batch], 16, 16);
    assertEq(quadrants(px, 3, 2), [RED, GREEN, BLUE, WHITE], "moved with the batch");
    // Now 2 x 2 pixels about (13, 12): a pixel for each quadrant, nothing around.
    assertEq([px(12, 12), px(13, 12), px(12, 11), px(13, 11), px(14, 12), px(11, 11)],
             [RED, GREEN, BLUE, WHITE, CLEAR, CLEAR], "half the size");
})();

// ---- tile layers ----
// A map of 4 x 4 tiles cut from quad4.png (one tile, GID 1), 3 tiles wide and 2 high, in TMX text.
function map(orientation, w, h, tw, th, gids, image, imageSize, tileSize) {
    var xml = '<?xml version="1.0" encoding="UTF-8"?>\n' +
        '<map version="1.0" orientation="' + orientation + '" width="' + w + '" height="' + h + '" tilewidth="' + tw +
        '" tileheight="' + th + '">\n' +
        ' <tileset firstgid="1" name="t" tilewidth="' + tileSize + '" tileheight="' + tileSize + '">\n' +
        '  <image source="' + image + '" width="' + imageSize[0] + '" height="' + imageSize[1] + '"/>\n' +
        ' </tileset>\n' +
        ' <layer name="l" width="' + w + '" height="' + h + '">\n' +
        '  <data encoding="csv">' + gids.join(",") + '</data>\n' +
        ' </layer>\n</map>\n';
    var m = cc.TMXTiledMap.createWithXML(xml, F + (image.indexOf("quad") === 0 ? "render/" : "tiles/"));
    assert(m !== null, orientation + " map");
    return m;
}
var H = 0x80000000, V = 0x40000000, D = 0x20000000;
(function () {
    // Rows from the top: [plain, flipped across, flipped upside down], [turned (diagonal), empty, both flips].
    var m = map("orthogonal", 3, 2, 4, 4, [1, 1 + H, 1 + V, 1 + D, 0, 1 + H + V], "quad4.png", [4, 4], 4);
    var layer = m.getLayer("l");
    var px = render([m], 16, 8);
    eachCase([
        ["plain", 0, 4, [RED, GREEN, BLUE, WHITE]],
        ["flipped across", 4, 4, [GREEN, RED, WHITE, BLUE]],
        ["flipped upside down", 8, 4, [BLUE, WHITE, RED, GREEN]],
        ["diagonal: axes swapped", 0, 0, [RED, BLUE, GREEN, WHITE]],
        ["empty", 4, 0, [CLEAR, CLEAR, CLEAR, CLEAR]],
        ["both flips", 8, 0, [WHITE, BLUE, GREEN, RED]],
    ], function (row) {
        assertEq(quadrants(px, row[1], row[2]), row[3], row[0]);
    });
    // A tile asked for as a sprite draws as that sprite, wherever a script puts it, and its cell
    // is left to it.
    var tile = layer.getTileAt({x: 1, y: 0});
    assert(tile !== null, "a tile sprite");
    px = render([m], 16, 8);
    assertEq(quadrants(px, 4, 4), [GREEN, RED, WHITE, BLUE], "the tile sprite, flipped as its tile");
    tile.setPositionX(tile.getPositionX() + 8);
    tile.setPositionY(tile.getPositionY() - 4);
    px = render([m], 16, 8);
    assertEq([quadrants(px, 4, 4), quadrants(px, 12, 0)], [[CLEAR, CLEAR, CLEAR, CLEAR], [GREEN, RED, WHITE, BLUE]],
             "moved away from its cell");
    // The layer's opacity, premultiplied.
    layer.setOpacity(128);
    near(render([m], 16, 8)(0, 7), [128, 0, 0, 128], 1, "half opacity");
})();

// Isometric: tiles at their diamond positions, later diagonals in front. 2 x 2 map of 16 x 8
// diamonds with 16 x 16 tiles of tileset.png (GID 1 red, 2 green, 3 blue, 4 white): tile (0, 0) at
// (8, 8), (1, 0) at (16, 4), (0, 1) at (0, 4), (1, 1) at (8, 0), each a 16 x 16 square.
(function () {
    var m = map("isometric", 2, 2, 16, 8, [1, 2, 3, 4], "tileset.png", [64, 16], 16);
    var layer = m.getLayer("l");
    assertEq([[0, 0], [1, 0], [0, 1], [1, 1]].map(function (t) { return layer.getPositionAt({x: t[0], y: t[1]}); }),
             [{x: 8, y: 8}, {x: 16, y: 4}, {x: 0, y: 4}, {x: 8, y: 0}]);
    var px = render([m], 32, 24);
    eachCase([
        ["back tile (0, 0) where nothing covers it", 12, 22, RED],
        ["right tile (1, 0)", 28, 10, GREEN],
        ["left tile (0, 1)", 2, 10, BLUE],
        ["front tile (1, 1) over the back one", 12, 12, WHITE],
        ["front tile (1, 1) over the side ones", 10, 6, WHITE],
        ["nothing above the map", 2, 22, CLEAR],
    ], function (row) {
        assertEq(px(row[1], row[2]), row[3], row[0]);
    });
})();

// ---- the tile-map atlas: one cell per non-empty map value, its tile from the tile image ----
// map_raw.tga, rows from the bottom: [1, 0, 2, 0], [0, 3, 0, 0], [1, 1, 1, 0]; tileset.png tiles
// 0-3 red, green, blue, white: value 1 draws green, 2 blue, 3 white.
(function () {
    var atlas = cc.TileMapAtlas.create(F + "tiles/tileset.png", F + "tiles/map_raw.tga", 16, 16);
    assert(atlas !== null);
    var px = render([atlas], 64, 48);
    var cells = [[0, 0, GREEN], [1, 0, CLEAR], [2, 0, BLUE], [1, 1, WHITE], [0, 2, GREEN], [2, 2, GREEN], [3, 2, CLEAR]];
    cells.forEach(function (c) {
        assertEq(px(c[0] * 16 + 8, c[1] * 16 + 8), c[2], "cell " + c[0] + "," + c[1]);
    });
    atlas.setOpacity(128);
    near(render([atlas], 64, 48)(8, 8), [0, 128, 0, 128], 1, "half opacity");
})();
})();
