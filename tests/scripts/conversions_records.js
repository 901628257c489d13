// Text style, small engine records and physics handles.
// Own scope: the script tests share one global when run together.
(function () {
var from = __test.fromJs, to = __test.toJs;

// The native side starts from a definition whose every field is marked (name Marked, size 7,
// dimensions 7x9, shadow on -1,-1 blur 9 opacity 9, stroke on 4,5,6 size 9, alpha 77 and 66, no
// wrap), so that what the conversion leaves alone shows.
function font(v) {
    var fields = {};
    from.fontDefinition(v).split(" ").forEach(function (f) {
        var eq = f.indexOf("=");
        fields[f.slice(0, eq)] = f.slice(eq + 1);
    });
    return fields;
}

var defaults = font({});
assertEq(defaults, {name: "Arial", size: "32", align: "0/0", fill: "255,255,255", dim: "7x9",
                    shadow: "off:-1,-1:9:9", stroke: "off:4,5,6:9", kept: "77,66,nowrap"});

eachCase([
    [{fontName: 12}, "name", "Arial"],
    [{fontName: ""}, "name", "Arial"],
    [{fontName: new String("Boxed")}, "name", "Arial"],
    [{fontName: "Tahoma"}, "name", "Tahoma"],
    [{fontSize: undefined}, "size", "-2147483648"],
    [{fontSize: NaN}, "size", "-2147483648"],
    [{fontSize: "20"}, "size", "20"],
    [{fontSize: 12.9}, "size", "12"],
    [{fontSize: -3.7}, "size", "-3"],
    [{fontSize: {valueOf: function () { throw new Error("no number"); }}}, "size", "0"],
    [{fontSize: Symbol("s")}, "size", "0"],
    [{textAlign: 2, verticalAlign: 1}, "align", "2/1"],
    [{textAlign: 7}, "align", "7/0"],
    [{fillStyle: {r: 10, g: 20, b: 300}}, "fill", "10,20,44"],
    [{fillStyle: {r: -1, g: NaN, b: 255.9}}, "fill", "255,0,255"],
    [{fillStyle: null}, "fill", "255,255,255"],
    [{fillStyle: undefined}, "fill", "255,255,255"],
    [{fillStyle: 5}, "fill", "0,0,0"],
    [{boundingWidth: 100}, "dim", "7x9"],
    [{boundingHeight: 100}, "dim", "7x9"],
    [{boundingWidth: 100, boundingHeight: 50.5}, "dim", "100x50.5"],
    [{shadowEnabled: true}, "shadow", "on:5,5:1:1"],
    [{shadowEnabled: true, shadowOffsetX: 2}, "shadow", "on:5,5:1:1"],
    [{shadowEnabled: true, shadowOffsetX: 2, shadowOffsetY: -3, shadowBlur: 0.5, shadowOpacity: 0.25}, "shadow", "on:2,-3:0.5:0.25"],
    [{shadowEnabled: "yes"}, "shadow", "on:5,5:1:1"],
    [{shadowEnabled: {}}, "shadow", "on:5,5:1:1"],
    [{shadowEnabled: 0}, "shadow", "off:-1,-1:9:9"],
    [{shadowEnabled: ""}, "shadow", "off:-1,-1:9:9"],
    [{shadowEnabled: NaN}, "shadow", "off:-1,-1:9:9"],
    [{shadowOffsetX: 1, shadowOffsetY: 1, shadowBlur: 3}, "shadow", "off:-1,-1:9:9"],
    [{strokeEnabled: 1}, "stroke", "on:0,0,255:1"],
    [{strokeEnabled: true, strokeStyle: {r: 1, g: 2, b: 3}, lineWidth: 4}, "stroke", "on:1,2,3:4"],
    [{strokeEnabled: true, strokeStyle: null}, "stroke", "on:0,0,255:1"],
    [{strokeEnabled: false, strokeStyle: {r: 1}, lineWidth: 3}, "stroke", "off:4,5,6:9"],
    [{strokeEnabled: true, fillStyle: {r: 9, g: 9, b: 9}}, "kept", "77,66,nowrap"],
], function (row) {
    var f = font(row[0]);
    assertEq(f[row[1]], row[2], row[1]);
});
assertEq(font(5).name, "Arial", "a number is boxed and read like an empty object");

__test.log();
eachCase([null, undefined], function (v) {
    assertThrows(function () { from.fontDefinition(v); }, "Not a valid JS object");
    var lines = __test.log();
    assert(lines.some(function (l) { return l.indexOf("jsb: ERROR: File ") === 0 && l.indexOf("Function: jsval_to_FontDefinition") > 0; }),
           "the precondition log line");
});
assertThrows(function () {
    from.fontDefinition({get fontName() { throw new Error("name boom"); }});
}, "name boom");
assertThrows(function () {
    from.fontDefinition({fillStyle: {get r() { throw new Error("colour boom"); }}});
}, "colour boom");

// Text definitions to script: fifteen properties in order, shadow and stroke always written.
var td = to.textDefinition({fontName: "A", fontSize: 10, textAlign: 1, fillStyle: {r: 1, g: 2, b: 3},
                            boundingWidth: 5, boundingHeight: 6});
assertEq(Object.keys(td), ["fontName", "fontSize", "textAlign", "verticalAlign", "fillStyle", "boundingWidth",
                           "boundingHeight", "shadowEnabled", "shadowOffsetX", "shadowOffsetY", "shadowBlur",
                           "shadowOpacity", "strokeEnabled", "strokeStyle", "lineWidth"]);
assertEq(td, {fontName: "A", fontSize: 10, textAlign: 1, verticalAlign: 0, fillStyle: {r: 1, g: 2, b: 3},
              boundingWidth: 5, boundingHeight: 6, shadowEnabled: false, shadowOffsetX: 0, shadowOffsetY: 0,
              shadowBlur: 0, shadowOpacity: 0, strokeEnabled: false, strokeStyle: {r: 0, g: 0, b: 0}, lineWidth: 0});
var d = Object.getOwnPropertyDescriptor(td, "fontName");
assertEq([d.enumerable, d.configurable, d.writable], [true, false, true], "enumerable and permanent");
var round = to.textDefinition(td);
assertEq(round.fontName, "A");
assertEq(round.fillStyle, {r: 1, g: 2, b: 3});

// Records: properties in order, enumerable and permanent.
eachCase([
    [to.resourceData(2, "a.png", "b.plist"), ["type", "file", "plist"], [2, "a.png", "b.plist"]],
    [to.manifestAsset("abc", "p/q", true, 12.5, 3), ["md5", "path", "compressed", "size", "downloadState"],
     ["abc", "p/q", 1, 12.5, 3]],
    [to.manifestAsset("", "", false, 0, 0), ["md5", "path", "compressed", "size", "downloadState"], ["", "", 0, 0, 0]],
    [to.meshVertexAttrib(3, 0x1406, 2, 12), ["size", "type", "vertexAttrib", "attribSizeBytes"], [3, 5126, 2, 12]],
    [to.meshVertexAttrib(1, 4294967295, 0, 0), ["size", "type", "vertexAttrib", "attribSizeBytes"], [1, 4294967295, 0, 0]],
    [to.uniform(5, 1, 0x8B5C, "u_mvp"), ["location", "size", "type", "name"], [5, 1, 0x8B5C, "u_mvp"]],
    [to.uniform(-1, 0, 4294967295, ""), ["location", "size", "type", "name"], [-1, 0, 4294967295, ""]],
], function (row) {
    var obj = row[0];
    assertEq(Object.keys(obj), row[1]);
    assertEq(row[1].map(function (k) { return obj[k]; }), row[2]);
    row[1].forEach(function (k) {
        var desc = Object.getOwnPropertyDescriptor(obj, k);
        assert(desc.enumerable && !desc.configurable, k + " enumerable and permanent");
    });
});

// Reading a resource record back: "name" is the file, so a round trip loses the file.
eachCase([
    [to.resourceData(2, "a.png", "b.plist"), "2||b.plist"],
    [{type: "3", name: "f", plist: "p"}, "3|f|p"],
    [{type: NaN, name: "f", plist: "p"}, "-2147483648|f|p"],
    [{type: 1.9}, "1||"],
], function (row) {
    assertEq(from.resourceData(row[0]), row[1]);
});
eachCase([5, null, "s", {type: 1, name: {}, plist: ""}, {type: 1, name: "", plist: []}], function (v) {
    assertThrows(function () { from.resourceData(v); }, "conversion failed");
});
assertThrows(function () { from.resourceData({type: Symbol("s")}); }, "can't convert symbol to number");

// Physics handles: one object per handle, borrowed (flags 1), and the handle back from it.
var h = __test.handles;
var a = h.toJs(0x1234);
assert(a && typeof a === "object");
assert(h.toJs(0x1234) === a, "the same object for the same handle");
assert(h.toJs(0x5678) !== a);
assertEq(h.fromJs(a), [0x1234, 1]);
eachCase([{}, null, undefined, 5, "s"], function (v) {
    assertThrows(function () { h.fromJs(v); }, "conversion failed");
});
a = null;
__test.gc();
var again = h.toJs(0x1234);
assertEq(h.fromJs(again), [0x1234, 1], "a handle whose object was collected gets a new one");
})();
