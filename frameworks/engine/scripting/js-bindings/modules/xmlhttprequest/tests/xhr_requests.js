// XMLHttpRequest against the loopback HTTP peer, plain and over TLS with the test CA.
var env = __test.env;
var base = "http://127.0.0.1:" + env.HTTP_PORT;
var secure = "https://127.0.0.1:" + env.HTTPS_PORT;
__test.setHttpCAFile(env.CA_FILE);

var kHandlers = ["onloadstart", "onreadystatechange", "onload", "onerror", "onloadend", "ontimeout", "onabort"];

// A request's native lives to the end of the frame it was made in, or of its answer: the cases read
// theirs later, so they keep them (and let go at the end).
var kept = [];
function keep(xhr) {
    xhr.retain();
    kept.push(xhr);
    return xhr;
}

// Opens, sets every handler to note its name, lets setup adjust, sends and waits for the end.
function run(method, url, setup, body) {
    var xhr = keep(new XMLHttpRequest());
    var seen = [];
    xhr.open(method, url);
    kHandlers.forEach(function (h) {
        xhr[h] = function (e) {
            seen.push(h);
            if (h === "onerror") xhr.errorEvent = e;
        };
    });
    if (setup) setup(xhr);
    if (arguments.length > 3) xhr.send(body);
    else xhr.send();
    var ended = __test.waitFor(function () { return seen.indexOf("onloadend") >= 0; }, 30000);
    assert(ended, "no end for " + method + " " + url + ": " + JSON.stringify(seen));
    xhr.seen = seen;
    return xhr;
}

function echoOf(xhr) {
    assertEq(xhr.status, 200, "echo status");
    return JSON.parse(xhr.responseText);
}

function hits(path) {
    return Number(run("GET", base + "/hits?path=" + encodeURIComponent(path)).responseText);
}

// A new request.
var fresh = keep(new XMLHttpRequest());
eachCase([
    ["readyState", 0], ["status", 0], ["statusText", ""], ["responseText", ""], ["response", ""],
    ["responseType", "text"], ["withCredentials", true], ["timeout", "0"], ["responseXML", null],
    ["onload", null], ["onerror", null],
], function (row) { assertEq(fresh[row[0]], row[1], row[0]); });
assertEq(typeof XMLHttpRequest.prototype.retain, "function");
assertEq(typeof XMLHttpRequest.prototype.release, "function");
assertThrows(function () { XMLHttpRequest.prototype.open.call({}, "GET", base); }, "Invalid object call for function open");
assertThrows(function () { return XMLHttpRequest.prototype.status; }, "Invalid getter call for property status");
assertThrows(function () { XMLHttpRequest.prototype.timeout = 5; }, "Invalid setter call for property timeout");
assertThrows(function () { fresh.open("GET"); }, "invalid call: MinXmlHttpRequest::open");
assertThrows(function () { fresh.responseType = 4; }, "Invalid response type");
fresh.responseType = "nonsense";
assertEq(fresh.responseType, "text", "an unknown type is ignored");
fresh.responseType = "arraybuffer";
assertEq(fresh.responseType, "arraybuffer");
fresh.withCredentials = null;
assertEq(fresh.withCredentials, true);
fresh.withCredentials = false;
assertEq(fresh.withCredentials, false);
eachCase([[2500, "2500"], [2500.9, "2500"], ["77", "77"], ["abc", "0"]], function (row) {
    fresh.timeout = row[0];
    assertEq(fresh.timeout, row[1]);
});
var handler = function () {};
fresh.onload = handler;
fresh.onload = null;
assertEq(fresh.onload, handler, "null does not clear a handler");

