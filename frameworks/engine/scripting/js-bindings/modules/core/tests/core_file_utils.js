// cc.FileUtils: resolution through search paths, resolution orders and the lookup dictionary;
// text, value maps and value vectors written and read back; files and folders; the callback forms,
// which call back later on the engine thread; bad paths and unreadable files.
(function () {
var fu = cc.FileUtils.getInstance();
assert(fu === cc.FileUtils.getInstance(), "one object while it lives");
__test.gc();
assert(fu === cc.FileUtils.getInstance(), "and after a collection");
assertEq(cc.FileUtils.prototype.__is_ref, false);
cc.FileUtils.setDelegate(fu);  // handing back the instance changes nothing
assert(cc.FileUtils.getInstance() === fu);
assert(fu.getSearchPaths().length > 0, "the instance still works");

var savedPaths = fu.getOriginalSearchPaths().slice(), savedOrder = fu.getSearchResolutionsOrder().slice();
var tmp = __test.env.TMP + "/file_utils";
fu.removeDirectory(tmp + "/");
assert(fu.createDirectory(tmp + "/res/a/hd"));
var A = tmp + "/res/a/", B = tmp + "/res/b/", C = tmp + "/res/c/";
fu.createDirectory(B);
fu.createDirectory(C);
fu.createDirectory(A + "sub");
[[A + "img.png", "a"], [A + "hd/img.png", "a-hd"], [B + "img.png", "b"], [B + "only_b.txt", "only b"],
 [A + "sub/deep.txt", "deep"], [C + "img.png", "c"]].forEach(function (f) {
    assert(fu.writeStringToFile(f[1], f[0]), "wrote " + f[0]);
});

// Resolution: search paths in order, and within each the resolution folders in order.
eachCase([
    [[A, B], ["hd"], "img.png", A + "hd/img.png"],
    [[A, B], [""], "img.png", A + "img.png"],
    [[B, A], ["hd"], "img.png", B + "img.png"],
    [[A, B], ["hd"], "only_b.txt", B + "only_b.txt"],
    [[A, B], ["hd"], "sub/deep.txt", A + "sub/deep.txt"],
    [[A, B], ["hd"], "missing.txt", ""],
    [[A, B], ["hd"], "", ""],
    [[A, B], ["hd"], B + "img.png", B + "img.png"],
    [[A.slice(0, -1), B], [""], "img.png", A + "img.png"],
], function (row) {
    fu.setSearchPaths(row[0]);
    fu.setSearchResolutionsOrder(row[1]);
    assertEq(fu.fullPathForFilename(row[2]), row[3]);
});
fu.setSearchPaths([A, B]);
fu.setSearchResolutionsOrder([""]);
fu.addSearchPath(C, true);
assertEq(fu.fullPathForFilename("img.png"), C + "img.png", "a path added in front is searched first");
fu.setSearchPaths([A, B]);
fu.addSearchPath(C);
assertEq(fu.getOriginalSearchPaths().slice(-1)[0], C, "without the flag a path goes to the end");
assertEq(fu.fullPathForFilename("img.png"), A + "img.png");
fu.addSearchResolutionsOrder("hd", 1);
assertEq(fu.getSearchResolutionsOrder()[0], "hd/");
assertEq(fu.fullPathForFilename("img.png"), A + "hd/img.png", "the order added in front applies");
assertThrows(function () { fu.addSearchPath(); }, "js_engine_FileUtils_addSearchPath : wrong number of arguments: 0, was expecting 1");
assertThrows(function () { fu.addSearchPath({}); }, "js_engine_FileUtils_addSearchPath : Error processing arguments");
assertThrows(function () { fu.addSearchResolutionsOrder("a", 1, 2); },
             "js_engine_FileUtils_addSearchResolutionsOrder : wrong number of arguments: 3, was expecting 1");
// The hand-written setSearchPaths (which replaces the generated one) skips elements that are no
// strings; anything but an array is refused by its array reader.
var pathsBefore = fu.getSearchPaths().slice();
fu.setSearchPaths([A, 5]);
assertEq(fu.getSearchPaths()[0], A);
assertThrows(function () { fu.setSearchPaths(5); }, "Object must be an array");
fu.setSearchPaths(pathsBefore);

// The lookup dictionary maps requested names to stored names.
fu.setSearchResolutionsOrder([""]);
assert(fu.writeValueMapToFile({metadata: {version: 1}, filenames: {"alias.png": "img.png"}}, tmp + "/lookup.plist"));
fu.loadFilenameLookup(tmp + "/lookup.plist");
assertEq(fu.getNewFilename("alias.png"), "img.png");
assertEq(fu.fullPathForFilename("alias.png"), A + "img.png");
fu.writeValueMapToFile({metadata: {version: 1}, filenames: {}}, tmp + "/empty_lookup.plist");
fu.loadFilenameLookup(tmp + "/empty_lookup.plist");
assertEq(fu.fullPathForFilename("alias.png"), "");

// Text, sizes, existence.
assertEq(fu.getStringFromFile("sub/deep.txt"), "deep");
assertEq(fu.getFileSize(B + "only_b.txt"), 6);
assertEq(fu.getFileSize("only_b.txt"), 6);
assert(fu.isFileExist("only_b.txt"));
assert(!fu.isFileExist(B + "nothing"));
assert(fu.isDirectoryExist(A + "hd"));
assert(fu.isAbsolutePath(A) && !fu.isAbsolutePath("a/b"));
assertEq(fu.getFileExtension("x/Photo.JPG"), ".jpg");
assertEq(fu.getFileExtension("dir.d/file"), "");
assertEq(fu.fullPathFromRelativeFile("b.png", "/x/y/a.plist"), "/x/y/b.png");
assertEq(fu.getSuitableFOpen("caf\u00e9.txt"), "caf\u00e9.txt");
assertEq(fu.listFiles(A), [A + "hd/", A + "img.png", A + "sub/"]);
fu.listFilesRecursively(A, null);  // no list to fill: nothing happens
assertThrows(function () { fu.listFilesRecursively(A, 5); },
             "js_engine_FileUtils_listFilesRecursively : Error processing arguments");
assertThrows(function () { fu.listFilesRecursively(A, {}); }, "Invalid Native Object");

// Renaming: full paths, or a folder and two names (names do not leave the folder).
assert(fu.renameFile(B + "only_b.txt", B + "renamed.txt"));
assert(fu.isFileExist(B + "renamed.txt") && !fu.isFileExist(B + "only_b.txt"));
assert(fu.renameFile(B, "renamed.txt", "back.txt"));
assert(fu.isFileExist(B + "back.txt"));
assert(!fu.renameFile(B, "back.txt", "../escaped.txt"), "a name with a folder is refused");
assert(fu.renameFile(B, "back.txt", 5), "two strings and a number: the three-string form");
assert(fu.isFileExist(B + "5"));
assertThrows(function () { fu.renameFile({}, "a", "b"); }, "js_engine_FileUtils_renameFile : wrong number of arguments");

// Maps come back as objects whose keys are the map's (an empty array with named properties, as
// the value conversions make them): compare by content, an empty map and an empty array alike.
function norm(v) {
    if (v === null || typeof v !== "object") return v;
    var keys = Object.keys(v);
    if (keys.length === 0) return "<empty>";
    if (Array.isArray(v) && v.length === keys.length) return v.map(norm);
    var out = {};
    keys.sort().forEach(function (k) { out[k] = norm(v[k]); });
    return out;
}
function sameContent(actual, expected, what) { assertEq(norm(actual), norm(expected), what); }

// Value maps and vectors written and read back.
var map = {name: "hero", level: 12, ratio: 0.1, pi: 3.141592653589793, alive: true, dead: false,
           tags: ["a", "b <&> c"], nested: {deep: {x: -7}}, empty: {}, none: []};
assert(fu.writeValueMapToFile(map, tmp + "/map.plist"));
sameContent(fu.getValueMapFromFile(tmp + "/map.plist"), map);
assert(fu.writeToFile({k: "v"}, tmp + "/tofile.plist"));
sameContent(fu.getValueMapFromFile(tmp + "/tofile.plist"), {k: "v"});
var vec = [1, "two", 3.5, [4, {five: 5}], true];
assert(fu.writeValueVectorToFile(vec, tmp + "/vec.plist"));
sameContent(fu.getValueVectorFromFile(tmp + "/vec.plist"), vec);
var text = fu.getStringFromFile(tmp + "/tofile.plist");
sameContent(fu.getValueMapFromData(text, text.length), {k: "v"});
assertThrows(function () { fu.getValueMapFromData(text, text.length + 1); },
             "js_engine_FileUtils_getValueMapFromData : Error processing arguments");
sameContent(fu.getValueMapFromData(text, 10), {}, "a cut text is no property list");

// Bad paths and unreadable files: the engine's results, no failure.
assert(fu.writeStringToFile("<plist><dict><key>a</key>", tmp + "/broken.plist"));
eachCase([
    ["string of a folder", fu.getStringFromFile(A), ""],
    ["string of a missing file", fu.getStringFromFile(tmp + "/missing"), ""],
    ["map of a missing file", fu.getValueMapFromFile(tmp + "/missing.plist"), {}],
    ["map of a broken file", fu.getValueMapFromFile(tmp + "/broken.plist"), {}],
    ["map of a folder", fu.getValueMapFromFile(A), {}],
    ["vector of a map file", fu.getValueVectorFromFile(tmp + "/map.plist"), []],
    ["size of a missing file", fu.getFileSize(tmp + "/missing"), -1],
    ["write into a missing folder", fu.writeStringToFile("x", tmp + "/no/such/dir/f.txt"), false],
    ["map into a missing folder", fu.writeValueMapToFile({a: 1}, tmp + "/no/such/dir/f.plist"), false],
    ["remove a missing file", fu.removeFile(tmp + "/missing"), false],
    ["remove a missing folder", fu.removeDirectory(tmp + "/missing/"), false],
    ["folder under a file", fu.createDirectory(A + "img.png/sub"), false],
    ["list a missing folder", fu.listFiles(tmp + "/missing/"), []],
    ["rename a missing file", fu.renameFile(tmp + "/missing", tmp + "/other"), false],
    ["exists: empty name", fu.isFileExist(""), false],
], function (row) { sameContent(row[1], row[2]); });

// Callback forms: undefined at once; the callback runs later, on the engine thread, in order.
var got = [];
function cb(tag) {
    return function (v) { got.push([tag, v, __test.onMainThread(), this === fu]); };
}
function settle(count) {
    // Only a guard against a hang: writes are synced to disk, which can be slow on a busy machine.
    var until = Date.now() + 60000;
    while (got.length < count && Date.now() < until) __test.step(0);
    assertEq(got.length, count, "callbacks delivered");
}
eachCase([
    fu.writeStringToFile("async text", tmp + "/async.txt", cb("write")),
    fu.isFileExist(tmp + "/async.txt", cb("exists")),
    fu.getStringFromFile(tmp + "/async.txt", cb("read")),
    fu.getFileSize(tmp + "/async.txt", cb("size")),
    fu.createDirectory(tmp + "/async_dir/x", cb("mkdir")),
    fu.isDirectoryExist(tmp + "/async_dir/x", cb("isdir")),
    fu.writeValueMapToFile({a: [1, 2]}, tmp + "/async.plist", cb("map")),
    fu.writeValueVectorToFile([{b: "c"}], tmp + "/async_vec.plist", cb("vector")),
    fu.renameFile(tmp + "/async.txt", tmp + "/async2.txt", cb("rename2")),
    fu.renameFile(tmp + "/", "async2.txt", "async3.txt", cb("rename3")),
    fu.removeFile(tmp + "/async3.txt", cb("rm")),
    fu.removeDirectory(tmp + "/async_dir/", cb("rmdir")),
    fu.getStringFromFile(tmp + "/missing", cb("read missing")),
], function (r) { assertEq(r, undefined); });
assertEq(got, [], "nothing is called back before the engine's next pass");
settle(13);
assertEq(got.map(function (g) { return [g[0], g[1]]; }), [
    ["write", true], ["exists", true], ["read", "async text"], ["size", 10], ["mkdir", true], ["isdir", true],
    ["map", true], ["vector", true], ["rename2", true], ["rename3", true], ["rm", true], ["rmdir", true],
    ["read missing", ""]]);
assert(got.every(function (g) { return g[2] && g[3]; }), "on the engine thread, with the file utilities as this");
sameContent(fu.getValueMapFromFile(tmp + "/async.plist"), {a: [1, 2]});
sameContent(fu.getValueVectorFromFile(tmp + "/async_vec.plist"), [{b: "c"}]);

// A non-function callback: the work is done and nothing is called back.
got = [];
assertEq(fu.isFileExist(tmp + "/map.plist", "not a function"), undefined);
assertEq(fu.writeStringToFile("silent", tmp + "/silent.txt", null), undefined);
var thrower = 0;
fu.isFileExist(tmp + "/map.plist", function () { ++thrower; throw new Error("callback boom"); });
fu.isFileExist(tmp + "/map.plist", cb("after"));
settle(1);
assertEq(thrower, 1, "a throwing callback is reported; the next one still runs");
assertEq(fu.getStringFromFile(tmp + "/silent.txt"), "silent");

// Forms that no argument list fits.
eachCase([
    [function () { fu.isFileExist({}); }, "js_engine_FileUtils_isFileExist : wrong number of arguments"],
    [function () { fu.isFileExist(); }, "js_engine_FileUtils_isFileExist : wrong number of arguments"],
    [function () { fu.getStringFromFile(function () {}); }, "js_engine_FileUtils_getStringFromFile : wrong number of arguments"],
    [function () { fu.writeValueMapToFile(5, "x"); }, "js_engine_FileUtils_writeValueMapToFile : wrong number of arguments"],
    [function () { fu.writeValueVectorToFile({}, "x"); }, "js_engine_FileUtils_writeValueVectorToFile : wrong number of arguments"],
    [function () { cc.FileUtils.getInstance(1); }, "js_engine_FileUtils_getInstance : wrong number of arguments"],
    [function () { cc.FileUtils.setDelegate(); }, "js_engine_FileUtils_setDelegate : wrong number of arguments"],
    [function () { cc.FileUtils.setDelegate(5); }, "js_engine_FileUtils_setDelegate : Error processing arguments"],
    [function () { cc.FileUtils.setDelegate({}); }, "Invalid Native Object"],
    [function () { cc.FileUtils.prototype.getWritablePath.call({}); }, "js_engine_FileUtils_getWritablePath : Invalid Native Object"],
], function (row) { assertThrows(row[0], row[1]); });

// Writable path and the popup flag.
var writable = fu.getWritablePath();
fu.setWritablePath(tmp);
assertEq(fu.getWritablePath(), tmp + "/");
fu.setWritablePath(writable);
fu.setPopupNotify(false);
assert(!fu.isPopupNotify());
fu.setPopupNotify(true);

fu.setSearchPaths(savedPaths);
fu.setSearchResolutionsOrder(savedOrder);
fu.purgeCachedEntries();
assert(fu.removeDirectory(tmp + "/"));
assert(!fu.isDirectoryExist(tmp));

// The instance's object holds no root: once unreachable it is collected and its proxy goes with
// it; a later getInstance makes a new one for the same instance.
var proxies = __test.proxyCount();
fu = null;
__test.gc();
assertEq(__test.proxyCount(), proxies - 1, "the collected object's proxy is dropped");
assert(cc.FileUtils.getInstance().getWritablePath() === writable, "a new object for the same instance");
__test.gc();
})();
