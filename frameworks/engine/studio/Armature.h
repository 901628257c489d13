#pragma once
// Armatures: nodes built from armature data, a tree of bones that show displays (skins), played by
// an armature animation whose per-bone tweens sample the key frames of the playing movement.
#include <functional>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "2d/Sprite.h"
#include "math/Mat4.h"
#include "studio/ArmatureData.h"

namespace studio {

class Armature;
class ArmatureAnimation;
class Bone;

// Playback state shared by the animation and the bone tweens: frames at 60 a second times the
// process scale.
class ProcessBase : public engine::Ref {
public:
    static constexpr float kFramesPerSecond = 60.0f;
    ProcessBase() = default;
    ~ProcessBase() override = default;

    virtual void play(int durationTo, int durationTween, int loop, int tweenEasing);
    virtual void pause() { _isPause = true; }
    virtual void resume() { _isPause = false; }
    virtual void stop();
    virtual void update(float dt);
    virtual void gotoFrame(int frameIndex);

    int getCurrentFrameIndex() const { return _curFrameIndex; }
    float getCurrentPercent() const { return _currentPercent; }
    int getRawDuration() const { return _rawDuration; }
    void setProcessScale(float scale) { _processScale = scale; }
    float getProcessScale() const { return _processScale; }
    bool isComplete() const { return _isComplete; }
    void setIsComplete(bool v) { _isComplete = v; }
    bool isPause() const { return _isPause; }
    void setIsPause(bool v) { _isPause = v; }
    bool isPlaying() const { return _isPlaying; }
    void setIsPlaying(bool v) { _isPlaying = v; }

protected:
    // One update's advance in frames; the subclass turns it into poses and events.
    virtual void advance(float /*frames*/) {}

    float _processScale = 1.0f;
    bool _isComplete = true;
    bool _isPause = false;
    bool _isPlaying = false;
    float _currentPercent = 0;
    int _rawDuration = 0;
    int _curFrameIndex = 0;
    int _durationTo = 0;
    int _durationTween = 0;
    bool _loop = false;
    int _tweenEasing = 0;
};

// One bone's share of the playing movement: samples its key frames into the bone's tween data,
// blending from the pose it had over the movement's durationTo frames.
class Tween : public ProcessBase {
public:
    static Tween* create(Bone* bone);
    virtual bool init(Bone* bone);
    // null movement bone data: the bone keeps its pose.
    void play(MovementBoneData* movementBoneData, int durationTo, int durationTween, int loop, int tweenEasing);
    using ProcessBase::play;
    void gotoAndPlay(int frameIndex);
    void gotoAndPause(int frameIndex);
    void setAnimation(ArmatureAnimation* animation) { _animation = animation; }
    ArmatureAnimation* getAnimation() const { return _animation; }
    MovementBoneData* getMovementBoneData() const { return _movementBoneData; }

    // The pose at movement frame `frame`, blended by `blend` (0..1) from the pose at play time.
    void sample(float frame, float blend);
    // Key frames whose start lies in (from, to], for frame events.
    void collectEvents(float from, float to, std::vector<std::pair<const FrameData*, int>>* out) const;

    ~Tween() override;

private:
    Bone* _bone = nullptr;  // the bone owns this tween
    ArmatureAnimation* _animation = nullptr;
    MovementBoneData* _movementBoneData = nullptr;  // retained
    BaseData _from;
    int _lastFrameDataIndex = -1;
};

enum MovementEventType { START = 0, COMPLETE, LOOP_COMPLETE };

class ArmatureAnimation : public ProcessBase {
public:
    static ArmatureAnimation* create(Armature* armature);
    virtual bool init(Armature* armature);
    ~ArmatureAnimation() override;

    // durationTo and loop below 0 take the movement's own. An unknown name logs and plays nothing.
    void play(const std::string& animationName, int durationTo = -1, int loop = -1);
    using ProcessBase::play;
    // An index outside the movements logs and plays nothing.
    void playWithIndex(int animationIndex, int durationTo = -1, int loop = -1);
    // Plays the movements in turn (looping the list when loop is true).
    void playWithNames(const std::vector<std::string>& movementNames, int durationTo = -1, bool loop = true);
    void playWithIndexes(const std::vector<int>& movementIndexes, int durationTo = -1, bool loop = true);
    void gotoAndPlay(int frameIndex);
    void gotoAndPause(int frameIndex);
    void stop() override;

