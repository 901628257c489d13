# The twelve classes of the 3D module, in their registration order's blocks.

class Animate3D
    parent ActionInterval
    constructor new
    fn setKeyFrameUserInfo : void setKeyFrameUserInfo(int, const ValueMap&)
    fn getSpeed : float getSpeed() const
    fn setQuality : void setQuality(Animate3DQuality)
    fn setWeight : void setWeight(float)
    fn removeFromMap : void removeFromMap()
    fn initWithFrames : bool initWithFrames(Animation3D*, int, int, float)
    fn getOriginInterval : float getOriginInterval() const
    fn setSpeed : void setSpeed(float)
    fn init : bool init(Animation3D*, float, float) | bool init(Animation3D*)
    fn setOriginInterval : void setOriginInterval(float)
    fn getWeight : float getWeight() const
    fn getQuality : Animate3DQuality getQuality() const
    static create : Animate3D* create(Animation3D*, float, float) | Animate3D* create(Animation3D*)
    static getTransitionTime : float getTransitionTime()
    static createWithFrames : Animate3D* createWithFrames(Animation3D*, int, int, float = default)
    static setTransitionTime : void setTransitionTime(float)

class Sprite3D
    parent Node
    constructor new
    ctor
    extend
    fn setCullFaceEnabled : void setCullFaceEnabled(bool)
    fn setTexture : void setTexture(Texture2D*) | void setTexture(const std::string&)
    fn getLightMask : unsigned int getLightMask() const
    # Data records without a script form: these always fail.
    fn createAttachSprite3DNode fail : void createAttachSprite3DNode(const NodeData&, const ModelFileData&)
    fn loadFromFile fail : bool loadFromFile(const std::string&, const ModelFileData&, const ModelFileData&, const ModelFileData&)
    fn getMaterial : Material* getMaterial(int) const
    fn setCullFace : void setCullFace(unsigned int)
    fn getMeshes : const Vector<Mesh*>& getMeshes() const
    fn addMesh : void addMesh(Mesh*)
    fn removeAllAttachNode : void removeAllAttachNode()
    fn setMaterial : void setMaterial(Material*, int) | void setMaterial(Material*)
    fn getMesh : Mesh* getMesh() const
    fn createSprite3DNode fail : void createSprite3DNode(const NodeData&, const ModelData&, const ModelFileData&)
    fn getMeshCount : ssize_t getMeshCount() const
    fn onAABBDirty : void onAABBDirty()
    fn getMeshByIndex : Mesh* getMeshByIndex(int) const
    fn createNode fail : void createNode(const NodeData&, Node*, const ModelFileData&, bool)
    fn isForceDepthWrite : bool isForceDepthWrite() const
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn getMeshIndexData : MeshIndexData* getMeshIndexData(const std::string&) const
    fn setLightMask : void setLightMask(unsigned int)
    fn afterAsyncLoad fail : void afterAsyncLoad(const ModelFileData&)
    fn loadFromCache : bool loadFromCache(const std::string&)
    fn initFrom fail : bool initFrom(const NodeData&, const ModelFileData&, const ModelFileData&)
    fn getAttachNode : AttachNode* getAttachNode(const std::string&)
    fn initWithFile : bool initWithFile(const std::string&)
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn setForce2DQueue : void setForce2DQueue(bool)
    fn genMaterial : void genMaterial(bool = default)
    fn removeAttachNode : void removeAttachNode(const std::string&)
    fn getSkeleton : Skeleton3D* getSkeleton() const
    fn setForceDepthWrite : void setForceDepthWrite(bool)
    fn getMeshByName : Mesh* getMeshByName(const std::string&) const
    static create : Sprite3D* create() | Sprite3D* create(const std::string&) | Sprite3D* create(const std::string&, const std::string&)

class AttachNode
    parent Node
    constructor new
    static create : AttachNode* create(Bone3D*)

class TextureCube
    parent Texture2D
    constructor new
    fn reloadTexture : bool reloadTexture()
    static create : TextureCube* create(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&)

# The engine's one model cache: not reference counted, lent to scripts (getInstance). Its
# destroyInstance is hand-written: the cache's script object loses its freed native.
class Sprite3DCache
    constructor silent
    notref
    fn removeSprite3DData : void removeSprite3DData(const std::string&)
    fn removeAllSprite3DData : void removeAllSprite3DData()
    static destroyInstance external length=0 : void destroyInstance()
    static getInstance result=object : Sprite3DCache* getInstance()

