// WebSocket against the loopback ws peer, plain and over TLS with the test CA. No scene runs here:
// sockets still tell their scripts when they close, and let go of their natives.
var env = __test.env;
var plainUrl = "ws://127.0.0.1:" + env.WS_PORT + "/";
var secureUrl = "wss://127.0.0.1:" + env.WSS_PORT + "/";
assertEq(cc.Director.getInstance().getRunningScene(), null);

// A socket whose handlers note every event; open() waits until it opened or closed.
function socket(args) {
    var ws = new (Function.prototype.bind.apply(WebSocket, [null].concat(args)))();
    ws.events = [];
    ws.messages = [];
    ws.onopen = function (e) { ws.events.push(e.type); };
    ws.onmessage = function (e) {
        ws.events.push(e.type);
        ws.messages.push(e.data);
    };
    ws.onerror = function (e) {
        ws.events.push(e.type);
        ws.errorKeys = Object.keys(e);
    };
    ws.onclose = function (e) { ws.events.push(e.type); };
    return ws;
}
function open(args) {
    var ws = socket(args);
    assert(__test.waitFor(function () { return ws.events.length > 0; }, 30000), "no event from " + args[0]);
    return ws;
}
function closed(ws) {
    return __test.waitFor(function () { return ws.events.indexOf("close") >= 0; }, 30000);
}
// Sends and waits for the next message.
function exchange(ws, data) {
    var count = ws.messages.length;
    ws.send(data);
    assert(__test.waitFor(function () { return ws.messages.length > count; }, 30000), "no answer to " + data);
    return ws.messages[count];
}

// The constants, read-only.
eachCase([["CONNECTING", 0], ["OPEN", 1], ["CLOSING", 2], ["CLOSED", 3]], function (row) {
    assertEq(WebSocket[row[0]], row[1]);
});
WebSocket.OPEN = 7;
assertEq(WebSocket.OPEN, 1);

// Construction errors.
assertThrows(function () { new WebSocket(); }, "wrong number of arguments: 0, was expecting 1");
assertThrows(function () { new WebSocket(plainUrl, [], "", 4); }, "wrong number of arguments: 4, was expecting 1");
assertThrows(function () { new WebSocket(plainUrl, {protocol: "x"}); }, "Object must be an array");
assertThrows(function () { new WebSocket({}); }, "Error processing arguments");
assertThrows(function () { new WebSocket(plainUrl, [{}]); }, "Error processing arguments");

// url and URL are the first argument itself, read-only; protocol is empty until the socket opens.
var ws = socket([plainUrl]);
assertEq(ws.url, plainUrl);
assertEq(ws.URL, plainUrl);
ws.url = "changed";
assertEq(ws.url, plainUrl);
assertEq(ws.protocol, "");
assertEq(ws.readyState, WebSocket.CONNECTING);
assert(__test.waitFor(function () { return ws.events.length > 0; }, 30000));
assertEq(ws.events, ["open"]);
assertEq(ws.readyState, WebSocket.OPEN);

// Text, binary, the bytes a view shows, an object's empty binary frame, empty frames.
assertEq(exchange(ws, "hello \u00e9\u4e2d"), "hello \u00e9\u4e2d");
assertEq(exchange(ws, ""), "");
var buffer = new Uint8Array([1, 2, 3, 4, 5]).buffer;
var echoed = exchange(ws, buffer);
assert(echoed instanceof ArrayBuffer, "binary comes back binary");
assertEq(Array.from(new Uint8Array(echoed)), [1, 2, 3, 4, 5]);
assertEq(Array.from(new Uint8Array(exchange(ws, new Uint8Array(buffer, 1, 2)))), [2, 3], "only the viewed bytes");
assertEq(Array.from(new Uint8Array(exchange(ws, new DataView(buffer, 3)))), [4, 5]);
assertEq(exchange(ws, {some: "object"}).byteLength, 0, "an object is an empty binary frame");
assertEq(exchange(ws, "cmd:empty-text"), "");
var emptyBinary = exchange(ws, "cmd:empty-binary");
assert(emptyBinary instanceof ArrayBuffer, "an empty binary message");
assertEq(emptyBinary.byteLength, 0);
var nul = exchange(ws, "cmd:nul-text");
assertEq(nul.length, 3, "a text starting with a zero byte: every byte");
assertEq(nul, "\u0000AB");
var big = new Array(200001).join("x");
assertEq(exchange(ws, big).length, 200000);
var bigBinary = new Uint8Array(300000);
for (var i = 0; i < bigBinary.length; ++i) bigBinary[i] = i & 0xff;
var bigEcho = new Uint8Array(exchange(ws, bigBinary));
assertEq(bigEcho.length, 300000);
assertEq([bigEcho[0], bigEcho[255], bigEcho[256], bigEcho[299999]], [0, 255, 0, 299999 & 0xff]);

