// The assets manager against the update server of assets_peer.py: a full update, assets that fail
// alone (wrong or missing digest, paths and archive entries that leave the storage folder, a link),
// retry of failed assets, the version-compare handle and the verify callback.
var env = __test.env;
var base = "http://127.0.0.1:" + env.PORT;
var root = env.TMP + "/run-" + Date.now();
var fu = cc.FileUtils.getInstance();
var director = cc.director || cc.Director.getInstance();
var dispatcher = director.getEventDispatcher();
var C = {NO_LOCAL: 0, ERROR_DOWNLOAD_MANIFEST: 1, ERROR_PARSE_MANIFEST: 2, NEW_VERSION: 3, UP_TO_DATE: 4,
         PROGRESSION: 5, ASSET_UPDATED: 6, ERROR_UPDATING: 7, FINISHED: 8, FAILED: 9, ERROR_DECOMPRESS: 10};

function localManifest(name, prefix, version, assets) {
    var path = root + "/" + name + ".manifest";
    __test.writeFile(path, JSON.stringify({
        packageUrl: base + "/" + prefix + "/files/",
        remoteManifestUrl: base + "/" + prefix + "/project.manifest",
        remoteVersionUrl: base + "/" + prefix + "/version.manifest",
        version: version, assets: assets || {}, searchPaths: []}));
    return path;
}
function text(path) {
    var bytes = __test.readFileBytes(path);
    return bytes === null ? null : String.fromCharCode.apply(null, new Uint8Array(bytes));
}
// A manager lives past the frame only while it is retained (nothing in the scene holds it).
function manager(manifest, storage) {
    var m = new cc.AssetsManager(manifest, storage);
    m.retain();
    return m;
}
// Runs one step of a manager (checkUpdate, update, downloadFailedAssets) until an end event.
function run(am, step, ends) {
    var events = [];
    var listener = cc.EventListenerAssetsManager.create(am, function (e) {
        assert(e instanceof cc.EventAssetsManager, "an event object");
        assert(e.getAssetsManagerEx() === am, "its manager");
        events.push({code: e.getEventCode(), id: e.getAssetId(), message: e.getMessage(),
                     percent: e.getPercent(), byFile: e.getPercentByFile()});
    });
    dispatcher.addEventListenerWithFixedPriority(listener, 1);
    am[step]();
    __test.gc();
    var done = __test.waitFor(function () {
        return events.some(function (e) { return ends.indexOf(e.code) >= 0; });
    }, 60000);
    dispatcher.removeListener(listener);
    assert(done, step + " ended: " + JSON.stringify(events));
    return events;
}
function codesOf(events, code) { return events.filter(function (e) { return e.code === code; }); }
var END = [C.NO_LOCAL, C.NEW_VERSION, C.ERROR_DOWNLOAD_MANIFEST, C.ERROR_PARSE_MANIFEST, C.UP_TO_DATE, C.FINISHED, C.FAILED];

// No local manifest.
var none = manager(root + "/missing.manifest", root + "/none");
assertEq(codesOf(run(none, "checkUpdate", END), C.NO_LOCAL).length, 1);

// A full update: version file, manifest, files and a zip; a file the new version drops goes.
var storeFull = root + "/full";
var fullLocal = localManifest("full", "full", "1.0.0", {
    "res/data.txt": {md5: "00000000000000000000000000000000", size: 3}, "old.txt": {md5: "11111111111111111111111111111111"}});
__test.writeFile(storeFull + "/old.txt", "old");
var am = manager(fullLocal, storeFull);
assertEq(am.getStoragePath(), storeFull + "/");
assertEq(am.getLocalManifest().getVersion(), "1.0.0");
var verified = [];
am.setVerifyCallback(function (path, asset) {
    assert(this === am, "the manager is this");
    verified.push([path.slice(path.lastIndexOf("/") + 1), asset.path, asset.md5.length, !!asset.compressed, typeof asset.size]);
    return true;
});
var check = run(am, "checkUpdate", END);
assertEq(check[check.length - 1].code, C.NEW_VERSION);
assertEq(am.getRemoteManifest().getVersion(), "1.1.0");
var events = run(am, "update", END);
var last = events[events.length - 1];
assertEq(last.code, C.FINISHED, JSON.stringify(events));
assertEq(codesOf(events, C.ASSET_UPDATED).map(function (e) { return e.id; }).sort(), ["pack.zip", "res/data.txt", "src/game.js"]);
var progress = codesOf(events, C.PROGRESSION);
assert(progress.length > 0, "progress events");
assertEq(progress[progress.length - 1].byFile, 100);
assertEq(Math.round(progress[progress.length - 1].percent), 100);
assertEq(verified.sort(), [["data.txt", "res/data.txt", 32, false, "number"], ["game.js", "src/game.js", 32, false, "number"],
                           ["pack.zip", "pack.zip", 32, true, "number"]]);
