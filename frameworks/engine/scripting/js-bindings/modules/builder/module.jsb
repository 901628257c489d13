# The builder module: the node-graph reader and its animation manager in `cc`.
module builder
    namespace cc
    prefix js_engine_builder_
    source jsb_engine_builder_auto
    register_all jsb_engine_builder_auto_register_module
    include engine.h js_bindings_ccbreader.h
    using builder engine
    order
        CCBAnimationManager CCBReader
    end
