// The assets manager against the update servers of hostile_update_peer.py: nesting that would
// exhaust the stack, manifests and files that never end, archives that take over files the last
// version listed, a kept update that the shipped game outgrew, and a huge update whose assets all
// fail at once.
var env = __test.env;
var base = "http://127.0.0.1:" + env.PORT;
var root = env.TMP + "/run-" + Date.now();
var fu = cc.FileUtils.getInstance();
var director = cc.director || cc.Director.getInstance();
var dispatcher = director.getEventDispatcher();
var C = {NO_LOCAL: 0, ERROR_DOWNLOAD_MANIFEST: 1, ERROR_PARSE_MANIFEST: 2, NEW_VERSION: 3, UP_TO_DATE: 4,
         PROGRESSION: 5, ASSET_UPDATED: 6, ERROR_UPDATING: 7, FINISHED: 8, FAILED: 9, ERROR_DECOMPRESS: 10};
var END = [C.NO_LOCAL, C.NEW_VERSION, C.ERROR_DOWNLOAD_MANIFEST, C.ERROR_PARSE_MANIFEST, C.UP_TO_DATE, C.FINISHED, C.FAILED];
var ENDLESS_BYTES = 128 * 1024 * 1024;

function localManifest(name, prefix, version) {
    var path = root + "/" + name + ".manifest";
    __test.writeFile(path, JSON.stringify({
        packageUrl: base + "/" + prefix + "/files/",
        remoteManifestUrl: base + "/" + prefix + "/project.manifest",
        remoteVersionUrl: base + "/" + prefix + "/version.manifest",
        version: version, assets: {}, searchPaths: []}));
    return path;
}
function text(path) {
    var bytes = __test.readFileBytes(path);
    return bytes === null ? null : String.fromCharCode.apply(null, new Uint8Array(bytes));
}
function manager(manifest, storage) {
    var m = new cc.AssetsManager(manifest, storage);
    m.retain();
    return m;
}
// Runs one step of a manager until an end event; each event notes the frame it came in.
function run(am, step, ends) {
    var events = [];
    var listener = cc.EventListenerAssetsManager.create(am, function (e) {
        events.push({code: e.getEventCode(), id: e.getAssetId(), message: e.getMessage(), curle: e.getCURLECode(),
                     frame: director.getTotalFrames()});
    });
    dispatcher.addEventListenerWithFixedPriority(listener, 1);
    am[step]();
    var done = __test.waitFor(function () {
        return events.some(function (e) { return ends.indexOf(e.code) >= 0; });
    }, 60000);
    dispatcher.removeListener(listener);
    assert(done, step + " ended: " + JSON.stringify(events.slice(0, 20)));
    return events;
}
function codesOf(events, code) { return events.filter(function (e) { return e.code === code; }); }
function lastCode(events) { return events[events.length - 1].code; }
function serverStats(prefix) {
    var xhr = new XMLHttpRequest();
    var answer = null;
    xhr.onloadend = function () { answer = xhr.status === 200 ? JSON.parse(xhr.responseText) : {status: xhr.status}; };
    xhr.open("GET", base + "/stats/" + prefix);
    xhr.send();
    assert(__test.waitFor(function () { return answer !== null; }, 30000), "stats of " + prefix);
    return answer;
}

// A version file or manifest of a million nested arrays (or deeply nested objects) is refused like
// any text that is no manifest; a refused version file leaves the decision to the manifest.
eachCase([["deep", C.ERROR_PARSE_MANIFEST, false], ["deepver", C.NEW_VERSION, true], ["deepobj", C.ERROR_PARSE_MANIFEST, false]],
         function (row) {
    var am = manager(localManifest(row[0], row[0], "1.0.0"), root + "/" + row[0]);
    var events = run(am, "checkUpdate", END);
    assertEq(lastCode(events), row[1], row[0] + ": " + JSON.stringify(events));
    assertEq(am.getRemoteManifest().isLoaded(), row[2], row[0]);
    if (row[2]) assertEq(am.getRemoteManifest().getVersion(), "1.1.0");
    am.release();
});

// Downloads that never end are cut off while they come: a version file or manifest at its largest
// size, an asset at the size its manifest states (and at once when the server announces more).
eachCase([["endlessver", "checkUpdate", C.NEW_VERSION], ["endless", "checkUpdate", C.ERROR_PARSE_MANIFEST],
          ["endlessasset", "update", C.FAILED], ["declared", "update", C.FAILED]], function (row) {
    var name = row[0], store = root + "/" + name;
    var am = manager(localManifest(name, name, "1.0.0"), store);
    var events = run(am, row[1], END);
    assertEq(lastCode(events), row[2], name + ": " + JSON.stringify(events));
    if (row[1] === "update") {
        assertEq(codesOf(events, C.ERROR_UPDATING).map(function (e) { return e.id; }), ["big.bin"], name);
        assertEq(codesOf(events, C.ERROR_UPDATING)[0].curle, 63, name + ": the download went past its size");
        assertEq(fu.isFileExist(store + "/big.bin"), false, name);
        assertEq(am.getLocalManifest().getVersion(), "1.0.0", name);
    }
    var stats = serverStats(name);
    assertEq(stats.requests, 1, name);
    assertEq(stats.complete, false, name + ": the client hung up (" + stats.sent + " bytes went out)");
    assert(stats.sent < ENDLESS_BYTES, name + ": " + stats.sent + " bytes");
    am.release();
});

