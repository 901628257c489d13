// Edit boxes: text from the input method, delegates called by member name, the delegate kept by the
// box through user-object changes and moving collections, maximum length in characters.
function reported(fn) {
    __test.log();
    var error = assertThrows(fn);
    var lines = __test.log();
    return [String(error.message), lines.some(function (l) { return l.indexOf("jsb: ERROR: File ") === 0; })];
}
var box = ccui.EditBox.create({width: 200, height: 40}, "no-such-background.png");
assert(box instanceof ccui.EditBox, "made from a file name");
box.setPlaceHolder("name");
assertEq(box.getPlaceHolder(), "name");

var seen = [];
function makeDelegate(tag) {
    return {
        editBoxEditingDidBegin: function (b) { seen.push([tag, "begin", b === box, this === delegate]); },
        editBoxEditingDidEnd: function (b) { seen.push([tag, "end", b === box]); },
        editBoxTextChanged: function (b, text) { seen.push([tag, "changed", text]); },
        editBoxReturn: function (b) { seen.push([tag, "return"]); },
    };
}
var delegate = makeDelegate("first");
assertEq(box.setDelegate(delegate), undefined);
assert(box._delegate === delegate, "_delegate names the script delegate");

box.openKeyboard();
assertEq(__test.text.type("hé"), true);
__test.text.backspace();
assertEq(box.getString(), "h");
assertEq(seen, [["first", "begin", true, true], ["first", "changed", "hé"], ["first", "changed", "h"]]);

// Another user object replaces the one setDelegate made; the box still has its delegate, also after
// a collection that moves objects.
seen = [];
box.setUserObject(new cc.Node());
__test.gc();
__test.gc();
__test.text.type("i");
assertEq(seen, [["first", "changed", "hi"]]);

// Return ends the editing.
seen = [];
__test.text.type("\n");
assertEq(seen, [["first", "return"], ["first", "end", true]]);
assertEq(__test.text.type("x"), false, "nothing attached any more");
assertEq(box.getString(), "hi");

// A second delegate replaces the first (property and native), which then hears nothing; a member it
// lacks is not called.
var second = {editBoxTextChanged: function (b, text) { seen.push(["second", text]); }};
box.setDelegate(second);
assert(box._delegate === second);
seen = [];
box.openKeyboard();
__test.text.type("!");
__test.text.type("\n");
assertEq(seen, [["second", "hi!"]]);
__test.gc();

// Not an object: ignored, the box keeps its delegate.
box.setDelegate(5);
assert(box._delegate === second, "a number is ignored");

// Count messages.
eachCase([
    [function () { box.setDelegate(); }, ["wrong number of arguments: 0, was expecting 1", false]],
    [function () { box.setDelegate(1, 2); }, ["wrong number of arguments: 2, was expecting 1", false]],
    [function () { ccui.EditBox.prototype.setDelegate.call({}, second); }, ["Invalid Native Object", true]],
], function (row) { assertEq(reported(row[0]), row[1]); });

// Maximum length counts characters, not bytes; a longer text is cut at a character.
var short = new ccui.EditBox();
short.setMaxLength(3);
short.setString("aéö€z");
assertEq(short.getString(), "aéö");
short.setString("");
short.openKeyboard();
__test.text.type("日本語テキスト");
assertEq(short.getString(), "日本語");
__test.text.type("\n");
assertEq(short.getMaxLength(), 3);

// The text field's input calls take a length within the text's bytes.
var f = ccui.UICCTextField.create("ph", "Arial", 12);
f.insertText("abc", 2);
assertEq(f.getString(), "ab");
assertEq(reported(function () { f.insertText("abc", 4); }),
         ["js_engine_ui_UICCTextField_insertText : Error processing arguments", true]);
assertEq(reported(function () { f.onTextFieldInsertText(null, "é", 3); }),
         ["js_engine_ui_UICCTextField_onTextFieldInsertText : Error processing arguments", true]);
assertEq(reported(function () { f.onTextFieldDeleteBackward(null, "a", 2); }),
         ["js_engine_ui_UICCTextField_onTextFieldDeleteBackward : Error processing arguments", true]);
assertEq(typeof f.onTextFieldInsertText(null, "é", 2), "boolean");
// The text widget's max length counts multi-byte characters as one.
var tf = new ccui.TextField();
var fieldEvents = [];
tf.addEventListener(function (sender, type) { fieldEvents.push([sender === tf && this === tf, type]); });
tf.setMaxLengthEnabled(true);
tf.setMaxLength(2);
tf.attachWithIME();
__test.text.type("ñöü");
assertEq(tf.getString(), "ñö");
__test.text.backspace();
assertEq(tf.getString(), "ñ");
assertEq(fieldEvents, [[true, 0], [true, 2], [true, 3]], "attach, insert, delete");
assertEq(reported(function () { tf.addEventListener(); }),
         ["js_engine_ui_TextField_addEventListener : wrong number of arguments: 0, was expecting 1", false]);
tf.didNotSelectSelf();
assertEq(__test.text.type("x"), false, "detached");
assertEq(fieldEvents[fieldEvents.length - 1], [true, 1], "detach reported");

// A tap on an edit box in a running scene opens its keyboard: typed text goes to it.
var director = cc.Director.getInstance();
director.setOpenGLView(__test.render.view());
var scene = new cc.Scene();
director.replaceScene(scene);
__test.step(1 / 60);
var tapped = ccui.EditBox.create({width: 120, height: 30}, "box.png");
tapped.setPosition({x: 100, y: 100});
scene.addChild(tapped);
var began = 0;
tapped.setDelegate({editBoxEditingDidBegin: function () { began++; }});
__test.dispatchTouches(0, [[1, 100, 100]]);
__test.dispatchTouches(2, [[1, 100, 100]]);
assertEq(began, 1);
__test.text.type("typed");
assertEq(tapped.getString(), "typed");
// Disabled, it closes and takes no more taps.
tapped.setEnabled(false);
assertEq(__test.text.type("x"), false);
__test.dispatchTouches(0, [[1, 100, 100]]);
__test.dispatchTouches(2, [[1, 100, 100]]);
assertEq(began, 1);

// A box that goes while its keyboard is open (nothing holds it after the frame): it detaches from
// the keyboard as it goes, without calling anyone and without going twice.
var ended = 0;
(function () {
    var going = ccui.EditBox.create({width: 120, height: 30}, "box.png");
    going.setDelegate({editBoxEditingDidEnd: function () { ended++; }});
    going.openKeyboard();
    assert(__test.text.type("a"), "attached");
})();
__test.step(1 / 60);
__test.gc();
__test.step(1 / 60);
assertEq(__test.text.type("x"), false, "nothing attached any more");
assertEq(ended, 0, "a box that goes tells its delegate nothing");

// A delegate member that throws is reported like any handler; the call that led to it returns
// normally, with nothing left pending.
var loud = ccui.EditBox.create({width: 120, height: 30}, "box.png");
loud.setDelegate({editBoxEditingDidBegin: function () { throw new Error("thrown by a delegate"); }});
assertEq(__test.outcome(function () { loud.openKeyboard(); }), "returned");
assert(__test.scriptLog().indexOf("thrown by a delegate") >= 0, "reported: " + __test.scriptLog());
loud.setEnabled(false);  // closes it
