// Labels, layers and menus drawn into render textures (--gl) and read back: the colours at chosen
// pixels of their glyphs, outlines, shadows and layers, with straight and premultiplied alpha.
// Own scope.
(function () {
assert(__test.render.gl(), "a GL context (run with --gl)");
var F = __test.env.FIXTURES + "/";
var DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
var BLOCK = "\u2588";  // a full block: every pixel of its box is ink
var RED = {r: 255, g: 0, b: 0, a: 255}, GREEN = {r: 0, g: 255, b: 0, a: 255}, BLUE = {r: 0, g: 0, b: 255, a: 255};
var CLEAR = [0, 0, 0, 0];

// Draws the nodes into a w x h render texture cleared to the colour; px(x, y) counts from the
// bottom-left (image rows run from the top).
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
    var ok = actual && actual.length === 4 && actual.every(function (v, i) { return Math.abs(v - expected[i]) <= d; });
    assert(ok, (what || "") + ": expected " + JSON.stringify(expected) + " within " + d + ", got " + JSON.stringify(actual));
}
// Places a node's bottom-left corner at (x, y), whatever its anchor.
function at(node, x, y) {
    var a = node.getAnchorPointInPoints();
    node.setPositionX(x + a.x);
    node.setPositionY(y + a.y);
    return node;
}
// The first letter's box in the render texture, for a label at (x, y) with anchor (0, 0):
// {x0, y0, x1, y1, cx, cy} (inclusive pixel bounds and the middle pixel).
function letterBox(label, x, y) {
    var l = __test.text.layout(label).letters[0];
    var box = {x0: Math.ceil(x + l.x), y0: Math.ceil(y + l.y), x1: Math.floor(x + l.x + l.w) - 1,
               y1: Math.floor(y + l.y + l.h) - 1};
    box.cx = Math.floor((box.x0 + box.x1) / 2);
    box.cy = Math.floor((box.y0 + box.y1) / 2);
    return box;
}
function ttf(text, size, setUp) {
    var l = cc.Label.create();
    assert(l.initWithTTF(text, DEJAVU, size), "a TrueType label");
    if (setUp) setUp(l);
    return at(l, 4, 4);
}

// ---- TrueType labels: glyph pages drawn with their colour ----
// [what, set-up, colour in the middle of the block, colour just outside it (2 pixels right)]
eachCase([
    ["text colour", function (l) { l.setTextColor(RED); }, [255, 0, 0, 255], CLEAR],
    ["node colour tints white text", function (l) { l.updateDisplayedColor({r: 0, g: 0, b: 255}); }, [0, 0, 255, 255], CLEAR],
    // Half opacity over nothing: premultiplied in the texture, as render textures hold colour.
    ["opacity", function (l) { l.setTextColor(RED); l.setOpacity(128); }, [128, 0, 0, 128], CLEAR],
    ["text alpha", function (l) { l.setTextColor({r: 0, g: 255, b: 0, a: 64}); }, [0, 64, 0, 64], CLEAR],
], function (row) {
    var label = ttf(BLOCK, 12, row[1]);
    var box = letterBox(label, 4, 4);
    var px = render([label], 32, 32);
    near(px(box.cx, box.cy), row[2], 1, row[0] + ": the middle of the block");
    assertEq(px(box.x1 + 3, box.cy), row[3], row[0] + ": right of the block");
});

// Outline: the glyph keeps the text colour, the ring of the outline (its box's outer pixels) the
// outline colour; both from one two-channel page.
(function () {
    var label = ttf(BLOCK, 12, function (l) {
        l.setTextColor(RED);
        l.enableOutline(BLUE, 2);
    });
    var box = letterBox(label, 4, 4);
    var px = render([label], 32, 32);
    near(px(box.cx, box.cy), [255, 0, 0, 255], 1, "glyph");
    // One pixel in from each side of the box: inside the stroke, outside the glyph.
    [[box.x0 + 1, box.cy], [box.x1 - 1, box.cy], [box.cx, box.y0 + 1], [box.cx, box.y1 - 1]].forEach(function (p) {
        near(px(p[0], p[1]), [0, 0, 255, 255], 8, "outline at " + p);
    });
    assertEq(px(box.x1 + 3, box.cy), CLEAR, "nothing past the outline");
    // A translucent outline over the clear texture: premultiplied.
    label.enableOutline({r: 0, g: 0, b: 255, a: 128}, 2);
    px = render([label], 32, 32);
    near(px(box.x0 + 1, box.cy), [0, 0, 128, 128], 8, "half-transparent outline");
    near(px(box.cx, box.cy), [255, 0, 0, 255], 1, "the glyph over it");
    // Glow uses the outline channel in its colour.
    label.enableGlow(GREEN);
    var glow = letterBox(at(label, 4, 4), 4, 4);
    px = render([label], 32, 32);
    near(px(glow.cx, glow.cy), [255, 0, 0, 255], 1, "glyph inside the glow");
    assertEq(px(glow.x0, glow.cy)[1] > 0 && px(glow.x0, glow.cy)[0] === 0, true, "glow colour at the edge: " +
             px(glow.x0, glow.cy));
})();

// Shadow: the glyph's shape in the shadow colour, offset under the glyph; where the glyph covers
// it, the glyph.
(function () {
    var label = ttf(BLOCK, 12, function (l) {
        l.setTextColor(RED);
        l.enableShadow(GREEN, {width: 4, height: -4}, 0);
    });
    var box = letterBox(label, 4, 8);
    at(label, 4, 8);
    var px = render([label], 32, 32);
    near(px(box.cx, box.cy), [255, 0, 0, 255], 1, "the glyph on top");
    near(px(box.x1 + 2, box.y0 - 2), [0, 255, 0, 255], 1, "the shadow below and right of the glyph");
    assertEq(px(box.x0 + 1, box.y0 - 2), CLEAR, "left of the shadow, below the glyph");
    // Shadow of an outlined label: the shape of glyph and outline.
    label.enableOutline(BLUE, 2);
    box = letterBox(at(label, 4, 8), 4, 8);
    px = render([label], 32, 32);
    near(px(box.x1 + 2, box.y0 - 2), [0, 255, 0, 255], 1, "outlined glyph's shadow");
    near(px(box.x0 + 1, box.cy), [0, 0, 255, 255], 8, "the outline over its shadow");
})();

// A letter taken out as a sprite still draws in the label's colour (its page holds coverage).
(function () {
    var label = ttf(BLOCK, 12, function (l) { l.setTextColor(RED); });
    var box = letterBox(label, 4, 4);
    var letter = label.getLetter(0);
    assert(letter !== null, "the letter's sprite");
    var px = render([label], 32, 32);
    near(px(box.cx, box.cy), [255, 0, 0, 255], 1, "the letter sprite");
    letter.setPositionX(letter.getPositionX() + 10);
    px = render([label], 32, 32);
    near(px(box.cx + 10, box.cy), [255, 0, 0, 255], 1, "the letter sprite moved");
    assertEq(px(box.x0, box.cy), CLEAR, "and gone from its old place");
})();

// ---- system-font labels: family names through fontconfig, the same pages ----
(function () {
    var label = at(cc.Label.createWithSystemFont(BLOCK, "DejaVu Sans", 12), 4, 4);
    label.updateDisplayedColor({r: 0, g: 255, b: 0});
    var box = letterBox(label, 4, 4);
    var px = render([label], 32, 32);
    near(px(box.cx, box.cy), [0, 255, 0, 255], 1, "system font");
    assertEq(px(box.x1 + 3, box.cy), CLEAR);
    // The label node of the older interface draws its text the same way.
    var old = at(cc.LabelTTF.create(BLOCK, "DejaVu Sans", 12), 4, 4);
    px = render([old], 32, 32);
    var ink = 0;
    for (var y = 0; y < 32; ++y)
        for (var x = 0; x < 32; ++x)
            if (px(x, y)[3] === 255) ++ink;
    assert(ink > 40, "the older label's block has ink: " + ink);
})();

// ---- bitmap fonts, char maps and atlas labels: colour textures, premultiplied ----
// test.fnt: "A" is a 10 x 14 white block at x offset 1, y offset 2 under a base of 16, advance 12;
// "B" 9 x 14 at x 1 with a kerning-free pair. charmap.png: cells of 10 x 12, each a white block
// over x 2-7, y 2-9 of its cell (from the bottom), from "0".
eachCase([
    ["bitmap font", function () {
        var l = cc.Label.createWithBMFont(F + "text/test.fnt", "AB");
        l.updateDisplayedColor({r: 255, g: 0, b: 0});
        return l;
    }, [[6, 10, [255, 0, 0, 255]], [11, 10, CLEAR], [17, 10, [255, 0, 0, 255]], [6, 1, CLEAR]]],
    ["bitmap font at half opacity", function () {
        var l = cc.Label.createWithBMFont(F + "text/test.fnt", "A");
        l.setOpacity(128);
        return l;
    }, [[6, 10, [128, 128, 128, 128]]]],
    ["char map", function () {
        var l = cc.Label.createWithCharMap(F + "text/charmap.plist");
        l.setString("01");
        l.updateDisplayedColor({r: 0, g: 0, b: 255});
        return l;
    }, [[4, 5, [0, 0, 255, 255]], [14, 5, [0, 0, 255, 255]], [10, 5, CLEAR], [4, 11, CLEAR]]],
    ["atlas label", function () {
        var l = new cc.LabelAtlas();
        assert(l.initWithString("01", F + "text/charmap.png", 10, 12, 48));
        l.updateDisplayedColor({r: 0, g: 255, b: 0});
        return l;
    }, [[4, 5, [0, 255, 0, 255]], [14, 5, [0, 255, 0, 255]], [10, 5, CLEAR]]],
    ["atlas label at half opacity", function () {
        var l = new cc.LabelAtlas();
        assert(l.initWithString("0", F + "text/charmap.png", 10, 12, 48));
        l.setOpacity(128);
        return l;
    }, [[4, 5, [128, 128, 128, 128]]]],
], function (row) {
    var px = render([at(row[1](), 0, 0)], 32, 24);
    row[2].forEach(function (p) { near(px(p[0], p[1]), p[2], 1, row[0] + " at " + p[0] + "," + p[1]); });
});

// ---- layers ----
// A colour layer at half alpha: its colour weighed by its alpha, and the render texture's alpha
// that of "over" (the texture stays premultiplied).
(function () {
    var layer = cc.LayerColor.create({r: 255, g: 0, b: 0, a: 128}, 8, 8);
    layer.setPositionX(4);
    layer.setPositionY(4);
    var px = render([layer], 16, 16);
    near(px(8, 8), [128, 0, 0, 128], 1, "over nothing");
    assertEq(px(2, 8), CLEAR, "outside the layer");
    px = render([layer], 16, 16, [0, 0, 1, 1]);
    near(px(8, 8), [128, 0, 127, 255], 1, "over blue");
    layer.setOpacity(0);
    assertEq(render([layer], 16, 16)(8, 8), CLEAR, "a layer faded out");
})();

// Linear gradients: the colour at each pixel is the corners' interpolation (exact for a gradient,
// which is linear over the layer). [what, vector, compressed, start, end]
function lerp(a, b, t) { return a + (b - a) * t; }
eachCase([
    ["downwards", {x: 0, y: -1}, true],
    ["to the right, compressed: full colours at the edges", {x: 1, y: 0}, true],
    ["to the right, not compressed: mixed at the edges", {x: 1, y: 0}, false],
    ["slanted, compressed", {x: 1, y: 0.5}, true],
    ["slanted, not compressed", {x: 1, y: 0.5}, false],
], function (row) {
    var g = cc.LayerGradient.create({r: 255, g: 0, b: 0, a: 255}, {r: 0, g: 0, b: 255, a: 255}, row[1]);
    g.setCompressedInterpolation(row[2]);
    g.changeWidthAndHeight(16, 16);
    var c = __test.text.cornerColors(g);  // bottom-left, bottom-right, top-left, top-right
    var px = render([g], 16, 16);
    [[0, 0], [15, 0], [0, 15], [15, 15], [8, 3]].forEach(function (p) {
        var u = (p[0] + 0.5) / 16, v = (p[1] + 0.5) / 16;
        var expected = [0, 1, 2, 3].map(function (k) {
            return Math.round(lerp(lerp(c[0][k], c[1][k], u), lerp(c[2][k], c[3][k], u), v));
        });
        near(px(p[0], p[1]), expected, 2, row[0] + " at " + p);
    });
    if (row[1].x === 1 && row[1].y === 0) {
        var left = px(0, 8)[0];
        assert(row[2] ? left > 240 : left < 230, row[0] + ": red at the left edge " + left);
    }
});

// The radial gradient is drawn per pixel by its formula: the start colour at the centre, the end
// colour from the radius out, held within expand; the same colours the CPU formula gives.
eachCase([
    ["expand 0", 0],
    ["expand 0.5", 0.5],
], function (row) {
    var r = cc.LayerRadialGradient.create({r: 255, g: 0, b: 0, a: 255}, {r: 0, g: 0, b: 255, a: 255}, 8,
                                          {x: 8, y: 8}, row[1]);
    var px = render([r], 16, 16);
    [[8, 8], [10, 9], [12, 8], [14, 12], [0, 0], [15, 15], [3, 8]].forEach(function (p) {
        var c = __test.text.radialColorAt(r, p[0] + 0.5, p[1] + 0.5);
        var expected = [c.r, c.g, c.b, c.a];
        near(px(p[0], p[1]), expected, 2, row[0] + " at " + p);
    });
    // A circle, not cells: points at one distance from the centre have one colour.
    near(px(12, 8), px(8, 12), 2, row[0] + ": same distance, same colour");
});

// ---- menus: the items' labels and sprites show where the items are ----
(function () {
    var quad = cc.Director.getInstance().getTextureCache().addImage(F + "render/quad4.png");
    function sprite() {
        var s = new cc.Sprite();
        s.initWithTexture(quad);
        return s;
    }
    var labelItem = new cc.MenuItemLabel();
    var text = ttf(BLOCK, 12);
    assert(labelItem.initWithLabel(text, null));
    var spriteItem = new cc.MenuItemSprite();
    var selectedImage = sprite();
    selectedImage.updateDisplayedColor({r: 0, g: 0, b: 0});
    assert(spriteItem.initWithNormalSprite(sprite(), selectedImage, null, null));
    var menu = new cc.Menu();
    assert(menu.initWithArray([labelItem, spriteItem]));
    menu.setPositionX(0);
    menu.setPositionY(0);
    at(labelItem, 2, 2);
    at(spriteItem, 24, 24);
    var a = text.getAnchorPointInPoints();
    var box = letterBox(text, 2 + text.getPositionX() - a.x, 2 + text.getPositionY() - a.y);
    var px = render([menu], 32, 32);
    near(px(box.cx, box.cy), [255, 255, 255, 255], 1, "the label item's text");
    // The sprite item: quad4's red top-left and white bottom-right quadrants.
    assertEq([px(24, 27), px(27, 24)], [[255, 0, 0, 255], [255, 255, 255, 255]], "the sprite item");
    spriteItem.selected();
    assertEq(render([menu], 32, 32)(24, 27), [0, 0, 0, 255], "the selected image (tinted black) while selected");
    spriteItem.unselected();
    labelItem.setEnabled(false);
    near(render([menu], 32, 32)(box.cx, box.cy), [126, 126, 126, 255], 1, "a disabled label item in its disabled colour");
})();
})();
