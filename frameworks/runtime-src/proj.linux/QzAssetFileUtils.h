#pragma once
// The game's file layer: protected assets (main.js, project.json, src/, res/, script/, *.js,
// *.jsc) are served from HMAC-named, AES-256-GCM containers under data/; everything else is read
// as a plain file.
#include <cstdint>
#include <string>

#include "AssetCrypto.h"
#include "platform/FileUtils.h"

namespace host {

class QzAssetFileUtils : public engine::FileUtils {
public:
    QzAssetFileUtils();
    ~QzAssetFileUtils() override;

    using engine::FileUtils::getContents;
    Status getContents(const std::string& filename, engine::ResizableBuffer* buffer) override;
    bool isFileExist(const std::string& filename) const override;
    // For a protected asset: the size of its container, 36 bytes more than its content.
    long getFileSize(const std::string& filepath) override;

    // Read below the resource root, else below the search path or writable folder that holds the
    // file (see assetstore::logicalAssetPath).
    std::string logicalAssetPath(const std::string& fullPath) const;
    // Stored path of a full path; empty when a protected asset's name cannot be computed.
    std::string mapToStoredPath(const std::string& fullPath) const;

protected:
    // Resolves protected assets through their stored files but answers in logical form.
    std::string getFullPathForFilenameWithinDirectory(const std::string& directory,
                                                      const std::string& filename) const override;
};

// Loads the asset key, installs the file layer as the engine's file utilities (keeping the
// resource root, writable path and search paths of the previous one) and checks that "main.js"
// reads. False when the key is missing or malformed, or main.js cannot be read.
bool installAssetFileUtils();

// Why the store under the resource root cannot give main.js with the installed key: a container
// that fails authentication (the key may be wrong), a store none of whose containers the key opens,
// main.js missing from a store the key opens, or no store at all. "" without a key, or when none
// of these holds.
std::string describeStoreProblem(const std::string& resourceRoot);

// The key comes from the file named by QZ_ASSET_KEY_FILE, else from "asset.key" in the resource root.
std::string assetKeyFilePath(const std::string& resourceRoot);
bool loadAssetKey(const std::string& resourceRoot, std::string* error);

// The installed key is held as two tables whose exclusive-or is the key; assembleAssetKey
// rebuilds it into the caller's buffer, which the caller wipes after use.
bool setAssetKey(const uint8_t key[assetstore::kKeySize]);
void clearAssetKey();
bool hasAssetKey();
bool assembleAssetKey(uint8_t out[assetstore::kKeySize]);

// Stored name of a logical path under the installed key; empty without a key.
std::string storedAssetName(const std::string& logicalPath);

}  // namespace host
