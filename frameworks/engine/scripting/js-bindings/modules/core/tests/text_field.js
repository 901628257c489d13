// cc.TextFieldTTF: its overloads and messages, and editing through the input method: typed text
// and backspaces reach the attached field, placeholder, secure text and the cursor.
// Own scope: the script tests share one global when run together.
(function () {
function state(f) { return __test.text.fieldState(f); }

eachCase([
    [function () { cc.TextFieldTTF.create("p", "DejaVu Sans", 20, 1); }, "js_engine_TextFieldTTF_textFieldWithPlaceHolder : wrong number of arguments"],
    [function () { cc.TextFieldTTF.create("p", "DejaVu Sans", NaN); }, "js_engine_TextFieldTTF_textFieldWithPlaceHolder : wrong number of arguments"],
    [function () { new cc.TextFieldTTF().initWithPlaceHolder("p", "f"); }, "js_engine_TextFieldTTF_initWithPlaceHolder : wrong number of arguments"],
    [function () { new cc.TextFieldTTF().setColorSpaceHolder("red"); }, "js_engine_TextFieldTTF_setColorSpaceHolder : wrong number of arguments"],
    [function () { new cc.TextFieldTTF().setCursorPosition("x"); }, "js_engine_TextFieldTTF_setCursorPosition : Error processing arguments"],
    [function () { new cc.TextFieldTTF().setCursorFromPoint({x: 0, y: 0}, {}); }, "Invalid Native Object"],
    [function () { new cc.TextFieldTTF().setPlaceHolder({}); }, "js_engine_TextFieldTTF_setPlaceHolder : Error processing arguments"],
    [function () { cc.TextFieldTTF.prototype.getCharCount.call({}); }, "js_engine_TextFieldTTF_getCharCount : Invalid Native Object"],
], function (row) { assertThrows(row[0], row[1]); });

var a = cc.TextFieldTTF.create("Name", "DejaVu Sans", 20);
var b = cc.TextFieldTTF.create("Box", {width: 200, height: 40}, 1, "DejaVu Sans", 20);
assertEq([a._className, b._className, a.getPlaceHolder(), b.getHorizontalAlignment()], ["TextFieldTTF", "TextFieldTTF", "Name", 1]);
assertEq(new cc.TextFieldTTF().initWithPlaceHolder("x", "DejaVu Sans", 12), true);
assertEq(a instanceof cc.Label, true, "a text field is a label");

// The placeholder shows while the field is empty, in the placeholder colour.
a.setColorSpaceHolder({r: 1, g: 2, b: 3});
assertEq(a.getColorSpaceHolder(), {r: 1, g: 2, b: 3, a: 0}, "{r, g, b} takes the four-component form");
a.setColorSpaceHolder({r: 4, g: 5, b: 6, a: 7});
assertEq(a.getColorSpaceHolder(), {r: 4, g: 5, b: 6, a: 7});
assertEq([state(a).shown, a.getCharCount()], ["Name", 0]);
a.setPlaceHolder(null);
assertEq(a.getPlaceHolder(), "");
a.setPlaceHolder("Name");

// Typing reaches only an attached field.
assertEq(__test.text.type("lost"), false, "nothing attached");
assertEq(a.getCharCount(), 0);
assertEq(a.attachWithIME(), true);
assertEq(state(a).attached, true);
__test.text.type("Việt");
__test.text.type("!");
assertEq([a.getString(), a.getCharCount(), state(a).cursor], ["Việt!", 5, 5]);
__test.text.backspace();
assertEq([a.getString(), a.getCharCount()], ["Việt", 4]);
// Attaching another field detaches the first.
assertEq(b.attachWithIME(), true);
assertEq([state(a).attached, state(b).attached], [false, true]);
__test.text.type("b");
assertEq([a.getString(), b.getString()], ["Việt", "b"]);
// A newline ends the editing.
__test.text.type("c\nd");
assertEq([b.getString(), state(b).attached], ["bc", false]);
assertEq(b.detachWithIME(), false, "already detached");

// The cursor: clamped to the character count; its character is printable ASCII.
a.attachWithIME();
a.setCursorEnabled(true);
a.setCursorPosition(-1);
assertEq(state(a).cursor, 4, "-1 (4294967295) is clamped to the count");
a.setCursorPosition(1);
assertEq(state(a).shown, "V|iệt");
__test.text.type("X");
assertEq([a.getString(), state(a).cursor], ["VXiệt", 2]);
__test.text.backspace();
assertEq([a.getString(), state(a).cursor], ["Việt", 1]);
a.setCursorChar(298);
assertEq(state(a).cursorChar, 42, "298 gives the engine 42");
assertEq(state(a).shown, "V*iệt");
__test.log();
a.setCursorChar(0x100);
a.setCursorChar(0xC3);
assertEq(state(a).cursorChar, 42, "0 and bytes of 0x80 and above are refused");
assertEq(__test.log().length, 2);
assertEq(a.getStringLength(), 5, "the shown text stays valid UTF-8");
a.setCursorFromPoint({x: 0, y: 0}, null);
a.setCursorEnabled(false);

// Secure text: one mask per character, the text itself unchanged.
a.setSecureTextEntry(true);
assertEq([a.isSecureTextEntry(), state(a).shown, a.getString()], [true, "\u2022\u2022\u2022\u2022", "Việt"]);
a.setPasswordTextStyle("*");
assertEq([a.getPasswordTextStyle(), state(a).shown], ["*", "****"]);
a.setSecureTextEntry(false);
a.appendString(" Nam");
assertEq([a.getString(), a.getCharCount()], ["Việt Nam", 8]);
a.detachWithIME();
// Invalid UTF-8 set as text is repaired.
a.setString("ab\xff");
assertEq(a.getCharCount(), 3);
})();
