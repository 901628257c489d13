# sp.Skeleton: a node that loads a skeleton file and an atlas and draws the skeleton. Its
# constructor builds the node from its arguments (none, or data file, atlas file[, scale]).
class SkeletonRenderer
    engine spine::SkeletonRenderer
    script Skeleton
    classname SkeletonRenderer
    parent engine::Node
    constructor overloaded : SkeletonRenderer() | SkeletonRenderer(const std::string&, const std::string&) | SkeletonRenderer(const std::string&, const std::string&, float)
    static create native=js_engine_spine_SkeletonRenderer_createWithFile result=object : SkeletonRenderer* create() | SkeletonRenderer* createWithFile(const std::string&, const std::string&) | SkeletonRenderer* createWithFile(const std::string&, const std::string&, float)
    fn initWithJsonFile : void initWithJsonFile(const std::string&, const std::string&) | void initWithJsonFile(const std::string&, const std::string&, float)
    fn initWithBinaryFile : void initWithBinaryFile(const std::string&, const std::string&) | void initWithBinaryFile(const std::string&, const std::string&, float)
    # No script value stands for skeleton data or a vertex effect: these always fail.
    fn initWithData fail : void initWithData(spSkeletonData*, bool = false)
    fn initialize : void initialize()
    fn drawDebug : void drawDebug(Renderer*, const Mat4&, unsigned int)
    fn getBlendFunc : const BlendFunc& getBlendFunc() const
    fn setBlendFunc : void setBlendFunc(const BlendFunc&)
    fn getDebugBonesEnabled : bool getDebugBonesEnabled() const
    fn getDebugMeshesEnabled : bool getDebugMeshesEnabled() const
    fn getDebugSlotsEnabled : bool getDebugSlotsEnabled() const
    fn setDebugBonesEnabled : void setDebugBonesEnabled(bool)
    fn setDebugMeshesEnabled : void setDebugMeshesEnabled(bool)
    fn setDebugSlotsEnabled : void setDebugSlotsEnabled(bool)
    fn getSkeleton : spSkeleton* getSkeleton() const
    fn getTimeScale : float getTimeScale() const
    fn setTimeScale : void setTimeScale(float)
    fn isTwoColorTint : bool isTwoColorTint() const
    fn setTwoColorTint : void setTwoColorTint(bool)
    fn setAttachment overloaded : bool setAttachment(const std::string&, const char*)
    fn setSkin overloaded : bool setSkin(const char*)
    fn setBonesToSetupPose : void setBonesToSetupPose()
    fn setSlotsToSetupPose : void setSlotsToSetupPose()
    fn setToSetupPose : void setToSetupPose()
    fn updateWorldTransform : void updateWorldTransform()
    fn setVertexEffect fail : void setVertexEffect(spVertexEffect*)

# sp.SkeletonAnimation: a skeleton node with an animation state and its six listeners.
class SkeletonAnimation
    engine spine::SkeletonAnimation
    parent SkeletonRenderer
    constructor new
    ctor
    extend
    static create overloaded result=create : SkeletonAnimation* create()
    static createWithJsonFile result=object : SkeletonAnimation* createWithJsonFile(const std::string&, const std::string&) | SkeletonAnimation* createWithJsonFile(const std::string&, const std::string&, float)
    static createWithBinaryFile result=object : SkeletonAnimation* createWithBinaryFile(const std::string&, const std::string&) | SkeletonAnimation* createWithBinaryFile(const std::string&, const std::string&, float)
    fn setMix drop : bool setMix(const std::string&, const std::string&, float)
    fn findAnimation : spAnimation* findAnimation(const std::string&) const
    fn getState : spAnimationState* getState() const
    fn addEmptyAnimation : spTrackEntry* addEmptyAnimation(int, float, float = 0)
    fn setEmptyAnimation : spTrackEntry* setEmptyAnimation(int, float)
    fn setEmptyAnimations : void setEmptyAnimations(float)
    fn clearTrack : void clearTrack(int = 0)
    fn clearTracks : void clearTracks()
    fn setStartListener : void setStartListener(const std::function<void(spTrackEntry*)>&)
    fn setInterruptListener : void setInterruptListener(const std::function<void(spTrackEntry*)>&)
    fn setEndListener : void setEndListener(const std::function<void(spTrackEntry*)>&)
    fn setDisposeListener : void setDisposeListener(const std::function<void(spTrackEntry*)>&)
    fn setCompleteListener : void setCompleteListener(const std::function<void(spTrackEntry*)>&)
    fn setEventListener : void setEventListener(const std::function<void(spTrackEntry*, spEvent*)>&)
    # Per-track listeners take a track entry, which no script value converts to: always fail.
    fn setTrackStartListener fail : void setTrackStartListener(spTrackEntry*, const std::function<void(spTrackEntry*)>&)
    fn setTrackInterruptListener fail : void setTrackInterruptListener(spTrackEntry*, const std::function<void(spTrackEntry*)>&)
    fn setTrackEndListener fail : void setTrackEndListener(spTrackEntry*, const std::function<void(spTrackEntry*)>&)
    fn setTrackDisposeListener fail : void setTrackDisposeListener(spTrackEntry*, const std::function<void(spTrackEntry*)>&)
    fn setTrackCompleteListener fail : void setTrackCompleteListener(spTrackEntry*, const std::function<void(spTrackEntry*)>&)
    fn setTrackEventListener fail : void setTrackEventListener(spTrackEntry*, const std::function<void(spTrackEntry*, spEvent*)>&)
    fn onAnimationStateEvent fail : void onAnimationStateEvent(spTrackEntry*, int, spEvent*)
    fn onTrackEntryEvent fail : void onTrackEntryEvent(spTrackEntry*, int, spEvent*)
