assert(typeof cc === "object" && typeof cc.Class.extend === "function", "cc.Class.extend from jsb_prepare.js");
assert(typeof jsb.registerNativeRef === "function", "boot script ran");
