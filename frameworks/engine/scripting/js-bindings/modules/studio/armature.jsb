# Armatures: their data, bones, displays and playback.

class ProcessBase
    engine studio::ProcessBase
    constructor new
    fn play : void play(int, int, int, int)
    fn pause : void pause()
    fn getRawDuration : int getRawDuration() const
    fn resume : void resume()
    fn setIsComplete : void setIsComplete(bool)
    fn stop : void stop()
    fn update : void update(float)
    fn getCurrentFrameIndex : int getCurrentFrameIndex() const
    fn isComplete : bool isComplete() const
    fn getCurrentPercent : float getCurrentPercent() const
    fn setIsPause : void setIsPause(bool)
    fn getProcessScale : float getProcessScale() const
    fn isPause : bool isPause() const
    fn isPlaying : bool isPlaying() const
    fn setProcessScale : void setProcessScale(float)
    fn setIsPlaying : void setIsPlaying(bool)

class Tween
    engine studio::Tween
    parent ProcessBase
    constructor new
    fn getAnimation : studio::ArmatureAnimation* getAnimation() const
    fn gotoAndPause : void gotoAndPause(int)
    fn play : void play(studio::MovementBoneData*, int, int, int, int)
    fn gotoAndPlay : void gotoAndPlay(int)
    fn init : bool init(studio::Bone*)
    fn setAnimation : void setAnimation(studio::ArmatureAnimation*)
    static create result=create : studio::Tween* create(studio::Bone*)

class ContourData
    engine studio::ContourData
    constructor new
    fn init : bool init()
    fn addVertex : void addVertex(const Vec2&)
    static create result=create : studio::ContourData* create()

class MovementData
    engine studio::MovementData
    constructor new
    fn getMovementBoneData : studio::MovementBoneData* getMovementBoneData(const std::string&) const
    fn addMovementBoneData : void addMovementBoneData(studio::MovementBoneData*)
    static create result=create : studio::MovementData* create()

class ArmatureDataManager
    engine studio::ArmatureDataManager
    constructor silent
    fn getAnimationDatas : const studio::RefMap<studio::AnimationData*>& getAnimationDatas() const
    fn removeAnimationData : void removeAnimationData(const std::string&)
    fn addArmatureData length=2 : void addArmatureData(const std::string&, studio::ArmatureData*, const std::string& = "")
    fn addArmatureFileInfo drop : bool addArmatureFileInfo(const std::string&, const std::string&, const std::string&) | bool addArmatureFileInfo(const std::string&)
    fn removeArmatureFileInfo : void removeArmatureFileInfo(const std::string&)
    fn getTextureData : studio::TextureData* getTextureData(const std::string&) const
    fn getArmatureData : studio::ArmatureData* getArmatureData(const std::string&) const
    fn getAnimationData : studio::AnimationData* getAnimationData(const std::string&) const
    fn addAnimationData length=2 : void addAnimationData(const std::string&, studio::AnimationData*, const std::string& = "")
    fn init : bool init()
    fn removeArmatureData : void removeArmatureData(const std::string&)
    fn getArmatureDatas : const studio::RefMap<studio::ArmatureData*>& getArmatureDatas() const
    fn removeTextureData : void removeTextureData(const std::string&)
    fn addTextureData length=2 : void addTextureData(const std::string&, studio::TextureData*, const std::string& = "")
    fn isAutoLoadSpriteFile : bool isAutoLoadSpriteFile() const
    fn addSpriteFrameFromFile length=2 : void addSpriteFrameFromFile(const std::string&, const std::string&, const std::string& = "")
    static destroyInstance : void destroyInstance()
    static getInstance result=singleton : studio::ArmatureDataManager* getInstance()

class ColliderBody
    engine studio::ColliderBody
    constructor silent

class ColliderFilter
    engine studio::ColliderFilter
    constructor silent
    notref

class DecorativeDisplay
    engine studio::DecorativeDisplay
    constructor silent
    fn getColliderDetector : studio::ColliderDetector* getColliderDetector() const
    fn getDisplay : Node* getDisplay() const
    fn setDisplay : void setDisplay(Node*)
    fn init : bool init()
    fn setDisplayData : void setDisplayData(studio::DisplayData*)
    fn getDisplayData : studio::DisplayData* getDisplayData() const
    fn setColliderDetector : void setColliderDetector(studio::ColliderDetector*)
    static create result=create : studio::DecorativeDisplay* create()

