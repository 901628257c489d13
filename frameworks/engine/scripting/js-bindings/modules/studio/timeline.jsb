# Editor timelines: the timeline action, its timelines and frames, and the skeleton nodes.

# ccs.BoneNode: a node of a timeline skeleton with skins and child bones.
class BoneNode
    engine studio::timeline::BoneNode
    parent engine::Node
    constructor new
    ctor
    extend
    fn getDebugDrawWidth : float getDebugDrawWidth() const
    fn getChildBones overloaded : const Vector<studio::timeline::BoneNode*>& getChildBones() const
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn getAllSubBones : Vector<studio::timeline::BoneNode*> getAllSubBones() const
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn setDebugDrawEnabled : void setDebugDrawEnabled(bool)
    fn getVisibleSkinsRect : Rect getVisibleSkinsRect() const
    fn getAllSubSkins : Vector<Node*> getAllSubSkins() const
    # The name form first: null and undefined are the empty name.
    fn displaySkin : void displaySkin(const std::string&, bool) | void displaySkin(Node*, bool)
    fn isDebugDrawEnabled : bool isDebugDrawEnabled() const
    fn addSkin : void addSkin(Node*, bool) | void addSkin(Node*, bool, bool)
    fn getRootSkeletonNode : studio::timeline::SkeletonNode* getRootSkeletonNode() const
    fn setDebugDrawLength : void setDebugDrawLength(float)
    fn getSkins overloaded : const Vector<Node*>& getSkins() const
    fn getVisibleSkins : Vector<Node*> getVisibleSkins() const
    fn setDebugDrawWidth : void setDebugDrawWidth(float)
    fn getDebugDrawLength : float getDebugDrawLength() const
    fn setDebugDrawColor : void setDebugDrawColor(const Color4F&)
    fn getDebugDrawColor : const Color4F& getDebugDrawColor() const
    static create overloaded result=object : studio::timeline::BoneNode* create(int) | studio::timeline::BoneNode* create()

# ccs.SkeletonNode: the root of a timeline skeleton.
class SkeletonNode
    engine studio::timeline::SkeletonNode
    parent BoneNode
    constructor new
    ctor
    extend
    fn getBoneNode : studio::timeline::BoneNode* getBoneNode(const std::string&)
    fn changeSkins : void changeSkins(const std::map<std::string, std::string>&) | void changeSkins(const std::string&)
    fn addSkinGroup : void addSkinGroup(const std::string&, const std::map<std::string, std::string>&)
    fn getAllSubBonesMap : studio::RefMap<studio::timeline::BoneNode*> getAllSubBonesMap() const
    static create result=create : studio::timeline::SkeletonNode* create()

# ccs.Frame: the base of the frame kinds; scripts cannot make one.
class Frame
    engine studio::timeline::Frame
    constructor unavailable
    fn clone : studio::timeline::Frame* clone()
    fn setTweenType : void setTweenType(int)
    fn setNode : void setNode(Node*)
    fn setTimeline : void setTimeline(studio::timeline::Timeline*)
    fn isEnterWhenPassed : bool isEnterWhenPassed() const
    fn getTweenType : int getTweenType() const
    fn getFrameIndex : unsigned int getFrameIndex() const
    fn apply : void apply(float)
    fn isTween : bool isTween() const
    fn setFrameIndex : void setFrameIndex(unsigned int)
    fn setTween : void setTween(bool)
    fn getTimeline : studio::timeline::Timeline* getTimeline() const
    fn getNode : Node* getNode() const

class ScaleFrame
    engine studio::timeline::ScaleFrame
    parent Frame
    constructor new
    fn setScaleY : void setScaleY(float)
    fn setScaleX : void setScaleX(float)
    fn getScaleY : float getScaleY() const
    fn getScaleX : float getScaleX() const
    fn setScale : void setScale(float)
    static create result=create : studio::timeline::ScaleFrame* create()

