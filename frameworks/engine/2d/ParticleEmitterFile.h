#pragma once
// The settings of an emitter, as an emitter file (a property list) or a preset gives them. Reading
// a file needs only the base and platform layers, so readers and fuzzers can use it alone.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Types.h"
#include "base/Value.h"
#include "math/Vec2.h"

namespace engine {

// The most particles one emitter (and one particle store) holds: 65,536, about 7 MiB of arrays.
constexpr int kParticleMaxCount = 1 << 16;
// The most bytes an embedded emitter image may inflate to: 16 MiB.
constexpr size_t kParticleMaxImageBytes = size_t(16) << 20;

struct EmitterSettings {
    int maxParticles = 0;
    float duration = -1.0f;  // -1: emits for ever
    int emitterMode = 0;     // 0 gravity, 1 radius
    int positionType = 0;    // 0 free, 1 relative, 2 grouped
    Vec2 sourcePosition, posVar;
    float angle = 0, angleVar = 0;
    float life = 0, lifeVar = 0;
    float emissionRate = -1.0f;                                           // -1: maxParticles / life
    float startSize = 0, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // endSize -1: as the start
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Color4F startColor, startColorVar, endColor, endColorVar;
    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    bool rotationIsDir = false;
    // Radius mode.
    float startRadius = 0, startRadiusVar = 0, endRadius = -1, endRadiusVar = 0;  // endRadius -1: as the start
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    BlendFunc blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool blendAdditive = false;  // presets: additive blending instead of blendFunc
    std::string textureFileName;
    // The embedded image, decoded from base64 and inflated (gzip or zlib): the bytes of an image
    // file; empty when the file embeds none.
    std::vector<unsigned char> textureImage;
};

// Reads an emitter file's dictionary. Every number is checked against its range (counts within
// kParticleMaxCount, finite values); false with the reason in *error for a file that cannot be
// used (no particles, an embedded image that is not valid base64 or does not inflate).
bool readEmitterSettings(const ValueMap& dict, EmitterSettings* out, std::string* error);

// base64 text (whitespace ignored) into bytes; false for any other character or a bad length.
bool decodeBase64(const std::string& text, std::vector<unsigned char>* out);
// gzip or zlib data inflated whole, to at most maxBytes; false for damaged or longer data.
bool inflateAny(const std::vector<unsigned char>& in, size_t maxBytes, std::vector<unsigned char>* out);

}  // namespace engine
