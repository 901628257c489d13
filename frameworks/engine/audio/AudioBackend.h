#pragma once
// What the two audio engines share: one OpenAL Soft device and context for the process (OpenAL has
// one current context, so both must play through the same one), and decoding files held in memory
// with libsndfile (WAV, Ogg Vorbis, FLAC, Opus, MP3).
#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace audio {

using Bytes = std::vector<unsigned char>;

// Reference-counted use of the output device. The first acquire opens it (one log line when none
// opens: the engines then play silently); the last release closes it.
class AudioDevice {
public:
    // True when there is a device and its context is current.
    static bool acquire();
    static void release();
    static bool available();
};

// Settings of the audio library for a program that has sound, made once at its start, before any
// other thread runs and before the first device is opened; a value the user set is kept. The library
// logs nothing of its own (ALSOFT_LOGLEVEL 0): a missing device is our one line. On a machine with
// no sound card of its own (no ALSA playback device, no OSS device) only a sound server can play, so
// the library tries no card (ALSOFT_DRIVERS "pulse"), whose failure the ALSA library would report
// in many lines.
void setAudioLibraryDefaults();
// Whether the machine has a sound card of its own: an ALSA playback device or an OSS device.
bool hasLocalSoundDevice();

// The bytes of a file through the file utilities (protected files too); null with a log line
// (naming `who`) when it cannot be read.
std::shared_ptr<const Bytes> readAudioFile(const std::string& path, const char* who);

// A decoder over one file's bytes: mono or stereo, read as 16-bit samples.
class AudioDecoder {
public:
    AudioDecoder() = default;
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // False (with a log line naming `who`) for bytes that are no sound libsndfile reads.
    bool open(std::shared_ptr<const Bytes> bytes, const std::string& name, const char* who);
    int channels() const { return _info.channels; }
    int sampleRate() const { return _info.samplerate; }
    // Seconds of the whole sound (0 when unknown).
    double duration() const;
    // Reads up to `frames` frames into out; fewer at the end (0 there).
    int64_t read(std::vector<int16_t>* out, int64_t frames);
    bool rewind();

    struct MemoryFile {
        std::shared_ptr<const Bytes> bytes;
        sf_count_t pos = 0;
    };

private:
    MemoryFile _file;
    SNDFILE* _sf = nullptr;
    SF_INFO _info{};
};

}  // namespace audio
}  // namespace engine
