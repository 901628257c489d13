// Scroll and table views driven by touches through the director's dispatcher: dragging moves the
// container, the delegate hears of it; a tap on a table cell reaches tableCellTouched.
var scene = new cc.Scene();
cc.Director.getInstance().replaceScene(scene);
__test.step(1 / 60);

var sv = cc.ScrollView.create({width: 100, height: 100});
sv.setPosition({x: 0, y: 0});
sv.getContainer().setContentSize({width: 400, height: 100});
sv.setDirection(0);  // horizontal
sv.setBounceable(false);
scene.addChild(sv);
var scrolls = 0;
sv.setDelegate({scrollViewDidScroll: function (v) { scrolls++; }});
__test.gc();
assertEq(sv.isTouchEnabled(), true);
__test.dispatchTouches(0, [[1, 80, 50]]);
__test.dispatchTouches(1, [[1, 60, 50]]);
__test.dispatchTouches(1, [[1, 30, 50]]);
assertEq(sv.isDragging(), true);
assertEq(sv.isTouchMoved(), true);
var offset = sv.getContentOffset();
assert(offset.x < -20 && offset.x >= -50, "the container follows the finger: " + JSON.stringify(offset));
assertEq(offset.y, 0, "a horizontal view does not move vertically");
assert(scrolls > 0, "the delegate heard of it");
__test.dispatchTouches(2, [[1, 30, 50]]);
assertEq(sv.isDragging(), false);
// Dragging past the end stops at the end without bounce.
__test.dispatchTouches(0, [[2, 90, 50]]);
for (var x = 80; x > -800; x -= 40) __test.dispatchTouches(1, [[2, x, 50]]);
__test.dispatchTouches(2, [[2, -800, 50]]);
assert(sv.getContentOffset().x >= -300, "clamped: " + JSON.stringify(sv.getContentOffset()));
// A touch outside the view is not its.
var before = sv.getContentOffset();
__test.dispatchTouches(0, [[3, 300, 300]]);
__test.dispatchTouches(1, [[3, 250, 300]]);
__test.dispatchTouches(2, [[3, 250, 300]]);
assertEq(sv.getContentOffset(), before);
sv.setTouchEnabled(false);
assertEq(sv.isTouchEnabled(), false);

// A table view: a tap on a cell highlights it and reports the touch with the cell.
var rows = {numberOfCellsInTableView: function () { return 10; },
            tableCellSizeForIndex: function () { return {width: 100, height: 20}; },
            tableCellAtIndex: function (t, i) { return t.dequeueCell() || new cc.TableViewCell(); }};
var table = cc.TableView.create(rows, {width: 100, height: 100});
table.setPosition({x: 200, y: 0});
table.setVerticalFillOrder(0);
scene.addChild(table);
var seen = [];
table.setDelegate({
    tableCellHighlight: function (t, cell) { seen.push(["highlight", cell.getIdx(), t === table]); },
    tableCellUnhighlight: function (t, cell) { seen.push(["unhighlight", cell.getIdx()]); },
    tableCellTouched: function (t, cell) { seen.push(["touched", cell.getIdx(), cell instanceof cc.TableViewCell]); },
});
__test.gc();
__test.dispatchTouches(0, [[4, 250, 95]]);
__test.dispatchTouches(2, [[4, 250, 95]]);
assertEq(seen, [["highlight", 0, true], ["unhighlight", 0], ["touched", 0, true]]);

// A view whose user object is replaced lets its script delegate and data source go: nothing calls
// them afterwards, and the views work on without them.
var heard = scrolls;
sv.setUserObject(new cc.Node());
__test.gc();
sv.setContentOffset({x: -5, y: 0});
assertEq(scrolls, heard);
table.setUserObject(new cc.Node());
__test.gc();
seen = [];
table.reloadData();
assertEq(table.cellAtIndex(0), null);
tap = function (id, x, y) { __test.dispatchTouches(0, [[id, x, y]]); __test.dispatchTouches(2, [[id, x, y]]); };
tap(5, 250, 95);
assertEq(seen, []);
