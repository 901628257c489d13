# The network module: the engine's file downloader as jsb.Downloader.
module network
    namespace jsb
    prefix js_engine_network_
    source jsb_engine_network_auto
    register_all jsb_engine_network_auto_register_module
    include engine.h jsb_network_manual.h
    using engine::network engine
