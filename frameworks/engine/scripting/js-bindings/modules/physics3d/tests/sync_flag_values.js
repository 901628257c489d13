// Sync flags outside the enumeration are refused: a log line for a number (wrapped to an int as
// every int argument is), an argument error for NaN.
(function () {
    var component = jsb.Physics3DComponent.create();
    var sprite = new jsb.PhysicsSprite3D();
    eachCase([[255, "log"], [-1, "log"], [811622, "log"], [4, "log"], [4294967155, "log"], [2147483648, "log"], [NaN, "throw"]],
             function (row) {
        __test.log();
        if (row[1] === "throw") {
            assertThrows(function () { component.setSyncFlag(row[0]); }, "Error processing arguments");
            assertThrows(function () { sprite.setSyncFlag(row[0]); }, "Error processing arguments");
            return;
        }
        component.setSyncFlag(row[0]);
        var lines = __test.log();
        assert(lines.some(function (l) { return l.indexOf("is no sync flag") >= 0; }), JSON.stringify(lines));
        sprite.setSyncFlag(row[0]);
    });
    component.setSyncFlag(1);
})();
