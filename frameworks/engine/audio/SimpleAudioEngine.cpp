/*
 * Plays effects as fully decoded samples on one OpenAL source per sound, and music as a single
 * source fed from a small ring of buffers. Public calls resolve a file name to a full path, take
 * the mutex in Impl and change its voices or its music record. A service thread takes the same
 * mutex about every 10 ms to refill music and collect effects that have ended. Ended effects are
 * queued, and update hands them to the callback after the mutex is released. Impl's helpers do not
 * lock, so their caller must already hold the mutex, which is not recursive.
 */
#include "audio/SimpleAudioEngine.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/AudioBackend.h"
#include "base/FrameHost.h"
#include "base/Log.h"
#include "base/ScriptSupport.h"
#include "platform/FileUtils.h"

namespace simpleaudio {
namespace {

using Clock = std::chrono::steady_clock;
using Bytes = engine::audio::Bytes;

// Four chunks of 0.25 s keep about one second of music queued, so the service thread can be held
// up for nearly that long before the source runs dry.
constexpr int kStreamBuffers = 4;
constexpr double kStreamChunkSeconds = 0.25;
// Effects are held in memory as 16-bit samples: 600 s of 44100 Hz stereo is 600 * 44100 * 2 * 2,
// about 106 MB.
constexpr double kMaxEffectSeconds = 600.0;

SimpleAudioEngine* g_audioEngine = nullptr;

// NaN and both infinities give the fallback and not a bound: with limits 0.01 to 8 and fallback 1,
// a pitch of 9 becomes 8 but infinity becomes 1. The finite test comes first because NaN would
// make the min and max comparisons meaningless.
float clampf(float v, float lo, float hi, float fallback) {
    if (!std::isfinite(v)) return fallback;
    return std::max(lo, std::min(hi, v));
}

using Decoder = engine::audio::AudioDecoder;

ALenum alFormat(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

}  // namespace

struct SimpleAudioEngine::Impl {
    // One decoded file, shared by the voices that play it. The OpenAL buffer is made on the first
    // play with a device, and no destructor frees it, so code that removes a sample must delete
    // the buffer itself.
    struct Sample {
        int channels = 1;
        int rate = 44100;
        std::vector<int16_t> pcm;
        double duration = 0.0;
        ALuint buffer = 0;
    };
    // One playing or paused effect. The source is a bare handle that must go through
    // dropVoiceSource before the voice is erased. Without a source, the position in the sound is
    // offset plus the time since started, scaled by pitch.
    struct Voice {
        std::string path;
        std::shared_ptr<Sample> sample;
        ALuint source = 0;
        bool loop = false;
        bool paused = false;
        float pitch = 1.0f, pan = 0.0f, gain = 1.0f;
        Clock::time_point started;
        double offset = 0.0;  // media seconds played before `started`
    };
    // The single music track. started, paused and ended are separate flags: an ended track keeps
    // its decoder until stopMusic, which is what lets it be rewound.
    struct Music {
        std::string path;
        std::unique_ptr<Decoder> decoder;
        ALuint source = 0;
        ALuint buffers[kStreamBuffers] = {};
        bool loop = false;
        bool started = false;
        bool paused = false;
        bool ended = false;
        bool drained = false;  // the decoder has given everything (unlooped)
        double duration = 0.0;
        Clock::time_point startedAt;
        double offset = 0.0;
    };

    std::mutex mutex;
    bool device = false;  // the shared output device is there
    std::map<std::string, std::shared_ptr<Sample>> samples;
    // Holds the undecoded file contents of preloaded music, keyed by full path. A playing decoder
    // is given the same shared pointer.
    std::map<std::string, std::shared_ptr<const Bytes>> musicFiles;
    std::map<unsigned int, Voice> voices;
    Music music;
    unsigned int nextId = 1;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    std::function<void(unsigned int, const std::string&)> finished;
    // Effects that ended by themselves, for the engine thread's next update.
    std::vector<std::pair<unsigned int, std::string>> pendingFinished;
    // True from the moment the service thread posts an update until an update runs, so the 10 ms
    // loop doesn't post another one on every pass.
    bool deliveryPosted = false;
    std::thread service;
    std::condition_variable wake;
    bool stopping = false;

    bool hasDevice() const { return device; }

