// `new jsb.Sprite3DCache()` ends the script without an exception and without a message: nothing
// after it runs, not even finally.
var reached = false;
try {
    new jsb.Sprite3DCache();
    reached = true;
} finally {
    reached = "finally";
}
throw new Error("not reached: " + reached);