# ccs.ActionTimeline: plays timelines on a node tree; callbacks run with `this` = the timeline.
class ActionTimeline
    engine studio::timeline::ActionTimeline
    parent engine::Action
    constructor new
    fn setFrameEventCallFunc : void setFrameEventCallFunc(std::function<void(studio::timeline::Frame*)>)
    fn clearFrameEndCallFuncs : void clearFrameEndCallFuncs()
    fn setAnimationEndCallFunc : void setAnimationEndCallFunc(const std::string&, std::function<void()>)
    fn addTimeline : void addTimeline(studio::timeline::Timeline*)
    fn getCurrentFrame : int getCurrentFrame() const
    fn getStartFrame : int getStartFrame() const
    fn pause : void pause()
    fn start : void start()
    fn init : bool init()
    fn removeTimeline : void removeTimeline(studio::timeline::Timeline*)
    fn setLastFrameCallFunc : void setLastFrameCallFunc(std::function<void()>)
    fn isAnimationInfoExists : bool IsAnimationInfoExists(const std::string&) const
    fn getTimelines : const Vector<studio::timeline::Timeline*>& getTimelines() const
    fn play : void play(const std::string&, bool)
    fn getAnimationInfo : studio::timeline::AnimationInfo getAnimationInfo(const std::string&) const
    fn resume : void resume()
    fn addFrameEndCallFunc : void addFrameEndCallFunc(int, const std::string&, std::function<void()>)
    fn removeAnimationInfo : void removeAnimationInfo(const std::string&)
    fn getTimeSpeed : float getTimeSpeed() const
    fn addAnimationInfo : void addAnimationInfo(const studio::timeline::AnimationInfo&)
    fn getDuration : int getDuration() const
    fn gotoFrameAndPause : void gotoFrameAndPause(int)
    fn isPlaying : bool isPlaying() const
    fn removeFrameEndCallFuncs : void removeFrameEndCallFuncs(int)
    fn gotoFrameAndPlay length=1 : void gotoFrameAndPlay(int) | void gotoFrameAndPlay(int, bool) | void gotoFrameAndPlay(int, int, bool) | void gotoFrameAndPlay(int, int, int, bool)
    fn clearFrameEventCallFunc : void clearFrameEventCallFunc()
    fn getEndFrame : int getEndFrame() const
    fn setTimeSpeed : void setTimeSpeed(float)
    fn clearLastFrameCallFunc : void clearLastFrameCallFunc()
    fn setDuration : void setDuration(int)
    fn setCurrentFrame : void setCurrentFrame(int)
    fn removeFrameEndCallFunc : void removeFrameEndCallFunc(int, const std::string&)
    static create result=create : studio::timeline::ActionTimeline* create()

class InnerActionFrame
    engine studio::timeline::InnerActionFrame
    parent Frame
    constructor new
    fn getEndFrameIndex : int getEndFrameIndex() const
    fn getStartFrameIndex : int getStartFrameIndex() const
    fn getInnerActionType : int getInnerActionType() const
    fn setEndFrameIndex : void setEndFrameIndex(int)
    fn setEnterWithName : void setEnterWithName(bool)
    fn setSingleFrameIndex : void setSingleFrameIndex(int)
    fn setStartFrameIndex : void setStartFrameIndex(int)
    fn getSingleFrameIndex : int getSingleFrameIndex() const
    fn setInnerActionType : void setInnerActionType(int)
    fn setAnimationName : void setAnimationName(const std::string&)
    static create result=create : studio::timeline::InnerActionFrame* create()

class ActionTimelineData
    engine studio::timeline::ActionTimelineData
    constructor new
    fn setActionTag : void setActionTag(int)
    fn init : bool init(int)
    fn getActionTag : int getActionTag() const
    static create result=create : studio::timeline::ActionTimelineData* create(int)

class ColorFrame
    engine studio::timeline::ColorFrame
    parent Frame
    constructor new
    fn getColor : Color3B getColor() const
    fn setColor : void setColor(const Color3B&)
    static create result=create : studio::timeline::ColorFrame* create()

