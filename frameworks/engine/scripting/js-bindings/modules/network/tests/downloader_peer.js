// jsb.Downloader against the loopback HTTP peer: task objects, progress, errors, and files that stay
// inside the writable folder and take their name only when complete.
var env = __test.env;
var base = "http://127.0.0.1:" + env.HTTP_PORT;
var fu = cc.FileUtils.getInstance();
var scratch = env.TMP;
var root = scratch + "/writable";
fu.removeDirectory(scratch + "/");
assert(fu.createDirectory(root), "a writable folder");
var savedWritable = fu.getWritablePath();
fu.setWritablePath(root);

function logReported(fn) {
    __test.log();
    var error = assertThrows(fn);
    var lines = __test.log();
    return {message: String(error.message), logged: lines.some(function (l) { return l.indexOf("jsb: ERROR: File ") === 0; })};
}

// A downloader whose callbacks note what they get.
function noting(hints) {
    var d = hints === undefined ? new jsb.Downloader() : new jsb.Downloader(hints);
    d.progress = [];
    d.errors = [];
    d.successes = [];
    d.setOnTaskProgress(function (task, received, total, expected) { d.progress.push([task, received, total, expected]); });
    d.setOnTaskError(function (task, code, internal, text) { d.errors.push([task, code, internal, text, arguments.length]); });
    d.setOnFileTaskSuccess(function (task) { d.successes.push([task, arguments.length]); });
    return d;
}
function settled(d, count) {
    return __test.waitFor(function () { return d.errors.length + d.successes.length >= count; }, 30000);
}
function pattern(size) {
    var bytes = new Uint8Array(size);
    for (var i = 0; i < size; ++i) bytes[i] = i % 251;
    return bytes;
}
function sameBytes(buffer, expected) {
    if (!buffer) return false;
    var got = new Uint8Array(buffer);
    if (got.length !== expected.length) return false;
    for (var i = 0; i < got.length; ++i)
        if (got[i] !== expected[i]) return false;
    return true;
}

// The class.
assertEq(typeof jsb.Downloader, "function");
assertEq(jsb.Downloader.prototype._className, "Downloader");
assertEq(jsb.Downloader.prototype.__nativeObj, true);
assertEq(jsb.Downloader.prototype.__is_ref, false);
eachCase([["setOnTaskError", 1], ["setOnTaskProgress", 1], ["createDownloadFileTask", 2], ["setOnFileTaskSuccess", 1]],
         function (row) { assertEq(jsb.Downloader.prototype[row[0]].length, row[1], row[0]); });

// Constructing: nothing, or a hints object (missing fields keep their defaults).
assert(new jsb.Downloader() instanceof jsb.Downloader, "no hints");
assert(new jsb.Downloader({}) instanceof jsb.Downloader, "empty hints");
assert(new jsb.Downloader({countOfMaxProcessingTasks: 0, timeoutInSeconds: NaN}) instanceof jsb.Downloader, "odd hints");
eachCase([[5], ["hints"], [{}, 1], [{tempFileNameSuffix: {}}]], function (args) {
    var r = logReported(function () {
        if (args.length === 1) new jsb.Downloader(args[0]);
        else new jsb.Downloader(args[0], args[1]);
    });
    assertEq(r.message, "js_engine_network_Downloader_constructor : wrong number of arguments");
    assertEq(r.logged, false);
});

// Natives: counts, arguments, the object's native.
var d0 = new jsb.Downloader();
eachCase(["setOnTaskError", "setOnTaskProgress", "setOnFileTaskSuccess"], function (name) {
    var r = logReported(function () { d0[name](); });
    assertEq(r.message, "js_engine_network_Downloader_" + name + " : wrong number of arguments: 0, was expecting 1");
    assertEq(r.logged, false);
    r = logReported(function () { jsb.Downloader.prototype[name].call({}, function () {}); });
    assertEq(r.message, "js_engine_network_Downloader_" + name + " : Invalid Native Object");
    assertEq(r.logged, true);
});
assertEq(logReported(function () { d0.createDownloadFileTask(base); }).message,
         "js_engine_network_Downloader_createDownloadFileTask : wrong number of arguments: 1, was expecting 2");
