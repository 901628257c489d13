# jsb.AudioProfile: a record of play limits, owned by its script object when made by `new`,
# by the engine when handed out by it.
class AudioProfile
    engine engine::experimental::AudioProfile
    constructor new
    notref
    finalizer
    prop name field : std::string name
    prop maxInstances field : unsigned int maxInstances
    prop minDelay field : double minDelay

# jsb.AudioEngine: static functions only. play2d, preload, setFinishCallback and getProfile are
# hand-written (jsb_audioengine_manual.cpp): optional profiles, callbacks, lookup by name or ID.
class AudioEngine
    engine engine::experimental::AudioEngine
    constructor silent
    notref
    static lazyInit : bool lazyInit()
    static setCurrentTime : bool setCurrentTime(int, float)
    static getVolume : float getVolume(int)
    static uncache : void uncache(const std::string&)
    static resumeAll : void resumeAll()
    static stopAll : void stopAll()
    static pause : void pause(int)
    static end : void end()
    static getMaxAudioInstance : int getMaxAudioInstance()
    static isEnabled : bool isEnabled()
    static getCurrentTime : float getCurrentTime(int)
    static setMaxAudioInstance : bool setMaxAudioInstance(int)
    static isLoop : bool isLoop(int)
    static pauseAll : void pauseAll()
    static uncacheAll : void uncacheAll()
    static setVolume : void setVolume(int, float)
    static preload external length=1 : void preload()
    static setEnabled : void setEnabled(bool)
    static play2d external length=1 : int play2d()
    static getState : int getState(int)
    static resume : void resume(int)
    static stop : void stop(int)
    static getDuration : float getDuration(int)
    static setLoop : void setLoop(int, bool)
    static getDefaultProfile : AudioProfile* getDefaultProfile()
    static setFinishCallback external length=2 : void setFinishCallback()
    static getProfile external length=1 : AudioProfile* getProfile()
    static getPlayingAudioCount : int getPlayingAudioCount()
