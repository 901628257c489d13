#include "audio/SimpleAudioEngine.h"

#include <algorithm>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace simpleaudio {
namespace {
SimpleAudioEngine* g_audioEngine = nullptr;
}

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    if (!g_audioEngine) g_audioEngine = new SimpleAudioEngine();
    return g_audioEngine;
}

void SimpleAudioEngine::end() {
    delete g_audioEngine;
    g_audioEngine = nullptr;
}

SimpleAudioEngine::SimpleAudioEngine() = default;
SimpleAudioEngine::~SimpleAudioEngine() = default;

std::string SimpleAudioEngine::resolve(const char* filePath) {
    if (!filePath || !*filePath) return "";
    return engine::FileUtils::getInstance()->fullPathForFilename(filePath);
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* filePath) {
    std::string full = resolve(filePath);
    if (full.empty()) {
        engine::log("SimpleAudioEngine: music %s not found", filePath ? filePath : "(null)");
        return;
    }
    _preloaded.insert(full);
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop) {
    std::string full = resolve(filePath);
    if (full.empty()) {
        engine::log("SimpleAudioEngine: music %s not found", filePath ? filePath : "(null)");
        return;
    }
    _musicPath = full;
    _musicLoop = loop;
    _musicStarted = true;
    _musicPaused = false;
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    if (releaseData && !_musicPath.empty()) _preloaded.erase(_musicPath);
    _musicStarted = false;
    _musicPaused = false;
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    if (_musicStarted) _musicPaused = true;
}

void SimpleAudioEngine::resumeBackgroundMusic() { _musicPaused = false; }

void SimpleAudioEngine::rewindBackgroundMusic() {
    if (!_musicPath.empty()) {
        _musicStarted = true;
        _musicPaused = false;
    }
}

bool SimpleAudioEngine::willPlayBackgroundMusic() { return _musicStarted; }

bool SimpleAudioEngine::isBackgroundMusicPlaying() { return _musicStarted && !_musicPaused; }

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = std::max(0.0f, std::min(1.0f, volume));
}

void SimpleAudioEngine::setEffectsVolume(float volume) { _effectsVolume = std::max(0.0f, std::min(1.0f, volume)); }

unsigned int SimpleAudioEngine::playEffect(const char* filePath, bool loop, float pitch, float pan, float gain) {
    std::string full = resolve(filePath);
    if (full.empty()) {
        engine::log("SimpleAudioEngine: effect %s not found", filePath ? filePath : "(null)");
        return 0;
    }
    unsigned int id = _nextEffectId++;
    if (_nextEffectId == 0) _nextEffectId = 1;
    _effects[id] = Effect{full, loop, false, pitch, pan, gain};
    return id;
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) {
    auto it = _effects.find(soundId);
    if (it != _effects.end()) it->second.paused = true;
}

void SimpleAudioEngine::pauseAllEffects() {
    for (auto& kv : _effects) kv.second.paused = true;
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId) {
    auto it = _effects.find(soundId);
    if (it != _effects.end()) it->second.paused = false;
}

void SimpleAudioEngine::resumeAllEffects() {
    for (auto& kv : _effects) kv.second.paused = false;
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) { _effects.erase(soundId); }

void SimpleAudioEngine::stopAllEffects() { _effects.clear(); }

void SimpleAudioEngine::preloadEffect(const char* filePath) {
    std::string full = resolve(filePath);
    if (full.empty()) {
        engine::log("SimpleAudioEngine: effect %s not found", filePath ? filePath : "(null)");
        return;
    }
    _preloaded.insert(full);
}

void SimpleAudioEngine::unloadEffect(const char* filePath) {
    std::string full = resolve(filePath);
    if (full.empty()) return;
    _preloaded.erase(full);
    for (auto it = _effects.begin(); it != _effects.end();) {
        if (it->second.path == full)
            it = _effects.erase(it);
        else
            ++it;
    }
}

bool SimpleAudioEngine::isEffectPlaying(unsigned int soundId) const {
    auto it = _effects.find(soundId);
    return it != _effects.end() && !it->second.paused;
}

bool SimpleAudioEngine::isEffectPaused(unsigned int soundId) const {
    auto it = _effects.find(soundId);
    return it != _effects.end() && it->second.paused;
}

}  // namespace simpleaudio
