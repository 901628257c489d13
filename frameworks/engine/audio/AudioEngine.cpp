/*
 * Plays sounds by integer ID through OpenAL sources, or imitates their progress on a steady clock
 * when there is no device. All state sits in one Impl, created on demand and destroyed by end().
 * play2d() checks the limits and the file's header at once, while a worker thread decodes the
 * samples and hands them back under the mutex. A watcher thread posts update() to the engine
 * thread, which starts the sounds that waited for samples, removes those that ended and runs
 * callbacks. The maps of clips and instances belong to the engine thread and take no lock; jobs,
 * decoded and stopping are shared and do.
 */
#include "audio/AudioEngine.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/AudioBackend.h"
#include "base/FrameHost.h"
#include "base/Log.h"
#include "base/ScriptSupport.h"
#include "platform/FileUtils.h"

namespace engine {
namespace experimental {
namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kWho = "AudioEngine";
constexpr int kDefaultMaxInstances = 24;
// Longest stretch of a file that is decoded. At 44100 Hz in 16-bit stereo this is 1800 * 44100 * 4
// = 317,520,000 bytes of samples.
constexpr double kMaxSeconds = 1800.0;

double secondsSince(const Clock::time_point& t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

}  // namespace

struct AudioEngine::Impl {
    // One decoded file, shared by its instances, the cache and a pending decode job. State leaves
    // LOADING in update(), on the engine thread. The OpenAL buffer is made when the first instance
    // starts and serves the later ones too.
    struct Clip {
        enum class State { LOADING, READY, FAILED };
        std::string path;
        State state = State::LOADING;
        int channels = 1;
        int rate = 44100;
        double duration = 0.0;
        std::vector<int16_t> pcm;
        ALuint buffer = 0;
        std::vector<std::function<void(bool)>> waiting;  // preload callbacks
    };
    // One play2d() call. A source of 0 means the sound has not started or there is no device; its
    // position then comes from offset and startedAt.
    struct Instance {
        std::string path;
        std::shared_ptr<Clip> clip;
        bool loop = false;
        float volume = 1.0f;
        bool started = false;  // past INITIALIZING
        bool paused = false;
        ALuint source = 0;
        Clock::time_point startedAt;
        double offset = 0.0;  // seconds played before startedAt
        std::string profile;
        std::function<void(int, const std::string&)> finish;
    };
    // The worker returns samples in this struct instead of writing them into the Clip, so the
    // engine thread can use the Clip's fields without a lock.
    struct Decoded {
        std::shared_ptr<Clip> clip;
        bool ok = false;
        std::vector<int16_t> pcm;
    };

    bool device = false;
    bool enabled = true;
    int maxInstances = kDefaultMaxInstances;
    int nextId = 0;
    std::map<std::string, std::shared_ptr<Clip>> clips;
    std::map<int, Instance> instances;
    AudioProfile defaultProfile;
    // Keyed by profile name. Map nodes keep their address, so pointers from getProfile() stay
    // valid while other profiles are added.
    std::map<std::string, AudioProfile> profiles;
    // Time of the last accepted play2d() for each profile name, compared with minDelay.
    std::map<std::string, Clock::time_point> lastStart;
    // Preload results known at once, delivered at the next update like the others.
    std::vector<std::pair<std::function<void(bool)>, bool>> readyResults;

    // Decoding on the worker; results handed back under the lock.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<std::shared_ptr<Clip>, std::shared_ptr<const audio::Bytes>>> jobs;
    std::vector<Decoded> decoded;
    bool stopping = false;
    std::atomic<bool> busy{false};  // sounds that need watching, or results waiting
    // True from the moment the watcher posts an update until that update begins.
    std::atomic<bool> posted{false};
    Clock::time_point postedAt;  // watcher thread only
    std::thread worker;
    std::thread watcher;

    Impl() {
        defaultProfile.name = "default";
        device = audio::AudioDevice::acquire();
        // The threads start in the constructor body, when the members they use already exist.
        worker = std::thread([this] { decodeLoop(); });
        watcher = std::thread([this] { watchLoop(); });
    }

    // Both threads are joined before any state is torn down. The worker finishes the file it is
    // decoding, but jobs still queued are dropped.
    ~Impl() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
        if (watcher.joinable()) watcher.join();
        // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
        // uses. The device is released last, since these calls need its context.
        for (auto& kv : instances) dropSource(kv.second);
        instances.clear();
        for (auto& kv : clips)
            if (kv.second->buffer) alDeleteBuffers(1, &kv.second->buffer);
        clips.clear();
        audio::AudioDevice::release();
    }

