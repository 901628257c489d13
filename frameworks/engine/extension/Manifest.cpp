/*
 * Turns manifest text into a Manifest, compares two manifests and writes one back as JSON.
 * parseFile, parseJSONString and parseVersionJSONString all end in parse, which clears the object,
 * fills local variables and hands them to the members only once the whole text has been accepted.
 * A caller therefore finds either a complete result or an empty object with both loaded flags
 * false. genDiff and the version comparisons then work on two such objects, reading the other one
 * through its public getters.
 */
#include "extension/Manifest.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cctype>
#include <cmath>

#include "base/Log.h"
#include "extension/LimitedJson.h"
#include "platform/FileUtils.h"

namespace engine {
namespace extension {

namespace {

// Deeper than any manifest needs (its assets' fields are three levels down), shallow enough to
// refuse a server's nesting at once.
constexpr int kMaxDepth = 32;

// A missing field returns false but leaves ok alone, so it counts as optional; a field of another
// type also clears ok. ok is never set to true here, so one failure survives the good reads after
// it. out stays untouched unless a string was found.
bool readString(const rapidjson::Value& obj, const char* name, std::string* out, bool* ok) {
    auto it = obj.FindMember(name);
    if (it == obj.MemberEnd()) return false;
    if (!it->value.IsString()) {
        log("Manifest: \"%s\" is not a string", name);
        *ok = false;
        return false;
    }
    // The explicit length keeps a string with a NUL inside it whole.
    out->assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

}  // namespace

Manifest::Manifest() = default;

// The result of parseFile is dropped, so isLoaded is the way to learn whether it worked.
Manifest::Manifest(const std::string& manifestUrl) { parseFile(manifestUrl); }

void Manifest::clear() {
    _versionLoaded = _loaded = false;
    _packageUrl.clear();
    _remoteManifestUrl.clear();
    _remoteVersionUrl.clear();
    _version.clear();
    _assets.clear();
    _searchPaths.clear();
}

bool Manifest::parseFile(const std::string& path) {
    clear();
    if (path.empty()) return false;
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(path);
    if (full.empty() || !files->isFileExist(full)) {
        log("Manifest: no manifest at %s", path.c_str());
        return false;
    }
    const long size = files->getFileSize(full);
    // Checked before the read, so an oversized file is never brought into memory. The limit is 16
    // * 2^20 = 16777216 bytes, and a file of exactly that size passes.
    if (size < 0 || static_cast<size_t>(size) > kMaxBytes) {
        log("Manifest: %s is too large", path.c_str());
        return false;
    }
    return parseJSONString(files->getStringFromFile(full));
}

bool Manifest::parseJSONString(const std::string& json) { return parse(json, false); }

bool Manifest::parseVersionJSONString(const std::string& json) { return parse(json, true); }

bool Manifest::parse(const std::string& json, bool versionOnly) {
    clear();
    // The same limit again, for text handed in directly rather than through parseFile.
    if (json.size() > kMaxBytes) {
        log("Manifest: the manifest is too large");
        return false;
    }
    rapidjson::Document doc;
    if (!parseLimitedJson(json, &doc, kMaxDepth) || !doc.IsObject()) {
        log("Manifest: the text is no JSON object");
        return false;
    }
    // Reading goes on after a wrong top-level field, so that each one is logged; the decision
    // falls once, further down.
    bool ok = true;
    std::string packageUrl, manifestUrl, versionUrl, version;
    readString(doc, "packageUrl", &packageUrl, &ok);
    readString(doc, "remoteManifestUrl", &manifestUrl, &ok);
    readString(doc, "remoteVersionUrl", &versionUrl, &ok);
    // A text without a version still parses, but isVersionLoaded then stays false.
    const bool hasVersion = readString(doc, "version", &version, &ok);
    std::map<std::string, Asset> assets;
    std::vector<std::string> searchPaths;
    if (!versionOnly) {
        auto it = doc.FindMember("assets");
        if (it != doc.MemberEnd()) {
            if (!it->value.IsObject()) {
                log("Manifest: \"assets\" is not an object");
                ok = false;
            } else {
                for (auto a = it->value.MemberBegin(); a != it->value.MemberEnd(); ++a) {
                    const std::string key(a->name.GetString(), a->name.GetStringLength());
                    if (!a->value.IsObject()) {
                        log("Manifest: the asset \"%s\" is not an object; skipped", key.c_str());
                        continue;
                    }
                    Asset asset;
                    asset.path = key;
                    // Separate from ok: a bad field drops this one asset, while the manifest as a
                    // whole stays valid.
                    bool assetOk = true;
                    readString(a->value, "md5", &asset.md5, &assetOk);
                    auto size = a->value.FindMember("size");
                    if (size != a->value.MemberEnd()) {
                        // IsNumber has to come first, as GetDouble may only be called on a number.
                        // A missing size keeps the default 0.
                        if (size->value.IsNumber() && std::isfinite(size->value.GetDouble()) &&
                            size->value.GetDouble() >= 0)
                            asset.size = size->value.GetDouble();
                        else
                            assetOk = false;
                    }
                    auto compressed = a->value.FindMember("compressed");
                    if (compressed != a->value.MemberEnd()) {
                        if (compressed->value.IsBool())
                            asset.compressed = compressed->value.GetBool();
                        else
                            assetOk = false;
                    }
                    if (!assetOk) {
                        log("Manifest: the asset \"%s\" has fields of the wrong kind; skipped", key.c_str());
                        continue;
                    }
                    // When a key occurs twice in the JSON, the last valid entry wins.
                    assets[key] = asset;
                }
            }
        }
        auto sp = doc.FindMember("searchPaths");
        if (sp != doc.MemberEnd()) {
            if (!sp->value.IsArray()) {
                log("Manifest: \"searchPaths\" is not an array");
                ok = false;
            } else {
                for (auto& p : sp->value.GetArray())
                    if (p.IsString()) searchPaths.emplace_back(p.GetString(), p.GetStringLength());
            }
        }
    }
    // Leaves before any member is written, so the object is still as clear left it.
    if (!ok) return false;
    _packageUrl = packageUrl;
    _remoteManifestUrl = manifestUrl;
    _remoteVersionUrl = versionUrl;
    _version = version;
    _versionLoaded = hasVersion;
    // After a version-only parse _loaded is false and the assets are empty, even if a full
    // manifest was held before.
    if (!versionOnly) {
        _assets = std::move(assets);
        _searchPaths = std::move(searchPaths);
        _loaded = true;
    }
    return true;
}

// The pointer leads into _assets, so it must not be kept across a clear or another parse.
const Manifest::Asset* Manifest::getAsset(const std::string& key) const {
    auto it = _assets.find(key);
    return it != _assets.end() ? &it->second : nullptr;
}

void Manifest::setAssetDownloadState(const std::string& key, AssetDownloadState state) {
    auto it = _assets.find(key);
    if (it != _assets.end()) it->second.downloadState = static_cast<int>(state);
}

// Parts are compared as numbers, not as text: for "1.10" and "1.9" the first parts are equal, then
// 10 > 9 gives 1. A missing part counts as 0, so "1" and "1.0" are the same version.
int Manifest::compareVersions(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        // One dotted part each: its leading number (digits after it are ignored).
        unsigned long long x = 0, y = 0;
        while (i < a.size() && a[i] != '.') {
            // The bound ends a part at twelve digits, far from overflowing; parts that agree in
            // their first twelve significant digits compare equal.
            if (std::isdigit(static_cast<unsigned char>(a[i])) && x < 100000000000ULL) x = x * 10 + (a[i] - '0');
            ++i;
        }
        while (j < b.size() && b[j] != '.') {
            if (std::isdigit(static_cast<unsigned char>(b[j])) && y < 100000000000ULL) y = y * 10 + (b[j] - '0');
            ++j;
        }
        if (x != y) return x < y ? -1 : 1;
        // Steps over the dot. An index already at its end stays there and yields 0 for the
        // remaining parts.
        if (i < a.size()) ++i;
        if (j < b.size()) ++j;
    }
    return 0;
}

bool Manifest::versionGreater(const Manifest* other,
                              const std::function<int(const std::string&, const std::string&)>& handle) const {
    if (!other) return true;
    const int order = handle ? handle(_version, other->getVersion()) : compareVersions(_version, other->getVersion());
    return order >= 0;
}

// Compares the exact text, so "1" and "1.0" differ here although compareVersions returns 0 for
// them.
bool Manifest::versionEquals(const Manifest* other) const { return other && _version == other->getVersion(); }

// This manifest is the old side, the other the new one. A DELETED entry carries our asset, the two
// other kinds carry the other manifest's, with the digest and size to expect. A null other gives
// an empty result, the same as no difference.
std::map<std::string, Manifest::AssetDiff> Manifest::genDiff(const Manifest* other) const {
    std::map<std::string, AssetDiff> diff;
    if (!other) return diff;
    for (const auto& entry : _assets) {
        const Asset* theirs = other->getAsset(entry.first);
        // An empty digest proves nothing about the content, so the asset counts as changed even
        // when both digests are empty.
        if (!theirs)
            diff[entry.first] = AssetDiff{entry.second, DiffType::DELETED};
        else if (theirs->md5 != entry.second.md5 || theirs->md5.empty())
            diff[entry.first] = AssetDiff{*theirs, DiffType::MODIFIED};
    }
    // The first pass walks only our own keys and cannot see additions.
    for (const auto& entry : other->getAssets())
        if (!getAsset(entry.first)) diff[entry.first] = AssetDiff{entry.second, DiffType::ADDED};
    return diff;
}

// Writes text that parse can read again. An asset's path is not written as a field because it is
// the key, and its download state is left out, so it does not survive saving.
std::string Manifest::toJSON() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    auto field = [&w](const char* name, const std::string& value) {
        w.Key(name);
        w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    };
    field("packageUrl", _packageUrl);
    field("remoteManifestUrl", _remoteManifestUrl);
    field("remoteVersionUrl", _remoteVersionUrl);
    field("version", _version);
    w.Key("assets");
    w.StartObject();
    for (const auto& entry : _assets) {
        w.Key(entry.first.c_str(), static_cast<rapidjson::SizeType>(entry.first.size()));
        w.StartObject();
        field("md5", entry.second.md5);
        w.Key("size");
        // A whole number such as 5 comes out as 5.0, which parse takes because it accepts any kind
        // of number.
        w.Double(entry.second.size);
        w.Key("compressed");
        w.Bool(entry.second.compressed);
        w.EndObject();
    }
    w.EndObject();
    w.Key("searchPaths");
    w.StartArray();
    for (const std::string& p : _searchPaths) w.String(p.c_str(), static_cast<rapidjson::SizeType>(p.size()));
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace extension
}  // namespace engine
