// cc.Director: the singleton, the scene stack with its enter and exit events, pause and resume,
// frame timing, matrix stacks; cc.Device and cc.Configuration; cameras and brushes.
(function () {
var director = cc.Director.getInstance();
assert(director === cc.Director.getInstance(), "one script object for the director");
__test.gc();
assert(director === cc.Director.getInstance(), "held by its root across a collection");
assertEq(cc.Director.prototype._className, "Director");
// The script tests may share one runtime: the first scene only when none runs yet.
var first = director.getRunningScene() === null;
assertThrows(function () { director.getRunningScene(1); },
             "js_engine_Director_getRunningScene : wrong number of arguments: 1, was expecting 0");
assertThrows(function () { cc.Director.prototype.pause.call({}); }, "js_engine_Director_pause : Invalid Native Object");

// Scenes: changes take effect at the next frame; the outgoing scene exits before the new one enters.
var log = [];
var steps = __test.nodeSteps;
function scene(name) {
    var s = new cc.Scene();
    s.onEnter = function () { log.push(name + " enter"); steps.onEnter.call(this); };
    s.onEnterTransitionDidFinish = function () { log.push(name + " shown"); steps.onEnterTransitionDidFinish.call(this); };
    s.onExitTransitionDidStart = function () { log.push(name + " hiding"); steps.onExitTransitionDidStart.call(this); };
    s.onExit = function () { log.push(name + " exit"); steps.onExit.call(this); };
    s.cleanup = function () { log.push(name + " cleanup"); steps.cleanup.call(this); };
    s.name = name;
    return s;
}
function step() { __test.step(1 / 60); }
function take() { var l = log; log = []; return l; }

var a = scene("A");
if (first) director.runWithScene(a);
else director.replaceScene(a);
assertEq(take(), [], "nothing happens before the next frame");
step();
assertEq(take(), ["A enter", "A shown"]);
assert(director.getRunningScene() === a, "the running scene is the script's own object");
assert(a.isRunning());

var b = scene("B");
director.pushScene(b);
step();
assertEq(take(), ["A hiding", "A exit", "B enter", "B shown"], "a pushed scene keeps the one below without cleanup");
assert(director.getRunningScene() === b);
assert(!a.isRunning());

var c = scene("C");
director.replaceScene(c);
step();
assertEq(take(), ["B hiding", "B exit", "B cleanup", "C enter", "C shown"], "a replaced scene is cleaned up");
assert(director.isSendCleanupToScene());

director.popScene();
step();
assertEq(take(), ["C hiding", "C exit", "C cleanup", "A enter", "A shown"], "popping returns to the scene below");
assert(director.getRunningScene() === a);

// Two scenes deep, back to the root.
director.pushScene(scene("D"));
step();
director.pushScene(scene("E"));
step();
take();
director.popToRootScene();
assertEq(take(), ["D cleanup"], "a scene above the level that does not run is cleaned up at once");
step();
assertEq(take(), ["E hiding", "E exit", "E cleanup", "A enter", "A shown"], "the running one goes at the next frame");
assert(director.getRunningScene() === a);

// Bad scenes are refused without a change.
assertThrows(function () { director.pushScene({}); }, "Invalid Native Object");
assertThrows(function () { director.pushScene(5); }, "js_engine_Director_pushScene : Error processing arguments");
director.pushScene(null);
director.replaceScene(null);
step();
assertEq(take(), [], "null scenes change nothing");
assert(director.getRunningScene() === a);

// Frames: the delta time, pause and resume (the first frame after resuming counts zero).
var frames = director.getTotalFrames();
director.mainLoop(0.25);
assertEq(director.getDeltaTime(), 0.25);
assertEq(director.getTotalFrames(), frames + 1);
assertEq(director.getSecondsPerFrame(), 0.25);
assertEq(director.getFrameRate(), 4);
director.pause();
assert(director.isPaused());
director.resume();
assert(!director.isPaused());
assert(director.isNextDeltaTimeZero());
director.mainLoop(0.5);
assertEq(director.getDeltaTime(), 0, "the frame after resume counts no time");
assertThrows(function () { director.mainLoop("x"); }, "js_engine_Director_mainLoop : wrong number of arguments");
assertThrows(function () { director.mainLoop(1, 2); }, "js_engine_Director_mainLoop : wrong number of arguments");
director.setAnimationInterval(0.5);
assertEq(director.getAnimationInterval(), 0.5);
director.setAnimationInterval(1 / 60);

// Matrix stacks: push keeps a copy, load replaces the top, pop restores.
var M = cc.Director.MATRIX_STACK_MODELVIEW !== undefined ? cc.Director.MATRIX_STACK_MODELVIEW : 0;
var identity = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
var scale = [2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1];
director.loadIdentityMatrix(M);
director.pushMatrix(M);
director.loadMatrix(M, scale);
assertEq(director.getMatrix(M), scale);
director.multiplyMatrix(M, scale);
assertEq(director.getMatrix(M)[0], 4, "multiplied into the top");
director.popMatrix(M);
assertEq(director.getMatrix(M), identity, "the pushed copy is gone");
assertThrows(function () { director.loadMatrix(M, [1, 2, 3]); }, "was expecting 16", "the conversion's own error is the one raised");
director.initProjectionMatrixStack(2);
director.loadProjectionMatrix(scale, 1);
director.pushProjectionMatrix(1);
director.popProjectionMatrix(1);
director.pushProjectionMatrix(7);  // out of range: logged and ignored
director.loadProjectionIdentityMatrix(1);
director.initProjectionMatrixStack(1);
assertThrows(function () { director.getMatrix(); },
             "js_engine_Director_getMatrix : wrong number of arguments: 0, was expecting 1");

// What the director hands out: the same script object each time.
assert(director.getScheduler() === director.getScheduler());
assert(director.getEventDispatcher() instanceof cc.EventDispatcher);
assert(director.getActionManager() instanceof cc.ActionManager);
assert(director.getTextureCache() === director.getTextureCache());
var gl = director.convertToGL({x: 3, y: 4});
assertEq(director.convertToUI(gl), {x: 3, y: 4}, "GL and UI coordinates are mirror images");
director.setClearColor({r: 255, g: 0, b: 51, a: 255});
assertEq(director.getClearColor(), {r: 255, g: 0, b: 51, a: 255});
assertThrows(function () { director.setContentScaleFactor(NaN); }, "Error processing arguments");

// cc.Device: static functions only.
assertEq(typeof cc.Device.getDPI(), "number");
assertThrows(function () { cc.Device.vibrate(NaN); }, "js_engine_Device_vibrate : Error processing arguments");
assertThrows(function () { cc.Device.getDPI(1); }, "js_engine_Device_getDPI : wrong number of arguments");
cc.Device.setKeepScreenOn("");
cc.Device.setAccelerometerEnabled(false);
assertThrows(function () { new cc.Device(); },
             "Constructor for the requested class is not available, please refer to the API reference.");

// cc.Configuration: one object; values by key, the default when absent.
var conf = cc.Configuration.getInstance();
assert(conf === cc.Configuration.getInstance());
assertEq(conf.getValue("director.test.missing"), null, "Value::Null when only the key is given");
assertEq(conf.getValue("director.test.missing", 3), 3);
conf.setValue("director.test.key", "text");
assertEq(conf.getValue("director.test.key"), "text");
conf.setValue("director.test.flag", true);
assertEq(conf.getInfoAsMap()["director.test.flag"], true);
assertEq(typeof conf.dumpInfo(), "string");
assertThrows(function () { conf.getValue(); },
             "js_engine_Configuration_getValue : wrong number of arguments: 0, was expecting 1");
assert(conf.getMaxTextureSize() > 0);

// Cameras and brushes.
var cam = cc.Camera.createPerspective(60, 1.5, 1, 1000);
assert(cam instanceof cc.Camera && cam instanceof cc.Node);
eachCase([[300, 44], [-1, -1], [127, 127], [128, -128]], function (row) {
    cam.setDepth(row[0]);
    assertEq(cam.getDepth(), row[1], "the low 8 bits as a signed depth");
});
assertEq(cam.getType(), 1);
assertEq(cam.getNearPlane(), 1);
assertEq(cam.getFarPlane(), 1000);
cam.lookAt({x: 0, y: 0, z: -1});
cam.lookAt({x: 0, y: 0, z: -1}, {x: 0, y: 1, z: 0});
assertThrows(function () { cam.lookAt(); }, "js_engine_Camera_lookAt : wrong number of arguments: 0, was expecting 1");
assertThrows(function () { cam.lookAt(1, 2, 3); }, "js_engine_Camera_lookAt : wrong number of arguments: 3, was expecting 1");
assertEq(cam.getViewMatrix().length, 16);
cam.setViewport({left: 1, bottom: 2, width: 30, height: 40});
assertThrows(function () { cam.setViewport({left: 1}); }, "js_engine_Camera_setViewport : Error processing arguments");
var vp = cc.Camera.getDefaultViewport();
cc.Camera.setDefaultViewport({left: 0, bottom: 0, width: 64, height: 48});
assertEq(cc.Camera.getDefaultViewport(), {left: 0, bottom: 0, width: 64, height: 48});
cc.Camera.setDefaultViewport(vp);
var ortho = cc.Camera.createOrthographic(100, 50, 1, 10);
assertEq(ortho.getType(), 2);
var depth = cc.CameraBackgroundBrush.createDepthBrush();
assert(depth instanceof cc.CameraBackgroundDepthBrush);
assertEq(depth.getBrushType(), 1);
assertThrows(function () { cc.CameraBackgroundBrush.createDepthBrush(1, 2); },
             "js_engine_CameraBackgroundBrush_createDepthBrush : wrong number of arguments");
var color = cc.CameraBackgroundBrush.createColorBrush({r: 255, g: 0, b: 0, a: 255}, 1);
assert(color instanceof cc.CameraBackgroundColorBrush && color instanceof cc.CameraBackgroundDepthBrush);
cam.setBackgroundBrush(color);
assert(cam.getBackgroundBrush() === color);
cam.setBackgroundBrush(null);
assertEq(cam.getBackgroundBrush(), null);
assert(cc.CameraBackgroundSkyBoxBrush.create() instanceof cc.CameraBackgroundSkyBoxBrush);
assertThrows(function () { cc.CameraBackgroundSkyBoxBrush.create(1, 2); },
             "js_engine_CameraBackgroundSkyBoxBrush_create : wrong number of arguments");

// Clipping node: the one-argument form also for null; a number matches no form.
var clip = cc.ClippingNode.create(null);
assertEq(clip.getStencil(), null);
var stencil = new cc.Node();
clip = cc.ClippingNode.create(stencil);
assert(clip.getStencil() === stencil);
clip.setInverted(1);
assert(clip.isInverted());
clip.setAlphaThreshold(0.5);
assertEq(clip.getAlphaThreshold(), 0.5);
assertThrows(function () { cc.ClippingNode.create(5); }, "js_engine_ClippingNode_create : wrong number of arguments");

// Components.
var comp = cc.Component.create();
comp.setName("mover");
assertEq(comp.getName(), "mover");
comp.setEnabled(0);
assert(!comp.isEnabled());
assertEq(comp.getOwner(), null);
var madeByCtor = new cc.Component();
assert(madeByCtor instanceof cc.Component);
assertEq(cc.Component.extend, cc.Class.extend);

// Popping the last scene would end the director: leave a plain scene running instead.
director.replaceScene(new cc.Scene());
step();
assertEq(take(), ["A hiding", "A exit", "A cleanup"]);
})();
