/*
 * Connects scene nodes to Detour's tile cache, navigation mesh, path query and crowd. Loading
 * turns a tile set and optional off-mesh links into these objects, after which agents and
 * obstacles register with the mesh and hold a pointer back to it. Each update moves obstacles,
 * rebuilds affected tiles, feeds node positions to the crowd, steps it and writes the results back
 * to the nodes. Components must leave through the mesh's remove methods, which release the Detour
 * handle and clear the back pointer together. Scenes reach the mesh through hooks installed during
 * static initialisation.
 */
#include "navmesh/NavMesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>

#include "2d/Camera.h"
#include "2d/Node.h"
#include "2d/Scene.h"
#include "3d/Draw3D.h"
#include "base/Data.h"
#include "base/Log.h"
#include "navmesh/NavMeshData.h"
#include "platform/FileUtils.h"
#include "renderer/Renderer.h"

namespace engine {

namespace {

// Half extents of the box searched for a nearby polygon: 2 units each way along x and z, 4 each
// way along y.
constexpr float kExtents[3] = {2.0f, 4.0f, 2.0f};
// Detour's default query filter rejects polygons whose flags are zero, so every polygon and link
// needs at least this bit.
constexpr unsigned short kWalkFlag = 1;

bool finite3(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Compressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override {
        // The cache sizes its buffer from this value, so it has to be an upper bound on what
        // compress() writes.
        return static_cast<int>(navMeshCompressBound(static_cast<size_t>(bufferSize)));
    }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        size_t n = 0;
        if (!navMeshCompress(buffer, static_cast<size_t>(bufferSize), compressed,
                             static_cast<size_t>(maxCompressedSize), &n))
            return DT_FAILURE;
        *compressedSize = static_cast<int>(n);
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        size_t n = 0;
        // A negative size would turn into a huge value in the casts to size_t, so it is refused
        // first.
        if (compressedSize < 0 || maxBufferSize < 0 ||
            !navMeshDecompress(compressed, static_cast<size_t>(compressedSize), buffer,
                               static_cast<size_t>(maxBufferSize), &n))
            return DT_FAILURE;
        *bufferSize = static_cast<int>(n);
        return DT_SUCCESS;
    }
};

// Marks walkable polygons and adds the off-mesh links that start in the tile.
struct MeshProcess : dtTileCacheMeshProcess {
    const std::vector<OffMeshLink>* links = nullptr;
    // These arrays are members because params keeps raw pointers into them after process()
    // returns. They stay valid until the next tile is processed.
    std::vector<float> verts;
    std::vector<float> rads;
    std::vector<unsigned char> dirs, areas;
    std::vector<unsigned short> flags;
    std::vector<unsigned int> ids;

    // Called by the tile cache for each tile it builds, including rebuilds around obstacles, so
    // the links are collected afresh each time.
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            // Walkable ground becomes area 0, the same area the links get below, so the query
            // filter gives both the same cost factor.
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
            polyFlags[i] = kWalkFlag;
        }
        verts.clear();
        rads.clear();
        dirs.clear();
        areas.clear();
        flags.clear();
        ids.clear();
        if (links) {
            for (size_t i = 0; i < links->size(); ++i) {
                const OffMeshLink& l = (*links)[i];
                // Only the start point decides, and only in x and z; height is ignored and the end
                // may lie in another tile.
                if (l.start.x < params->bmin[0] || l.start.x > params->bmax[0] || l.start.z < params->bmin[2] ||
                    l.start.z > params->bmax[2])
                    continue;
                verts.insert(verts.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
                rads.push_back(l.radius);
                dirs.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
                areas.push_back(0);
                flags.push_back(kWalkFlag);
                // The id is 1000 plus the link's index in the list, so the link at index 3 carries
                // 1003.
                ids.push_back(static_cast<unsigned int>(1000 + i));
            }
        }
        // The pointers are taken only after all insertions, since a growing vector moves its
        // storage.
        params->offMeshConVerts = verts.data();
        params->offMeshConRad = rads.data();
        params->offMeshConDir = dirs.data();
        params->offMeshConAreas = areas.data();
        params->offMeshConFlags = flags.data();
        params->offMeshConUserID = ids.data();
        params->offMeshConCount = static_cast<int>(rads.size());
    }
};