class ColliderDetector
    engine studio::ColliderDetector
    constructor silent
    fn getBone : studio::Bone* getBone() const
    fn getActive : bool getActive() const
    fn getColliderBodyList : const Vector<studio::ColliderBody*>& getColliderBodyList() const
    fn updateTransform : void updateTransform(const Mat4&)
    fn removeAll : void removeAll()
    fn init length=0 : bool init(studio::Bone*) | bool init()
    fn setActive : void setActive(bool)
    fn setBone : void setBone(studio::Bone*)
    static create overloaded result=object length=0 : studio::ColliderDetector* create(studio::Bone*) | studio::ColliderDetector* create()

class BatchNode
    engine studio::BatchNode
    parent engine::Node
    constructor silent
    static create result=create : studio::BatchNode* create()

# ccs.Skin: the sprite of a bone's display.
class Skin
    engine studio::Skin
    parent engine::Sprite
    constructor new
    fn getBone : studio::Bone* getBone() const
    fn getNodeToWorldTransformAR : Mat4 getNodeToWorldTransformAR() const
    fn getDisplayName : const std::string& getDisplayName() const
    fn updateArmatureTransform : void updateArmatureTransform()
    fn setBone : void setBone(studio::Bone*)
    static create overloaded result=object : studio::Skin* create(const std::string&) | studio::Skin* create()
    static createWithSpriteFrameName result=create : studio::Skin* createWithSpriteFrameName(const std::string&)

class DisplayManager
    engine studio::DisplayManager
    constructor new
    fn getCurrentDecorativeDisplay : studio::DecorativeDisplay* getCurrentDecorativeDisplay() const
    fn getDisplayRenderNode : Node* getDisplayRenderNode() const
    fn getAnchorPointInPoints : Vec2 getAnchorPointInPoints() const
    fn setCurrentDecorativeDisplay : void setCurrentDecorativeDisplay(studio::DecorativeDisplay*)
    fn getDisplayRenderNodeType : int getDisplayRenderNodeType() const
    fn removeDisplay : void removeDisplay(int)
    fn setForceChangeDisplay : void setForceChangeDisplay(bool)
    fn init : bool init(studio::Bone*)
    fn getContentSize : Size getContentSize() const
    fn getBoundingBox : Rect getBoundingBox() const
    fn addDisplay : void addDisplay(Node*, int) | void addDisplay(studio::DisplayData*, int)
    fn containPoint length=1 : bool containPoint(const Vec2&) | bool containPoint(float, float)
    fn initDisplayList : void initDisplayList(studio::BoneData*)
    fn changeDisplayWithIndex : void changeDisplayWithIndex(int, bool)
    fn changeDisplayWithName : void changeDisplayWithName(const std::string&, bool)
    fn isForceChangeDisplay : bool isForceChangeDisplay() const
    fn getDecorativeDisplayByIndex : studio::DecorativeDisplay* getDecorativeDisplayByIndex(int) const
    fn getCurrentDisplayIndex : int getCurrentDisplayIndex() const
    fn getAnchorPoint : Vec2 getAnchorPoint() const
    fn getDecorativeDisplayList : const Vector<studio::DecorativeDisplay*>& getDecorativeDisplayList() const
    fn isVisible : bool isVisible() const
    fn setVisible : void setVisible(bool)
    static create result=create : studio::DisplayManager* create(studio::Bone*)

class ArmatureAnimation
    engine studio::ArmatureAnimation
    parent ProcessBase
    constructor new
    fn getSpeedScale : float getSpeedScale() const
    fn play : void play(const std::string&, int = -1, int = -1)
    fn gotoAndPause : void gotoAndPause(int)
    fn playWithIndexes : void playWithIndexes(const std::vector<int>&, int = -1, bool = true)
    fn setAnimationData : void setAnimationData(studio::AnimationData*)
    fn setSpeedScale : void setSpeedScale(float)
    fn getAnimationData : studio::AnimationData* getAnimationData() const
    fn gotoAndPlay : void gotoAndPlay(int)
    fn init : bool init(studio::Armature*)
    fn playWithNames : void playWithNames(const std::vector<std::string>&, int = -1, bool = true)
    fn getMovementCount : ssize_t getMovementCount() const
    fn playWithIndex : void playWithIndex(int, int = -1, int = -1)
    fn getCurrentMovementID : std::string getCurrentMovementID() const
    static create result=create : studio::ArmatureAnimation* create(studio::Armature*)

