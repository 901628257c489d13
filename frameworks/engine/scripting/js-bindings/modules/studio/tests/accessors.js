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
