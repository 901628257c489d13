// A silent constructor fails without an exception: the script ends there, uncatchably.
var reached = false;
try {
    new gt.Sealed();
    reached = true;
} finally {
    reached = "finally";
}
throw new Error("not reached: " + reached);