    void decodeLoop() {
        std::unique_lock<std::mutex> lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            auto job = jobs.front();
            jobs.pop_front();
            // Decoding runs unlocked, so the engine thread can queue files and collect results
            // meanwhile.
            lock.unlock();
            Decoded d;
            d.clip = job.first;
            audio::AudioDecoder decoder;
            if (decoder.open(job.second, job.first->path, kWho)) {
                std::vector<int16_t> chunk;
                while (decoder.read(&chunk, 16384) > 0) {
                    d.pcm.insert(d.pcm.end(), chunk.begin(), chunk.end());
                    // The limit is tested after each chunk, so at most 16384 frames exceed it. A
                    // file cut off here still counts as decoded, and update() computes its
                    // duration from the samples kept.
                    if (d.pcm.size() / static_cast<size_t>(decoder.channels()) >
                        static_cast<size_t>(kMaxSeconds * decoder.sampleRate()))
                        break;
                }
                d.ok = !d.pcm.empty();
                if (!d.ok) log("%s: %s holds no sound", kWho, job.first->path.c_str());
            }
            lock.lock();
            decoded.push_back(std::move(d));
            busy = true;
        }
    }

    // Every few milliseconds while sounds play or results wait: the engine thread's update.
    void watchLoop() {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stopping) {
            wake.wait_for(lock, std::chrono::milliseconds(10));
            if (stopping) return;
            // Work handed over with no frame loop running is dropped: hand it again after a while.
            if (busy && (!posted.exchange(true) || secondsSince(postedAt) > 0.1)) {
                postedAt = Clock::now();
                lock.unlock();  // the hand-over takes the frame host's lock
                FrameHost::performInEngineThread([] { AudioEngine::update(); });
                lock.lock();
            }
        }
    }

    void refreshBusy() { busy = !instances.empty() || !readyResults.empty(); }

    void dropSource(Instance& in) {
        if (!in.source) return;
        // The buffer of a playing or paused source cannot be changed, so the source is stopped
        // before it is detached.
        alSourceStop(in.source);
        alSourcei(in.source, AL_BUFFER, 0);
        alDeleteSources(1, &in.source);
        in.source = 0;
    }

    // Needs a clip whose samples have arrived. Volume, loop, pause and position may have been set
    // while the file was loading, so all of them are applied here.
    void startInstance(Instance& in) {
        in.started = true;
        in.startedAt = Clock::now();
        // Without a device, startedAt alone drives the sound.
        if (!device) return;
        Clip& c = *in.clip;
        if (!c.buffer) {
            alGenBuffers(1, &c.buffer);
            alBufferData(c.buffer, c.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, c.pcm.data(),
                         static_cast<ALsizei>(c.pcm.size() * sizeof(int16_t)), c.rate);
        }
        alGenSources(1, &in.source);
        alSourcei(in.source, AL_BUFFER, static_cast<ALint>(c.buffer));
        // Relative to the listener at the default position of zero, a mono sound does not change
        // with the listener's placement.
        alSourcei(in.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(in.source, AL_GAIN, in.volume);
        alSourcei(in.source, AL_LOOPING, in.loop ? AL_TRUE : AL_FALSE);
        // An offset set before playback takes effect when the source starts.
        if (in.offset > 0) alSourcef(in.source, AL_SEC_OFFSET, static_cast<float>(in.offset));
        // Pausing a source that never played leaves it in its initial state; resume() later starts
        // it with alSourcePlay.
        if (in.paused)
            alSourcePause(in.source);
        else
            alSourcePlay(in.source);
    }

    double position(const Instance& in) const {
        if (!in.started) return 0.0;
        const double duration = in.clip->duration;
        if (in.source) {
            ALfloat sec = 0;
            alGetSourcef(in.source, AL_SEC_OFFSET, &sec);
            return sec;
        }
        // With offset 2 and a start 5.5 s ago, t is 7.5. For a 3 s sound that gives 1.5 when
        // looping and 3 when not.
        double t = in.offset + (in.paused ? 0.0 : secondsSince(in.startedAt));
        if (in.loop && duration > 0) t = std::fmod(t, duration);
        return std::min(t, duration);
    }

    bool ended(const Instance& in) const {
        // Paused and looping sounds do not end. Testing this first also spares a source that was
        // paused before it ever played.
        if (!in.started || in.paused || in.loop) return false;
        if (in.source) {
            ALint state = AL_STOPPED;
            alGetSourcei(in.source, AL_SOURCE_STATE, &state);
            return state == AL_STOPPED;
        }
        return in.offset + secondsSince(in.startedAt) >= in.clip->duration;
    }

    std::string resolve(const std::string& filePath) {
        if (filePath.empty()) return "";
        FileUtils* fu = FileUtils::getInstance();
        std::string full = fu->fullPathForFilename(filePath);
        return !full.empty() && fu->isFileExist(full) ? full : "";
    }

    // The clip of a file: cached, or read and checked now and decoded on the worker.
    std::shared_ptr<Clip> clipFor(const std::string& full) {
        auto it = clips.find(full);
        if (it != clips.end()) return it->second;
        auto bytes = audio::readAudioFile(full, kWho);
        if (!bytes) return nullptr;
        // Opening the file here makes bad files fail within the call, and gives getDuration() and
        // setCurrentTime() a duration while the samples are still loading.
        audio::AudioDecoder header;
        if (!header.open(bytes, full, kWho)) return nullptr;
        auto clip = std::make_shared<Clip>();
        clip->path = full;
        clip->channels = header.channels();
        clip->rate = header.sampleRate();
        clip->duration = header.duration();
        // Cached while still LOADING, so another request for the same file joins this decode
        // instead of starting its own.
        clips[full] = clip;
        {
            std::lock_guard<std::mutex> lock(mutex);
            jobs.emplace_back(clip, bytes);
        }
        // Worker and watcher wait on the same condition variable; notify_one could wake only the
        // watcher and leave the job lying.
        wake.notify_all();
        busy = true;
        return clip;
    }

    // On the engine thread: decoded files, sounds that ended, preload results.
    void update() {
        // Cleared before the work starts, so the watcher can post the next update.
        posted = false;
        std::vector<Decoded> done;
        {
            std::lock_guard<std::mutex> lock(mutex);
            done.swap(decoded);
        }
        std::vector<std::pair<std::function<void(bool)>, bool>> results;
        results.swap(readyResults);
        for (Decoded& d : done) {
            Clip& c = *d.clip;
            // False when the file was uncached during decoding, even if it has since been
            // requested again under a new clip. Such a result still answers its preload callbacks
            // but starts nothing. Testing count() first keeps operator[] from inserting an entry.
            const bool current = clips.count(c.path) && clips[c.path] == d.clip;
            c.state = d.ok ? Clip::State::READY : Clip::State::FAILED;
            if (d.ok) {
                c.pcm = std::move(d.pcm);
                // Replaces the header's figure with the real length: 132300 stereo samples are
                // 66150 frames, or 1.5 s at 44100 Hz.
                c.duration = static_cast<double>(c.pcm.size() / static_cast<size_t>(c.channels)) / c.rate;
            }
            for (auto& cb : c.waiting) results.emplace_back(std::move(cb), d.ok);
            c.waiting.clear();
            if (!current) continue;
            for (auto it = instances.begin(); it != instances.end();) {
                if (it->second.clip == d.clip && !it->second.started) {
                    if (!d.ok) {
                        // A sound whose file fails to decode disappears without its finish
                        // callback; its ID is unknown from here on.
                        it = instances.erase(it);
                        continue;
                    }
                    startInstance(it->second);
                }
                ++it;
            }
            // Forgetting the failed clip lets a later request read the file afresh.
            if (!d.ok) clips.erase(c.path);
        }
        std::vector<std::pair<std::function<void(int, const std::string&)>, std::pair<int, std::string>>> finished;
        for (auto it = instances.begin(); it != instances.end();) {
            if (ended(it->second)) {
                // The callback is copied out with its ID and path, because the instance is erased
                // before the callback runs.
                if (it->second.finish) finished.push_back({it->second.finish, {it->first, it->second.path}});
                dropSource(it->second);
                it = instances.erase(it);
            } else {
                ++it;
            }
        }
        // Must come before the callbacks: one that calls play2d() or preload() sets busy, and
        // refreshing afterwards could clear it again.
        refreshBusy();
        // Callbacks run last and from local lists, so they may start, stop or uncache sounds
        // without disturbing a loop over the maps.
        for (auto& r : results)
            if (r.first) r.first(r.second);
        for (auto& f : finished) f.first(f.second.first, f.second.second);
    }
};