assertEq(text(storeFull + "/src/game.js"), "var updated = 'yes';\n");
assertEq(text(storeFull + "/res/data.txt"), "data v2\n");
assertEq(text(storeFull + "/pack/inner.txt"), "inner\n");
assertEq(text(storeFull + "/pack/deep/more.txt"), "more\n");
assertEq(fu.isFileExist(storeFull + "/pack.zip"), false, "the archive itself is not kept");
assertEq(fu.isFileExist(storeFull + "/old.txt"), false, "the dropped file is gone");
assertEq(fu.isFileExist(storeFull + "/_update_temp"), false, "the temporary folder is gone");
assertEq(JSON.parse(text(storeFull + "/project.manifest")).version, "1.1.0");
assertEq(am.getState(), 10);
// After the update the local manifest is the one kept in the storage folder, and the remote one is
// still the downloaded one.
var stored = JSON.parse(text(storeFull + "/project.manifest"));
var local = am.getLocalManifest(), remote = am.getRemoteManifest();
assert(local !== remote, "two manifests");
eachCase([local, remote], function (m) {
    assert(m.isLoaded() && m.isVersionLoaded(), "loaded");
    assertEq(m.getVersion(), "1.1.0");
    assertEq(m.getSearchPaths(), ["res/"]);
    assertEq(m.getPackageUrl(), base + "/full/files/");
    assertEq(m.getManifestFileUrl(), base + "/full/project.manifest");
    assertEq(m.getVersionFileUrl(), base + "/full/version.manifest");
});
assertEq([stored.version, stored.packageUrl, stored.remoteManifestUrl, stored.remoteVersionUrl, stored.searchPaths],
         [local.getVersion(), local.getPackageUrl(), local.getManifestFileUrl(), local.getVersionFileUrl(),
          local.getSearchPaths()]);
assertEq(Object.keys(stored.assets).sort(), ["pack.zip", "res/data.txt", "src/game.js"]);
assert(am.getLocalManifest() === local, "the same script object again");
assert(am.getRemoteManifest() === remote, "the same remote object again");
__test.gc();
assertEq(am.getLocalManifest().getVersion(), "1.1.0");
assertEq(am.getRemoteManifest().getVersion(), "1.1.0");
var paths = fu.getSearchPaths();
assertEq(paths.slice(0, 2), [storeFull + "/res/", storeFull + "/"]);
assertEq(fu.fullPathForFilename("data.txt"), storeFull + "/res/data.txt");
// Checking again: up to date. A new manager over the same folder starts from the kept manifest.
assertEq(run(am, "checkUpdate", END).pop().code, C.UP_TO_DATE);
assertEq(am.getRemoteManifest().getVersion(), "1.1.0");
var again = manager(fullLocal, storeFull);
assertEq(again.getLocalManifest().getVersion(), "1.1.0");
assertEq(again.getLocalManifest().getSearchPaths(), ["res/"]);
assertEq(again.getRemoteManifest().isLoaded(), false, "nothing downloaded yet");
assertEq(run(again, "checkUpdate", END).pop().code, C.UP_TO_DATE);
assertEq(again.getRemoteManifest().getVersion(), "1.1.0", "the version file read");

