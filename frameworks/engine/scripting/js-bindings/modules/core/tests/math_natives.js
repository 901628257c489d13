// cc.p* and cc.math: results in single precision, declared lengths against accepted counts, NaN
// rules, matrices of the wrong length, and the messages.
(function () {
function fails(fn, message, logged) {
    __test.log();
    var e = assertThrows(fn, message);
    assertEq(String(e.message), message);
    var lines = __test.log();
    var at = lines.indexOf("Error processing arguments");
    if (logged)
        assert(at > 0 && lines[at - 1].indexOf("jsb: ERROR: File ") === 0, message + ": log lines " + JSON.stringify(lines));
    else
        assertEq(lines.filter(function (l) { return l.indexOf("jsb: ERROR") === 0; }), [], message + ": no log line");
}
var f = Math.fround;

// [name, declared length, accepted counts, args, result]
var POINTS = [
    ["pAdd", 1, [2], [{x: 1, y: 2}, {x: 3, y: 4}], {x: 4, y: 6}],
    ["pDistanceSQ", 1, [2], [{x: 0, y: 0}, {x: 3, y: 4}], 25],
    ["pDistance", 1, [2], [{x: 0, y: 0}, {x: 3, y: 4}], 5],
    ["pSub", 0, [2], [{x: 1, y: 2}, {x: 3, y: 5}], {x: -2, y: -3}],
    ["pNeg", 0, [1], [{x: 1, y: -2}], {x: -1, y: 2}],
    ["pMult", 0, [2], [{x: 1, y: 2}, 3], {x: 3, y: 6}],
    ["pMidpoint", 0, [2], [{x: 1, y: 2}, {x: 3, y: 5}], {x: 2, y: 3.5}],
    ["pDot", 0, [2], [{x: 1, y: 2}, {x: 3, y: 4}], 11],
    ["pCross", 0, [2], [{x: 1, y: 0}, {x: 0, y: 1}], 1],
    ["pPerp", 0, [1], [{x: 1, y: 2}], {x: -2, y: 1}],
    ["pRPerp", 0, [1], [{x: 1, y: 2}], {x: 2, y: -1}],
    ["pProject", 0, [2], [{x: 2, y: 2}, {x: 4, y: 0}], {x: 2, y: 0}],
    ["pRotate", 0, [2], [{x: 1, y: 0}, {x: 0, y: 1}], {x: 0, y: 1}],
    ["pNormalize", 0, [1], [{x: 3, y: 4}], {x: f(0.6), y: f(0.8)}],
    ["pClamp", 2, [3], [{x: 5, y: -5}, {x: 0, y: 0}, {x: 2, y: 2}], {x: 2, y: 0}],
    ["pLengthSQ", 1, [1], [{x: 3, y: 4}], 25],
    ["pLength", 1, [1], [{x: 3, y: 4}], 5],
];
eachCase(POINTS, function (row) {
    var fn = cc[row[0]];
    assertEq(fn.length, row[1], "declared length");
    assertEq(fn.apply(null, row[3]), row[4]);
    [0, 1, 2, 3, 4].forEach(function (n) {
        if (row[2].indexOf(n) >= 0) return;
        var args = [];
        for (var i = 0; i < n; ++i) args.push({x: 0, y: 0});
        fails(function () { fn.apply(null, args); }, "wrong number of arguments: " + n + ", was expecting " + row[2][0], false);
    });
});
assertEq(cc.pCross({x: 0, y: 1}, {x: 1, y: 0}), -1);
assertEq(cc.pAdd({x: 0.1, y: 0}, {x: 0.2, y: 0}).x, f(f(0.1) + f(0.2)), "in single precision");
assertEq(1 / cc.pNeg({x: 0, y: 1}).x, -Infinity, "-0 by a flipped sign bit");
var missing = cc.pAdd({x: 1}, {x: 1, y: 1});
assert(missing.x === 2 && isNaN(missing.y), "a missing y reads as NaN, which points accept");
var nans = cc.pMult({x: 1, y: 2}, "abc");
assert(isNaN(nans.x) && isNaN(nans.y));
eachCase([
    [function () { cc.pNormalize({x: 1}); }, "Error processing arguments", true],
    [function () { cc.pAdd(1, {x: 1, y: 1}); }, "Error processing arguments", true],
    [function () { cc.pLength(null); }, "Error processing arguments", true],
    [function () { cc.pMult({x: 1, y: 2}, 3, 4); }, "wrong number of arguments: 3, was expecting 2", false],
], function (row) { fails(row[0], row[1], row[2]); });

// ---- cc.math ----

var ID = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
var T = cc.math.mat4CreateTranslation({x: 1, y: 2, z: 3});
assertEq(T, [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1], "storage order: the translation last");
assertEq(cc.math.mat4TransformPoint(T, {x: 1, y: 1, z: 1}), {x: 2, y: 3, z: 4}, "a point moves");
assertEq(cc.math.mat4MultiplyVec3(T, {x: 1, y: 1, z: 1}), {x: 1, y: 1, z: 1}, "a vector does not");
assertEq(cc.math.mat4TransformPoint(T, {x: 0, y: 0, z: 0}, "ignored"), {x: 1, y: 2, z: 3});
assertEq(cc.math.mat4TransformVector(T, {x: 1, y: 1, z: 1, w: 1}), {x: 2, y: 3, z: 4, w: 1});
assertEq(cc.math.mat4Multiply(T, cc.math.mat4GetInversed(T)), ID);
assertEq(cc.math.mat4Multiply(T, T)[12], 2);
var half = Math.SQRT1_2;
var R = cc.math.mat4CreateRotation({x: 0, y: 0, z: half, w: half});
var turned = cc.math.mat4MultiplyVec3(R, {x: 1, y: 0, z: 0});
assertEq([Math.round(turned.x * 1e5) / 1e5, Math.round(turned.y * 1e5) / 1e5], [0, 1], "90 degrees about z");
var q = cc.math.quatMultiply({x: 0, y: 0, z: half, w: half}, {x: 0, y: 0, z: half, w: half});
assertEq([Math.round(q.z * 1e5) / 1e5, Math.round(q.w * 1e5) / 1e5], [1, 0], "two quarter turns make a half");

function box(cx, e) {
    return {center: {x: cx, y: 0, z: 0}, xAxis: {x: 1, y: 0, z: 0}, yAxis: {x: 0, y: 1, z: 0}, zAxis: {x: 0, y: 0, z: 1},
            extents: {x: e, y: e, z: e}, extentX: {x: e, y: 0, z: 0}, extentY: {x: 0, y: e, z: 0}, extentZ: {x: 0, y: 0, z: e}};
}
var corners = cc.math.obbGetCorners(box(0, 1));
assertEq(corners.length, 8);
assert(corners.every(function (c) { return Math.abs(c.x) === 1 && Math.abs(c.y) === 1 && Math.abs(c.z) === 1; }));
assertEq(corners[0], {x: -1, y: 1, z: 1});
assertEq([cc.math.obbIntersectsObb(box(0, 1), box(1.5, 1)), cc.math.obbIntersectsObb(box(0, 1), box(3, 0.5))], [true, false]);
var ray = {origin: {x: -5, y: 0, z: 0}, direction: {x: 1, y: 0, z: 0}};
assertEq([cc.math.rayIntersectsObb(ray, box(0, 1)), cc.math.rayIntersectsObb({origin: {x: -5, y: 3, z: 0},
    direction: {x: 1, y: 0, z: 0}}, box(0, 1))], [true, false]);

var MATH = [["obbGetCorners", 1, 1], ["obbIntersectsObb", 1, 2], ["rayIntersectsObb", 1, 2],
            ["mat4CreateTranslation", 1, 1], ["mat4CreateRotation", 1, 1], ["mat4Multiply", 2, 2],
            ["mat4MultiplyVec3", 2, 2], ["mat4GetInversed", 1, 1], ["mat4TransformVector", 3, 2],
            ["mat4TransformPoint", 3, 2], ["quatMultiply", 2, 2]];
eachCase(MATH, function (row) {
    assertEq(cc.math[row[0]].length, row[1], "declared length");
    fails(function () { cc.math[row[0]](); }, "wrong number of arguments: 0, was expecting " + row[2], false);
});
fails(function () { cc.math.mat4TransformPoint(T); }, "wrong number of arguments: 1, was expecting 2", false);
fails(function () { cc.math.quatMultiply({}, {}, {}); }, "wrong number of arguments: 3, was expecting 2", false);
eachCase([
    [function () { cc.math.mat4Multiply(ID.slice(0, 15), ID); }, "array length error: 15, was expecting 16"],
    [function () { cc.math.mat4GetInversed(ID.concat([1])); }, "array length error: 17, was expecting 16"],
    [function () { cc.math.mat4GetInversed(ID.map(function (v, i) { return i === 3 ? "x" : v; })); }, "not supported type in matrix"],
], function (row) {
    __test.log();
    assertThrows(row[0], row[1]);
    assert(__test.log().indexOf("Error processing arguments") > 0, "the native's own line follows");
});
eachCase([
    [function () { cc.math.mat4CreateTranslation({x: 1, y: NaN, z: 0}); }, "Error processing arguments", true],
    [function () { cc.math.mat4GetInversed({}); }, "Error processing arguments", true],
    [function () { cc.math.obbGetCorners({center: {x: 0, y: 0, z: 0}}); }, "Error processing arguments", true],
    [function () { cc.math.rayIntersectsObb({}, box(0, 1)); }, "Error processing arguments", true],
    [function () { cc.math.quatMultiply({x: 0, y: 0, z: 0}, {x: 0, y: 0, z: 0, w: 1}); }, "Error processing arguments", true],
], function (row) { fails(row[0], row[1], row[2]); });
})();
