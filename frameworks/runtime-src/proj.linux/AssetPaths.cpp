/*
 * Turns the path of a file on disk into the path it has in the protected store. mapToStoredPath
 * reduces the path to its logical name, asks whether that name is protected, and if so swaps this
 * tail for a keyed hash name. The functions share no state, but reader and store writer must use
 * the same key and rules, or names will not match.
 */
#include "AssetPaths.h"

#include <cstring>

namespace assetstore {
namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.compare(0, strlen(prefix), prefix) == 0; }

bool endsWith(const std::string& s, const char* suffix) {
    size_t n = strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

std::string toForwardSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string logicalAssetPath(const std::string& fullPath, const std::string& resourceRoot,
                             const std::vector<std::string>& otherRoots) {
    std::string path = toForwardSlashes(fullPath);
    std::string root = toForwardSlashes(resourceRoot);
    if (!root.empty() && startsWith(path, root.c_str())) {
        path.erase(0, root.size());
    } else {
        // The shortest root that holds the file: only what lies above every such root is ignored.
        size_t cut = 0;
        for (const std::string& other : otherRoots) {
            std::string folder = toForwardSlashes(other);
            // Must come before back(), which needs a non-empty string.
            if (folder.empty() || folder[0] != '/') continue;
            // The closing slash keeps a root "/data" from matching "/database/a.png".
            if (folder.back() != '/') folder.push_back('/');
            if (path.size() > folder.size() && startsWith(path, folder.c_str()) && (cut == 0 || folder.size() < cut))
                cut = folder.size();
        }
        path.erase(0, cut);
    }
    // Lets a path that begins with "src/" match "/src/", and guarantees that rfind below finds a
    // slash.
    path.insert(path.begin(), '/');

    size_t best = std::string::npos;
    for (const char* marker : {"/src/", "/res/", "/script/"}) {
        size_t pos = path.find(marker);
        // npos is the largest size_t, so a missing marker never wins and the earliest one does.
        if (pos < best) best = pos;
    }
    if (best != std::string::npos) return path.substr(best + 1);
    return path.substr(path.rfind('/') + 1);
}

bool isProtectedAsset(const std::string& logicalPath) {
    const std::string& l = logicalPath;
    // These exceptions must precede the "res/" test, which would claim them.
    if (l == "res/project.manifest") return false;
    if (l == "res/font/UTM Cafeta.ttf") return false;
    if (l == "main.js" || l == "project.json") return true;
    if (startsWith(l, "src/") || startsWith(l, "res/") || startsWith(l, "script/")) return true;
    return endsWith(l, ".js") || endsWith(l, ".jsc");
}

std::string storedAssetName(const std::string& logicalPath, const uint8_t key[kKeySize]) {
    static const char kHex[] = "0123456789abcdef";
    std::string message = "QZPATH1:" + logicalPath;
    uint8_t digest[32];
    if (!hmacSha256(key, kKeySize, reinterpret_cast<const uint8_t*>(message.data()), message.size(), digest))
        return std::string();
    std::string name = "data/";
    // 5 for "data/", 64 hex digits, 4 for ".bin".
    name.reserve(73);
    for (uint8_t b : digest) {
        name.push_back(kHex[b >> 4]);
        name.push_back(kHex[b & 15]);
    }
    name += ".bin";
    return name;
}

std::string mapToStoredPath(const std::string& fullPath, const std::string& resourceRoot, const uint8_t key[kKeySize],
                            const std::vector<std::string>& otherRoots) {
    std::string p = toForwardSlashes(fullPath);
    std::string l = logicalAssetPath(p, resourceRoot, otherRoots);
    if (!isProtectedAsset(l)) return p;
    std::string name = storedAssetName(l, key);
    if (name.empty() || p.size() < l.size()) return std::string();
    // The logical path is a tail of p: "/g/Resources/src/a.js" (21) less "src/a.js" (8) keeps the
    // 13 characters "/g/Resources/".
    return p.substr(0, p.size() - l.size()) + name;
}

}  // namespace assetstore