// Methods: the four the engine knows reach the peer; any other text (mixed case too) is the
// catch-all type, which the engine refuses without a request.
eachCase(["GET", "get", "POST", "post", "PUT", "put", "DELETE", "delete"], function (method) {
    var xhr = run(method, base + "/echo");
    assertEq(echoOf(xhr).method, method.toUpperCase());
    assertEq(xhr.seen, ["onloadstart", "onreadystatechange", "onload", "onloadend"]);
    assertEq(xhr.readyState, 4);
    assertEq(xhr.statusText, "200 OK");
});
eachCase(["Get", "PATCH", "HEAD"], function (method) {
    var xhr = run(method, base + "/catch-all");
    assertEq(xhr.seen, ["onloadstart", "onerror", "onloadend"]);
    assertEq(xhr.errorEvent.status, -1);
    assertEq(xhr.readyState, 1);
});
assertEq(hits("/catch-all"), 0, "nothing reached the peer");

// Bodies: sent only for POST and PUT; strings, buffers and the bytes a view shows.
var buffer = new Uint8Array([9, 8, 7, 6, 5]).buffer;
eachCase([
    ["GET", "abc", 0],
    ["DELETE", "abc", 0],
    ["POST", "abc", 3],
    ["PUT", "abcd", 4],
    ["POST", new Uint8Array([1, 2]), 2],
    ["POST", new Uint8Array(buffer, 1, 3), 3],
    ["POST", buffer, 5],
    ["POST", new DataView(buffer, 2), 3],
    ["POST", null, 0],
    ["POST", undefined, 0],
], function (row) {
    var echo = echoOf(run(row[0], base + "/echo", null, row[1]));
    assertEq(echo.length, row[2], "body length");
});
assertEq(echoOf(run("POST", base + "/echo", null, "h\u00e9llo")).body, "h\u00e9llo", "text goes as UTF-8");

// Request headers: a repeated name joins its values with ","; another letter case is another entry.
var echoed = echoOf(run("GET", base + "/echo", function (xhr) {
    xhr.setRequestHeader("X-Rep", "1");
    xhr.setRequestHeader("X-Rep", "2");
    xhr.setRequestHeader("x-rep", 3);
    xhr.setRequestHeader("X-Single", "v");
}));
assertEq(echoed.headers["x-rep"], "1,2, 3");
assertEq(echoed.headers["x-single"], "v");
// A line break or NUL would add headers of its own: refused, and nothing is kept.
var refusing = keep(new XMLHttpRequest());
refusing.open("GET", base + "/echo");
eachCase([["X-A", "v\r\nInjected: 1"], ["X-A", "v\nInjected: 1"], ["X-B\r\nInjected", "1"], ["X-C", "a\u0000b"]],
         function (row) {
             assertThrows(function () { refusing.setRequestHeader(row[0], row[1]); }, "CR, LF or NUL");
         });
refusing.onloadend = function () { refusing.done = true; };
refusing.send();
assert(__test.waitFor(function () { return refusing.done; }, 30000));
var refusedEcho = JSON.parse(refusing.responseText);
assertEq(refusedEcho.headers.injected, undefined);
assertEq(refusedEcho.headers["x-a"], undefined);

// Response headers: names lower-case, the later of a repeated one, values as sent (no CR).
var withHeaders = run("GET", base + "/headers");
assertEq(withHeaders.getResponseHeader("X-MULTI"), "2");
assertEq(withHeaders.getResponseHeader("x-padded"), "  padded value  ");
assertEq(withHeaders.getResponseHeader("x-absent"), undefined);
var all = withHeaders.getAllResponseHeaders();
assert(all.indexOf("x-multi: 2\n") >= 0, all);
assert(all.indexOf("\r") < 0, "no CR: " + JSON.stringify(all));
assertEq(withHeaders.statusText, "200 OK");

// HTTP errors are answers: status and the whole reason phrase.
eachCase([[404, "404 Not Found"], [500, "500 Internal Server Error"], [418, "418 I'm a Teapot"]], function (row) {
    var xhr = run("GET", base + "/status/" + row[0]);
    assertEq(xhr.status, row[0]);
    assertEq(xhr.statusText, row[1]);
    assertEq(xhr.seen, ["onloadstart", "onreadystatechange", "onload", "onloadend"]);
    assertEq(xhr.responseText, "status " + row[0]);
    assertEq(xhr.readyState, 4);
});