assertEq(logReported(function () { d0.createDownloadFileTask(base, root + "/a", "id", 4); }).message,
         "js_engine_network_Downloader_createDownloadFileTask : wrong number of arguments: 4, was expecting 2");
var bad = logReported(function () { d0.createDownloadFileTask({}, root + "/a"); });
assertEq(bad.message, "js_engine_network_Downloader_createDownloadFileTask : Error processing arguments");
assertEq(bad.logged, true);

// A file task: its task object, progress as strings of digits, success with the task alone; the
// data goes to the temporary name and takes the final name only when complete.
var d = noting({countOfMaxProcessingTasks: 2, timeoutInSeconds: 20, tempFileNameSuffix: ".part"});
var path = root + "/files/data.bin";
// Half a second between parts: progress is reported in several calls and seen before the end
// however slowly frames come.
var url = base + "/file?size=60000&chunk=6000&delay=500";
var duringDownload = null;
d.setOnTaskProgress(function (task, received, total, expected) {
    d.progress.push([task, received, total, expected]);
    if (!duringDownload) duringDownload = {final: fu.isFileExist(path), temporary: fu.isFileExist(path + ".part")};
});
var task = d.createDownloadFileTask(url, path, "first");
assertEq(task, {identifier: "first", requestURL: url, storagePath: path});
assertEq(Object.keys(task), ["identifier", "requestURL", "storagePath"]);
assertEq(delete task.identifier, false, "permanent");
assert(settled(d, 1), "the download ended");
assertEq(d.errors, []);
assertEq(d.successes.length, 1);
assertEq(d.successes[0][0], {identifier: "first", requestURL: url, storagePath: path});
assertEq(d.successes[0][1], 1, "success gets the task alone");
assert(d.progress.length >= 2, "several reports: " + d.progress.length);
var last = 0;
d.progress.forEach(function (p) {
    assertEq(p[0].identifier, "first");
    p.slice(1).forEach(function (n) { assert(typeof n === "string" && /^[0-9]+$/.test(n), "digits: " + n); });
    assert(Number(p[2]) > last, "totals grow");
    last = Number(p[2]);
    assertEq(p[3], "60000");
});
assertEq(last, 60000);
assertEq(d.progress.reduce(function (sum, p) { return sum + Number(p[1]); }, 0), 60000, "the parts add up");
assertEq(duringDownload, {final: false, temporary: true}, "no partial file under the final name");
assert(sameBytes(__test.readFileBytes(path), pattern(60000)), "the file's bytes");
assertEq(fu.isFileExist(path + ".part"), false, "the temporary name is gone");

// Two more at once, one without an identifier; a relative path lies in the writable folder.
var relative = "second.bin";
var t2 = d.createDownloadFileTask(base + "/file?size=1000", relative);
assertEq(t2.identifier, "");
var t3 = d.createDownloadFileTask(base + "/file?size=0", root + "/empty.bin", "empty");
assert(settled(d, 3));
assertEq(d.errors, []);
assert(sameBytes(__test.readFileBytes(root + "/second.bin"), pattern(1000)));
assertEq(__test.readFileBytes(root + "/empty.bin").byteLength, 0);

// A 404: the error arguments (code, the HTTP status, a text); no file.
var e404 = noting();
e404.createDownloadFileTask(base + "/status/404", root + "/missing.bin", "missing");
assert(settled(e404, 1));
assertEq(e404.successes, []);
var err = e404.errors[0];
assertEq(err[0], {identifier: "missing", requestURL: base + "/status/404", storagePath: root + "/missing.bin"});
assertEq(err[1], -3, "an error of the transfer");
assertEq(err[2], 404);
assertEq(err[3], "the server answered with HTTP status 404");
assertEq(err[4], 4);
assertEq(fu.isFileExist(root + "/missing.bin"), false);
assertEq(fu.isFileExist(root + "/missing.bin.tmp"), false);

