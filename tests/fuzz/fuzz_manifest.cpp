// Update manifests and version files on any text (what an update server sends): no crash and no
// recursion however deep the text nests; a manifest the reader accepts writes out as text that
// reads back to the same manifest (sizes that are byte counts exactly); a manifest read whole
// reads as a version file too, with the same version.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "extension/Manifest.h"
#include "fuzz_common.h"

using engine::extension::Manifest;

namespace {
// A size in bytes (a whole number below 2^53) reads back exactly; any other number to its last
// digits (the reader's quick number conversion may be an ulp off for the shortest text of one).
bool sameSize(double a, double b) {
    if (a == std::floor(a) && a < 9007199254740992.0) return a == b;
    return std::fabs(a - b) <= std::fabs(a) * 1e-15;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratch();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Manifest* m = new Manifest();
    Manifest* version = new Manifest();
    const bool read = m->parseJSONString(text);
    const bool versionRead = version->parseVersionJSONString(text);
    fuzz::check(read == m->isLoaded(), "a manifest read but not loaded");
    if (read) {
        fuzz::check(versionRead, "a manifest that is no version file");
        fuzz::check(version->getVersion() == m->getVersion(), "two versions of one text");
        for (const auto& entry : m->getAssets())
            fuzz::check(std::isfinite(entry.second.size) && entry.second.size >= 0, "a size that is no size");
        Manifest* copy = new Manifest();
        fuzz::check(copy->parseJSONString(m->toJSON()), "a written manifest that does not read back");
        fuzz::check(copy->getVersion() == m->getVersion() && copy->getPackageUrl() == m->getPackageUrl() &&
                        copy->getManifestFileUrl() == m->getManifestFileUrl() &&
                        copy->getVersionFileUrl() == m->getVersionFileUrl() &&
                        copy->getSearchPaths() == m->getSearchPaths(),
                    "a manifest that reads back otherwise");
        fuzz::check(copy->getAssets().size() == m->getAssets().size(), "assets lost in writing");
        for (const auto& entry : m->getAssets()) {
            const Manifest::Asset* again = copy->getAsset(entry.first);
            fuzz::check(again && again->md5 == entry.second.md5 && sameSize(again->size, entry.second.size) &&
                            again->compressed == entry.second.compressed,
                        "an asset that reads back otherwise");
        }
        fuzz::check(copy->genDiff(m).size() <= m->getAssets().size(), "a diff of a manifest with itself");
        copy->release();
    }
    m->release();
    version->release();
    return 0;
}
