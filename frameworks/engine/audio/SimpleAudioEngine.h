#pragma once
#include <map>
#include <set>
#include <string>

namespace simpleaudio {

// Background music and sound effects. Keeps the audio state (what plays, paused, looped, at
// which volume); the sound output device is the platform's and comes with the audio backend.
// Not reference counted: one instance, from getInstance until end.
class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    static void end();

    virtual ~SimpleAudioEngine();

    virtual void preloadBackgroundMusic(const char* filePath);
    virtual void playBackgroundMusic(const char* filePath, bool loop = false);
    virtual void stopBackgroundMusic(bool releaseData = false);
    virtual void pauseBackgroundMusic();
    virtual void resumeBackgroundMusic();
    virtual void rewindBackgroundMusic();
    // True when music has been started (and not stopped since).
    virtual bool willPlayBackgroundMusic();
    virtual bool isBackgroundMusicPlaying();
    virtual float getBackgroundMusicVolume() { return _musicVolume; }
    // Clamped to 0..1.
    virtual void setBackgroundMusicVolume(float volume);
    virtual float getEffectsVolume() { return _effectsVolume; }
    virtual void setEffectsVolume(float volume);

    // The id of the new sound, 0 for a missing file.
    virtual unsigned int playEffect(const char* filePath, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                                    float gain = 1.0f);
    virtual void pauseEffect(unsigned int soundId);
    virtual void pauseAllEffects();
    virtual void resumeEffect(unsigned int soundId);
    virtual void resumeAllEffects();
    virtual void stopEffect(unsigned int soundId);
    virtual void stopAllEffects();
    virtual void preloadEffect(const char* filePath);
    virtual void unloadEffect(const char* filePath);

    // State for the audio backend and tests.
    const std::string& getBackgroundMusicPath() const { return _musicPath; }
    bool isBackgroundMusicLooping() const { return _musicLoop; }
    bool isEffectPlaying(unsigned int soundId) const;
    bool isEffectPaused(unsigned int soundId) const;
    size_t getEffectCount() const { return _effects.size(); }
    bool isPreloaded(const std::string& filePath) const { return _preloaded.count(filePath) > 0; }

protected:
    SimpleAudioEngine();

private:
    struct Effect {
        std::string path;
        bool loop;
        bool paused;
        float pitch, pan, gain;
    };
    static std::string resolve(const char* filePath);

    std::string _musicPath;
    bool _musicLoop = false;
    bool _musicStarted = false;
    bool _musicPaused = false;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    unsigned int _nextEffectId = 1;
    std::map<unsigned int, Effect> _effects;
    std::set<std::string> _preloaded;
};

}  // namespace simpleaudio