class ZOrderFrame
    engine studio::timeline::ZOrderFrame
    parent Frame
    constructor new
    fn getZOrder : int getZOrder() const
    fn setZOrder : void setZOrder(int)
    static create result=create : studio::timeline::ZOrderFrame* create()

class Timeline
    engine studio::timeline::Timeline
    constructor new
    fn clone : studio::timeline::Timeline* clone()
    fn gotoFrame : void gotoFrame(int)
    fn setNode : void setNode(Node*)
    fn getActionTimeline : studio::timeline::ActionTimeline* getActionTimeline() const
    fn insertFrame : void insertFrame(studio::timeline::Frame*, int)
    fn setActionTag : void setActionTag(int)
    fn addFrame : void addFrame(studio::timeline::Frame*)
    fn getFrames : const Vector<studio::timeline::Frame*>& getFrames() const
    fn getActionTag : int getActionTag() const
    fn getNode : Node* getNode() const
    fn removeFrame : void removeFrame(studio::timeline::Frame*)
    fn setActionTimeline : void setActionTimeline(studio::timeline::ActionTimeline*)
    fn stepToFrame : void stepToFrame(int)
    static create result=create : studio::timeline::Timeline* create()

class SkewFrame
    engine studio::timeline::SkewFrame
    parent Frame
    constructor new
    fn getSkewY : float getSkewY() const
    fn setSkewX : void setSkewX(float)
    fn setSkewY : void setSkewY(float)
    fn getSkewX : float getSkewX() const
    static create result=create : studio::timeline::SkewFrame* create()

class RotationSkewFrame
    engine studio::timeline::RotationSkewFrame
    parent SkewFrame
    constructor new
    static create result=create : studio::timeline::RotationSkewFrame* create()

class VisibleFrame
    engine studio::timeline::VisibleFrame
    parent Frame
    constructor new
    fn isVisible : bool isVisible() const
    fn setVisible : void setVisible(bool)
    static create result=create : studio::timeline::VisibleFrame* create()

class PositionFrame
    engine studio::timeline::PositionFrame
    parent Frame
    constructor new
    fn getX : float getX() const
    fn getY : float getY() const
    fn setPosition : void setPosition(const Point&)
    fn setX : void setX(float)
    fn setY : void setY(float)
    fn getPosition : const Vec2& getPosition() const
    static create result=create : studio::timeline::PositionFrame* create()

class RotationFrame
    engine studio::timeline::RotationFrame
    parent Frame
    constructor new
    fn setRotation : void setRotation(float)
    fn getRotation : float getRotation() const
    static create result=create : studio::timeline::RotationFrame* create()

class EventFrame
    engine studio::timeline::EventFrame
    parent Frame
    constructor new
    fn setEvent : void setEvent(const std::string&)
    fn init : bool init()
    fn getEvent : const std::string& getEvent() const
    static create result=create : studio::timeline::EventFrame* create()

class BlendFuncFrame
    engine studio::timeline::BlendFuncFrame
    parent Frame
    constructor new
    fn getBlendFunc : BlendFunc getBlendFunc() const
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    static create result=create : studio::timeline::BlendFuncFrame* create()

# The alpha is converted as 16 bits and the frame keeps the low byte (300 gives 44).
class AlphaFrame
    engine studio::timeline::AlphaFrame
    parent Frame
    constructor new
    fn getAlpha : int getAlpha() const
    fn setAlpha : void setAlpha(unsigned short)
    static create result=create : studio::timeline::AlphaFrame* create()

class AnchorPointFrame
    engine studio::timeline::AnchorPointFrame
    parent Frame
    constructor new
    fn setAnchorPoint : void setAnchorPoint(const Vec2&)
    fn getAnchorPoint : const Vec2& getAnchorPoint() const
    static create result=create : studio::timeline::AnchorPointFrame* create()

class TextureFrame
    engine studio::timeline::TextureFrame
    parent Frame
    constructor new
    fn getTextureName : const std::string& getTextureName() const
    fn setTextureName : void setTextureName(const std::string&)
    static create result=create : studio::timeline::TextureFrame* create()
