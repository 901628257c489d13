// Every ccui function of every class called with odd arguments (none, -1, huge numbers, nulls, NaN
// points, wrong kinds, the object itself and other live widgets) on live objects in a running scene:
// refusals and errors, never a crash.
var director = cc.Director.getInstance();
director.setOpenGLView(__test.render.view());
var scene = new cc.Scene();
director.replaceScene(scene);
__test.step(1 / 60);
// setMargin fails silently by design (it would end this script); ctor rebinds the object.
var skip = {setMargin: 1, ctor: 1, constructor: 1};
var argsets = [[], [-1], [99999], [null], [-1, -1], [null, null, null], [{x: 1, y: 2}, null, null], [4294967295, 4294967295],
               ["x", -1, -1, -1, -1, -1], [-7, {r: 1, g: 2, b: 3}, -1, "t", "f", 3, -1]];
var names = Object.getOwnPropertyNames(ccui).sort();
var count = 0;
names.forEach(function (cls) {
    var C = ccui[cls];
    var objs = [];
    if (cls !== "Helper" && cls !== "AbstractCheckButton") try { objs.push(new C()); } catch (e) {}
    try { if (C.create) { var o = C.create(); if (o) objs.push(o); } } catch (e) {}
    objs.forEach(function (obj) { if (obj instanceof cc.Node) scene.addChild(obj); else if (obj.retain) obj.retain(); });
    objs.forEach(function (obj) {
        for (var p = Object.getPrototypeOf(obj); p && p !== cc.ProtectedNode.prototype && p !== cc.Sprite.prototype &&
             p !== cc.Component.prototype && p !== cc.TextFieldTTF.prototype && p !== Object.prototype; p = Object.getPrototypeOf(p)) {
            Object.getOwnPropertyNames(p).forEach(function (name) {
                if (skip[name] || typeof p[name] !== "function") return;
                var w = new ccui.Widget(), lay = new ccui.Layout();
                scene.addChild(w); scene.addChild(lay);
                var objsets = [[obj], [obj, obj, obj], [0, w, lay], [w], [lay, 0], [-1, obj, obj], [1, w, obj], [obj, 1]];
                argsets.concat(objsets).forEach(function (a) {
                    try { p[name].apply(obj, a); } catch (e) {}
                    count++;
                });
            });
        }
        __test.step(1 / 60);
    });
    __test.step(1 / 60);
});
__test.gc();
assert(count > 10000, "calls made: " + count);
