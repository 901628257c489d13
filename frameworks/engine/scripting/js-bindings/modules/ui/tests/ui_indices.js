// Indices from scripts out of range: the engine ignores or clamps them, with a log line.
function logged(fn) {
    __test.log();
    var result = fn();
    var lines = __test.log();
    assert(lines.length > 0, "a log line for " + fn);
    return result;
}
var list = new ccui.ListView();
for (var i = 0; i < 3; ++i) list.pushBackCustomItem(new ccui.Widget());
assertEq(list.getItems().length, 3);
assertEq(logged(function () { return list.getItem(-1); }), null);
assertEq(logged(function () { return list.getItem(3); }), null);
logged(function () { list.removeItem(99); });
logged(function () { list.removeItem(-1); });
assertEq(list.getItems().length, 3);
list.removeItem(1);
assertEq(list.getItems().length, 2);

var tabs = ccui.TabControl.create();
logged(function () { tabs.removeTab(5); });
assertEq(tabs.getTabCount(), 0);

var rich = ccui.RichText.create();
rich.pushBackElement(ccui.RichElementNewLine.create(1, {r: 0, g: 0, b: 0}, 255));
logged(function () { rich.removeElement(4); });
logged(function () { rich.removeElement(-1); });
rich.removeElement(0);

var field = ccui.TextField.create("ph", "Arial", 12);
field.setString("abc");
logged(function () { field.setCursorPosition(-1); });
// A start of 4294967295 gives nothing, without a crash.
assertEq(ccui.Helper.getSubStringOfUTF8String("abc", 4294967295, 4294967295), "");
