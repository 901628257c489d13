// Assertions of the script tests.
function fail(message) {
    throw new Error(message);
}

function assert(condition, message) {
    if (!condition) fail("assertion failed: " + (message || ""));
}

function same(a, b) {
    if (typeof a === "number" && typeof b === "number" && isNaN(a) && isNaN(b)) return true;
    if (a === b) return true;
    if (a && b && typeof a === "object" && typeof b === "object") return JSON.stringify(a) === JSON.stringify(b);
    return false;
}

function describe(v) {
    if (typeof v === "function") return "function " + (v.name || "");
    if (typeof v === "string" || (v && typeof v === "object")) return JSON.stringify(v);
    return String(v);
}

function assertEq(actual, expected, message) {
    if (!same(actual, expected))
        fail((message ? message + ": " : "") + "expected " + describe(expected) + ", got " + describe(actual));
}

// Calls fn and expects it to throw; the error text must contain the given text when one is given.
function assertThrows(fn, text, message) {
    try {
        fn();
    } catch (e) {
        if (text !== undefined && String(e && e.message !== undefined ? e.message : e).indexOf(text) < 0)
            fail((message ? message + ": " : "") + "error " + JSON.stringify(String(e)) + " lacks " + JSON.stringify(text));
        return e;
    }
    fail((message ? message + ": " : "") + "no error thrown");
}

// Runs each row of a table through check(row), naming the row on failure.
function eachCase(rows, check) {
    rows.forEach(function (row, i) {
        try {
            check(row);
        } catch (e) {
            fail("case " + i + " " + JSON.stringify(row) + ": " + e.message);
        }
    });
}
