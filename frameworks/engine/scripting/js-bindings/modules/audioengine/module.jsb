# The audio engine module: sounds by numeric ID (jsb.AudioEngine, static functions only) and their
# play limits (jsb.AudioProfile).
module audioengine
    namespace jsb
    prefix js_engine_audioengine_
    source jsb_engine_audioengine_auto
    register_all jsb_engine_audioengine_auto_register
    include audio/AudioEngine.h jsb_audioengine_manual.h
    using engine::experimental engine
    order
        AudioProfile AudioEngine
    end