    // Converts wall time to media time: 1.5 s at pitch 2 counts as 3 s of the sound.
    static double elapsed(const Clock::time_point& since, float pitch) {
        return std::chrono::duration<double>(Clock::now() - since).count() * pitch;
    }

    std::shared_ptr<const Bytes> readFile(const std::string& path) {
        return engine::audio::readAudioFile(path, "SimpleAudioEngine");
    }

    // Returns the cached sample or decodes the whole file and caches it under its full path.
    // Failures give null and are not cached, so the next request reads the file again.
    std::shared_ptr<Sample> loadSample(const std::string& path) {
        auto it = samples.find(path);
        if (it != samples.end()) return it->second;
        auto bytes = readFile(path);
        if (!bytes) return nullptr;
        Decoder decoder;
        if (!decoder.open(bytes, path, "SimpleAudioEngine")) return nullptr;
        // The length is tested before decoding, so an overlong file never fills memory. Exactly
        // 600 s is still accepted.
        if (decoder.duration() > kMaxEffectSeconds) {
            engine::log("SimpleAudioEngine: %s is too long for an effect; play it as music", path.c_str());
            return nullptr;
        }
        auto sample = std::make_shared<Sample>();
        sample->channels = decoder.channels();
        sample->rate = decoder.sampleRate();
        // The loop appends the whole of chunk after each read, so it relies on read leaving just
        // the new samples there.
        std::vector<int16_t> chunk;
        while (decoder.read(&chunk, 16384) > 0) sample->pcm.insert(sample->pcm.end(), chunk.begin(), chunk.end());
        if (sample->pcm.empty()) {
            engine::log("SimpleAudioEngine: %s holds no sound", path.c_str());
            return nullptr;
        }
        // pcm counts single samples, not frames: 88200 values in stereo are 44100 frames, which at
        // 44100 Hz last 1 s.
        sample->duration = static_cast<double>(sample->pcm.size() / sample->channels) / sample->rate;
        samples[path] = sample;
        return sample;
    }

    // Pushes the voice's settings to its source; a voice without one is left alone. The voice
    // keeps its own gain unscaled, so a gain of 2 with an effects volume of 0.5 plays at 1 and can
    // be rescaled later.
    void applyVoice(const Voice& v) {
        if (!v.source) return;
        alSourcef(v.source, AL_PITCH, v.pitch);
        alSourcef(v.source, AL_GAIN, v.gain * effectsVolume);
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        // Places the sound on a half circle of radius 1 in front of the listener, so panning
        // changes direction but not distance: pan 0.6 gives z = -0.8, and 0.36 + 0.64 = 1. The max
        // keeps rounding from putting a negative number under the root.
        alSource3f(v.source, AL_POSITION, v.pan, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - v.pan * v.pan)));
        alSourcei(v.source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    }

    // The source is stopped first because OpenAL refuses to change the buffer of a playing or
    // paused source. The buffer itself belongs to the sample and stays. Zeroing the handle makes a
    // second call do nothing.
    void dropVoiceSource(Voice& v) {
        if (!v.source) return;
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
        v.source = 0;
    }