    void setSpeedScale(float speedScale) { _speedScale = speedScale; }
    float getSpeedScale() const { return _speedScale; }
    ssize_t getMovementCount() const { return _animationData ? _animationData->getMovementCount() : 0; }
    std::string getCurrentMovementID() const { return _isComplete ? std::string() : _movementID; }
    void setAnimationData(AnimationData* data);
    AnimationData* getAnimationData() const { return _animationData; }
    Armature* getArmature() const { return _armature; }

    using MovementEventCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;
    using FrameEventCallback = std::function<void(Bone*, const std::string&, int, int)>;
    void setMovementEventCallFunc(MovementEventCallback callback) { _movementEventListener = std::move(callback); }
    void setFrameEventCallFunc(FrameEventCallback callback) { _frameEventListener = std::move(callback); }

    void update(float dt) override;

    // Anything the owner of the callbacks wants kept with the animation (retained).
    void setUserObject(engine::Ref* object);
    engine::Ref* getUserObject() const { return _userObject; }

private:
    struct PendingEvent {
        bool movement;
        MovementEventType type;
        std::string name;
        Bone* bone;  // retained while queued
        int origin, current;
    };
    void startMovement(MovementData* movement, int durationTo, bool loop);
    void queueMovement(MovementEventType type);
    void flushEvents();
    void nextInList();

    Armature* _armature = nullptr;  // the armature owns its animation
    AnimationData* _animationData = nullptr;
    MovementData* _movementData = nullptr;
    std::string _movementID;
    float _speedScale = 1.0f;
    float _frame = 0;       // frames into the movement
    float _blendFrame = 0;  // frames into the blend
    bool _frameZeroDone = false;
    std::vector<std::string> _movementList;
    size_t _movementIndex = 0;
    bool _movementListLoop = false;
    int _movementListDurationTo = -1;
    bool _onMovementList = false;
    std::vector<PendingEvent> _events;
    MovementEventCallback _movementEventListener;
    FrameEventCallback _frameEventListener;
    engine::Ref* _userObject = nullptr;
};

class ColliderBody : public engine::Ref {
public:
    static ColliderBody* create(ContourData* contourData);
    ~ColliderBody() override;
    ContourData* getContourData() const { return _contourData; }
    const std::vector<engine::Vec2>& getCalculatedVertexList() const { return _calculatedVertexList; }
    std::vector<engine::Vec2> _calculatedVertexList;

private:
    ContourData* _contourData = nullptr;
};

class ColliderFilter {
public:
    unsigned short categoryBits = 0x0001, maskBits = 0xFFFF;
    short groupIndex = 0;
};

// The collision contours of a bone's display, moved to world space by updateTransform.
class ColliderDetector : public engine::Ref {
public:
    static ColliderDetector* create();
    static ColliderDetector* create(Bone* bone);
    virtual bool init() { return true; }
    bool init(Bone* bone) {
        _bone = bone;
        return true;
    }
    void addContourData(ContourData* contourData);
    void removeAll() { _colliderBodyList.clear(); }
    void updateTransform(const engine::Mat4& transform);
    void setActive(bool active) { _active = active; }
    bool getActive() const { return _active; }
    const engine::Vector<ColliderBody*>& getColliderBodyList() const { return _colliderBodyList; }
    void setBone(Bone* bone) { _bone = bone; }
    Bone* getBone() const { return _bone; }

private:
    engine::Vector<ColliderBody*> _colliderBodyList;
    Bone* _bone = nullptr;
    bool _active = false;
};

// The sprite that shows a bone's display.
class Skin : public engine::Sprite {
public:
    static Skin* create();
    static Skin* create(const std::string& fileName);
    static Skin* createWithSpriteFrameName(const std::string& spriteFrameName);
    void setBone(Bone* bone) { _bone = bone; }
    Bone* getBone() const { return _bone; }
    const std::string& getDisplayName() const { return _displayName; }
    void setSkinData(const BaseData& data);
    const BaseData& getSkinData() const { return _skinData; }
    void updateArmatureTransform();
    engine::Mat4 getNodeToWorldTransformAR() const;

private:
    Bone* _bone = nullptr;
    std::string _displayName;
    BaseData _skinData;
};

class DecorativeDisplay : public engine::Ref {
public:
    static DecorativeDisplay* create();
    virtual bool init() { return true; }
    ~DecorativeDisplay() override;
    void setDisplay(engine::Node* display);
    engine::Node* getDisplay() const { return _display; }
    void setDisplayData(DisplayData* data);
    DisplayData* getDisplayData() const { return _displayData; }
    void setColliderDetector(ColliderDetector* detector);
    ColliderDetector* getColliderDetector() const { return _colliderDetector; }

private:
    engine::Node* _display = nullptr;
    DisplayData* _displayData = nullptr;
    ColliderDetector* _colliderDetector = nullptr;
};

// The displays of one bone; the current one is the bone's child.
class DisplayManager : public engine::Ref {
public:
    static DisplayManager* create(Bone* bone);
    virtual bool init(Bone* bone);
    ~DisplayManager() override;