namespace {
AudioEngine::Impl* g_impl = nullptr;

AudioEngine::Impl* impl() {
    if (!g_impl) g_impl = new AudioEngine::Impl();
    return g_impl;
}

// Does not create the engine. The pointer holds only until that instance is erased.
AudioEngine::Impl::Instance* find(int id) {
    if (!g_impl) return nullptr;
    auto it = g_impl->instances.find(id);
    return it == g_impl->instances.end() ? nullptr : &it->second;
}
}  // namespace

// Creating the Impl opens the device and starts both threads. True comes back even when no device
// opened; hasDevice() tells the difference.
bool AudioEngine::lazyInit() { return impl() != nullptr; }

void AudioEngine::end() {
    Impl* d = g_impl;
    if (!d) return;
    // Callbacks may hold script functions: none may run once the engine goes.
    for (auto& kv : d->instances) kv.second.finish = nullptr;
    for (auto& kv : d->clips) kv.second->waiting.clear();
    d->readyResults.clear();
    // The engine's profiles go with it: script objects bound to them must not outlive them.
    if (auto* script = ScriptEngineManager::getInstance()->getScriptEngine()) {
        script->detachProxy(&d->defaultProfile);
        for (auto& kv : d->profiles) script->detachProxy(&kv.second);
    }
    // Cleared before the delete, so an update already posted finds no engine and returns.
    g_impl = nullptr;
    delete d;
}

