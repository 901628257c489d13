#pragma once
// One file of an update manifest: its digest, path, whether it is an archive, size and download state.
#include <string>

namespace engine {
namespace extension {

struct ManifestAsset {
    std::string md5;
    std::string path;
    bool compressed = false;
    float size = 0.0f;
    int downloadState = 0;
};

}  // namespace extension
}  // namespace engine
