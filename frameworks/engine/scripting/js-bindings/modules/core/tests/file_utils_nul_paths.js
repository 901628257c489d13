// cc.FileUtils refuses every path that holds a NUL character: the system would take the path only
// up to it, and so reach the file (or folder) named by its first part. That file stays as it was.
(function () {
var fu = cc.FileUtils.getInstance();
var tmp = __test.env.TMP + "/nul_paths";
fu.removeDirectory(tmp + "/");
assert(fu.createDirectory(tmp + "/inner"));
var victim = tmp + "/jsb.sqlite";
function reset() {
    assert(fu.writeStringToFile("the database", victim), "the file named before the NUL");
    assert(fu.writeStringToFile("inner file", tmp + "/inner/keep.txt"));
}
function untouched(what) {
    assertEq(fu.getStringFromFile(victim), "the database", what + ": the file before the NUL");
    assertEq(fu.getStringFromFile(tmp + "/inner/keep.txt"), "inner file", what + ": the folder before the NUL");
}
var bytes = new Uint8Array([1, 2, 3]);
var noMap = fu.getValueMapFromFile(tmp + "/missing.plist");  // what a file that is not there gives

__test.log();
eachCase([
    // [what, call, result expected]
    ["writeStringToFile", function () { return fu.writeStringToFile("x", victim + "\0.png"); }, false],
    ["writeDataToFile", function () { return fu.writeDataToFile(bytes, victim + "\0.png"); }, false],
    ["writeToFile", function () { return fu.writeToFile({a: 1}, victim + "\0.plist"); }, false],
    ["writeValueMapToFile", function () { return fu.writeValueMapToFile({a: 1}, victim + "\0.plist"); }, false],
    ["writeValueVectorToFile", function () { return fu.writeValueVectorToFile([1], victim + "\0.plist"); }, false],
    ["removeFile", function () { return fu.removeFile(victim + "\0.png"); }, false],
    ["renameFile", function () { return fu.renameFile(victim + "\0.png", tmp + "/moved"); }, false],
    ["renameFile to", function () { return fu.renameFile(tmp + "/inner/keep.txt", victim + "\0.png"); }, false],
    ["renameFile in folder", function () { return fu.renameFile(tmp, "jsb.sqlite\0.png", "moved"); }, false],
    ["removeDirectory", function () { return fu.removeDirectory(tmp + "/inner\0/x/"); }, false],
    ["createDirectory", function () { return fu.createDirectory(tmp + "/made\0/x"); }, false],
    ["isFileExist", function () { return fu.isFileExist(victim + "\0.png"); }, false],
    ["isDirectoryExist", function () { return fu.isDirectoryExist(tmp + "/inner\0.d"); }, false],
    ["getFileSize", function () { return fu.getFileSize(victim + "\0.png"); }, -1],
    ["getStringFromFile", function () { return fu.getStringFromFile(victim + "\0.png"); }, ""],
    ["getDataFromFile", function () { return fu.getDataFromFile(victim + "\0.png"); }, null],
    ["fullPathForFilename", function () { return fu.fullPathForFilename(victim + "\0.png"); }, ""],
    ["listFiles", function () { return fu.listFiles(tmp + "/inner\0/x"); }, []],
    ["getValueMapFromFile", function () { return fu.getValueMapFromFile(victim + "\0.plist"); }, noMap],
], function (row) {
    reset();
    assertEq(row[1](), row[2], row[0]);
    untouched(row[0]);
});
assertEq(fu.isDirectoryExist(tmp + "/made"), false, "no folder made from the part before the NUL");
assertEq(fu.isFileExist(tmp + "/moved"), false);
assert(__test.log().some(function (l) { return l === "FileUtils: a path holding a NUL character is refused"; }));

// The callback forms give the same answers.
var answers = [];
fu.removeFile(victim + "\0.png", function (ok) { answers.push(["removeFile", ok]); });
fu.writeStringToFile("x", victim + "\0.png", function (ok) { answers.push(["writeStringToFile", ok]); });
fu.removeDirectory(tmp + "/inner\0/x/", function (ok) { answers.push(["removeDirectory", ok]); });
assert(__test.waitFor(function () { return answers.length === 3; }, 30000), "the callbacks ran");
assertEq(answers, [["removeFile", false], ["writeStringToFile", false], ["removeDirectory", false]]);
untouched("callback forms");

// Paths without a NUL still work.
assert(fu.writeStringToFile("new", tmp + "/new.txt"));
assertEq(fu.getStringFromFile(tmp + "/new.txt"), "new");
assert(fu.removeDirectory(tmp + "/"));
})();