// Detour's tables have fixed sizes, and NaN or negative sizes break its steering: a value Detour
// cannot take becomes the default, with a log line.
dtCrowdAgentParams toDetour(NavMeshAgentParam& p) {
    const NavMeshAgentParam d;
    auto fix = [](float& v, float def, const char* name, bool positive) {
        // Zero is refused only where positive is set: a maxSpeed of 0 is kept, while a height of 0
        // falls back to the default.
        if (!std::isfinite(v) || v < 0.0f || (positive && v == 0.0f)) {
            log("NavMeshAgent: %s %f cannot be used; %f instead", name, static_cast<double>(v),
                static_cast<double>(def));
            v = def;
        }
    };
    fix(p.radius, d.radius, "radius", false);
    fix(p.height, d.height, "height", true);
    fix(p.maxAcceleration, d.maxAcceleration, "maxAcceleration", false);
    fix(p.maxSpeed, d.maxSpeed, "maxSpeed", false);
    fix(p.collisionQueryRange, d.collisionQueryRange, "collisionQueryRange", true);
    fix(p.pathOptimizationRange, d.pathOptimizationRange, "pathOptimizationRange", true);
    fix(p.separationWeight, d.separationWeight, "separationWeight", false);
    // Detour uses this value as an index into a fixed table, so one past the end would read
    // outside it.
    if (p.obstacleAvoidanceType >= DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS) {
        log("NavMeshAgent: obstacleAvoidanceType %d is not one of Detour's %d; %d instead", p.obstacleAvoidanceType,
            DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS, d.obstacleAvoidanceType);
        p.obstacleAvoidanceType = d.obstacleAvoidanceType;
    }
    if (p.queryFilterType >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        log("NavMeshAgent: queryFilterType %d is not one of Detour's %d; %d instead", p.queryFilterType,
            DT_CROWD_MAX_QUERY_FILTER_TYPE, d.queryFilterType);
        p.queryFilterType = d.queryFilterType;
    }
    dtCrowdAgentParams out;
    // Clears the fields that are not filled below, such as the user data pointer.
    std::memset(&out, 0, sizeof out);
    out.radius = p.radius;
    out.height = p.height;
    out.maxAcceleration = p.maxAcceleration;
    out.maxSpeed = p.maxSpeed;
    out.collisionQueryRange = p.collisionQueryRange;
    out.pathOptimizationRange = p.pathOptimizationRange;
    out.separationWeight = p.separationWeight;
    out.updateFlags = p.updateFlags;
    out.obstacleAvoidanceType = p.obstacleAvoidanceType;
    out.queryFilterType = p.queryFilterType;
    return out;
}

// Reads the translation column of the world matrix. Without a node the result is the origin, so an
// agent with no owner is placed from there.
Vec3 nodePosition(const Node* node) {
    if (!node) return Vec3();
    const Mat4 m = node->getNodeToWorldTransform();
    return Vec3(m.m[12], m.m[13], m.m[14]);
}

// The node stores its position relative to its parent, so the world position goes through the
// parent's inverse transform. A node without a parent takes it unchanged.
void placeNode(Node* node, const Vec3& world) {
    if (!node) return;
    Vec3 local = world;
    if (Node* parent = node->getParent()) local = parent->getWorldToNodeTransform().transformPoint(world);
    node->setPosition3D(local);
}

}  // namespace

// ---- NavMeshAgent ----

NavMeshAgent* NavMeshAgent::create(const NavMeshAgentParam& param) {
    auto* agent = new NavMeshAgent();
    if (!agent->initWith(param)) {
        delete agent;
        return nullptr;
    }
    agent->autorelease();
    return agent;
}

const std::string& NavMeshAgent::getNavMeshAgentComponentName() {
    static const std::string name = "___NavMeshAgentComponent___";
    return name;
}

NavMeshAgent::NavMeshAgent() { setName(getNavMeshAgentComponentName()); }

// Leaves the mesh so that its agent list and crowd slot do not outlive the component.
NavMeshAgent::~NavMeshAgent() {
    if (_navMesh) _navMesh->removeNavMeshAgent(this);
}

// Stores repaired parameters, so unusable input is replaced and logged rather than making creation
// fail.
bool NavMeshAgent::initWith(const NavMeshAgentParam& param) {
    _param = param;
    toDetour(_param);
    return true;
}

// Does nothing while the agent is on no mesh; addNavMeshAgent() passes the stored parameters to
// the crowd later.
void NavMeshAgent::applyParam() {
    if (!_navMesh || _agentId < 0) return;
    const dtCrowdAgentParams p = toDetour(_param);
    _navMesh->getCrowd()->updateAgentParameters(_agentId, &p);
}

void NavMeshAgent::setRadius(float v) {
    _param.radius = v;
    applyParam();
    toDetour(_param);
}
void NavMeshAgent::setHeight(float v) {
    _param.height = v;
    toDetour(_param);
    applyParam();
}
void NavMeshAgent::setMaxAcceleration(float v) {
    _param.maxAcceleration = v;
    toDetour(_param);
    applyParam();
}
void NavMeshAgent::setMaxSpeed(float v) {
    _param.maxSpeed = v;
    toDetour(_param);
    applyParam();
}
void NavMeshAgent::setSeparationWeight(float v) {
    _param.separationWeight = v;
    toDetour(_param);
    applyParam();
}
void NavMeshAgent::setObstacleAvoidanceType(uint8_t type) {
    _param.obstacleAvoidanceType = type;
    toDetour(_param);
    applyParam();
}

// Called once the crowd has accepted the agent. Mesh and id are set together, and the other
// methods require both before touching the crowd.
void NavMeshAgent::attach(NavMesh* mesh, int id) {
    _navMesh = mesh;
    _agentId = id;
}

