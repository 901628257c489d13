// `new` of a ccs class with the silent constructor (named by the define CLASS) ends the script
// without an exception: nothing after it runs, not even finally.
var name = __test.env.CLASS;
if (typeof ccs[name] !== "function") throw new Error("no class ccs." + name);
var reached = false;
try {
    new ccs[name]();
    reached = true;
} finally {
    reached = "finally";
}
throw new Error("not reached: " + reached);