// A transfer cut short: an error, and neither the final nor the temporary file.
var cut = noting();
cut.createDownloadFileTask(base + "/truncated?size=8192", root + "/cut.bin");
assert(settled(cut, 1));
assertEq(cut.errors.length, 1);
assertEq(cut.errors[0][1], -3);
assertEq(fu.isFileExist(root + "/cut.bin"), false);
assertEq(fu.isFileExist(root + "/cut.bin.tmp"), false);

// Paths that leave the writable folder (by "..", absolutely, or through a link) are refused, and
// nothing is written outside.
var outside = scratch + "/outside";
assert(fu.createDirectory(outside));
assert(__test.symlink(outside, root + "/link"), "a link out of the folder");
var escapes = noting();
var escaping = [root + "/../outside/a.bin", "../outside/b.bin", outside + "/c.bin", root + "/link/d.bin",
                root + "/files/../../outside/e.bin", root, root + "/"];
escaping.forEach(function (p, i) { escapes.createDownloadFileTask(base + "/file?size=10", p, "escape" + i); });
assert(settled(escapes, escaping.length));
assertEq(escapes.successes, []);
escapes.errors.forEach(function (e) {
    assertEq(e[1], -1, e[0].storagePath);
    assertEq(e[3], "the storage path lies outside the writable folder");
});
assertEq(fu.listFiles(outside + "/").length, 0, "nothing outside: " + fu.listFiles(outside + "/"));
assertEq(fu.isFileExist(scratch + "/b.bin"), false);
// A link inside the folder that stays inside is followed.
assert(fu.createDirectory(root + "/real"));
assert(__test.symlink(root + "/real", root + "/inner"));
var inner = noting();
inner.createDownloadFileTask(base + "/file?size=5", root + "/inner/f.bin");
assert(settled(inner, 1));
assertEq(inner.errors, []);
assertEq(__test.readFileBytes(root + "/real/f.bin").byteLength, 5);

// Only http and https.
var schemes = noting();
["ftp://127.0.0.1:1/x", "file:///etc/hostname", "gopher://127.0.0.1/", "127.0.0.1:" + env.HTTP_PORT + "/file"].forEach(
    function (u) { schemes.createDownloadFileTask(u, root + "/scheme.bin"); });
assert(settled(schemes, 4));
schemes.errors.forEach(function (e) { assertEq(e[1], -1, e[0].requestURL); });
assertEq(fu.isFileExist(root + "/scheme.bin"), false);

// A callback set to anything but a function is removed; one that throws reports to the script log.
var quiet = noting();
quiet.setOnTaskProgress(null);
quiet.setOnFileTaskSuccess(function () {
    quiet.successes.push(1);
    throw new Error("success callback failed");
});
quiet.createDownloadFileTask(base + "/file?size=3000&chunk=1000&delay=10", root + "/quiet.bin");
assert(settled(quiet, 1));
assertEq(quiet.progress, [], "no progress callback any more");
assert(__test.scriptLog().indexOf("success callback failed") >= 0, __test.scriptLog());

// A downloader that goes (collected: no callback holds its object) cancels its tasks: no file. The
// peer takes 20 s to send the whole file, so a cancel that failed leaves it whole under its name.
(function () {
    var gone = new jsb.Downloader();
    gone.createDownloadFileTask(base + "/file?size=20000&chunk=1000&delay=1000", root + "/abandoned.bin");
})();
assert(__test.waitFor(function () { return fu.isFileExist(root + "/abandoned.bin.tmp"); }, 30000), "the download began");
__test.gc();
assert(__test.waitFor(function () { return !fu.isFileExist(root + "/abandoned.bin.tmp"); }, 60000), "the partial file went");
assertEq(fu.isFileExist(root + "/abandoned.bin"), false);
assertEq(fu.isFileExist(root + "/abandoned.bin.tmp"), false);

fu.setWritablePath(savedWritable);
