// Radio groups and tab controls: radio-button-or-index arguments, listeners with (index, code).
function reported(fn) {
    __test.log();
    var error = assertThrows(fn);
    var lines = __test.log();
    return [String(error.message), lines.some(function (l) { return l.indexOf("jsb: ERROR: File ") === 0; })];
}
var group = ccui.RadioButtonGroup.create();
var radios = [0, 1, 2].map(function () { var r = new ccui.RadioButton(); group.addRadioButton(r); return r; });
var seen = [];
group.addEventListener(function (radio, index, code) { seen.push([radios.indexOf(radio), index, code, this === group]); });
group.setSelectedButton(2);
assertEq(group.getSelectedButtonIndex(), 2);
group.setSelectedButton("1");
assertEq(group.getSelectedButtonIndex(), 1);
group.setSelectedButton(radios[0]);
assertEq(group.getSelectedButtonIndex(), 0);
group.setSelectedButtonWithoutEvent(radios[2]);
assertEq(group.getSelectedButtonIndex(), 2);
assertEq(seen, [[2, 2, 0, true], [1, 1, 0, true], [0, 0, 0, true]], "no event without event");
// null: the radio-button form with a null pointer, which the group refuses; the selection stays.
group.setSelectedButton(null);
assertEq(group.getSelectedButtonIndex(), 2);
eachCase([
    [function () { group.setSelectedButton({}); }, ["Invalid Native Object", true]],
    [function () { group.setSelectedButton(undefined); }, ["js_engine_ui_RadioButtonGroup_setSelectedButton : wrong number of arguments", false]],
    [function () { group.setSelectedButton(new ccui.Button()); }, ["js_engine_ui_RadioButtonGroup_setSelectedButton : wrong number of arguments", false]],
    [function () { group.setSelectedButton(1, 2); }, ["js_engine_ui_RadioButtonGroup_setSelectedButton : wrong number of arguments", false]],
    [function () { ccui.RadioButtonGroup.create(1); }, ["js_engine_ui_RadioButtonGroup_create : wrong number of arguments", false]],
    [function () { group.addEventListener(); }, ["js_engine_ui_RadioButtonGroup_addEventListener : wrong number of arguments: 0, was expecting 1", false]],
], function (row) { assertEq(reported(row[0]), row[1]); });
assertEq(group.getRadioButtonByIndex(7), null);

// Tabs: inserted headers and containers; selection by index or header; (index, code) to the listener.
var tabs = ccui.TabControl.create();
tabs.setContentSize({width: 200, height: 200});
var headers = [];
for (var i = 0; i < 3; ++i) {
    var h = ccui.TabHeader.create();
    var c = new ccui.Layout();
    tabs.insertTab(i, h, c);
    headers.push(h);
}
assertEq(tabs.getTabCount(), 3);
var changes = [];
tabs.setTabChangedEventListener(function (index, code) { changes.push([index, code, this === tabs]); });
tabs.setSelectTab(1);
tabs.setSelectTab(headers[2]);
assertEq(tabs.getSelectedTabIndex(), 2);
assertEq(changes, [[1, 0, true], [2, 0, true]]);
assert(tabs.getTabHeader(1) === headers[1], "the header's own object");
assertEq(tabs.getTabHeader(9), null);
assertEq(tabs.getTabContainer(9), null);
assertEq(tabs.indexOfTabHeader(headers[1]), 1);
tabs.insertTab(3, null, null);
assertEq(reported(function () { tabs.setSelectTab({}); }), ["Invalid Native Object", true]);
tabs.removeTab(0);
assertEq(tabs.getTabCount() >= 2, true);
tabs.setTabChangedEventListener(null);
tabs.setSelectTab(0);
assertEq(changes.length, 2, "a cleared listener hears nothing");
