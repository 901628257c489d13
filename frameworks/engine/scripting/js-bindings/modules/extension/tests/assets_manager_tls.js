// The assets manager checks a server's certificate: the loopback TLS peer's throwaway CA is in no
// store the manager trusts, so its manifest is never taken.
var env = __test.env;
var root = env.TMP + "/tls-" + Date.now();
var manifestPath = root + "/local.manifest";
var remote = "https://127.0.0.1:" + env.HTTPS_PORT;
__test.writeFile(manifestPath, JSON.stringify({
    packageUrl: remote + "/files/", remoteManifestUrl: remote + "/data.json", remoteVersionUrl: remote + "/data.json",
    version: "1.0.0", assets: {}}));
var am = new cc.AssetsManager(manifestPath, root + "/store");
am.retain();
var events = [];
var dispatcher = cc.Director.getInstance().getEventDispatcher();
var listener = cc.EventListenerAssetsManager.create(am, function (e) {
    events.push({code: e.getEventCode(), id: e.getAssetId(), message: e.getMessage(), curle: e.getCURLECode()});
});
dispatcher.addEventListenerWithFixedPriority(listener, 1);
am.checkUpdate();
assert(__test.waitFor(function () { return events.length > 0; }, 30000), "an answer");
dispatcher.removeListener(listener);
assertEq(events.length, 1);
assertEq(events[0].code, 1, "the manifest could not be downloaded: " + JSON.stringify(events));
assert(/certificate|SSL|issuer/i.test(events[0].message), "a certificate failure: " + events[0].message);
assert(events[0].curle !== 0, "the transfer's code");
assertEq(am.getRemoteManifest().isLoaded(), false);
am.release();
