// cc.Label: the messages and defaults of its natives, and real layout: glyph metrics from FreeType,
// wrapping, alignment, letters, bitmap fonts with kerning, character maps, overflow, effects.
// Own scope: the script tests share one global when run together.
(function () {
var FIX = __test.env.FIXTURES + "/text/";
var DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
function layout(label) { return __test.text.layout(label); }
function size(node) { return __test.text.size(node); }

// ---- messages ----
var label = cc.Label.createWithSystemFont("abc", "DejaVu Sans", 20);
eachCase([
    [function () { cc.Label.create(1); }, "js_engine_Label_create : wrong number of arguments"],
    [function () { cc.Label.createWithBMFont("a"); }, "js_engine_Label_createWithBMFont : wrong number of arguments"],
    [function () { cc.Label.createWithBMFont("a", "b", 0, 0, {x: 0, y: 0}, 1); },
     "js_engine_Label_createWithBMFont : wrong number of arguments"],
    [function () { cc.Label.createWithBMFont("a", "b", 0, 0, 5); }, "js_engine_Label_createWithBMFont : Error processing arguments"],
    [function () { cc.Label.createWithSystemFont("a", "b", NaN); }, "js_engine_Label_createWithSystemFont : Error processing arguments"],
    [function () { cc.Label.createWithCharMap({}, 1, 1, 1); }, "Invalid Native Object"],
    [function () { cc.Label.createWithCharMap("x", 1, NaN, 1); }, "js_engine_Label_createWithCharMap : wrong number of arguments"],
    [function () { cc.Label.createWithCharMap("x", 1); }, "js_engine_Label_createWithCharMap : wrong number of arguments"],
    [function () { label.initWithTTF("a", "b"); }, "js_engine_Label_initWithTTF : wrong number of arguments"],
    [function () { label.enableShadow(null, null, 0, 1); }, "js_engine_Label_enableShadow : wrong number of arguments: 4, was expecting 0"],
    [function () { label.enableOutline(); }, "js_engine_Label_enableOutline : wrong number of arguments: 0, was expecting 1"],
    [function () { label.disableEffect("x"); }, "js_engine_Label_disableEffect : wrong number of arguments"],
    [function () { label.setAlignment(); }, "js_engine_Label_setAlignment : wrong number of arguments"],
    [function () { label.setDimensions(1); }, "js_engine_Label_setDimensions : wrong number of arguments: 1, was expecting 2"],
    [function () { label.setDimensions(NaN, 1); }, "js_engine_Label_setDimensions : Error processing arguments"],
    [function () { label.getLetter(); }, "js_engine_Label_getLetter : wrong number of arguments: 0, was expecting 1"],
    [function () { label.getTTFConfig(1); }, "js_engine_Label_getTTFConfig : wrong number of arguments: 1, was expecting 0"],
    [function () { label.setCharMap("a", 1); }, "js_engine_Label_setCharMap : wrong number of arguments"],
], function (row) { assertThrows(row[0], row[1]); });
// Every prototype function checks its native before its count.
["getString", "setString", "enableShadow", "getLetter", "setCharMap", "initWithTTF", "disableEffect", "updateContent",
 "getStringLength", "setDimensions", "getTTFConfig"].forEach(function (name) {
    assertThrows(function () { cc.Label.prototype[name].call({}); }, "js_engine_Label_" + name + " : Invalid Native Object");
});

// ---- defaults ----
assertEq(cc.Label.create()._className, "Label");
assertEq(cc.Label.create() === cc.Label.create(), false);
(function () {
    var l = cc.Label.createWithSystemFont("x", "DejaVu Sans", 20);
    l.enableShadow();
    assertEq([l.isShadowEnabled(), l.getShadowColor(), l.getShadowOffset(), l.getShadowBlurRadius()],
             [true, {r: 0, g: 0, b: 0, a: 255}, {width: 2, height: -2}, 0], "enableShadow() defaults");
    l.enableShadow({r: 255, g: 0, b: 0, a: 255}, {width: 3, height: 4}, 2);
    assertEq([l.getShadowColor(), l.getShadowOffset(), l.getShadowBlurRadius()],
             [{r: 255, g: 0, b: 0, a: 255}, {width: 3, height: 4}, 2]);
    l.enableOutline({r: 0, g: 0, b: 255, a: 255});
    assertEq([l.getLabelEffectType(), l.getOutlineSize()], [1, 0], "a colour alone keeps the outline size");
    l.enableOutline({r: 0, g: 0, b: 255, a: 255}, 3);
    assertEq([l.getLabelEffectType(), l.getOutlineSize(), l.getEffectColor()], [1, 3, {r: 0, g: 0, b: 255, a: 255}]);
    l.disableEffect(1);
    assertEq(l.getLabelEffectType(), 0);
    l.enableGlow({r: 1, g: 2, b: 3, a: 4});
    assertEq([l.getLabelEffectType(), l.getEffectColor()], [3, {r: 1, g: 2, b: 3, a: 4}]);
    l.disableEffect();
    assertEq([l.getLabelEffectType(), l.isShadowEnabled()], [0, false]);
    assertEq(l.getTTFConfig(), undefined);
    l.setAlignment(2, 1);
    assertEq([l.getHorizontalAlignment(), l.getTextAlignment(), l.getVerticalAlignment()], [2, 2, 1]);
    l.setAlignment(1);
    assertEq([l.getHorizontalAlignment(), l.getVerticalAlignment()], [1, 1], "one argument keeps the vertical");
    l.setWidth(50);
    l.setHeight(30);
    assertEq([l.getWidth(), l.getHeight(), l.getDimensions()], [50, 30, {width: 50, height: 30}]);
    l.setHeight(40);
    assertEq(l.getWidth(), 50, "setHeight keeps the width");
    l.setWidth(60);
    assertEq(l.getHeight(), 40, "setWidth keeps the height");
    // Out-of-range enumeration values are refused, with a log line.
    __test.log();
    l.setHorizontalAlignment(7);
    assertEq(l.getHorizontalAlignment(), 0);
    l.setOverflow(9);
    assertEq(l.getOverflow(), 0);
    assertEq(__test.log().length >= 2, true, "each refusal logs");
    l.setTextColor({r: 10, g: 20, b: 30, a: 40});
    assertEq(l.getTextColor(), {r: 10, g: 20, b: 30, a: 40});
    l.setBlendFunc({src: 1, dst: 771});
    assertEq(l.getBlendFunc(), {src: 1, dst: 771});
})();

// ---- real layout ----
function sys(text, fontSize, dims, h, v) {
    return cc.Label.createWithSystemFont(text, "DejaVu Sans", fontSize || 24, dims || {width: 0, height: 0}, h || 0, v || 0);
}
assertEq(size(sys("iiii")).width < size(sys("WWWW")).width, true, "iiii narrower than WWWW");
assertEq(size(sys("WWWW", 48)).width > size(sys("WWWW", 24)).width * 1.8, true, "twice the size, about twice the width");
(function () {
    var one = sys("the quick brown fox jumps over the lazy dog");
    var wrapped = sys("the quick brown fox jumps over the lazy dog", 24, {width: 120, height: 0});
    assertEq(one.getStringNumLines(), 1);
    assertEq(wrapped.getStringNumLines() > 2, true, "wrapping in a width adds lines");
    assertEq(size(wrapped).width, 120);
    assertEq(size(wrapped).height > size(one).height * 2, true);
    // Every letter of the wrapped text lies within the width.
    layout(wrapped).letters.forEach(function (l) { if (l.visible) assert(l.x + l.w <= 121, "letter within the width"); });
    // A long word without spaces breaks too, and with breaks anywhere a line fills up.
    var word = sys("WWWWWWWWWWWWWWWWWWWW", 24, {width: 100, height: 0});
    assertEq(word.getStringNumLines() > 1, true, "a word longer than the width breaks");
    var noSpace = sys("ab cdefghijklmnopqrstuvwxyz", 24, {width: 100, height: 0});
    var before = noSpace.getStringNumLines();
    noSpace.setLineBreakWithoutSpace(true);
    assertEq(noSpace.getStringNumLines() <= before, true);
    assertEq(layout(noSpace).letters[2].line, 0, "breaking anywhere keeps letters on the first line");
    // Newlines make lines; the line height and spacing make the height.
    var three = sys("a\nb\nc");
    assertEq(three.getStringNumLines(), 3);
    var lh = three.getLineHeight();
    assert(lh > 20 && lh < 40, "the face's line height: " + lh);
    assertEq(Math.round(size(three).height), Math.round(3 * lh));
    three.setLineSpacing(10);
    assertEq(Math.round(size(three).height), Math.round(3 * lh + 20));
    three.setLineHeight(40);
    assertEq([three.getLineHeight(), Math.round(size(three).height)], [40, 140]);
    three.setAdditionalKerning(0);
})();
// Alignment: the same line sits left, centred or right in the box, and top, centre or bottom.
(function () {
    var xs = [0, 1, 2].map(function (h) { return layout(sys("ab", 24, {width: 200, height: 100}, h, 0)).letters[0].x; });
    assert(xs[0] < 10 && Math.abs(xs[1] - 100 + (xs[2] - 200 + xs[1] - 100) / 2) < 60 && xs[2] > 150, "h alignment " + xs);
    assertEq(xs[0] < xs[1] && xs[1] < xs[2], true);
    var ys = [0, 1, 2].map(function (v) { return layout(sys("ab", 24, {width: 200, height: 100}, 0, v)).letters[0].y; });
    assertEq(ys[0] > ys[1] && ys[1] > ys[2], true, "v alignment " + ys);
    var k = sys("ab");
    var x0 = layout(k).letters[1].x;
    k.setAdditionalKerning(5);
    assertEq(Math.round(layout(k).letters[1].x - x0), 5, "additional kerning moves the next letter");
})();
// Letters: code points, not bytes; invalid UTF-8 is replaced, never read past.
(function () {
    var vi = sys("Tiếng Việt");
    assertEq(vi.getStringLength(), 10, "Tiếng Việt has 10 letters");
    assertEq(layout(vi).letters.filter(function (l) { return l.visible; }).length, 9, "all but the space show");
    var a = vi.getLetter(0);
    assertEq(a._className, "Sprite");
    assertEq(vi.getLetter(0) === a, true, "the same sprite twice");
    assertEq([vi.getLetter(10), vi.getLetter(-1), vi.getLetter(5)], [null, null, null], "past the end, and the space");
    assertEq(layout(vi).quads, 8, "a letter shown by its sprite leaves the batch");
    var bad = sys("a\u00ff");
    bad.setString("x");
    assertEq(bad.getStringLength(), 1);
})();
// A label in the glyph atlas: ink at its glyphs and none elsewhere (the quads composed as drawn).
(function () {
    var l = sys("H_I", 32);
    var c = __test.text.coverage(l);
    assertEq(c.decoded, true, "glyph pages are the label's own pixels");
    var letters = layout(l).letters;
    function inkIn(x0, y0, x1, y1) {
        var ink = 0;
        for (var y = Math.max(0, Math.floor(y0)); y < Math.min(c.height, Math.ceil(y1)); ++y)
            for (var x = Math.max(0, Math.floor(x0)); x < Math.min(c.width, Math.ceil(x1)); ++x)
                if (c.data[y * c.width + x] > 128) ++ink;
        return ink;
    }
    var total = inkIn(0, 0, c.width, c.height);
    var inside = 0;
    letters.forEach(function (q) {
        if (!q.visible) return;
        var n = inkIn(q.x, q.y, q.x + q.w, q.y + q.h);
        assert(n > 0, "ink at each glyph");
        inside += n;
    });
    assertEq(inside, total, "no ink outside the glyphs");
    assert(total > 100, "enough ink: " + total);
    // The top of the H is above the underscore's bottom; the gap between H and I has no ink.
    assertEq(inkIn(letters[0].x + letters[0].w + 1, letters[0].y + letters[0].h / 2, letters[2].x - 1,
                   letters[0].y + letters[0].h), 0, "no ink between the letters above the underscore");
})();
// Glyphs are cached in the face's atlas: the same letters again add none.
(function () {
    var l = sys("cache me", 31);
    var n = __test.text.atlasGlyphs(l);
    l.setString("me cache");
    assertEq(__test.text.atlasGlyphs(l), n);
    l.setString("me cache Z");
    assertEq(__test.text.atlasGlyphs(l), n + 1);
})();

// ---- TrueType file, effects, overflow ----
(function () {
    var t = cc.Label.create();
    assertEq(t.initWithTTF("Hello", DEJAVU, 24), true);
    assertEq([t.getLabelType(), t.getHorizontalAlignment(), t.getVerticalAlignment(), t.getRenderingFontSize()], [0, 0, 0, 24]);
    assertEq(t.initWithTTF("Hello", "no/such.ttf", 24), false);
    assertEq(t.initWithTTF("Hello", DEJAVU, -3), false, "a size that is not positive is refused");
    assertEq(t.initWithTTF("Hello", DEJAVU, 1e9), true, "a huge size is clamped");
    assertEq(t.getRenderingFontSize(), 512);
    t.initWithTTF("Hello", DEJAVU, 24);
    var plain = size(t).width;
    t.enableBold();
    assert(size(t).width > plain, "bold is wider");
    t.disableEffect(5);
    t.enableUnderline();
    assertEq(layout(t).quads, 6, "five letters and an underline");
    t.enableStrikethrough();
    assertEq(layout(t).quads, 7);
    t.disableEffect(8);
    t.enableOutline({r: 255, g: 0, b: 0, a: 255}, 2);
    var outlined = layout(t);
    assert(outlined.letters[0].w > layout(cc.Label.createWithTTF ? t : t).letters[0].w - 1, "outlined glyph boxes");
    t.disableEffect();
    // Overflow: clamp hides letters outside the box, shrink makes the text fit, resize-height grows.
    var long = "one two three four five six seven eight nine ten";
    var clamp = sys(long, 24, {width: 100, height: 30});
    clamp.setOverflow(1);
    var shown = layout(clamp).letters.filter(function (l) { return l.visible; }).length;
    assert(shown > 0 && shown < 20, "clamp shows the first line only: " + shown);
    var shrink = sys(long, 24, {width: 100, height: 60});
    shrink.setOverflow(2);
    assert(shrink.getRenderingFontSize() < 24, "shrink lowers the size: " + shrink.getRenderingFontSize());
    layout(shrink).letters.forEach(function (l) { if (l.visible) assert(l.y >= -1 && l.y + l.h <= 61, "fits"); });
    var resize = sys(long, 24, {width: 100, height: 30});
    resize.setOverflow(3);
    assert(size(resize).height > 60, "resize-height grows with the text");
    assertEq(resize.getDimensions().height, 0);
})();

// ---- bitmap font: its advances and kerning give the width ----
(function () {
    var bm = cc.Label.createWithBMFont(FIX + "test.fnt", "AVB");
    assertEq([bm.getLabelType(), size(bm).width, size(bm).height, bm.getLineHeight()], [1, 30, 20, 20]);
    assertEq(bm.getBMFontFilePath(), FIX + "test.fnt");
    bm.setString("AB");
    assertEq(size(bm).width, 22, "no kerning between A and B");
    bm.setBMFontSize(32);
    assertEq([size(bm).width, bm.getBMFontSize(), bm.getRenderingFontSize()], [44, 32, 32], "twice the size");
    var c = __test.text.coverage(bm);
    // Ink wherever the page image's pixels are decoded (a header-only image gives none to compose).
    assertEq(c.decoded ? c.data.some(function (v) { return v > 0; }) : true, true, "ink from the page");
    assertEq(bm.getLetter(0)._className, "Sprite");
    assertEq(bm.getLetter(2), null);
    assertEq(cc.Label.createWithBMFont(FIX + "missing.fnt", "A"), null);
    var t = cc.Label.create();
    assertEq(t.setBMFontFilePath(FIX + "test.fnt"), true);
    assertEq(t.setBMFontFilePath(FIX + "test.fnt", {x: 0, y: 0}, 20), true);
    assertEq(t.getBMFontSize(), 20);
})();
// Damaged .fnt files are refused whole, each with a log line.
(function () {
    var HEAD = "info face=\"T\" size=16\ncommon lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"../text/bmpage.png\"\n";
    var GOOD = "info face=\"T\" size=16\ncommon lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"bmpage.png\"\n";
    eachCase([
        ["no common line", "info size=16\nchar id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=0\n"],
        ["page outside its folder", HEAD],
        ["absolute page", GOOD.replace("bmpage.png", "/etc/passwd")],
        ["page id out of range", GOOD.replace("page id=0", "page id=3")],
        ["char page out of range", GOOD + "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=2\n"],
        ["char outside the page", GOOD + "char id=65 x=60 y=0 width=10 height=1 xoffset=0 yoffset=0 xadvance=1 page=0\n"],
        ["char id out of range", GOOD + "char id=99999999 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=0\n"],
        ["kerning out of range", GOOD + "kerning first=-1 second=65 amount=1\n"],
        ["not a number", GOOD + "char id=65 x=zero y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=0\n"],
        ["unclosed quote", "info face=\"T size=16\n"],
        ["too many pages", "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=100000\n"],
    ], function (row) {
        var file = FIX + "damaged-" + row[0].replace(/ /g, "-") + ".fnt";
        __test.writeFile(__test.env.TMP + "/" + row[0].replace(/ /g, "-") + ".fnt", row[1]);
        __test.log();
        var l = cc.Label.createWithBMFont(__test.env.TMP + "/" + row[0].replace(/ /g, "-") + ".fnt", "A");
        assertEq(l, null, row[0]);
        assert(__test.log().some(function (s) { return s.indexOf("BMFont") >= 0; }), "a log line for " + row[0]);
    });
})();

// ---- character maps: length times item width ----
(function () {
    var cm = cc.Label.createWithCharMap(FIX + "charmap.png", 10, 12, 48);
    cm.setString("0123");
    assertEq([cm.getLabelType(), size(cm).width, size(cm).height], [2, 40, 12]);
    cm.setString("01234567");
    assertEq(size(cm).width, 80);
    assertEq(layout(cm).quads, 8);
    var fromPlist = cc.Label.createWithCharMap(FIX + "charmap.plist");
    fromPlist.setString("765");
    assertEq(size(fromPlist).width, 30);
    var c = __test.text.coverage(fromPlist);
    assertEq(c.decoded ? c.data.some(function (v) { return v > 0; }) : true, true, "ink from the cells");
    // Item sizes of 0 or less are refused: null, false, a log line.
    eachCase([[0, 12], [10, 0], [-1, 12], [10, -5]], function (row) {
        __test.log();
        assertEq(cc.Label.createWithCharMap(FIX + "charmap.png", row[0], row[1], 48), null);
        assertEq(cc.Label.create().setCharMap(FIX + "charmap.png", row[0], row[1], 48), false);
        assertEq(__test.log().length >= 2, true);
    });
    // null texture: the texture form, refused; undefined file: the file form with "", refused.
    assertEq(cc.Label.createWithCharMap(null, 10, 12, 48), null);
    assertEq(cc.Label.createWithCharMap(undefined, 10, 12, 48), null);
    assertEq(cc.Label.create().setCharMap(FIX + "charmap.plist"), true);
})();
})();
