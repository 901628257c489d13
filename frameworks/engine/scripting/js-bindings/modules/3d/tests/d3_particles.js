// 3D particle systems from particle-universe script and material files the test writes: the
// quota caps the live count, rate x time are emitted, pause freezes, stop clears, clone copies;
// unknown blocks are skipped with a log line; files that do not read give null.
(function () {
var TMP = __test.env.TMP + "/";
function system(rate, quota, ttl, extra) {
    return "// a fountain\nsystem fountain\n{\n    technique\n    {\n" +
           "        visual_particle_quota " + quota + "\n        material spark\n" +
           "        default_particle_width 0.5\n        default_particle_height 0.25\n" +
           "        renderer Billboard\n        {\n            billboard_type oriented_self\n        }\n" +
           "        emitter Point\n        {\n            emission_rate " + rate + "\n" +
           "            time_to_live " + ttl + "\n            velocity 2\n            direction 0 1 0\n" +
           "            unknown_setting 3\n        }\n" +
           "        affector LinearForce\n        {\n            force_vector 0 -1 0\n        }\n" +
           (extra || "") + "    }\n}\n";
}
__test.writeFile(TMP + "fountain.pu", system(100, 1000, 10, "        observer OnTime\n        {\n            since_start_system true\n        }\n"));
__test.writeFile(TMP + "fountain.material", "material spark\n{\n    technique\n    {\n        pass\n        {\n" +
                 "            scene_blend add\n            texture_unit\n            {\n" +
                 "                texture spark.png\n            }\n        }\n    }\n}\n");
__test.writeFile(TMP + "capped.pu", system(100, 25, 10));
__test.writeFile(TMP + "short.pu", system(100, 1000, 0.25));
__test.writeFile(TMP + "other.material", "material spark\n{\n    scene_blend alpha_blend\n}\n");

__test.log();
var ps = jsb.PUParticleSystem3D.create(TMP + "fountain.pu");
assert(ps instanceof jsb.PUParticleSystem3D && ps instanceof jsb.ParticleSystem3D, "the system loads");
var log = __test.log();
assert(log.some(function (l) { return l.indexOf("observer") >= 0 && l.indexOf("skipped") >= 0; }), "unknown block logged");
assert(log.some(function (l) { return l.indexOf("unknown_setting") >= 0; }), "unknown property logged");
assertEq(ps.getParticleQuota(), 1000, "visual_particle_quota");
assertEq(ps.getMaterialName(), "spark", "material");
assertEq([ps.getDefaultWidth(), ps.getDefaultHeight()], [0.5, 0.25], "default sizes");
assertEq(ps.getBlendFunc(), {src: 0x302, dst: 1}, "the material's additive blend");
assertEq(ps.getState(), 0, "stopped until started");

// Rate x time: 100 a second for 0.5 s.
ps.startParticleSystem();
assertEq(ps.getState(), 1, "running");
for (var i = 0; i < 10; ++i) ps.forceUpdate(0.05);
assertEq(__test.d3.emitted(ps), 50, "rate x time emitted");
assertEq(ps.getAliveParticleCount(), 50, "all alive (time to live 10)");
assert(Math.abs(ps.getTimeElapsedSinceStart() - 0.5) < 1e-4, "time since start");

// Pause freezes: nothing emitted, nothing ages.
ps.pauseParticleSystem();
assertEq(ps.getState(), 2, "paused");
ps.forceUpdate(1);
assertEq([__test.d3.emitted(ps), ps.getAliveParticleCount()], [50, 50], "frozen");
ps.resumeParticleSystem();
ps.forceUpdate(0.1);
assertEq(__test.d3.emitted(ps), 60, "emits again after resume");
// Stop clears the live particles.
ps.stopParticleSystem();
assertEq([ps.getState(), ps.getAliveParticleCount()], [0, 0], "stop clears");
ps.forceUpdate(1);
assertEq(__test.d3.emitted(ps), 60, "a stopped system emits nothing");

// The quota caps the live count; the dead make room.
var capped = jsb.PUParticleSystem3D.create(TMP + "capped.pu");
capped.startParticleSystem();
for (i = 0; i < 20; ++i) capped.forceUpdate(0.05);
assertEq(capped.getAliveParticleCount(), 25, "capped at the quota");
capped.setParticleQuota(10);
assertEq(capped.getParticleQuota(), 10);
var short = jsb.PUParticleSystem3D.create(TMP + "short.pu");
short.startParticleSystem();
for (i = 0; i < 20; ++i) short.forceUpdate(0.05);
assert(short.getAliveParticleCount() <= 30 && short.getAliveParticleCount() >= 20, "the dead go: " + short.getAliveParticleCount());
short.clearAllParticles();
assertEq(short.getAliveParticleCount(), 0, "cleared");
// Disabled: ages but does not emit.
short.setEnabled(false);
assertEq(short.isEnabled(), false);
short.forceUpdate(0.5);
assertEq(short.getAliveParticleCount(), 0, "disabled emits nothing");

// Clone: a new system with the same file, quota and material.
var copy = capped.clone();
assert(copy instanceof jsb.PUParticleSystem3D && copy !== capped, "a clone");
assertEq(copy.getParticleQuota(), 10, "its quota as it is now");
assertEq(copy.getAliveParticleCount(), 0, "no live particles copied");
copy.startParticleSystem();
copy.forceUpdate(0.1);
assertEq(__test.d3.emitted(copy), 10, "the clone emits at the same rate");
var target = new jsb.PUParticleSystem3D();
capped.copyAttributesTo(target);
assertEq(target.getParticleQuota(), 10, "copyAttributesTo");
capped.copyAttributesTo(null);

// Material files given with the script.
var withMaterial = jsb.PUParticleSystem3D.create(TMP + "capped.pu", TMP + "other.material");
assertEq(withMaterial.getBlendFunc(), {src: 0x302, dst: 0x303}, "alpha blend from the given material");
assertEq(new jsb.PUParticleSystem3D().initWithFilePathAndMaterialPath(TMP + "capped.pu", TMP + "none.material"), false);

// The plain form and its defaults.
var bare = new jsb.PUParticleSystem3D();
assertEq([bare.getAliveParticleCount(), bare.getParticleQuota()], [0, 500], "a system without a file: the default quota");
assertEq(bare.getRender(), null, "no renderer");
bare.setBlendFunc({src: 1, dst: 0});
assertEq(bare.getBlendFunc(), {src: 1, dst: 0});
bare.setKeepLocal(true);
assertEq(bare.isKeepLocal(), true);
bare.setDefaultWidth(3);
bare.setDefaultHeight(4);
bare.setDefaultDepth(5);
assertEq([bare.getDefaultWidth(), bare.getDefaultHeight(), bare.getDefaultDepth()], [3, 4, 5]);
bare.setMaxVelocity(7);
assertEq(bare.getMaxVelocity(), 7);
bare.setParticleSystemScaleVelocity(2);
assertEq(bare.getParticleSystemScaleVelocity(), 2);
bare.setEmittedEmitterQuota(3);
bare.setEmittedSystemQuota(4);
assertEq([bare.getEmittedEmitterQuota(), bare.getEmittedSystemQuota()], [3, 4]);
bare.setMarkedForEmission(true);
assertEq(bare.isMarkedForEmission(), true);
bare.setMaterialName("m");
assertEq(bare.getMaterialName(), "m");
assertEq(bare.getParentParticleSystem(), null);
bare.setPosition3D({x: 1, y: 2, z: 3});
assertEq(bare.getDerivedPosition(), {x: 1, y: 2, z: 3}, "derived position");
assertEq(bare.getDerivedScale(), {x: 1, y: 1, z: 1});
bare.rotationOffset({x: 1, y: 0, z: 0});
bare.calulateRotationOffset();
bare.removeAllEmitter();
bare.removeAllListener();
assert(typeof bare.getDerivedOrientation().w === "number", "a quaternion");
assertEq(bare.initSystem(TMP + "capped.pu"), true, "initSystem");
assertEq(bare.getParticleQuota(), 25);

// Files that do not read: null (create) or false (init), with a log line.
__test.writeFile(TMP + "open.pu", "system open\n{\n    technique\n    {\n");
__test.writeFile(TMP + "nosystem.pu", "technique\n{\n}\n");
__test.writeFile(TMP + "badnumber.pu", system("lots", 10, 1));
__test.writeFile(TMP + "badquota.pu", system(1, -5, 1));
__test.log();
var BAD = ["none.pu", "open.pu", "nosystem.pu", "badnumber.pu", "badquota.pu"];
eachCase(BAD, function (name) {
    assertEq(jsb.PUParticleSystem3D.create(TMP + name), null, "no system");
    assertEq(new jsb.PUParticleSystem3D().initWithFilePath(TMP + name), false, "init fails");
});
assert(__test.log().length >= BAD.length, "each refusal is logged");

var MESSAGES = [
    [function () { ps.forceUpdate(NaN); }, "js_engine_3d_extension_PUParticleSystem3D_forceUpdate : Error processing arguments"],
    [function () { ps.forceUpdate(); }, "js_engine_3d_extension_PUParticleSystem3D_forceUpdate : wrong number of arguments: 0, was expecting 1"],
    [function () { jsb.PUParticleSystem3D.create(1, 2, 3); }, "js_engine_3d_extension_PUParticleSystem3D_create : wrong number of arguments"],
    [function () { ps.copyAttributesTo({}); }, "Invalid Native Object"],
    [function () { ps.setParticleQuota("x"); }, "js_engine_3d_extension_ParticleSystem3D_setParticleQuota : Error processing arguments"],
    [function () { jsb.ParticleSystem3D.prototype.getState.call({}); }, "js_engine_3d_extension_ParticleSystem3D_getState : Invalid Native Object"],
];
eachCase(MESSAGES, function (row) { assertThrows(row[0], row[1]); });
})();
