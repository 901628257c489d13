// cc.GLNode: a node drawn by its script's draw, once a frame, with its transform as the current
// model-view matrix, in the renderer's global-Z order (custom commands run without GL too).
// Own scope: the script tests share one global when run together.
(function () {
var director = cc.Director.getInstance();
var scene = new cc.Scene();
if (director.getRunningScene())
    director.replaceScene(scene);
else
    director.runWithScene(scene);
__test.step(1 / 60);

assertEq(typeof cc.GLNode.extend, "function");
assertEq(cc.GLNode.extend, cc.Class.extend);
assert(Object.getPrototypeOf(cc.GLNode.prototype) === cc.Node.prototype, "a node");
assertEq(cc.GLNode.prototype.hasOwnProperty("_className"), false, "no _className of its own");
assertThrows(function () { new cc.GLNode(1); }, "wrong number of arguments: 1, was expecting 0");
var made = cc.GLNode.create(1);
assert(made instanceof cc.GLNode, "create ignores its arguments");

// A subclass whose ctor calls the native ctor: drawn each frame with its transform.
var draws = [];
var Drawn = cc.GLNode.extend({
    ctor: function (tag) {
        this._super();
        this.tag = tag;
    },
    draw: function () {
        var m = __test.modelView();
        draws.push([this.tag, m[12], m[13]]);
    },
});
var a = new Drawn("a");
a.setPosition(10, 20);
scene.addChild(a);
var before = __test.modelView();
__test.step(1 / 60);
assertEq(draws, [["a", 10, 20]], "drawn once, its transform loaded");
assertEq(__test.modelView(), before, "the matrix is popped again");
__test.step(1 / 60, 2);
assertEq(draws.length, 3, "once a frame");

// Global Z orders the commands: b (-1) before a (0) before c (5), whatever the child order.
var b = new Drawn("b"), c = new Drawn("c");
c.setGlobalZOrder(5);
b.setGlobalZOrder(-1);
scene.addChild(c);
scene.addChild(b);
draws.length = 0;
__test.step(1 / 60);
assertEq(draws.map(function (d) { return d[0]; }), ["b", "a", "c"]);

// Without draw nothing is called; a draw that throws does not stop the frame.
var plain = new cc.GLNode();
scene.addChild(plain);
var Failing = cc.GLNode.extend({ draw: function () { throw new Error("draw failed on purpose"); } });
var failing = new Failing();
scene.addChild(failing);
draws.length = 0;
__test.step(1 / 60);
assertEq(draws.length, 3, "the others still draw");
assertEq(__test.modelView(), before, "popped after the failure too");

// A node that leaves the scene is not drawn.
a.removeFromParent();
draws.length = 0;
__test.step(1 / 60);
assertEq(draws.map(function (d) { return d[0]; }), ["b", "c"]);

scene.removeAllChildren();
director.replaceScene(new cc.Scene());
__test.step(1 / 60);
})();