// Two updates in a row: the second manifest's search paths replace the first one's, whose folder
// would otherwise still shadow the game's files.
var storeSteps = root + "/steps";
var steps = manager(localManifest("steps", "step1", "1.0.0"), storeSteps);
assertEq(run(steps, "update", END).pop().code, C.FINISHED);
assertEq(fu.getSearchPaths().slice(0, 2), [storeSteps + "/a/", storeSteps + "/"]);
assertEq(fu.fullPathForFilename("one.txt"), storeSteps + "/a/one.txt");
steps.release();
// As on the next start: a new manager over the folder begins from the kept manifest and its paths.
steps = manager(localManifest("steps", "step1", "1.0.0"), storeSteps);
assertEq(steps.getLocalManifest().getVersion(), "1.1.0");
assertEq(run(steps, "checkUpdate", END).pop().code, C.NEW_VERSION);
assertEq(steps.getRemoteManifest().getVersion(), "1.2.0");
assertEq(run(steps, "update", END).pop().code, C.FINISHED);
var afterSteps = fu.getSearchPaths();
assertEq(afterSteps.slice(0, 2), [storeSteps + "/b/", storeSteps + "/"]);
assertEq(afterSteps.indexOf(storeSteps + "/a/"), -1, "the first update's path is gone");
assertEq(afterSteps.filter(function (p) { return p === storeSteps + "/"; }).length, 1, "the folder once");
assert(afterSteps.indexOf(storeFull + "/res/") >= 0, "another manager's paths stay");
steps.release();

// Bad assets fail one by one and write nothing outside the storage folder.
var storeBad = root + "/bad";
__test.writeFile(storeBad + "/keep.txt", "kept");
__test.writeFile(root + "/outsideDir/marker.txt", "marker");
assert(__test.symlink(root + "/outsideDir", storeBad + "/link"), "a link that leaves the folder");
var bad = manager(localManifest("bad", "bad", "1.0.0"), storeBad);
events = run(bad, "update", END);
assertEq(events[events.length - 1].code, C.FAILED, JSON.stringify(events));
var failedIds = codesOf(events, C.ERROR_UPDATING).concat(codesOf(events, C.ERROR_DECOMPRESS))
    .map(function (e) { return e.id; }).sort();
assertEq(failedIds, ["../escape.txt", "evil.zip", "link/planted.txt", "nodigest.txt", "wrong.txt"]);
assertEq(codesOf(events, C.ASSET_UPDATED).map(function (e) { return e.id; }), ["good.txt"]);
eachCase([root + "/escape.txt", root + "/outside.txt", env.TMP + "/outside.txt", root + "/outsideDir/planted.txt",
          storeBad + "/good.txt", storeBad + "/wrong.txt", storeBad + "/nodigest.txt"], function (p) {
    assertEq(fu.isFileExist(p), false, p);
});
assertEq(text(storeBad + "/keep.txt"), "kept");
assertEq(bad.getLocalManifest().getVersion(), "1.0.0", "the old version stays");
assertEq(bad.getRemoteManifest().getVersion(), "2.0.0", "the remote manifest is the downloaded one");
assertEq(fu.isFileExist(storeBad + "/project.manifest"), false, "no manifest kept");
// Retrying fails the same assets again, and only them.
events = run(bad, "downloadFailedAssets", END);
assertEq(events[events.length - 1].code, C.FAILED);
assertEq(codesOf(events, C.ASSET_UPDATED), []);
assertEq(fu.isFileExist(root + "/escape.txt"), false);

// Retry: a download that was wrong the first time, a file the verify callback refused once.
var storeRetry = root + "/retry";
var retry = manager(localManifest("retry", "retry", "1.0.0"), storeRetry);
var refusals = 0;
retry.setVerifyCallback(function (path, asset) {
    if (asset.path === "checked.txt" && refusals === 0) {
        refusals++;
        return "";  // falsy: refused
    }
    return "yes";
});
events = run(retry, "update", END);
assertEq(events[events.length - 1].code, C.FAILED);
assertEq(codesOf(events, C.ERROR_UPDATING).map(function (e) { return e.id; }).sort(), ["checked.txt", "flaky.txt"]);
assertEq(fu.isFileExist(storeRetry + "/flaky.txt"), false);
events = run(retry, "downloadFailedAssets", END);
assertEq(events[events.length - 1].code, C.FINISHED, JSON.stringify(events));
assertEq(text(storeRetry + "/flaky.txt"), "flaky but fine\n");
assertEq(text(storeRetry + "/checked.txt"), "checked\n");
assertEq(retry.getLocalManifest().getVersion(), "3.0.0", "the retried update is the local manifest");
assertEq(retry.getRemoteManifest().getVersion(), "3.0.0");
assertEq(JSON.parse(text(storeRetry + "/project.manifest")).version, "3.0.0");
// A verify callback that returns nothing refuses; null removes the callback.
retry.setVerifyCallback(function () {});
retry.setVerifyCallback(null);

