// A bone made with new (never given init) has its tween and display list: display calls work on
// it instead of reaching for a display list it did not have.
(function () {
    var rows = [
        ["change by index", function (b) { b.changeDisplayWithIndex(0, true); }],
        ["change by name", function (b) { b.changeDisplayWithName("none", false); }],
        ["add a node", function (b) { b.addDisplay(new cc.Node(), 0); }],
        ["remove", function (b) { b.removeDisplay(0); }],
        ["render node", function (b) { b.getDisplayRenderNode(); }],
        ["render node type", function (b) { b.getDisplayRenderNodeType(); }],
    ];
    eachCase(rows, function (row) {
        var bone = new ccs.Bone();
        row[1](bone);
        assert(bone.getDisplayManager() !== null, "a display list");
        assert(bone.getTween() !== null, "a tween");
    });
    var bone = new ccs.Bone();
    var node = new cc.Node();
    bone.addDisplay(node, 0);
    bone.changeDisplayWithIndex(0, true);
    assertEq(bone.getDisplayRenderNode(), node);
})();
