// Simple audio: decoding through libsndfile, ids, states, durations and finish callbacks without a
// device (AudioNoDevice: run with a driver list that finds none), and the mix OpenAL Soft writes
// through its wave-file writer (AudioWave: run with ALSOFT_CONF naming a config that selects it).
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "audio/SimpleAudioEngine.h"
#include "base/Log.h"

using simpleaudio::SimpleAudioEngine;

namespace {

std::vector<std::string> g_log;

std::string tempDir() {
    const char* dir = std::getenv("TVM_AUDIO_TMP");
    return dir && *dir ? dir : "/tmp";
}

// A sine tone written by libsndfile in the given container.
std::string writeTone(const std::string& name, int format, double seconds, int rate = 22050, int channels = 1) {
    std::string path = tempDir() + "/" + name;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return "";
    std::vector<float> frames(static_cast<size_t>(seconds * rate) * channels);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440.0 * static_cast<double>(i / channels) / rate));
    sf_writef_float(f, frames.data(), static_cast<sf_count_t>(frames.size() / channels));
    sf_close(f);
    return path;
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class AudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::setLogSink([](const std::string& line) { g_log.push_back(line); });
    }
    void TearDown() override { SimpleAudioEngine::end(); }
};

class AudioNoDevice : public AudioTest {};
class AudioWave : public AudioTest {};

