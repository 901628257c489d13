// `new` of a class with the silent constructor (named by the define CLASS) ends the script without
// an exception: nothing after it runs, not even finally.
var name = __test.env.CLASS;
if (typeof ccui[name] !== "function") throw new Error("no class ccui." + name);
var reached = false;
try {
    new ccui[name]();
    reached = true;
} finally {
    reached = "finally";
}
throw new Error("not reached: " + reached);