class Armature
    engine studio::Armature
    parent engine::Node
    constructor new
    ctor
    extend
    fn getBone : studio::Bone* getBone(const std::string&) const
    fn changeBoneParent : void changeBoneParent(studio::Bone*, const std::string&)
    fn setAnimation : void setAnimation(studio::ArmatureAnimation*)
    fn getBoneAtPoint : studio::Bone* getBoneAtPoint(float, float) const
    fn getArmatureTransformDirty : bool getArmatureTransformDirty() const
    fn setVersion : void setVersion(float)
    fn updateOffsetPoint : void updateOffsetPoint()
    fn getParentBone : studio::Bone* getParentBone() const
    fn removeBone : void removeBone(studio::Bone*, bool)
    fn getBatchNode : studio::BatchNode* getBatchNode() const
    fn init length=1 : bool init(const std::string&, studio::Bone*) | bool init(const std::string&)
    fn setParentBone : void setParentBone(studio::Bone*)
    fn setBatchNode : void setBatchNode(studio::BatchNode*)
    fn getBlendFunc : BlendFunc getBlendFunc() const
    fn setArmatureData : void setArmatureData(studio::ArmatureData*)
    fn addBone : void addBone(studio::Bone*, const std::string&)
    fn getArmatureData : studio::ArmatureData* getArmatureData() const
    fn boundingBox : Rect getBoundingBox() const
    fn getVersion : float getVersion() const
    fn getAnimation : studio::ArmatureAnimation* getAnimation() const
    fn getOffsetPoints : const Vec2& getOffsetPoints() const
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn getBoneDic : const studio::RefMap<studio::Bone*>& getBoneDic() const
    static create overloaded result=object : studio::Armature* create() | studio::Armature* create(const std::string&) | studio::Armature* create(const std::string&, studio::Bone*)

class Bone
    engine studio::Bone
    parent engine::Node
    constructor new
    fn isTransformDirty : bool isTransformDirty() const
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn isIgnoreMovementBoneData : bool isIgnoreMovementBoneData() const
    fn updateZOrder : void updateZOrder()
    fn getDisplayRenderNode : Node* getDisplayRenderNode() const
    fn isBlendDirty : bool isBlendDirty() const
    fn addChildBone : void addChildBone(studio::Bone*)
    fn getWorldInfo : studio::BaseData* getWorldInfo() const
    fn getTween : studio::Tween* getTween() const
    fn getParentBone : studio::Bone* getParentBone() const
    fn updateColor : void updateColor()
    fn setTransformDirty : void setTransformDirty(bool)
    fn getDisplayRenderNodeType : int getDisplayRenderNodeType() const
    fn removeDisplay : void removeDisplay(int)
    fn setBoneData : void setBoneData(studio::BoneData*)
    fn init : bool init(const std::string&)
    fn setParentBone : void setParentBone(studio::Bone*)
    fn addDisplay : void addDisplay(Node*, int) | void addDisplay(studio::DisplayData*, int)
    fn setIgnoreMovementBoneData : void setIgnoreMovementBoneData(bool)
    fn getBlendFunc : BlendFunc getBlendFunc() const
    fn removeFromParent : void removeFromParent(bool)
    fn getColliderDetector : studio::ColliderDetector* getColliderDetector() const
    fn getChildArmature : studio::Armature* getChildArmature() const
    fn changeDisplayWithIndex : void changeDisplayWithIndex(int, bool)
    fn changeDisplayWithName : void changeDisplayWithName(const std::string&, bool)
    fn setArmature : void setArmature(studio::Armature*)
    fn setBlendDirty : void setBlendDirty(bool)
    fn removeChildBone : void removeChildBone(studio::Bone*, bool)
    fn setChildArmature : void setChildArmature(studio::Armature*)
    fn getNodeToArmatureTransform : Mat4 getNodeToArmatureTransform() const
    fn getDisplayManager : studio::DisplayManager* getDisplayManager() const
    fn getArmature : studio::Armature* getArmature() const
    static create overloaded result=object : studio::Bone* create(const std::string&) | studio::Bone* create()

class TextureData
    engine studio::TextureData
    constructor new
    fn getContourData : studio::ContourData* getContourData(int) const
    fn init : bool init()
    fn addContourData : void addContourData(studio::ContourData*)
    static create result=create : studio::TextureData* create()

class AnimationData
    engine studio::AnimationData
    constructor new
    fn getMovement : studio::MovementData* getMovement(const std::string&) const
    fn getMovementCount : ssize_t getMovementCount() const
    fn addMovement : void addMovement(studio::MovementData*)
    static create result=create : studio::AnimationData* create()

class BaseData
    engine studio::BaseData
    constructor new
    fn getColor : Color4B getColor() const
    fn setColor : void setColor(const Color4B&)
    static create result=create : studio::BaseData* create()
