// Boot script: what the runtime expects of the scripts before the game starts.
var cc = cc || {};
var jsb = jsb || {};

(function () {
    // Links that keep a target's script object alive as long as its owner's.
    var links = new WeakMap();

    jsb.registerNativeRef = function (owner, target) {
        if (!owner || !target) return;
        var held = links.get(owner);
        if (!held) {
            held = [];
            links.set(owner, held);
        }
        held.push(target);
    };

    jsb.unregisterNativeRef = function (owner, target) {
        var held = owner && links.get(owner);
        if (!held) return;
        var i = held.indexOf(target);
        if (i >= 0) held.splice(i, 1);
    };

    jsb.unregisterAllNativeRefs = function (owner) {
        if (owner) links.delete(owner);
    };

    // The number of links of an owner (tools and tests look at it).
    jsb.nativeRefCount = function (owner) {
        var held = owner && links.get(owner);
        return held ? held.length : 0;
    };

    jsb._root = jsb._root || {};
})();

// The key code of a cc.EventKeyboard: a number is the code itself; a name is looked up in cc.KEY
// when the game defines one; a single letter or digit gives the engine's code of that key. Anything
// else gives no code (the constructor then fails).
function parseKeyCode(key) {
    if (typeof key === "number") return key;
    if (typeof key !== "string") return undefined;
    if (cc.KEY && typeof cc.KEY[key] === "number") return cc.KEY[key];
    if (/^[a-z]$/i.test(key)) return 124 + key.toLowerCase().charCodeAt(0) - 97;
    if (/^[0-9]$/.test(key)) return 76 + key.charCodeAt(0) - 48;
    return undefined;
}