bool AudioEngine::hasDevice() { return impl()->device; }

void AudioEngine::update() {
    if (g_impl) g_impl->update();
}

// The cheap limits are tested before the file is looked up, so a refused sound costs no file
// access. Each refusal returns INVALID_AUDIO_ID and leaves lastStart as it was.
int AudioEngine::play2d(const std::string& filePath, bool loop, float volume, const AudioProfile* profile) {
    Impl* d = impl();
    if (!d->enabled) {
        log("%s: disabled; %s not played", kWho, filePath.c_str());
        return INVALID_AUDIO_ID;
    }
    if (static_cast<int>(d->instances.size()) >= d->maxInstances) {
        log("%s: %d sounds play already; %s not played", kWho, d->maxInstances, filePath.c_str());
        return INVALID_AUDIO_ID;
    }
    const AudioProfile* limits = &d->defaultProfile;
    if (profile) {
        // The caller's profile is copied under its name, replacing earlier limits even if this
        // sound is then refused. Its new values apply to later checks under that name.
        d->profiles[profile->name] = *profile;
        limits = &d->profiles[profile->name];
    }
    if (limits->maxInstances > 0) {
        // Counts by profile name, including sounds that are paused or still loading.
        unsigned int playing = 0;
        for (auto& kv : d->instances)
            if (kv.second.profile == limits->name) ++playing;
        if (playing >= limits->maxInstances) {
            log("%s: profile %s allows %u sounds at once; %s not played", kWho, limits->name.c_str(),
                limits->maxInstances, filePath.c_str());
            return INVALID_AUDIO_ID;
        }
    }
    auto last = d->lastStart.find(limits->name);
    // With minDelay 0.5 and the last accepted start 0.2 s ago, the sound is refused. The first
    // sound of a profile has no entry and passes.
    if (limits->minDelay > 0 && last != d->lastStart.end() && secondsSince(last->second) < limits->minDelay) {
        log("%s: profile %s waits %g s between sounds; %s not played", kWho, limits->name.c_str(), limits->minDelay,
            filePath.c_str());
        return INVALID_AUDIO_ID;
    }
    const std::string full = d->resolve(filePath);
    if (full.empty()) {
        log("%s: %s not found", kWho, filePath.c_str());
        return INVALID_AUDIO_ID;
    }
    std::shared_ptr<Impl::Clip> clip = d->clipFor(full);
    if (!clip) return INVALID_AUDIO_ID;
    const int id = d->nextId;
    // Wrapping to 0 avoids signed overflow and keeps IDs from ever being -1, the invalid ID.
    d->nextId = d->nextId == 0x7fffffff ? 0 : d->nextId + 1;
    Impl::Instance& in = d->instances[id];
    in.path = filePath;
    in.clip = clip;
    in.loop = loop;
    // 1.7 becomes 1 and -0.2 becomes 0; NaN and infinities fall back to full volume.
    in.volume = std::isfinite(volume) ? std::max(0.0f, std::min(1.0f, volume)) : 1.0f;
    in.profile = limits->name;
    d->lastStart[limits->name] = Clock::now();
    // With a clip still loading, the instance stays INITIALIZING until update() receives the
    // samples.
    if (clip->state == Impl::Clip::State::READY) d->startInstance(in);
    d->busy = true;
    return id;
}