// Only clears this side of the link; removeNavMeshAgent() has already given up the crowd slot. An
// unfinished move ends here without a callback.
void NavMeshAgent::detach() {
    _navMesh = nullptr;
    _agentId = -1;
    _moving = false;
}

// Starts walking towards the walkable point nearest to the destination. Progress is reported from
// postUpdate(), not from here.
void NavMeshAgent::move(const Vec3& destination, const MoveCallback& callback) {
    _callback = callback;
    if (!finite3(destination)) {
        log("NavMeshAgent::move: the destination is not a point");
        return;
    }
    _destination = destination;
    if (!_navMesh || _agentId < 0) {
        log("NavMeshAgent::move: the agent is on no navigation mesh");
        return;
    }
    Vec3 target;
    uint64_t ref = 0;
    if (!_navMesh->findNearestPoint(destination, &target, &ref)) {
        log("NavMeshAgent::move: no walkable point near the destination");
        return;
    }
    // Arrival is measured against the snapped point. A destination above the ground could
    // otherwise stay out of reach for good.
    _destination = target;
    const float pos[3] = {target.x, target.y, target.z};
    // The polygon reference is carried as 64 bits, which holds either width Detour can be built
    // with, and is narrowed to dtPolyRef here. A refused request leaves the agent not moving.
    _moving = _navMesh->getCrowd()->requestMoveTarget(_agentId, static_cast<dtPolyRef>(ref), pos);
    _paused = false;
}

// Drops the crowd's target but leaves _moving, _destination and _callback alone, so resume() can
// issue the same move again.
void NavMeshAgent::pause() {
    if (!_navMesh || _agentId < 0 || !_moving) return;
    _navMesh->getCrowd()->resetMoveTarget(_agentId);
    _paused = true;
}

void NavMeshAgent::resume() {
    if (!_paused) return;
    // Cleared before move(), so an attempt that fails does not leave the agent marked as paused.
    _paused = false;
    move(_destination, _callback);
}

// Unlike pause(), this ends the move: there is nothing left to resume, and the callback gets no
// further calls.
void NavMeshAgent::stop() {
    if (_navMesh && _agentId >= 0) _navMesh->getCrowd()->resetMoveTarget(_agentId);
    _moving = false;
    _paused = false;
}

// The velocity the agent really has after avoidance and the acceleration limit. syncToNode() turns
// the node by this one.
Vec3 NavMeshAgent::getCurrentVelocity() const {
    if (!_navMesh || _agentId < 0) return Vec3();
    const dtCrowdAgent* a = _navMesh->getCrowd()->getAgent(_agentId);
    return a ? Vec3(a->vel[0], a->vel[1], a->vel[2]) : Vec3();
}

// The velocity the agent wants from its path, before neighbours and acceleration are taken into
// account. It can differ from getCurrentVelocity().
Vec3 NavMeshAgent::getVelocity() const {
    if (!_navMesh || _agentId < 0) return Vec3();
    const dtCrowdAgent* a = _navMesh->getCrowd()->getAgent(_agentId);
    return a ? Vec3(a->dvel[0], a->dvel[1], a->dvel[2]) : Vec3();
}

// On a mesh the crowd's position counts, which may differ from the node's until syncToNode() has
// run. Off the mesh the node's own position is used.
Vec3 NavMeshAgent::getPosition() const {
    if (!_navMesh || _agentId < 0) return nodePosition(_owner);
    const dtCrowdAgent* a = _navMesh->getCrowd()->getAgent(_agentId);
    return a ? Vec3(a->npos[0], a->npos[1], a->npos[2]) : Vec3();
}

bool NavMeshAgent::isOnOffMeshLink() const {
    if (!_navMesh || _agentId < 0) return false;
    const dtCrowdAgent* a = _navMesh->getCrowd()->getAgent(_agentId);
    return a && a->state == DT_CROWDAGENT_STATE_OFFMESH;
}

// Relies on _currentLink, which postUpdate() sets while the agent is on a link. Without a link, or
// with a reference Detour no longer knows, a default result is returned.
OffMeshLinkData NavMeshAgent::getCurrentOffMeshLinkData() const {
    OffMeshLinkData out;
    if (!_navMesh || !_currentLink) return out;
    const dtOffMeshConnection* con =
        _navMesh->getDetourMesh()->getOffMeshConnectionByRef(static_cast<dtPolyRef>(_currentLink));
    if (!con) return out;
    // The end the agent set out from comes first.
    Vec3 a(con->pos[0], con->pos[1], con->pos[2]), b(con->pos[3], con->pos[4], con->pos[5]);
    const Vec3 here = getPosition();
    if (here.distance(b) < here.distance(a)) std::swap(a, b);
    out.startPosition = a;
    out.endPosition = b;
    return out;
}