// Files that one version lists one by one and the next ships in an archive belong to the new
// version: they stay, with the archive's content; an archive kept unchanged keeps its files; files
// of an archive the next version drops go, unless that version lists them itself.
var storeArch = root + "/arch";
function archStep(version) {
    var am = manager(localManifest("arch", "arch1", "0.9.0"), storeArch);
    var events = run(am, "update", END);
    assertEq(lastCode(events), C.FINISHED, version + ": " + JSON.stringify(events));
    assertEq(am.getLocalManifest().getVersion(), version);
    am.release();
}
var A1 = "a of 1.0\n", A2 = "a of 2.0\n", B = "b, the same in every version\n";
archStep("1.0.0");
assertEq([text(storeArch + "/pack/a.txt"), text(storeArch + "/pack/b.txt")], [A1, B]);
archStep("2.0.0");
assertEq([text(storeArch + "/pack/a.txt"), text(storeArch + "/pack/b.txt"), text(storeArch + "/keep.txt")],
         [A2, B, "keep\n"], "the archive's files are the new version's");
assertEq(fu.fullPathForFilename("pack/a.txt"), storeArch + "/pack/a.txt");
archStep("3.0.0");
assertEq([text(storeArch + "/pack/a.txt"), text(storeArch + "/pack/b.txt"), text(storeArch + "/new.txt")],
         [A2, B, "new\n"], "an unchanged archive keeps its files");
archStep("4.0.0");
assertEq([text(storeArch + "/pack/a.txt"), text(storeArch + "/pack/b.txt"), text(storeArch + "/keep.txt")],
         [null, B, "keep\n"], "the dropped archive's files go, a listed one stays");

// A kept update older than the shipped game goes whole: its listed files and its archives' files,
// so none of them shadows the game's own.
var storeKept = root + "/kept";
var shipped = root + "/shipped/";
__test.writeFile(shipped + "data.txt", "data of the shipped game 2.0\n");
__test.writeFile(shipped + "pack/k.txt", "k of 2.0\n");
fu.addSearchPath(shipped);
var kept = manager(localManifest("kept", "kept", "1.0.0"), storeKept);
assertEq(lastCode(run(kept, "update", END)), C.FINISHED);
kept.release();
assertEq([text(storeKept + "/data.txt"), text(storeKept + "/pack/k.txt")], ["data of the kept update 1.1\n", "k of 1.1\n"]);
assertEq(fu.fullPathForFilename("data.txt"), storeKept + "/data.txt", "the kept update is in front");
var game2 = manager(localManifest("game2", "kept", "2.0.0"), storeKept);
assertEq(game2.getLocalManifest().getVersion(), "2.0.0");
eachCase(["data.txt", "pack/k.txt", "project.manifest", "project.manifest.archives"], function (f) {
    assertEq(fu.isFileExist(storeKept + "/" + f), false, f);
});
assertEq(fu.fullPathForFilename("data.txt"), shipped + "data.txt");
assertEq(fu.fullPathForFilename("pack/k.txt"), shipped + "pack/k.txt");
game2.release();

// Twenty thousand assets refused at once: every failure is reported, in order, then the update's
// failure, spread over frames (a bounded number in each).
var many = manager(localManifest("many", "many", "1.0.0"), root + "/many");
var events = run(many, "update", [C.FAILED]);
var failures = codesOf(events, C.ERROR_UPDATING);
assertEq(failures.length, 20000);
assertEq(events.length, 20001, "nothing else");
var inOrder = true;
failures.forEach(function (e, i) {
    var id = "f" + ("0000" + i).slice(-5) + ".txt";
    if (e.id !== id || e.message !== "asset has no md5 digest") inOrder = false;
});
assert(inOrder, "the failures come in the order of the manifest's assets");
assertEq([lastCode(events), events[events.length - 1].message], [C.FAILED, "20000 assets failed"]);
var perFrame = {};
events.forEach(function (e) { perFrame[e.frame] = (perFrame[e.frame] || 0) + 1; });
var most = Math.max.apply(null, Object.keys(perFrame).map(function (k) { return perFrame[k]; }));
assert(most <= 1000, most + " events in one frame");
many.release();