    // Voices that ended by themselves, removed; their callbacks wait in pendingFinished.
    void collectFinished() {
        std::vector<std::pair<unsigned int, std::string>>* done = &pendingFinished;
        for (auto it = voices.begin(); it != voices.end();) {
            Voice& v = it->second;
            bool over = false;
            // Paused voices are skipped because their start time is stale and the clock test would
            // end them. Looped ones have no natural end and stay until they are stopped or
            // unloaded.
            if (!v.paused && !v.loop) {
                if (v.source) {
                    ALint state = AL_STOPPED;
                    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
                    over = state == AL_STOPPED;
                } else {
                    // With no source to ask, the clock decides: a 2 s sound at pitch 2 is over
                    // after 1 s of wall time.
                    over = v.offset + elapsed(v.started, v.pitch) >= v.sample->duration;
                }
            }
            if (over) {
                dropVoiceSource(v);
                done->emplace_back(it->first, v.path);
                it = voices.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Decodes the next chunk into the buffer, 11025 frames at 44100 Hz, and returns false when
    // there is nothing to queue. The caller does the queueing.
    bool fillMusicBuffer(ALuint buffer) {
        Music& m = music;
        std::vector<int16_t> pcm;
        const int64_t frames = static_cast<int64_t>(m.decoder->sampleRate() * kStreamChunkSeconds);
        int64_t got = m.decoder->read(&pcm, frames);
        // A looped track starts over once the decoder is empty. If the read after the rewind also
        // gives nothing, the track is marked drained, so a file without sound cannot loop forever
        // here.
        if (got <= 0 && m.loop) {
            m.decoder->rewind();
            got = m.decoder->read(&pcm, frames);
        }
        if (got <= 0) {
            m.drained = true;
            return false;
        }
        alBufferData(buffer, alFormat(m.decoder->channels()), pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), m.decoder->sampleRate());
        return true;
    }

    // Primes the ring before playing, since a source with an empty queue would stop at once. If
    // the decoder runs out early, the remaining buffers stay unqueued, and stopMusic still deletes
    // them through the array.
    void startMusicSource() {
        Music& m = music;
        if (!hasDevice()) return;
        alGenSources(1, &m.source);
        alGenBuffers(kStreamBuffers, m.buffers);
        alSourcef(m.source, AL_GAIN, musicVolume);
        alSourcei(m.source, AL_SOURCE_RELATIVE, AL_TRUE);
        for (ALuint b : m.buffers)
            if (fillMusicBuffer(b)) alSourceQueueBuffers(m.source, 1, &b);
        alSourcePlay(m.source);
    }

    // The source goes before its buffers, because OpenAL won't delete buffers that are still
    // attached. path, loop and duration keep their old values, so whether a track is loaded must
    // be judged by the decoder or the flags.
    void stopMusic() {
        Music& m = music;
        if (m.source) {
            alSourceStop(m.source);
            alSourcei(m.source, AL_BUFFER, 0);
            alDeleteSources(1, &m.source);
            alDeleteBuffers(kStreamBuffers, m.buffers);
            m.source = 0;
        }
        m.decoder.reset();
        m.started = m.paused = m.ended = m.drained = false;
        m.offset = 0.0;
    }

    // Moves the track forward one step: played buffers are taken off the queue, refilled and
    // queued again. Without a source, just the clock is compared with the duration, and the
    // decoder is not read.
    void serviceMusic() {
        Music& m = music;
        if (!m.started || m.ended || m.paused) return;
        if (!m.source) {
            if (!m.loop && m.offset + elapsed(m.startedAt, 1.0f) >= m.duration) m.ended = true;
            return;
        }
        ALint processed = 0;
        alGetSourcei(m.source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0) {
            ALuint b = 0;
            alSourceUnqueueBuffers(m.source, 1, &b);
            // Once drained, buffers come off and are not put back, so the queue shrinks to nothing
            // while the last chunks play out.
            if (!m.drained && fillMusicBuffer(b)) alSourceQueueBuffers(m.source, 1, &b);
        }
        ALint state = AL_STOPPED, queued = 0;
        alGetSourcei(m.source, AL_SOURCE_STATE, &state);
        // Read after the refill, so an empty queue here means no more sound was available. That
        // tells a late refill, which restarts the source, from a real end.
        alGetSourcei(m.source, AL_BUFFERS_QUEUED, &queued);
        if (state != AL_PLAYING) {
            if (queued > 0)
                alSourcePlay(m.source);  // it ran dry before the refill: go on
            else if (m.drained)
                m.ended = true;
        }
    }

    void refresh() {
        collectFinished();
        serviceMusic();
    }
};

// Gives the full path, or an empty string for null, an empty name or a file that isn't there. The
// result is the key for samples, musicFiles and the path of a voice, so callers must look things
// up by it and not by the name they were given.
std::string SimpleAudioEngine::resolve(const char* filePath) {
    if (!filePath || !*filePath) return "";
    auto* fu = engine::FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(filePath);
    return !full.empty() && fu->isFileExist(full) ? full : "";
}

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    if (!g_audioEngine) g_audioEngine = new SimpleAudioEngine();
    return g_audioEngine;
}

void SimpleAudioEngine::end() {
    SimpleAudioEngine* engine = g_audioEngine;
    // Cleared before the delete, so an update already posted by the service thread finds null and
    // does nothing.
    g_audioEngine = nullptr;
    if (!engine) return;
    // Not reference counted: its script object must not outlive it.
    if (auto* script = engine::ScriptEngineManager::getInstance()->getScriptEngine()) script->detachProxy(engine);
    delete engine;
}

SimpleAudioEngine::SimpleAudioEngine() : _impl(new Impl()) {
    Impl& d = *_impl;
    // The device is shared with the other audio engine (one current OpenAL context per process).
    d.device = engine::audio::AudioDevice::acquire();
    // Started last, because the thread uses the device flag and the rest of Impl as soon as it
    // runs.
    d.service = std::thread([this] {
        Impl& s = *_impl;
        std::unique_lock<std::mutex> lock(s.mutex);
        while (!s.stopping) {
            // The wait releases the mutex, which is what lets the public methods in between
            // passes. stopping is tested again afterwards, as the destructor may have set it
            // meanwhile.
            s.wake.wait_for(lock, std::chrono::milliseconds(10));
            if (s.stopping) break;
            s.refresh();
            if (!s.pendingFinished.empty() && s.finished && !s.deliveryPosted) {
                // The callbacks run on the engine thread, from the engine that is current then.
                s.deliveryPosted = true;
                engine::FrameHost::performInEngineThread([] {
                    if (g_audioEngine) g_audioEngine->update();
                });
            }
        }
    });
}

SimpleAudioEngine::~SimpleAudioEngine() {
    Impl& d = *_impl;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        d.stopping = true;
    }
    d.wake.notify_all();
    // Joined without holding the mutex, since the thread needs it to leave its wait; holding it
    // here would deadlock.
    if (d.service.joinable()) d.service.join();
    std::lock_guard<std::mutex> lock(d.mutex);
    // Sources are dropped before the sample buffers they use, and the device is released last
    // because the OpenAL calls above it need the context.
    for (auto& kv : d.voices) d.dropVoiceSource(kv.second);
    d.voices.clear();
    d.stopMusic();
    for (auto& kv : d.samples)
        if (kv.second->buffer) alDeleteBuffers(1, &kv.second->buffer);
    d.samples.clear();
    engine::audio::AudioDevice::release();
}

// Takes no lock: device is written only in the constructor, before the service thread starts.
bool SimpleAudioEngine::hasDevice() const { return _impl->hasDevice(); }

void SimpleAudioEngine::update() {
    std::vector<std::pair<unsigned int, std::string>> done;
    std::function<void(unsigned int, const std::string&)> callback;
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        _impl->refresh();
        // The list is taken even when no callback is set, so effects that ended until now are then
        // dropped unreported.
        done.swap(_impl->pendingFinished);
        _impl->deliveryPosted = false;
        callback = _impl->finished;
    }
    // Runs on copies with the mutex released, so a callback may start or stop effects, or replace
    // the callback, without deadlocking.
    if (callback)
        for (const auto& d : done) callback(d.first, d.second);
}