void NavMeshAgent::completeOffMeshLink() {
    if (!isOnOffMeshLink()) return;
    const OffMeshLinkData link = getCurrentOffMeshLinkData();
    // Everything needed later is copied first, because removal clears _navMesh and _moving.
    NavMesh* mesh = _navMesh;
    const MoveCallback callback = _callback;
    const bool moving = _moving;
    const Vec3 destination = _destination;
    // Stand at the far end: the agent joins the crowd again there and walks on.
    retain();
    mesh->removeNavMeshAgent(this);
    placeNode(_owner, link.endPosition);
    // The node has to be moved beforehand, since joining the crowd starts from the node's
    // position.
    mesh->addNavMeshAgent(this);
    // The new crowd slot has no target, so an unfinished walk must be requested again.
    if (moving) move(destination, callback);
    release();
}

// Writes the node's world position straight into the crowd agent. During a link crossing Detour
// moves the agent itself, so nothing is written then.
void NavMeshAgent::syncToAgent() {
    if (!_navMesh || _agentId < 0 || !_owner) return;
    dtCrowdAgent* a = _navMesh->getCrowd()->getEditableAgent(_agentId);
    if (!a || a->state == DT_CROWDAGENT_STATE_OFFMESH) return;
    const Vec3 p = nodePosition(_owner);
    // A NaN written here would spread through the crowd's steering.
    if (!finite3(p)) return;
    a->npos[0] = p.x;
    a->npos[1] = p.y;
    a->npos[2] = p.z;
}

void NavMeshAgent::syncToNode() {
    if (!_owner || !_navMesh || _agentId < 0) return;
    // When links are not crossed automatically, the node is left for other code to move until
    // completeOffMeshLink() is called.
    if (isOnOffMeshLink() && !_autoTraverseOffMeshLink) return;
    placeNode(_owner, getPosition());
    if (_autoOrientation) {
        const Vec3 v = getCurrentVelocity();
        // Below a speed of 0.001 the direction is mostly noise, so the node keeps its last
        // orientation.
        if (v.lengthSquared() > 1e-6f) {
            const Vec3 dir = v.getNormalized(), ref = _refAxes.getNormalized();
            // Signed angle in the xz plane from the reference axis to the direction of travel.
            // With reference (0, 0, 1) and movement along (1, 0, 0) it is -90 degrees. The
            // negation below makes that a turn of +90 degrees about y, which carries z onto x.
            const float angle = std::atan2(ref.x * dir.z - ref.z * dir.x, ref.x * dir.x + ref.z * dir.z);
            _owner->setRotationQuat(Quaternion::createFromAxisAngle(Vec3(0, 1, 0), -angle));
        }
    }
}

void NavMeshAgent::preUpdate(float) {
    if (_syncFlag & NODE_TO_AGENT) syncToAgent();
    if (!_navMesh || _agentId < 0) return;
    const dtCrowdAgent* a = _navMesh->getCrowd()->getAgent(_agentId);
    // Detour ends the corner list at an off-mesh connection, so testing the last corner is enough.
    // Its polygon is remembered before the crowd steps, because the step may put the agent on the
    // link.
    if (a && a->ncorners > 0 && (a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION))
        _pendingLink = a->cornerPolys[a->ncorners - 1];
}

void NavMeshAgent::postUpdate(float) {
    if (!_navMesh || _agentId < 0) return;
    if (isOnOffMeshLink()) {
        // Set once per crossing, so a link noticed further along the path does not replace the
        // current one.
        if (!_currentLink) _currentLink = _pendingLink;
    } else {
        _currentLink = 0;
    }
    if (_syncFlag & AGENT_TO_NODE) syncToNode();
    if (!_moving) return;
    const float left = getPosition().distance(_destination);
    // The tolerance grows with the agent but never drops below 0.05: a radius of 0.6 gives 0.15, a
    // radius of 0.1 gives 0.05.
    const bool arrived = left < std::max(0.05f, _param.radius * 0.25f);
    if (arrived) {
        // Cleared before the callback runs, so a new move started from inside it is not cancelled
        // afterwards.
        _moving = false;
        _navMesh->getCrowd()->resetMoveTarget(_agentId);
    }
    if (_callback) {
        // The callback may remove this component, so it is kept alive until the call returns.
        retain();
        MoveCallback callback = _callback;  // the callback may move again and replace itself
        callback(this, arrived ? 0.0f : left);
        release();
    }
}

void NavMeshAgent::onExit() {
    Component::onExit();
    // The mesh pointer is null after removal, so onExit() and onRemove() can both run without
    // removing the agent twice.
    if (_navMesh) _navMesh->removeNavMeshAgent(this);
}

void NavMeshAgent::onRemove() {
    Component::onRemove();
    if (_navMesh) _navMesh->removeNavMeshAgent(this);
}

// ---- NavMeshObstacle ----

NavMeshObstacle* NavMeshObstacle::create(float radius, float height) {
    auto* o = new NavMeshObstacle();
    if (!o->initWith(radius, height)) {
        delete o;
        return nullptr;
    }
    o->autorelease();
    return o;
}

const std::string& NavMeshObstacle::getNavMeshObstacleComponentName() {
    static const std::string name = "___NavMeshObstacleComponent___";
    return name;
}

NavMeshObstacle::NavMeshObstacle() { setName(getNavMeshObstacleComponentName()); }

