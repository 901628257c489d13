#pragma once
// Naming rules of the protected asset store, shared by the game program and the store writer.
#include <cstdint>
#include <string>
#include <vector>

#include "AssetCrypto.h"

namespace assetstore {

// The name by which the game knows an asset, read below the folder that holds the file: the
// resource root, else the shortest of otherRoots (search paths, the writable folder) that holds it,
// else the whole path. Below it: the path itself when it starts with src/, res/ or script/; otherwise
// cut at the first of those folders; otherwise the bare file name. So a folder of those names above
// a root (a game installed or a data folder kept under some .../src/) never makes a file an asset.
// Backslashes count as forward slashes.
std::string logicalAssetPath(const std::string& fullPath, const std::string& resourceRoot,
                             const std::vector<std::string>& otherRoots = {});

// Whether a logical path is served from the encrypted store.
bool isProtectedAsset(const std::string& logicalPath);

// "data/" + hex(HMAC-SHA256(key, "QZPATH1:" + logicalPath)) + ".bin" (73 characters),
// or empty text if the hash fails.
std::string storedAssetName(const std::string& logicalPath, const uint8_t key[kKeySize]);

// The file that holds a path: the path itself (forward slashes) when it is not protected,
// otherwise the path with its logical tail replaced by the stored name; empty when the stored
// name cannot be made.
std::string mapToStoredPath(const std::string& fullPath, const std::string& resourceRoot, const uint8_t key[kKeySize],
                            const std::vector<std::string>& otherRoots = {});

std::string toForwardSlashes(std::string path);

}  // namespace assetstore
