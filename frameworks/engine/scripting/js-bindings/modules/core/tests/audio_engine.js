// cc.AudioEngine: the weak singleton object, the renamed natives with their defaults and messages,
// and the engine's behaviour (without a device in tests: silent, same ids, states and durations).
// Own scope: the script tests share one global when run together.
(function () {
var FIX = __test.env.FIXTURES + "/text/";
var BEEP = FIX + "beep.wav";  // 0.25 s, mono
// A second long: what is looked at while it plays still plays then, however busy the machine.
var TONE = FIX + "tone_1s.wav";
var ae = cc.AudioEngine.getInstance();
assertEq(cc.AudioEngine.getInstance() === ae, true, "the same object while it lives");
assertEq([ae._className, ae.__is_ref], ["SimpleAudioEngine", false]);

eachCase([
    [function () { cc.AudioEngine.getInstance(1); }, "js_engine_SimpleAudioEngine_getInstance : wrong number of arguments"],
    [function () { cc.AudioEngine.end(1); }, "js_engine_SimpleAudioEngine_end : wrong number of arguments"],
    [function () { ae.playEffect(); }, "js_engine_SimpleAudioEngine_playEffect : wrong number of arguments: 0, was expecting 1"],
    [function () { ae.playEffect(BEEP, false, 1, 0, 1, 0); }, "js_engine_SimpleAudioEngine_playEffect : wrong number of arguments: 6, was expecting 1"],
    [function () { ae.playEffect(BEEP, false, NaN); }, "js_engine_SimpleAudioEngine_playEffect : Error processing arguments"],
    [function () { ae.playEffect({}); }, "js_engine_SimpleAudioEngine_playEffect : Error processing arguments"],
    [function () { ae.playMusic(BEEP, true, 1); }, "js_engine_SimpleAudioEngine_playBackgroundMusic : wrong number of arguments: 3, was expecting 1"],
    [function () { ae.stopMusic(true, 1); }, "js_engine_SimpleAudioEngine_stopBackgroundMusic : wrong number of arguments: 2, was expecting 0"],
    [function () { ae.setMusicVolume(NaN); }, "js_engine_SimpleAudioEngine_setBackgroundMusicVolume : Error processing arguments"],
    [function () { cc.AudioEngine.prototype.stopEffect.call({}, 1); }, "js_engine_SimpleAudioEngine_stopEffect : Invalid Native Object"],
], function (row) { assertThrows(row[0], row[1]); });

// playEffect's defaults: loop false, pitch 1, pan 0, gain 1.
var id = ae.playEffect(TONE);
assert(id > 0, "an id, with or without a device");
assertEq(__test.audio.params(id), {loop: false, pitch: 1, pan: 0, gain: 1});
var id2 = ae.playEffect(BEEP, true, 2);
assertEq(__test.audio.params(id2), {loop: true, pitch: 2, pan: 0, gain: 1});
assertEq(id2 > id, true);
assertEq(Math.round(__test.audio.duration(id) * 1000), 1000);
assertEq([__test.audio.state(id), __test.audio.state(id2)], ["playing", "playing"]);
ae.pauseEffect(id2);
assertEq(__test.audio.state(id2), "paused");
ae.resumeEffect(id2);
assertEq(__test.audio.state(id2), "playing");
ae.stopEffect(id2);
assertEq(__test.audio.state(id2), "none");
// An unlooped effect stops after its length.
__test.audio.sleep(1100);
assertEq(__test.audio.state(id), "none", "ended after 1 s");
// Looped effects play on; pausing all and stopping all reach every one.
var l1 = ae.playEffect(BEEP, true), l2 = ae.playEffect(BEEP, true, 0.5, -1, 0.5);
__test.audio.sleep(300);
assertEq([__test.audio.state(l1), __test.audio.state(l2)], ["playing", "playing"]);
ae.pauseAllEffects();
assertEq([__test.audio.state(l1), __test.audio.state(l2)], ["paused", "paused"]);
ae.resumeAllEffects();
ae.stopAllEffects();
assertEq(__test.audio.effectCount(), 0);
// unloadEffect stops the effects of the file before freeing its samples.
var l3 = ae.playEffect(BEEP, true);
ae.unloadEffect(BEEP);
assertEq(__test.audio.state(l3), "none");
// Missing and undecodable files: id 0 and a log line.
__test.log();
assertEq(ae.playEffect(FIX + "missing.wav"), 0);
assertEq(ae.playEffect(FIX + "notaudio.wav"), 0);
var lines = __test.log();
assert(lines.length >= 2 && lines.some(function (s) { return s.indexOf("cannot be decoded") >= 0; }), lines.join("|"));
// An id above 2147483647 passes through as a double and back.
ae.stopEffect(4294967295);
ae.pauseEffect(-1);

// Volumes are clamped to 0..1.
ae.setEffectsVolume(0.25);
assertEq(ae.getEffectsVolume(), 0.25);
ae.setEffectsVolume(3);
assertEq(ae.getEffectsVolume(), 1);
ae.setMusicVolume(-1);
assertEq(ae.getMusicVolume(), 0);
ae.setMusicVolume(1);

// Music: streamed, paused, ended after its length unless looped.
ae.playMusic(undefined);  // the empty path: refused with a log line
assertEq(ae.willPlayMusic(), false);
ae.preloadMusic(TONE);
ae.playMusic(TONE);
assertEq([ae.willPlayMusic(), ae.isMusicPlaying(), Math.round(__test.audio.musicDuration() * 1000)], [true, true, 1000]);
ae.pauseMusic();
assertEq([ae.isMusicPlaying(), ae.willPlayMusic()], [false, true]);
ae.resumeMusic();
__test.audio.sleep(1100);
assertEq([ae.isMusicPlaying(), ae.willPlayMusic()], [false, false], "ended");
ae.playMusic(BEEP, true);
__test.audio.sleep(400);
assertEq(ae.isMusicPlaying(), true, "looped music plays on");
ae.rewindMusic();
assertEq(ae.isMusicPlaying(), true);
ae.stopMusic("release");
assertEq(ae.willPlayMusic(), false);

// end() deletes the singleton: the old object reports an invalid native, a new one comes next.
var before = ae;
cc.AudioEngine.end();
assertThrows(function () { before.getEffectsVolume(); }, "js_engine_SimpleAudioEngine_getEffectsVolume : Invalid Native Object");
var after = cc.AudioEngine.getInstance();
assertEq(after === before, false);
assertEq(after.getEffectsVolume(), 1, "a fresh engine");
// The weak object goes with the collector, and a later getInstance makes a new one.
after = null;
before = null;
ae = null;
__test.gc();
var again = cc.AudioEngine.getInstance();
assertEq(again.getMusicVolume(), 1);
})();
