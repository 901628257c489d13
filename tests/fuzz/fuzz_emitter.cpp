// Emitter files on any text: the property list is read, then the emitter's settings; counts stay
// within the maximum, an embedded image never inflates past its limit, and nothing crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "2d/ParticleEmitterFile.h"
#include "fuzz_common.h"
#include "platform/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratch();
    if (size > 1 << 20) return 0;
    engine::ValueMap dict = engine::FileUtils::getInstance()->getValueMapFromData(reinterpret_cast<const char*>(data),
                                                                                  static_cast<int>(size));
    // The bytes as embedded image data too, so that the decoders see every shape of input.
    dict["textureImageData"] = engine::Value(std::string(reinterpret_cast<const char*>(data), size));
    if (dict.find("maxParticles") == dict.end()) dict["maxParticles"] = engine::Value(10);
    engine::EmitterSettings settings;
    std::string error;
    if (engine::readEmitterSettings(dict, &settings, &error)) {
        fuzz::check(settings.maxParticles > 0 && settings.maxParticles <= engine::kParticleMaxCount,
                    "a particle count outside the limits");
        fuzz::check(settings.textureImage.size() <= engine::kParticleMaxImageBytes, "an image past its limit");
        fuzz::check(std::isfinite(settings.life) && settings.life >= 0, "a life no emitter can use");
    } else {
        fuzz::check(!error.empty(), "a refusal without a reason");
    }
    return 0;
}
