// Chipmunk's value types as script objects and the flat functions over values: numbers narrowed to
// single precision both ways, NaN and infinities passed through, the conversions' own messages.
(function () {
    function reported(fn) {
        __test.log();
        var e = assertThrows(fn);
        var lines = __test.log();
        return {message: String(e.message), lines: lines};
    }
    function loggedFor(r, fn) {
        return r.lines.some(function (l) { return l.indexOf("jsb: ERROR: File ") === 0 && l.indexOf("Function: " + fn) > 0; });
    }
    var z = {x: 0, y: 0};
    var single = 0.10000000149011612;

    eachCase([
        [function () { return cp.vadd({x: 1, y: 2}, {x: 3, y: 4}); }, {x: 4, y: 6}],
        [function () { return cp.vsub({x: 1, y: 2}, {x: 3, y: 5}); }, {x: -2, y: -3}],
        [function () { var f = cp.vsub; return f({x: 1, y: 2}, {x: 3, y: 5}); }, {x: -2, y: -3}],
        [function () { return cp.fabs(0.1); }, single],
        [function () { return cp.fabs(-2); }, 2],
        [function () { return cp.fabs("2"); }, 2],
        [function () { return cp.fabs(undefined); }, NaN],
        [function () { return cp.fabs({}); }, NaN],
        [function () { return cp.fabs(1e39); }, Infinity],
        [function () { return cp.fclamp(5, 0, 1); }, 1],
        [function () { return cp.fclamp01(-3); }, 0],
        [function () { return cp.flerp(0, 10, 0.5); }, 5],
        [function () { return cp.flerpconst(0, 10, 3); }, 3],
        [function () { return [cp.fmax(1, 2), cp.fmin(1, 2)]; }, [2, 1]],
        [function () { return cp.veql({x: 1, y: 1}, {x: 1, y: 1}); }, 1],
        [function () { return cp.veql({x: 1, y: 1}, {x: 1, y: 2}); }, 0],
        [function () { return cp.vnear({x: 0, y: 0}, {x: 0, y: 1}, 2); }, 1],
        [function () { return cp.vlength({x: 3, y: 4}); }, 5],
        [function () { return cp.vlengthsq({x: 3, y: 4}); }, 25],
        [function () { return cp.vdist({x: 0, y: 0}, {x: 3, y: 4}); }, 5],
        [function () { return cp.vdot({x: 1, y: 2}, {x: 3, y: 4}); }, 11],
        [function () { return cp.vcross({x: 1, y: 0}, {x: 0, y: 1}); }, 1],
        [function () { return cp.vmult({x: 0.1, y: 1}, 1); }, {x: single, y: 1}],
        [function () { return cp.vneg({x: 1, y: -2}); }, {x: -1, y: 2}],
        [function () { return cp.vperp({x: 1, y: 0}); }, {x: -0, y: 1}],
        [function () { return cp.vrperp({x: 1, y: 0}); }, {x: 0, y: -1}],
        [function () { return cp.vnormalize({x: 3, y: 4}); }, {x: 0.6000000238418579, y: 0.800000011920929}],
        [function () { return cp.vadd({x: 1}, z); }, {x: 1, y: NaN}],
        [function () { return cp.vadd(5, z); }, {x: NaN, y: NaN}],
        [function () { return cp.vclamp({x: 3, y: 4}, 1); }, {x: 0.6000000238418579, y: 0.800000011920929}],
        [function () { return cp.vtoangle({x: 0, y: 1}); }, 1.5707963705062866],
        [function () { return cp.bBNewForExtents({x: 0, y: 0}, 1, 2); }, {l: -1, b: -2, r: 1, t: 2}],
        [function () { return cp.bBNew(0, 0, 2, 3); }, {l: 0, b: 0, r: 2, t: 3}],
        [function () { return cp.bBArea({l: 0, b: 0, r: 2, t: 3}); }, 6],
        [function () { return cp.bBCenter({l: 0, b: 0, r: 2, t: 4}); }, {x: 1, y: 2}],
        [function () { return cp.bBContainsVect({l: 0, b: 0, r: 2, t: 2}, {x: 1, y: 1}); }, 1],
        [function () { return cp.bBIntersects({l: 0, b: 0, r: 1, t: 1}, {l: 2, b: 2, r: 3, t: 3}); }, 0],
        [function () { return cp.bBMerge({l: 0, b: 0, r: 1, t: 1}, {l: 2, b: 2, r: 3, t: 3}); }, {l: 0, b: 0, r: 3, t: 3}],
        [function () { return cp.transformNew(1, 2, 3, 4, 5, 6); }, {a: 1, b: 2, c: 3, d: 4, tx: 5, ty: 6}],
        [function () { return cp.transformNewTranspose(1, 2, 3, 4, 5, 6); }, {a: 1, b: 4, c: 2, d: 5, tx: 3, ty: 6}],
        [function () { return cp.transformPoint(cp.transformTranslate({x: 1, y: 2}), {x: 1, y: 1}); }, {x: 2, y: 3}],
        [function () { return cp.transformVect(cp.transformTranslate({x: 1, y: 2}), {x: 1, y: 1}); }, {x: 1, y: 1}],
        [function () { return cp.transformScale(2, 3); }, {a: 2, b: 0, c: 0, d: 3, tx: 0, ty: 0}],
        [function () { return cp.transformbBB(cp.transformTranslate({x: 1, y: 1}), {l: 0, b: 0, r: 1, t: 1}); }, {l: 1, b: 1, r: 2, t: 2}],
        [function () { return cp.shapeFilterNew(0, -1, -1); }, {group: 0, categories: 4294967295, mask: 4294967295}],
        [function () { return cp.shapeFilterNew(3, 1, 2); }, {group: 3, categories: 1, mask: 2}],
        [function () { return cp.areaForCircle(0, 1); }, 3.1415927410125732],
        [function () { return cp.momentForBox(1, 2, 2); }, 0.6666666865348816],
        [function () { return cp.momentForCircle(2, 0, 1, z); }, 1],
        [function () { return cp.areaForPoly([0, 0, 10, 0, 10, 10, 0, 10]); }, 100],
        [function () { return cp.areaForPoly([]); }, 0],
        [function () { return cp.areaForPoly([0, 0, 10, 0, 10, 10], 1) > cp.areaForPoly([0, 0, 10, 0, 10, 10]); }, true],
        [function () { return cp.centroidForPoly([0, 0, 2, 0, 2, 2, 0, 2]); }, {x: 1, y: 1}],
        [function () { return cp.centroidForPoly([1, "a"]); }, {x: NaN, y: NaN}],
        [function () { return cp.momentForSegment(0.5, {x: 0, y: 0}, {x: 1, y: 0}); }, 0],
        [function () { return cp.momentForSegment(2.9, {x: -1, y: 0}, {x: 1, y: 0}) === cp.momentForSegment(2, {x: -1, y: 0}, {x: 1, y: 0}); }, true],
        [function () { return cp.momentForPoly(1, [0, 0, 2, 0, 2, 2, 0, 2], {x: -1, y: -1}) > 0; }, true],
    ], function (row) {
        assertEq(row[0](), row[1]);
    });

    // Every object result is a new object.
    assert(cp.vadd(z, z) !== cp.vadd(z, z));

    // Messages: count and conversion failures (the script sees the first error raised).
    eachCase([
        [function () { cp.vadd(z); }, "Invalid number of arguments", "JSB_cpvadd"],
        [function () { cp.vadd(z, z, z); }, "Invalid number of arguments", "JSB_cpvadd"],
        [function () { cp.shapeFilterNew(0, undefined, 0); }, "Error processing arguments", "JSB_cpShapeFilterNew"],
        [function () { cp.vadd(null, z); }, "Not a valid JS object", "jsval_to_cpVect"],
        [function () { cp.bBArea(undefined); }, "Not a valid JS object", "jsval_to_cpBB"],
        [function () { cp.bBArea({l: 0, b: 0, r: 1, get t() { throw new Error("no top"); }}); }, "no top", "JSB_cpBBArea"],
        [function () { cp.fabs({valueOf: function () { throw new Error("not a number"); }}); }, "not a number", "JSB_cpfabs"],
        [function () { cp.areaForPoly([1, 2, 3]); }, "Array length should be even", "jsval_to_array_of_cpvect"],
        [function () { cp.areaForPoly({length: 2}); }, "Object must be an array", "jsval_to_array_of_cpvect"],
        [function () { cp.areaForPoly([0, 0], 1, 2); }, "Invalid number of arguments", "JSB_cpAreaForPoly"],
        [function () { cp.momentForPoly(1, [0, 0]); }, "Invalid number of arguments", "JSB_cpMomentForPoly"],
        [function () { cp.momentForPoly(1, [0, 0, 1], z); }, "Array length should be even", "JSB_cpMomentForPoly"],
        [function () { cp.centroidForPoly([0, 0], 1); }, "Invalid number of arguments", "JSB_cpCentroidForPoly"],
        [function () { cp.momentForSegment(NaN, z, z); }, "Error processing arguments", "JSB_cpMomentForSegment"],
        [function () { cp.momentForSegment(1, z); }, "Invalid number of arguments", "JSB_cpMomentForSegment"],
    ], function (row) {
        var r = reported(row[0]);
        assert(r.message.indexOf(row[1]) >= 0, "message " + r.message);
        assert(loggedFor(r, row[2]), "logged for " + row[2] + ": " + JSON.stringify(r.lines));
    });
    var r = reported(function () { cp.areaForPoly([1, 2, 3]); });
    assert(loggedFor(r, "JSB_cpAreaForPoly") && r.lines.indexOf("Error parsing array") >= 0, "the native's own line follows");

    // message prints Chipmunk's report; its text is never a format.
    assertEq(cp.message("c", "f", 1, 0, 0, "100% done %s %n"), undefined);
    assertEq(cp.message("c", "f", 1, 1, 1, "hard error, nothing ends"), undefined);
})();