    void initDisplayList(BoneData* boneData);
    // index -1 or past the end appends; a null display data is refused.
    void addDisplay(DisplayData* displayData, int index);
    void addDisplay(engine::Node* display, int index);
    void removeDisplay(int index);
    const engine::Vector<DecorativeDisplay*>& getDecorativeDisplayList() const { return _decoDisplayList; }
    // -1 hides the bone's display; another index outside the list is ignored with a log line.
    void changeDisplayWithIndex(int index, bool force);
    void changeDisplayWithName(const std::string& name, bool force);
    engine::Node* getDisplayRenderNode() const { return _displayRenderNode; }
    int getDisplayRenderNodeType() const { return _displayType; }
    int getCurrentDisplayIndex() const { return _displayIndex; }
    void setCurrentDecorativeDisplay(DecorativeDisplay* display);
    DecorativeDisplay* getCurrentDecorativeDisplay() const { return _currentDecoDisplay; }
    DecorativeDisplay* getDecorativeDisplayByIndex(int index) const;
    void setVisible(bool visible);
    bool isVisible() const { return _visible; }
    engine::Size getContentSize() const;
    engine::Rect getBoundingBox() const;
    engine::Vec2 getAnchorPoint() const;
    engine::Vec2 getAnchorPointInPoints() const;
    // Whether the world point lies in the current display's box.
    bool containPoint(const engine::Vec2& point) const;
    bool containPoint(float x, float y) const { return containPoint(engine::Vec2(x, y)); }
    void setForceChangeDisplay(bool force) { _forceChangeDisplay = force; }
    bool isForceChangeDisplay() const { return _forceChangeDisplay; }

private:
    Bone* _bone = nullptr;  // the bone owns its manager
    engine::Vector<DecorativeDisplay*> _decoDisplayList;
    DecorativeDisplay* _currentDecoDisplay = nullptr;
    engine::Node* _displayRenderNode = nullptr;
    int _displayIndex = -1;
    int _displayType = CS_DISPLAY_MAX;
    bool _forceChangeDisplay = false;
    bool _visible = true;
};

class Bone : public engine::Node {
public:
    static Bone* create();
    static Bone* create(const std::string& name);
    using Node::init;
    virtual bool init(const std::string& name);
    // A bone has its tween and display list from the start: a script may make one with new and
    // use it before (or without) init.
    Bone();
    ~Bone() override;

    void setBoneData(BoneData* boneData);
    BoneData* getBoneData() const { return _boneData; }
    void setArmature(Armature* armature) { _armature = armature; }
    Armature* getArmature() const { return _armature; }
    void setParentBone(Bone* parent) { _parentBone = parent; }
    Bone* getParentBone() const { return _parentBone; }
    void addChildBone(Bone* child);
    void removeChildBone(Bone* bone, bool recursion);
    const engine::Vector<Bone*>& getChildBones() const { return _children_bones; }
    void removeFromParent(bool recursion);
    using Node::removeFromParent;

    void addDisplay(DisplayData* displayData, int index) { _displayManager->addDisplay(displayData, index); }
    void addDisplay(engine::Node* display, int index) { _displayManager->addDisplay(display, index); }
    void removeDisplay(int index) { _displayManager->removeDisplay(index); }
    void changeDisplayWithIndex(int index, bool force) { _displayManager->changeDisplayWithIndex(index, force); }
    void changeDisplayWithName(const std::string& name, bool force) {
        _displayManager->changeDisplayWithName(name, force);
    }
    DisplayManager* getDisplayManager() const { return _displayManager; }
    engine::Node* getDisplayRenderNode() const { return _displayManager->getDisplayRenderNode(); }
    int getDisplayRenderNodeType() const { return _displayManager->getDisplayRenderNodeType(); }
    ColliderDetector* getColliderDetector() const;