// Takes the obstacle out of the mesh, which also removes its shape from the tile cache.
NavMeshObstacle::~NavMeshObstacle() {
    if (_navMesh) _navMesh->removeNavMeshObstacle(this);
}

bool NavMeshObstacle::initWith(float radius, float height) {
    // The comparisons alone would let infinity through, and NaN fails every comparison, hence the
    // separate isfinite tests.
    if (!std::isfinite(radius) || !std::isfinite(height) || radius <= 0.0f || height <= 0.0f) {
        log("NavMeshObstacle: radius and height must be positive numbers");
        return false;
    }
    _radius = radius;
    _height = height;
    return true;
}

void NavMeshObstacle::attach(NavMesh* mesh) { _navMesh = mesh; }

// Needs a live tile cache if an obstacle was placed, so the mesh has to detach its obstacles
// before freeing the cache.
void NavMeshObstacle::detach() {
    if (_navMesh && _obstacleId) _navMesh->getTileCache()->removeObstacle(_obstacleId);
    _obstacleId = 0;
    _navMesh = nullptr;
}

void NavMeshObstacle::syncToObstacle() {
    if (!_navMesh || !_owner || _radius <= 0.0f) return;
    const Vec3 p = nodePosition(_owner);
    // An obstacle that has not moved is left alone, since replacing it would make the cache
    // rebuild the tiles it touches.
    if (!finite3(p) || (_obstacleId && p == _placedAt)) return;
    dtTileCache* cache = _navMesh->getTileCache();
    // The cache entry is not moved but replaced: the old one is removed and a new one added at the
    // new position.
    if (_obstacleId) cache->removeObstacle(_obstacleId);
    // Reset before the attempt, so a failed addObstacle() leaves no stale reference and the next
    // sync tries again.
    _obstacleId = 0;
    const float pos[3] = {p.x, p.y, p.z};
    dtObstacleRef ref = 0;
    if (dtStatusSucceed(cache->addObstacle(pos, _radius, _height, &ref))) {
        _obstacleId = ref;
        _placedAt = p;
    } else {
        log("NavMeshObstacle: the navigation mesh takes no more obstacles");
    }
}

// Puts the node back where the obstacle was last placed; without a placed obstacle there is no
// position to use.
void NavMeshObstacle::syncToNode() {
    if (_owner && _obstacleId) placeNode(_owner, _placedAt);
}

void NavMeshObstacle::onExit() {
    Component::onExit();
    if (_navMesh) _navMesh->removeNavMeshObstacle(this);
}

void NavMeshObstacle::onRemove() {
    Component::onRemove();
    if (_navMesh) _navMesh->removeNavMeshObstacle(this);
}

// ---- NavMesh ----

NavMesh* NavMesh::create(const std::string& navFilePath, const std::string& geomFilePath) {
    auto* mesh = new NavMesh();
    if (!mesh->initWithFiles(navFilePath, geomFilePath)) {
        delete mesh;
        return nullptr;
    }
    mesh->autorelease();
    return mesh;
}

// Reads one link per line: start x y z, end x y z, then optionally a radius and a two-way flag. "0
// 0 0 4 0 0 0.5 1" links (0, 0, 0) and (4, 0, 0) with radius 0.5 in both directions. On failure,
// links from earlier lines remain in out.
bool NavMesh::parseOffMeshLinks(const std::string& text, std::vector<OffMeshLink>* out, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    size_t n = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines are counted too, so the number in a message matches the line in
        // the text.
        ++n;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::vector<float> values;
        std::string word;
        while (in >> word) {
            char* end = nullptr;
            const float f = std::strtof(word.c_str(), &end);
            // strtof stops at the first character it cannot use, so the end check refuses "1.5x".
            // The finite check refuses words such as "inf" and "nan", which strtof accepts.
            if (end == word.c_str() || *end != '\0' || !std::isfinite(f)) {
                *error = "line " + std::to_string(n) + ": \"" + word + "\" is not a number";
                return false;
            }
            values.push_back(f);
        }
        if (values.empty()) continue;
        if (values.size() < 6 || values.size() > 8) {
            *error = "line " + std::to_string(n) + ": a link is six to eight numbers";
            return false;
        }
        // Tested before appending, so the limit itself is still allowed.
        if (out->size() >= kMaxOffMeshLinks) {
            *error = "more than " + std::to_string(kMaxOffMeshLinks) + " links";
            return false;
        }
        OffMeshLink link;
        link.start = Vec3(values[0], values[1], values[2]);
        link.end = Vec3(values[3], values[4], values[5]);
        if (values.size() > 6) link.radius = values[6];
        if (values.size() > 7) link.bidirectional = values[7] != 0.0f;
        if (!(link.radius > 0.0f)) {
            *error = "line " + std::to_string(n) + ": the radius must be positive";
            return false;
        }
        out->push_back(link);
    }
    return true;
}

NavMesh::NavMesh() = default;

// Components are detached while the crowd and tile cache still exist, because detaching calls into
// them. Taking the last element each time works because every removal shortens the list.
NavMesh::~NavMesh() {
    while (!_agents.empty()) removeNavMeshAgent(_agents.at(_agents.size() - 1));
    while (!_obstacles.empty()) removeNavMeshObstacle(_obstacles.at(_obstacles.size() - 1));
    release_();
}

