// XMLHttpRequest against hostile answers of the loopback HTTP peer: bodies that never end, gzip
// bombs, headers without end, text that is not UTF-8. Each request ends with an outcome the script
// sees, and what it received is not kept past the client's limits.
var env = __test.env;
var base = "http://127.0.0.1:" + env.HTTP_PORT;

var kHandlers = ["onloadstart", "onreadystatechange", "onload", "onerror", "onloadend", "ontimeout", "onabort"];
// Generous: a transfer up to the body limit takes a while in a sanitizer build on a loaded machine.
var kDeadlineMs = 120000;

var kept = [];
function keep(xhr) {
    xhr.retain();
    kept.push(xhr);
    return xhr;
}

// Opens, notes every handler, lets setup adjust, sends and waits for onloadend or ontimeout.
function run(url, setup) {
    var xhr = keep(new XMLHttpRequest());
    var seen = [];
    xhr.open("GET", url);
    kHandlers.forEach(function (h) {
        xhr[h] = function (e) {
            seen.push(h);
            if (h === "onerror") xhr.errorEvent = e;
        };
    });
    if (setup) setup(xhr);
    xhr.send();
    var ended = __test.waitFor(function () {
        return seen.indexOf("onloadend") >= 0 || seen.indexOf("ontimeout") >= 0;
    }, kDeadlineMs);
    assert(ended, "no end for " + url + ": " + JSON.stringify(seen));
    xhr.seen = seen;
    return xhr;
}

function assertFailed(xhr, errorText, what) {
    assertEq(xhr.seen, ["onloadstart", "onerror", "onloadend"], what);
    assertEq(xhr.errorEvent.type, "error", what);
    assertEq(xhr.errorEvent.status, -1, what);
    if (errorText) assert(xhr.errorEvent.errorBuffer.indexOf(errorText) >= 0, what + ": " + xhr.errorEvent.errorBuffer);
    assertEq(xhr.readyState, 1, what);
    assertEq(xhr.status, 0, what);
    assertEq(xhr.statusText, "", what);
    assertEq(xhr.getAllResponseHeaders(), "", what);
}

// A body that never ends fails at the client's body limit (never the memory): sent in chunks, or
// announced by its length. Then the client holds nothing.
eachCase([
    ["/hostile/endless", "the response body is over the limit"],
    ["/hostile/endless-length", "the response body is over the limit"],
    // Headers: without end, or too many over a chain of redirects.
    ["/hostile/endless-headers", ""],
    ["/hostile/heavy-redirect?hops=2&kb=136", "the response headers are over the limit"],
], function (row) {
    var xhr = run(base + row[0], function (x) { x.responseType = "arraybuffer"; });
    assertFailed(xhr, row[1], row[0]);
    assertEq(xhr.response, null, row[0]);
});
assertEq(__test.httpPendingCount(), 0, "nothing left with the client");
assertEq(run(base + "/hostile/heavy-redirect?hops=2&kb=16").responseText, "arrived", "a modest chain goes through");

// A time-out stops the transfer: the client lets go of the request at once and the peer sees the
// connection go, while a body that never ends keeps coming.
var token = "timeout-" + Date.now();
var timed = run(base + "/hostile/trickle?id=" + token, function (x) { x.timeout = 2000; });
assertEq(timed.seen, ["onloadstart", "ontimeout"]);
assertEq(timed.readyState, 0);
assertEq(__test.httpPendingCount(), 0, "the timed-out request is not held any more");
var state = null;
// Far below the transfer's own time limit, which would end it too.
var stateDeadline = Date.now() + 30000;
while (true) {
    state = JSON.parse(run(base + "/hostile/state?id=" + token).responseText);
    if (state.closed || Date.now() > stateDeadline) break;
    __test.waitFor(function () { return false; }, 100);
}
assert(state.started, "the trickle began: " + JSON.stringify(state));
assert(state.closed, "the peer still sends to the timed-out request: " + JSON.stringify(state));
assertEq(timed.seen, ["onloadstart", "ontimeout"], "nothing after the time-out");

// gzip that cannot be had is an error, not an empty answer: past the inflate limit, or broken.
// A stream of nothing is an empty answer.
eachCase([
    ["/hostile/gzip-bomb", "the inflated response body is over the limit"],
    ["/hostile/broken-gzip", "does not inflate"],
], function (row) {
    assertFailed(run(base + row[0]), row[1], row[0]);
});
var emptyGzip = run(base + "/hostile/empty-gzip");
assertEq(emptyGzip.seen, ["onloadstart", "onreadystatechange", "onload", "onloadend"]);
assertEq(emptyGzip.status, 200);
assertEq(emptyGzip.responseText, "");

// Text that is not all good UTF-8: each ill-formed sequence reads as one U+FFFD, the rest as sent;
// "json" gives the same text, "arraybuffer" the bytes as sent.
var kReplaced = "ok \uFFFD|\uFFFD(|\uFFFD |\uD83D\uDE00|\uFFFD\uFFFD\uFFFD|\uFFFD\uFFFD\uFFFD\uFFFD|" +
                "\uFFFD\uFFFD|\u20AC end";
eachCase(["text", "json"], function (type) {
    var xhr = run(base + "/hostile/invalid-utf8", function (x) { x.responseType = type; });
    assertEq(xhr.seen, ["onloadstart", "onreadystatechange", "onload", "onloadend"], type);
    assertEq(xhr.status, 200, type);
    assertEq(xhr.responseText, kReplaced, type);
    assertEq(xhr.response, kReplaced, type);
});
var raw = run(base + "/hostile/invalid-utf8", function (x) { x.responseType = "arraybuffer"; });
var rawBytes = new Uint8Array(raw.response);
assertEq(rawBytes.length, 36);
assertEq([rawBytes[3], rawBytes[4], rawBytes[5]], [0xff, 0x7c, 0xc3]);

// What held up before: status lines that are none, redirect loops and redirects to files fail.
eachCase(["/hostile/bad-status?kind=words", "/hostile/bad-status?kind=garbage", "/hostile/bad-status?kind=huge-code",
          "/hostile/redirect-loop", "/hostile/redirect-file"], function (path) {
    assertFailed(run(base + path), "", path);
});
assertEq(__test.httpPendingCount(), 0, "nothing left with the client");

kept.forEach(function (xhr) { xhr.release(); });
