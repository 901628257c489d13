# The studio module: editor timelines, skeleton nodes, armatures and editor components in `ccs`.
module studio
    namespace ccs
    prefix js_engine_studio_
    source jsb_engine_studio_auto
    register_all jsb_engine_studio_auto_register_module
    include engine.h jsb_studio_conversions.h
    using studio studio::timeline engine
    units 4
    order
        BoneNode SkeletonNode Frame ScaleFrame ProcessBase Tween ContourData ComAudio ActionTimeline
        InnerActionFrame ActionTimelineData MovementData ArmatureDataManager ColorFrame ZOrderFrame
        Timeline ColliderBody InputDelegate ComController DecorativeDisplay SkewFrame
        RotationSkewFrame ColliderFilter VisibleFrame PositionFrame RotationFrame ColliderDetector
        BatchNode ActionObject Skin EventFrame ComRender DisplayManager ArmatureAnimation Armature
        ActionManagerEx Bone ComAttribute TextureData BlendFuncFrame AlphaFrame ComExtensionData
        AnimationData AnchorPointFrame TextureFrame BaseData
    end