// Frees users before what they use: the crowd, cache and query go before the navigation mesh. The
// pointers are nulled, so it can be called repeatedly and the other methods see an unloaded mesh.
void NavMesh::release_() {
    dtFreeCrowd(_crowd);
    _crowd = nullptr;
    dtFreeTileCache(_tileCache);
    _tileCache = nullptr;
    dtFreeNavMeshQuery(_query);
    _query = nullptr;
    dtFreeNavMesh(_navMesh);
    _navMesh = nullptr;
}

bool NavMesh::initWithFiles(const std::string& navFilePath, const std::string& geomFilePath) {
    FileUtils* files = FileUtils::getInstance();
    const std::string navFull = files->fullPathForFilename(navFilePath);
    if (navFull.empty() || !files->isFileExist(navFull)) {
        log("NavMesh: no tile-cache set %s", navFilePath.c_str());
        return false;
    }
    std::vector<OffMeshLink> links;
    std::string error;
    if (!geomFilePath.empty()) {
        const std::string geomFull = files->fullPathForFilename(geomFilePath);
        // A missing link file is ignored and the mesh loads without links, whereas one that exists
        // but does not parse stops the load.
        if (!geomFull.empty() && files->isFileExist(geomFull)) {
            if (!parseOffMeshLinks(files->getStringFromFile(geomFull), &links, &error)) {
                log("NavMesh: %s refused: %s", geomFilePath.c_str(), error.c_str());
                return false;
            }
        }
    }
    const Data data = files->getDataFromFile(navFull);
    if (!initWithData(data.getBytes(), data.getSize(), links, &error)) {
        log("NavMesh: %s refused: %s", navFilePath.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool NavMesh::initWithData(const unsigned char* data, size_t size, const std::vector<OffMeshLink>& links,
                           std::string* error) {
    NavMeshSet set;
    if (!readNavMeshSet(data, size, &set, error)) return false;
    // The old objects go only after the new data has been read, so unreadable data leaves a loaded
    // mesh in place. They must also go before the allocator, compressor and process they point to
    // are replaced.
    release_();
    _links = links;
    _alloc = std::make_unique<dtTileCacheAlloc>();
    _compressor = std::make_unique<Compressor>();
    auto process = std::make_unique<MeshProcess>();
    // Points at the member copy rather than the argument, because tiles are rebuilt long after
    // this call returns.
    process->links = &_links;
    _process = std::move(process);

    dtTileCacheParams tcp;
    std::memset(&tcp, 0, sizeof tcp);
    dtVcopy(tcp.orig, set.orig);
    tcp.cs = set.cs;
    tcp.ch = set.ch;
    tcp.width = set.width;
    tcp.height = set.height;
    tcp.walkableHeight = set.walkableHeight;
    tcp.walkableRadius = set.walkableRadius;
    tcp.walkableClimb = set.walkableClimb;
    tcp.maxSimplificationError = set.maxSimplificationError;
    tcp.maxTiles = set.cacheMaxTiles;
    tcp.maxObstacles = set.maxObstacles;
    _tileCache = dtAllocTileCache();
    if (!_tileCache || dtStatusFailed(_tileCache->init(&tcp, _alloc.get(), _compressor.get(), _process.get()))) {
        *error = "the tile cache does not start";
        release_();
        return false;
    }
    dtNavMeshParams nmp;
    std::memset(&nmp, 0, sizeof nmp);
    dtVcopy(nmp.orig, set.orig);
    nmp.tileWidth = set.tileWidth;
    nmp.tileHeight = set.tileHeight;
    nmp.maxTiles = set.maxTiles;
    nmp.maxPolys = set.maxPolys;
    _navMesh = dtAllocNavMesh();
    if (!_navMesh || dtStatusFailed(_navMesh->init(&nmp))) {
        *error = "the navigation mesh does not start";
        release_();
        return false;
    }
    for (auto& tile : set.tiles) {
        // The cache takes ownership of the tile and frees it with dtFree, so the bytes must come
        // from dtAlloc rather than from the vector.
        unsigned char* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
        if (!copy) {
            *error = "out of memory";
            release_();
            return false;
        }
        std::memcpy(copy, tile.data(), tile.size());
        dtCompressedTileRef ref = 0;
        if (dtStatusFailed(
                _tileCache->addTile(copy, static_cast<int>(tile.size()), DT_COMPRESSEDTILE_FREE_DATA, &ref))) {
            // Ownership passes only when addTile() succeeds; after a failure the copy is still
            // ours to free.
            dtFree(copy);
            *error = "a tile does not fit the cache";
            release_();
            return false;
        }
        // Decompresses the tile and runs MeshProcess on it, so flags and off-mesh links enter the
        // navigation mesh here.
        if (dtStatusFailed(_tileCache->buildNavMeshTile(ref, _navMesh))) {
            *error = "a tile does not build";
            release_();
            return false;
        }
    }
    _query = dtAllocNavMeshQuery();
    // 2048 is the size of the query's search node pool, which limits how far a search can spread.
    if (!_query || dtStatusFailed(_query->init(_navMesh, 2048))) {
        *error = "the path query does not start";
        release_();
        return false;
    }
    _crowd = dtAllocCrowd();
    // The largest agent radius the crowd plans for is four times the walkable radius, with a floor
    // for tiny values: 0.6 gives 2.4, and 0 gives 0.4.
    if (!_crowd || !_crowd->init(kMaxAgents, std::max(set.walkableRadius, 0.1f) * 4.0f, _navMesh)) {
        *error = "the crowd does not start";
        release_();
        return false;
    }
    // The avoidance configurations of low to high quality, as Detour's samples set them.
    dtObstacleAvoidanceParams params;
    // Starts from the crowd's own settings, so fields not set below keep Detour's values. The loop
    // index matches an agent's obstacleAvoidanceType; types above 3 keep what init() gave them.
    std::memcpy(&params, _crowd->getObstacleAvoidanceParams(0), sizeof params);
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 2, 3};
    for (int i = 0; i < 4; ++i) {
        params.velBias = 0.5f;
        params.adaptiveDivs = divs[i];
        params.adaptiveRings = rings[i];
        params.adaptiveDepth = depth[i];
        _crowd->setObstacleAvoidanceParams(i, &params);
    }
    return true;
}

// Obstacles and tiles come first, so the agents steer on the current ground. A mesh that did not
// load, or a negative or non-finite time step, makes the call do nothing.
void NavMesh::update(float dt) {
    if (!_crowd || !std::isfinite(dt) || dt < 0.0f) return;
    // The components may go while they are stepped: each is held meanwhile.
    std::vector<NavMeshObstacle*> obstacles(_obstacles.begin(), _obstacles.end());
    for (NavMeshObstacle* o : obstacles) {
        o->retain();
        if (o->getSyncFlag() & NavMeshObstacle::NODE_TO_OBSTACLE) o->syncToObstacle();
        o->release();
    }
    bool upToDate = false;
    // One call rebuilds at most one tile, so several are made until the cache is up to date. The
    // limit of 16 bounds the cost of a frame, and remaining work waits for the next update.
    for (int i = 0; i < 16 && !upToDate; ++i) _tileCache->update(dt, _navMesh, &upToDate);
    std::vector<NavMeshAgent*> agents(_agents.begin(), _agents.end());
    // All agents are held before the first callback can run, because one agent's callback may
    // remove another. The copied list also keeps the loop valid when _agents changes.
    for (NavMeshAgent* a : agents) a->retain();
    // A separate pass, since the crowd steps all agents together and needs every position
    // beforehand.
    for (NavMeshAgent* a : agents) a->preUpdate(dt);
    _crowd->update(dt, nullptr);
    for (NavMeshAgent* a : agents) {
        // A callback earlier in this loop may have removed the agent or moved it to another mesh.
        if (a->_navMesh == this) a->postUpdate(dt);
    }
    for (NavMeshAgent* a : agents) a->release();
    for (NavMeshObstacle* o : obstacles) {
        if (o->_navMesh == this && (o->getSyncFlag() & NavMeshObstacle::OBSTACLE_TO_NODE)) o->syncToNode();
    }
}

void NavMesh::debugDraw(Renderer* renderer) {
    // Drawn for the camera that visits (a scene's navigation debug camera): every walkable polygon
    // as a translucent fan a little above the ground.
    Camera* camera = Camera::getVisitingCamera();
    if (!renderer || !_debugDrawEnabled || !_navMesh || !camera) return;
    auto vertices = std::make_shared<std::vector<float>>();
    // Detour's getTile() is public only in its const form, hence the const pointer.
    const dtNavMesh* mesh = _navMesh;
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        // Slots without a header hold no tile.
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION || poly.vertCount < 3) continue;
            // Splits the convex polygon into triangles that share vertex 0: five corners give (0,
            // 1, 2), (0, 2, 3) and (0, 3, 4).
            for (int k = 1; k + 1 < poly.vertCount; ++k) {
                for (int c : {0, k, k + 1}) {
                    const float* v = &tile->verts[poly.verts[c] * 3];
                    vertices->insert(vertices->end(), {v[0], v[1] + 0.05f, v[2]});
                }
            }
        }
    }
    if (vertices->empty()) return;
    const Mat4 projection = camera->getViewProjectionMatrix();
    // The lambda holds the vertices through a shared pointer and the matrix by value, so it does
    // not depend on this call's locals or on later camera changes.
    renderer->addCustom([vertices, projection]() {
        draw3d::MeshDraw d;
        d.vertices = vertices->data();
        d.vertexCount = vertices->size() / 3;
        d.projection = projection;
        d.color = Vec4(0.0f, 0.75f, 1.0f, 0.5f);
        d.lit = false;
        d.depthWrite = false;
        d.blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        draw3d::drawMesh(d);
    });
}

