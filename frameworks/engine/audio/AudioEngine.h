#pragma once
#include <functional>
#include <string>

namespace engine {
namespace experimental {

// Limits on the sounds played with it: at most maxInstances at once (0: no limit) and at least
// minDelay seconds between two starts.
class AudioProfile {
public:
    std::string name;
    unsigned int maxInstances = 0;
    double minDelay = 0.0;
};

// Sounds played by numeric ID. Files are read through the file utilities and decoded by libsndfile
// (WAV, Ogg Vorbis, Opus, FLAC, MP3) on a worker thread; output goes through the OpenAL Soft device
// shared with the simple audio engine. Without a device (one log line) a silent back end keeps the
// same states, durations, positions and callbacks on the clock. Callbacks run on the engine thread.
// Engine thread only.
class AudioEngine {
public:
    enum class AudioState { ERROR = -1, INITIALIZING = 0, PLAYING = 1, PAUSED = 2 };
    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr float TIME_UNKNOWN = -1.0f;

    static bool lazyInit();
    // Drops every pending callback first, then stops everything and closes the device.
    static void end();

    // The new sound's ID, or INVALID_AUDIO_ID: a file that cannot be read or decoded, the engine
    // disabled, the instance limit reached, or the profile's limits (log line each).
    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f,
                      const AudioProfile* profile = nullptr);
    static void setLoop(int audioID, bool loop);
    static bool isLoop(int audioID);
    // Clamped to 0..1.
    static void setVolume(int audioID, float volume);
    static float getVolume(int audioID);
    static void pause(int audioID);
    static void pauseAll();
    static void resume(int audioID);
    static void resumeAll();
    static void stop(int audioID);
    static void stopAll();
    // False for an unknown ID or a time outside the sound.
    static bool setCurrentTime(int audioID, float sec);
    static float getCurrentTime(int audioID);
    static float getDuration(int audioID);
    static AudioState getState(int audioID);
    // Called once when the sound ends by itself (not when stopped), with its ID and file path.
    static void setFinishCallback(int audioID, const std::function<void(int, const std::string&)>& callback);
    static int getMaxAudioInstance();
    // 1 to 256; false (unchanged) otherwise.
    static bool setMaxAudioInstance(int maxInstances);
    // Stops the sounds of the file and drops its samples.
    static void uncache(const std::string& filePath);
    static void uncacheAll();
    static AudioProfile* getDefaultProfile();
    // The profile a sound was started with (by name: as last used), or null.
    static AudioProfile* getProfile(int audioID);
    static AudioProfile* getProfile(const std::string& profileName);
    // Decodes the file ahead; the callback (engine thread) tells whether it can be played.
    static void preload(const std::string& filePath);
    static void preload(const std::string& filePath, std::function<void(bool isSuccess)> callback);
    static int getPlayingAudioCount();
    static void setEnabled(bool isEnabled);
    static bool isEnabled();

    // What tests see beyond that: whether sounds reach a device, and runs the engine-thread work
    // now (finished sounds, decoded files) instead of at the next frame.
    static bool hasDevice();
    static void update();

    struct Impl;
};

}  // namespace experimental
}  // namespace engine
