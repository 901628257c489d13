#pragma once
// Navigation meshes over Detour: a tile-cache set (docs/formats/navmesh.md) read into a navigation
// mesh whose tiles are rebuilt around obstacles, a path query, and a crowd that moves the agents.
// Every value read from a file is checked before Detour sees it (Detour keeps its asserts).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "2d/Component.h"
#include "base/Ref.h"
#include "base/Vector.h"
#include "math/Vec3.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtTileCache;
struct dtTileCacheAlloc;
struct dtTileCacheCompressor;
struct dtTileCacheMeshProcess;

namespace engine {
class NavMesh;
class Renderer;

struct NavMeshAgentParam {
    float radius = 0.6f;
    float height = 2.0f;
    float maxAcceleration = 8.0f;
    float maxSpeed = 3.5f;
    float collisionQueryRange = 0.6f * 12.0f;
    float pathOptimizationRange = 0.6f * 30.0f;
    float separationWeight = 2.0f;
    uint8_t updateFlags = 1 | 2 | 4 | 8 | 16;  // anticipate turns, avoidance, separation, optimise
    uint8_t obstacleAvoidanceType = 3;
    uint8_t queryFilterType = 0;
};

struct OffMeshLinkData {
    Vec3 startPosition;
    Vec3 endPosition;
};

// An off-mesh link: a walk between two points that the mesh itself does not join.
struct OffMeshLink {
    Vec3 start;
    Vec3 end;
    float radius = 0.5f;
    bool bidirectional = true;
};

class NavMeshAgent : public Component {
public:
    enum NavMeshAgentSyncFlag { NONE = 0, NODE_TO_AGENT = 1, AGENT_TO_NODE = 2, NODE_AND_NODE = 3 };
    // Called after each update while the agent moves, with the distance left; 0 on arrival (the
    // last call of that move).
    using MoveCallback = std::function<void(NavMeshAgent* agent, float distanceLeft)>;

    static NavMeshAgent* create(const NavMeshAgentParam& param);
    static const std::string& getNavMeshAgentComponentName();

    NavMeshAgent();
    ~NavMeshAgent() override;
    bool initWith(const NavMeshAgentParam& param);

    void setRadius(float radius);
    float getRadius() const { return _param.radius; }
    void setHeight(float height);
    float getHeight() const { return _param.height; }
    void setMaxAcceleration(float v);
    float getMaxAcceleration() const { return _param.maxAcceleration; }
    void setMaxSpeed(float v);
    float getMaxSpeed() const { return _param.maxSpeed; }
    void setSeparationWeight(float v);
    float getSeparationWeight() const { return _param.separationWeight; }
    // Only Detour's eight avoidance configurations exist: another value is refused (log line).
    void setObstacleAvoidanceType(uint8_t type);
    uint8_t getObstacleAvoidanceType() const { return _param.obstacleAvoidanceType; }
    const NavMeshAgentParam& getParam() const { return _param; }

    // Walks to the destination (the nearest point of the mesh); replaces an earlier move and its callback.
    void move(const Vec3& destination, const MoveCallback& callback = nullptr);
    void pause();
    void resume();
    void stop();
    bool isMoving() const { return _moving; }
    Vec3 getCurrentVelocity() const;
    Vec3 getVelocity() const;
    Vec3 getPosition() const;

    void setOrientationRefAxes(const Vec3& axes) { _refAxes = axes; }
    void setAutoOrientation(bool enabled) { _autoOrientation = enabled; }
    void setAutoTraverseOffMeshLink(bool enabled) { _autoTraverseOffMeshLink = enabled; }
    bool isOnOffMeshLink() const;
    // Ends the link at once: the agent stands at its far end.
    void completeOffMeshLink();
    OffMeshLinkData getCurrentOffMeshLinkData() const;

    void setSyncFlag(int flag) { _syncFlag = flag; }
    int getSyncFlag() const { return _syncFlag; }
    void syncToAgent();
    void syncToNode();

    void onExit() override;
    void onRemove() override;

private:
    friend class NavMesh;
    void attach(NavMesh* mesh, int id);
    void detach();
    void preUpdate(float dt);
    void postUpdate(float dt);
    void applyParam();

