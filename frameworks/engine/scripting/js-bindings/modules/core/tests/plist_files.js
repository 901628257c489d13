// cc.PlistParser: property-list texts become script values directly (no JSON text in between, so
// quotes, backslashes and control characters stay data); malformed documents throw "parse error".
// cc.FileUtils: raw bytes, dictionaries from files, the search lists.
(function () {
var parser = cc.PlistParser.getInstance();
assert(parser === cc.PlistParser.getInstance(), "one object while it lives");
assertEq(parser._className, "SAXParser");
assertEq(cc.PlistParser.getInstance.length, 0);
assertEq(parser.parse.length, 1);
function plist(body) {
    return '<?xml version="1.0" encoding="UTF-8"?>\n' +
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n' +
           '<plist version="1.0">\n' + body + '\n</plist>\n';
}
function parse(text) { return parser.parse(text); }

// Documents and the values they give.
eachCase([
    [plist("<dict><key>a</key><string>b</string><key>n</key><integer>3</integer><key>t</key><true/></dict>"),
     {a: "b", n: 3, t: true}],
    [plist("<array><integer>1</integer><integer>2</integer></array>"), [1, 2]],
    [plist("<string>only</string>"), "only"],
    [plist("<integer>42</integer>"), 42],
    [plist("<integer>-17</integer>"), -17],
    [plist("<integer>007</integer>"), 7],
    [plist("<integer> 12 </integer>"), 12],
    [plist("<integer>0x1F</integer>"), 31],
    [plist("<integer>9007199254740993</integer>"), 9007199254740992],
    [plist("<real>1e5</real>"), 100000],
    [plist("<real>-0.25</real>"), -0.25],
    [plist("<real>3</real>"), 3],
    [plist("<false/>"), false],
    [plist("<dict/>"), {}],
    [plist("<dict></dict>"), {}],
    [plist("<array/>"), []],
    [plist("<string/>"), ""],
    [plist("<string></string>"), ""],
    [plist("<date>2024-02-29T12:30:00Z</date>"), "2024-02-29T12:30:00Z"],
    [plist("<data>\n\tAAEC/w==\n\t</data>"), "\n\tAAEC/w==\n\t"],
    [plist("<array><date>2001-01-01T00:00:00Z</date><integer>1</integer></array>"), ["2001-01-01T00:00:00Z", 1]],
    [plist("<array><integer>1</integer><data>AA==</data><integer>2</integer></array>"), [1, "AA==", 2]],
    [plist("<dict><key>d</key><date>2001-01-01T00:00:00Z</date><key>x</key><integer>1</integer></dict>"),
     {d: "2001-01-01T00:00:00Z", x: 1}],
    [plist("<dict><key>nested</key><dict><key>list</key><array><dict/><array/><string>s</string></array></dict></dict>"),
     {nested: {list: [{}, [], "s"]}}],
    [plist("<dict><key>k</key><string>first</string><key>k</key><string>last</string></dict>"), {k: "last"}],
    // No plist element: the value itself.
    ['<dict><key>bare</key><true/></dict>', {bare: true}],
    ['<string>bare</string>', "bare"],
], function (row) {
    assertEq(parse(row[0]), row[1]);
});
// Key order is the document's.
assertEq(Object.keys(parse(plist("<dict><key>z</key><true/><key>a</key><true/><key>m</key><true/></dict>"))), ["z", "a", "m"]);

// Quoting: every character of keys and strings is data, as the XML parser decodes it.
eachCase([
    ['say "hi"', 'say "hi"'],
    ["back\\slash \\u0041 \\n", "back\\slash \\u0041 \\n"],
    ["tab\there", "tab\there"],
    ["cr&#13;here", "cr\rhere"],
    ["line\nfeed", "line\nfeed"],
    ["&lt;&amp;&gt;&apos;&quot;", "<&>'\""],
    ["ünïcödé ✓ 𝄞", "ünïcödé ✓ 𝄞"],
    ['","injected":"x', '","injected":"x'],
    ["}]{[", "}]{["],
], function (row) {
    var v = parse(plist("<dict><key>" + row[0] + "</key><string>" + row[0] + "</string></dict>"));
    assertEq(Object.keys(v), [row[1]], "the key");
    assertEq(v[row[1]], row[1], "the string");
    assertEq(parse(plist("<array><string>" + row[0] + "</string></array>")), [row[1]]);
});
var injected = parse(plist('<dict><key>a</key><string>","b":"c</string></dict>'));
assertEq(Object.keys(injected), ["a"], "a string cannot add a member");

// Malformed documents: the parse error, thrown; nothing half-built comes back.
__test.log();
eachCase([
    plist("<dict><key>a</key>"),
    plist("<dict><key>a</key><string>b</string></array>"),
    "not xml at all",
    "",
    plist("<string>a</string><string>b</string>"),
    plist(""),
    plist("<dict><key>a</key><key>b</key><true/></dict>"),
    plist("<dict><string>no key</string></dict>"),
    plist("<dict><key>a</key></dict>"),
    plist("<array><key>a</key></array>"),
    plist("<integer>12a</integer>"),
    plist("<integer></integer>"),
    plist("<real>one</real>"),
    plist("<true>yes</true>"),
    plist("<string>a<b/>c</string>"),
    plist("<unknown/>"),
    plist("<array>loose text<true/></array>"),
    plist("<plist><true/></plist>"),
    "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">" +
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">" +
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">" +
        "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]><string>&h;&h;&h;</string>",
    new Array(300).join("<array>") + new Array(300).join("</array>"),
], function (text) {
    assertThrows(function () { parse(text); }, "js_PlistParser_parse : parse error");
});
assert(__test.log().some(function (l) { return l.indexOf("js_PlistParser_parse: ") === 0; }), "the reason is logged");
// Deep but within reach.
assertEq(parse(new Array(100).join("<array>") + new Array(100).join("</array>")).length, 1);

// Counts and conversions.
eachCase([
    [function () { parser.parse(); }, "js_PlistParser_parse : wrong number of arguments: 0, was expecting 1"],
    [function () { parser.parse("a", "b"); }, "js_PlistParser_parse : wrong number of arguments: 2, was expecting 1"],
    [function () { parser.parse({}); }, "Error processing arguments"],
], function (row) { assertThrows(row[0], row[1]); });
// `this` is not looked at.
assertEq(cc.PlistParser.prototype.parse.call({}, "<true/>"), true);
assertThrows(function () { parser.parse(42); }, "parse error", "a number is its text, and 42 is no XML");

// ---- cc.FileUtils ----
var fu = cc.FileUtils.getInstance();
var tmp = __test.env.TMP + "/plist_files/";
fu.removeDirectory(tmp);
fu.createDirectory(tmp);
// The four search-list methods replace the generated ones: permanent only (4); the others are
// enumerable and permanent (5).
var F5 = "EP", F4 = "P";
function flagsOf(owner, name) {
    var d = Object.getOwnPropertyDescriptor(owner, name);
    return (d.enumerable ? "E" : "") + (d.writable ? "" : "R") + (d.configurable ? "C" : "P");
}
eachCase([["setSearchResolutionsOrder", 1, F4], ["setSearchPaths", 1, F4], ["getSearchPaths", 0, F4],
          ["getSearchResolutionsOrder", 0, F4], ["createDictionaryWithContentsOfFile", 1, F5],
          ["getDataFromFile", 1, F5], ["writeDataToFile", 2, F5]], function (row) {
    assertEq(cc.FileUtils.prototype[row[0]].length, row[1]);
    assertEq(flagsOf(cc.FileUtils.prototype, row[0]), row[2]);
});
// They are the hand-written natives: a refused list is reported by the array reader.
assertThrows(function () { fu.setSearchPaths("x"); }, "Object must be an array");

// Bytes out and back, every value of a byte.
var bytes = new Uint8Array(256);
for (var i = 0; i < 256; ++i) bytes[i] = i;
assertEq(fu.writeDataToFile(bytes, tmp + "bytes.bin"), true);
var back = fu.getDataFromFile(tmp + "bytes.bin");
assert(back instanceof Uint8Array, "a Uint8Array");
assertEq(back.length, 256);
assertEq(Array.prototype.slice.call(back), Array.prototype.slice.call(bytes));
// A view writes its own bytes only.
assertEq(fu.writeDataToFile(new Uint8Array(bytes.buffer, 10, 3), tmp + "view.bin"), true);
assertEq(Array.prototype.slice.call(fu.getDataFromFile(tmp + "view.bin")), [10, 11, 12]);
assertEq(fu.writeDataToFile(new Uint8Array(0), tmp + "empty.bin"), true);
assertEq(fu.getDataFromFile(tmp + "empty.bin"), null, "the engine gives no data for an empty file");
assertEq(fu.getDataFromFile(tmp + "missing.bin"), null);
assertEq(fu.writeDataToFile(bytes, tmp + "no/such/folder/x.bin"), false, "a write that fails");
assertEq(fu.getStringFromFile(tmp + "view.bin").length, 3);

// Dictionaries of property-list files.
fu.writeStringToFile(plist("<dict><key>name</key><string>x \"q\"</string><key>list</key><array><integer>1</integer></array></dict>"),
                     tmp + "dict.plist");
var dict = fu.createDictionaryWithContentsOfFile(tmp + "dict.plist");
assertEq(dict.name, 'x "q"');
assertEq(dict.list, [1]);
assertEq(Object.keys(fu.createDictionaryWithContentsOfFile(tmp + "missing.plist")), [], "a missing file: empty");

// The search lists: strings only, in order.
var savedPaths = fu.getSearchPaths().slice(), savedOrder = fu.getSearchResolutionsOrder().slice();
fu.setSearchPaths([tmp + "a/", 5, tmp + "b/"]);
// (the engine keeps its resource root at the end)
assertEq(fu.getSearchPaths().slice(0, 2), [tmp + "a/", tmp + "b/"]);
var setPaths = fu.getSearchPaths();
fu.setSearchResolutionsOrder(["hd", null, "sd"]);
assertEq(fu.getSearchResolutionsOrder().slice(0, 2), ["hd/", "sd/"]);
__test.log();
eachCase([
    [function () { fu.setSearchPaths("a/"); }, "Object must be an array"],
    [function () { fu.setSearchPaths(null); }, "Object must be an array"],
    [function () { fu.setSearchPaths(undefined); }, "Object must be an array"],
    [function () { fu.setSearchResolutionsOrder({length: 1, 0: "x"}); }, "Object must be an array"],
    [function () { fu.setSearchPaths(); }, "wrong number of arguments: 0, was expecting 1"],
    [function () { fu.getSearchPaths(1); }, "wrong number of arguments: 1, was expecting 0"],
    [function () { fu.getSearchResolutionsOrder(1, 2); }, "wrong number of arguments: 2, was expecting 0"],
    [function () { fu.getDataFromFile(); }, "wrong number of arguments: 0, was expecting 1"],
    [function () { fu.getDataFromFile({}); }, "Error processing arguments"],
    [function () { fu.createDictionaryWithContentsOfFile(); }, "wrong number of arguments: 0, was expecting 1"],
    [function () { fu.createDictionaryWithContentsOfFile({}); }, "Error processing arguments"],
    [function () { fu.writeDataToFile(bytes); }, "js_engine_CCFileUtils_writeDataToFile : wrong number of arguments: 1, was expecting 2"],
    [function () { fu.writeDataToFile([1, 2], tmp + "x"); }, "js_engine_CCFileUtils_writeDataToFile : Error processing arguments"],
    [function () { fu.writeDataToFile(bytes.buffer, tmp + "x"); }, "js_engine_CCFileUtils_writeDataToFile : Error processing arguments"],
    [function () { fu.writeDataToFile(5, tmp + "x"); }, "js_engine_CCFileUtils_writeDataToFile : Error processing arguments"],
    [function () { fu.writeDataToFile(new Float32Array(2), tmp + "x"); }, "js_engine_CCFileUtils_writeDataToFile : Error processing arguments"],
    [function () { fu.writeDataToFile(bytes, {}); }, "js_engine_CCFileUtils_writeDataToFile : Error processing arguments"],
    [function () { cc.FileUtils.prototype.writeDataToFile.call({}, bytes, "x"); }, "js_engine_CCFileUtils_writeDataToFile : Invalid Native Object"],
    [function () { cc.FileUtils.prototype.getDataFromFile.call({}, "x"); }, "Invalid Native Object"],
    [function () { cc.FileUtils.prototype.getSearchPaths.call({}); }, "Invalid Native Object"],
], function (row) { assertThrows(row[0], row[1]); });
assertEq(fu.getSearchPaths(), setPaths, "a refused list changes nothing");
assert(__test.log().some(function (l) { return l.indexOf("Function: jsval_to_string_vector") >= 0; }));
assertEq(__test.fileExists(tmp + "x"), false, "nothing written by a refused call");
fu.setSearchPaths(savedPaths);
fu.setSearchResolutionsOrder(savedOrder);
})();
