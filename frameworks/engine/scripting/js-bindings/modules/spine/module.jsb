# The skeleton module: the skeleton nodes of our own skeletal-animation layer in `sp`.
module spine
    namespace sp
    prefix js_engine_spine_
    source jsb_engine_spine_auto
    register_all jsb_engine_spine_auto_register_module
    include engine.h jsb_spine_conversions.h
    using spine engine
    order
        SkeletonRenderer SkeletonAnimation
    end