class Terrain
    parent Node
    constructor new
    fn initHeightMap : bool initHeightMap(const std::string&)
    fn setMaxDetailMapAmount : void setMaxDetailMapAmount(int)
    fn setDrawWire : void setDrawWire(bool)
    fn setDetailMap fail : void setDetailMap(unsigned int, const Terrain::DetailMap&)
    fn resetHeightMap : void resetHeightMap(const std::string&)
    fn setLightDir : void setLightDir(const Vec3&)
    fn setAlphaMap : void setAlphaMap(Texture2D*)
    fn setSkirtHeightRatio : void setSkirtHeightRatio(float)
    fn convertToTerrainSpace : Vec2 convertToTerrainSpace(const Vec2&) const
    fn initTextures : bool initTextures()
    fn initProperties : bool initProperties()
    # The normal output takes no script object (hand-written).
    fn getHeight external length=1 : float getHeight()
    fn initWithTerrainData : bool initWithTerrainData(Terrain::TerrainData&, Terrain::CrackFixedType)
    fn setLODDistance : void setLODDistance(float, float, float)
    fn getTerrainSize : Size getTerrainSize() const
    fn getIntersectionPoint : Vec3 getIntersectionPoint(const Ray&) const | bool getIntersectionPoint(const Ray&, Vec3&) const
    fn getNormal : Vec3 getNormal(int, int) const
    fn reload : void reload()
    fn getImageHeight : float getImageHeight(int, int) const
    fn setLightMap : void setLightMap(const std::string&)
    fn setIsEnableFrustumCull : void setIsEnableFrustumCull(bool)
    fn getMinHeight : float getMinHeight() const
    fn getMaxHeight : float getMaxHeight() const

class Skybox
    parent Node
    constructor new
    fn reload : void reload()
    fn init : bool init(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&)
    fn setTexture : void setTexture(TextureCube*)
    static create : Skybox* create() | Skybox* create(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&)

# The model-file reader: owned by its script object when a script made it; createBundle lends one.
# destroyBundle is hand-written: the bundle's script object lets go of the freed native.
class Bundle3D
    constructor new
    notref
    finalizer
    fn load : bool load(const std::string&)
    fn loadSkinData fail : bool loadSkinData(const std::string&, const ModelFileData&)
    fn clear : void clear()
    fn loadMaterials fail : bool loadMaterials(const ModelFileData&)
    fn loadMeshDatas fail : bool loadMeshDatas(const ModelFileData&)
    fn loadNodes fail : bool loadNodes(const ModelFileData&)
    fn loadAnimationData fail : bool loadAnimationData(const std::string&, const ModelFileData&)
    static createBundle result=object : Bundle3D* createBundle()
    static destroyBundle external length=1 : void destroyBundle()
    static loadObj fail : bool loadObj(const ModelFileData&, const ModelFileData&, const std::string&, bool, const std::string& = default)

class Skeleton3D
    constructor new
    fn removeAllBones : void removeAllBones()
    fn addBone : void addBone(Bone3D*)
    fn getBoneByName : Bone3D* getBoneByName(const std::string&) const
    fn getRootBone : Bone3D* getRootBone(int) const
    fn updateBoneMatrix : void updateBoneMatrix()
    fn getBoneByIndex : Bone3D* getBoneByIndex(unsigned int) const
    fn getRootCount : int getRootCount() const
    fn getBoneIndex : int getBoneIndex(Bone3D*) const
    fn getBoneCount : int getBoneCount() const

class BillBoard
    parent Sprite
    constructor new
    fn getMode : BillBoard::Mode getMode() const
    fn setMode : void setMode(BillBoard::Mode)
    static create : BillBoard* create() | BillBoard* create(const std::string&) | BillBoard* create(BillBoard::Mode) |
        BillBoard* create(const std::string&, BillBoard::Mode) | BillBoard* create(const std::string&, const Rect&) |
        BillBoard* create(const std::string&, const Rect&, BillBoard::Mode)
    static createWithTexture : BillBoard* createWithTexture(Texture2D*, BillBoard::Mode = default)

class Animation3D
    constructor new
    fn initWithFile : bool initWithFile(const std::string&, const std::string&)
    fn init fail : bool init(const AnimationData&)
    fn getBoneCurveByName : Animation3D::Curve* getBoneCurveByName(const std::string&) const
    fn getDuration : float getDuration() const

class Mesh
    constructor new
    fn getSkin : MeshSkin* getSkin() const
    fn getMaterial : Material* getMaterial() const
    fn getVertexSizeInBytes : int getVertexSizeInBytes() const
    fn setMaterial : void setMaterial(Material*)
    fn getName : const std::string& getName() const
    fn getIndexFormat : unsigned int getIndexFormat() const
    fn getGLProgramState : GLProgramState* getGLProgramState() const
    fn getVertexBuffer : unsigned int getVertexBuffer() const
    fn calculateAABB : void calculateAABB()
    fn hasVertexAttrib : bool hasVertexAttrib(int) const
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn getMeshIndexData : MeshIndexData* getMeshIndexData() const
    fn setName : void setName(const std::string&)
    fn getIndexCount : int getIndexCount() const
    fn setMeshIndexData : void setMeshIndexData(MeshIndexData*)
    fn getMeshVertexAttribCount : int getMeshVertexAttribCount() const
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn setForce2DQueue : void setForce2DQueue(bool)
    fn getPrimitiveType : unsigned int getPrimitiveType() const
    fn setSkin : void setSkin(MeshSkin*)
    fn isVisible : bool isVisible() const
    fn getIndexBuffer : unsigned int getIndexBuffer() const
    fn setGLProgramState : void setGLProgramState(GLProgramState*)
    fn setVisible : void setVisible(bool)
