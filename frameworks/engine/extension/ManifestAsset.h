#pragma once
// One file of an update manifest: its digest, path, whether it is an archive, size and download state.
#include <string>

namespace engine {
namespace extension {

struct ManifestAsset {
    std::string md5;
    std::string path;
    bool compressed = false;
    // Bytes, as the manifest states them (0: not stated); a double holds every size exactly.
    double size = 0.0;
    int downloadState = 0;
};

}  // namespace extension
}  // namespace engine
