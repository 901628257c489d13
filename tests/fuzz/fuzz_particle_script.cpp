// Particle-universe scripts and material files on any text: a system the reader accepts stays
// within the quota limit with finite settings, a refusal says why, and nothing crashes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "3d/ParticleSystem3D.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratch();
    if (size > 1 << 20) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::PUSystemConfig config;
    std::string error;
    if (engine::PUParticleSystem3D::parseScript(text, &config, &error)) {
        for (const engine::PUTechniqueConfig& t : config.techniques) {
            fuzz::check(t.quota <= engine::kPUMaxQuota, "a quota past the limit");
            for (const engine::PUEmitterConfig& e : t.emitters)
                fuzz::check(std::isfinite(e.emissionRate) && e.emissionRate >= 0 && std::isfinite(e.timeToLive) &&
                                e.timeToLive >= 0,
                            "an emitter no system can run");
        }
    } else {
        fuzz::check(!error.empty(), "a refusal without a reason");
    }
    std::map<std::string, engine::PUMaterialConfig> materials;
    error.clear();
    if (!engine::PUParticleSystem3D::parseMaterials(text, fuzz::scratch(), &materials, &error))
        fuzz::check(!error.empty(), "a material refusal without a reason");
    return 0;
}
