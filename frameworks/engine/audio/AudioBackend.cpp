/*
 * Supplies one process-wide OpenAL device and context, plus a libsndfile decoder that works on
 * bytes in memory. acquire() and release() count users under a mutex, so the device opens with the
 * first and closes with the last. For decoding, readAudioFile() loads a file into a shared byte
 * vector, open() hands it to libsndfile through a table of callbacks that move a cursor over those
 * bytes, and read() then delivers 16-bit samples in chunks.
 */
#include "audio/AudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {
namespace audio {
namespace {

// Guards the three variables below. A non-null g_context implies a non-null g_device.
std::mutex g_deviceMutex;
int g_users = 0;
ALCdevice* g_device = nullptr;
ALCcontext* g_context = nullptr;

using MemoryFile = AudioDecoder::MemoryFile;

sf_count_t memLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes->size()); }

// Clamps the target to 0..size: with 100 bytes, SEEK_END with -20 gives 80, then SEEK_CUR with +50
// gives 100.
sf_count_t memSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t size = static_cast<sf_count_t>(f->bytes->size());
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos : size;
    f->pos = std::max<sf_count_t>(0, std::min(size, base + offset));
    return f->pos;
}

// Short reads mark the end: at position 90 of 100, a request for 64 copies 10 bytes, and the next
// one returns 0.
sf_count_t memRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t size = static_cast<sf_count_t>(f->bytes->size());
    sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - f->pos));
    if (n > 0) std::memcpy(ptr, f->bytes->data() + f->pos, static_cast<size_t>(n));
    f->pos += n;
    return n;
}

sf_count_t memWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

SF_VIRTUAL_IO g_memoryIo = {memLength, memSeek, memRead, memWrite, memTell};

}  // namespace

bool hasLocalSoundDevice() {
    if (access("/dev/dsp", F_OK) == 0) return true;
    DIR* dir = opendir("/dev/snd");
    if (!dir) return false;
    bool found = false;
    // ALSA names its playback devices pcmC<card>D<device>p.
    while (dirent* e = readdir(dir)) {
        // pcmC0D0p matches; pcmC0D0c (capture) and controlC0 do not.
        size_t n = strlen(e->d_name);
        if (n > 4 && strncmp(e->d_name, "pcmC", 4) == 0 && e->d_name[n - 1] == 'p') {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

void setAudioLibraryDefaults() {
    // The final 0 tells setenv not to overwrite an existing value.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (!getenv("ALSOFT_DRIVERS") && !hasLocalSoundDevice()) setenv("ALSOFT_DRIVERS", "pulse", 0);
}

bool AudioDevice::acquire() {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    // The user is counted even when opening fails, so each acquire() needs its release(). Later
    // users get the same result without a new attempt until the count is back at zero.
    if (g_users++ == 0) {
        g_device = alcOpenDevice(nullptr);
        if (g_device) {
            g_context = alcCreateContext(g_device, nullptr);
            if (!g_context || !alcMakeContextCurrent(g_context)) {
                if (g_context) alcDestroyContext(g_context);
                g_context = nullptr;
                alcCloseDevice(g_device);
                g_device = nullptr;
            }
        }
        if (!g_context) log("audio: no audio output device; sounds play silently");
    }
    return g_context != nullptr;
}

void AudioDevice::release() {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    if (g_users == 0 || --g_users > 0) return;
    if (g_context) {
        // A context must not be current when destroyed, and a device closes only once its contexts
        // are gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(g_context);
        g_context = nullptr;
    }
    if (g_device) alcCloseDevice(g_device);
    g_device = nullptr;
}

bool AudioDevice::available() {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    return g_context != nullptr;
}

std::shared_ptr<const Bytes> readAudioFile(const std::string& path, const char* who) {
    Data data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull()) {
        log("%s: %s cannot be read", who, path.c_str());
        return nullptr;
    }
    return std::make_shared<Bytes>(data.getBytes(), data.getBytes() + data.getSize());
}

AudioDecoder::~AudioDecoder() {
    if (_sf) sf_close(_sf);
}

bool AudioDecoder::open(std::shared_ptr<const Bytes> bytes, const std::string& name, const char* who) {
    // The old handle reads through _file, so it is closed before _file is replaced.
    if (_sf) sf_close(_sf);
    _sf = nullptr;
    _file.bytes = std::move(bytes);
    _file.pos = 0;
    // libsndfile expects a zeroed format field when opening for reading.
    _info = SF_INFO();
    if (!_file.bytes) return false;
    // libsndfile keeps the address of _file for its callbacks, so the decoder must stay where it
    // is while open.
    _sf = sf_open_virtual(&g_memoryIo, SFM_READ, &_info, &_file);
    if (!_sf) {
        log("%s: %s cannot be decoded: %s", who, name.c_str(), sf_strerror(nullptr));
        return false;
    }
    if (_info.channels < 1 || _info.channels > 2 || _info.samplerate < 1 || _info.samplerate > 384000) {
        log("%s: %s has %d channels at %d Hz; only mono and stereo play", who, name.c_str(), _info.channels,
            _info.samplerate);
        sf_close(_sf);
        _sf = nullptr;
        return false;
    }
    // Floating-point sources are scaled into the integer range as they are read.
    sf_command(_sf, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    return true;
}

double AudioDecoder::duration() const {
    return _info.samplerate > 0 && _info.frames > 0 ? static_cast<double>(_info.frames) / _info.samplerate : 0.0;
}

int64_t AudioDecoder::read(std::vector<int16_t>* out, int64_t frames) {
    if (!_sf || frames <= 0) {
        out->clear();
        return 0;
    }
    out->resize(static_cast<size_t>(frames * _info.channels));
    sf_count_t got = sf_readf_short(_sf, out->data(), frames);
    // sf_readf_short counts frames, the vector counts samples: 1000 stereo frames leave 2000
    // elements.
    out->resize(static_cast<size_t>(std::max<sf_count_t>(0, got) * _info.channels));
    return got;
}

// sf_seek returns the new frame position, or -1 on failure.
bool AudioDecoder::rewind() { return _sf && sf_seek(_sf, 0, SEEK_SET) == 0; }

}  // namespace audio
}  // namespace engine
