// Touches through the director's dispatcher on a running scene: taps, clicks, check boxes, radio
// groups, sliders, scroll views with inertia and bounce, list snap, page turns; listener arguments.
var director = cc.Director.getInstance();
// A headless view of 480x320, so the scene's camera sees what the touches hit.
director.setOpenGLView(__test.render.view());
var scene = new cc.Scene();
director.replaceScene(scene);
__test.step(1 / 60);
var win = director.getWinSize();
// Touch locations are in the scene's coordinates.
function at(x, y) { return [1, x, y]; }
function tap(x, y) {
    __test.dispatchTouches(0, [at(x, y)]);
    __test.dispatchTouches(2, [at(x, y)]);
}
function frames(n) { for (var i = 0; i < n; ++i) __test.step(1 / 60); }

// A button of 100x40 at (100, 100), anchored at its centre.
var button = new ccui.Button();
button.ignoreContentAdaptWithSize(false);
button.setContentSize({width: 100, height: 40});
button.setPosition({x: 100, y: 100});
button.setTouchEnabled(true);
scene.addChild(button);
var events = [], clicks = [], thisSeen = [];
button.addTouchEventListener(function (sender, type) { events.push(type); thisSeen.push(this === button && sender === button); });
button.addClickEventListener(function (sender) { clicks.push(sender); });

// Tap: began then ended inside, one click with the sender.
tap(100, 100);
assertEq(events, [0, 2]);
assertEq(clicks.length, 1);
assert(clicks[0] === button, "the sender is the button's own object");
assertEq(thisSeen, [true, true]);

// Ending outside: began, moved, cancelled; no click.
events = []; clicks = [];
__test.dispatchTouches(0, [at(100, 100)]);
__test.dispatchTouches(1, [at(300, 300)]);
__test.dispatchTouches(2, [at(300, 300)]);
assertEq(events, [0, 1, 3]);
assertEq(clicks.length, 0);

// Outside altogether: nothing.
events = [];
tap(400, 400);
assertEq(events, []);

// Disabled: nothing.
button.setEnabled(false);
tap(100, 100);
assertEq(events, []);
button.setEnabled(true);

// A swallowing button on top of it takes the touch.
var cover = new ccui.Button();
cover.ignoreContentAdaptWithSize(false);
cover.setContentSize({width: 100, height: 40});
cover.setPosition({x: 100, y: 100});
cover.setTouchEnabled(true);
scene.addChild(cover, 5);
var coverClicks = 0;
cover.addClickEventListener(function () { coverClicks++; });
tap(100, 100);
assertEq([coverClicks, events.length], [1, 0]);
scene.removeChild(cover);

// Null clears a listener.
button.addClickEventListener(null);
button.addTouchEventListener(undefined);
clicks = []; events = [];
tap(100, 100);
assertEq([clicks.length, events.length], [0, 0]);

// A throwing listener is reported and called again next time.
var calls = 0;
button.addClickEventListener(function () { calls++; throw new Error("listener fails"); });
tap(100, 100);
assert(__test.scriptLog().indexOf("listener fails") >= 0, "reported: " + __test.scriptLog());
tap(100, 100);
assertEq(calls, 2);
button.addClickEventListener(null);

// Check box: each tap flips the state and reports (sender, selected 0 / unselected 1).
var box = new ccui.CheckBox();
box.ignoreContentAdaptWithSize(false);
box.setContentSize({width: 40, height: 40});
box.setPosition({x: 300, y: 100});
box.setTouchEnabled(true);
scene.addChild(box);
var boxEvents = [];
box.addEventListener(function (sender, type) { boxEvents.push([sender === box, type]); });
tap(300, 100);
assertEq(box.isSelected(), true);
tap(300, 100);
assertEq(box.isSelected(), false);
assertEq(boxEvents, [[true, 0], [true, 1]]);

// Radio group: one selected at a time, (radio button, index, code).
var group = new ccui.RadioButtonGroup();
scene.addChild(group);
var radios = [];
for (var i = 0; i < 3; ++i) {
    var r = new ccui.RadioButton();
    r.ignoreContentAdaptWithSize(false);
    r.setContentSize({width: 30, height: 30});
    r.setPosition({x: 100 + 50 * i, y: 200});
    r.setTouchEnabled(true);
    scene.addChild(r);
    group.addRadioButton(r);
    radios.push(r);
}
var groupEvents = [];
group.addEventListener(function (radio, index, type) { groupEvents.push([radios.indexOf(radio), index, type]); });
tap(200, 200);
assertEq(group.getSelectedButtonIndex(), 2);
tap(150, 200);
assertEq(group.getSelectedButtonIndex(), 1);
assertEq(radios.map(function (r) { return r.isSelected(); }), [false, true, false]);
assertEq(groupEvents, [[2, 2, 0], [1, 1, 0]]);

