// Navigation meshes on a level the navmesh_build tool made: an agent walks to its goal with the
// distance left falling to 0, an obstacle makes it go round, an off-mesh link reports its ends,
// the agent parameters as scripts give them, the move callback's life, and the messages.
(function () {
var DIR = __test.env.BUILD_FIXTURES + "/navmesh/";
var mesh = jsb.NavMesh.create(DIR + "level.bin", DIR + "level.links");
assert(mesh instanceof jsb.NavMesh, "the tool's level loads");
var holder = new cc.Scene();
holder.retain();
holder.setNavMesh(mesh);  // the scene keeps the mesh alive across frames

function agentAt(x, z, params) {
    var node = new cc.Node();
    node.setPosition3D({x: x, y: 0, z: z});
    node.retain();
    var agent = jsb.NavMeshAgent.create(params || {radius: 0.5, height: 2, maxAcceleration: 20, maxSpeed: 4,
        collisionQueryRange: 6, pathOptimizationRange: 15, separationWeight: 2, updateFlags: 31,
        obstacleAvoidanceType: 3, queryFilterType: 0});
    node.addComponent(agent);
    mesh.addNavMeshAgent(agent);
    return {node: node, agent: agent};
}
function run(frames, each) {
    for (var i = 0; i < frames; ++i) {
        mesh.update(1 / 30);
        if (each && each(i) === false) return i;
    }
    return frames;
}

// ---- an agent reaches its goal; the distances fall to 0 ----
var a = agentAt(-15, 5);
var distances = [], self = null;
a.agent.move({x: -4, y: 0, z: 5}, function (agent, left) {
    self = this;
    assert(agent === a.agent, "the callback gets the agent's own object");
    distances.push(left);
});
run(300, function () { return distances[distances.length - 1] !== 0; });
assertEq(distances[distances.length - 1], 0, "the last call says arrived");
assert(distances.length > 10, "called every update while walking");
for (var i = 1; i < distances.length; ++i)
    assert(distances[i] <= distances[i - 1] + 0.05, "the distance left does not grow: " + distances.slice(i - 1, i + 1));
assert(self === a.agent, "this is the agent");
var p = a.node.getPosition3D();
assert(Math.abs(p.x + 4) < 0.3 && Math.abs(p.z - 5) < 0.3, "the node stands at the goal: " + JSON.stringify(p));
var calls = distances.length;
run(10);
assertEq(distances.length, calls, "no calls after arriving");
assertEq(__test.d3.moveCallbacks(), 1, "the engine still holds the callback");
a.agent.move({x: -10, y: 0, z: 5});
assertEq(__test.d3.moveCallbacks(), 0, "a move without a callback drops the held one");
mesh.removeNavMeshAgent(a.agent);

// ---- an obstacle forces a detour ----
function maxDetour(withObstacle) {
    var b = agentAt(-18, 0);
    var obstacleNode = null;
    if (withObstacle) {
        obstacleNode = new cc.Node();
        obstacleNode.setPosition3D({x: -11, y: 0, z: 0});
        obstacleNode.retain();
        var obstacle = jsb.NavMeshObstacle.create(2, 2);
        obstacleNode.addComponent(obstacle);
        mesh.addNavMeshObstacle(obstacle);
        mesh.update(0);
    }
    var arrived = false, worst = 0;
    b.agent.move({x: -4, y: 0, z: 0}, function (agent, left) { if (left === 0) arrived = true; });
    run(400, function () {
        worst = Math.max(worst, Math.abs(b.node.getPosition3D().z));
        return !arrived;
    });
    assert(arrived, "the agent arrives " + (withObstacle ? "round the obstacle" : "on the straight line"));
    mesh.removeNavMeshAgent(b.agent);
    if (obstacleNode) {
        mesh.removeNavMeshObstacle(obstacleNode.getComponent(jsb.NavMeshObstacle.getNavMeshObstacleComponentName()));
        mesh.update(0);
    }
    return worst;
}
assert(maxDetour(false) < 0.2, "without the obstacle the path is straight");
assert(maxDetour(true) > 1.5, "the obstacle of radius 2 pushes the path aside");

// ---- an off-mesh link reports its ends ----
var c = agentAt(-8, 0);
var link = null, crossed = false;
c.agent.move({x: 8, y: 0, z: 0}, function (agent, left) { if (left === 0) crossed = true; });
run(600, function () {
    if (!link && c.agent.isOnOffMeshLink()) link = c.agent.getCurrentOffMeshLinkData();
    return !crossed;
});
assert(link !== null, "the agent took the link");
assert(Math.abs(link.startPosition.x + 2) < 0.01 && Math.abs(link.endPosition.x - 2) < 0.01,
       "the link's ends, start first: " + JSON.stringify(link));
assert(crossed && c.node.getPosition3D().x > 7, "the agent walked on past the gap");
assert(c.agent.getCurrentOffMeshLinkData() !== c.agent.getCurrentOffMeshLinkData(), "a fresh object each call");
mesh.removeNavMeshAgent(c.agent);

// ---- the parameter table ----
var PARAMS = [
    // [given, what the engine keeps]
    [{radius: 1, updateFlags: 300, obstacleAvoidanceType: 2, queryFilterType: 3},
     {radius: 1, updateFlags: 44, obstacleAvoidanceType: 2, queryFilterType: 3}],
    // NaN floats and out-of-table types: Detour gets its defaults.
    [{radius: 1}, {radius: 1, height: 2, maxSpeed: 3.5, updateFlags: 0, obstacleAvoidanceType: 0, queryFilterType: 0}],
    [{radius: 1, obstacleAvoidanceType: 9, queryFilterType: 40},
     {obstacleAvoidanceType: 3, queryFilterType: 0}],
    [{radius: -1, height: "x", updateFlags: -1}, {radius: 0.6, height: 2, updateFlags: 255}],
];
eachCase(PARAMS, function (row) {
    var agent = jsb.NavMeshAgent.create(row[0]);
    var kept = __test.d3.agentParam(agent);
    for (var k in row[1]) assert(Math.abs(kept[k] - row[1][k]) < 1e-6, k + " is " + kept[k]);
});
var agent = jsb.NavMeshAgent.create({radius: 1});
agent.setObstacleAvoidanceType(258);
assertEq(agent.getObstacleAvoidanceType(), 2, "258 hands 2 to the engine");
agent.setObstacleAvoidanceType(12);
assertEq(agent.getObstacleAvoidanceType(), 3, "a type past Detour's table is refused for the default");
__test.log();

// ---- messages ----
var MESSAGES = [
    [function () { jsb.NavMeshAgent.create(5); }, "js_engine_navmesh_NavMeshAgent_create : Error processing arguments"],
    [function () { jsb.NavMeshAgent.create(); }, "js_engine_navmesh_NavMeshAgent_create : wrong number of arguments"],
    [function () { agent.setObstacleAvoidanceType(NaN); },
     "js_engine_navmesh_NavMeshAgent_setObstacleAvoidanceType : Error processing arguments"],
    [function () { agent.setHeight(NaN); }, "js_engine_navmesh_NavMeshAgent_setHeight : Error processing arguments"],
    [function () { agent.setHeight("x"); }, "js_engine_navmesh_NavMeshAgent_setHeight : Error processing arguments"],
    [function () { agent.move({x: 0, y: 0, z: 0}, null, 3); },
     "jsb_engine_navmesh_NavMeshAgent_move : wrong number of arguments: 3, was expecting 1 or 2"],
    [function () { agent.move(5); }, "jsb_engine_navmesh_NavMeshAgent_move : Error processing arguments"],
    [function () { agent.move.call({}, {x: 0, y: 0, z: 0}); }, "Invalid Native Object"],
    [function () { mesh.addNavMeshAgent({}); }, "Invalid Native Object"],
    [function () { jsb.NavMesh.create("a"); }, "js_engine_navmesh_NavMesh_create : wrong number of arguments"],
    [function () { jsb.NavMeshObstacle.create(1); }, "js_engine_navmesh_NavMeshObstacle_create : wrong number of arguments"],
];
eachCase(MESSAGES, function (row) { assertThrows(row[0], row[1]); });
mesh.addNavMeshAgent(null);  // a null agent is refused by the engine
assertEq(jsb.NavMeshAgent.getNavMeshAgentComponentName(), "___NavMeshAgentComponent___");

// ---- files that do not load ----
__test.writeFile(__test.env.TMP + "/bad.bin", "TVMNAV01 not a set");
__test.writeFile(__test.env.TMP + "/bad.links", "1 2 3\n");
assertEq(jsb.NavMesh.create(__test.env.TMP + "/bad.bin", ""), null, "a broken set gives null");
assertEq(jsb.NavMesh.create(DIR + "level.bin", __test.env.TMP + "/bad.links"), null, "a broken link file gives null");
assertEq(jsb.NavMesh.create(__test.env.TMP + "/none.bin", ""), null, "a missing set gives null");
assert(__test.log().some(function (l) { return l.indexOf("refused") >= 0; }), "the refusals are logged");

// ---- a scene holds and steps its mesh with its frames ----
var scene = new cc.Scene();
scene.setNavMesh(mesh);
assert(scene.getNavMesh() === mesh, "the scene keeps the mesh");
var director = cc.Director.getInstance();
if (director.getRunningScene()) director.replaceScene(scene);
else director.runWithScene(scene);
__test.step(0);
var walker = agentAt(-15, -5), reached = false;
walker.agent.move({x: -10, y: 0, z: -5}, function (agent, left) { if (left === 0) reached = true; });
for (var f = 0; f < 200 && !reached; ++f) __test.step(1 / 30);
assert(reached, "the running scene's frames walk the agent to its goal");
mesh.removeNavMeshAgent(walker.agent);
scene.setNavMesh(null);
assertEq(scene.getNavMesh(), null, "let go");
holder.setNavMesh(null);
holder.release();
})();
