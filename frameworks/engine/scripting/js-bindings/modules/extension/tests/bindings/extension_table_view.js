// Table views with script data sources: visible cells, reuse, size fallbacks, missing and wrong
// answers, the delegate; every step after a compacting collection.
var VIEW = {width: 100, height: 100};

function countingSource(rows, cellHeight) {
    var s = {created: 0, reused: 0, asked: 0};
    s.numberOfCellsInTableView = function (table) { return rows; };
    s.tableCellSizeForIndex = function (table, idx) { return {width: 100, height: cellHeight}; };
    s.tableCellAtIndex = function (table, idx) {
        s.asked++;
        var cell = table.dequeueCell();
        if (cell) {
            s.reused++;
        } else {
            cell = new cc.TableViewCell();
            s.created++;
        }
        return cell;
    };
    return s;
}
function visibleCells(table, rows) {
    var out = [];
    for (var i = 0; i < rows; i++) {
        var c = table.cellAtIndex(i);
        if (c) {
            assert(c instanceof cc.TableViewCell, "a cell");
            assertEq(c.getIdx(), i);
            out.push(i);
        }
    }
    return out;
}

// 100 rows of 20 in a view of 100: five or six cells show; scrolling reuses them.
var source = countingSource(100, 20);
var table = cc.TableView.create(source, VIEW);
assert(table instanceof cc.TableView, "a table view");
assert(table._dataSource === source, "the script data source is kept on the view");
__test.gc();
var first = visibleCells(table, 100);
// Bottom-up by default: the last rows face the initial offset; a cell on the view's edge counts.
assertEq(first, [94, 95, 96, 97, 98, 99]);
assertEq(source.created, 6);
assertEq(table.getContainer().getContentSize(), {width: 100, height: 2000});
var scrolled = 0;
var delegate = {scrollViewDidScroll: function (view) { assert(view === table, "the table"); scrolled++; }};
table.setDelegate(delegate);
source = null;
delegate = null;
__test.gc();
var ds = table._dataSource;
var top = table.minContainerOffset().y;
for (var step = 1; step <= 40; step++) {
    table.setContentOffset({x: 0, y: top + step * 20});
    if (step % 10 === 0) __test.gc();
}
assert(scrolled >= 40, "the script delegate saw every scroll");
var now = visibleCells(table, 100);
assert(now.length >= 5 && now.length <= 6 && now[0] !== 94, "another window of rows: " + now);
assert(ds.reused >= 30, "cells are reused: " + ds.reused);
assert(ds.created <= 7, "few cells are made: " + ds.created);
assertEq(table.cellAtIndex(1000), null);

// Fill order: top-down puts cell 0 at the top of the container.
table.setVerticalFillOrder(cc.TABLEVIEW_FILL_TOPDOWN === undefined ? 0 : cc.TABLEVIEW_FILL_TOPDOWN);
table.setVerticalFillOrder(7);  // no fill order: ignored
assertEq(table.getVerticalFillOrder(), 0);

// Size fallbacks: cellSizeForTable when tableCellSizeForIndex is missing or throws; zero with neither.
function contentHeight(src) {
    var t = cc.TableView.create(src, VIEW);
    __test.gc();
    return t.getContainer().getContentSize().height;
}
function cellMaker(table, idx) { return table.dequeueCell() || new cc.TableViewCell(); }
eachCase([
    [{numberOfCellsInTableView: function () { return 10; }, cellSizeForTable: function () { return {width: 10, height: 7}; },
      tableCellAtIndex: cellMaker}, 70],
    [{numberOfCellsInTableView: function () { return 10; }, tableCellAtIndex: cellMaker}, 0],
    [{numberOfCellsInTableView: function () { return 4; }, tableCellSizeForIndex: function () { throw new Error("no size"); },
      cellSizeForTable: function () { return {width: 10, height: 5}; }, tableCellAtIndex: cellMaker}, 20],
    [{numberOfCellsInTableView: function () { return "3"; }, cellSizeForTable: function () { return {width: 10, height: 5}; },
      tableCellAtIndex: cellMaker}, 15],
    [{numberOfCellsInTableView: function () { return "many"; }, cellSizeForTable: function () { return {width: 10, height: 5}; },
      tableCellAtIndex: cellMaker}, 0],
    [{cellSizeForTable: function () { return {width: 10, height: 5}; }, tableCellAtIndex: cellMaker}, 0],
    [{numberOfCellsInTableView: function () { return 3; }, cellSizeForTable: function () { return "big"; },
      tableCellAtIndex: cellMaker}, 0],
], function (row) {
    assertEq(contentHeight(row[0]), row[1]);
});

