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
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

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
    // Files are read from worker threads too: the roots are read under the lock that guards them.
    std::lock_guard<std::recursive_mutex> lock(_searchMutex);
    std::vector<std::string> roots = getSearchPaths();
    roots.push_back(getWritablePath());
    return assetstore::logicalAssetPath(fullPath, getDefaultResourceRootPath(), roots);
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

// Positional reads: the two readers of a container share its descriptor, not a file offset.
bool readFullyAt(int fd, uint8_t* out, size_t size, off_t offset) {
    size_t done = 0;
    while (done < size) {
        ssize_t r = pread(fd, out + done, size - done, offset + static_cast<off_t>(done));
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

// Reading a file costs about half as much as decrypting it, so a large container is read by a
// helper thread, chunk by chunk straight into the caller's buffer, while this thread decrypts in
// place behind it. Chunks are claimed in order by whoever gets to them first: when the helper is
// late (a thread takes a while to be scheduled on a busy machine), this thread reads the next
// chunk itself instead of waiting for it.
constexpr size_t kChunk = 256 * 1024;
constexpr size_t kReadAheadThreshold = 2 * 1024 * 1024;
constexpr size_t kHelperStack = 64 * 1024;

enum ChunkState : uint8_t { kPending = 0, kRead = 1, kFailed = 2 };

struct SharedRead {
    int fd;
    off_t offset;  // of the first byte in the file
    uint8_t* out;
    size_t size;
    size_t chunks;
    std::unique_ptr<std::atomic<uint8_t>[]> state;
    std::atomic<size_t> next{0};  // the first chunk nobody has claimed
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable cv;
    bool sleeping = false;

    SharedRead(int f, off_t o, uint8_t* b, size_t s)
        : fd(f),
          offset(o),
          out(b),
          size(s),
          chunks((s + kChunk - 1) / kChunk),
          state(new std::atomic<uint8_t>[chunks]) {
        for (size_t i = 0; i < chunks; ++i) state[i].store(kPending, std::memory_order_relaxed);
    }
    size_t chunkSize(size_t k) const { return std::min(kChunk, size - k * kChunk); }
    bool readChunk(size_t k) {
        return readFullyAt(fd, out + k * kChunk, chunkSize(k), offset + static_cast<off_t>(k * kChunk));
    }
    // Claims chunk k for this thread when nobody has; chunks before k are all claimed already.
    bool claim(size_t k) { return next.compare_exchange_strong(k, k + 1, std::memory_order_relaxed); }
    void helper() {
        while (!stop.load(std::memory_order_relaxed)) {
            size_t k = next.fetch_add(1, std::memory_order_relaxed);
            if (k >= chunks) return;
            bool ok = readChunk(k);
            state[k].store(ok ? kRead : kFailed, std::memory_order_release);
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (sleeping) cv.notify_one();
            }
            if (!ok) return;
        }
    }
    // Waits for a chunk that the helper is reading.
    uint8_t await(size_t k) {
        auto done = [&] { return state[k].load(std::memory_order_acquire) != kPending; };
        // One chunk takes the helper tens of microseconds: spin before sleeping.
        for (int i = 0; i < 4000 && !done(); ++i) cpuRelax();
        if (!done()) {
            std::unique_lock<std::mutex> lock(mutex);
            sleeping = true;
            cv.wait(lock, done);
            sleeping = false;
        }
        return state[k].load(std::memory_order_acquire);
    }
    static void* entry(void* self) {
        static_cast<SharedRead*>(self)->helper();
        return nullptr;
    }
};

// A reader thread kept for the life of the process: starting a thread costs about as much as
// reading a few chunks, and much more on a busy machine. A read made while it serves another one
// gets a thread of its own.
class ReadHelper {
public:
    // Never destroyed: its thread waits on it until the process ends.
    static ReadHelper* instance() {
        static ReadHelper* helper = [] {
            auto* h = new ReadHelper();
            try {
                std::thread(&ReadHelper::run, h).detach();
                h->_running = true;
            } catch (const std::system_error&) {}
            return h;
        }();
        return helper;
    }
    // Hands the read to the thread; false when the thread is busy or missing.
    bool offer(SharedRead* shared) {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_running || _job) return false;
        _job = shared;
        _taken = false;
        _wake.notify_one();
        return true;
    }
    // Returns once the thread no longer touches the read; one it has not started is withdrawn.
    void release(SharedRead* shared) {
        shared->stop.store(true, std::memory_order_relaxed);
        std::unique_lock<std::mutex> lock(_mutex);
        if (_job == shared && !_taken) {
            _job = nullptr;
            return;
        }
        _done.wait(lock, [&] { return _job != shared; });
    }

private:
    void run() {
        for (;;) {
            SharedRead* job;
            {
                std::unique_lock<std::mutex> lock(_mutex);
                _wake.wait(lock, [&] { return _job && !_taken; });
                _taken = true;
                job = _job;
            }
            job->helper();
            std::lock_guard<std::mutex> lock(_mutex);
            _job = nullptr;
            _taken = false;
            _done.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake, _done;
    SharedRead* _job = nullptr;
    bool _taken = false;
    bool _running = false;
};

bool startHelperThread(pthread_t* thread, SharedRead* shared) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    pthread_attr_setstacksize(&attr, kHelperStack);
    bool started = pthread_create(thread, &attr, &SharedRead::entry, shared) == 0;
    pthread_attr_destroy(&attr);
    return started;
}

// Reads size bytes at offset of fd into out and decrypts them in place; readError tells a failed
// read from a failed decryption.
bool readAndDecrypt(int fd, off_t offset, uint8_t* out, size_t size, assetstore::GcmDecryptor& gcm, bool* readError) {
    *readError = false;
    SharedRead shared(fd, offset, out, size);
    enum { kAlone, kKeptHelper, kOwnHelper } help = kAlone;
    pthread_t thread;
    if (size >= kReadAheadThreshold) {
        if (ReadHelper::instance()->offer(&shared))
            help = kKeptHelper;
        else if (startHelperThread(&thread, &shared))
            help = kOwnHelper;
    }
    bool ok = true;
    for (size_t k = 0; ok && k < shared.chunks; ++k) {
        uint8_t state;
        if (help == kAlone || shared.claim(k)) {
            state = shared.readChunk(k) ? kRead : kFailed;
        } else {
            state = shared.await(k);
        }
        if (state != kRead) {
            *readError = true;
            ok = false;
            break;
        }
        ok = gcm.update(out + k * kChunk, shared.chunkSize(k), out + k * kChunk);
    }
    if (help == kKeptHelper) {
        ReadHelper::instance()->release(&shared);
    } else if (help == kOwnHelper) {
        shared.stop.store(true, std::memory_order_relaxed);
        pthread_join(thread, nullptr);
    }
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
    if (!readFullyAt(file.fd, header, std::min(size, sizeof header), 0)) return fail(Status::ReadFailed, false);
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
             readAndDecrypt(file.fd, static_cast<off_t>(sizeof header), out, n, gcm, &readError) &&
             gcm.finish(header + 20);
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

namespace {

// The whole of a container file, or false (a file that is not regular, too large or unreadable).
bool readContainer(const std::string& path, std::vector<uint8_t>* out) {
    FdCloser file{openRegularFile(path, O_RDONLY)};
    struct stat st;
    if (file.fd < 0 || fstat(file.fd, &st) != 0 || static_cast<size_t>(st.st_size) > assetstore::kMaxContainerSize)
        return false;
    out->resize(static_cast<size_t>(st.st_size));
    return readFullyAt(file.fd, out->data(), out->size(), 0);
}

// Whether the container at path authenticates under the installed key with its stored name.
bool containerAuthenticates(const std::string& path, const std::string& storedName) {
    std::vector<uint8_t> container, plain;
    KeyCopy key;
    bool ok = key.ok() && readContainer(path, &container) &&
              assetstore::decryptAssetContainer(container, key.get(), storedName, &plain);
    assetstore::wipeVector(plain);
    return ok;
}

bool isContainerName(const std::string& name) {
    if (name.size() != 68 || name.compare(64, 4, ".bin") != 0) return false;
    for (size_t i = 0; i < 64; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'))) return false;
    return true;
}

}  // namespace

std::string describeStoreProblem(const std::string& resourceRoot) {
    if (!hasAssetKey()) return std::string();
    std::string root = assetstore::toForwardSlashes(resourceRoot);
    if (!root.empty() && root.back() != '/') root.push_back('/');
    const std::string keyFile = assetKeyFilePath(root);
    const std::string mainName = storedAssetName("main.js");
    if (mainName.empty()) return std::string();
    const std::string mainPath = root + mainName;
    struct stat st;
    if (stat(mainPath.c_str(), &st) == 0) {
        if (containerAuthenticates(mainPath, mainName)) return std::string();
        return "main.js fails authentication with the asset key of " + keyFile +
               ": the key may be wrong, or the store is damaged";
    }
    // No container by main.js's name: see whether the key opens the store at all (a wrong key names
    // every asset differently). The smallest container is enough to tell.
    std::string smallest;
    off_t smallestSize = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(root + "data", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isContainerName(name) || stat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (smallest.empty() || st.st_size < smallestSize) {
            smallest = name;
            smallestSize = st.st_size;
        }
    }
    if (smallest.empty()) return "no asset store: " + root + "data/ holds no containers";
    if (!containerAuthenticates(root + "data/" + smallest, "data/" + smallest))
        return "the asset store in " + root + "data/ cannot be read with the asset key of " + keyFile +
               ": authentication failed; the key may be wrong";
    return "main.js is missing from the asset store in " + root + "data/";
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