size_t logCount(const std::string& text) {
    size_t n = 0;
    for (const std::string& line : g_log)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST_F(AudioNoDevice, OneLogLineThenSilenceWithTheSameBookkeeping) {
    g_log.clear();
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    EXPECT_FALSE(audio->hasDevice());
    EXPECT_EQ(logCount("no audio output device"), 1u);
    // A second long: it still plays when looked at next, however busy the machine.
    std::string tone = writeTone("short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1.0);
    unsigned int id = audio->playEffect(tone.c_str());
    ASSERT_NE(id, 0u) << "ids are given without a device";
    EXPECT_NEAR(audio->getEffectDuration(id), 1.0, 0.01);
    EXPECT_TRUE(audio->isEffectPlaying(id));
    std::vector<unsigned int> finished;
    audio->setEffectFinishedCallback([&](unsigned int sid, const std::string& path) { finished.push_back(sid); });
    // A paused effect does not run out.
    audio->pauseEffect(id);
    sleepMs(300);
    EXPECT_TRUE(audio->isEffectPaused(id));
    audio->resumeEffect(id);
    sleepMs(1100);
    audio->update();
    EXPECT_EQ(audio->getEffectState(id), SimpleAudioEngine::State::NONE) << "stopped after its length";
    EXPECT_EQ(finished, std::vector<unsigned int>{id});
    // A doubled pitch halves the time; a looped one goes on.
    unsigned int fast = audio->playEffect(tone.c_str(), false, 2.0f);
    unsigned int looped = audio->playEffect(tone.c_str(), true);
    sleepMs(600);
    EXPECT_FALSE(audio->isEffectPlaying(fast));
    EXPECT_TRUE(audio->isEffectPlaying(looped));
    // Stopping calls no finish callback; unloading stops the file's effects first.
    finished.clear();
    audio->unloadEffect(tone.c_str());
    EXPECT_FALSE(audio->isEffectPlaying(looped));
    audio->update();  // the engine thread's turn: the callbacks of effects that ended run
    EXPECT_EQ(finished, std::vector<unsigned int>{fast});
    EXPECT_FALSE(audio->isPreloaded(tone));
    EXPECT_EQ(logCount("no audio output device"), 1u) << "one line only";
}

TEST_F(AudioNoDevice, DecodesTheFormatsAndRefusesWhatItCannotDecode) {
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    struct Row {
        const char* name;
        int format;
    } rows[] = {{"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                {"tone.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
                {"tone-float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT}};
    for (const Row& row : rows) {
        std::string path =
            writeTone(row.name, row.format, 0.5, row.format == (SF_FORMAT_OGG | SF_FORMAT_OPUS) ? 48000 : 22050, 2);
        ASSERT_FALSE(path.empty()) << row.name;
        unsigned int id = audio->playEffect(path.c_str());
        EXPECT_NE(id, 0u) << row.name;
        EXPECT_NEAR(audio->getEffectDuration(id), 0.5, 0.05) << row.name;
        audio->stopEffect(id);
    }
    std::string junk = tempDir() + "/junk.wav";
    FILE* f = fopen(junk.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("RIFF but not really a wave file", f);
    fclose(f);
    g_log.clear();
    EXPECT_EQ(audio->playEffect(junk.c_str()), 0u);
    EXPECT_EQ(logCount("cannot be decoded"), 1u);
    EXPECT_EQ(audio->playEffect("no/such/file.wav"), 0u);
    EXPECT_EQ(logCount("not found"), 1u);
    EXPECT_EQ(audio->playEffect(nullptr), 0u);
    // Music streams from the same decoders and ends after its length unless looped.
    std::string music = writeTone("music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1.0);
    audio->playBackgroundMusic(music.c_str());
    EXPECT_NEAR(audio->getBackgroundMusicDuration(), 1.0, 0.02);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    sleepMs(1150);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio->willPlayBackgroundMusic());
    audio->playBackgroundMusic(junk.c_str());
    EXPECT_FALSE(audio->willPlayBackgroundMusic());
}

// Root mean square of the mix between two times (seconds from the start of the file).
double rms(const std::vector<float>& samples, int rate, int channels, double from, double to) {
    size_t a = static_cast<size_t>(from * rate) * channels, b = static_cast<size_t>(to * rate) * channels;
    b = std::min(b, samples.size());
    if (a >= b) return -1.0;
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(b - a));
}

// A stretch of the mix that sounds or is silent: its first window, its window count and the loudness
// of its middle (the root mean square of its windows but the first and the last).
struct Stretch {
    bool sounds;
    size_t first, count;
    double level;
};

// The mix cut into 50 ms windows, then into stretches of sound and of silence, in order. The phases
// of the test are found by what they sound like, not by when: a busy machine shifts them in time.
std::vector<Stretch> stretches(const std::vector<float>& mix, int rate, int channels) {
    const double window = 0.05, silence = 0.001;
    std::vector<double> levels;
    for (double t = 0; (t + window) * rate * channels <= static_cast<double>(mix.size()); t += window)
        levels.push_back(rms(mix, rate, channels, t, t + window));
    std::vector<Stretch> out;
    for (size_t i = 0; i < levels.size(); ++i) {
        bool sounds = levels[i] >= silence;
        if (out.empty() || out.back().sounds != sounds) out.push_back({sounds, i, 0, 0.0});
        ++out.back().count;
    }
    for (Stretch& s : out) {
        size_t from = s.count > 2 ? s.first + 1 : s.first, to = s.count > 2 ? s.first + s.count - 1 : s.first + s.count;
        double sum = 0.0;
        for (size_t i = from; i < to; ++i) sum += levels[i] * levels[i];
        s.level = std::sqrt(sum / static_cast<double>(to - from));
    }
    return out;
}

TEST_F(AudioWave, TheMixFollowsPlayStopVolumeAndPause) {
    const char* out = std::getenv("TVM_WAVE_OUT");
    ASSERT_TRUE(out && *out) << "TVM_WAVE_OUT names the file the wave writer writes";
    std::string tone = writeTone("loop.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.25);
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    ASSERT_TRUE(audio->hasDevice()) << "OpenAL Soft's wave writer is the device";
    // Each phase lasts a second from the call that starts it.
    unsigned int id = audio->playEffect(tone.c_str(), true);  // full volume
    ASSERT_NE(id, 0u);
    sleepMs(1000);
    audio->stopEffect(id);  // silence
    sleepMs(1000);
    audio->setEffectsVolume(0.25f);
    id = audio->playEffect(tone.c_str(), true);  // a quarter of the volume
    sleepMs(1000);
    audio->pauseEffect(id);  // silence
    sleepMs(1000);
    SimpleAudioEngine::end();  // closes the device: the file is complete

    SF_INFO info{};
    SNDFILE* f = sf_open(out, SFM_READ, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    std::vector<float> mix(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_float(f, mix.data(), info.frames);
    sf_close(f);
    ASSERT_GT(static_cast<double>(info.frames) / info.samplerate, 3.0);
    std::vector<Stretch> parts = stretches(mix, info.samplerate, info.channels);
    if (!parts.empty() && !parts.front().sounds) parts.erase(parts.begin());  // before the first sound
    std::string shape;
    for (const Stretch& s : parts) shape += (s.sounds ? "sound " : "silence ") + std::to_string(s.count) + "; ";
    // Sound, silence after stopEffect, sound again at a lower volume, silence while paused.
    ASSERT_EQ(parts.size(), 4u) << shape;
    EXPECT_TRUE(parts[0].sounds && !parts[1].sounds && parts[2].sounds && !parts[3].sounds) << shape;
    for (const Stretch& s : parts) EXPECT_GE(s.count, 4u) << "each phase lasts: " << shape;
    double loud = parts[0].level, quiet = parts[2].level;
    EXPECT_GT(loud, 0.05) << "non-silent while the effect plays";
    EXPECT_GT(quiet, 0.01) << "still playing at a lower volume";
    EXPECT_LT(quiet, loud * 0.5) << "quieter at a lower volume";
}