void AudioEngine::setLoop(int id, bool loop) {
    Impl::Instance* in = find(id);
    if (!in || in->loop == loop) return;
    // Only the silent clock needs this. A 3 s sound looped for 7.5 s is at 1.5; without the new
    // offset, turning the loop off would compare 7.5 with 3 and end it at once instead of 1.5 s
    // later. A paused sound already has its position in offset.
    if (!in->source && in->started && !in->paused) {
        // The clock restarts from the position now.
        in->offset = g_impl->position(*in);
        in->startedAt = Clock::now();
    }
    in->loop = loop;
    if (in->source) alSourcei(in->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool AudioEngine::isLoop(int id) {
    Impl::Instance* in = find(id);
    return in && in->loop;
}

void AudioEngine::setVolume(int id, float volume) {
    Impl::Instance* in = find(id);
    if (!in || !std::isfinite(volume)) return;
    in->volume = std::max(0.0f, std::min(1.0f, volume));
    if (in->source) alSourcef(in->source, AL_GAIN, in->volume);
}

float AudioEngine::getVolume(int id) {
    Impl::Instance* in = find(id);
    return in ? in->volume : 0.0f;
}

void AudioEngine::pause(int id) {
    Impl::Instance* in = find(id);
    if (!in || in->paused) return;
    // The position is saved before paused is set, because position() ignores the time since
    // startedAt once a sound is paused.
    if (in->started && !in->source) in->offset = g_impl->position(*in);
    in->paused = true;
    if (in->source) alSourcePause(in->source);
}

void AudioEngine::pauseAll() {
    if (!g_impl) return;
    for (auto& kv : g_impl->instances) pause(kv.first);
}

void AudioEngine::resume(int id) {
    Impl::Instance* in = find(id);
    if (!in || !in->paused) return;
    in->paused = false;
    // offset holds what was played before the pause, so the clock counts from now and the pause
    // itself is left out.
    in->startedAt = Clock::now();
    if (in->source) alSourcePlay(in->source);
}

void AudioEngine::resumeAll() {
    if (!g_impl) return;
    for (auto& kv : g_impl->instances) resume(kv.first);
}

// Removes the sound at once, without its finish callback. The clip stays cached, and a decode
// under way continues.
void AudioEngine::stop(int id) {
    if (!g_impl) return;
    auto it = g_impl->instances.find(id);
    if (it == g_impl->instances.end()) return;
    g_impl->dropSource(it->second);
    g_impl->instances.erase(it);
    g_impl->refreshBusy();
}

void AudioEngine::stopAll() {
    if (!g_impl) return;
    for (auto& kv : g_impl->instances) g_impl->dropSource(kv.second);
    g_impl->instances.clear();
    g_impl->refreshBusy();
}

bool AudioEngine::setCurrentTime(int id, float sec) {
    Impl::Instance* in = find(id);
    // Both ends are allowed: 0 and exactly the duration. On a sound still loading, the offset is
    // kept and startInstance() applies it.
    if (!in || !std::isfinite(sec) || sec < 0 || sec > in->clip->duration) return false;
    in->offset = sec;
    in->startedAt = Clock::now();
    if (in->source) alSourcef(in->source, AL_SEC_OFFSET, sec);
    return true;
}

float AudioEngine::getCurrentTime(int id) {
    Impl::Instance* in = find(id);
    return in ? static_cast<float>(g_impl->position(*in)) : 0.0f;
}

float AudioEngine::getDuration(int id) {
    Impl::Instance* in = find(id);
    return in ? static_cast<float>(in->clip->duration) : TIME_UNKNOWN;
}

// A sound paused while loading still reports INITIALIZING. One that has just ended reports PLAYING
// until update() removes it, and ERROR after that.
AudioEngine::AudioState AudioEngine::getState(int id) {
    Impl::Instance* in = find(id);
    if (!in) return AudioState::ERROR;
    if (!in->started) return AudioState::INITIALIZING;
    return in->paused ? AudioState::PAUSED : AudioState::PLAYING;
}

void AudioEngine::setFinishCallback(int id, const std::function<void(int, const std::string&)>& callback) {
    Impl::Instance* in = find(id);
    if (in) in->finish = callback;
}

int AudioEngine::getMaxAudioInstance() { return impl()->maxInstances; }

bool AudioEngine::setMaxAudioInstance(int maxInstances) {
    // Checked before impl(), so a bad value does not create the engine. A lower limit stops
    // nothing that plays; it only refuses new sounds.
    if (maxInstances < 1 || maxInstances > 256) return false;
    impl()->maxInstances = maxInstances;
    return true;
}

void AudioEngine::uncache(const std::string& filePath) {
    if (!g_impl) return;
    const std::string full = g_impl->resolve(filePath);
    auto it = g_impl->clips.find(full);
    if (it == g_impl->clips.end()) return;
    // The instances lose their sources first, so that the buffer below is free to be deleted.
    for (auto in = g_impl->instances.begin(); in != g_impl->instances.end();) {
        if (in->second.clip == it->second) {
            g_impl->dropSource(in->second);
            in = g_impl->instances.erase(in);
        } else {
            ++in;
        }
    }
    if (it->second->buffer) alDeleteBuffers(1, &it->second->buffer);
    // The worker may still hold this clip, so the deleted buffer's name must not stay in it.
    it->second->buffer = 0;
    g_impl->clips.erase(it);
    g_impl->refreshBusy();
}

void AudioEngine::uncacheAll() {
    if (!g_impl) return;
    // Stopping everything first detaches the buffers from their sources.
    stopAll();
    for (auto& kv : g_impl->clips)
        if (kv.second->buffer) alDeleteBuffers(1, &kv.second->buffer);
    g_impl->clips.clear();
}

AudioProfile* AudioEngine::getDefaultProfile() { return &impl()->defaultProfile; }

AudioProfile* AudioEngine::getProfile(int id) {
    Impl::Instance* in = find(id);
    if (!in) return nullptr;
    if (in->profile == g_impl->defaultProfile.name) return &g_impl->defaultProfile;
    auto it = g_impl->profiles.find(in->profile);
    return it == g_impl->profiles.end() ? nullptr : &it->second;
}

AudioProfile* AudioEngine::getProfile(const std::string& name) {
    Impl* d = impl();
    if (name == d->defaultProfile.name) return &d->defaultProfile;
    auto it = d->profiles.find(name);
    return it == d->profiles.end() ? nullptr : &it->second;
}

void AudioEngine::preload(const std::string& filePath) { preload(filePath, nullptr); }

void AudioEngine::preload(const std::string& filePath, std::function<void(bool)> callback) {
    Impl* d = impl();
    const std::string full = d->resolve(filePath);
    std::shared_ptr<Impl::Clip> clip = full.empty() ? nullptr : d->clipFor(full);
    if (full.empty()) log("%s: %s not found", kWho, filePath.c_str());
    // Without a callback the work is already done: clipFor() has queued the decode if one was
    // needed.
    if (!callback) return;
    // A result known now, whether a missing or unreadable file or a clip already decoded, waits in
    // readyResults, so the callback does not run inside this call. A clip still loading keeps the
    // callback until its decode is handed back.
    if (!clip || clip->state != Impl::Clip::State::LOADING)
        d->readyResults.emplace_back(std::move(callback), clip && clip->state == Impl::Clip::State::READY);
    else
        clip->waiting.push_back(std::move(callback));
    d->busy = true;
}

// Includes sounds that are paused or still loading.
int AudioEngine::getPlayingAudioCount() { return g_impl ? static_cast<int>(g_impl->instances.size()) : 0; }

void AudioEngine::setEnabled(bool isEnabled) {
    Impl* d = impl();
    if (d->enabled == isEnabled) return;
    d->enabled = isEnabled;
    // Disabling discards the current sounds, so enabling again does not bring them back.
    if (!isEnabled) stopAll();
}

bool AudioEngine::isEnabled() { return impl()->enabled; }

}  // namespace experimental
}  // namespace engine
