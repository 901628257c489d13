// The script face of the emitters (cc.ParticleSystem twice, the presets, cc.ParticleBatchNode,
// cc.ParticleData) and what they do: message rows, the two registrations, colours as 0..255, counts
// refused above the maximum, emission over time, position types, quads and draws, emitter files.
(function () {
var scene = __test.actions.scene();
var DIR = __test.env.FIXTURES + "/tiles/";
var FULL = " : wrong number of arguments: ";
var SHORT = " : wrong number of arguments";
var ARGS = " : Error processing arguments";
function logged(text) {
    return __test.log().filter(function (l) { return l.indexOf(text) >= 0; }).length;
}
var First = Object.getPrototypeOf(cc.ParticleSystem.prototype).constructor;

// ---- the two registrations under one name ----
var p = new cc.ParticleSystem();
assertEq(p._className, "ParticleSystemQuad");
assertEq(Object.getPrototypeOf(cc.ParticleSystem.prototype)._className, "ParticleSystem");
assert(!("getAllParticleSystems" in cc.ParticleSystem), "getAllParticleSystems stays on the first constructor");
assertEq(typeof First.getAllParticleSystems, "function");
assertEq(typeof First.extend, "function");
assert(!cc.ParticleSystem.hasOwnProperty("extend"), "the second registration sets no extend");
assertEq(Object.getOwnPropertyNames(First.prototype).filter(function (n) {
    return typeof First.prototype[n] === "function" && n !== "constructor";
}).length, 107, "106 methods and ctor");
assertEq(p.getTotalParticles(), 0, "a constructed emitter is not initialised");

// ---- message rows ----
eachCase([
    [function () { cc.ParticleSystem.create(1, 2); }, "js_engine_ParticleSystemQuad_create" + SHORT],
    [function () { cc.ParticleSystem.createWithTotalParticles(); }, "js_engine_ParticleSystemQuad_createWithTotalParticles" + SHORT],
    [function () { First.create(); }, "js_engine_ParticleSystem_create" + SHORT],
    [function () { p.setAngle(NaN); }, "js_engine_ParticleSystem_setAngle" + ARGS],
    [function () { p.setAngle("wide"); }, "js_engine_ParticleSystem_setAngle" + ARGS],
    [function () { p.setTexture(5); }, "js_engine_ParticleSystem_setTexture" + ARGS],
    [function () { p.setTexture({}); }, "Invalid Native Object"],
    [function () { p.setBatchNode({}); }, "Invalid Native Object"],
    [function () { p.setTextureWithRect(null); }, "js_engine_ParticleSystemQuad_setTextureWithRect" + FULL + "1, was expecting 2"],
    [function () { p.initWithDictionary("text"); }, "js_engine_ParticleSystem_initWithDictionary" + SHORT],
    [function () { p.getAngle(1); }, "js_engine_ParticleSystem_getAngle" + FULL + "1, was expecting 0"],
    [function () { p.setDisplayFrame(3); }, "js_engine_ParticleSystemQuad_setDisplayFrame" + ARGS],
    [function () { cc.ParticleSystem.prototype.getLife.call({}); }, "js_engine_ParticleSystem_getLife : Invalid Native Object"],
    [function () { new cc.ParticleFire().init(1); }, "js_engine_Node_init" + FULL + "1, was expecting 0"],
    [function () { new cc.ParticleFire().initWithTotalParticles(); }, "js_engine_ParticleSystem_initWithTotalParticles" + FULL + "0, was expecting 1"],
    [function () { cc.ParticleSun.create(1); }, "js_engine_ParticleSun_create" + SHORT],
    [function () { cc.ParticleSun.createWithTotalParticles(); }, "js_engine_ParticleSun_createWithTotalParticles" + SHORT],
    [function () { new cc.ParticleSmoke().init(2, 3); }, "js_engine_ParticleSmoke_init" + FULL + "2, was expecting 0"],
    [function () { cc.ParticleBatchNode.create("a", 1, 2); }, "js_engine_ParticleBatchNode_create" + SHORT],
    [function () { cc.ParticleBatchNode.createWithTexture(5); }, "js_engine_ParticleBatchNode_createWithTexture" + ARGS],
    [function () { cc.ParticleBatchNode.createWithTexture({}); }, "Invalid Native Object"],
    [function () { new cc.ParticleBatchNode().insertChild(null); }, "js_engine_ParticleBatchNode_insertChild" + FULL + "1, was expecting 2"],
    [function () { new cc.ParticleData().copyParticle("x", 1); }, "js_engine_ParticleData_copyParticle" + ARGS],
], function (row) {
    assertThrows(row[0], row[1]);
});
assertEq(p.getAngle(), 0, "a refused angle changes nothing");
p.setAngle("45");
assertEq(p.getAngle(), 45);

// ---- constructors and the first class's ctor; presets are not initialised by their constructor ----
var fire = new cc.ParticleFire();
assertEq(fire._className, "ParticleFire");
assertEq(fire.getTotalParticles(), 0);
assert(fire.init(), "init reaches the preset's own through the node's native");
assert(fire.getTotalParticles() > 0);
var Sub = First.extend({ ctor: function () { this._super(); } });
var sub = new Sub();
assertEq(sub._className, "ParticleSystem", "the first class's extend makes subclasses of it");
assertEq(sub.getTotalParticles(), 0, "its ctor binds a plain emitter");

// ---- creation forms of cc.ParticleSystem.create ----
var made = cc.ParticleSystem.create();
assertEq(made._className, "ParticleSystemQuad");
assertEq(made.getTotalParticles(), 150, "without arguments: the default count");
assertEq(cc.ParticleSystem.create(null), null, "null asks for an empty file name");
assertEq(cc.ParticleSystem.create(42), null, "a number is a file name");
var fromDict = cc.ParticleSystem.create({ maxParticles: 7, particleLifespan: 1 });
assertEq(fromDict.getTotalParticles(), 7, "an object is a dictionary");
assertEq(fromDict.getEmissionRate(), 7);
assert(fromDict.initWithDictionary({ maxParticles: 3, particleLifespan: 1 }, 5), "the directory as text");

// ---- colours cross as 0..255 ----
p.setStartColor({ r: 255, g: 127.5, b: 0, a: 255 });
assertEq(p.getStartColor(), { r: 255, g: 127, b: 0, a: 255 });

// ---- counts that would allocate: refused above the maximum, none at or below 0 ----
__test.log();
eachCase([
    [function () { return cc.ParticleSystem.createWithTotalParticles(2147483647); }, null],
    [function () { return cc.ParticleSystem.createWithTotalParticles(0); }, null],
    [function () { return cc.ParticleSystem.createWithTotalParticles(-5); }, null],
    [function () { return First.createWithTotalParticles(65537); }, null],
    [function () { return cc.ParticleSun.createWithTotalParticles(2147483647); }, null],
    [function () { return cc.ParticleExplosion.createWithTotalParticles(1 << 20); }, null],
    [function () { return new cc.ParticleSystem().initWithTotalParticles(2147483647); }, false],
    [function () { return new cc.ParticleData().init(2147483647); }, false],
    [function () { return new cc.ParticleData().init(0); }, false],
    [function () { return cc.ParticleBatchNode.createWithTexture(null, 2147483647); }, null],
    [function () { return cc.ParticleBatchNode.createWithTexture(null, 0); }, null],
    [function () { return new cc.ParticleBatchNode().initWithTexture(null, 2147483647); }, false],
    [function () { return cc.ParticleSystem.create(DIR + "emitter_huge.plist"); }, null],
], function (row) {
    assertEq(row[0](), row[1]);
});
assert(logged("outside 1..") >= 10, "each refusal has its log line");
assertEq(cc.ParticleSystem.createWithTotalParticles(65536).getTotalParticles(), 65536, "the maximum itself");
var store = new cc.ParticleData();
assert(store.init(10));
assertEq(store.getMaxCount(), 10);
store.copyParticle(0, 99);  // outside: refused, logged
assert(logged("out of range") >= 1);

// ---- emission over time: rate and life give the count ----
var e = cc.ParticleSystem.createWithTotalParticles(100);
e.setEmissionRate(10);
e.setLife(2);
e.setLifeVar(0);
e.setDuration(-1);
scene.addChild(e);
__test.step(0);
var counts = [];
for (var t = 0; t < 6; ++t) {
    __test.step(0.5);
    counts.push(e.getParticleCount());
}
// 10 per second, each living 2 s: 5, 10, 15, 20, then steady at 20.
assertEq(counts, [5, 10, 15, 20, 20, 20]);
assert(First.getAllParticleSystems().indexOf(e) >= 0, "a running emitter is listed");
e.stopSystem();
__test.step(0.5, 5);
assertEq(e.getParticleCount(), 0, "stopped: the particles die out");
e.removeFromParent();

// ---- position types: free particles stay where they were emitted, grouped ones move along ----
function emitterAt(type) {
    var s = cc.ParticleSystem.createWithTotalParticles(1);
    s.setEmissionRate(100);
    s.setLife(10);
    s.setSpeed(0);
    s.setStartSize(4);
    s.setEndSize(-1);
    s.setStartColor({ r: 255, g: 255, b: 255, a: 255 });
    s.setPositionType(type);
    s.setPositionX(10);
    s.setPositionY(10);
    scene.addChild(s);
    __test.step(0);
    __test.step(0.05);
    s.setPositionX(60);
    __test.step(0.05);
    return s;
}
var free = emitterAt(0), grouped = emitterAt(2);
assertEq(__test.tiles.quads(free).first.x, -50 - 2, "free: the particle stays behind in the world");
assertEq(__test.tiles.quads(grouped).first.x, -2, "grouped: the particle moves with the emitter");
free.setPositionType(7);
assertEq(free.getPositionType(), 0, "an unknown position type is refused");
free.setEmitterMode(5);
assertEq(free.getEmitterMode(), 0, "an unknown mode is refused");
free.removeFromParent();
grouped.removeFromParent();

// ---- draws: one per emitter, one per batch node however many emitters it holds ----
var batch = cc.ParticleBatchNode.createWithTexture(null);
assertEq(batch.getTextureAtlas(), null, "an atlas has no script class");
assertEq(batch.getTexture(), null);
var kids = [];
for (var k = 0; k < 3; ++k) {
    var s = cc.ParticleSystem.createWithTotalParticles(10);
    s.setEmissionRate(100);
    s.setLife(5);
    batch.addChild(s);
    kids.push(s);
}
assertEq(kids.map(function (s) { return s.getAtlasIndex(); }), [0, 10, 20], "children follow each other in the atlas");
scene.addChild(batch);
__test.step(0);
__test.tiles.drawCommands();
__test.step(0.05);
assertEq(__test.tiles.drawCommands(), 1, "three batched emitters: one draw");
assertEq(__test.tiles.quads(batch).count, 30);
var alone = cc.ParticleSystem.createWithTotalParticles(10);
alone.setEmissionRate(100);
alone.setLife(5);
// Another blend: the renderer would otherwise join draws of the same state.
alone.setBlendAdditive(true);
scene.addChild(alone);
__test.step(0);
__test.tiles.drawCommands();
__test.step(0.05);
assertEq(__test.tiles.drawCommands(), 2, "the batch and one emitter of its own");

// ---- atlas indices from scripts never write outside the atlas ----
__test.log();
kids[2].setAtlasIndex(495);
assertEq(kids[2].getAtlasIndex(), 20, "10 quads from 495 do not fit the atlas of 500");
kids[2].setAtlasIndex(490);
assertEq(kids[2].getAtlasIndex(), 490, "the last place that fits");
kids[2].setAtlasIndex(20);
kids[2].setAtlasIndex(-1);
assertEq(kids[2].getAtlasIndex(), 20);
assert(logged("setAtlasIndex") === 2);
var extra = cc.ParticleSystem.createWithTotalParticles(5);
batch.insertChild(extra, 31);
assertEq(extra.getBatchNode(), null, "an index past the quads in use is refused");
batch.insertChild(extra, -1);
assertEq(extra.getBatchNode(), null);
batch.insertChild(extra, 30);
assertEq(extra.getAtlasIndex(), 30, "appended after the quads in use");
var bigs = [0, 1, 2, 3].map(function () { return cc.ParticleSystem.createWithTotalParticles(65536); });
bigs.forEach(function (b) { batch.insertChild(b, __test.tiles.quads(batch).count); });
assertEq(bigs[2].getBatchNode(), batch);
assertEq(bigs[3].getBatchNode(), null, "quads beyond the batch's maximum (262,144) are refused");
batch.removeChildAtIndex(0, true);
assertEq([kids[1].getAtlasIndex(), kids[2].getAtlasIndex()], [0, 10], "removal closes the gap");
batch.removeAllChildrenWithCleanup(true);
alone.removeFromParent();
batch.removeFromParent();

// ---- emitter files: a texture file, an embedded gzip image, damaged data ----
var withFile = cc.ParticleSystem.create(DIR + "emitter_file.plist");
assertEq(__test.tiles.texture(withFile).key, DIR + "dot.png");
var embedded = cc.ParticleSystem.create(DIR + "emitter_embedded.plist");
var tex = __test.tiles.texture(embedded);
assert(tex, "the embedded image becomes the texture");
assertEq([tex.key, tex.wide, tex.high], [DIR + "embedded_dot.png", 8, 8]);
assertEq(embedded.getTexture(), cc.ParticleSystem.create(DIR + "emitter_embedded.plist").getTexture(),
         "one texture for the same embedded image");
__test.log();
assertEq(cc.ParticleSystem.create(DIR + "emitter_bad_image.plist"), null, "bad base64 fails the file");
assert(logged("textureImageData is not base64") === 1);
assertEq(embedded.getResourceFile(), DIR + "emitter_embedded.plist");

// ---- presets: their own values, positioned in the window ----
eachCase([
    ["ParticleExplosion"], ["ParticleFire"], ["ParticleFireworks"], ["ParticleFlower"], ["ParticleGalaxy"],
    ["ParticleMeteor"], ["ParticleRain"], ["ParticleSmoke"], ["ParticleSnow"], ["ParticleSpiral"], ["ParticleSun"],
], function (row) {
    var preset = cc[row[0]].create();
    assertEq(preset._className, row[0]);
    assert(preset.getTotalParticles() > 0 && preset.getLife() > 0);
    assertEq(preset.getEmissionRate(), Math.fround(preset.getTotalParticles() / preset.getLife()));
    var few = cc[row[0]].createWithTotalParticles(12);
    assertEq(few.getTotalParticles(), 12);
    assertEq(few.getLife(), preset.getLife(), "the same values for another count");
});
assertEq(cc.ParticleSpiral.create().getEmitterMode(), 1, "the spiral turns in radius mode");
})();