void SimpleAudioEngine::setEffectFinishedCallback(std::function<void(unsigned int, const std::string&)> callback) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->finished = std::move(callback);
}

// ---- music ----

void SimpleAudioEngine::preloadBackgroundMusic(const char* filePath) {
    std::string full = resolve(filePath);
    if (full.empty()) {
        engine::log("SimpleAudioEngine: music %s not found", filePath ? filePath : "(null)");
        return;
    }
    std::lock_guard<std::mutex> lock(_impl->mutex);
    if (_impl->musicFiles.count(full)) return;
    auto bytes = _impl->readFile(full);
    // A throwaway decoder checks that the file can be opened, so content that cannot be decoded is
    // never cached. Playing opens its own decoder on the same bytes.
    Decoder check;
    if (bytes && check.open(bytes, full, "SimpleAudioEngine")) _impl->musicFiles[full] = bytes;
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop) {
    std::string full = resolve(filePath);
    if (full.empty()) {
        engine::log("SimpleAudioEngine: music %s not found", filePath ? filePath : "(null)");
        return;
    }
    std::lock_guard<std::mutex> lock(_impl->mutex);
    Impl& d = *_impl;
    // A missing file has already returned, leaving the current track playing. From here on the old
    // track is gone, even if the new one then fails to read or decode.
    d.stopMusic();
    auto it = d.musicFiles.find(full);
    std::shared_ptr<const Bytes> bytes = it != d.musicFiles.end() ? it->second : d.readFile(full);
    if (!bytes) return;
    auto decoder = std::make_unique<Decoder>();
    if (!decoder->open(bytes, full, "SimpleAudioEngine")) return;
    Impl::Music& m = d.music;
    m.path = full;
    m.loop = loop;
    m.duration = decoder->duration();
    m.decoder = std::move(decoder);
    m.started = true;
    m.startedAt = Clock::now();
    d.startMusicSource();
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    Impl& d = *_impl;
    std::string path = d.music.path;
    d.stopMusic();
    // Only this track's cached file is dropped; other preloaded music stays. The path survives
    // stopMusic, so this also works for a track that was stopped earlier.
    if (releaseData) d.musicFiles.erase(path);
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    Impl::Music& m = _impl->music;
    if (!m.started || m.paused || m.ended) return;
    m.paused = true;
    // Banks the time played so far; resuming restarts the clock from now, so the pause itself
    // isn't counted.
    m.offset += Impl::elapsed(m.startedAt, 1.0f);
    if (m.source) alSourcePause(m.source);
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    Impl::Music& m = _impl->music;
    if (!m.started || !m.paused) return;
    m.paused = false;
    m.startedAt = Clock::now();
    if (m.source) alSourcePlay(m.source);
}

