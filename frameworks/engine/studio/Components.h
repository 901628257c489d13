#pragma once
// Editor components: key-value attributes, audio over the audio engine, a node to render, a
// controller, extension data, and the input switches of editor controllers.
#include <string>

#include "2d/Component.h"
#include "2d/Node.h"
#include "base/Value.h"

namespace studio {

class ComAttribute : public engine::Component {
public:
    static ComAttribute* create();
    bool init() override;
    void setInt(const std::string& key, int value) { _dict[key] = engine::Value(value); }
    void setFloat(const std::string& key, float value) { _dict[key] = engine::Value(value); }
    void setBool(const std::string& key, bool value) { _dict[key] = engine::Value(value); }
    void setString(const std::string& key, const std::string& value) { _dict[key] = engine::Value(value); }
    // The stored value converted, or the default for a missing key.
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    bool getBool(const std::string& key, bool def = false) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    // Reads a JSON file (resolved by FileUtils) of one object: numbers, booleans and strings are
    // kept under their keys, other values skipped. False, keeping what was there, for a missing
    // file or one that is not a JSON object.
    bool parse(const std::string& jsonFile);
    const engine::ValueMap& getDict() const { return _dict; }

private:
    engine::ValueMap _dict;
};

// Plays its file through the audio engine: as music, or as effects it keeps the ids of.
class ComAudio : public engine::Component {
public:
    static ComAudio* create();
    bool init() override;
    void onExit() override;
    void onRemove() override;

    void end();
    void preloadBackgroundMusic(const char* path);
    void playBackgroundMusic(const char* path, bool loop);
    void playBackgroundMusic(const char* path) { playBackgroundMusic(path, _loop); }
    void playBackgroundMusic() { playBackgroundMusic(_filePath.c_str(), _loop); }
    void stopBackgroundMusic(bool releaseData);
    void stopBackgroundMusic() { stopBackgroundMusic(false); }
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic();
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume();
    void setEffectsVolume(float volume);
    unsigned int playEffect(const char* path, bool loop);
    unsigned int playEffect(const char* path) { return playEffect(path, _loop); }
    unsigned int playEffect() { return playEffect(_filePath.c_str(), _loop); }
    void pauseEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int soundId);
    void resumeAllEffects();
    void stopEffect(unsigned int soundId);
    void stopAllEffects();
    void preloadEffect(const char* path);
    void unloadEffect(const char* path);
    void setFile(const char* path) { _filePath = path ? path : ""; }
    const char* getFile() const { return _filePath.c_str(); }
    void setLoop(bool loop) { _loop = loop; }
    bool isLoop() const { return _loop; }
    // Plays the file as music (the component's own start), and stops it.
    void start() { playBackgroundMusic(); }
    void stop() { stopBackgroundMusic(); }

private:
    std::string _filePath;
    bool _loop = false;
};

class ComRender : public engine::Component {
public:
    static ComRender* create();
    static ComRender* create(engine::Node* node, const char* comName);
    ComRender();
    ComRender(engine::Node* node, const char* comName);
    ~ComRender() override;
    void onEnter() override;
    void onExit() override;
    void onAdd() override;
    void onRemove() override;
    void setNode(engine::Node* node);
    engine::Node* getNode() const { return _render; }

private:
    engine::Node* _render = nullptr;
};

class ComController : public engine::Component {
public:
    static ComController* create();
    ComController();
    bool init() override;
    void onEnter() override;
};

class ComExtensionData : public engine::Component {
public:
    static ComExtensionData* create();
    bool init() override;
    void setCustomProperty(const std::string& property) { _customProperty = property; }
    std::string getCustomProperty() const { return _customProperty; }
    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }

private:
    std::string _customProperty;
    int _actionTag = 0;
};

// Input switches of editor controllers. Kept as state: the controller's script reads them.
class InputDelegate {
public:
    InputDelegate() = default;
    virtual ~InputDelegate() = default;
    virtual bool isTouchEnabled() const { return _touchEnabled; }
    virtual void setTouchEnabled(bool value) { _touchEnabled = value; }
    virtual bool isAccelerometerEnabled() const { return _accelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool value) { _accelerometerEnabled = value; }
    virtual bool isKeypadEnabled() const { return _keypadEnabled; }
    virtual void setKeypadEnabled(bool value) { _keypadEnabled = value; }
    // 0 all at once, 1 one by one; other values are refused with a log line.
    virtual void setTouchMode(int mode);
    virtual int getTouchMode() const { return _touchMode; }
    virtual void setTouchPriority(int priority) { _touchPriority = priority; }
    virtual int getTouchPriority() const { return _touchPriority; }

private:
    bool _touchEnabled = false, _accelerometerEnabled = false, _keypadEnabled = false;
    int _touchMode = 1;
    int _touchPriority = 0;
};

}  // namespace studio
