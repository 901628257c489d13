# Editor actions and components.

class ComAudio
    engine studio::ComAudio
    parent engine::Component
    constructor new
    fn stopAllEffects : void stopAllEffects()
    fn getEffectsVolume : float getEffectsVolume()
    fn stopEffect : void stopEffect(unsigned int)
    fn getBackgroundMusicVolume : float getBackgroundMusicVolume()
    fn willPlayBackgroundMusic : bool willPlayBackgroundMusic()
    fn setBackgroundMusicVolume : void setBackgroundMusicVolume(float)
    fn end : void end()
    fn start : void start()
    fn stopBackgroundMusic : void stopBackgroundMusic() | void stopBackgroundMusic(bool)
    fn pauseBackgroundMusic : void pauseBackgroundMusic()
    fn isBackgroundMusicPlaying : bool isBackgroundMusicPlaying()
    fn isLoop : bool isLoop() const
    fn resumeAllEffects : void resumeAllEffects()
    fn pauseAllEffects : void pauseAllEffects()
    fn preloadBackgroundMusic : void preloadBackgroundMusic(const char*)
    fn playBackgroundMusic : void playBackgroundMusic() | void playBackgroundMusic(const char*) | void playBackgroundMusic(const char*, bool)
    fn stop : void stop()
    fn playEffect : unsigned int playEffect() | unsigned int playEffect(const char*) | unsigned int playEffect(const char*, bool)
    fn preloadEffect : void preloadEffect(const char*)
    fn setLoop : void setLoop(bool)
    fn unloadEffect : void unloadEffect(const char*)
    fn rewindBackgroundMusic : void rewindBackgroundMusic()
    fn pauseEffect : void pauseEffect(unsigned int)
    fn resumeBackgroundMusic : void resumeBackgroundMusic()
    fn setFile : void setFile(const char*)
    fn setEffectsVolume : void setEffectsVolume(float)
    fn getFile : const char* getFile() const
    fn resumeEffect : void resumeEffect(unsigned int)
    static create result=create : studio::ComAudio* create()

class InputDelegate
    engine studio::InputDelegate
    constructor silent
    notref
    fn isAccelerometerEnabled : bool isAccelerometerEnabled() const
    fn setKeypadEnabled : void setKeypadEnabled(bool)
    fn getTouchMode : int getTouchMode() const
    fn setAccelerometerEnabled : void setAccelerometerEnabled(bool)
    fn isKeypadEnabled : bool isKeypadEnabled() const
    fn isTouchEnabled : bool isTouchEnabled() const
    fn setTouchPriority : void setTouchPriority(int)
    fn getTouchPriority : int getTouchPriority() const
    fn setTouchEnabled : void setTouchEnabled(bool)
    fn setTouchMode : void setTouchMode(int)

class ComController
    engine studio::ComController
    parent engine::Component
    constructor new
    ctor
    extend
    static create result=create : studio::ComController* create()

# ccs.ActionObject: one named action of a UI file.
class ActionObject
    engine studio::ActionObject
    constructor new
    fn setCurrentTime : void setCurrentTime(float)
    fn pause : void pause()
    fn setName : void setName(const char*)
    fn setUnitTime : void setUnitTime(float)
    fn getTotalTime : float getTotalTime() const
    fn getName : const char* getName() const
    fn stop : void stop()
    fn play length=0 : void play(CallFunc*) | void play()
    fn getCurrentTime : float getCurrentTime() const
    fn removeActionNode : void removeActionNode(studio::ActionNode*)
    fn getLoop : bool getLoop() const
    # No binary UI files: converts its objects, then always fails.
    fn initWithBinary fail : void initWithBinary(Ref*, Ref*, Ref*)
    fn addActionNode : void addActionNode(studio::ActionNode*)
    fn getUnitTime : float getUnitTime() const
    fn isPlaying : bool isPlaying() const
    fn updateToFrameByTime : void updateToFrameByTime(float)
    fn setLoop : void setLoop(bool)
    fn simulationActionUpdate : void simulationActionUpdate(float)

class ComRender
    engine studio::ComRender
    parent engine::Component
    constructor overloaded : ComRender() | ComRender(Node*, const char*)
    fn setNode : void setNode(Node*)
    fn getNode : Node* getNode() const
    static create overloaded result=object : studio::ComRender* create() | studio::ComRender* create(Node*, const char*)

# ccs.ActionManager: the editor action manager (a single instance).
class ActionManagerEx
    engine studio::ActionManagerEx
    script ActionManager
    classname ActionManagerEx
    constructor silent
    fn stopActionByName : studio::ActionObject* stopActionByName(const char*, const char*)
    fn getActionByName : studio::ActionObject* getActionByName(const char*, const char*) const
    fn getStudioVersionNumber : int getStudioVersionNumber() const
    fn initWithBinary fail : void initWithBinary(const char*, Ref*, Ref*, Ref*)
    fn playActionByName length=2 : studio::ActionObject* playActionByName(const char*, const char*, CallFunc*) | studio::ActionObject* playActionByName(const char*, const char*)
    fn releaseActions : void releaseActions()
    static destroyInstance : void destroyInstance()
    static getInstance result=singleton : studio::ActionManagerEx* getInstance()

class ComAttribute
    engine studio::ComAttribute
    parent engine::Component
    constructor new
    fn getFloat : float getFloat(const std::string&, float = 0.0f) const
    fn getBool : bool getBool(const std::string&, bool = false) const
    fn getString : std::string getString(const std::string&, const std::string& = "") const
    fn setFloat : void setFloat(const std::string&, float)
    fn setString : void setString(const std::string&, const std::string&)
    fn setInt : void setInt(const std::string&, int)
    fn parse : bool parse(const std::string&)
    fn getInt : int getInt(const std::string&, int = 0) const
    fn setBool : void setBool(const std::string&, bool)
    static create result=create : studio::ComAttribute* create()

class ComExtensionData
    engine studio::ComExtensionData
    parent engine::Component
    constructor new
    fn setActionTag : void setActionTag(int)
    fn getCustomProperty : std::string getCustomProperty() const
    fn getActionTag : int getActionTag() const
    fn setCustomProperty : void setCustomProperty(const std::string&)
    static create result=create : studio::ComExtensionData* create()
