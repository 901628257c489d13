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
    std::string tone = writeTone("short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.2);
    unsigned int id = audio->playEffect(tone.c_str());
    ASSERT_NE(id, 0u) << "ids are given without a device";
    EXPECT_NEAR(audio->getEffectDuration(id), 0.2, 0.01);
    EXPECT_TRUE(audio->isEffectPlaying(id));
    std::vector<unsigned int> finished;
    audio->setEffectFinishedCallback([&](unsigned int sid, const std::string& path) { finished.push_back(sid); });
    // A paused effect does not run out.
    audio->pauseEffect(id);
    sleepMs(300);
    EXPECT_TRUE(audio->isEffectPaused(id));
    audio->resumeEffect(id);
    sleepMs(300);
    audio->update();
    EXPECT_EQ(audio->getEffectState(id), SimpleAudioEngine::State::NONE) << "stopped after its length";
    EXPECT_EQ(finished, std::vector<unsigned int>{id});
    // A doubled pitch halves the time; a looped one goes on.
    unsigned int fast = audio->playEffect(tone.c_str(), false, 2.0f);
    unsigned int looped = audio->playEffect(tone.c_str(), true);
    sleepMs(150);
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
    std::string music = writeTone("music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.3);
    audio->playBackgroundMusic(music.c_str());
    EXPECT_NEAR(audio->getBackgroundMusicDuration(), 0.3, 0.02);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    sleepMs(450);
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

TEST_F(AudioWave, TheMixFollowsPlayStopVolumeAndPause) {
    const char* out = std::getenv("TVM_WAVE_OUT");
    ASSERT_TRUE(out && *out) << "TVM_WAVE_OUT names the file the wave writer writes";
    std::string tone = writeTone("loop.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.25);
    auto start = std::chrono::steady_clock::now();
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    ASSERT_TRUE(audio->hasDevice()) << "OpenAL Soft's wave writer is the device";
    auto at = [&](double seconds) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
    };
    unsigned int id = audio->playEffect(tone.c_str(), true);  // 0.0 - 0.6: full volume
    ASSERT_NE(id, 0u);
    at(0.6);
    audio->stopEffect(id);  // 0.6 - 1.2: silence
    at(1.2);
    audio->setEffectsVolume(0.25f);
    id = audio->playEffect(tone.c_str(), true);  // 1.2 - 1.8: a quarter of the volume
    at(1.8);
    audio->pauseEffect(id);  // 1.8 - 2.4: silence
    at(2.4);
    SimpleAudioEngine::end();  // closes the device: the file is complete

    SF_INFO info{};
    SNDFILE* f = sf_open(out, SFM_READ, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    std::vector<float> mix(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_float(f, mix.data(), info.frames);
    sf_close(f);
    ASSERT_GT(static_cast<double>(info.frames) / info.samplerate, 2.0);
    double loud = rms(mix, info.samplerate, info.channels, 0.15, 0.45);
    double stopped = rms(mix, info.samplerate, info.channels, 0.8, 1.05);
    double quiet = rms(mix, info.samplerate, info.channels, 1.35, 1.65);
    double paused = rms(mix, info.samplerate, info.channels, 2.0, 2.25);
    EXPECT_GT(loud, 0.05) << "non-silent while the effect plays";
    EXPECT_LT(stopped, 0.001) << "silent after stopEffect";
    EXPECT_GT(quiet, 0.01) << "still playing at a lower volume";
    EXPECT_LT(quiet, loud * 0.5) << "quieter at a lower volume";
    EXPECT_LT(paused, 0.001) << "silent while paused";
}
