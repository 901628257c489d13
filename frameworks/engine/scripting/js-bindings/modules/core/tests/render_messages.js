// The messages of the image, texture, shader, view, sprite, batch node, render texture, progress and
// streak natives: one row per call, [what, call, text the error must hold].
// Own scope: the script tests share one global when run together.
(function () {
var F = __test.env.FIXTURES + "/render/";
var program = cc.GLProgram.createWithByteArrays("void main() {}", "void main() {}");
var state = cc.GLProgramState.create(program);
var view = __test.render.view();
var texture = cc.Director.getInstance().getTextureCache().addImage(F + "quad4.png");
var sprite = new cc.Sprite();
var batch = cc.SpriteBatchNode.createWithTexture(texture);
var rt = cc.RenderTexture.create(4, 4);
var timer = cc.ProgressTimer.create(null);
var streak = new cc.MotionStreak();
var image = new cc.Image();
var frame = new cc.SpriteFrame();
var rect = {x: 0, y: 0, width: 2, height: 2};
var red = {r: 255, g: 0, b: 0};
function noop() {}

var ROWS = [
    // Image
    ["initWithRawData without pixels", function () { image.initWithRawData(1, 4, 1, 1, 8, true); },
     "js_engine_Image_initWithRawData : Error processing arguments"],
    ["initWithRawData count", function () { image.initWithRawData(1, 2, 3, 4); },
     "js_engine_Image_initWithRawData : wrong number of arguments: 4, was expecting 5"],
    ["saveToFile count", function () { image.saveToFile("a.png", true, 3); },
     "js_engine_Image_saveToFile : wrong number of arguments: 3, was expecting 1"],
    ["saveToFile name", function () { image.saveToFile({}); }, "js_engine_Image_saveToFile : Error processing arguments"],
    ["setPNGPremultipliedAlphaEnabled count", function () { cc.Image.setPNGPremultipliedAlphaEnabled(); },
     "js_engine_Image_setPNGPremultipliedAlphaEnabled : wrong number of arguments"],
    ["getMipmaps count", function () { image.getMipmaps(1); },
     "js_engine_Image_getMipmaps : wrong number of arguments: 1, was expecting 0"],
    // GLProgram and the shader cache
    ["createWithByteArrays count", function () { cc.GLProgram.createWithByteArrays("x"); },
     "js_engine_GLProgram_createWithByteArrays : wrong number of arguments"],
    ["createWithByteArrays object", function () { cc.GLProgram.createWithByteArrays({}, "x"); },
     "js_engine_GLProgram_createWithByteArrays : wrong number of arguments"],
    ["initWithString count", function () { program.initWithString("a", "b", "c", "d", "e"); },
     "js_engine_GLProgram_initWithByteArrays : wrong number of arguments"],
    ["init count", function () { program.init("a", "b", "c", "d", "e"); },
     "js_engine_GLProgram_initWithFilenames : wrong number of arguments"],
    ["setUniformsForBuiltins matrix", function () { program.setUniformsForBuiltins("x"); },
     "js_engine_GLProgram_setUniformsForBuiltins : wrong number of arguments"],
    ["setUniformsForBuiltins element", function () { program.setUniformsForBuiltins([1, "a"]); },
     "js_engine_GLProgram_setUniformsForBuiltins : wrong number of arguments"],
    ["setUniformLocationWith2f NaN", function () { program.setUniformLocationWith2f(0, NaN, 1); },
     "js_engine_GLProgram_setUniformLocationWith2f : Error processing arguments"],
    ["addAttribute count", function () { program.addAttribute("a"); },
     "js_engine_GLProgram_bindAttribLocation : wrong number of arguments: 1, was expecting 2"],
    ["addProgram number", function () { cc.ShaderCache.getInstance().addProgram(5, "k"); },
     "js_engine_GLProgramCache_addGLProgram : Error processing arguments"],
    ["addProgram unbound object", function () { cc.ShaderCache.getInstance().addProgram({}, "k"); },
     "Invalid Native Object"],
    ["getInstance count", function () { cc.ShaderCache.getInstance(1); },
     "js_engine_GLProgramCache_getInstance : wrong number of arguments"],
    // GLProgramState
    ["new GLProgramState", function () { return new cc.GLProgramState(); },
     "Constructor for the requested class is not available, please refer to the API reference."],
    ["setUniformFloat NaN", function () { state.setUniformFloat(1, NaN); },
     "js_engine_GLProgramState_setUniformFloat : wrong number of arguments"],
    ["setUniformTexture unbound object", function () { state.setUniformTexture(1, {}); }, "Invalid Native Object"],
    ["setUniformTexture number", function () { state.setUniformTexture(1, 5); },
     "js_engine_GLProgramState_setUniformTexture : wrong number of arguments"],
    ["setUniformVec2 NaN", function () { state.setUniformVec2(1, {x: 1, y: NaN}); },
     "js_engine_GLProgramState_setUniformVec2 : wrong number of arguments"],
    ["setUniformVec2v count beyond the array", function () { state.setUniformVec2v("u", 3, [{x: 1, y: 2}]); },
     "js_engine_GLProgramState_setUniformVec2v : wrong number of arguments"],
    ["setUniformVec2v negative count", function () { state.setUniformVec2v(2, -1, [{x: 1, y: 2}]); },
     "js_engine_GLProgramState_setUniformVec2v : wrong number of arguments"],
    ["setUniformVec3v count beyond the array", function () { state.setUniformVec3v("u", 2, [{x: 1, y: 2, z: 3}]); },
     "js_engine_GLProgramState_setUniformVec3v : wrong number of arguments"],
    ["setUniformVec3v bad element", function () { state.setUniformVec3v("u", 1, [{x: 1, y: NaN, z: 3}]); },
     "js_engine_GLProgramState_setUniformVec3v : wrong number of arguments"],
    ["setUniformVec3v count", function () { state.setUniformVec3v("u", 1); },
     "js_engine_GLProgramState_setUniformVec3v : wrong number of arguments"],
    ["setUniformFloatv", function () { state.setUniformFloatv("u", 1, [1]); },
     "js_engine_GLProgramState_setUniformFloatv : wrong number of arguments"],
    ["setVertexAttribCallback object name", function () { state.setVertexAttribCallback({}, noop); },
     "js_engine_GLProgramState_setVertexAttribCallback : Error processing arguments"],
    ["setVertexAttribCallback count", function () { state.setVertexAttribCallback("a", noop, 3); },
     "js_engine_GLProgramState_setVertexAttribCallback : wrong number of arguments: 3, was expecting 2"],
    ["applyAttributes count", function () { state.applyAttributes(true, 2); },
     "js_engine_GLProgramState_applyAttributes : wrong number of arguments: 2, was expecting 0"],
    ["apply matrix", function () { state.apply("x"); }, "js_engine_GLProgramState_apply : Error processing arguments"],
    ["create number", function () { cc.GLProgramState.create(5); },
     "js_engine_GLProgramState_create : Error processing arguments"],
    ["getOrCreateWithGLProgramName texture", function () { cc.GLProgramState.getOrCreateWithGLProgramName("n", 5); },
     "js_engine_GLProgramState_getOrCreateWithGLProgramName : wrong number of arguments"],
    // GLView
    ["setDesignResolutionSize NaN", function () { view.setDesignResolutionSize(NaN, 640, 2); },
     "js_engine_GLView_setDesignResolutionSize : Error processing arguments"],
    ["setCursor count", function () { view.setCursor("a", {x: 0, y: 0}, 3); },
     "js_engine_GLView_setCursor : wrong number of arguments: 3, was expecting 1"],
    ["setIcon number in the list", function () { view.setIcon(["a.png", 1]); },
     "js_engine_GLView_setIcon : wrong number of arguments"],
    ["setFrameSize NaN", function () { view.setFrameSize(NaN, 1); },
     "js_engine_GLView_setFrameSize : Error processing arguments"],
    ["setVR number", function () { view.setVR(5); }, "js_engine_GLView_setVR : Error processing arguments"],
    ["renderScene unbound object", function () { view.renderScene({}, null); }, "Invalid Native Object"],
    ["getGLContextAttrs count", function () { cc.GLView.getGLContextAttrs(1); },
     "js_engine_GLView_getGLContextAttrs : wrong number of arguments"],
    ["setGLContextAttrs", function () { cc.GLView.setGLContextAttrs({red: 8}); },
     "js_engine_GLView_setGLContextAttrs : Error processing arguments"],
    ["setGLContextAttrs count", function () { cc.GLView.setGLContextAttrs(); },
     "js_engine_GLView_setGLContextAttrs : wrong number of arguments"],
    // Texture2D and the texture cache
    ["getBitsPerPixelForFormat string", function () { texture.getBitsPerPixelForFormat("x"); },
     "js_engine_Texture2D_getBitsPerPixelForFormat : wrong number of arguments"],
    ["setDefaultAlphaPixelFormat count", function () { cc.Texture2D.setDefaultAlphaPixelFormat(1, 2); },
     "js_engine_Texture2D_setDefaultAlphaPixelFormat : wrong number of arguments"],
    ["initWithMipmaps", function () { new cc.Texture2D().initWithMipmaps(null, 1, 2, 4, 4); },
     "js_engine_Texture2D_initWithMipmaps : Error processing arguments"],
    ["initWithMipmaps count", function () { new cc.Texture2D().initWithMipmaps(null, 1); },
     "js_engine_Texture2D_initWithMipmaps : wrong number of arguments: 2, was expecting 5"],
    ["initWithString NaN size", function () { new cc.Texture2D().initWithString("a", "Arial", NaN); },
     "js_engine_Texture2D_initWithString : wrong number of arguments"],
    ["initWithImage number", function () { new cc.Texture2D().initWithImage(5); },
     "js_engine_Texture2D_initWithImage : wrong number of arguments"],
    ["addImageAsync object key", function () {
        cc.Director.getInstance().getTextureCache().addImageAsync(F + "quad4.png", noop, {});
    }, "js_engine_TextureCache_addImageAsync : wrong number of arguments"],
    ["addImage number and key", function () { cc.Director.getInstance().getTextureCache().addImage(5, "k"); },
     "js_engine_TextureCache_addImage : wrong number of arguments"],
    ["removeTexture number", function () { cc.Director.getInstance().getTextureCache().removeTexture(5); },
     "js_engine_TextureCache_removeTexture : Error processing arguments"],
    // Sprite frames
    ["SpriteFrame.create count", function () { cc.SpriteFrame.create("a.png", rect, false); },
     "js_engine_SpriteFrame_create : wrong number of arguments"],
    ["SpriteFrame.create NaN offset", function () {
        cc.SpriteFrame.create("a.png", rect, false, {x: NaN, y: 0}, {width: 2, height: 2});
    }, "js_engine_SpriteFrame_create : wrong number of arguments"],
    ["createWithTexture string", function () { cc.SpriteFrame.createWithTexture("a.png", rect); },
     "js_engine_SpriteFrame_createWithTexture : wrong number of arguments"],
    ["addSpriteFrame number", function () { cc.SpriteFrameCache.getInstance().addSpriteFrame(5, "n"); },
     "js_engine_SpriteFrameCache_addSpriteFrame : Error processing arguments"],
    ["addSpriteFrames object sheet", function () { cc.SpriteFrameCache.getInstance().addSpriteFrames({}, "t.png"); },
     "js_engine_SpriteFrameCache_addSpriteFramesWithFile : wrong number of arguments"],
    ["getInstance count", function () { cc.SpriteFrameCache.getInstance(1); },
     "js_engine_SpriteFrameCache_getInstance : wrong number of arguments"],
    ["setRotated count", function () { frame.setRotated(); },
     "js_engine_SpriteFrame_setRotated : wrong number of arguments: 0, was expecting 1"],
    // Sprite
    ["initWithTexture string", function () { sprite.initWithTexture("x"); },
     "js_engine_Sprite_initWithTexture : wrong number of arguments"],
    ["initWithFile number rectangle", function () { sprite.initWithFile("a.png", 5); },
     "js_engine_Sprite_initWithFile : wrong number of arguments"],
    ["initWithFile count", function () { sprite.initWithFile(); }, "js_engine_Sprite_initWithFile : wrong number of arguments"],
    ["setRotationSkewX NaN", function () { sprite.setRotationSkewX(NaN); },
     "js_engine_Sprite_setRotationSkewX : Error processing arguments"],
    ["getAtlasIndex count", function () { sprite.getAtlasIndex(1); },
     "js_engine_Sprite_getAtlasIndex : wrong number of arguments: 1, was expecting 0"],
    ["setBatchNode undefined", function () { sprite.setBatchNode(undefined); },
     "js_engine_Sprite_setBatchNode : Error processing arguments"],
    ["setBatchNode unbound object", function () { sprite.setBatchNode({}); }, "Invalid Native Object"],
    ["setTexture unbound object", function () { sprite.setTexture({}); }, "Invalid Native Object"],
    ["setTextureRect count", function () { sprite.setTextureRect(rect, true); },
     "js_engine_Sprite_setTextureRect : wrong number of arguments"],
    // Batch node
    ["create capacity string", function () { cc.SpriteBatchNode.create(F + "quad4.png", "many"); },
     "js_engine_SpriteBatchNode_create : Error processing arguments"],
    ["create count", function () { cc.SpriteBatchNode.create(F + "quad4.png", 2, 3); },
     "js_engine_SpriteBatchNode_create : wrong number of arguments"],
    ["initWithTexture count", function () { batch.initWithTexture(texture, 2, 3); },
     "js_engine_SpriteBatchNode_initWithTexture : wrong number of arguments: 3, was expecting 1"],
    ["appendChild number", function () { batch.appendChild(5); },
     "js_engine_SpriteBatchNode_appendChild : Error processing arguments"],
    ["createWithTexture count", function () { cc.SpriteBatchNode.createWithTexture(); },
     "js_engine_SpriteBatchNode_createWithTexture : wrong number of arguments"],
    // Render texture
    ["create count", function () { cc.RenderTexture.create(4); }, "js_engine_RenderTexture_create : wrong number of arguments"],
    ["create five", function () { cc.RenderTexture.create(4, 4, 2, 0, 1); },
     "js_engine_RenderTexture_create : wrong number of arguments"],
    ["create NaN", function () { cc.RenderTexture.create(NaN, 4); }, "js_engine_RenderTexture_create : wrong number of arguments"],
    ["clear count", function () { rt.clear(1, 0, 0); },
     "js_engine_RenderTexture_clear : wrong number of arguments: 3, was expecting 4"],
    ["clear string", function () { rt.clear(1, "x", 0, 1); }, "js_engine_RenderTexture_clear : Error processing arguments"],
    ["newImage count", function () { rt.newImage(true, 2); },
     "js_engine_RenderTexture_newImage : wrong number of arguments: 2, was expecting 0"],
    ["setSprite number", function () { rt.setSprite(5); }, "js_engine_RenderTexture_setSprite : Error processing arguments"],
    ["setSprite unbound object", function () { rt.setSprite({}); }, "Invalid Native Object"],
    ["beginWithClear NaN", function () { rt.beginWithClear(NaN, 0, 0, 0); },
     "js_engine_RenderTexture_beginWithClear : wrong number of arguments"],
    ["initWithWidthAndHeight count", function () { rt.initWithWidthAndHeight(4, 4); },
     "js_engine_RenderTexture_initWithWidthAndHeight : wrong number of arguments"],
    // Progress timer and actions
    ["ProgressTimer.create undefined", function () { cc.ProgressTimer.create(undefined); },
     "js_engine_ProgressTimer_create : Error processing arguments"],
    ["ProgressTimer.create count", function () { cc.ProgressTimer.create(); },
     "js_engine_ProgressTimer_create : wrong number of arguments"],
    ["setPercentage NaN", function () { timer.setPercentage(NaN); },
     "js_engine_ProgressTimer_setPercentage : Error processing arguments"],
    ["ProgressTo.create count", function () { cc.ProgressTo.create(1); }, "js_engine_ProgressTo_create : wrong number of arguments"],
    ["ProgressTo.create NaN", function () { cc.ProgressTo.create(NaN, 1); },
     "js_engine_ProgressTo_create : Error processing arguments"],
    ["ProgressFromTo.initWithDuration count", function () { new cc.ProgressFromTo().initWithDuration(1, 2); },
     "js_engine_ProgressFromTo_initWithDuration : wrong number of arguments: 2, was expecting 3"],
    // Motion streak
    ["MotionStreak.create count", function () { cc.MotionStreak.create(1, 1, 1, red); },
     "js_engine_MotionStreak_create : wrong number of arguments"],
    ["MotionStreak.create NaN", function () { cc.MotionStreak.create(NaN, 1, 1, red, null); },
     "js_engine_MotionStreak_create : wrong number of arguments"],
    ["MotionStreak.create unbound texture", function () { cc.MotionStreak.create(1, 1, 1, red, {}); },
     "Invalid Native Object"],
    ["initWithFade colour", function () { streak.initWithFade(1, 1, 1, 5, null); },
     "js_engine_MotionStreak_initWithFade : wrong number of arguments"],
];

eachCase(ROWS, function (row) {
    assertThrows(row[1], row[2], row[0]);
});

// Nothing of the engine saw the bad calls: the objects are as they were.
assertEq(sprite.getAtlasIndex(), -1, "the sprite's atlas index");
assertEq(rt.getClearFlags(), 0, "the render texture's clear flags");
})();
