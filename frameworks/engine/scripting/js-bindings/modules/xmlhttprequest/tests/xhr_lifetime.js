// XMLHttpRequest over time: time-outs, abort, a request nothing references, and the log line.
var env = __test.env;
var base = "http://127.0.0.1:" + env.HTTP_PORT;

function noting(xhr, seen) {
    ["onloadstart", "onreadystatechange", "onload", "onerror", "onloadend", "ontimeout", "onabort"].forEach(function (h) {
        xhr[h] = function () { seen.push(h); };
    });
}

// A 1 ms time-out with a slow peer: ontimeout after the first frames that reach it; readyState 0;
// the later answer is ignored.
var slow = new XMLHttpRequest();
slow.retain();
var slowSeen = [];
slow.open("GET", base + "/slow?ms=700");
noting(slow, slowSeen);
slow.timeout = 1;
slow.send();
assertEq(slowSeen, ["onloadstart"]);
assert(__test.waitFor(function () { return slowSeen.indexOf("ontimeout") >= 0; }, 30000), "no time-out");
assertEq(slow.readyState, 0);
__test.waitFor(function () { return false; }, 1200);  // the answer comes meanwhile
assertEq(slowSeen, ["onloadstart", "ontimeout"], "nothing after the time-out");
assertEq(slow.status, 0);
slow.release();

// A time-out that the answer beats (by far, however busy the machine).
var quick = new XMLHttpRequest();
quick.retain();
var quickSeen = [];
quick.open("GET", base + "/echo");
noting(quick, quickSeen);
quick.timeout = 60000;
quick.send();
assert(__test.waitFor(function () { return quickSeen.indexOf("onloadend") >= 0; }, 30000));
__test.step(61, 1);  // more than the time-out later: the timer is gone with the answer
assertEq(quickSeen, ["onloadstart", "onreadystatechange", "onload", "onloadend"]);
quick.release();

// abort with onabort: onabort only, readyState 0, handlers dropped, the answer ignored.
var aborted = new XMLHttpRequest();
aborted.retain();
var abortedSeen = [];
aborted.open("GET", base + "/slow?ms=300");
noting(aborted, abortedSeen);
aborted.send();
aborted.abort();
assertEq(aborted.readyState, 0);
assertEq(abortedSeen, ["onloadstart", "onabort"]);
assertEq(aborted.onload, null, "handlers dropped");
__test.waitFor(function () { return false; }, 800);
assertEq(abortedSeen, ["onloadstart", "onabort"]);
aborted.release();

// abort without onabort keeps the handlers; the answer is still ignored.
var plain = new XMLHttpRequest();
plain.retain();
var plainSeen = [];
plain.open("GET", base + "/slow?ms=300");
plain.onload = function () { plainSeen.push("onload"); };
plain.onloadend = function () { plainSeen.push("onloadend"); };
plain.send();
plain.abort();
assertEq(plain.readyState, 0);
assertEq(typeof plain.onload, "function", "handlers kept");
__test.waitFor(function () { return false; }, 800);
assertEq(plainSeen, [], "the answer is ignored");
plain.release();

// open while a request is in flight drops that request: only the new one answers.
var reopened = new XMLHttpRequest();
reopened.retain();
var reopenedSeen = [];
reopened.open("GET", base + "/slow?ms=300&first=1");
reopened.onload = function () { reopenedSeen.push("first"); };
reopened.send();
reopened.open("GET", base + "/echo?second=1");
reopened.onload = function () { reopenedSeen.push(JSON.parse(reopened.responseText).query); };
reopened.send();
assert(__test.waitFor(function () { return reopenedSeen.length > 0; }, 30000));
__test.waitFor(function () { return false; }, 600);
assertEq(reopenedSeen, ["second=1"]);
reopened.release();

// A request nothing references still completes after a collection: the request in flight holds its
// native, the native its object and handlers.
var completed = null;
(function () {
    var xhr = new XMLHttpRequest();
    xhr.open("GET", base + "/echo?unreferenced=1");
    xhr.onload = function () { completed = JSON.parse(xhr.responseText).query; };
    xhr.send();
})();
__test.gc();
__test.step(0, 1);  // the frame's autorelease pool drains too
__test.gc();
assert(__test.waitFor(function () { return completed !== null; }, 30000), "the unreferenced request completed");
assertEq(completed, "unreferenced=1");

// A handler that throws: the error goes to the script log, the next handlers still run.
var thrower = new XMLHttpRequest();
var throwerSeen = [];
thrower.open("GET", base + "/echo");
thrower.onload = function () { throwerSeen.push("onload"); throw new Error("handler failed"); };
thrower.onloadend = function () { throwerSeen.push("onloadend"); };
thrower.send();
assert(__test.waitFor(function () { return throwerSeen.length === 2; }, 30000), JSON.stringify(throwerSeen));
assert(__test.scriptLog().indexOf("handler failed") >= 0, __test.scriptLog());

// The log line names method, scheme, host, port and path: never user, query or fragment.
eachCase([
    ["GET", base + "/path/to?token=secret#frag", "[XMLHttpRequest] GET " + base + "/path/to\n"],
    ["POST", "http://user:pw@127.0.0.1:" + env.HTTP_PORT + "/login?pw=x", "[XMLHttpRequest] POST " + base + "/login\n"],
    ["GET", "https://example.test/a/b.json?k=v", "[XMLHttpRequest] GET https://example.test/a/b.json\n"],
    ["GET", "/relative?q=1", "[XMLHttpRequest] GET /relative\n"],
    ["GET\r\nX", base + "/x\r\ny", "[XMLHttpRequest] GET??X " + base + "/x??y\n"],
], function (row) {
    var line = __test.captureStdout(function () {
        var xhr = new XMLHttpRequest();
        xhr.open(row[0], row[1]);
    });
    assertEq(line, row[2]);
});