bool NavMesh::findNearestPoint(const Vec3& point, Vec3* out, uint64_t* polyRef) const {
    if (!_query || !finite3(point)) return false;
    const float p[3] = {point.x, point.y, point.z};
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when the box holds no polygon, so a zero reference has to be
    // checked as well. The outputs are untouched on failure.
    if (dtStatusFailed(_query->findNearestPoly(p, kExtents, &filter, &ref, nearest)) || !ref) return false;
    *out = Vec3(nearest[0], nearest[1], nearest[2]);
    if (polyRef) *polyRef = ref;
    return true;
}

// Finds the polygons to cross first, then the corner points of the shortest line through them.
// Detour also reports success for a partial path, so true does not guarantee that the last point
// is the requested end.
bool NavMesh::findPath(const Vec3& start, const Vec3& end, std::vector<Vec3>* points) const {
    points->clear();
    Vec3 s, e;
    uint64_t sRef = 0, eRef = 0;
    if (!findNearestPoint(start, &s, &sRef) || !findNearestPoint(end, &e, &eRef)) return false;
    dtQueryFilter filter;
    // Both buffers hold 256 entries; a longer route is cut off there.
    dtPolyRef path[256];
    int count = 0;
    const float sp[3] = {s.x, s.y, s.z}, ep[3] = {e.x, e.y, e.z};
    if (dtStatusFailed(_query->findPath(sRef, eRef, sp, ep, &filter, path, &count, 256)) || count == 0) return false;
    float straight[256 * 3];
    int n = 0;
    if (dtStatusFailed(_query->findStraightPath(sp, ep, path, count, straight, nullptr, nullptr, &n, 256)))
        return false;
    for (int i = 0; i < n; ++i) points->emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return true;
}

