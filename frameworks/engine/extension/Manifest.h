#pragma once
// An update manifest (JSON): where the package and the remote manifest and version file are, the
// version, the assets (path -> "md5", "size", "compressed") and the search paths the update adds.
// A version file is the same object without "assets" and "searchPaths".
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "extension/ExtensionTypes.h"
#include "extension/ManifestAsset.h"

namespace engine {
namespace extension {

class Manifest : public Ref {
public:
    using Asset = ManifestAsset;
    enum class DiffType { ADDED, DELETED, MODIFIED };
    struct AssetDiff {
        Asset asset;
        DiffType type;
    };
    // Largest manifest text read (also the most bytes a manifest's or version file's download
    // may bring). Text nested deeper than a manifest ever is, is refused as well.
    static constexpr size_t kMaxBytes = 16u << 20;

    Manifest();
    // Reads the manifest file (through the file utilities' search paths); an unreadable or invalid
    // one leaves the manifest not loaded.
    explicit Manifest(const std::string& manifestUrl);

    bool parseFile(const std::string& path);
    // The whole manifest; false (and nothing kept) for text that is no manifest.
    bool parseJSONString(const std::string& json);
    // Only the version part (of a version file or a manifest).
    bool parseVersionJSONString(const std::string& json);
    void clear();

    bool isVersionLoaded() const { return _versionLoaded; }
    bool isLoaded() const { return _loaded; }
    const std::string& getPackageUrl() const { return _packageUrl; }
    const std::string& getManifestFileUrl() const { return _remoteManifestUrl; }
    const std::string& getVersionFileUrl() const { return _remoteVersionUrl; }
    const std::string& getVersion() const { return _version; }
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    const std::map<std::string, Asset>& getAssets() const { return _assets; }
    const Asset* getAsset(const std::string& key) const;
    void setAssetDownloadState(const std::string& key, AssetDownloadState state);

    // Whether this version is the other's or newer: the handle's answer (this version, the other)
    // at least 0, or without a handle the comparison of the dotted numbers.
    bool versionGreater(const Manifest* other,
                        const std::function<int(const std::string&, const std::string&)>& handle) const;
    bool versionEquals(const Manifest* other) const;
    // What the other manifest adds, changes (another digest) and drops, by asset.
    std::map<std::string, AssetDiff> genDiff(const Manifest* other) const;

    std::string toJSON() const;
    // Negative, 0 or positive as a is older, the same or newer: dotted numbers, part by part.
    static int compareVersions(const std::string& a, const std::string& b);

private:
    bool parse(const std::string& json, bool versionOnly);

    bool _versionLoaded = false;
    bool _loaded = false;
    std::string _packageUrl;
    std::string _remoteManifestUrl;
    std::string _remoteVersionUrl;
    std::string _version;
    std::map<std::string, Asset> _assets;
    std::vector<std::string> _searchPaths;
};

}  // namespace extension
}  // namespace engine
