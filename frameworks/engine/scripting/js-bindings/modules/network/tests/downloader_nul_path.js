// jsb.Downloader against the loopback HTTP peer: a storage path or URL holding a NUL character is
// refused through the error callback, and the file its first part names (the local-storage
// database here) keeps its bytes; a path without one downloads as before.
var env = __test.env;
var base = "http://127.0.0.1:" + env.HTTP_PORT;
var fu = cc.FileUtils.getInstance();
var scratch = env.TMP;
var root = scratch + "/writable";
fu.removeDirectory(scratch + "/");
assert(fu.createDirectory(root), "a writable folder");
var savedWritable = fu.getWritablePath();
fu.setWritablePath(root);

var database = root + "/jsb.sqlite";
assert(fu.writeStringToFile("the database", database));

var d = new jsb.Downloader();
var errors = [], successes = [];
d.setOnTaskError(function (task, code, internal, text) { errors.push([task.identifier, code, text]); });
d.setOnFileTaskSuccess(function (task) { successes.push(task.identifier); });

var refused = [
    ["absolute", base + "/file?size=4096", root + "/jsb.sqlite\0.png", "the storage path holds a NUL character"],
    ["relative", base + "/file?size=4096", "jsb.sqlite\0.png", "the storage path holds a NUL character"],
    ["in a folder", base + "/file?size=4096", root + "/sub\0/../jsb.sqlite", "the storage path holds a NUL character"],
    ["url", base + "/file?size=4096\0/other", root + "/other.bin", "the URL holds a NUL character"],
];
refused.forEach(function (row) {
    var task = d.createDownloadFileTask(row[1], row[2], row[0]);
    assertEq(task.storagePath, row[2], "the task object keeps the path as given");
});
// A download that goes through afterwards: once it is done, the refused ones have long reported.
d.createDownloadFileTask(base + "/file?size=100", root + "/fine.bin", "fine");
assert(__test.waitFor(function () { return errors.length + successes.length >= refused.length + 1; }, 30000),
       "every task ended");
assertEq(successes, ["fine"]);
eachCase(refused, function (row) {
    var got = errors.filter(function (e) { return e[0] === row[0]; });
    assertEq(got, [[row[0], -1, row[3]]]);
});
assertEq(fu.getStringFromFile(database), "the database", "the database keeps its bytes");
eachCase(["/jsb.sqlite.tmp", "/sub", "/other.bin", "/other.bin.tmp"], function (name) {
    assertEq(__test.fileExists(root + name), false, name);
});
assertEq(__test.readFileBytes(root + "/fine.bin").byteLength, 100);

fu.setWritablePath(savedWritable);
