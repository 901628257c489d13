// The script face of property files (cc.Properties, cc.PlistParser) and materials (cc.Material,
// cc.Technique, cc.Pass, cc.RenderState): typed values, defaults, namespaces, output parameters that
// only null reaches, weak objects and roots owned by their script objects, techniques and passes by
// index and name, render states applied when a pass binds, parents without cycles.
(function () {
// Made first: it may run a frame, which frees what nothing holds.
var scene = __test.actions.scene();
var DIR = __test.env.FIXTURES + "/tiles/";
var FULL = " : wrong number of arguments: ";
var SHORT = " : wrong number of arguments";
var ARGS = " : Error processing arguments";
var NOT_AVAILABLE = "Constructor for the requested class is not available, please refer to the API reference.";

// ---- classes ----
assertEq([cc.Properties.prototype.__is_ref, cc.PlistParser.prototype.__is_ref], [false, false]);
assertEq(cc.PlistParser.prototype._className, "SAXParser");
eachCase([["Properties"], ["Material"], ["Technique"], ["Pass"], ["RenderState"]], function (row) {
    assertThrows(function () { new cc[row[0]](); }, NOT_AVAILABLE);
});

// ---- a property file's typed values and defaults ----
assertEq(cc.Properties.createNonRefCounted(DIR + "missing.properties"), null);
var p = cc.Properties.createNonRefCounted(DIR + "values.properties");
assertEq([p._className, p.getNamespace(), p.getId()], ["Properties", "settings", "game"]);
assertEq(typeof p.__cppCreated, "object", "a weak object, marked as the engine's native");
eachCase([
    ["getString", ["name"], "demo"],
    ["getString", ["missing"], null],
    ["getString", ["missing", null], "", "null passes the empty default, not none"],
    ["getString", ["missing", "fallback"], "fallback"],
    ["getFloat", ["speed"], 2.5],
    ["getInt", ["lives"], 3],
    ["getInt", ["big"], 2147483647, "saturated"],
    ["getLong", ["lives"], 3],
    ["getBool", ["enabled"], true],
    ["getBool", ["missing", true], true],
    ["getBool", [], false, "no name and the default false"],
    ["getType", ["speed"], 2],
    ["getType", ["origin"], 3],
    ["getType", ["axis"], 4],
    ["getType", ["tint"], 5],
    ["getType", ["identity"], 6],
    ["getType", ["words"], 1],
    ["getType", ["missing"], 0],
    ["exists", ["name"], true],
    ["exists", ["missing"], false],
    ["getVariable", ["none"], null],
], function (row) {
    assertEq(p[row[0]].apply(p, row[1]), row[2], row[3]);
});
p.setVariable("v", "x");
assertEq(p.getVariable("v"), "x");
assertEq(p.getVariable("w", "d"), "d");
assert(p.setString("name", "other"));
assertEq(p.getString("name"), "other");
p.rewind();
var names = [];
for (var n = p.getNextProperty(); n !== null; n = p.getNextProperty()) names.push(n);
assertEq(names.slice(0, 3), ["name", "speed", "lives"]);

// ---- output parameters: only null reaches the engine; the script gets the engine's answer ----
var someNode = new cc.Node();
eachCase([
    [function () { return p.getVec3("axis", null); }, true],
    [function () { return p.getVec3("words", null); }, false],
    [function () { return p.getVec4("tint", null); }, true],
    [function () { return p.getMat4("identity", null); }, true],
    [function () { return p.getQuaternionFromAxisAngle("turn", null); }, true],
    [function () { return p.getColor("hex4", null); }, true],
    [function () { return p.getColor("hex3", null); }, false, "null takes the first variant: four components"],
    [function () { return p.getVec2("origin", []); }, true, "an empty array: no place at all"],
    [function () { return p.getVec2("origin", [{ x: 7, y: 7 }]); }, true],
    [function () { return cc.Properties.parseVec2("1, 2", []); }, true],
    [function () { return cc.Properties.parseVec3("1,2,3", null); }, true],
    [function () { return cc.Properties.parseVec4("1,2", null); }, false],
    [function () { return cc.Properties.parseColor("#ff000080", null); }, true],
    [function () { return cc.Properties.parseAxisAngle("0,0,1,90", null); }, true],
], function (row) {
    assertEq(row[0](), row[1], row[2]);
});
var point = { x: 7, y: 7 };
p.getVec2("origin", [point]);
assertEq(point, { x: 7, y: 7 }, "nothing is written back into script values");
eachCase([
    [function () { p.getVec3("axis", {}); }, "Invalid Native Object"],
    [function () { p.getVec3("axis", someNode); }, "js_engine_Properties_getVec3" + ARGS],
    [function () { p.getMat4("identity", someNode); }, "js_engine_Properties_getMat4" + ARGS],
    [function () { p.getQuaternionFromAxisAngle("turn", p); }, "js_engine_Properties_getQuaternionFromAxisAngle" + ARGS],
    [function () { p.getColor("hex4", someNode); }, "js_engine_Properties_getColor" + SHORT],
    [function () { p.getColor("hex4", 5); }, "js_engine_Properties_getColor" + SHORT],
    [function () { p.getColor("hex4", {}); }, "Invalid Native Object"],
    [function () { p.getVec2("origin", 5); }, "js_engine_Properties_getVec2" + ARGS],
    [function () { cc.Properties.parseVec3("1,2,3", someNode); }, "js_engine_Properties_parseVec3" + ARGS],
    [function () { cc.Properties.parseColor("#ff0000", 5); }, "js_engine_Properties_parseColor" + SHORT],
    [function () { cc.Properties.parseAxisAngle("0,0,1,90", {}); }, "Invalid Native Object"],
    [function () { p.getPath("a", "b"); }, "js_engine_Properties_getPath" + ARGS],
    [function () { p.getPath("a"); }, "js_engine_Properties_getPath" + FULL + "1, was expecting 2"],
    [function () { p.getBool("a", true, 3); }, "js_engine_Properties_getBool" + FULL + "3, was expecting 0"],
    [function () { p.getVariable(); }, "js_engine_Properties_getVariable" + FULL + "0, was expecting 1"],
    [function () { p.getNamespace(1, 2, 3, 4); }, "js_engine_Properties_getNamespace" + SHORT],
    [function () { p.getNamespace({}); }, "js_engine_Properties_getNamespace" + SHORT],
    [function () { cc.Properties.createNonRefCounted(); }, "js_engine_Properties_createNonRefCounted" + SHORT],
    [function () { cc.Properties.createNonRefCounted({}); }, "js_engine_Properties_createNonRefCounted" + ARGS],
    [function () { cc.PlistParser.prototype.init.call({}, "UTF-8"); }, "js_engine_SAXParser_init : Invalid Native Object"],
], function (row) {
    assertThrows(row[0], row[1]);
});
assertEq(someNode.getTag(), -1, "a native of another class is never written through");

// ---- namespaces: found by id or name, the same object while it lives, never past their root ----
var first = p.getNamespace("first");
assertEq([first.getNamespace(), first.getId(), first.getInt("width")], ["level", "first", 10]);
assertEq(p.getNamespace("first"), first, "the same object");
assertEq(p.getNamespace("nope"), null);
assertEq(p.getNamespace("boss").getInt("hp"), 100, "searched recursively");
assertEq(p.getNamespace("boss", false, false), null, "not recursively");
assertEq(p.getNamespace("level", true).getId(), "first", "by namespace name");
p.rewind();
var ids = [];
for (var ns = p.getNextNamespace(); ns; ns = p.getNextNamespace()) ids.push(ns.getId());
assertEq(ids, ["first", "second"]);
__test.gc();
assertEq(first.getInt("width"), 10, "a weak object held by the script survives a moving collection");
// Made in a frame of its own, so that nothing on this one keeps the root's object.
function namespaceOfANewRoot() {
    return cc.Properties.createNonRefCounted(DIR + "values.properties").getNamespace("second");
}
var orphan = namespaceOfANewRoot();
assertEq(orphan.getInt("width"), 20);
__test.gc();
assertEq(orphan.getInt("width"), 20, "the root goes outside the collector: at the next frame");
__test.step(0);
assertThrows(function () { orphan.getInt("width"); }, "js_engine_Properties_getInt : Invalid Native Object",
             "the root went with its script object, and its namespaces with it");

// ---- a material file: techniques of passes, by index and name ----
var m = cc.Material.createWithFilename(DIR + "box.material");
assertEq([m._className, m.getName(), m.getTechniqueCount()], ["Material", "box", 2]);
assert(m !== cc.Material.createWithFilename(DIR + "box.material"), "a new object every time");
assertEq(cc.Material.createWithFilename(DIR + "missing.material"), null);
assertEq(m.getTechniques().map(function (t) { return t.getName(); }), ["normal", "outline"]);
eachCase([
    [0, "normal"], ["1", "outline"], [2, null], [-1, null],
], function (row) {
    var t = m.getTechniqueByIndex(row[0]);
    assertEq(t && t.getName(), row[1]);
});
assertEq(m.getTechniqueByName("outline"), m.getTechniqueByIndex(1));
assertEq(m.getTechniqueByName("nope"), null);
assertEq(m.getTechnique().getName(), "normal");
m.setTechnique("outline");
assertEq(m.getTechnique().getName(), "outline");
m.setTechnique("nope");
assertEq(m.getTechnique().getName(), "outline", "an unknown name changes nothing");
var normal = m.getTechniqueByIndex(0);
assertEq([normal.getPassCount(), normal.getPasses().length], [2, 2]);
var pass1 = normal.getPassByIndex(0), pass2 = normal.getPassByIndex(1);
assertEq([pass1.getName(), pass2.getName()], ["first", "second"], "a pass answers with the render state's getName");
assertEq(normal.getPassByIndex(2), null);
assertEq(pass1.getGLProgramState()._className, "GLProgramState", "the pass's shaders give a program state");
assertEq(pass2.getGLProgramState(), null);
assertEq(m.getTechniqueByIndex(1).getPasses().length, 1);
assertEq(new Array(0).length, m.getTechniqueByIndex(1).getPassByIndex(0).getVertexAttributeBinding() ? 1 : 0);
assertEq(normal.getStateBlock(), null, "a state block has no script class");
assertEq(m.clone().getTechniqueCount(), 2);

// Render states: the material's, the technique's and the pass's own, applied when the pass binds.
var identity = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
pass1.bind(identity);
assertEq(__test.tiles.boundState(), { blend: 1, src: 0x302, dst: 0x303, depthTest: 1, cullFace: 1 });
pass2.bind(identity, 0);
assertEq(__test.tiles.boundState(), { blend: 0, src: 0x302, dst: 0x303, depthTest: 0, cullFace: 0 });
pass1.unbind();

// Parents: cycles refused, the topmost found.
assertEq(__test.tiles.parentOf(pass1), normal);
normal.setParent(pass1);
assertEq(__test.tiles.parentOf(normal), m, "a pass cannot become its technique's parent");
m.setParent(pass2);
assertEq(__test.tiles.parentOf(m), null, "nor of the material");
assertEq(pass1.getTopmost(null), m);
assertEq(pass1.getTopmost(m), normal);

eachCase([
    [function () { m.addTechnique(3); }, "js_engine_Material_addTechnique" + ARGS],
    [function () { m.getTechniqueByIndex(NaN); }, "js_engine_Material_getTechniqueByIndex" + ARGS],
    [function () { m.getName(1); }, "js_engine_Material_getName" + FULL + "1, was expecting 0"],
    [function () { cc.Material.createWithFilename({}); }, "js_engine_Material_createWithFilename" + ARGS],
    [function () { cc.Material.createWithProperties({}); }, "Invalid Native Object"],
    [function () { cc.Material.createWithGLStateProgram(2); }, "js_engine_Material_createWithGLStateProgram" + ARGS],
    [function () { normal.getPassByIndex(NaN); }, "js_engine_Technique_getPassByIndex" + ARGS],
    [function () { cc.Technique.create("x"); }, "js_engine_Technique_create" + ARGS],
    [function () { cc.Technique.create(); }, "js_engine_Technique_create" + SHORT],
    [function () { cc.Pass.createWithGLProgramState(normal, 3); }, "js_engine_Pass_createWithGLProgramState" + ARGS],
    [function () { cc.Pass.createWithGLProgramState({}, null); }, "Invalid Native Object"],
    [function () { pass1.bind("x"); }, "js_engine_Pass_bind" + SHORT],
    [function () { pass1.bind(identity, 0, 1); }, "js_engine_Pass_bind" + SHORT],
    [function () { cc.Pass.prototype.bind.call({}, identity); }, "js_engine_Pass_bind : Invalid Native Object"],
    [function () { cc.RenderState.initialize(1); }, "js_engine_RenderState_initialize" + SHORT],
    [function () { normal.setParent(5); }, "js_engine_RenderState_setParent" + ARGS],
], function (row) {
    assertThrows(row[0], row[1]);
});
m.addTechnique(null);
assertEq(m.getTechniqueCount(), 2, "a null technique is refused by the engine");
var made = cc.Technique.create(null);
assertEq([made._className, made.getPassCount()], ["Technique", 0]);
normal.setTexture(null);
assertEq(normal.getTexture(), null);
var fromProps = cc.Material.createWithProperties(cc.Properties.createNonRefCounted(DIR + "box.material"));
assertEq(fromProps.getTechniqueCount(), 2, "from a properties object");
})();