// Slider: the percent follows the touch along its width.
var slider = new ccui.Slider();
slider.ignoreContentAdaptWithSize(false);
slider.setContentSize({width: 200, height: 20});
slider.setPosition({x: 300, y: 300});
slider.setTouchEnabled(true);
scene.addChild(slider);
var sliderEvents = [];
slider.addEventListener(function (sender, type) { sliderEvents.push(type); });
__test.dispatchTouches(0, [at(250, 300)]);
__test.dispatchTouches(1, [at(350, 300)]);
__test.dispatchTouches(2, [at(350, 300)]);
assertEq(slider.getPercent(), 75);
assert(sliderEvents.indexOf(0) >= 0, "percentage changed reported");

// Scroll view: a drag moves the inner container within range; released with speed it keeps going
// and comes to rest.
var sv = new ccui.ScrollView();
sv.setDirection(1);
sv.setBounceEnabled(true);
sv.setContentSize({width: 100, height: 100});
sv.setInnerContainerSize({width: 100, height: 1000});
sv.setPosition({x: 500, y: 50});
sv.setTouchEnabled(true);
scene.addChild(sv);
frames(1);
var start = sv.getInnerContainerPosition().y;
assertEq(start, -900, "starts at the top");
var svEvents = [];
sv.addEventListener(function (sender, type) { svEvents.push(type); });
__test.dispatchTouches(0, [at(550, 60)]);
for (var k = 1; k <= 5; ++k) {
    __test.dispatchTouches(1, [at(550, 60 + 10 * k)]);
    frames(1);
}
__test.dispatchTouches(2, [at(550, 110)]);
var released = sv.getInnerContainerPosition().y;
assert(released > start, "dragged up");
frames(10);
var coasting = sv.getInnerContainerPosition().y;
assert(coasting > released, "inertia carries it on");
frames(300);
var rest = sv.getInnerContainerPosition().y;
frames(10);
assertEq(sv.getInnerContainerPosition().y, rest, "at rest");
assert(rest <= 0 && rest >= -900, "within range");
assert(svEvents.indexOf(4) >= 0, "scrolling reported");

// Over-scroll: dragged past the top edge it bounces back.
sv.jumpToTop();
frames(1);
__test.dispatchTouches(0, [at(550, 140)]);
__test.dispatchTouches(1, [at(550, 110)]);
__test.dispatchTouches(1, [at(550, 80)]);
__test.dispatchTouches(2, [at(550, 80)]);
frames(2);
assert(sv.getInnerContainerPosition().y < -900, "pulled past the top");
frames(120);
assertEq(Math.round(sv.getInnerContainerPosition().y), -900, "bounced back to the top");

// Page view: a swipe turns the page.
var pv = new ccui.PageView();
pv.setContentSize({width: 100, height: 100});
pv.setPosition({x: 650, y: 50});
pv.setTouchEnabled(true);
scene.addChild(pv);
for (var p = 0; p < 3; ++p) {
    var page = new ccui.Layout();
    page.setContentSize({width: 100, height: 100});
    pv.addPage(page);
}
var turns = [];
pv.addEventListener(function (sender, type) { turns.push(type); });
frames(1);
__test.dispatchTouches(0, [at(720, 100)]);
__test.dispatchTouches(1, [at(700, 100)]);
frames(1);
__test.dispatchTouches(1, [at(660, 100)]);
__test.dispatchTouches(2, [at(660, 100)]);
frames(120);
assertEq(pv.getCurrentPageIndex(), 1);
assert(turns.indexOf(0) >= 0, "turning reported");

// List view with magnetic centre: after a scroll an item's centre rests at the view's centre.
var list = new ccui.ListView();
list.setDirection(1);
list.setBounceEnabled(true);
list.setContentSize({width: 100, height: 100});
list.setPosition({x: 500, y: 300});
list.setTouchEnabled(true);
list.setMagneticType(1);
scene.addChild(list);
for (var q = 0; q < 10; ++q) {
    var item = new ccui.Widget();
    item.ignoreContentAdaptWithSize(false);
    item.setContentSize({width: 100, height: 40});
    list.pushBackCustomItem(item);
}
frames(1);
__test.dispatchTouches(0, [at(550, 320)]);
__test.dispatchTouches(1, [at(550, 337)]);
frames(1);
__test.dispatchTouches(2, [at(550, 337)]);
frames(300);
var centre = list.getCenterItemInCurrentView();
assert(centre !== null, "an item at the centre");
var inner = list.getInnerContainerPosition().y;
var itemCentre = centre.getPosition().y + inner + (0.5 - centre.getAnchorPoint().y) * 40;
assertEq(Math.round(itemCentre), 50, "snapped to the centre");

// Selecting an item of a list by a tap: start and end events, and the selected index.
var picked = [];
list.addEventListener(function (sender, type) { picked.push([sender === list, type]); });
list.jumpToTop();
frames(1);
var items = list.getItems();
items.forEach(function (it) { it.setTouchEnabled(true); });
// The second item from the top: its middle 60 points below the list's top edge.
tap(550, 400 - 60);
assertEq(picked, [[true, 0], [true, 1]]);
assertEq(list.getCurSelectedIndex(), 1);
