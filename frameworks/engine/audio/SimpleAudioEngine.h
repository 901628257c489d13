#pragma once
#include <functional>
#include <memory>
#include <string>

namespace simpleaudio {

// Background music and sound effects. Files are read through the file utilities (protected ones
// too) and decoded by libsndfile (WAV, Ogg Vorbis, FLAC, Opus, MP3); effects are decoded once and
// kept, music is streamed. Output goes through OpenAL Soft; without an output device the engine
// logs one line and goes on silently with the same behaviour: ids, durations and states follow the
// clock, so an unlooped sound stops after its length and its finish callback runs.
// Not reference counted: one instance, from getInstance until end.
class SimpleAudioEngine {
public:
    enum class State { NONE, PLAYING, PAUSED };

    static SimpleAudioEngine* getInstance();
    // Stops everything, closes the device and deletes the instance (its script object goes too).
    static void end();

    virtual ~SimpleAudioEngine();

    virtual void preloadBackgroundMusic(const char* filePath);
    virtual void playBackgroundMusic(const char* filePath, bool loop = false);
    virtual void stopBackgroundMusic(bool releaseData = false);
    virtual void pauseBackgroundMusic();
    virtual void resumeBackgroundMusic();
    virtual void rewindBackgroundMusic();
    // True when music has been started (and not stopped since, nor ended).
    virtual bool willPlayBackgroundMusic();
    virtual bool isBackgroundMusicPlaying();
    virtual float getBackgroundMusicVolume();
    // Clamped to 0..1.
    virtual void setBackgroundMusicVolume(float volume);
    virtual float getEffectsVolume();
    virtual void setEffectsVolume(float volume);

    // The id of the new sound; 0 for a file that is missing or cannot be decoded (with a log line).
    // Pitch is clamped to 0.01..8, pan to -1..1, gain to 0..4.
    virtual unsigned int playEffect(const char* filePath, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                                    float gain = 1.0f);
    virtual void pauseEffect(unsigned int soundId);
    virtual void pauseAllEffects();
    virtual void resumeEffect(unsigned int soundId);
    virtual void resumeAllEffects();
    virtual void stopEffect(unsigned int soundId);
    virtual void stopAllEffects();
    virtual void preloadEffect(const char* filePath);
    // Stops the effects playing the file, then frees its samples.
    virtual void unloadEffect(const char* filePath);

    // What the engine and tests see beyond the script interface.
    bool hasDevice() const;
    State getEffectState(unsigned int soundId);
    bool isEffectPlaying(unsigned int soundId) { return getEffectState(soundId) == State::PLAYING; }
    bool isEffectPaused(unsigned int soundId) { return getEffectState(soundId) == State::PAUSED; }
    // The loop flag, pitch, pan and gain an effect plays with (false for an unknown id).
    bool getEffectParameters(unsigned int soundId, bool* loop, float* pitch, float* pan, float* gain);
    // Seconds of the sound (one pass), 0 for an unknown id.
    double getEffectDuration(unsigned int soundId);
    double getBackgroundMusicDuration();
    const std::string& getBackgroundMusicPath() const;
    bool isBackgroundMusicLooping() const;
    size_t getEffectCount();
    bool isPreloaded(const std::string& filePath);
    // Called on the engine thread when an effect ends by itself (not when stopped).
    void setEffectFinishedCallback(std::function<void(unsigned int soundId, const std::string& filePath)> callback);
    // Checks the sounds now (the service thread does so every few milliseconds).
    void update();

    struct Impl;

protected:
    SimpleAudioEngine();

private:
    static std::string resolve(const char* filePath);
    std::unique_ptr<Impl> _impl;
};

}  // namespace simpleaudio