    NavMeshAgentParam _param;
    NavMesh* _navMesh = nullptr;  // not retained: the mesh detaches its agents when it goes
    int _agentId = -1;
    MoveCallback _callback;
    Vec3 _destination;
    bool _moving = false;
    bool _paused = false;
    bool _autoOrientation = true;
    bool _autoTraverseOffMeshLink = true;
    Vec3 _refAxes{0.0f, 0.0f, 1.0f};
    int _syncFlag = NODE_AND_NODE;
    uint64_t _pendingLink = 0;  // the off-mesh connection ahead of the agent
    uint64_t _currentLink = 0;  // the one it is on
};

class NavMeshObstacle : public Component {
public:
    enum NavMeshObstacleSyncFlag { NONE = 0, NODE_TO_OBSTACLE = 1, OBSTACLE_TO_NODE = 2, NODE_AND_NODE = 3 };
    static NavMeshObstacle* create(float radius, float height);
    static const std::string& getNavMeshObstacleComponentName();

    NavMeshObstacle();
    ~NavMeshObstacle() override;
    // Radius and height must be positive numbers.
    bool initWith(float radius, float height);
    float getRadius() const { return _radius; }
    float getHeight() const { return _height; }
    void setSyncFlag(int flag) { _syncFlag = flag; }
    int getSyncFlag() const { return _syncFlag; }
    void syncToObstacle();
    void syncToNode();
    bool isPlaced() const { return _obstacleId != 0; }

    void onExit() override;
    void onRemove() override;

private:
    friend class NavMesh;
    void attach(NavMesh* mesh);
    void detach();

    float _radius = 0.0f;
    float _height = 0.0f;
    NavMesh* _navMesh = nullptr;
    uint32_t _obstacleId = 0;
    Vec3 _placedAt;
    int _syncFlag = NODE_TO_OBSTACLE;
};

class NavMesh : public Ref {
public:
    static constexpr int kMaxAgents = 256;
    static constexpr size_t kMaxOffMeshLinks = 256;

    // Reads a tile-cache set and a text file of off-mesh links (which may be missing); null with a
    // log line when the set does not load.
    static NavMesh* create(const std::string& navFilePath, const std::string& geomFilePath);
    // The off-mesh links of a text file: "x1 y1 z1 x2 y2 z2 [radius [bidirectional]]" per line.
    static bool parseOffMeshLinks(const std::string& text, std::vector<OffMeshLink>* out, std::string* error);

    NavMesh();
    ~NavMesh() override;
    bool initWithFiles(const std::string& navFilePath, const std::string& geomFilePath);
    bool initWithData(const unsigned char* data, size_t size, const std::vector<OffMeshLink>& links,
                      std::string* error);

    void update(float dt);
    void debugDraw(Renderer* renderer);
    void setDebugDrawEnable(bool enable) { _debugDrawEnabled = enable; }
    bool isDebugDrawEnabled() const { return _debugDrawEnabled; }
    void addNavMeshAgent(NavMeshAgent* agent);
    void removeNavMeshAgent(NavMeshAgent* agent);
    void addNavMeshObstacle(NavMeshObstacle* obstacle);
    void removeNavMeshObstacle(NavMeshObstacle* obstacle);

    // The straight path from start to end (the nearest points of the mesh); empty when none.
    bool findPath(const Vec3& start, const Vec3& end, std::vector<Vec3>* points) const;
    // The nearest point of the mesh within the search box; false when there is none.
    bool findNearestPoint(const Vec3& point, Vec3* out, uint64_t* polyRef = nullptr) const;
    const std::vector<OffMeshLink>& getOffMeshLinks() const { return _links; }
    int getAgentCount() const { return static_cast<int>(_agents.size()); }
    int getObstacleCount() const { return static_cast<int>(_obstacles.size()); }

    dtCrowd* getCrowd() const { return _crowd; }
    dtNavMesh* getDetourMesh() const { return _navMesh; }
    dtTileCache* getTileCache() const { return _tileCache; }
    dtNavMeshQuery* getQuery() const { return _query; }

private:
    void release_();

    dtNavMesh* _navMesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    dtCrowd* _crowd = nullptr;
    dtTileCache* _tileCache = nullptr;
    std::unique_ptr<dtTileCacheAlloc> _alloc;
    std::unique_ptr<dtTileCacheCompressor> _compressor;
    std::unique_ptr<dtTileCacheMeshProcess> _process;
    std::vector<OffMeshLink> _links;
    Vector<NavMeshAgent*> _agents;
    Vector<NavMeshObstacle*> _obstacles;
    bool _debugDrawEnabled = false;
};

}  // namespace engine
