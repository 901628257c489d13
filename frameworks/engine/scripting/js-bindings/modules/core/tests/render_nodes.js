// Sprites, frames, batch nodes, render textures, progress timers, motion streaks, shader programs
// and states, and a view, without GL: everything but the drawing itself.
// Own scope: the script tests share one global when run together.
(function () {
var F = __test.env.FIXTURES + "/render/";
var TMP = __test.env.TMP + "/render_nodes";
var cache = cc.Director.getInstance().getTextureCache();
var texture = cache.addImage(F + "quad4.png");
var sheetTexture = cache.addImage(F + "sheet.png");

// ---- sprite frames from a sheet ----
__test.writeFile(TMP + "/sheet.plist",
    '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>\n' +
    '<key>frames</key><dict>\n' +
    '<key>plain.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string>' +
    '<key>rotated</key><false/><key>sourceSize</key><string>{4,4}</string></dict>\n' +
    '<key>turned.png</key><dict><key>frame</key><string>{{4,0},{4,4}}</string><key>offset</key><string>{1,-1}</string>' +
    '<key>rotated</key><true/><key>sourceSize</key><string>{6,6}</string></dict>\n' +
    '</dict><key>metadata</key><dict><key>format</key><integer>2</integer>' +
    '<key>textureFileName</key><string>sheet.png</string></dict>\n</dict></plist>\n');
var frames = cc.SpriteFrameCache.getInstance();
assertEq(frames, cc.SpriteFrameCache.getInstance(), "one cache object");
frames.addSpriteFrames(TMP + "/sheet.plist", sheetTexture);
assert(frames.isSpriteFramesWithFileLoaded(TMP + "/sheet.plist"));
var plain = frames.getSpriteFrame("plain.png"), turned = frames.getSpriteFrame("turned.png");
assert(plain && turned, "both frames");
assertEq(frames.getSpriteFrame("missing.png"), null);
// [frame, rect, rotated, offset, original size]
eachCase([[plain, {x: 0, y: 0, width: 4, height: 4}, false, {x: 0, y: 0}, {width: 4, height: 4}],
          [turned, {x: 4, y: 0, width: 4, height: 4}, true, {x: 1, y: -1}, {width: 6, height: 6}]], function (row) {
    assertEq([row[0].getRect(), row[0].isRotated(), row[0].getOffset(), row[0].getOriginalSize()],
             [row[1], row[2], row[3], row[4]]);
    assertEq(row[0].getTexture(), sheetTexture, "the sheet's texture, the same object");
});
var copy = turned.clone();
assert(copy !== turned, "a new object");
assertEq([copy.getRect(), copy.isRotated()], [turned.getRect(), true]);
copy.setRotated("yes");
assertEq(copy.isRotated(), true);
copy.setAnchorPoint({x: 0.25, y: 0.75});
assertEq([copy.hasAnchorPoint(), copy.getAnchorPoint()], [true, {x: 0.25, y: 0.75}]);
frames.addSpriteFrame(copy, "copy.png");
assertEq(frames.getSpriteFrame("copy.png"), copy);
frames.addSpriteFrame(null, "nothing.png");
assertEq(frames.getSpriteFrame("nothing.png"), null);
var made = cc.SpriteFrame.create(F + "quad4.png", {x: 0, y: 0, width: 2, height: 2});
assertEq(made.getTexture(), texture, "a frame of a file loads its texture from the cache");
assertEq(cc.SpriteFrame.createWithTexture(null, {x: 0, y: 0, width: 1, height: 1}).getTexture(), null);

// ---- sprites ----
var sprite = new cc.Sprite();
assertEq([sprite.getTexture(), sprite.getSpriteFrame(), sprite.getBatchNode(), sprite.getTextureAtlas()],
         [null, null, null, null]);
assert(sprite.initWithSpriteFrame(turned), "from a rotated frame");
assertEq([sprite.getTexture(), sprite.isTextureRectRotated(), sprite.getTextureRect()],
         [sheetTexture, true, {x: 4, y: 0, width: 4, height: 4}]);
assertEq(sprite.getTexture(), sprite.getTexture(), "the same texture object while it is bound");
assertEq(sprite.getSpriteFrame(), turned);
assert(sprite.isFrameDisplayed(turned));
assertEq(sprite.isFrameDisplayed(plain), false);
assertEq(sprite.getOffsetPosition(), {x: 2, y: 0}, "trimmed frame: offset from the untrimmed size");
sprite.setFlippedX(true);
assertEq([sprite.isFlippedX(), sprite.getOffsetPosition()], [true, {x: 0, y: 0}], "flips mirror the offset");
sprite.setSpriteFrame("plain.png");
assertEq([sprite.getSpriteFrame(), sprite.isTextureRectRotated()], [plain, false]);
sprite.setTexture(null);
assertEq(sprite.getTexture(), null);
sprite.setTexture(F + "quad4.png");
assertEq([sprite.getTexture(), sprite.getResourceName(), sprite.getResourceType()], [texture, F + "quad4.png", 0]);
assert(sprite.initWithFile(F + "quad4.png", {x: 2, y: 0, width: 2, height: 2}));
assertEq(sprite.getTextureRect(), {x: 2, y: 0, width: 2, height: 2});
assertEq(sprite.initWithFile(F + "no_such_file.png"), false);
assertEq(sprite.initWithTexture(null), false, "the engine's answer for no texture");
assert(sprite.initWithTexture(texture, {x: 0, y: 0, width: 4, height: 4}, true));
assertEq(sprite.isTextureRectRotated(), true);
sprite.setTextureRect({x: 0, y: 0, width: 3, height: 2}, false, {width: 5, height: 5});
assertEq(sprite.getOffsetPosition(), {x: 1, y: 1.5});
sprite.setCenterRectNormalized({x: 0.25, y: 0.25, width: 0.5, height: 0.5});
assertEq(sprite.getCenterRectNormalized(), {x: 0.25, y: 0.25, width: 0.5, height: 0.5});
assertEq(sprite.getCenterRect(), {x: 0.75, y: 0.5, width: 1.5, height: 1});
sprite.setCenterRectNormalized({x: -1, y: 0, width: 5, height: 1});
assertEq(sprite.getCenterRectNormalized(), {x: 0, y: 0, width: 1, height: 1}, "clamped into the rectangle");
sprite.setBlendFunc({src: 1, dst: 0x303});
assertEq(sprite.getBlendFunc(), {src: 1, dst: 0x303});
sprite.setDirty(1);
assertEq(sprite.isDirty(), true);
sprite.setStretchEnabled(0);
assertEq(sprite.isStretchEnabled(), false);
sprite.setRotationSkewX("30");
sprite.setAtlasIndex(5);
assertEq(sprite.getAtlasIndex(), 5);
__test.log();
sprite.setAtlasIndex(-7);
assertEq(sprite.getAtlasIndex(), 5, "an index below -1 is refused");
assert(__test.log().length > 0, "with a log line");

// ---- batch node ----
var batch = cc.SpriteBatchNode.create(F + "quad4.png");
assertEq(batch.getTexture(), texture);
assertEq(batch.getTextureAtlas(), null, "an atlas has no script class: null, nothing read");
var members = [];
for (var i = 0; i < 3; ++i) {
    var s = new cc.Sprite();
    s.initWithTexture(texture);
    batch.addChild(s);
    members.push(s);
}
assertEq(members.map(function (m) { return [m.getBatchNode() === batch, m.getAtlasIndex()]; }),
         [[true, 0], [true, 1], [true, 2]]);
var stranger = new cc.Sprite();
stranger.initWithTexture(sheetTexture);
batch.addChild(stranger);
assertEq(stranger.getBatchNode(), null, "a sprite of another texture is refused");
__test.log();
batch.reserveCapacity(-1);
batch.removeChildAtIndex(99, true);
var extra = new cc.Sprite();
extra.initWithTexture(texture);
batch.insertQuadFromSprite(extra, 100000);
assertEq([extra.getBatchNode(), extra.getAtlasIndex()], [batch, 3], "clamped to the quads in use");
batch.rebuildIndexInOrder(members[0], -5);
assertEq(__test.log().length >= 4, true, "each bad index or capacity has its log line");
assertEq(batch.atlasIndexForChild(members[1], 0), 1);
assertEq(batch.lowestAtlasIndexInChild(members[2]), members[2].getAtlasIndex());
batch.removeChildAtIndex(0, true);
assertEq(members[0].getBatchNode(), null);
assertEq(cc.SpriteBatchNode.createWithTexture(null).getTexture(), null);

// ---- render texture without GL: cleared in memory ----
var rt = cc.RenderTexture.create(4, 2);
assert(rt.getSprite() !== null, "a sprite shows the texture");
assertEq(rt.getSprite(), rt.getSprite(), "the same object while it has one");
rt.clear(1, 0, 0, 1);
var image = rt.newImage();
assertEq([image.getWidth(), image.getHeight(), image.getDataLen()], [4, 2, 32]);
assertEq(__test.render.imagePixel(image, 3, 1), [255, 0, 0, 255]);
rt.beginWithClear(0, 0, 1, 1);
rt.end();
assertEq(__test.render.imagePixel(rt.newImage(false), 0, 0), [0, 0, 255, 255], "cleared at end");
rt.setClearColor({r: 255, g: 0, b: 0, a: 255});
assertEq(rt.getClearColor(), {r: 255, g: 0, b: 0, a: 255});
rt.setClearFlags(-1);
assertEq(rt.getClearFlags(), 4294967295);
rt.setAutoDraw("");
assertEq(rt.isAutoDraw(), false);
rt.setAutoDraw("0");
assertEq(rt.isAutoDraw(), true);
rt.setAutoDraw(false);
assertEq([cc.RenderTexture.create(0, 4), cc.RenderTexture.create(4, 100000), cc.RenderTexture.create(4, 4, 5)],
         [null, null, null], "sides and formats that cannot be rendered to");
assert(rt.initWithWidthAndHeight(2, 2, 3), "RGB888");
rt.clear(0, 1, 0, 1);
assertEq(__test.render.imagePixel(rt.newImage(), 1, 1), [0, 255, 0, 255]);

// ---- progress timer and actions ----
var timer = cc.ProgressTimer.create(null);
assertEq([timer.getSprite(), timer.getType(), timer.getPercentage()], [null, 0, 0]);
timer.setSprite(members[1]);
assertEq(timer.getSprite(), members[1]);
timer.setPercentage("50");
assertEq(timer.getPercentage(), 50);
timer.setPercentage(250);
assertEq(timer.getPercentage(), 100, "clamped");
timer.setType(1);
__test.log();
timer.setType(7);
assertEq(timer.getType(), 1, "an unknown type is refused");
assert(__test.log().length > 0);
timer.setReverseDirection(0);
assertEq(timer.isReverseDirection(), false);
timer.setReverseDirection("x");
assertEq(timer.isReverseDirection(), true);
timer.setMidpoint({x: 2, y: -1});
assertEq(timer.getMidpoint(), {x: 1, y: 0}, "clamped into the sprite");
var to = cc.ProgressTo.create(1, 40);
var fromTo = cc.ProgressFromTo.create(1, 10, 90);
assert(to && fromTo);
assert(new cc.ProgressTo().initWithDuration(2, 30));

// ---- motion streak ----
var streak = cc.MotionStreak.create(0.5, 1, 8, {r: 255, g: 0, b: 0}, texture);
assertEq([streak.getTexture(), streak.getStroke(), streak.isFastMode()], [texture, 8, true]);
assertEq(streak.getTexture(), streak.getTexture());
assertEq(cc.MotionStreak.create(0.5, 1, 8, {r: 1, g: 2, b: 3}, null).getTexture(), null);
assertEq(cc.MotionStreak.create(0.5, 1, 8, {r: 1, g: 2, b: 3}, undefined), null, "an empty file name");
__test.log();
assert(cc.MotionStreak.create(1e30, 1, 8, {r: 1, g: 2, b: 3}, texture) !== null);
assert(__test.log().some(function (l) { return l.indexOf("clamped") >= 0; }), "a fade time too long is clamped");
var fresh = new cc.MotionStreak();
assertEq(fresh.initWithFade(1, 1, 2, {r: 0, g: 0, b: 255}, F + "quad4.png"), true);
streak.setBlendFunc({src: 0x302, dst: 1});
assertEq(streak.getBlendFunc(), {src: 0x302, dst: 1});

// ---- shader programs without GL: kept, not compiled ----
var program = cc.GLProgram.createWithByteArrays("void main() { gl_Position = vec4(0.0); }", "void main() {}");
assert(program !== null);
__test.log();
assertEq(program.link(), false);
assertEq(__test.log().length, 1, "one log line");
assertEq([program.getUniformLocation("u"), program.getUniform("u"), program.getUniformFlags()], [-1, null, undefined]);
assertEq(program.getVertexAttrib("a_position"), undefined);
var shaders = cc.ShaderCache.getInstance();
assertEq(shaders, cc.ShaderCache.getInstance());
shaders.addProgram(program, "script program");
assertEq(shaders.getProgram("script program"), program);
assertEq(new cc.ShaderCache().getProgram("script program"), null, "a new cache is empty");
assert(shaders.getProgram("ShaderPositionTextureColor_noMVP") !== null, "built-in programs");
var state = cc.GLProgramState.getOrCreateWithGLProgram(program);
assertEq(cc.GLProgramState.getOrCreateWithGLProgram(program), state, "shared per program");
assert(cc.GLProgramState.create(program) !== state, "create makes a new state");
assertEq(state.getGLProgram(), program);
var seen = [];
state.setUniformCallback("u_time", function (p, u) { seen.push([this === state, p === program, u.name]); });
state.setUniformFloat("u_scale", 0.5);
state.setUniformVec2v("u_points", 1, [{x: 1, y: 2}, {x: 3, y: 4}]);
state.setUniformVec3v(3, 1, [{x: 1, y: 2, z: 3}]);
assertEq(state.getUniformCount(), 4);
state.applyUniforms();
assertEq(seen, [[true, true, "u_time"]], "the callback runs when the state is applied");
state.setUniformCallback(2, 5);
state.setNodeBinding(sprite);
assertEq(state.getNodeBinding(), sprite, "the node's own script object");

// ---- a view ----
var view = __test.render.view();
view.setDesignResolutionSize(960, 640, 2);
assertEq([view.getDesignResolutionSize(), view.getResolutionPolicy()], [{width: 960, height: 640}, 2]);
__test.log();
view.setDesignResolutionSize(0, 640, 1);
view.setDesignResolutionSize(960, 640, 9);
assertEq([view.getDesignResolutionSize(), view.getResolutionPolicy()], [{width: 960, height: 640}, 2],
         "a zero side and an unknown policy are refused");
assertEq(__test.log().length, 2, "with a log line each");
assertEq(view.setContentScaleFactor(2), true);
assertEq(view.setContentScaleFactor(-1), false);
view.setContentScaleFactor(1);
assertEq([view.getVR(), cc.GLView.getGLContextAttrs()], [null, null]);
view.setCursorVisible("");
view.setCursor("cursor.png");
view.setIcon(["a.png", "b.png"]);
view.setIcon(null);
view.setScissorInPoints(1, 2, 3, 4);
assertEq([view.isScissorEnabled(), view.getScissorRect()], [true, {x: 1, y: 2, width: 3, height: 4}]);
view.setViewName("renamed");
assertEq(view.getViewName(), "renamed");
view.renderScene(new cc.Scene(), null);

// newImage gives an image of its own each call; none of them is kept (the frame's end takes the
// render texture too).
__test.step(1 / 60);
__test.gc();
var before = __test.liveRefs();
var looped = cc.RenderTexture.create(8, 8);
for (i = 0; i < 200; ++i) looped.newImage(true);
__test.step(1 / 60);
__test.gc();
__test.step(1 / 60);
assertEq(__test.liveRefs(), before, "live objects flat after 200 images");

// ---- batching without GL: counted all the same ----
var scene = new cc.Scene();
var group = new cc.Node();
scene.addChild(group);
for (i = 0; i < 20; ++i) {
    var leaf = new cc.Sprite();
    leaf.initWithTexture(texture);
    leaf.setPositionX(i * 5);
    group.addChild(leaf);
}
var big = cc.SpriteBatchNode.createWithTexture(texture, 50);
for (i = 0; i < 30; ++i) {
    var b = new cc.Sprite();
    b.initWithTexture(texture);
    big.addChild(b);
}
scene.addChild(big);
var director = cc.Director.getInstance();
if (director.getRunningScene())
    director.replaceScene(scene);
else
    director.runWithScene(scene);
__test.step(1 / 60);
assertEq(__test.render.drawCalls(), 1, "plain sprites and the batch of one texture: one draw");
assertEq(__test.render.vertices(), 200, "50 quads");
var other = new cc.Sprite();
other.initWithTexture(sheetTexture);
scene.addChild(other);
__test.step(1 / 60);
assertEq(__test.render.drawCalls(), 2, "another texture: another draw");
director.replaceScene(new cc.Scene());
__test.step(1 / 60);
})();