// Version compare: the handle decides (local, remote); 2.7 counts as 2, a throw or a non-number as 0.
function compareWith(handle) {
    var m = manager(localManifest("cmp", "compare", "1.0.0"), root + "/cmp-" + Math.random());
    if (handle !== undefined) m.setVersionCompareHandle(handle);
    var seen = [];
    var result = run(m, "checkUpdate", END).pop().code;
    return result;
}
assertEq(compareWith(undefined), C.NEW_VERSION, "1.0.0 is older than 9.9.9");
var args = null;
assertEq(compareWith(function (a, b) { args = [a, b]; return 0; }), C.UP_TO_DATE, "the handle says the same");
assertEq(args, ["1.0.0", "9.9.9"]);
assertEq(compareWith(function () { return 2.7; }), C.UP_TO_DATE);
assertEq(compareWith(function () { return -0.5; }), C.UP_TO_DATE, "-0.5 truncates to 0");
assertEq(compareWith(function () { return -1; }), C.NEW_VERSION);
__test.log();
assertEq(compareWith(function () { return "newer"; }), C.UP_TO_DATE, "a non-number counts as 0");
assert(__test.log().some(function (l) { return l.indexOf("lambda function : Error processing return value with type int") >= 0; }),
       "the bad result is logged");
assertEq(compareWith(function () { throw new Error("no answer"); }), C.UP_TO_DATE);
// Messages of the setters.
assertEq(String(assertThrows(function () { am.setVerifyCallback(); }).message),
         "js_engine_extension_AssetsManagerEx_setVerifyCallback : wrong number of arguments: 0, was expecting 1");
assertEq(String(assertThrows(function () { cc.AssetsManager.prototype.setVersionCompareHandle.call({}, null); }).message),
         "js_engine_extension_AssetsManagerEx_setVersionCompareHandle : Invalid Native Object");
__test.gc();

// The download limit: the server counts its requests in flight; twelve slow files arrive whole
// with never more than the limit running at once (and more than one when the limit allows it).
function serverStats(name) {
    var xhr = new XMLHttpRequest();
    var answer = null;
    xhr.onloadend = function () { answer = xhr.status === 200 ? JSON.parse(xhr.responseText) : {status: xhr.status}; };
    xhr.open("GET", base + "/stats/" + name);
    xhr.send();
    assert(__test.waitFor(function () { return answer !== null; }, 30000), "stats of " + name);
    return answer;
}
// "raised" starts its downloads one at a time and gets 3 once they have begun (its manifest is
// already downloaded, so update() starts them at once).
eachCase([[1, "conc1"], [3, "conc3"], [8, "conc8"], [3, "raised"]], function (row) {
    var limit = row[0], name = row[1];
    var store = root + "/" + name;
    var m = manager(localManifest(name, name, "1.0.0"), store);
    m.setMaxConcurrentTask(name === "raised" ? 1 : limit);
    m.updateThenRaise = function () {
        this.update();
        assertEq(this.getState(), 8, "updating");
        this.setMaxConcurrentTask(limit);
    };
    if (name === "raised") assertEq(run(m, "checkUpdate", END).pop().code, C.NEW_VERSION);
    var events = run(m, name === "raised" ? "updateThenRaise" : "update", END);
    assertEq(m.getMaxConcurrentTask(), limit);
    assertEq(events[events.length - 1].code, C.FINISHED, JSON.stringify(events));
    var updated = codesOf(events, C.ASSET_UPDATED).map(function (e) { return e.id; }).sort();
    var all = [];
    for (var i = 0; i < 12; i++) all.push((i < 10 ? "f0" : "f") + i + ".txt");
    assertEq(updated, all, "every file once");
    updated.forEach(function (id) {
        assertEq(text(store + "/" + id), "file " + Number(id.slice(1, 3)) + " of " + name + "\n", id);
    });
    var stats = serverStats(name);
    assertEq(stats.requests, 12, name + " requests");
    assertEq(stats.inFlight, 0, name + " answered");
    assert(stats.most <= limit, name + ": " + stats.most + " at once, limit " + limit);
    if (limit > 1) assert(stats.most > 1, name + ": downloads overlap (" + stats.most + ")");
    else assertEq([stats.most, stats.overlapAfter], [1, -1]);
    // The raised limit started more downloads beside the first one, not after its answer.
    if (name === "raised") assertEq(stats.overlapAfter, 0, "answers before the raise took effect");
    assertEq(m.getLocalManifest().getVersion(), "1.1.0");
});
