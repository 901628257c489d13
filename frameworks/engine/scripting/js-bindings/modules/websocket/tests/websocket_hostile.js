// WebSocket against a hostile peer on loopback (raw frames no server library would send): text
// arrives whole as UTF-8, and what breaks the protocol fails the socket: an error, then the close.
var base = "ws://127.0.0.1:" + __test.env.WS_HOSTILE_PORT;

function socket(route) {
    var ws = new WebSocket(base + route);
    ws.events = [];
    ws.messages = [];
    ws.onopen = function (e) { ws.events.push(e.type); };
    ws.onmessage = function (e) {
        ws.events.push(e.type);
        ws.messages.push(e.data);
    };
    ws.onerror = function (e) { ws.events.push(e.type); };
    ws.onclose = function (e) { ws.events.push(e.type); };
    return ws;
}
function closed(ws) {
    return __test.waitFor(function () { return ws.events.indexOf("close") >= 0; }, 60000);
}
// The close code the socket tagged tag sent, as the peer saw it.
function closeCodeSeen(tag) {
    var ws = socket("/closecode?of=" + tag);
    assert(closed(ws), "no answer about " + tag);
    return ws.messages[0];
}

// Zero bytes stay in the text, wherever they are; a leading one changes nothing of the decoding.
var nul = socket("/nul-text?id=nul");
assert(__test.waitFor(function () { return nul.messages.length >= 4 || nul.events.indexOf("close") >= 0; }, 60000));
assertEq(nul.messages, ["ab\u0000cd", "\u0000\u00e9\u4e2d", "\u0000", "after"]);
nul.close();
assert(closed(nul));
assertEq(nul.events, ["open", "message", "message", "message", "message", "close"]);

// A frame the server masked, a message over the cap: onerror, then onclose; text that is not
// UTF-8 closes the socket without onerror. Nothing the peer sent afterwards reaches onmessage.
eachCase([
    ["/bad-utf8", "1007", ["open", "close"]],
    ["/truncated-utf8", "1007", ["open", "close"]],
    ["/masked", "1002", ["open", "error", "close"]],
    ["/big?kind=text&size=68000000", "1009", ["open", "error", "close"]],
    ["/big?kind=binary&size=9223372036854775808", "1009", ["open", "error", "close"]],
], function (row) {
    var tag = "script" + row[0].replace(/[^a-z0-9]/g, "_");
    var ws = socket(row[0] + (row[0].indexOf("?") >= 0 ? "&" : "?") + "id=" + tag);
    assert(closed(ws), "closed");
    assertEq(ws.events, row[2]);
    assertEq(ws.messages, []);
    assertEq(closeCodeSeen(tag), row[1]);
});