// Starts the track again from the beginning, also after it has ended or while paused, but not
// after a stop, which removes the decoder. Path and loop are copied out because
// playBackgroundMusic takes the mutex itself and overwrites both.
void SimpleAudioEngine::rewindBackgroundMusic() {
    std::string path;
    bool loop = false;
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        if (!_impl->music.decoder) return;
        path = _impl->music.path;
        loop = _impl->music.loop;
    }
    playBackgroundMusic(path.c_str(), loop);
}

bool SimpleAudioEngine::willPlayBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    // Brings the ended flag up to date first, so the answer does not lag behind the service
    // thread.
    _impl->serviceMusic();
    return _impl->music.started && !_impl->music.ended;
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->serviceMusic();
    const Impl::Music& m = _impl->music;
    return m.started && !m.paused && !m.ended;
}

float SimpleAudioEngine::getBackgroundMusicVolume() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->musicVolume;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    // The current volume is the fallback, so a NaN leaves it unchanged.
    _impl->musicVolume = clampf(volume, 0.0f, 1.0f, _impl->musicVolume);
    if (_impl->music.source) alSourcef(_impl->music.source, AL_GAIN, _impl->musicVolume);
}

double SimpleAudioEngine::getBackgroundMusicDuration() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    // Tests the decoder because duration keeps the last track's value after a stop.
    return _impl->music.decoder ? _impl->music.duration : 0.0;
}

const std::string& SimpleAudioEngine::getBackgroundMusicPath() const { return _impl->music.path; }

bool SimpleAudioEngine::isBackgroundMusicLooping() const { return _impl->music.loop; }

// ---- effects ----

float SimpleAudioEngine::getEffectsVolume() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->effectsVolume;
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->effectsVolume = clampf(volume, 0.0f, 1.0f, _impl->effectsVolume);
    for (auto& kv : _impl->voices) _impl->applyVoice(kv.second);
}

unsigned int SimpleAudioEngine::playEffect(const char* filePath, bool loop, float pitch, float pan, float gain) {
    std::string full = resolve(filePath);
    if (full.empty()) {
        engine::log("SimpleAudioEngine: effect %s not found", filePath ? filePath : "(null)");
        return 0;
    }
    std::lock_guard<std::mutex> lock(_impl->mutex);
    Impl& d = *_impl;
    std::shared_ptr<Impl::Sample> sample = d.loadSample(full);
    if (!sample) return 0;
    unsigned int id = d.nextId++;
    // 0 means failure to callers, so when the counter wraps after 4294967295 it goes on at 1.
    if (d.nextId == 0) d.nextId = 1;
    Impl::Voice v;
    v.path = full;
    v.sample = sample;
    v.loop = loop;
    v.pitch = clampf(pitch, 0.01f, 8.0f, 1.0f);
    v.pan = clampf(pan, -1.0f, 1.0f, 0.0f);
    v.gain = clampf(gain, 0.0f, 4.0f, 1.0f);
    v.started = Clock::now();
    if (d.hasDevice()) {
        // The samples are uploaded once, on the first play; later voices of the same file attach
        // to the same buffer.
        if (!sample->buffer) {
            alGenBuffers(1, &sample->buffer);
            alBufferData(sample->buffer, alFormat(sample->channels), sample->pcm.data(),
                         static_cast<ALsizei>(sample->pcm.size() * sizeof(int16_t)), sample->rate);
        }
        alGenSources(1, &v.source);
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(sample->buffer));
        d.applyVoice(v);
        alSourcePlay(v.source);
    }
    d.voices[id] = std::move(v);
    return id;
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    auto it = _impl->voices.find(soundId);
    if (it == _impl->voices.end() || it->second.paused) return;
    Impl::Voice& v = it->second;
    v.paused = true;
    // Stored in media seconds: pausing at pitch 2 after 1.5 s adds 3. resumeEffect then resets
    // started, and collectFinished adds the two parts.
    v.offset += Impl::elapsed(v.started, v.pitch);
    if (v.source) alSourcePause(v.source);
}