void NavMesh::addNavMeshAgent(NavMeshAgent* agent) {
    if (!agent || !_crowd) {
        log("NavMesh::addNavMeshAgent: %s", agent ? "the mesh did not load" : "no agent");
        return;
    }
    // Adding an agent twice would otherwise take a second crowd slot.
    if (agent->_navMesh == this) return;
    // An agent belongs to one mesh at a time. It leaves the old one first, so a failure further
    // down leaves it on none.
    if (agent->_navMesh) agent->_navMesh->removeNavMeshAgent(agent);
    Vec3 at;
    uint64_t ref = 0;
    if (!findNearestPoint(nodePosition(agent->getOwner()), &at, &ref)) {
        log("NavMesh::addNavMeshAgent: the agent's node is not near the mesh");
        return;
    }
    const float pos[3] = {at.x, at.y, at.z};
    const dtCrowdAgentParams p = toDetour(agent->_param);
    const int id = _crowd->addAgent(pos, &p);
    if (id < 0) {
        log("NavMesh::addNavMeshAgent: the crowd is full");
        return;
    }
    // Listed and attached only after the crowd has accepted it, so the earlier returns have
    // nothing to undo.
    _agents.pushBack(agent);
    agent->attach(this, id);
}

void NavMesh::removeNavMeshAgent(NavMeshAgent* agent) {
    // Makes repeated calls harmless, which the destructor, onExit() and onRemove() depend on.
    if (!agent || agent->_navMesh != this) return;
    if (_crowd && agent->_agentId >= 0) _crowd->removeAgent(agent->_agentId);
    // Comes before the erase: should that end the agent, its destructor finds no mesh and does not
    // call back in here.
    agent->detach();
    _agents.eraseObject(agent);
}

void NavMesh::addNavMeshObstacle(NavMeshObstacle* obstacle) {
    if (!obstacle || !_tileCache) {
        log("NavMesh::addNavMeshObstacle: %s", obstacle ? "the mesh did not load" : "no obstacle");
        return;
    }
    if (obstacle->_navMesh == this) return;
    if (obstacle->_navMesh) obstacle->_navMesh->removeNavMeshObstacle(obstacle);
    _obstacles.pushBack(obstacle);
    obstacle->attach(this);
    // Places the obstacle at once, even when its sync flags do not include NODE_TO_OBSTACLE.
    obstacle->syncToObstacle();
}

void NavMesh::removeNavMeshObstacle(NavMeshObstacle* obstacle) {
    if (!obstacle || obstacle->_navMesh != this) return;
    obstacle->detach();
    // Done last, as the obstacle must not be touched after the list lets go of it.
    _obstacles.eraseObject(obstacle);
}

}  // namespace engine

namespace engine {
namespace {
// Scenes hold and step their navigation mesh through these.
struct InstallSceneHooks {
    InstallSceneHooks() {
        Scene::NavigationHooks hooks;
        hooks.retain = [](NavMesh* m) { static_cast<NavMesh*>(m)->retain(); };
        hooks.release = [](NavMesh* m) { static_cast<NavMesh*>(m)->release(); };
        hooks.update = [](NavMesh* m, float dt) { static_cast<NavMesh*>(m)->update(dt); };
        hooks.debugDraw = [](NavMesh* m, Renderer* renderer) { m->debugDraw(renderer); };
        Scene::setNavigationHooks(hooks);
    }
} installSceneHooks;
}  // namespace
}  // namespace engine
