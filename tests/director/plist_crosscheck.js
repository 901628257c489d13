// Run by plist_crosscheck.py: reads the property list that Python wrote and writes others for
// Python to read. __test.env.WORK is the folder of the exchange.
(function () {
var fu = cc.FileUtils.getInstance();
var dir = __test.env.WORK + "/";
var m = fu.getValueMapFromFile(dir + "from_python.plist");
assertEq(m.name, "\u00e9lan & <friends>");
assertEq(m.count, 7);
assertEq(m.big, 1099511627776, "integers beyond 32 bits keep their value");
assertEq(m.ratio, 0.1);
assertEq(m.flag, true);
assertEq(m.list[0], 1);
assertEq(m.list[1], "x");
assertEq(m.list[2].k, false);
assertEq(m.nested.a.b, "c");
assert(fu.writeValueMapToFile({
    text: "a < b && c > d",
    unicode: "\u65e5\u672c",
    pi: 3.141592653589793,
    third: 1 / 3,
    negative: -12,
    yes: true,
    no: false,
    items: [1, 2.5, "three", [4], {five: 5}],
    empty: "",
}, dir + "script_map.plist"));
assert(fu.writeValueVectorToFile([{id: 1}, {id: 2, name: "second"}, "tail"], dir + "script_vec.plist"));
})();
