// Natives that fail without a message (the define CLASS names the case) end the running script
// without an exception: nothing after them runs, not even finally.
var xhr = new XMLHttpRequest();
xhr.open("POST", "http://127.0.0.1:1/never");
var cases = {
    "send-number": function () { xhr.send(5); },
    "send-boolean": function () { xhr.send(true); },
    "send-object": function () { xhr.send({}); },
    "header-one-argument": function () { xhr.setRequestHeader("X-A"); },
    "response-header-none": function () { xhr.getResponseHeader(); },
    "response-header-number": function () { xhr.getResponseHeader(5); },
};
var run = cases[__test.env.CLASS];
if (!run) throw new Error("no class " + __test.env.CLASS);
var reached = false;
try {
    run();
    reached = true;
} finally {
    reached = "finally";
}
throw new Error("not reached: " + reached);