// Unsupported data and counts.
eachCase([5, true, null, undefined], function (data) {
    assertThrows(function () { ws.send(data); }, "data type to be sent is unsupported.");
});
assertThrows(function () { ws.send(); }, "wrong number of arguments: 0, was expecting 1");
assertThrows(function () { ws.send("a", "b"); }, "wrong number of arguments: 2, was expecting 1");
assertThrows(function () { ws.close(1000); }, "wrong number of arguments: 1, was expecting 0");

// A handler that throws: its error goes to the script log, the next events still come.
ws.onmessage = function (e) {
    ws.messages.push(e.data);
    throw new Error("message handler failed");
};
assertEq(exchange(ws, "one"), "one");
assert(__test.scriptLog().indexOf("message handler failed") >= 0, __test.scriptLog());
assertEq(exchange(ws, "two"), "two");

// close: CLOSING at once, onclose later; then the object has no socket any more.
ws.close();
assertEq(ws.readyState, WebSocket.CLOSING);
assert(closed(ws), "closed");
assertThrows(function () { ws.send("late"); }, "Invalid Native Object");
assertThrows(function () { return ws.readyState; }, "Invalid Native Object");
assertThrows(function () { ws.close(); }, "Invalid Native Object");
assertThrows(function () { WebSocket.prototype.send.call({}, "x"); }, "Invalid Native Object");

// The server closing.
var byServer = open([plainUrl]);
byServer.send("cmd:close");
assert(closed(byServer));
assertEq(byServer.events, ["open", "close"]);

// A text that is not UTF-8 closes the socket without onmessage.
var invalid = open([plainUrl]);
invalid.send("cmd:invalid-utf8");
assert(closed(invalid));
assertEq(invalid.events, ["open", "close"]);
assertEq(invalid.messages, []);

// Subprotocols: a string offers one, an array several in order; the server picks the first.
eachCase([
    [["echo"], "echo"],
    [[["chat", "superchat"]], "chat"],
    [[5], ""],
    [[[]], ""],
], function (row) {
    var p = open([plainUrl].concat(row[0]));
    assertEq(p.events, ["open"]);
    assertEq(p.protocol, row[1]);
    assertEq(exchange(p, "cmd:protocol"), row[1]);
    p.close();
    assert(closed(p));
});

// wss: verified against the CA given; without one the system's store does not know the peer.
var secure = open([secureUrl, [], env.CA_FILE]);
assertEq(secure.events, ["open"]);
assertEq(exchange(secure, "over tls"), "over tls");
secure.close();
assert(closed(secure));
var untrusted = open([secureUrl]);
assert(closed(untrusted));
assertEq(untrusted.events, ["error", "close"]);
assertEq(untrusted.errorKeys, ["type"]);

// Failures to connect: an error, then the close.
eachCase([["ws://127.0.0.1:1/"], ["http://127.0.0.1:" + env.HTTP_PORT + "/"], [12345], ["wss://127.0.0.1:" + env.WS_PORT + "/", [], env.CA_FILE]],
         function (args) {
             var s = socket(args);
             assertEq(s.url, args[0]);
             assert(closed(s), "closed");
             assertEq(s.events, ["error", "close"]);
         });
