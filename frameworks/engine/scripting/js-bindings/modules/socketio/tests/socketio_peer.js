// SocketIO against the loopback socket.io 4 peer, plain and over TLS with the test CA.
var env = __test.env;
var plainUrl = "http://127.0.0.1:" + env.SIO_PORT;
var secureUrl = "https://127.0.0.1:" + env.SIOS_PORT;

// The names a client notes: what each handler got, in order.
var kEvents = ["connect", "disconnect", "error", "message", "echo", "greeting", "many", "object", "none", "needack",
               "binary"];
function client(args) {
    var sio = SocketIO.connect.apply(null, args);
    if (!sio) return sio;
    if (!sio.events) {
        sio.events = [];
        kEvents.forEach(function (name) {
            sio.on(name, function (data) { sio.events.push([name, data]); });
        });
    }
    return sio;
}
function waitEvent(sio, name, from) {
    var found = null;
    __test.waitFor(function () {
        for (var i = from || 0; i < sio.events.length; ++i) {
            if (sio.events[i][0] === name) {
                found = sio.events[i];
                return true;
            }
        }
        return false;
    }, 30000);
    assert(found, "no " + name + " event; got " + JSON.stringify(sio.events));
    return found[1];
}
// Emits and gives what the named answer carried.
function ask(sio, answer, args) {
    var from = sio.events.length;
    sio.emit.apply(sio, args);
    return waitEvent(sio, answer, from);
}

// The class itself.
assertThrows(function () { new SocketIO(); }, "SocketIO isn't meant to be instantiated, use SocketIO.connect() instead");
assertThrows(function () { SocketIO.connect(); }, "JSB SocketIO.connect: Wrong number of arguments");
assertThrows(function () { SocketIO.connect(plainUrl, 1, 2, 3); }, "JSB SocketIO.connect: Wrong number of arguments");
assertThrows(function () { SocketIO.connect({}); }, "Error processing arguments");
assertThrows(function () { SocketIO.close(1); }, "JSB SocketIO.close: Wrong number of arguments");
assertEq(SocketIO.close(), undefined);
assertEq(SocketIO.connect("ftp://127.0.0.1:1/"), null, "a URL that is refused gives null");
assertThrows(function () { SocketIO.prototype.emit.call({}, "a", "b"); }, "Invalid Native Object");
assertThrows(function () { return SocketIO.prototype.tag; }, "Invalid Native Object");

// Connecting: the connect handler gets null; one client (and one object) per URL.
var sio = client([plainUrl]);
assertEq(waitEvent(sio, "connect"), null);
assert(SocketIO.connect(plainUrl) === sio, "the same object for the same URL");
assert(SocketIO.connect(plainUrl + "/") === sio, "the root namespace either way");

// on: chained, and a later handler replaces the earlier one of its name.
var chained = sio.on("first", function () {}).on("second", function () {});
assert(chained === sio, "on gives its object");
var replacedCalls = [];
sio.on("greeting", function (d) { replacedCalls.push("old " + d); });
sio.on("greeting", function (d) {
    replacedCalls.push("new " + d);
    sio.events.push(["greeting", d]);
});
assertEq(ask(sio, "greeting", ["greet", ""]), "hello");
assertEq(replacedCalls, ["new hello"]);

// Payloads: a JSON object or array text goes as that value (not spliced), other text as a string;
// one string comes back as it is, anything else as its JSON text (several as an array).
eachCase([
    [["echo", "text"], "text"],
    [["echo", "{\"a\":1}"], "{\"a\":1}"],
    [["echo", " [1, 2] "], "[1,2]"],
    [["echo", "42"], "42"],
    [["echo", "{\"a\":1"], "{\"a\":1"],
    [["echo", "{\"a\":1} x"], "{\"a\":1} x"],
    [["echo", "\"],[\"evil"], "\"],[\"evil"],
    [["echo", "h\u00e9\u4e2d"], "h\u00e9\u4e2d"],
    [["echo", 5, true], "[\"5\",\"true\"]"],
    [["echo", "{\"k\":[1,{\"z\":null}]}", "s"], "[{\"k\":[1,{\"z\":null}]},\"s\"]"],
    [["many", ""], "[1,\"two\",{\"three\":3}]"],
    [["object", ""], "{\"a\":1}"],
    [["none", ""], null],
], function (row) { assertEq(ask(sio, row[0][0] === "echo" ? "echo" : row[0][0], row[0]), row[1]); });
// A client's send is the "message" event; the server's send comes back as one.
var from = sio.events.length;
sio.send("hi");
assertEq(waitEvent(sio, "message", from), "hi");
from = sio.events.length;
sio.send("{\"x\":[1]}", "more");
assertEq(waitEvent(sio, "message", from), "[{\"x\":[1]},\"more\"]");

