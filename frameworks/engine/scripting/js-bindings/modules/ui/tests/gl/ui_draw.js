// Widgets drawn in the window (--gl): colour and gradient layout backgrounds, a scroll view clipping
// its content by scissor, a disabled button's grey look; pixels read back from the frame.
(function () {
assert(__test.render.gl(), "a GL context (run with --gl)");
var director = cc.Director.getInstance();
var scene = new cc.Scene();
if (director.getRunningScene())
    director.replaceScene(scene);
else
    director.runWithScene(scene);

function near(px, rgb, d) {
    return px && Math.abs(px[0] - rgb[0]) <= d && Math.abs(px[1] - rgb[1]) <= d && Math.abs(px[2] - rgb[2]) <= d;
}
var RED = [255, 0, 0], BLUE = [0, 0, 255], GREEN = [0, 255, 0];

// A solid layout.
var solid = new ccui.Layout();
solid.setContentSize({width: 100, height: 50});
solid.setPosition({x: 20, y: 20});
solid.setBackGroundColorType(1);
solid.setBackGroundColor({r: 255, g: 0, b: 0});
scene.addChild(solid);

// A vertical gradient: red at the top, blue at the bottom.
var gradient = new ccui.Layout();
gradient.setContentSize({width: 40, height: 100});
gradient.setPosition({x: 150, y: 20});
gradient.setBackGroundColorType(2);
gradient.setBackGroundColor({r: 255, g: 0, b: 0}, {r: 0, g: 0, b: 255});
scene.addChild(gradient);

// A scroll view of 100x100 holding a green layout of 300x300: nothing green outside the view.
var sv = new ccui.ScrollView();
sv.setContentSize({width: 100, height: 100});
sv.setInnerContainerSize({width: 300, height: 300});
sv.setPosition({x: 250, y: 20});
var content = new ccui.Layout();
content.setContentSize({width: 300, height: 300});
content.setBackGroundColorType(1);
content.setBackGroundColor({r: 0, g: 255, b: 0});
sv.addChild(content);
scene.addChild(sv);

var size = __test.render.frame(1 / 60);
assert(size.width > 0 && size.height > 0, "a frame: " + JSON.stringify(size));
size = __test.render.frame(1 / 60);
var px = __test.render.framePixel;
assert(near(px(70, 45), RED, 10), "solid red inside: " + px(70, 45));
assert(!near(px(130, 45), RED, 60), "nothing red beside it: " + px(130, 45));
var top = px(170, 115), bottom = px(170, 25);
assert(top[0] > 180 && top[2] < 80, "red at the top of the gradient: " + top);
assert(bottom[2] > 180 && bottom[0] < 80, "blue at its bottom: " + bottom);
assert(near(px(300, 70), GREEN, 10), "the content inside the view: " + px(300, 70));
assert(!near(px(300, 200), GREEN, 60), "clipped above the view: " + px(300, 200));
assert(!near(px(380, 70), GREEN, 60), "clipped right of the view: " + px(380, 70));

// A scale-9 button from the demo's tile (green grass over brown earth), stretched to 96 x 96: the
// earth in its middle, the grass along its top; disabled without a disabled image, it turns grey.
var button = ccui.Button.create("res/tile.png");
button.setScale9Enabled(true);
button.ignoreContentAdaptWithSize(false);
button.setContentSize({width: 96, height: 96});
button.setPosition({x: 420, y: 250});
scene.addChild(button);
__test.render.frame(1 / 60);
var middle = px(420, 250), grass = px(420, 296);
assert(middle[0] > middle[1] && middle[1] > middle[2] && middle[0] > 60, "earth in the middle: " + middle);
assert(grass[1] > 150 && grass[0] < 120, "grass at the top: " + grass);
button.setEnabled(false);
button.setBright(false);
__test.render.frame(1 / 60);
var grey = px(420, 250);
assert(Math.abs(grey[0] - grey[1]) < 16 && Math.abs(grey[1] - grey[2]) < 16, "grey when disabled: " + grey);

// Clipping off: the content shows beyond the view.
sv.setClippingEnabled(false);
__test.render.frame(1 / 60);
assert(near(px(380, 70), GREEN, 10), "unclipped content right of the view: " + px(380, 70));
})();
