// What a script reads as a map (an array of length 0 with named properties) goes back as a map,
// nested maps included: a property list read, changed and written back keeps everything.
(function () {
var from = __test.fromJs, to = __test.toJs;
var map = to.valueMap({
    name: ["string", "hero"],
    stats: ["map", {hp: ["int", 10], tags: ["vector", [["string", "a"], ["string", "b"]]]}],
    empty: ["map", {}],
});
assert(Array.isArray(map) && map.length === 0, "maps reach scripts in their array form");
assertEq(map.stats.hp, 10);
map.stats.hp = 11;
// An empty map has nothing to tell it from an empty array: it comes back as an empty vector.
assertEq(from.value(map), "{empty:[],name:string:hero,stats:{hp:double:11,tags:[string:a,string:b]}}");
assertEq(from.value({outer: map}), "{outer:{empty:[],name:string:hero,stats:{hp:double:11,tags:[string:a,string:b]}}}");
// A true empty array stays an empty vector; an array with elements stays a vector.
assertEq(from.value([]), "[]");
var withExtra = [1, 2];
withExtra.note = "ignored";
assertEq(from.value(withExtra), "[double:1,double:2]");
})();