void SimpleAudioEngine::pauseAllEffects() {
    std::vector<unsigned int> ids;
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        for (auto& kv : _impl->voices) ids.push_back(kv.first);
    }
    // Called after the lock is released because pauseEffect locks for itself. An id that vanished
    // in between is ignored there.
    for (unsigned int id : ids) pauseEffect(id);
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    auto it = _impl->voices.find(soundId);
    if (it == _impl->voices.end() || !it->second.paused) return;
    Impl::Voice& v = it->second;
    v.paused = false;
    v.started = Clock::now();
    if (v.source) alSourcePlay(v.source);
}

void SimpleAudioEngine::resumeAllEffects() {
    std::vector<unsigned int> ids;
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        for (auto& kv : _impl->voices) ids.push_back(kv.first);
    }
    for (unsigned int id : ids) resumeEffect(id);
}

// Erases the voice without adding it to pendingFinished, so a stopped effect is not reported as
// finished.
void SimpleAudioEngine::stopEffect(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    auto it = _impl->voices.find(soundId);
    if (it == _impl->voices.end()) return;
    _impl->dropVoiceSource(it->second);
    _impl->voices.erase(it);
}

void SimpleAudioEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    for (auto& kv : _impl->voices) _impl->dropVoiceSource(kv.second);
    _impl->voices.clear();
}

void SimpleAudioEngine::preloadEffect(const char* filePath) {
    std::string full = resolve(filePath);
    if (full.empty()) {
        engine::log("SimpleAudioEngine: effect %s not found", filePath ? filePath : "(null)");
        return;
    }
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->loadSample(full);
}

void SimpleAudioEngine::unloadEffect(const char* filePath) {
    std::string full = resolve(filePath);
    if (full.empty()) return;
    std::lock_guard<std::mutex> lock(_impl->mutex);
    Impl& d = *_impl;
    // The effects playing the file stop before its samples go.
    for (auto it = d.voices.begin(); it != d.voices.end();) {
        if (it->second.path == full) {
            d.dropVoiceSource(it->second);
            it = d.voices.erase(it);
        } else {
            ++it;
        }
    }
    auto s = d.samples.find(full);
    if (s == d.samples.end()) return;
    // Possible only now that no source uses the buffer, and needed because erasing the sample
    // would lose the handle.
    if (s->second->buffer) alDeleteBuffers(1, &s->second->buffer);
    d.samples.erase(s);
}

SimpleAudioEngine::State SimpleAudioEngine::getEffectState(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    // Collects first, so a sound that has just ended reports NONE. Its callback stays queued for
    // the next update.
    _impl->collectFinished();
    auto it = _impl->voices.find(soundId);
    if (it == _impl->voices.end()) return State::NONE;
    return it->second.paused ? State::PAUSED : State::PLAYING;
}

bool SimpleAudioEngine::getEffectParameters(unsigned int soundId, bool* loop, float* pitch, float* pan, float* gain) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    auto it = _impl->voices.find(soundId);
    if (it == _impl->voices.end()) return false;
    if (loop) *loop = it->second.loop;
    if (pitch) *pitch = it->second.pitch;
    if (pan) *pan = it->second.pan;
    if (gain) *gain = it->second.gain;
    return true;
}

double SimpleAudioEngine::getEffectDuration(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    auto it = _impl->voices.find(soundId);
    return it == _impl->voices.end() ? 0.0 : it->second.sample->duration;
}

size_t SimpleAudioEngine::getEffectCount() {
    // Runs before the lock because update takes it too. Finish callbacks can therefore run inside
    // this call, and effects they start are counted.
    update();
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->voices.size();
}

bool SimpleAudioEngine::isPreloaded(const std::string& filePath) {
    std::string full = resolve(filePath.c_str());
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->samples.count(full) > 0 || _impl->musicFiles.count(full) > 0;
}

}  // namespace simpleaudio
