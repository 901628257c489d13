// Images, textures and the texture cache without GL: decoding, saving, pixel formats, texture
// names, asynchronous loads.
// Own scope: the script tests share one global when run together.
(function () {
var F = __test.env.FIXTURES + "/render/";
var TMP = __test.env.TMP + "/render_images";
var cache = cc.Director.getInstance().getTextureCache();
var RGBA8888 = 2, RGB888 = 3, RGB565 = 4, A8 = 5, I8 = 6, AI88 = 7, RGBA4444 = 8;
var PNG = 1, JPG = 0;

function load(name) {
    var image = new cc.Image();
    var ok = image.initWithImageFile(F + name);
    return {image: image, ok: ok};
}
function pixel(image, x, y) { return __test.render.imagePixel(image, x, y); }

// [file, decoded, width, height, byte count, render format, file type, has alpha, pixel (0, 0), last pixel]
// PNG alpha is premultiplied by default: (200, 100, 50) at 128 reads (100, 50, 25).
var DECODED = [
    ["quad4.png", true, 4, 4, 64, RGBA8888, PNG, true, [255, 0, 0, 255], [255, 255, 255, 255]],
    ["rgba.png", true, 3, 2, 24, RGBA8888, PNG, true, [100, 50, 25, 128], [21, 19, 16, 60]],
    ["rgb.png", true, 5, 3, 45, RGB888, PNG, false, [0, 0, 7, 255], [200, 200, 7, 255]],
    ["grey.png", true, 4, 2, 8, I8, PNG, false, [0, 0, 0, 255], [40, 40, 40, 255]],
    ["grey2bit.png", true, 3, 3, 9, I8, PNG, false, [0, 0, 0, 255], [0, 0, 0, 255]],
    ["palette.png", true, 4, 4, 48, RGB888, PNG, false, [255, 0, 0, 255], [255, 0, 0, 255]],
    ["palette_alpha.png", true, 4, 2, 32, RGBA8888, PNG, true, [255, 0, 0, 255], [0, 0, 0, 0]],
    ["interlaced.png", true, 9, 7, 189, RGB888, PNG, false, [0, 0, 0, 255], [106, 102, 80, 255]],
    ["grey.jpg", true, 8, 8, 64, I8, JPG, false, [200, 200, 200, 255], [200, 200, 200, 255]],
    ["damaged.png", false, 0, 0, 0, -1, -1, false, null, null],
    ["not_an_image.png", false, 0, 0, 0, -1, -1, false, null, null],
    ["no_such_file.png", false, 0, 0, 0, -1, -1, false, null, null],
];
eachCase(DECODED, function (row) {
    var r = load(row[0]);
    var im = r.image;
    assertEq(r.ok, row[1], "decoded");
    assertEq([im.getWidth(), im.getHeight(), im.getDataLen(), im.getRenderFormat()], [row[2], row[3], row[4], row[5]],
             "size, bytes, format");
    if (row[1]) {
        assertEq(im.getFileType(), row[6], "file type");
        assertEq(im.hasAlpha(), row[7], "alpha");
        assertEq(im.hasPremultipliedAlpha(), row[7], "premultiplied alpha");
        assertEq(im.getBitPerPixel(), {2: 32, 3: 24, 6: 8}[row[5]], "bits per pixel");
        assertEq(im.isCompressed(), false);
        assertEq(im.getNumberOfMipmaps(), 1);
        assert(im.getFilePath().indexOf(row[0]) >= 0, "the file path");
        assertEq(im.getData(), undefined, "pixels have no script form");
    }
    assertEq(pixel(im, 0, 0), row[8], "first pixel");
    assertEq(pixel(im, im.getWidth() - 1, im.getHeight() - 1), row[9], "last pixel");
});

// A JPEG is lossy: colours come back near what was written.
var colour = load("colour.jpg").image;
assertEq([colour.getWidth(), colour.getHeight(), colour.getDataLen(), colour.getRenderFormat()], [16, 8, 384, RGB888]);
function near(a, b, d) {
    for (var i = 0; i < b.length; ++i)
        if (Math.abs(a[i] - b[i]) > d) return false;
    return true;
}
assert(near(pixel(colour, 2, 3), [220, 30, 30], 8), "red half: " + pixel(colour, 2, 3));
assert(near(pixel(colour, 13, 5), [30, 30, 220], 8), "blue half: " + pixel(colour, 13, 5));

// Interlacing changes nothing of the pixels.
var interlaced = load("interlaced.png").image, plain = load("plain.png").image;
for (var y = 0; y < 7; ++y)
    for (var x = 0; x < 9; ++x) assertEq(pixel(interlaced, x, y), pixel(plain, x, y), "pixel " + x + "," + y);

// Paletted pixels become their palette's colours (and alpha with tRNS).
var palette = load("palette_alpha.png").image;
assertEq([pixel(palette, 0, 0), pixel(palette, 1, 0), pixel(palette, 2, 0)],
         [[255, 0, 0, 255], [0, 0, 0, 0], [0, 0, 128, 128]]);

// Save, then load: equal pixel for pixel. PNG without premultiplied alpha keeps alpha exactly.
function roundTrip(name, file, rgb) {
    var original = load(name).image;
    assert(original.saveToFile(TMP + "/" + file, rgb), "saved " + file);
    var back = new cc.Image();
    assert(back.initWithImageFile(TMP + "/" + file), "read back " + file);
    assertEq([back.getWidth(), back.getHeight()], [original.getWidth(), original.getHeight()]);
    return [original, back];
}
__test.writeFile(TMP + "/.keep", "");
var pair = roundTrip("rgb.png", "rgb_copy.png", true);
for (y = 0; y < 3; ++y)
    for (x = 0; x < 5; ++x) assertEq(pixel(pair[1], x, y), pixel(pair[0], x, y), "rgb pixel " + x + "," + y);
cc.Image.setPNGPremultipliedAlphaEnabled(false);
pair = roundTrip("rgba.png", "rgba_copy.png", false);
assertEq(pair[1].getRenderFormat(), RGBA8888, "alpha kept");
assertEq(pair[1].hasPremultipliedAlpha(), false);
for (y = 0; y < 2; ++y)
    for (x = 0; x < 3; ++x) assertEq(pixel(pair[1], x, y), pixel(pair[0], x, y), "rgba pixel " + x + "," + y);
cc.Image.setPNGPremultipliedAlphaEnabled(true);
// With conversion to RGB the alpha goes; JPEG is always RGB.
pair = roundTrip("quad4.png", "quad4_rgb.png", true);
assertEq(pair[1].getRenderFormat(), RGB888);
assertEq(pixel(pair[1], 3, 3), [255, 255, 255, 255]);
pair = roundTrip("quad4.png", "quad4.jpg");
assertEq(pair[1].getFileType(), JPG);
assert(near(pixel(pair[1], 0, 0), [255, 0, 0], 40), "jpeg red: " + pixel(pair[1], 0, 0));
// Other extensions, and images without pixels, are refused.
assertEq(load("quad4.png").image.saveToFile(TMP + "/quad4.bmp"), false);
assertEq(new cc.Image().saveToFile(TMP + "/empty.png"), false);

// Textures: made from images in a pixel format; names are 0 without GL.
var t = new cc.Texture2D();
assert(t.initWithImage(load("quad4.png").image), "texture from image");
assertEq([t.getPixelsWide(), t.getPixelsHigh(), t.getPixelFormat(), t.getName()], [4, 4, RGBA8888, 0]);
assertEq([t.getContentSize(), t.getMaxS(), t.getMaxT()], [{width: 4, height: 4}, 1, 1]);
assertEq(t.hasPremultipliedAlpha(), true);
assertEq(t.getStringForFormat(), "RGBA8888");
assertEq(__test.render.texturePixel(t, 0, 3), [0, 0, 255, 255], "bottom-left blue");
// [format asked, format kept, bits per pixel, the top-right pixel as kept]
var FORMATS = [
    [RGBA8888, RGBA8888, 32, [0, 255, 0, 255]],
    [RGB888, RGB888, 24, [0, 255, 0, 255]],
    [RGB565, RGB565, 16, [0, 255, 0, 255]],
    [RGBA4444, RGBA4444, 16, [0, 255, 0, 255]],
    [A8, A8, 8, [255, 255, 255, 255]],
    [I8, I8, 8, [150, 150, 150, 255]],
    [AI88, AI88, 16, [150, 150, 150, 255]],
];
eachCase(FORMATS, function (row) {
    var texture = new cc.Texture2D();
    assert(texture.initWithImage(load("quad4.png").image, row[0]), "made");
    assertEq([texture.getPixelFormat(), texture.getBitsPerPixelForFormat()], [row[1], row[2]]);
    assertEq(__test.render.texturePixel(texture, 3, 0), row[3], "top-right");
});
__test.log();
var unknown = new cc.Texture2D();
assertEq(unknown.initWithImage(load("quad4.png").image, 99), false, "unknown format refused");
assertEq(unknown.initWithImage(load("quad4.png").image, 10), false, "compressed format refused");
assertEq(unknown.initWithImage(null), false, "no image");
assertEq(t.getBitsPerPixelForFormat(99), 0);
assertEq(t.getBitsPerPixelForFormat(RGB888), 24);
cc.Texture2D.setDefaultAlphaPixelFormat(99);
assertEq(cc.Texture2D.getDefaultAlphaPixelFormat(), 0, "an unknown default is refused");
assert(__test.log().some(function (l) { return l.indexOf("99") >= 0; }), "with a log line");
cc.Texture2D.setDefaultAlphaPixelFormat(RGBA4444);
var defaulted = new cc.Texture2D();
defaulted.initWithImage(load("quad4.png").image);
assertEq(defaulted.getPixelFormat(), RGBA4444, "images with alpha take the default alpha format");
cc.Texture2D.setDefaultAlphaPixelFormat(0);
// Text through the platform's rasterizer: what it cannot draw (here a line far wider than any
// texture, even with the font size clamped) is refused and leaves the texture as it was; what it
// draws is premultiplied RGBA.
var text = new cc.Texture2D();
var wide = new Array(400).join("hello ");
assertEq(text.initWithString(wide, "Arial", 100000), false, "refused");
assertEq(text.initWithString(wide, {fontName: "Arial", fontSize: 100000}), false, "refused");
assertEq([text.getPixelsWide(), text.getPixelFormat()], [0, -1], "unchanged");
if (text.initWithString("hello", "Arial", 12)) {
    assert(text.getPixelsWide() > 0 && text.getPixelsHigh() > 0, "drawn");
    assertEq([text.getPixelFormat(), text.hasPremultipliedAlpha()], [RGBA8888, true]);
} else {
    assertEq(text.getPixelsWide(), 0, "a build without a font rasterizer refuses and keeps the texture");
}
assertEq(new cc.Texture2D().initWithMipmaps === undefined, false);
t.setAliasTexParameters();
t.setAntiAliasTexParameters();
t.generateMipmap();
assertEq(t.hasMipmaps(), true);
t.releaseTexture();
assertEq(t.getName(), 0);
assertEq(t.getAlphaTexture(), null);
t.setAlphaTexture(defaulted);
assertEq(t.getAlphaTexture(), defaulted, "the same object while bound");
assertEq(t.getShaderProgram(), null);

// The texture cache: one texture per full path, the same object while it is bound.
var a = cache.addImage(F + "quad4.png");
assert(a !== null, "added");
assertEq(cache.addImage(F + "quad4.png"), a);
assertEq(cache.getTextureForKey(F + "quad4.png"), a);
assert(cache.getTextureFilePath(a).indexOf("quad4.png") > 0);
assertEq(cache.addImage(F + "damaged.png"), null);
assertEq(cache.getTextureForKey("nothing.png"), null);
assertEq(cache.addImage(load("rgb.png").image, "by key"), cache.getTextureForKey("by key"));
assert(cache.getDescription().indexOf("TextureCache") >= 0);
cache.removeTextureForKey("by key");
assertEq(cache.getTextureForKey("by key"), null);

// Asynchronous loads call back at a later frame, in request order, with this = the cache.
var calls = [];
cache.addImageAsync(F + "rgb.png", function (texture) { calls.push(["rgb", this === cache, texture]); });
cache.addImageAsync(F + "damaged.png", function (texture) { calls.push(["damaged", this === cache, texture]); }, "bad");
cache.addImageAsync(F + "quad4.png", function (texture) { calls.push(["quad4", this === cache, texture]); });
cache.addImageAsync(F + "grey.png", function (texture) { calls.push(["unbound", this === cache, texture]); }, "gone");
cache.addImageAsync(F + "grey.png", null);
cache.unbindImageAsync("gone");
assertEq(calls.length, 0, "not called at once");
cache.waitForQuit();
__test.step(1 / 60);
assertEq(calls.map(function (c) { return [c[0], c[1]]; }), [["rgb", true], ["damaged", true], ["quad4", true]],
         "in request order, once each, the unbound one not at all");
assertEq(calls[0][2], cache.getTextureForKey(F + "rgb.png"), "the object getTextureForKey gives");
assertEq(calls[1][2], null, "an undecodable file calls back with null");
assertEq(calls[2][2], a, "a texture already in the cache");
assertEq(__test.render.pendingLoads(cache), 0);
__test.step(1 / 60);
assertEq(calls.length, 3, "nothing more");

// A cache made by a script goes with the autoreleased objects (here at once, as at the end of a
// frame): its loads in flight never call back. Last: the other objects made here go too.
var orphanCalled = false;
(function () {
    var own = new cc.TextureCache();
    own.addImageAsync(F + "plain.png", function () { orphanCalled = true; });
    own.addImageAsync(F + "not_an_image.png", function () { orphanCalled = true; });
})();
__test.render.drainPool();
__test.gc();
cache.waitForQuit();
__test.step(1 / 60);
__test.step(1 / 60);
assertEq(orphanCalled, false, "no callback of a cache that is gone");
})();
