// The core module's classes on cc: one row per class, in registration order.
// Own scope: the script tests share one global when run together.
(function () {
// [engine class, script name, parent (engine class), constructor, ctor, __is_ref, extend]
// constructor: new (default engine constructor), args / overloaded (engine constructor arguments),
// silent (fails without a message; see tests/core/silent_constructor.js), unavailable.
var CLASSES = [
    ["RenderState", "RenderState", null, "unavailable", false, true, false],
    ["Material", "Material", "RenderState", "unavailable", false, true, false],
    ["Action", "Action", null, "silent", false, true, false],
    ["FiniteTimeAction", "FiniteTimeAction", "Action", "silent", false, true, false],
    ["ActionInstant", "ActionInstant", "FiniteTimeAction", "silent", false, true, false],
    ["Hide", "Hide", "ActionInstant", "new", true, true, true],
    ["Node", "Node", null, "new", true, true, true],
    ["Scene", "Scene", "Node", "new", true, true, true],
    ["TransitionScene", "TransitionScene", "Scene", "new", true, true, true],
    ["TransitionEaseScene", "TransitionEaseScene", null, "silent", false, false, false],
    ["TransitionMoveInL", "TransitionMoveInL", "TransitionScene", "new", true, true, true],
    ["TransitionMoveInB", "TransitionMoveInB", "TransitionMoveInL", "new", true, true, true],
    ["Layer", "Layer", "Node", "new", true, true, true],
    ["__LayerRGBA", "__LayerRGBA", "Layer", "new", false, true, false],
    ["AtlasNode", "AtlasNode", "Node", "new", false, true, false],
    ["TileMapAtlas", "TileMapAtlas", "AtlasNode", "new", true, true, true],
    ["TransitionMoveInT", "TransitionMoveInT", "TransitionMoveInL", "new", true, true, true],
    ["TMXTilesetInfo", "TMXTilesetInfo", null, "new", false, true, false],
    ["TransitionMoveInR", "TransitionMoveInR", "TransitionMoveInL", "new", true, true, true],
    ["ParticleSystem", "ParticleSystem", "Node", "new", true, true, true],
    ["ParticleSystemQuad", "ParticleSystem", "ParticleSystem", "new", false, true, false],
    ["ParticleSpiral", "ParticleSpiral", "ParticleSystemQuad", "new", false, true, false],
    ["GridBase", "GridBase", null, "unavailable", false, true, true],
    ["AnimationCache", "AnimationCache", null, "new", true, true, true],
    ["ActionInterval", "ActionInterval", "FiniteTimeAction", "silent", false, true, false],
    ["ActionCamera", "ActionCamera", "ActionInterval", "new", true, true, true],
    ["ProgressFromTo", "ProgressFromTo", "ActionInterval", "new", true, true, true],
    ["MoveBy", "MoveBy", "ActionInterval", "new", true, true, true],
    ["MoveTo", "MoveTo", "MoveBy", "new", true, true, true],
    ["JumpBy", "JumpBy", "ActionInterval", "new", true, true, true],
    ["EventListener", "EventListener", null, "silent", false, true, false],
    ["EventListenerKeyboard", "EventListenerKeyboard", "EventListener", "new", false, true, false],
    ["ActionEase", "ActionEase", "ActionInterval", "silent", false, true, false],
    ["EaseBounceIn", "EaseBounceIn", "ActionEase", "new", true, true, true],
    ["ComponentContainer", "ComponentContainer", null, "silent", false, false, false],
    ["Event", "Event", null, "args", false, true, false],
    ["EventController", "EventController", "Event", "overloaded", false, true, false],
    ["Director", "Director", null, "silent", false, true, false],
    ["Scheduler", "Scheduler", null, "new", false, true, false],
    ["EaseElastic", "EaseElastic", "ActionEase", "silent", false, true, false],
    ["EaseElasticOut", "EaseElasticOut", "EaseElastic", "new", true, true, true],
    ["EaseQuadraticActionInOut", "EaseQuadraticActionInOut", "ActionEase", "new", true, true, true],
    ["EaseBackOut", "EaseBackOut", "ActionEase", "new", true, true, true],
    ["Texture2D", "Texture2D", null, "new", false, true, false],
    ["TransitionSceneOriented", "TransitionSceneOriented", "TransitionScene", "new", true, true, true],
    ["TransitionFlipX", "TransitionFlipX", "TransitionSceneOriented", "new", true, true, true],
    ["CameraBackgroundBrush", "CameraBackgroundBrush", null, "new", false, true, false],
    ["CameraBackgroundDepthBrush", "CameraBackgroundDepthBrush", "CameraBackgroundBrush", "new", false, true, false],
    ["CameraBackgroundColorBrush", "CameraBackgroundColorBrush", "CameraBackgroundDepthBrush", "new", false, true, false],
    ["GridAction", "GridAction", "ActionInterval", "silent", false, true, false],
    ["TiledGrid3DAction", "TiledGrid3DAction", "GridAction", "silent", false, true, false],
    ["FadeOutTRTiles", "FadeOutTRTiles", "TiledGrid3DAction", "new", true, true, true],
    ["FadeOutUpTiles", "FadeOutUpTiles", "FadeOutTRTiles", "new", true, true, true],
    ["FadeOutDownTiles", "FadeOutDownTiles", "FadeOutUpTiles", "new", true, true, true],
    ["StopGrid", "StopGrid", "ActionInstant", "new", false, true, false],
    ["Technique", "Technique", "RenderState", "unavailable", false, true, false],
    ["SkewTo", "SkewTo", "ActionInterval", "new", true, true, true],
    ["SkewBy", "SkewBy", "SkewTo", "new", true, true, true],
    ["EaseQuadraticActionOut", "EaseQuadraticActionOut", "ActionEase", "new", true, true, true],
    ["TransitionProgress", "TransitionProgress", "TransitionScene", "new", true, true, true],
    ["TransitionProgressVertical", "TransitionProgressVertical", "TransitionProgress", "new", true, true, true],
    ["TMXTiledMap", "TMXTiledMap", "Node", "new", true, true, true],
    ["Grid3DAction", "Grid3DAction", "GridAction", "silent", false, true, false],
    ["BaseLight", "BaseLight", "Node", "silent", false, true, false],
    ["SpotLight", "SpotLight", "BaseLight", "new", false, true, false],
    ["FadeTo", "FadeTo", "ActionInterval", "new", true, true, true],
    ["FadeIn", "FadeIn", "FadeTo", "new", true, true, true],
    ["DirectionLight", "DirectionLight", "BaseLight", "new", false, true, false],
    ["ShakyTiles3D", "ShakyTiles3D", "TiledGrid3DAction", "new", false, true, false],
    ["EventListenerCustom", "EventListenerCustom", "EventListener", "new", false, true, false],
    ["FlipX3D", "FlipX3D", "Grid3DAction", "new", true, true, true],
    ["FlipY3D", "FlipY3D", "FlipX3D", "new", true, true, true],
    ["EaseSineInOut", "EaseSineInOut", "ActionEase", "new", true, true, true],
    ["TransitionFlipAngular", "TransitionFlipAngular", "TransitionSceneOriented", "new", true, true, true],
    ["SimpleAudioEngine", "AudioEngine", null, "silent", false, false, false],
    ["EaseElasticInOut", "EaseElasticInOut", "EaseElastic", "new", true, true, true],
    ["EaseBounce", "EaseBounce", "ActionEase", "silent", false, true, false],
    ["Show", "Show", "ActionInstant", "new", true, true, true],
    ["FadeOut", "FadeOut", "FadeTo", "new", true, true, true],
    ["CallFunc", "_CallFunc", "ActionInstant", "new", true, true, true],
    ["EventMouse", "EventMouse", "Event", "args", false, true, false],
    ["GLView", "GLView", null, "silent", false, true, false],
    ["EaseBezierAction", "EaseBezierAction", "ActionEase", "new", true, true, true],
    ["ParticleFireworks", "ParticleFireworks", "ParticleSystemQuad", "new", false, true, false],
    ["MenuItem", "MenuItem", "Node", "new", true, true, true],
    ["MenuItemSprite", "MenuItemSprite", "MenuItem", "new", true, true, true],
    ["MenuItemImage", "MenuItemImage", "MenuItemSprite", "new", true, true, true],
    ["ParticleFire", "ParticleFire", "ParticleSystemQuad", "new", false, true, false],
    ["ProgressTo", "ProgressTo", "ActionInterval", "new", true, true, true],
    ["ParticleSmoke", "ParticleSmoke", "ParticleSystemQuad", "new", false, true, false],
    ["TransitionZoomFlipAngular", "TransitionZoomFlipAngular", "TransitionSceneOriented", "new", true, true, true],
    ["EaseRateAction", "EaseRateAction", "ActionEase", "silent", false, true, false],
    ["EaseIn", "EaseIn", "EaseRateAction", "new", true, true, true],
    ["EaseExponentialInOut", "EaseExponentialInOut", "ActionEase", "new", true, true, true],
    ["CardinalSplineTo", "CardinalSplineTo", "ActionInterval", "new", false, true, false],
    ["CatmullRomTo", "CatmullRomTo", "CardinalSplineTo", "unavailable", false, true, false],
    ["Waves3D", "Waves3D", "Grid3DAction", "new", false, true, false],
    ["EaseExponentialOut", "EaseExponentialOut", "ActionEase", "new", true, true, true],
    ["Label", "Label", "Node", "new", true, true, true],
    ["Application", "Application", null, "silent", false, false, false],
    ["DelayTime", "DelayTime", "ActionInterval", "new", true, true, true],
    ["LabelAtlas", "LabelAtlas", "AtlasNode", "new", true, true, true],
    ["EaseCircleActionOut", "EaseCircleActionOut", "ActionEase", "new", true, true, true],
    ["LabelBMFont", "LabelBMFont", "Node", "new", true, true, true],
    ["AsyncTaskPool", "AsyncTaskPool", null, "silent", false, false, false],
    ["ParticleSnow", "ParticleSnow", "ParticleSystemQuad", "new", false, true, false],
    ["EaseElasticIn", "EaseElasticIn", "EaseElastic", "new", true, true, true],
    ["EaseCircleActionInOut", "EaseCircleActionInOut", "ActionEase", "new", true, true, true],
    ["TransitionFadeTR", "TransitionFadeTR", "TransitionScene", "new", true, true, true],
    ["EaseQuarticActionOut", "EaseQuarticActionOut", "ActionEase", "new", true, true, true],
    ["EventAcceleration", "EventAcceleration", "Event", "args", false, true, false],
    ["EaseCubicActionIn", "EaseCubicActionIn", "ActionEase", "new", true, true, true],
    ["TextureCache", "TextureCache", null, "new", false, true, false],
    ["SpriteBatchNode", "SpriteBatchNode", "Node", "new", true, true, true],
    ["TMXLayer", "TMXLayer", "SpriteBatchNode", "new", true, true, true],
    ["Configuration", "Configuration", null, "silent", false, true, false],
    ["ActionTween", "ActionTween", "ActionInterval", "unavailable", false, true, true],
    ["TransitionFadeDown", "TransitionFadeDown", "TransitionFadeTR", "new", true, true, true],
    ["ParticleSun", "ParticleSun", "ParticleSystemQuad", "new", false, true, false],
    ["TransitionProgressHorizontal", "TransitionProgressHorizontal", "TransitionProgress", "new", true, true, true],
    ["TMXObjectGroup", "TMXObjectGroup", null, "new", false, true, false],
    ["CameraBackgroundSkyBoxBrush", "CameraBackgroundSkyBoxBrush", "CameraBackgroundBrush", "new", false, true, false],
    ["FlipX", "FlipX", "ActionInstant", "new", true, true, true],
    ["FlipY", "FlipY", "ActionInstant", "new", true, true, true],
    ["TransitionSplitCols", "TransitionSplitCols", "TransitionScene", "new", true, true, true],
    ["RepeatForever", "RepeatForever", "ActionInterval", "new", true, true, true],
    ["Place", "Place", "ActionInstant", "new", true, true, true],
    ["EventListenerAcceleration", "EventListenerAcceleration", "EventListener", "new", false, true, false],
    ["TiledGrid3D", "TiledGrid3D", "GridBase", "new", true, true, true],
    ["EaseBounceOut", "EaseBounceOut", "ActionEase", "new", true, true, true],
    ["RenderTexture", "RenderTexture", "Node", "new", true, true, true],
    ["TintBy", "TintBy", "ActionInterval", "new", true, true, true],
    ["TransitionShrinkGrow", "TransitionShrinkGrow", "TransitionScene", "new", true, true, true],
    ["LabelTTF", "LabelTTF", "Node", "new", true, true, true],
    ["ClippingNode", "ClippingNode", "Node", "new", false, true, false],
    ["ActionFloat", "ActionFloat", "ActionInterval", "new", true, true, true],
    ["ParticleFlower", "ParticleFlower", "ParticleSystemQuad", "new", false, true, false],
    ["EaseCircleActionIn", "EaseCircleActionIn", "ActionEase", "new", true, true, true],
    ["Image", "Image", null, "new", false, true, false],
    ["LayerMultiplex", "LayerMultiplex", "Layer", "new", true, true, true],
    ["Blink", "Blink", "ActionInterval", "new", true, true, true],
    ["JumpTo", "JumpTo", "JumpBy", "new", true, true, true],
    ["ParticleExplosion", "ParticleExplosion", "ParticleSystemQuad", "new", false, true, false],
    ["TransitionJumpZoom", "TransitionJumpZoom", "TransitionScene", "new", true, true, true],
    ["Pass", "Pass", "RenderState", "unavailable", false, true, false],
    ["Touch", "Touch", null, "new", false, true, false],
    ["SAXParser", "PlistParser", null, "silent", false, false, false],
    ["CardinalSplineBy", "CardinalSplineBy", "CardinalSplineTo", "new", false, true, false],
    ["CatmullRomBy", "CatmullRomBy", "CardinalSplineBy", "unavailable", false, true, false],
    ["NodeGrid", "NodeGrid", "Node", "new", false, true, false],
    ["TMXLayerInfo", "TMXLayerInfo", null, "new", false, true, false],
    ["EaseSineIn", "EaseSineIn", "ActionEase", "new", true, true, true],
    ["EventListenerMouse", "EventListenerMouse", "EventListener", "new", false, true, false],
    ["Camera", "Camera", "Node", "new", false, true, false],
    ["GLProgram", "GLProgram", null, "new", true, true, true],
    ["ParticleGalaxy", "ParticleGalaxy", "ParticleSystemQuad", "new", false, true, false],
    ["Twirl", "Twirl", "Grid3DAction", "new", false, true, false],
    ["MenuItemLabel", "MenuItemLabel", "MenuItem", "new", true, true, true],
    ["EaseQuinticActionIn", "EaseQuinticActionIn", "ActionEase", "new", true, true, true],
    ["LayerColor", "LayerColor", "Layer", "new", true, true, true],
    ["FadeOutBLTiles", "FadeOutBLTiles", "FadeOutTRTiles", "new", true, true, true],
    ["LayerGradient", "LayerGradient", "LayerColor", "new", true, true, true],
    ["EventListenerTouchAllAtOnce", "EventListenerTouchAllAtOnce", "EventListener", "new", false, true, false],
    ["ToggleVisibility", "ToggleVisibility", "ActionInstant", "new", false, true, false],
    ["Repeat", "Repeat", "ActionInterval", "new", true, true, true],
    ["TransitionFlipY", "TransitionFlipY", "TransitionSceneOriented", "new", true, true, true],
    ["TurnOffTiles", "TurnOffTiles", "TiledGrid3DAction", "new", false, true, false],
    ["TintTo", "TintTo", "ActionInterval", "new", true, true, true],
    ["EaseBackInOut", "EaseBackInOut", "ActionEase", "new", true, true, true],
    ["TransitionFadeBL", "TransitionFadeBL", "TransitionFadeTR", "new", true, true, true],
    ["TargetedAction", "TargetedAction", "ActionInterval", "new", true, true, true],
    ["DrawNode", "DrawNode", "Node", "new", true, true, true],
    ["TransitionTurnOffTiles", "TransitionTurnOffTiles", "TransitionScene", "new", true, true, true],
    ["RotateTo", "RotateTo", "ActionInterval", "new", true, true, true],
    ["TransitionSplitRows", "TransitionSplitRows", "TransitionSplitCols", "new", true, true, true],
    ["Device", "Device", null, "unavailable", false, false, false],
    ["TransitionProgressRadialCCW", "TransitionProgressRadialCCW", "TransitionProgress", "new", true, true, true],
    ["EventListenerFocus", "EventListenerFocus", "EventListener", "new", false, true, false],
    ["TransitionPageTurn", "TransitionPageTurn", "TransitionScene", "new", true, true, true],
    ["Properties", "Properties", null, "unavailable", false, false, false],
    ["BezierBy", "BezierBy", "ActionInterval", "new", true, true, true],
    ["BezierTo", "BezierTo", "BezierBy", "new", true, true, true],
    ["ParticleMeteor", "ParticleMeteor", "ParticleSystemQuad", "new", false, true, false],
    ["SpriteFrame", "SpriteFrame", null, "new", true, true, true],
    ["Liquid", "Liquid", "Grid3DAction", "new", false, true, false],
    ["ParticleBatchNode", "ParticleBatchNode", "Node", "new", true, true, true],
    ["TransitionZoomFlipX", "TransitionZoomFlipX", "TransitionSceneOriented", "new", true, true, true],
    ["EventFocus", "EventFocus", "Event", "args", false, true, false],
    ["Component", "Component", null, "new", true, true, true],
    ["ComponentJS", "ComponentJS", "Component", "silent", true, true, false],  // ctor: the hand-written one
    ["EaseQuinticActionInOut", "EaseQuinticActionInOut", "ActionEase", "new", true, true, true],
    ["TransitionRotoZoom", "TransitionRotoZoom", "TransitionScene", "new", true, true, true],
    ["SpriteFrameCache", "SpriteFrameCache", null, "silent", false, true, false],
    ["PointLight", "PointLight", "BaseLight", "new", false, true, false],
    ["TransitionCrossFade", "TransitionCrossFade", "TransitionScene", "new", true, true, true],
    ["Ripple3D", "Ripple3D", "Grid3DAction", "new", false, true, false],
    ["Lens3D", "Lens3D", "Grid3DAction", "new", false, true, false],
    ["ScaleTo", "ScaleTo", "ActionInterval", "new", true, true, true],
    ["Spawn", "Spawn", "ActionInterval", "new", true, true, true],
    ["EaseQuarticActionInOut", "EaseQuarticActionInOut", "ActionEase", "new", true, true, true],
    ["GLProgramState", "GLProgramState", null, "unavailable", false, true, false],
    ["PageTurn3D", "PageTurn3D", "Grid3DAction", "unavailable", false, true, false],
    ["TransitionSlideInL", "TransitionSlideInL", "TransitionScene", "new", true, true, true],
    ["TransitionSlideInT", "TransitionSlideInT", "TransitionSlideInL", "new", true, true, true],
    ["Grid3D", "Grid3D", "GridBase", "new", true, true, true],
    ["EventListenerController", "EventListenerController", "EventListener", "unavailable", false, true, false],
    ["TransitionProgressInOut", "TransitionProgressInOut", "TransitionProgress", "new", true, true, true],
    ["EaseCubicActionInOut", "EaseCubicActionInOut", "ActionEase", "new", true, true, true],
    ["ParticleData", "ParticleData", null, "new", false, false, false],
    ["EaseBackIn", "EaseBackIn", "ActionEase", "new", true, true, true],
    ["SplitRows", "SplitRows", "TiledGrid3DAction", "new", false, true, false],
    ["Follow", "Follow", "Action", "new", true, true, true],
    ["Animate", "Animate", "ActionInterval", "new", true, true, true],
    ["ShuffleTiles", "ShuffleTiles", "TiledGrid3DAction", "new", false, true, false],
    ["ReverseTime", "ReverseTime", "ActionInterval", "new", true, true, true],
    ["ProgressTimer", "ProgressTimer", "Node", "new", true, true, true],
    ["EaseQuarticActionIn", "EaseQuarticActionIn", "ActionEase", "new", true, true, true],
    ["Menu", "Menu", "Layer", "new", true, true, true],
    ["EaseInOut", "EaseInOut", "EaseRateAction", "new", true, true, true],
    ["TransitionZoomFlipY", "TransitionZoomFlipY", "TransitionSceneOriented", "new", true, true, true],
    ["ScaleBy", "ScaleBy", "ScaleTo", "new", true, true, true],
    ["EventTouch", "EventTouch", "Event", "new", false, true, false],
    ["Animation", "Animation", null, "new", true, true, true],
    ["TMXMapInfo", "TMXMapInfo", null, "new", true, true, true],
    ["EaseExponentialIn", "EaseExponentialIn", "ActionEase", "new", true, true, true],
    ["ReuseGrid", "ReuseGrid", "ActionInstant", "new", false, true, false],
    ["EaseQuinticActionOut", "EaseQuinticActionOut", "ActionEase", "new", true, true, true],
    ["EventDispatcher", "EventDispatcher", null, "new", false, true, false],
    ["MenuItemAtlasFont", "MenuItemAtlasFont", "MenuItemLabel", "new", true, true, true],
    ["ActionManager", "ActionManager", null, "new", true, true, true],
    ["OrbitCamera", "OrbitCamera", "ActionCamera", "new", true, true, true],
    ["ParallaxNode", "ParallaxNode", "Node", "new", true, true, true],
    ["TransitionFade", "TransitionFade", "TransitionScene", "new", true, true, true],
    ["EaseCubicActionOut", "EaseCubicActionOut", "ActionEase", "new", true, true, true],
    ["EventListenerTouchOneByOne", "EventListenerTouchOneByOne", "EventListener", "new", false, true, false],
    ["TextFieldTTF", "TextFieldTTF", "Label", "new", true, true, true],
    ["ParticleRain", "ParticleRain", "ParticleSystemQuad", "new", false, true, false],
    ["Waves", "Waves", "Grid3DAction", "new", false, true, false],
    ["EaseOut", "EaseOut", "EaseRateAction", "new", true, true, true],
    ["MenuItemFont", "MenuItemFont", "MenuItemLabel", "new", true, true, true],
    ["TransitionFadeUp", "TransitionFadeUp", "TransitionFadeTR", "new", true, true, true],
    ["LayerRadialGradient", "LayerRadialGradient", "Layer", "new", true, true, true],
    ["EaseSineOut", "EaseSineOut", "ActionEase", "new", true, true, true],
    ["JumpTiles3D", "JumpTiles3D", "TiledGrid3DAction", "new", true, true, true],
    ["MenuItemToggle", "MenuItemToggle", "MenuItem", "new", true, true, true],
    ["RemoveSelf", "RemoveSelf", "ActionInstant", "new", false, true, false],
    ["SplitCols", "SplitCols", "TiledGrid3DAction", "new", false, true, false],
    ["ProtectedNode", "ProtectedNode", "Node", "new", false, true, false],
    ["MotionStreak", "MotionStreak", "Node", "new", true, true, true],
    ["RotateBy", "RotateBy", "ActionInterval", "new", true, true, true],
    ["FileUtils", "FileUtils", null, "silent", false, false, false],
    ["Sprite", "Sprite", "Node", "new", true, true, true],
    ["CallFuncN", "CallFunc", "CallFunc", "new", true, true, true],
    ["TransitionProgressOutIn", "TransitionProgressOutIn", "TransitionProgress", "new", true, true, true],
    ["AnimationFrame", "AnimationFrame", null, "new", true, true, true],
    ["Sequence", "Sequence", "ActionInterval", "new", true, true, true],
    ["Shaky3D", "Shaky3D", "Grid3DAction", "new", false, true, false],
    ["TransitionProgressRadialCW", "TransitionProgressRadialCW", "TransitionProgress", "new", true, true, true],
    ["EaseBounceInOut", "EaseBounceInOut", "ActionEase", "new", true, true, true],
    ["TransitionSlideInR", "TransitionSlideInR", "TransitionSlideInL", "new", true, true, true],
    ["__NodeRGBA", "__NodeRGBA", "Node", "new", false, true, false],
    ["AmbientLight", "AmbientLight", "BaseLight", "new", false, true, false],
    ["GLProgramCache", "ShaderCache", null, "new", false, true, false],
    ["EaseQuadraticActionIn", "EaseQuadraticActionIn", "ActionEase", "new", true, true, true],
    ["WavesTiles3D", "WavesTiles3D", "TiledGrid3DAction", "new", false, true, false],
    ["TransitionSlideInB", "TransitionSlideInB", "TransitionSlideInL", "new", true, true, true],
    ["Speed", "Speed", "Action", "new", false, true, false],
    ["EventCustom", "EventCustom", "Event", "args", false, true, false],
    ["ShatteredTiles3D", "ShatteredTiles3D", "TiledGrid3DAction", "new", false, true, false],
];

function logReported(fn) {
    __test.log();
    var error = assertThrows(fn);
    var lines = __test.log();
    return {message: String(error.message),
            logged: lines.some(function (l) { return l.indexOf("jsb: ERROR: File ") === 0; })};
}

var UNAVAILABLE = "Constructor for the requested class is not available, please refer to the API reference.";
var KINDS = ["new", "args", "overloaded", "silent", "unavailable"];

// The table itself: the module's class, constructor, ctor and extend counts.
assertEq(CLASSES.length, 269);
function count(test) { return CLASSES.filter(test).length; }
assertEq(count(function (r) { return r[3] === "new" || r[3] === "args" || r[3] === "overloaded"; }), 231, "script constructors");
assertEq(count(function (r) { return r[4]; }), 159, "ctor");
assertEq(count(function (r) { return r[6]; }), 160, "extend");
assertEq(count(function (r) { return r[3] === "silent"; }), 25, "silent");
assertEq(count(function (r) { return r[3] === "unavailable"; }), 13, "unavailable");
assertEq(CLASSES.filter(function (r) { return !r[5]; }).map(function (r) { return r[0]; }).sort(),
         ["Application", "AsyncTaskPool", "ComponentContainer", "Device", "FileUtils", "ParticleData", "Properties",
          "SAXParser", "SimpleAudioEngine", "TransitionEaseScene"], "not reference counted");

// The prototype of each class. A class whose script name a later class takes (ParticleSystem) is
// reached as the parent prototype of that class.
var protos = {};
CLASSES.forEach(function (row, i) {
    var later = CLASSES.slice(i + 1).filter(function (r) { return r[1] === row[1]; })[0];
    if (later) {
        assertEq(later[2], row[0], row[0] + " is shadowed only by its own subclass");
        protos[row[0]] = Object.getPrototypeOf(cc[row[1]].prototype);
    } else {
        protos[row[0]] = cc[row[1]] && cc[row[1]].prototype;
    }
});

// Registration: script name, prototype chain, marks, ctor and extend.
eachCase(CLASSES, function (row) {
    var key = row[0], proto = protos[key];
    assert(proto && typeof proto === "object", "prototype of " + key);
    var C = proto.constructor;
    assertEq(typeof C, "function");
    if (key !== "ParticleSystem") assert(cc[row[1]] === C, "cc." + row[1] + " is the class");
    assertEq(Object.getPrototypeOf(proto) === (row[2] ? protos[row[2]] : Object.prototype), true, "parent prototype");
    assertEq(proto._className, key, "_className");
    assertEq(proto.__nativeObj, true, "__nativeObj");
    assertEq(proto.__is_ref, row[5], "__is_ref");
    assertEq(proto.hasOwnProperty("ctor"), row[4], "own ctor");
    if (row[4]) assertEq(typeof proto.ctor, "function");
    assertEq(C.hasOwnProperty("extend"), row[6], "own extend");
    if (row[6]) assert(C.extend === cc.Class.extend, "extend is cc.Class.extend");
    assert(KINDS.indexOf(row[3]) >= 0, "constructor kind");
});

// The names that differ: the script name of the later class wins, _className stays the engine's.
eachCase([
    ["ParticleSystem", "ParticleSystemQuad"],
    ["_CallFunc", "CallFunc"],
    ["CallFunc", "CallFuncN"],
    ["ShaderCache", "GLProgramCache"],
    ["PlistParser", "SAXParser"],
    ["AudioEngine", "SimpleAudioEngine"],
], function (row) {
    assertEq(cc[row[0]].prototype._className, row[1]);
});
assertEq(cc.ParticleSystemQuad, undefined, "the quad emitter has no name of its own");
assertEq(cc.ParticleSystem.hasOwnProperty("extend"), false, "the quad class gets no extend");
assertEq(Object.getPrototypeOf(cc.ParticleSystem.prototype).constructor.extend, cc.Class.extend);
assert(Object.getPrototypeOf(cc.ParticleExplosion.prototype) === cc.ParticleSystem.prototype, "presets are quads");

// `new` with the default engine constructor: a bound object; _ctor gets the constructor's arguments.
eachCase(CLASSES.filter(function (r) { return r[3] === "new"; }), function (row) {
    var proto = protos[row[0]], C = proto.constructor;
    var calls = [];
    proto._ctor = function () { calls.push({self: this, args: Array.prototype.slice.call(arguments)}); };
    try {
        var obj = new C(1, "two");
        assert(Object.getPrototypeOf(obj) === proto, "object of the class");
        assert(__isObjectValid(obj), "bound to a native");
        assertEq(calls.length, 1, "_ctor calls");
        assert(calls[0].self === obj, "_ctor's this");
        assertEq(calls[0].args, [1, "two"]);
        calls = [];
        assert(__isObjectValid(new C()), "without arguments");
        assertEq(calls.length, 1);
        assertEq(calls[0].args, []);
    } finally {
        delete proto._ctor;
    }
});

// No _ctor: new still makes the object.
assert(__isObjectValid(new cc.Node()));
assert(new cc.ParticleSystem() instanceof cc.ParticleSystem);

// Constructors that are not available: the message, nothing logged.
eachCase(CLASSES.filter(function (r) { return r[3] === "unavailable"; }), function (row) {
    var C = protos[row[0]].constructor;
    var rep = logReported(function () { new C(); });
    assertEq(rep.message, UNAVAILABLE);
    assertEq(rep.logged, false, "not logged");
    assertEq(logReported(function () { new C(1, 2); }).message, UNAVAILABLE);
});

// ctor binds a new native to an object the script made, then calls _ctor with its arguments;
// through extend it is what `new` of a script subclass runs.
eachCase(CLASSES.filter(function (r) { return r[4]; }), function (row) {
    var proto = protos[row[0]], C = proto.constructor;
    var seen = [];
    proto._ctor = function (a) { seen.push([this, a]); };
    try {
        var obj = Object.create(proto);
        assertEq(obj.ctor(7), undefined);
        assert(__isObjectValid(obj), "ctor binds a native");
        assert(seen.length === 1 && seen[0][0] === obj && seen[0][1] === 7, "_ctor called by ctor");
        if (row[6]) {
            var Sub = C.extend({tag: row[0]});
            var sub = new Sub(8);
            assert(sub instanceof C && __isObjectValid(sub), "subclass object bound");
            assertEq(sub.tag, row[0]);
            assertEq(seen[1][1], 8);
        }
    } finally {
        delete proto._ctor;
    }
});

// A class without ctor but with extend (GridBase): the subclass object has no native.
var GridSub = cc.GridBase.extend({});
assertEq(__isObjectValid(new GridSub()), false);

// Constructors with engine arguments: count not tested, a missing argument is undefined.
var node = new cc.Node();
eachCase([
    [function () { return new cc.Event(0); }, cc.Event],
    [function () { return new cc.Event(6, "extra"); }, cc.Event],
    [function () { return new cc.EventAcceleration({x: 0.5, y: -1, z: 2, timestamp: 9}); }, cc.EventAcceleration],
    [function () { return new cc.EventCustom("game_over"); }, cc.EventCustom],
    [function () { return new cc.EventCustom(); }, cc.EventCustom],
    [function () { return new cc.EventCustom(null); }, cc.EventCustom],
    [function () { return new cc.EventCustom(12); }, cc.EventCustom],
    [function () { return new cc.EventFocus(null, null); }, cc.EventFocus],
    [function () { return new cc.EventMouse(3); }, cc.EventMouse],
    [function () { return new cc.EventController(1, null, true); }, cc.EventController],
    [function () { return new cc.EventController(0, null, {}); }, cc.EventController],
], function (row) {
    var obj = row[0]();
    assert(obj instanceof row[1] && __isObjectValid(obj), "bound object");
    assert(obj instanceof cc.Event, "an event");
});
eachCase([
    [function () { new cc.Event("x"); }, "js_engine_Event_constructor : Error processing arguments", true],
    [function () { new cc.Event(); }, "js_engine_Event_constructor : Error processing arguments", true],
    [function () { new cc.EventAcceleration(5); }, "js_engine_EventAcceleration_constructor : Error processing arguments", true],
    [function () { new cc.EventAcceleration(); }, "js_engine_EventAcceleration_constructor : Error processing arguments", true],
    [function () { new cc.EventCustom({}); }, "js_engine_EventCustom_constructor : Error processing arguments", true],
    [function () { new cc.EventFocus(5, null); }, "js_engine_EventFocus_constructor : Error processing arguments", true],
    [function () { new cc.EventFocus(node, null); }, "js_engine_EventFocus_constructor : Error processing arguments", true],
    [function () { new cc.EventFocus({}, null); }, "Invalid Native Object", true],
    [function () { new cc.EventFocus(null, {}); }, "Invalid Native Object", true],
    [function () { new cc.EventMouse(NaN); }, "js_engine_EventMouse_constructor : Error processing arguments", true],
    [function () { new cc.EventController(1, null); }, "js_engine_EventController_constructor : wrong number of arguments", false],
    [function () { new cc.EventController(1, null, true, 4); }, "js_engine_EventController_constructor : wrong number of arguments", false],
    [function () { new cc.EventController("x", null, true); }, "js_engine_EventController_constructor : wrong number of arguments", false],
    [function () { new cc.EventController(1, 5, true); }, "js_engine_EventController_constructor : wrong number of arguments", false],
    [function () { new cc.EventController(1, node, true); }, "js_engine_EventController_constructor : wrong number of arguments", false],
    [function () { new cc.EventController(1, {}, true); }, "Invalid Native Object", true],
], function (row) {
    var rep = logReported(row[0]);
    assertEq(rep.message, row[1]);
    assertEq(rep.logged, row[2], "logged");
});
// An exception thrown by a conversion is the one the script sees.
assertThrows(function () { new cc.Event({valueOf: function () { throw new Error("from valueOf"); }}); }, "from valueOf");
// _ctor gets the arguments of a constructor with engine arguments too.
cc.EventCustom.prototype._ctor = function (name) { this.ctorName = name; };
assertEq(new cc.EventCustom("ping").ctorName, "ping");
delete cc.EventCustom.prototype._ctor;

// What the engine constructors were given.
var EVENT_TYPE = {ACCELERATION: 2, MOUSE: 3, FOCUS: 4, GAME_CONTROLLER: 5, CUSTOM: 6};
var lose = new __test.Widget(), get = new __test.Widget();
eachCase([
    [new cc.Event(3), {type: 3}],
    [new cc.Event(-2.7), {type: -2}],
    [new cc.EventCustom("game_over"), {type: EVENT_TYPE.CUSTOM, name: "game_over"}],
    [new cc.EventCustom(), {type: EVENT_TYPE.CUSTOM, name: ""}],
    [new cc.EventCustom(12), {type: EVENT_TYPE.CUSTOM, name: "12"}],
    [new cc.EventMouse(2), {type: EVENT_TYPE.MOUSE, mouseType: 2}],
    [new cc.EventAcceleration({x: 1, y: -2.5, z: 3, timestamp: 4}),
     {type: EVENT_TYPE.ACCELERATION, acceleration: {x: 1, y: -2.5, z: 3, timestamp: 4}}],
    [new cc.EventController(0, null, false),
     {type: EVENT_TYPE.GAME_CONTROLLER, controllerType: 0, connected: false, hasController: false}],
    [new cc.EventController(2, null, "yes"),
     {type: EVENT_TYPE.GAME_CONTROLLER, controllerType: 2, connected: true, hasController: false}],
], function (row) {
    assertEq(__test.core.event(row[0]), row[1]);
});
var focus = __test.core.event(new cc.EventFocus(lose, get));
assert(focus.lose === lose && focus.get === get, "the widgets in their order");
focus = __test.core.event(new cc.EventFocus(null, get));
assert(focus.lose === null && focus.get === get, "null passes no widget");

// ParticleData is not reference counted: a store made by `new` dies with its object, one that
// engine code owns outlives the object made for it.
__test.gc();
var storesBefore = __test.core.particleDataCount();
(function () { for (var i = 0; i < 20; i++) new cc.ParticleData(); })();
assertEq(__test.core.particleDataCount(), storesBefore + 20);
__test.gc();
assertEq(__test.core.particleDataCount(), storesBefore, "script-made stores freed by the finalizer");
var owned = __test.core.engineParticleData(5);
assert(owned instanceof cc.ParticleData && __isObjectValid(owned), "object for the engine's store");
assert(__test.core.engineParticleData(5) === owned, "one object per store");
var storesOwned = __test.core.particleDataCount();
owned = null;
__test.gc();
assertEq(__test.core.particleDataCount(), storesOwned, "the engine's store is not freed with its object");
assertEq(__test.core.engineParticleDataMaxCount(), 5);
assert(__isObjectValid(__test.core.engineParticleData(6)), "a new object for the same store");
assertEq(__test.core.engineParticleDataMaxCount(), 6);
})();
// Leave no collectable objects (and their proxies) to the scripts that run after this one.
__test.gc();