// The Part's messages.
assertThrows(function () { sio.send(); }, "Wrong number of arguments");
assertThrows(function () { sio.send({}); }, "Error processing arguments");
assertThrows(function () { sio.emit("echo"); }, "JSB SocketIO.emit: Wrong number of arguments");
assertThrows(function () { sio.emit("echo", {}); }, "Error processing arguments");
assertThrows(function () { sio.on("x"); }, "JSB SocketIO.on: Wrong number of arguments");
assertThrows(function () { sio.on({}, function () {}); }, "Error processing arguments");
assertThrows(function () { sio.disconnect(1); }, "JSB SocketIO.disconnect: Wrong number of arguments");

// tag: text; a number gives its text, an object the empty text.
assertEq(sio.tag, "");
sio.tag = 12;
assertEq(sio.tag, "12");
sio.tag = "lobby";
assertEq(sio.tag, "lobby");
sio.tag = {};
assertEq(sio.tag, "");

// Binary packets are logged and ignored; an event that asks for an acknowledgement is delivered.
__test.log();
sio.emit("binary", "");
assertEq(ask(sio, "needack", ["askack", ""]), "x");
assertEq(ask(sio, "echo", ["echo", "after binary"]), "after binary");
var logged = __test.log().join("\n");
assert(logged.indexOf("SIOClient: a binary packet") >= 0, logged);
assert(logged.indexOf("asks for an acknowledgement") >= 0, logged);
assertEq(sio.events.filter(function (e) { return e[0] === "binary"; }).length, 0, "no binary event");

// A handler that throws: its error goes to the script log, later events still come.
sio.on("echo", function (d) {
    sio.events.push(["echo", d]);
    throw new Error("echo handler failed");
});
assertEq(ask(sio, "echo", ["echo", "one"]), "one");
assert(__test.scriptLog().indexOf("echo handler failed") >= 0, __test.scriptLog());
assertEq(ask(sio, "echo", ["echo", "two"]), "two");

// Heartbeat: the peer pings every 400 ms and gives up after 5 s without a pong (a busy machine may
// hold a frame back for a while).
__test.waitFor(function () { return false; }, 6000);
assertEq(ask(sio, "echo", ["echo", "still here"]), "still here");

// Namespaces: the URL's path; a refused namespace is an error.
var chat = client([plainUrl + "/chat"]);
assert(chat !== sio, "another namespace, another client");
assertEq(waitEvent(chat, "connect"), null);
assertEq(ask(chat, "echo", ["echo", "in chat"]), "in chat");
var privateRoom = client([plainUrl + "/private"]);
assertEq(waitEvent(privateRoom, "error"), "not allowed");
assertEq(privateRoom.events.filter(function (e) { return e[0] === "connect"; }).length, 0);

// Disconnecting: the handler runs, then the object has no client any more.
var count = sio.events.length;
sio.disconnect();
assertEq(waitEvent(sio, "disconnect", count), null);
assertThrows(function () { sio.emit("echo", "late"); }, "Invalid Native Object");
assertThrows(function () { return sio.tag; }, "Invalid Native Object");
// A new connect to the URL makes a new client.
var again = client([plainUrl]);
assert(again !== sio, "a new client after the disconnect");
assertEq(waitEvent(again, "connect"), null);
// The server ends it.
again.emit("bye", "");
assertEq(waitEvent(again, "disconnect"), null);
chat.disconnect();
waitEvent(chat, "disconnect");

// TLS: the CA file as second argument, or as third when the second is something else.
eachCase([[secureUrl, env.CA_FILE], [secureUrl + "/chat", {options: 1}, env.CA_FILE]], function (args) {
    var s = client(args);
    assertEq(waitEvent(s, "connect"), null);
    assertEq(ask(s, "echo", ["echo", "over tls"]), "over tls");
    s.disconnect();
    waitEvent(s, "disconnect");
});
// Without the CA (an options object is no CA file) the peer is not trusted.
eachCase([[secureUrl], [secureUrl, {ca: env.CA_FILE}]], function (args) {
    var s = client(args);
    assertEq(typeof waitEvent(s, "error"), "string");
    assertEq(s.events.filter(function (e) { return e[0] === "connect"; }).length, 0);
});
// Nothing listens.
var nobody = client(["http://127.0.0.1:1"]);
assertEq(typeof waitEvent(nobody, "error"), "string");