    Tween* getTween() const { return _tween; }
    BaseData* getTweenData() const { return _tweenData; }
    BaseData* getWorldInfo() const { return _worldInfo; }
    void setIgnoreMovementBoneData(bool ignore) { _ignoreMovementBoneData = ignore; }
    bool isIgnoreMovementBoneData() const { return _ignoreMovementBoneData; }
    void setBlendFunc(const engine::BlendFunc& blendFunc);
    engine::BlendFunc getBlendFunc() const { return _blendFunc; }
    void setBlendDirty(bool dirty) { _blendDirty = dirty; }
    bool isBlendDirty() const { return _blendDirty; }
    void setTransformDirty(bool dirty) { _boneTransformDirty = dirty; }
    bool isTransformDirty() const { return _boneTransformDirty; }
    void setChildArmature(Armature* armature);
    Armature* getChildArmature() const { return _childArmature; }
    engine::Mat4 getNodeToArmatureTransform() const;

    // Applies the setup pose with the tween data: position and rotation added, scale multiplied,
    // colour multiplied into the display.
    void applyPose();
    void updateZOrder();
    void updateColor();

private:
    DisplayManager* displays(const char* what) const;

    BoneData* _boneData = nullptr;
    Armature* _armature = nullptr;
    Bone* _parentBone = nullptr;
    Armature* _childArmature = nullptr;
    engine::Vector<Bone*> _children_bones;
    Tween* _tween = nullptr;
    DisplayManager* _displayManager = nullptr;
    // Own objects (scripts may hold them): created with the bone, released with it.
    BaseData* _tweenData = new BaseData();
    BaseData* _worldInfo = new BaseData();
    engine::BlendFunc _blendFunc = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    bool _blendDirty = false;
    bool _boneTransformDirty = true;
    bool _ignoreMovementBoneData = false;
};

class BatchNode : public engine::Node {
public:
    static BatchNode* create();
};

class Armature : public engine::Node {
public:
    static Armature* create();
    // Built from the named armature data of the data manager; an unknown name logs and gives an
    // empty armature of that name.
    static Armature* create(const std::string& name);
    static Armature* create(const std::string& name, Bone* parentBone);
    using Node::init;
    virtual bool init(const std::string& name);
    virtual bool init(const std::string& name, Bone* parentBone);
    ~Armature() override;

    Bone* getBone(const std::string& name) const { return _boneDic.at(name); }
    // parentName empty: a top bone. A null bone, a name taken or an unknown parent is refused.
    void addBone(Bone* bone, const std::string& parentName);
    void removeBone(Bone* bone, bool recursion);
    void changeBoneParent(Bone* bone, const std::string& parentName);
    const RefMap<Bone*>& getBoneDic() const { return _boneDic; }
    Bone* getBoneAtPoint(float x, float y) const;
    engine::Rect getBoundingBox() const override;

    ArmatureAnimation* getAnimation() const { return _animation; }
    void setAnimation(ArmatureAnimation* animation);
    ArmatureData* getArmatureData() const { return _armatureData; }
    void setArmatureData(ArmatureData* data);
    void setParentBone(Bone* parentBone) { _parentBone = parentBone; }
    Bone* getParentBone() const { return _parentBone; }
    void setBatchNode(BatchNode* batchNode) { _batchNode = batchNode; }
    BatchNode* getBatchNode() const { return _batchNode; }
    void setVersion(float version) { _version = version; }
    float getVersion() const { return _version; }
    void setBlendFunc(const engine::BlendFunc& blendFunc);
    engine::BlendFunc getBlendFunc() const { return _blendFunc; }
    const engine::Vec2& getOffsetPoints() const { return _offsetPoint; }
    void updateOffsetPoint();
    bool getArmatureTransformDirty() const { return _armatureTransformDirty; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    // Poses every bone from its tween data and moves the collision contours.
    void updatePose();

private:
    RefMap<Bone*> _boneDic;
    std::vector<Bone*> _topBones;
    ArmatureAnimation* _animation = nullptr;
    ArmatureData* _armatureData = nullptr;
    Bone* _parentBone = nullptr;
    BatchNode* _batchNode = nullptr;
    float _version = 0;
    engine::BlendFunc _blendFunc = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    engine::Vec2 _offsetPoint;
    bool _armatureTransformDirty = true;
};

}  // namespace studio
