// Callback adaptors: a script function becomes an engine callback, kept while the engine keeps it.
var w = new gt.Widget();

var seen = [];
w.setCallback(function (v) { seen.push([v, this === w]); });
__test.gc();
w.fire(2.5);
assertEq(seen, [[2.5, true]], "called with the engine's argument and the call's this");
assertEq(w.hasCallback(), true);

// Anything but a function gives an empty callback, without an error.
eachCase([null, undefined, 5, {}, "f"], function (v) {
    w.setCallback(v);
    assertEq(w.hasCallback(), false);
});

// A callback that throws: its exception is reported, the engine carries on.
w.setCallback(function () { throw new Error("callback boom"); });
w.fire(1);
assert(__test.scriptLog().indexOf("callback boom") >= 0, "reported to the script log");

// The adaptor keeps its function (and what it holds) alive, and lets go when the engine drops it.
var proxies = __test.proxyCount();
(function () {
    var held = new gt.Plain();  // weak: lives only while something references it
    w.setCallback(function () { return held.getValue(); });
})();
__test.gc();
assertEq(__test.proxyCount(), proxies + 1, "kept by the engine's callback");
w.setCallback(null);
__test.gc();
assertEq(__test.proxyCount(), proxies, "released when the engine dropped the callback");

// A bool-returning callback: the engine receives ToBoolean of the function's result.
var kids = [new gt.Widget(), new gt.Widget(), new gt.Widget()];
w.addKids(kids);
var visited = 0;
assertEq(w.each(function (k) { visited++; return k === kids[1] ? "yes" : 0; }), true);
assertEq(visited, 2);
assertEq(w.each(function () { throw new Error("stop"); }), false, "a failed call gives false");
assertEq(w.getKids().length, 3);
assert(w.getKids()[2] === kids[2], "engine vectors come back as the bound objects");

