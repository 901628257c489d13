// The GL view of a real window (--gl): sizes, design resolution, viewport, scissor, cursor and
// icon; textures loaded asynchronously get GL names.
// Own scope.
(function () {
assert(__test.render.gl(), "a GL context (run with --gl)");
var F = __test.env.FIXTURES + "/render/";
var view = cc.Director.getInstance().getOpenGLView();
assert(view !== null, "the window's view");
assertEq(view, cc.Director.getInstance().getOpenGLView(), "one object");
assertEq([view.isOpenGLReady(), view.getFrameSize(), view.getRetinaFactor(), view.isRetinaDisplay()],
         [true, {width: 480, height: 320}, 1, false]);
view.setDesignResolutionSize(240, 160, 0);
assertEq([view.getDesignResolutionSize(), view.getScaleX(), view.getScaleY(), view.getResolutionPolicy()],
         [{width: 240, height: 160}, 2, 2, 0]);
view.setDesignResolutionSize(480, 240, 2);  // show all: letterboxed
assertEq(view.getViewPortRect(), {x: 0, y: 40, width: 480, height: 240});
view.setDesignResolutionSize(480, 320, 2);
view.setViewPortInPoints(0, 0, 240, 160);
view.setScissorInPoints(10, 10, 20, 20);
assertEq([view.isScissorEnabled(), view.getScissorRect()], [true, {x: 10, y: 10, width: 20, height: 20}]);
view.setCursor(F + "quad4.png", {x: 0.5, y: 0.5});
view.setCursor(F + "quad4.png");
view.setDefaultCursor();
view.setCursorVisible(false);
view.setCursorVisible(true);
view.setIcon(F + "quad4.png");
view.setIcon([F + "quad4.png", F + "sheet.png"]);
view.setDefaultIcon();
view.setViewName("renamed window");
assertEq(view.getViewName(), "renamed window");
view.pollEvents();
assertEq(view.windowShouldClose(), false);
// A frame after all that draws the whole window again (the director resets the viewport, the
// clear ends the scissor).
var size = __test.render.frame(1 / 60);
assertEq(size, {width: 480, height: 320});
assertEq(view.isScissorEnabled(), false);

// Asynchronous loads upload when they arrive.
var cache = cc.Director.getInstance().getTextureCache();
var named = -1;
cache.addImageAsync(F + "plain.png", function (t) { named = t.getName(); });
cache.waitForQuit();
__test.step(1 / 60);
assert(named > 0, "a GL name: " + named);
})();
