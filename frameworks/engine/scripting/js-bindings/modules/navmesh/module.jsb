# The navigation module: navigation meshes, their agents and obstacles on jsb. The agents' move
# (with its callback) is hand-written (jsb_engine_navmesh_manual.cpp).
module navmesh
    namespace jsb
    prefix js_engine_navmesh_
    source jsb_engine_navmesh_auto
    register_all jsb_engine_navmesh_auto_register_module
    include engine.h jsb_engine_navmesh_manual.h
    using engine
    order NavMeshObstacle NavMeshAgent NavMesh
    end

class NavMeshObstacle
    parent Component
    constructor new
    fn getSyncFlag : int getSyncFlag() const
    fn initWith : bool initWith(float, float)
    fn syncToObstacle : void syncToObstacle()
    fn syncToNode : void syncToNode()
    fn getHeight : float getHeight() const
    fn setSyncFlag : void setSyncFlag(int)
    fn getRadius : float getRadius() const
    static create : NavMeshObstacle* create(float, float)
    static getNavMeshObstacleComponentName : const std::string& getNavMeshObstacleComponentName()

class NavMeshAgent
    parent Component
    constructor new
    fn setMaxSpeed : void setMaxSpeed(float)
    fn syncToNode : void syncToNode()
    fn completeOffMeshLink : void completeOffMeshLink()
    fn getSeparationWeight : float getSeparationWeight() const
    fn setAutoTraverseOffMeshLink : void setAutoTraverseOffMeshLink(bool)
    fn getCurrentVelocity : Vec3 getCurrentVelocity() const
    fn syncToAgent : void syncToAgent()
    fn isOnOffMeshLink : bool isOnOffMeshLink() const
    fn setSeparationWeight : void setSeparationWeight(float)
    fn pause : void pause()
    fn setAutoOrientation : void setAutoOrientation(bool)
    fn getHeight : float getHeight() const
    fn getMaxSpeed : float getMaxSpeed() const
    fn getCurrentOffMeshLinkData : OffMeshLinkData getCurrentOffMeshLinkData() const
    fn getRadius : float getRadius() const
    fn setSyncFlag : void setSyncFlag(int)
    fn getSyncFlag : int getSyncFlag() const
    fn resume : void resume()
    fn stop : void stop()
    fn setMaxAcceleration : void setMaxAcceleration(float)
    fn setOrientationRefAxes : void setOrientationRefAxes(const Vec3&)
    fn getMaxAcceleration : float getMaxAcceleration() const
    fn setHeight : void setHeight(float)
    fn getObstacleAvoidanceType : uint32_t getObstacleAvoidanceType() const
    fn getVelocity : Vec3 getVelocity() const
    fn setRadius : void setRadius(float)
    # A 16-bit number; the engine takes its low eight bits.
    fn setObstacleAvoidanceType : void setObstacleAvoidanceType(uint16_t)
    static getNavMeshAgentComponentName : const std::string& getNavMeshAgentComponentName()
    static create : NavMeshAgent* create(const NavMeshAgentParam&)

class NavMesh
    constructor new
    fn removeNavMeshObstacle : void removeNavMeshObstacle(NavMeshObstacle*)
    fn removeNavMeshAgent : void removeNavMeshAgent(NavMeshAgent*)
    fn update : void update(float)
    fn isDebugDrawEnabled : bool isDebugDrawEnabled() const
    fn addNavMeshAgent : void addNavMeshAgent(NavMeshAgent*)
    fn addNavMeshObstacle : void addNavMeshObstacle(NavMeshObstacle*)
    fn setDebugDrawEnable : void setDebugDrawEnable(bool)
    fn debugDraw : void debugDraw(Renderer*)
    static create : NavMesh* create(const std::string&, const std::string&)
