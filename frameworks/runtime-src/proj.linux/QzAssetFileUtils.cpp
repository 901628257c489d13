#include "QzAssetFileUtils.h"

#include <openssl/rand.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "AssetPaths.h"
#include "base/Log.h"

namespace host {

using assetstore::kKeySize;
using engine::FileUtils;

namespace {

// The key never sits whole in memory between calls: a random pad and the key masked with it.
uint8_t gKeyPad[kKeySize];
uint8_t gKeyMasked[kKeySize];
bool gKeyPresent = false;

// Holds an assembled key for the length of one operation.
class KeyCopy {
public:
    KeyCopy() : _ok(assembleAssetKey(_key)) {}
    ~KeyCopy() { assetstore::wipeBuffer(_key, sizeof _key); }
    KeyCopy(const KeyCopy&) = delete;
    KeyCopy& operator=(const KeyCopy&) = delete;
    bool ok() const { return _ok; }
    const uint8_t* get() const { return _key; }

private:
    uint8_t _key[kKeySize];
    bool _ok;
};

// Raw container bytes; ciphertext only, so it is not wiped. Left uninitialised on resize.
class RawBuffer : public engine::ResizableBuffer {
public:
    void resize(size_t size) override {
        if (size > _capacity) {
            _data.reset(new uint8_t[size]);
            _capacity = size;
        }
        _size = size;
    }
    void* buffer() const override { return _size ? _data.get() : nullptr; }
    const uint8_t* data() const { return _data.get(); }
    size_t size() const { return _size; }

private:
    std::unique_ptr<uint8_t[]> _data;
    size_t _size = 0;
    size_t _capacity = 0;
};

struct Resolved {
    std::string logical;
    std::string storedName;  // empty for plain files
    std::string storedPath;  // empty when nothing can be read
};

}  // namespace

bool setAssetKey(const uint8_t key[kKeySize]) {
    clearAssetKey();
    if (RAND_bytes(gKeyPad, static_cast<int>(kKeySize)) != 1) return false;
    for (size_t i = 0; i < kKeySize; ++i) gKeyMasked[i] = key[i] ^ gKeyPad[i];
    gKeyPresent = true;
    return true;
}

void clearAssetKey() {
    gKeyPresent = false;
    assetstore::wipeBuffer(gKeyPad, sizeof gKeyPad);
    assetstore::wipeBuffer(gKeyMasked, sizeof gKeyMasked);
}

bool hasAssetKey() { return gKeyPresent; }

bool assembleAssetKey(uint8_t out[kKeySize]) {
    if (!gKeyPresent) {
        memset(out, 0, kKeySize);
        return false;
    }
    for (size_t i = 0; i < kKeySize; ++i) out[i] = gKeyPad[i] ^ gKeyMasked[i];
    return true;
}

std::string storedAssetName(const std::string& logicalPath) {
    KeyCopy key;
    if (!key.ok()) return std::string();
    return assetstore::storedAssetName(logicalPath, key.get());
}

std::string assetKeyFilePath(const std::string& resourceRoot) {
    const char* env = getenv("QZ_ASSET_KEY_FILE");
    if (env && *env) return env;
    std::string root = resourceRoot;
    if (!root.empty() && root.back() != '/') root.push_back('/');
    return root + "asset.key";
}

bool loadAssetKey(const std::string& resourceRoot, std::string* error) {
    uint8_t key[kKeySize];
    bool ok = assetstore::loadKeyFile(assetKeyFilePath(resourceRoot), key, error);
    if (ok && !setAssetKey(key)) {
        ok = false;
        if (error) *error = "no random bytes to protect the key in memory";
    }
    if (!ok) clearAssetKey();
    assetstore::wipeBuffer(key, sizeof key);
    return ok;
}

QzAssetFileUtils::QzAssetFileUtils() = default;
QzAssetFileUtils::~QzAssetFileUtils() = default;

std::string QzAssetFileUtils::logicalAssetPath(const std::string& fullPath) const {
    return assetstore::logicalAssetPath(fullPath, getDefaultResourceRootPath());
}

static Resolved resolve(const QzAssetFileUtils& fu, const std::string& fullPath) {
    Resolved r;
    std::string p = assetstore::toForwardSlashes(fullPath);
    r.logical = fu.logicalAssetPath(p);
    if (!assetstore::isProtectedAsset(r.logical)) {
        r.storedPath = p;
        return r;
    }
    r.storedName = storedAssetName(r.logical);
    if (r.storedName.empty() || p.size() < r.logical.size()) return r;
    r.storedPath = p.substr(0, p.size() - r.logical.size()) + r.storedName;
    return r;
}

std::string QzAssetFileUtils::mapToStoredPath(const std::string& fullPath) const {
    return resolve(*this, fullPath).storedPath;
}

FileUtils::Status QzAssetFileUtils::getContents(const std::string& filename, engine::ResizableBuffer* buffer) {
    if (!buffer) return Status::NotExists;
    Resolved r = resolve(*this, fullPathForFilename(filename));
    buffer->resize(0);
    if (r.storedPath.empty()) return Status::NotExists;
    // A missing file gives -1 and is left to the read below to report.
    if (FileUtils::getFileSize(r.storedPath) > static_cast<long>(assetstore::kMaxContainerSize))
        return Status::TooLarge;

    if (r.storedName.empty()) {
        Status s = FileUtils::getContents(r.storedPath, buffer);
        if (s != Status::OK) buffer->resize(0);
        return s;
    }

    RawBuffer raw;
    Status s = FileUtils::getContents(r.storedPath, &raw);
    if (s != Status::OK) return s;

    bool ok = false;
    if (raw.size() >= assetstore::kHeaderSize && raw.size() <= assetstore::kMaxContainerSize) {
        // Decrypt straight into the caller's buffer; it is wiped if the tag does not match.
        size_t n = raw.size() - assetstore::kHeaderSize;
        buffer->resize(n);
        KeyCopy key;
        ok = key.ok() && assetstore::decryptContainerInto(raw.data(), raw.size(), key.get(), r.storedName,
                                                          static_cast<uint8_t*>(buffer->buffer()));
        if (!ok) assetstore::wipeBuffer(buffer->buffer(), n);
    }
    if (!ok) {
        buffer->resize(0);
        engine::log("Protected asset authentication failed: %s", r.logical.c_str());
        return Status::ReadFailed;
    }
    return Status::OK;
}

bool QzAssetFileUtils::isFileExist(const std::string& filename) const {
    std::string stored = mapToStoredPath(fullPathForFilename(filename));
    return !stored.empty() && FileUtils::isFileExist(stored);
}

long QzAssetFileUtils::getFileSize(const std::string& filepath) {
    std::string stored = mapToStoredPath(fullPathForFilename(filepath));
    if (stored.empty()) return -1;
    return FileUtils::getFileSize(stored);
}

std::string QzAssetFileUtils::getFullPathForFilenameWithinDirectory(const std::string& directory,
                                                                    const std::string& filename) const {
    std::string dir = assetstore::toForwardSlashes(directory);
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    std::string candidate = dir + filename;
    std::string logical = logicalAssetPath(candidate);
    if (!assetstore::isProtectedAsset(logical))
        return FileUtils::getFullPathForFilenameWithinDirectory(directory, filename);

    std::string name = storedAssetName(logical);
    if (name.empty() || candidate.size() < logical.size()) return std::string();
    std::string prefix = candidate.substr(0, candidate.size() - logical.size());
    std::string found = FileUtils::getFullPathForFilenameWithinDirectory(prefix, name);
    if (found.size() < name.size()) return std::string();
    return found.substr(0, found.size() - name.size()) + logical;
}

bool installAssetFileUtils() {
    FileUtils* current = FileUtils::getInstance();
    const std::string writablePath = current->getWritablePath();
    const std::vector<std::string> searchPaths = current->getSearchPaths();
    const std::string resourceRoot = current->getDefaultResourceRootPath();

    std::string error;
    if (!loadAssetKey(resourceRoot, &error)) {
        engine::log("Asset key unavailable: %s (set QZ_ASSET_KEY_FILE or place asset.key in the resource root)",
                    error.c_str());
        return false;
    }

    auto* layer = new QzAssetFileUtils();
    FileUtils::setDelegate(layer);  // frees the previous instance
    if (!layer->init()) return false;
    layer->setDefaultResourceRootPath(resourceRoot);
    layer->setWritablePath(writablePath);
    layer->setSearchPaths(searchPaths);

    if (layer->getStringFromFile("main.js").empty()) {
        engine::log("main.js cannot be read through the asset store");
        return false;
    }
    return true;
}

}  // namespace host