// A refused connection: onerror with the error object, then onloadend; readyState stays 1.
var refused = run("GET", "http://127.0.0.1:1/nothing", function (xhr) { xhr.responseType = "json"; });
assertEq(refused.seen, ["onloadstart", "onerror", "onloadend"]);
assertEq(refused.errorEvent.type, "error");
assert(refused.errorEvent.status === 0 || refused.errorEvent.status === -1, "status " + refused.errorEvent.status);
assertEq(typeof refused.errorEvent.errorBuffer, "string");
assertEq(refused.errorEvent.tag, "");
assertEq(refused.readyState, 1);
assertEq(refused.status, 0);
assertEq(refused.response, null);
// Only http and https.
assertEq(run("GET", "file:///etc/hostname").seen, ["onloadstart", "onerror", "onloadend"]);
assertEq(run("GET", "ftp://127.0.0.1:1/x").seen, ["onloadstart", "onerror", "onloadend"]);

// Redirects are followed; the last status line wins.
var redirected = run("GET", base + "/redirect");
assertEq(redirected.status, 200);
assertEq(redirected.statusText, "200 OK");
assertEq(echoOf(redirected).query, "from=redirect");

// gzip bodies are inflated only for the exact content-encoding "gzip".
assertEq(run("GET", base + "/gzip").responseText, "hello gzip");
eachCase(["GZIP", "deflate", "gzip, br"], function (encoding) {
    var xhr = run("GET", base + "/gzip?enc=" + encodeURIComponent(encoding), function (x) { x.responseType = "arraybuffer"; });
    var bytes = new Uint8Array(xhr.response);
    assertEq([bytes[0], bytes[1]], [0x1f, 0x8b], encoding + ": the raw bytes");
});

// ".json" at the end of the URL asks for JSON; every read parses again.
var json = run("GET", base + "/data.json");
assertEq(json.responseType, "json");
assertEq(json.response, {a: 1, b: [1, 2], c: "\u00e9"});
assert(json.response !== json.response, "two reads, two objects");
assertEq(run("GET", base + "/data.json?x=1").responseType, "text", "a query after .json");
var notJson = run("GET", base + "/notjson", function (xhr) { xhr.responseType = "json"; });
assertEq(notJson.response, "{not json", "not JSON gives the text");
assertEq(1 + 1, 2, "and leaves no error behind");

// arraybuffer.
var binary = run("GET", base + "/bytes", function (xhr) { xhr.responseType = "arraybuffer"; });
assert(binary.response instanceof ArrayBuffer, "an ArrayBuffer");
assertEq(binary.response.byteLength, 256);
var view = new Uint8Array(binary.response);
assertEq([view[0], view[1], view[255]], [0, 1, 255]);

// One request per open: a second send needs a new open.
var twice = run("GET", base + "/echo");
assertThrows(function () { twice.send(); }, "invalid call: MinXmlHttpRequest::send");
twice.open("POST", base + "/echo");
var again = false;
twice.onload = function () { again = true; };
twice.send("xy");
assert(__test.waitFor(function () { return again; }, 30000));
assertEq(JSON.parse(twice.responseText).length, 2);

// HTTPS: verified against the test CA; without it the peer is refused.
var tls = run("GET", secure + "/echo");
assertEq(echoOf(tls).method, "GET");
__test.setHttpCAFile("");
var untrusted = run("GET", secure + "/echo");
assertEq(untrusted.seen, ["onloadstart", "onerror", "onloadend"]);
assertEq(untrusted.status, 0);
__test.setHttpCAFile(env.CA_FILE);
assertEq(run("GET", secure + "/status/404").statusText, "404 Not Found");

// Not kept, a request's object outlives its native only as a shell.
var unkept = new XMLHttpRequest();
unkept.open("GET", base + "/echo");
var unkeptDone = false;
unkept.onload = function () { unkeptDone = unkept.status; };
unkept.send();
assert(__test.waitFor(function () { return unkeptDone; }, 30000));
assertEq(unkeptDone, 200, "read in its handler");
assertThrows(function () { return unkept.status; }, "Invalid getter call for property status");

kept.forEach(function (xhr) { xhr.release(); });
