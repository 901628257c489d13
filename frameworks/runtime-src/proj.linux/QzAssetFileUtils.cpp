#include "QzAssetFileUtils.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "AssetPaths.h"
#include "RegularFile.h"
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

namespace {

bool readFully(int fd, uint8_t* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t r = read(fd, out + done, size - done);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        done += static_cast<size_t>(r);
    }
    return true;
}

inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) close(fd);
    }
};

// Reading a file costs about as much as decrypting it, so large containers are read ahead on a
// helper thread, straight into the caller's buffer, while this thread decrypts in place behind it.
constexpr size_t kChunk = 256 * 1024;
constexpr size_t kReadAheadThreshold = 2 * 1024 * 1024;

struct ReadAhead {
    int fd;
    uint8_t* out;
    size_t size;
    std::atomic<size_t> ready{0};  // bytes of out already read
    std::atomic<bool> failed{false};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable cv;
    bool sleeping = false;

    ReadAhead(int f, uint8_t* o, size_t s) : fd(f), out(o), size(s) {}

    void publish() {
        std::lock_guard<std::mutex> lock(mutex);
        if (sleeping) cv.notify_one();
    }
    void run() {
        for (size_t done = 0; done < size && !stop.load(std::memory_order_relaxed);) {
            size_t want = std::min(kChunk, size - done);
            if (!readFully(fd, out + done, want)) {
                failed.store(true, std::memory_order_release);
                publish();
                return;
            }
            done += want;
            ready.store(done, std::memory_order_release);
            publish();
        }
    }
    // Waits until more than `from` bytes are read; returns how many are, or `from` if the read failed.
    size_t waitBeyond(size_t from) {
        auto progressed = [&] {
            return ready.load(std::memory_order_acquire) > from || failed.load(std::memory_order_acquire);
        };
        // The reader is usually a moment ahead: spin briefly before sleeping.
        for (int i = 0; i < 4000 && !progressed(); ++i) cpuRelax();
        if (!progressed()) {
            std::unique_lock<std::mutex> lock(mutex);
            sleeping = true;
            cv.wait(lock, progressed);
            sleeping = false;
        }
        return ready.load(std::memory_order_acquire);
    }
    static void* entry(void* self) {
        static_cast<ReadAhead*>(self)->run();
        return nullptr;
    }
};

// Reads size bytes of fd into out and decrypts them in place; readError tells a failed read
// from a failed decryption.
bool readAndDecrypt(int fd, uint8_t* out, size_t size, assetstore::GcmDecryptor& gcm, bool* readError) {
    *readError = false;
    ReadAhead ahead(fd, out, size);
    pthread_t thread;
    if (size < kReadAheadThreshold || pthread_create(&thread, nullptr, &ReadAhead::entry, &ahead) != 0) {
        for (size_t done = 0; done < size;) {
            size_t want = std::min(kChunk, size - done);
            if (!readFully(fd, out + done, want)) {
                *readError = true;
                return false;
            }
            if (!gcm.update(out + done, want, out + done)) return false;
            done += want;
        }
        return true;
    }
    bool ok = true;
    for (size_t decrypted = 0; ok && decrypted < size;) {
        size_t available = ahead.waitBeyond(decrypted);
        if (available <= decrypted) {
            *readError = true;
            ok = false;
            break;
        }
        ok = gcm.update(out + decrypted, available - decrypted, out + decrypted);
        decrypted = available;
    }
    ahead.stop.store(true, std::memory_order_relaxed);
    pthread_join(thread, nullptr);
    return ok;
}

// Reads and authenticates a container, decrypting into the caller's buffer: no second copy of
// the asset is made. The statuses are those of the engine's own read.
FileUtils::Status readProtected(const std::string& storedPath, const std::string& storedName,
                                const std::string& logical, engine::ResizableBuffer* buffer) {
    using Status = FileUtils::Status;
    auto fail = [&](Status status, bool authFailure) {
        buffer->resize(0);
        if (authFailure) engine::log("Protected asset authentication failed: %s", logical.c_str());
        return status;
    };
    std::string why;
    FdCloser file{openRegularFile(storedPath, O_RDONLY, &why)};
    if (file.fd < 0) {
        if (errno != EINVAL) return fail(Status::OpenFailed, false);
        engine::log("Protected asset %s: %s", logical.c_str(), why.c_str());
        return fail(Status::ObtainSizeFailed, false);
    }
    struct stat st;
    if (fstat(file.fd, &st) != 0) return fail(Status::ObtainSizeFailed, false);
    const size_t size = static_cast<size_t>(st.st_size);
    if (size > assetstore::kMaxContainerSize) return fail(Status::TooLarge, false);

    uint8_t header[assetstore::kHeaderSize];
    if (!readFully(file.fd, header, std::min(size, sizeof header))) return fail(Status::ReadFailed, false);
    if (size < sizeof header || memcmp(header, assetstore::kContainerMagic, sizeof assetstore::kContainerMagic) != 0 ||
        storedName.size() > assetstore::kMaxAdditionalData)
        return fail(Status::ReadFailed, true);

    const size_t n = size - sizeof header;
    buffer->resize(n);
    uint8_t* out = static_cast<uint8_t*>(buffer->buffer());
    bool ok;
    bool readError = false;
    {
        KeyCopy key;
        assetstore::GcmDecryptor gcm;
        ok = key.ok() &&
             gcm.begin(key.get(), header + 8, reinterpret_cast<const uint8_t*>(storedName.data()), storedName.size()) &&
             readAndDecrypt(file.fd, out, n, gcm, &readError) && gcm.finish(header + 20);
    }
    if (!ok) {
        assetstore::wipeBuffer(out, n);
        return fail(Status::ReadFailed, !readError);
    }
    return Status::OK;
}

}  // namespace

FileUtils::Status QzAssetFileUtils::getContents(const std::string& filename, engine::ResizableBuffer* buffer) {
    if (!buffer) return Status::NotExists;
    Resolved r = resolve(*this, fullPathForFilename(filename));
    if (r.storedPath.empty()) {
        buffer->resize(0);
        return Status::NotExists;
    }
    // A missing file gives -1 and is left to the read to report.
    if (FileUtils::getFileSize(r.storedPath) > static_cast<long>(assetstore::kMaxContainerSize)) {
        buffer->resize(0);
        return Status::TooLarge;
    }
    if (r.storedName.empty()) {
        Status s = FileUtils::getContents(r.storedPath, buffer);
        if (s != Status::OK) buffer->resize(0);
        return s;
    }
    return readProtected(r.storedPath, r.storedName, r.logical, buffer);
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
