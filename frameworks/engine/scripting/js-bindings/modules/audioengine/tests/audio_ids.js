// jsb.AudioEngine and jsb.AudioProfile in real time (sounds made at build time by libsndfile):
// durations per format, finish callbacks with the ID and path, preload results, instance and
// profile limits, states, and the messages. Runs on whatever back end there is: a device (also
// OpenAL Soft's null output) or the silent clock.
// Own scope: the script tests share one global when run together.
(function () {
var A = jsb.AudioEngine;
var D = __test.env.BUILD_FIXTURES + "/audio/";
var WAV = D + "tone_0_5s.wav", OGG = D + "tone_0_75s.ogg", MP3 = D + "tone_1s.mp3", LONG = D + "tone_2s.wav";
var INITIALIZING = 0, PLAYING = 1, PAUSED = 2, ERROR = -1;
var FULL = " : wrong number of arguments";
function near(a, b, tolerance, what) { assert(Math.abs(a - b) <= tolerance, what + ": " + a + " is not near " + b); }

var STATICS = [["lazyInit", 0], ["setCurrentTime", 2], ["getVolume", 1], ["uncache", 1], ["resumeAll", 0],
    ["stopAll", 0], ["pause", 1], ["end", 0], ["getMaxAudioInstance", 0], ["isEnabled", 0], ["getCurrentTime", 1],
    ["setMaxAudioInstance", 1], ["isLoop", 1], ["pauseAll", 0], ["uncacheAll", 0], ["setVolume", 2], ["preload", 1],
    ["setEnabled", 1], ["play2d", 1], ["getState", 1], ["resume", 1], ["stop", 1], ["getDuration", 1],
    ["setLoop", 2], ["getDefaultProfile", 0], ["setFinishCallback", 2], ["getProfile", 1],
    ["getPlayingAudioCount", 0]];
assertEq(Object.keys(A), STATICS.map(function (r) { return r[0]; }), "28 statics in order");
eachCase(STATICS, function (row) { assertEq(A[row[0]].length, row[1]); });
assertEq([A.prototype._className, A.prototype.__is_ref, jsb.AudioProfile.prototype._className],
         ["AudioEngine", false, "AudioProfile"]);
assertEq(A.lazyInit(), true);
// The runs that choose OpenAL Soft's output say which back end they expect.
if (__test.env.AUDIO_BACKEND) assertEq(__test.audioEngineDevice(), __test.env.AUDIO_BACKEND === "device", "back end");
A.stopAll();
A.uncacheAll();

// ---- durations per format; finish callbacks with the ID and the path ----
var finished = [];
var rows = [[WAV, 0.5, 0.01], [OGG, 0.75, 0.01], [MP3, 1.0, 0.1]];
var ids = rows.map(function (row) {
    var id = A.play2d(row[0]);
    assert(id >= 0, row[0] + " plays");
    near(A.getDuration(id), row[1], row[2], row[0] + " duration");
    assertEq([INITIALIZING, PLAYING].indexOf(A.getState(id)) >= 0, true, "starting or playing");
    A.setFinishCallback(id, function (audioId, path) { finished.push([this === A, audioId, path]); });
    return id;
});
assertEq(A.getPlayingAudioCount(), 3);
var started = Date.now();
assertEq(__test.waitFor(function () { return finished.length === 3; }, 30000), true, "all three end");
assert(Date.now() - started >= 900, "the longest plays its length first");
assertEq(finished.map(function (f) { return f[1]; }).sort(), ids.slice().sort());
eachCase(finished, function (f) {
    assertEq(f[0], true, "this is jsb.AudioEngine");
    assertEq(f[2], rows[ids.indexOf(f[1])][0], "the path played");
});
assertEq(ids.map(function (id) { return A.getState(id); }), [ERROR, ERROR, ERROR], "gone once ended");
assertEq(A.getPlayingAudioCount(), 0);

// A sound that is stopped or looping never finishes by itself; a non-function gives no callback.
var calls = 0;
var stopped = A.play2d(WAV);
A.setFinishCallback(stopped, function () { calls++; });
A.stop(stopped);
var looping = A.play2d(WAV, true, 0.5);
A.setFinishCallback(looping, function () { calls++; });
assertEq([A.isLoop(looping), A.getVolume(looping)], [true, 0.5]);
var plain = A.play2d(WAV);
A.setFinishCallback(plain, 5);
__test.waitFor(function () { return A.getState(plain) === ERROR; }, 30000);
__test.waitFor(function () { return false; }, 300);
assertEq(calls, 0, "neither the stopped nor the looping sound called back");
assertEq(A.getState(looping), PLAYING);
A.setLoop(looping, false);
A.setFinishCallback(looping, function () { calls++; });
assertEq(__test.waitFor(function () { return calls === 1; }, 30000), true, "unlooped, it ends");

// ---- states, time, volume ----
var id = A.play2d(LONG, false, 2);
__test.waitFor(function () { return A.getState(id) === PLAYING; }, 30000);
assertEq(A.getVolume(id), 1, "volume clamped to 1");
A.setVolume(id, 0.25);
assertEq(A.getVolume(id), 0.25);
A.pause(id);
assertEq(A.getState(id), PAUSED);
var at = A.getCurrentTime(id);
__test.waitFor(function () { return false; }, 100);
near(A.getCurrentTime(id), at, 0.02, "paused time stands");
assertEq(A.setCurrentTime(id, 1.5), true);
near(A.getCurrentTime(id), 1.5, 0.05, "moved");
assertEq(A.setCurrentTime(id, 9), false, "outside the sound");
A.resume(id);
assertEq(A.getState(id), PLAYING);
A.stop(id);
assertEq([A.getState(id), A.getDuration(id), A.getCurrentTime(id)], [ERROR, -1, 0]);

// ---- preload: true or false when loading ends, undefined at once ----
var loaded = [];
assertEq(A.preload(OGG, function (ok) { loaded.push(["ogg", ok, this === A]); }), undefined);
assertEq(A.preload(D + "not_audio.wav", function (ok) { loaded.push(["junk", ok]); }), undefined);
assertEq(A.preload(D + "missing.wav", function (ok) { loaded.push(["missing", ok]); }), undefined);
assertEq(A.preload(MP3, 5), undefined, "a number: no callback");
assertEq(A.preload(WAV), undefined);
assertEq(__test.waitFor(function () { return loaded.length === 3; }, 30000), true);
assertEq(loaded.slice().sort(), [["junk", false], ["missing", false], ["ogg", true, true]]);

// ---- instance limits ----
assertEq(A.getMaxAudioInstance(), 24);
assertEq(A.setMaxAudioInstance(0), false);
assertEq(A.setMaxAudioInstance(2), true);
var two = [A.play2d(LONG), A.play2d(LONG)];
assertEq(A.play2d(LONG), -1, "a third is refused");
A.stop(two[0]);
var third = A.play2d(LONG);
assert(third >= 0, "room again");
A.stopAll();
A.setMaxAudioInstance(24);

// ---- profiles: limits, lookup by name and by ID, the class check ----
var p = new jsb.AudioProfile();
assertEq([p.name, p.maxInstances, p.minDelay], ["", 0, 0], "the engine's defaults");
p.name = "clicks";
p.maxInstances = 1;
var first = A.play2d(LONG, false, 1, p);
assert(first >= 0);
assertEq(A.play2d(LONG, false, 1, p), -1, "one at a time in this profile");
assert(A.play2d(LONG, false, 1, null) >= 0, "null: no profile");
var kept = A.getProfile("clicks");
assertEq([kept.name, kept.maxInstances], ["clicks", 1]);
assert(A.getProfile(new Number(first)) === kept, "a Number object is the sound's ID: its profile");
assertEq(A.getProfile(5), null, "a number names the profile 5");
var d1 = A.getDefaultProfile();
assert(d1 === A.getDefaultProfile(), "the same object while it lives");
assertEq(d1.name, "default");
A.stopAll();
var spaced = new jsb.AudioProfile();
spaced.name = "spaced";
// Long enough that a busy machine never lets it pass between two calls.
spaced.minDelay = 2;
assert(A.play2d(WAV, false, 1, spaced) >= 0);
assertEq(A.play2d(WAV, false, 1, spaced), -1, "too soon after the last");
__test.waitFor(function () { return false; }, 2050);
assert(A.play2d(WAV, false, 1, spaced) >= 0, "after the delay");
A.stopAll();
assertThrows(function () { spaced.minDelay = "soon"; },
             "js_engine_audioengine_AudioProfile_set_minDelay : Error processing new value");
assertEq(spaced.minDelay, 2, "the old value stays");

// ---- disabled, unreadable files, messages ----
A.setEnabled(false);
assertEq([A.isEnabled(), A.play2d(WAV)], [false, -1]);
A.setEnabled(true);
assertEq(A.play2d(D + "not_audio.wav"), -1, "no sound in it");
assertEq(A.play2d(D + "missing.wav"), -1, "no such file");
eachCase([
    [function () { A.play2d(); }, "js_engine_audioengine_AudioEngine_play2d" + FULL],
    [function () { A.play2d(WAV, false, 1, null, 5); }, "js_engine_audioengine_AudioEngine_play2d" + FULL],
    [function () { A.play2d(WAV, false, NaN); }, "js_engine_audioengine_AudioEngine_play2d : Error processing arguments"],
    [function () { A.play2d(WAV, false, 1, 7); }, "js_engine_audioengine_AudioEngine_play2d : Error processing arguments"],
    [function () { A.play2d(WAV, false, 1, new cc.Node()); },
     "js_engine_audioengine_AudioEngine_play2d : Error processing arguments"],
    [function () { A.play2d(WAV, false, 1, {}); }, "Invalid Native Object"],
    [function () { A.preload(); }, "js_engine_audioengine_AudioEngine_preload" + FULL],
    [function () { A.preload({}); }, "js_engine_audioengine_AudioEngine_preload" + FULL],
    [function () { A.setFinishCallback(1); }, "js_engine_audioengine_AudioEngine_setFinishCallback" + FULL],
    [function () { A.setFinishCallback(NaN, null); },
     "js_engine_audioengine_AudioEngine_setFinishCallback : Error processing arguments"],
    [function () { A.getProfile({}); }, "js_engine_audioengine_AudioEngine_getProfile" + FULL],
    [function () { A.isEnabled(1); }, "js_engine_audioengine_AudioEngine_isEnabled" + FULL],
    [function () { A.stop(); }, "js_engine_audioengine_AudioEngine_stop" + FULL],
    [function () { A.setVolume(0, NaN); }, "js_engine_audioengine_AudioEngine_setVolume : Error processing arguments"],
], function (row) { assertThrows(row[0], row[1]); });
A.stopAll();
})();