// No numberOfCellsInTableView: no cell is asked for.
var asked = 0;
var empty = cc.TableView.create({tableCellAtIndex: function () { asked++; return new cc.TableViewCell(); },
                                  cellSizeForTable: function () { return {width: 10, height: 10}; }}, VIEW);
__test.gc();
empty.reloadData();
assertEq([asked, empty.cellAtIndex(0)], [0, null]);

// A plain object as cell: logged, and no cell.
__test.log();
var plain = cc.TableView.create({numberOfCellsInTableView: function () { return 2; },
                                  cellSizeForTable: function () { return {width: 10, height: 10}; },
                                  tableCellAtIndex: function () { return {}; }}, VIEW);
var lines = __test.log();
assert(lines.some(function (l) { return l.indexOf("JSB_TableViewDataSource::tableCellAtIndex") >= 0; }), "the failure is logged");
assert(lines.some(function (l) { return l.indexOf("Invalid Native Object") >= 0; }), "the failure is named");
__test.gc();
assertEq([plain.cellAtIndex(0), plain.cellAtIndex(1)], [null, null]);

// create and _init; a table made by `new` and _init.
assert(cc.TableView.create({}, 5) instanceof cc.TableView, "two arguments: the size is not consulted");
var made = new cc.TableView();
var src2 = countingSource(3, 10);
made._init(src2, VIEW, null);
__test.gc();
assertEq(visibleCells(made, 3), [0, 1, 2]);

// The messages of the delegate and data-source natives stand alone (no native's name), whole;
// the count messages come without the log lines, the others after them.
var scrollView = cc.ScrollView.create({width: 50, height: 50});
eachCase([
    [function () { cc.TableView.create({}); }, "wrong number of arguments", false],
    [function () { cc.TableView.create({}, VIEW, null, 4); }, "wrong number of arguments", false],
    [function () { cc.TableView.create({}, 5, null); }, "Error processing arguments", true],
    [function () { cc.TableView.create({}, VIEW, {}); }, "Invalid Native Object", true],
    [function () { cc.TableView.create(5, VIEW); }, "Error processing arguments", true],
    [function () { made._init(src2); }, "wrong number of arguments", false],
    [function () { made._init(src2, 5, null); }, "Error processing arguments", true],
    [function () { made._init(src2, VIEW, {}); }, "Invalid Native Object", true],
    [function () { cc.TableView.prototype._init.call({}, src2, VIEW); }, "Invalid Native Object", true],
    [function () { made.setDataSource(); }, "wrong number of arguments", false],
    [function () { made.setDataSource(src2, 2); }, "wrong number of arguments", false],
    [function () { made.setDataSource(5); }, "Error processing arguments", true],
    [function () { cc.TableView.prototype.setDataSource.call({}, src2); }, "Invalid Native Object", true],
    [function () { made.setDelegate(); }, "wrong number of arguments: 0, was expecting 1", false],
    [function () { made.setDelegate({}, {}); }, "wrong number of arguments: 2, was expecting 1", false],
    [function () { made.setDelegate(5); }, "Error processing arguments", true],
    [function () { cc.TableView.prototype.setDelegate.call({}, {}); }, "Invalid Native Object", true],
    [function () { scrollView.setDelegate(); }, "wrong number of arguments: 0, was expecting 1", false],
    [function () { scrollView.setDelegate(5); }, "Error processing arguments", true],
    [function () { cc.ScrollView.prototype.setDelegate.call({}, {}); }, "Invalid Native Object", true],
], function (row) {
    __test.log();
    var e = assertThrows(row[0]);
    assertEq(String(e.message), row[1]);
    var logged = __test.log().some(function (l) { return l.indexOf("jsb: ERROR: File") >= 0; });
    assertEq(logged, row[2], "log lines for " + row[1]);
});

// A plain scroll view's delegate.
var sv = cc.ScrollView.create({width: 50, height: 50});
var calls = [];
sv.setDelegate({scrollViewDidScroll: function (v) { calls.push(v === sv); }});
__test.gc();
sv.getContainer().setContentSize({width: 200, height: 200});
sv.setContentOffset({x: -10, y: -10});
assert(calls.length > 0 && calls.every(function (c) { return c; }), "scrollViewDidScroll with the view");
assertEq(sv.getContentOffset(), {x: -10, y: -10});
// Offsets are clamped to the container without bounce.
sv.setBounceable(false);
sv.setContentOffset({x: -1000, y: 50});
assertEq(sv.getContentOffset(), {x: -150, y: 0});
