// jsb.loadRemoteImg against the loopback HTTP peer, and performance.now.
var env = __test.env;
var base = "http://127.0.0.1:" + env.HTTP_PORT;
// The texture cache's own calls are the renderer's to bind: test natives read it here.
var cache = {getTextureForKey: __test.cachedTexture};

function logReported(fn) {
    __test.log();
    var error = assertThrows(fn);
    var lines = __test.log();
    return {message: String(error.message), logged: lines.some(function (l) { return l.indexOf("jsb: ERROR: File ") === 0; })};
}
// Calls loadRemoteImg and waits for its answer (a list of the callback's calls).
function load(url) {
    var calls = [];
    jsb.loadRemoteImg(url, function () { calls.push(Array.prototype.slice.call(arguments)); });
    assert(__test.waitFor(function () { return calls.length > 0; }, 30000), "no answer for " + url);
    return calls;
}

// The natives and where they are.
var desc = Object.getOwnPropertyDescriptor(jsb, "loadRemoteImg");
assertEq([typeof desc.value, desc.writable, desc.configurable, desc.enumerable], ["function", false, false, false]);
assertEq(jsb.loadRemoteImg.length, 2);
desc = Object.getOwnPropertyDescriptor(performance, "now");
assertEq([typeof desc.value, desc.configurable, desc.enumerable], ["function", false, true]);
assertEq(logReported(function () { jsb.loadRemoteImg(base); }).message, "js_load_remote_image : wrong number of arguments");
var badUrl = logReported(function () { jsb.loadRemoteImg({}, function () {}); });
assertEq(badUrl.message, "js_load_remote_image : Error processing arguments");
assertEq(badUrl.logged, true);

// A fresh URL: a later frame brings (true, the texture), which the cache now holds under the URL.
var url = base + "/image.png";
assertEq(cache.getTextureForKey(url), null);
var calls = load(url);
assertEq(calls.length, 1);
assertEq(calls[0].length, 2);
assertEq(calls[0][0], true);
var texture = calls[0][1];
assert(texture instanceof cc.Texture2D, "a texture");
assertEq(__test.textureSize(texture), [2, 3]);
assert(cache.getTextureForKey(url) === texture, "cached under the URL");

// A cached URL answers before the call returns.
var early = [];
jsb.loadRemoteImg(url, function (ok, tex) { early.push([ok, tex]); });
assertEq(early.length, 1, "answered at once");
assert(early[0][0] === true && early[0][1] === texture, "the cached texture");

// Failures: (false) alone.
eachCase([base + "/notimage", base + "/status/404", "http://127.0.0.1:1/x.png", "file:///etc/hostname", "ftp://127.0.0.1/x"],
         function (failing) {
             var answer = load(failing);
             assertEq(answer, [[false]]);
             assertEq(cache.getTextureForKey(failing), null);
         });

// Only a function is called; with null the texture still lands in the cache.
var quiet = base + "/image.png?quiet=1";
jsb.loadRemoteImg(quiet, null);
assert(__test.waitFor(function () { return cache.getTextureForKey(quiet) !== null; }, 30000), "cached without a callback");
[5, "text", {call: 1}].forEach(function (notFunction, i) {
    jsb.loadRemoteImg(base + "/image.png?not-function=" + i, notFunction);
});
assert(__test.waitFor(function () { return cache.getTextureForKey(base + "/image.png?not-function=2") !== null; }, 30000));

// A callback that throws: its error goes to the script log.
var thrown = [];
jsb.loadRemoteImg(base + "/image.png?throws=1", function () {
    thrown.push(1);
    throw new Error("image callback failed");
});
assert(__test.waitFor(function () { return thrown.length === 1; }, 30000));
assert(__test.scriptLog().indexOf("image callback failed") >= 0, __test.scriptLog());

// performance.now: milliseconds since the script engine started, with microsecond steps, never back.
var a = performance.now();
var b = performance.now();
assertEq(typeof a, "number");
assert(a >= 0 && a < 10 * 60 * 1000, "since the engine started: " + a);
assert(b >= a, "never back");
var steps = [];
for (var i = 0; i < 200; ++i) steps.push(performance.now());
steps.forEach(function (t, i) {
    assert(Math.abs(t * 1000 - Math.round(t * 1000)) < 1e-3, "whole microseconds: " + t);
    if (i) assert(t >= steps[i - 1], "never back");
});
var before = performance.now();
__test.waitFor(function () { return false; }, 50);
assert(performance.now() - before >= 49, "it follows the clock");
