// The data classes' accessor properties: numbers by ToNumber (ints truncated), flags by ToBoolean,
// maps and lists replaced whole or kept.
(function () {
var data = ccs.BaseData.create();
data.zOrder = 2.7;
assertEq(data.zOrder, 2);
data.x = "12.5";
assertEq(data.x, 12.5);
data.scaleX = true;
assertEq(data.scaleX, 1);
data.isUseColorInfo = "yes";
assertEq(data.isUseColorInfo, true);
data.isUseColorInfo = 0;
assertEq(data.isUseColorInfo, false);
data.a = 300.9;
assertEq(data.a, 300);
data.setColor({r: 1, g: 2, b: 3, a: 4});
assertEq([data.r, data.g, data.b, data.a], [1, 2, 3, 4]);
assertEq(data.getColor(), {r: 1, g: 2, b: 3, a: 4});

var animation = ccs.AnimationData.create();
animation.name = "hero";
assertEq(animation.name, "hero");
var walk = ccs.MovementData.create();
walk.name = "walk";
walk.duration = 20.9;
walk.loop = 1;
assertEq([walk.name, walk.duration, walk.loop, walk.scale], ["walk", 20, true, 1]);
animation.addMovement(walk);
assertEq(animation.getMovementCount(), 1);
assertEq(animation.movementNames, ["walk"]);
assert(animation.movementDataDic.walk === walk, "the movement's own object");
// Replaced by a whole valid map; a bad entry keeps the old map.
var run = ccs.MovementData.create();
animation.movementDataDic = {run: run};
assertEq(Object.keys(animation.movementDataDic), ["run"]);
assertThrows(function () { animation.movementDataDic = {a: walk, b: 5}; },
             "js_set_AnimationData_movementDataDic : Error processing arguments.");
assertThrows(function () { animation.movementDataDic = {a: new cc.Node()}; },
             "js_set_AnimationData_movementDataDic : Error processing arguments.");
assertThrows(function () { animation.movementDataDic = {a: Object.create(ccs.MovementData.prototype)}; },
             "js_set_AnimationData_movementDataDic : Invalid Native Object.");
assertThrows(function () { animation.movementDataDic = 5; },
             "js_set_AnimationData_movementDataDic: the js value is not an object.");
animation.movementDataDic = null;
assertEq(Object.keys(animation.movementDataDic), ["run"]);
animation.movementNames = ["x", "y"];
assertEq(animation.movementNames, ["x", "y"]);

// "vertextList" skips elements that are not points.
var contour = ccs.ContourData.create();
contour.addVertex({x: 1, y: 2});
assertEq(contour.vertextList, [{x: 1, y: 2}]);
contour.vertextList = [{x: 3, y: 4}, 7, "p", {x: 5, y: 6}];
assertEq(contour.vertextList, [{x: 3, y: 4}, {x: 5, y: 6}]);

// contourDataList: a failure keeps the list.
var texture = ccs.TextureData.create();
texture.addContourData(contour);
var other = ccs.ContourData.create();
texture.contourDataList = [other, contour];
assert(texture.contourDataList[0] === other && texture.getContourData(1) === contour);
assertThrows(function () { texture.contourDataList = [contour, 3]; },
             "js_set_TextureData_contourDataList : Error processing arguments");
assertEq(texture.contourDataList.length, 2);
assert(texture.contourDataList[0] === other, "kept");
// A value that is not an array: an error the script catches (its catch and finally run), the list
// kept.
eachCase([
    [contour, "vertextList", "js_set_ContourData_vertexList : Error processing arguments"],
    [texture, "contourDataList", "js_set_TextureData_contourDataList : Error processing arguments"],
], function (row) {
    var before = row[0][row[1]];
    [5, "p", true, null, undefined, {}, {length: 1, 0: {x: 1, y: 1}}, new Float32Array(2), function () {}]
        .forEach(function (notArray) {
            var caught = null, finished = false;
            try {
                row[0][row[1]] = notArray;
            } catch (e) {
                caught = String(e.message);
            } finally {
                finished = true;
            }
            assertEq([caught, finished], [row[2], true], typeof notArray);
            assertEq(row[0][row[1]], before, "kept");
        });
});
// Elements whose reading throws are skipped like the other non-points; nothing stays pending.
var throwing = [{x: 7, y: 8}, null];
Object.defineProperty(throwing, 1, { get: function () { throw new Error("element read"); } });
contour.vertextList = [{x: 1, y: 1}, {get x() { throw new Error("getter"); }, y: 2}, {x: 3, y: 3}];
assertEq(contour.vertextList, [{x: 1, y: 1}, {x: 3, y: 3}]);
contour.vertextList = throwing;
assertEq(contour.vertextList, [{x: 7, y: 8}]);
texture.contourDataList = [other];
Object.defineProperty(throwing, 0, { value: contour });
texture.contourDataList = throwing;
assert(texture.contourDataList.length === 1 && texture.contourDataList[0] === contour, "the unreadable one skipped");
texture.width = "64";
texture.pivotX = 0.25;
assertEq([texture.width, texture.pivotX, texture.name], [64, 0.25, ""]);

// An object of the class without a native.
var bare = Object.create(ccs.BaseData.prototype);
assertThrows(function () { return bare.x; }, "js_get_BaseData_x : Invalid native object.");
assertThrows(function () { bare.x = 1; }, "js_set_BaseData_x : Invalid native object.");
var bareContour = Object.create(ccs.ContourData.prototype);
assertThrows(function () { return bareContour.vertextList; }, "js_get_ContourData_vertexList : Invalid native object.");

// Easing parameters of frames.
var frame = ccs.ScaleFrame.create();
assertEq(frame.getEasingParams(), []);
frame.setEasingParams([0.5, 1, 2]);
assertEq(frame.getEasingParams(), [0.5, 1, 2]);
assertThrows(function () { frame.setEasingParams([1, {}]); }, "js_engine_studio_Frame_setEasingParams : Error processing arguments");
assertEq(frame.getEasingParams(), [0.5, 1, 2], "kept");
})();
