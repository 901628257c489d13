// The hand-written rendering natives: program uniforms by location, program-state uniforms and
// attribute pointers, texture parameters, a tile layer's flags and raw tiles, TrueType labels from
// a configuration, render-texture saves with callbacks, batch-node descendants, texture state and
// the vertex-attribute switch.
// Own scope: the script tests share one global when run together.
(function () {
var F = __test.env.FIXTURES + "/render/";
var TILES = __test.env.FIXTURES + "/tiles/";
var DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
var FULL = " : wrong number of arguments: ";

// ---- cc.GLProgram ----
var program = cc.GLProgram.createWithByteArrays("void main() {}", "void main() {}");
assertEq(program.getProgram(), 0, "not linked without GL: no GL name");
assertThrows(function () { program.getProgram(1); }, "wrong number of arguments: 1, was expecting 0");

// setUniformLocationF32: 2 to 5 arguments set 1 to 4 values; other counts do nothing.
eachCase([
    [[3, 1.5], [1.5]],
    [[4, 1, 2], [1, 2]],
    [[5, 1, 2, 3], [1, 2, 3]],
    [[6, 1, 2, 3, 4], [1, 2, 3, 4]],
    [[7, "2", true, null, 0.25], [2, 1, 0, 0.25]],
], function (row) {
    assertEq(program.setUniformLocationF32.apply(program, row[0]), undefined);
    assertEq(__test.programUniform(program, row[0][0], row[1].length), row[1]);
});
assertEq(program.setUniformLocationF32(8), undefined, "one argument: nothing");
assertEq(program.setUniformLocationF32(8, 1, 2, 3, 4, 5), undefined, "six arguments: nothing");
assertEq(__test.programUniform(program, 8, 1), null);
program.setUniformLocationF32(9, NaN);
assert(isNaN(__test.programUniform(program, 9, 1)[0]), "NaN is set");
assertThrows(function () { program.setUniformLocationF32(NaN, 1); }, "Error processing arguments");
assertThrows(function () { program.setUniformLocationF32({}, 1); }, "Error processing arguments");

// setUniformLocationWithMatrixfvUnion: count matrices of dimension²; fewer values are refused.
eachCase([
    [2, [1, 2, 3, 4], 1],
    [3, [1, 2, 3, 4, 5, 6, 7, 8, 9], 1],
    [4, [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2], 2],
], function (row) {
    var location = 20 + row[0];
    program.setUniformLocationWithMatrixfvUnion(location, row[1], row[2], row[0]);
    assertEq(__test.programUniform(program, location, row[1].length), row[1]);
});
program.setUniformLocationWithMatrixfvUnion(30, [1, 2, 3, 4, 5], 1, 5);
assertEq(__test.programUniform(program, 30, 1), null, "a dimension other than 2 to 4 sets nothing");
eachCase([
    [function () { program.setUniformLocationWithMatrixfvUnion(31, [1, 2, 3], 1, 2); }, "Error processing arguments"],
    [function () { program.setUniformLocationWithMatrixfvUnion(31, [1, 2, 3, 4], 2, 2); }, "Error processing arguments"],
    [function () { program.setUniformLocationWithMatrixfvUnion(31, new Array(15).fill(0), 1, 4); },
     "Error processing arguments"],
    [function () { program.setUniformLocationWithMatrixfvUnion(31, "abcd", 1, 2); }, "Error processing arguments"],
    [function () { program.setUniformLocationWithMatrixfvUnion(31, [1, 2, 3, 4], NaN, 2); },
     "Error processing arguments"],
    [function () { program.setUniformLocationWithMatrixfvUnion(31, [1, 2, 3, 4], 1); },
     "wrong number of arguments: 3, was expecting 4"],
], function (row) { assertThrows(row[0], row[1]); });
assertEq(__test.programUniform(program, 31, 1), null, "nothing was set by a refused call");

// ---- cc.GLProgramState ----
var state = cc.GLProgramState.create(program);
state.setVertexAttribPointer("a_extra", 2, cc.FLOAT || 0x1406, false, 24, 16);
assertEq(__test.attribPointer(state, "a_extra"), { size: 2, type: 0x1406, normalized: 0, stride: 24, offset: 16 });
state.setVertexAttribPointer("a_tint", 4, 0x1401, true, 24, 12);
assertEq(__test.attribPointer(state, "a_tint"), { size: 4, type: 0x1401, normalized: 1, stride: 24, offset: 12 });
eachCase([
    [["a", 2, 0x1406, false, 24, -4], "Error processing arguments"],
    [["a", 2, 0x1406, false, 24, 1.5], "Error processing arguments"],
    [["a", 2, 0x1406, false, 24, "8"], "Error processing arguments"],
    [["a", 2, 0x1406, false, 24, {}], "Error processing arguments"],
    [["a", NaN, 0x1406, false, 24, 0], "Error processing arguments"],
    [["a", 4, 0x1406, false, 24, 16], "does not fit the renderer's vertices"],
    [["a", 5, 0x1406, false, 0, 0], "does not fit the renderer's vertices"],
    [["a", 2, 0x1234, false, 0, 0], "does not fit the renderer's vertices"],
    [["a", 2, 0x1406, false, 24], "setVertexAttribPointer" + FULL + "5, was expecting 6"],
], function (row) {
    assertThrows(function () { state.setVertexAttribPointer.apply(state, row[0]); }, row[1]);
});
assertEq(__test.attribPointer(state, "a"), null, "refused pointers are not kept");

// setUniformVec4: a name unless the first argument is an object (then a location).
var v4 = { x: 1, y: 2, z: 3, w: 4 };
state.setUniformVec4("u_colour", v4);
assertEq(__test.stateUniform(state, "u_colour"), [1, 2, 3, 4]);
state.setUniformVec4(5, { x: 5, y: 6, z: 7, w: 8 });
assertEq(__test.stateUniform(state, "5"), [5, 6, 7, 8], "a number names the uniform \"5\"");
state.setUniformVec4(new Number(5), { x: 9, y: 9, z: 9, w: 9 });
assertEq(__test.stateUniform(state, "#5"), [9, 9, 9, 9], "a Number object is a location");
assertEq(__test.stateUniform(state, "5"), [5, 6, 7, 8]);
eachCase([
    [function () { state.setUniformVec4("u", { x: 1 }); }, "setUniformVec4" + FULL + "2, was expecting 2"],
    [function () { state.setUniformVec4("u"); }, "setUniformVec4" + FULL + "1, was expecting 2"],
    [function () { state.setUniformVec4({}, v4); }, "setUniformVec4" + FULL + "2, was expecting 2"],
], function (row) { assertThrows(row[0], row[1]); });

// ---- cc.Texture2D.setTexParameters ----
var texture = cc.Director.getInstance().getTextureCache().addImage(F + "quad4.png");
texture.setTexParameters(0x2600, 0x2600, 0x2901, 0x8370);
assertEq(__test.texParams(texture), [0x2600, 0x2600, 0x2901, 0x8370]);
assertThrows(function () { texture.setTexParameters(1, 2, 3); }, "wrong number of arguments: 3, was expecting 4");
assertThrows(function () { texture.setTexParameters(NaN, 1, 2, 3); }, "Error processing arguments");
assertEq(__test.texParams(texture), [0x2600, 0x2600, 0x2901, 0x8370], "a refused call changes nothing");

// ---- cc.TMXLayer: flags and tiles ----
var map = cc.TMXTiledMap.create(TILES + "ortho_csv.tmx");
var layer = map.getLayer("ground");
// Row 1 holds 2147483649 (horizontal flip, GID 1), row 2 holds 1073741825 (vertical flip).
eachCase([
    [0, 0, 0], [3, 1, 0x80000000], [2, 2, 0x40000000], [1, 1, 0],
], function (row) {
    assertEq(layer.getTileFlagsAt({ x: row[0], y: row[1] }), row[2]);
});
eachCase([
    [function () { layer.getTileFlagsAt({ x: 4, y: 0 }); }, "outside the layer"],
    [function () { layer.getTileFlagsAt({ x: -1, y: 0 }); }, "outside the layer"],
    [function () { layer.getTileFlagsAt({ x: 0, y: 3 }); }, "outside the layer"],
    [function () { layer.getTileFlagsAt({ x: NaN, y: 0 }); }, "outside the layer"],
    [function () { layer.getTileFlagsAt(5); }, "Error processing arguments"],
    [function () { layer.getTileFlagsAt(); }, "wrong number of arguments: 0, was expecting 1"],
], function (row) { assertThrows(row[0], row[1]); });
var tiles = layer.getTiles();
assert(tiles instanceof Uint32Array, "a Uint32Array");
assertEq(Array.prototype.slice.call(tiles), [1, 2, 3, 4, 0, 2, 0, 2147483649, 3, 0, 1073741825, 0]);
assertThrows(function () { layer.getTiles(1); }, "wrong number of arguments: 1, was expecting 0");
layer.releaseMap();
assertThrows(function () { layer.getTiles(); }, "the layer's tiles were released");
layer.setLayerSize({ width: 0, height: 0 });
assertEq(layer.getTiles().length, 0, "an empty layer gives an empty array");

// ---- cc.Label: TTF configurations ----
var label = cc.Label.createWithTTF({ fontFilePath: DEJAVU, fontSize: 20.9, outlineSize: 1.7, glyphs: 3,
                                     customGlyphs: "abc", distanceFieldEnable: 1 }, "Hi");
assertEq(label._className, "Label");
assertEq(label.getString(), "Hi");
assertEq(__test.labelTTF(label), { path: DEJAVU, size: 20, glyphs: 3, distanceField: 1, outline: 1 });
var centred = cc.Label.createWithTTF({ fontFilePath: DEJAVU, fontSize: 12 }, "a b c", 1, 30);
assertEq(centred.getHorizontalAlignment(), 1);
assertEq(centred.getMaxLineWidth(), 30);
var odd = cc.Label.createWithTTF({ fontFilePath: DEJAVU, glyphs: 99 }, "x", 7);
assertEq([__test.labelTTF(odd).glyphs, odd.getHorizontalAlignment()], [0, 0], "unknown values fall back");
var missing = cc.Label.createWithTTF({ fontFilePath: "no/such.ttf", fontSize: 10 }, "x");
assertEq(missing._className, "Label", "a label whose font fails is still made");
// One argument fails silently (the silent natives test).
eachCase([
    [function () { cc.Label.createWithTTF("cfg", "x"); }, "js_engine_Label_createWithTTF : Error processing arguments"],
    [function () { cc.Label.createWithTTF({ fontSize: Symbol() }, "x"); }, "symbol"],
    [function () { cc.Label.createWithTTF({}, {}); }, "js_engine_Label_createWithTTF : Error processing arguments"],
    [function () { cc.Label.createWithTTF({}, "x", NaN); }, "js_engine_Label_createWithTTF : Error processing arguments"],
    [function () { cc.Label.createWithTTF({}, "x", 0, 0, 0); }, "js_engine_Label_createWithTTF : wrong number of arguments"],
    [function () { label.setTTFConfig(); }, "js_engine_Label_setTTFConfig : wrong number of arguments"],
    [function () { label.setTTFConfig("x"); }, "js_engine_Label_setTTFConfig : Error processing arguments"],
], function (row) { assertThrows(row[0], row[1]); });
label.setTTFConfig({ fontFilePath: DEJAVU, fontSize: 31 });
assertEq(__test.labelTTF(label).size, 31);

// ---- cc.RenderTexture.saveToFile ----
var rt = cc.RenderTexture.create(4, 4);
rt.retain();  // the wait below runs frames, which drain the autorelease pool
var calls = [];
assertEq(rt.saveToFile("plain.png"), true);
assertEq(rt.saveToFile("fmt.img", 1), true, "format 1 whatever the extension");
assertEq(rt.saveToFile("flag.png", false), true);
assertEq(rt.saveToFile("fmt3.img", 0, false), true);
assertEq(rt.saveToFile("bad.img", 9, true), false, "an unknown format is refused");
assertEq(rt.saveToFile("cb.png", true, function (t, path) { calls.push([this === rt, t === rt, path]); }), true);
assertEq(rt.saveToFile("cb4.jpg", 1, true, function (t, path) { calls.push(["4", path]); }), true);
assertEq(rt.saveToFile("five.png", true, 5), true, "5 becomes a callback that fails when called");
assertEq(__test.waitFor(function () { return calls.length == 2; }, 30000), true, "the callbacks ran");
var dir = cc.FileUtils.getInstance().getWritablePath();
assertEq(calls[0], [true, true, dir + "cb.png"]);
assertEq(calls[1], ["4", dir + "cb4.jpg"]);
["plain.png", "fmt.img", "flag.png", "fmt3.img", "cb.png", "cb4.jpg"].forEach(function (name) {
    assert(__test.fileExists(dir + name), name + " written");
});
assertEq(__test.fileExists(dir + "bad.img"), false);
eachCase([
    [function () { rt.saveToFile(); }, "js_engine_RenderTexture_saveToFile : wrong number of arguments"],
    [function () { rt.saveToFile("a.png", 1, true, null, 5); }, "js_engine_RenderTexture_saveToFile : wrong number of arguments"],
    [function () { rt.saveToFile({}); }, "js_engine_RenderTexture_saveToFile : wrong number of arguments"],
    [function () { rt.saveToFile("a.png", "x", true, null); }, "js_engine_RenderTexture_saveToFile : wrong number of arguments"],
], function (row) { assertThrows(row[0], row[1]); });
rt.release();

// ---- batch node descendants, texture state, the attribute switch ----
var batch = cc.SpriteBatchNode.create(F + "quad4.png");
assertEq(batch.getDescendants(), [], "an empty batch node");
var a = new cc.Sprite(), b = new cc.Sprite();
a.initWithFile(F + "quad4.png");
b.initWithFile(F + "quad4.png");
batch.addChild(a);
batch.addChild(b);
var d = batch.getDescendants();
assertEq([d.length, d[0] === a, d[1] === b], [2, true, true]);
assertThrows(function () { batch.getDescendants(1); }, "getDescendants" + FULL + "1, was expecting 0");
assertEq(new cc.Sprite().textureLoaded(), false, "no texture");
assertEq(a.textureLoaded(1, 2), true, "arguments are ignored");
assertThrows(function () { cc.Sprite.prototype.textureLoaded.call({}); }, "Invalid Native Object");
cc.glEnableVertexAttribs(5);
assertEq(__test.enabledVertexAttribs(), 5);
assertThrows(function () { cc.glEnableVertexAttribs(); }, "wrong number of arguments: 0, was expecting 1");
assertThrows(function () { cc.glEnableVertexAttribs(NaN); }, "Error processing arguments");
cc.glEnableVertexAttribs(0);
})();
