/*
 * Fetches http and https URLs into memory or into a file below a storage root. A create call
 * checks its input on the caller's side, files a transfer in _tasks under a fresh id and hands it
 * to the worker, which drives setup, the body callback and finished. Results travel back as
 * lambdas posted to the engine thread, where the id is looked up again and the matching callable
 * runs. Those lambdas hold a weak token, so they do nothing once the downloader has dropped it.
 * File bytes collect under a temporary name and are renamed at the end, so a partial file does not
 * appear under the final name.
 */
#include "network/Downloader.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "base/FrameHost.h"
#include "base/Log.h"
#include "network/CurlWorker.h"
#include "platform/FileUtils.h"

namespace engine {
namespace network {

namespace {

// The header states the number without including libcurl; should the two ever differ, the build
// stops here.
static_assert(kDownloadTooLargeCode == CURLE_FILESIZE_EXCEEDED, "the code a too large download reports");

constexpr long kMaxRedirects = 10;
constexpr const char* kDefaultTempSuffix = ".tmp";

// std::string::find looks at the full length, so "a\0b" is caught at index 1, where c_str() users
// would see just "a".
bool holdsNul(const std::string& s) { return s.find('\0') != std::string::npos; }

// Needs the whole path to exist; a missing part gives an empty string, which cannot be mistaken
// for a result because a resolved path starts with "/".
std::string realPath(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

// "/a/./b/../c" -> {"a", "c"}; false when ".." climbs above the start.
bool splitNormalized(const std::string& path, std::vector<std::string>* parts) {
    // Works on the text alone and follows no links. The caller passes an empty vector, since ".."
    // pops whatever is already in it.
    size_t pos = 0;
    // pos may equal the size, as after the slash of "a/"; substr then yields an empty part, which
    // is skipped.
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (part == "..") {
            // On false the vector may hold leftovers and must not be used.
            if (parts->empty()) return false;
            parts->pop_back();
        } else if (!part.empty() && part != ".") {
            parts->push_back(part);
        }
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    return true;
}

// Creates the folders from the top down, each prefix in turn, so "/a/b" makes "/a" and then
// "/a/b". The path is taken as absolute. Folders made before a failure stay.
bool makeDirectories(const std::string& dir) {
    std::vector<std::string> parts;
    if (!splitNormalized(dir, &parts)) return false;
    std::string current;
    for (const std::string& part : parts) {
        current += "/" + part;
        // An existing entry is the normal case for the upper folders, so EEXIST does not end the
        // loop.
        if (mkdir(current.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

// One task's transfer. The worker thread writes; the engine thread reads the progress under the
// mutex and everything else once the transfer has finished.
class DownloadTransfer : public CurlTransfer, public std::enable_shared_from_this<DownloadTransfer> {
public:
    // An empty finalPath marks a data task. The hints are copied, so a limit of this task changes
    // its own timeout and not the downloader's; a limit of 0 leaves the hint in force.
    DownloadTransfer(std::weak_ptr<Downloader*> token, uint64_t id, std::shared_ptr<DownloadTask> task,
                     std::string finalPath, const DownloaderHints& hints, const DownloadLimits& limits = {})
        : _token(std::move(token)),
          _id(id),
          _task(std::move(task)),
          _finalPath(std::move(finalPath)),
          _hints(hints),
          _maxBytes(limits.maxBytes) {
        // Has to come before the temporary path is built: with an empty suffix it would equal the
        // final path, and setup would unlink the file already stored there.
        if (_hints.tempFileNameSuffix.empty()) _hints.tempFileNameSuffix = kDefaultTempSuffix;
        if (limits.transferTimeoutInSeconds > 0) _hints.transferTimeoutInSeconds = limits.transferTimeoutInSeconds;
        if (isFileTask()) _tempPath = _finalPath + _hints.tempFileNameSuffix;
    }
    // Cleans up after a transfer dropped before it finished. After a successful rename both _fd
    // and _tempPath are reset, so the stored file is left alone.
    ~DownloadTransfer() override { discardTemp(); }

    bool isFileTask() const { return !_finalPath.empty(); }
    const DownloadTask& task() const { return *_task; }

    bool setup(CURL* easy, std::string* error) override {
        if (isFileTask()) {
            // A stale temporary file (or a link put in its place) goes; the new one is ours alone.
            unlink(_tempPath.c_str());
            // With O_EXCL the open fails if something takes the name again after the unlink,
            // instead of writing into it.
            _fd = open(_tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (_fd < 0) {
                // Set before returning, because failedToStart replaces the code only while it is
                // still ERROR_NO_ERROR.
                _errorCode = DownloadTask::ERROR_FILE_OP_FAILED;
                *error = "cannot write the temporary file";
                return false;
            }
        }
        applyCommonOptions(easy, _hints.caFilePath);
        curl_easy_setopt(easy, CURLOPT_URL, _task->requestURL.c_str());
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        // Turns a status of 400 or more into CURLE_HTTP_RETURNED_ERROR; without it an error page
        // would be stored as the download.
        curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
        // The low speed pair aborts a transfer that stays below 1 byte per second for the given
        // time, 45 seconds by default. A slow but steady one passes, and is bounded by the
        // transfer timeout instead.
        if (_hints.timeoutInSeconds > 0) {
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(_hints.timeoutInSeconds));
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(_hints.timeoutInSeconds));
        }
        if (_hints.transferTimeoutInSeconds > 0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(_hints.transferTimeoutInSeconds));
        // A stated length past the bound fails before the body; the body itself is counted below.
        if (_maxBytes > 0)
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                             static_cast<curl_off_t>(std::min<uint64_t>(_maxBytes, INT64_MAX)));
        // libcurl takes a plain function pointer, so onBody is static and gets this object back
        // through WRITEDATA.
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DownloadTransfer::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        // Kept so that noteProgress can ask for the content length while the body arrives;
        // finished clears it.
        _easy = easy;
        return true;
    }

    void finished(CURL* easy, CURLcode code, const std::string& errorText) override {
        _easy = nullptr;
        if (code == CURLE_OK && _writeFailed) code = CURLE_WRITE_ERROR;
        // When onBody stops at the bound it returns 0, which libcurl reports as a write error. The
        // flag restores the real cause, so an announced and a counted excess end with the same
        // code.
        if (_tooLarge) code = CURLE_FILESIZE_EXCEEDED;
        if (code == CURLE_OK) {
            if (isFileTask()) {
                // The data is flushed before the rename, so the final name is not given to bytes
                // the system has yet to write out.
                bool ok = fsync(_fd) == 0;
                // close stands first in the condition so that it runs even when fsync failed; the
                // other way round would leak the descriptor. Resetting _fd then keeps discardTemp
                // from closing it a second time.
                ok = close(_fd) == 0 && ok;
                _fd = -1;
                if (ok && rename(_tempPath.c_str(), _finalPath.c_str()) == 0) {
                    // Tells discardTemp that there is no temporary file left to remove.
                    _tempPath.clear();
                } else {
                    discardTemp();
                    _errorCode = DownloadTask::ERROR_FILE_OP_FAILED;
                    _errorText = "cannot store the downloaded file";
                }
            }
        } else {
            discardTemp();
            // The general code, which the write failure branch below replaces with the file error.
            _errorCode = DownloadTask::ERROR_IMPL_INTERNAL;
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            if (code == CURLE_FILESIZE_EXCEEDED) {
                _errorInternal = static_cast<int>(code);
                _errorText = "the download is larger than " + std::to_string(_maxBytes) + " bytes";
            } else if (code == CURLE_HTTP_RETURNED_ERROR && status > 0) {
                // For an HTTP error the internal code is the status itself, such as 404, and not
                // libcurl's number.
                _errorInternal = static_cast<int>(status);
                _errorText = "the server answered with HTTP status " + std::to_string(status);
            } else if (_writeFailed) {
                _errorCode = DownloadTask::ERROR_FILE_OP_FAILED;
                _errorInternal = static_cast<int>(code);
                _errorText = "cannot write the downloaded data";
            } else {
                _errorInternal = static_cast<int>(code);
                _errorText = errorText.empty() ? curl_easy_strerror(code) : errorText;
            }
        }
        // Must stay last: once posted, the engine thread may read the results without a lock, so
        // nothing may change them afterwards.
        postDone();
    }

    // Ends a transfer for which no libcurl result exists. A more precise code left by setup is
    // kept, and _errorInternal stays 0.
    void failedToStart(const std::string& error) override {
        discardTemp();
        if (_errorCode == DownloadTask::ERROR_NO_ERROR) _errorCode = DownloadTask::ERROR_IMPL_INTERNAL;
        _errorText = error;
        postDone();
    }

    int errorCode() const { return _errorCode; }
    int errorInternal() const { return _errorInternal; }
    const std::string& errorText() const { return _errorText; }
    std::vector<unsigned char>& data() { return _data; }

    // Engine thread: the bytes since the last report, and the totals.
    void takeProgress(int64_t* sinceLast, int64_t* total, int64_t* expected) {
        // Reading and resetting under one lock loses no bytes: those arriving later count towards
        // a new report, which noteProgress may post again because the flag is down.
        std::lock_guard<std::mutex> lock(_progressMutex);
        *sinceLast = _sinceLast;
        *total = _total;
        *expected = _expected;
        _sinceLast = 0;
        _progressPosted = false;
    }

private:
    // Runs on the worker thread for each piece of the body. Returning anything but n makes libcurl
    // end the transfer, which is how cancelling, the size bound and a failed write stop it.
    static size_t onBody(char* bytes, size_t size, size_t count, void* self) {
        auto* t = static_cast<DownloadTransfer*>(self);
        size_t n = size * count;
        if (t->cancelled()) return 0;
        // Written as a subtraction so that the sum cannot overflow; the first test keeps maxBytes
        // - n from wrapping. With a bound of 100 and 90 received, 10 more bytes pass (90 > 90 is
        // false) and 20 do not (90 > 80).
        if (t->_maxBytes > 0 && (n > t->_maxBytes || t->_received > t->_maxBytes - n)) {
            t->_tooLarge = true;
            return 0;
        }
        t->_received += n;
        if (t->isFileTask()) {
            size_t written = 0;
            // write may take fewer bytes than asked, so the loop goes on from where it stopped; an
            // interrupted call is simply repeated.
            while (written < n) {
                ssize_t w = write(t->_fd, bytes + written, n - written);
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) {
                    t->_writeFailed = true;
                    return 0;
                }
                written += static_cast<size_t>(w);
            }
        } else {
            t->_data.insert(t->_data.end(), bytes, bytes + n);
        }
        t->noteProgress(static_cast<int64_t>(n));
        return n;
    }

    // Adds a piece to the totals and posts a report unless one is waiting. If pieces of 100 and
    // 200 bytes come before the engine thread gets to it, one report carries 300.
    void noteProgress(int64_t n) {
        curl_off_t expected = -1;
        if (_easy) curl_easy_getinfo(_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        bool post = false;
        {
            std::lock_guard<std::mutex> lock(_progressMutex);
            _sinceLast += n;
            _total += n;
            // libcurl gives -1 for an unknown length; callers see 0.
            _expected = expected > 0 ? static_cast<int64_t>(expected) : 0;
            if (!_progressPosted) {
                _progressPosted = true;
                post = true;
            }
        }
        // The lock is released by now, so even a report run at once could take it in takeProgress
        // without deadlock.
        if (!post) return;
        // One report waits at a time; it carries everything received until it runs.
        std::weak_ptr<Downloader*> token = _token;
        // The lambda shares ownership, so the transfer outlives its removal from _tasks until the
        // report has run.
        std::shared_ptr<DownloadTransfer> self = shared_from_this();
        uint64_t id = _id;
        FrameHost::performInEngineThread([token, self, id]() {
            int64_t sinceLast = 0, total = 0, expected = 0;
            self->takeProgress(&sinceLast, &total, &expected);
            // Locking the token keeps the small pointer object alive, not the downloader; it shows
            // that the destructor has not begun.
            if (auto downloader = token.lock()) (*downloader)->onTransferProgress(id, sinceLast, total, expected);
        });
    }

    void postDone() {
        std::weak_ptr<Downloader*> token = _token;
        std::shared_ptr<DownloadTransfer> self = shared_from_this();
        uint64_t id = _id;
        FrameHost::performInEngineThread([token, self, id]() {
            if (auto downloader = token.lock()) (*downloader)->onTransferDone(id, *self);
        });
    }

    // May be called repeatedly: each half resets its own marker, so a second call finds nothing to
    // close or unlink.
    void discardTemp() {
        if (_fd >= 0) {
            close(_fd);
            _fd = -1;
        }
        if (!_tempPath.empty()) {
            unlink(_tempPath.c_str());
            _tempPath.clear();
        }
    }

    std::weak_ptr<Downloader*> _token;
    uint64_t _id;
    std::shared_ptr<DownloadTask> _task;
    std::string _finalPath;
    std::string _tempPath;
    DownloaderHints _hints;
    int _fd = -1;
    // Borrowed handle, set from the end of setup until finished.
    CURL* _easy = nullptr;
    bool _writeFailed = false;
    // Compared in full by onBody, while setup caps what it gives libcurl at INT64_MAX, since
    // curl_off_t is signed.
    uint64_t _maxBytes = 0;  // 0: no bound
    uint64_t _received = 0;  // worker thread
    bool _tooLarge = false;  // worker thread
    // Body of a data task; stays empty for a file task.
    std::vector<unsigned char> _data;
    int _errorCode = DownloadTask::ERROR_NO_ERROR;
    int _errorInternal = 0;
    std::string _errorText;

    // Guards the four fields below, which both threads touch while the transfer runs.
    std::mutex _progressMutex;
    int64_t _sinceLast = 0;
    int64_t _total = 0;
    int64_t _expected = 0;
    bool _progressPosted = false;
};

Downloader::Downloader() : Downloader(DownloaderHints()) {}

// The token stores this address; copying is deleted, so no second downloader can share it.
Downloader::Downloader(const DownloaderHints& hints) : _hints(hints), _token(std::make_shared<Downloader*>(this)) {
    // Every report goes through the frame loop (a refused task's at once): it is made here, on the
    // engine thread, when it does not run yet, or the reports would be dropped.
    FrameHost::get();
    // Corrected before the worker is built with the count, and getHints shows the corrected
    // values.
    if (_hints.countOfMaxProcessingTasks == 0) _hints.countOfMaxProcessingTasks = 1;
    if (_hints.tempFileNameSuffix.empty()) _hints.tempFileNameSuffix = kDefaultTempSuffix;
    _worker.reset(new CurlWorker(_hints.countOfMaxProcessingTasks));
}

Downloader::~Downloader() {
    // Goes first, so reports already posted find the token expired. The worker is joined before
    // _tasks is cleared, so no thread is still writing into a transfer when the map lets go of it.
    _token.reset();
    onDataTaskSuccess = nullptr;
    onFileTaskSuccess = nullptr;
    onTaskProgress = nullptr;
    onTaskError = nullptr;
    _worker.reset();  // cancels and joins
    _tasks.clear();
}

// Returns the resolved absolute path, or empty when it is refused. With root "/data/app",
// "img/../a.png" gives "/data/app/a.png", while "../x" becomes "/data/x" and is refused.
std::string Downloader::resolveInsideRoot(const std::string& root, const std::string& path) {
    // The checks below read the whole text, the system calls after them only up to a NUL.
    if (root.empty() || path.empty() || holdsNul(root) || holdsNul(path)) return "";
    std::string realRoot = realPath(root);
    if (realRoot.empty()) return "";
    // An absolute path is taken as it is, but has to pass the same prefix test at the end.
    std::string full = path[0] == '/' ? path : realRoot + "/" + path;
    std::vector<std::string> parts;
    if (!splitNormalized(full, &parts) || parts.empty()) return "";
    // The longest part that exists, with its links resolved, then the rest as written.
    size_t existing = parts.size();
    std::string resolved;
    // Drops parts from the end until realpath succeeds. For "/data/app/new/f.png" with only
    // "/data/app" present, it fails with four and three parts, succeeds with two, and "/new/f.png"
    // is added back below.
    while (existing > 0) {
        std::string prefix;
        for (size_t i = 0; i < existing; ++i) prefix += "/" + parts[i];
        resolved = realPath(prefix);
        if (!resolved.empty()) break;
        --existing;
    }
    if (existing == 0) resolved = "/";
    // Emptied so that adding "/" and a part does not give a double slash.
    if (resolved == "/") resolved.clear();
    for (size_t i = existing; i < parts.size(); ++i) resolved += "/" + parts[i];
    // The closing slash keeps "/data/app2/x" from matching the root "/data/app". The size test
    // also refuses the root itself, which is no file to write.
    std::string rootPrefix = realRoot == "/" ? "/" : realRoot + "/";
    if (resolved.size() <= rootPrefix.size() || resolved.compare(0, rootPrefix.size(), rootPrefix) != 0) return "";
    return resolved;
}

// Reports a task that was refused before a transfer existed. It has no entry in _tasks, so
// onTaskError is called from the lambda and not through onTransferDone; the caller still gets a
// task object.
std::shared_ptr<const DownloadTask> Downloader::fail(std::shared_ptr<DownloadTask> task, int code,
                                                     const std::string& text) {
    log("Downloader: %s", text.c_str());
    std::weak_ptr<Downloader*> token = _token;
    FrameHost::performInEngineThread([token, task, code, text]() {
        auto downloader = token.lock();
        if (!downloader) return;
        // Called through a copy, since the callable may replace onTaskError or delete the
        // downloader while it runs.
        auto callback = (*downloader)->onTaskError;
        if (callback) callback(*task, code, 0, text);
    });
    return task;
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadDataTask(const std::string& srcUrl,
                                                                       const std::string& identifier) {
    return createDownloadDataTask(srcUrl, identifier, DownloadLimits());
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadDataTask(const std::string& srcUrl,
                                                                       const std::string& identifier,
                                                                       const DownloadLimits& limits) {
    auto task = std::make_shared<DownloadTask>();
    task->identifier = identifier;
    task->requestURL = srcUrl;
    if (holdsNul(srcUrl)) return fail(task, DownloadTask::ERROR_INVALID_PARAMS, "the URL holds a NUL character");
    if (!isHttpUrl(srcUrl))
        return fail(task, DownloadTask::ERROR_INVALID_PARAMS, "only http and https URLs are downloaded");
    // Ids count up and are not reused, so a late report cannot reach a newer task.
    uint64_t id = _nextId++;
    auto transfer = std::make_shared<DownloadTransfer>(_token, id, task, "", _hints, limits);
    // Entered before the worker gets the transfer, so that its first report finds the id.
    _tasks[id] = transfer;
    _worker->add(transfer);
    return task;
}

// The order matters: the text is checked first, then the path is resolved against the root, and
// folders are made only for a path that passed. The transfer writes to the resolved path, while
// the task keeps the caller's own text.
std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& srcUrl,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier) {
    auto task = std::make_shared<DownloadTask>();
    task->identifier = identifier;
    task->requestURL = srcUrl;
    task->storagePath = storagePath;
    // URL and path reach libcurl and the file system as C strings, which would end at a NUL.
    if (holdsNul(srcUrl)) return fail(task, DownloadTask::ERROR_INVALID_PARAMS, "the URL holds a NUL character");
    if (!isHttpUrl(srcUrl))
        return fail(task, DownloadTask::ERROR_INVALID_PARAMS, "only http and https URLs are downloaded");
    if (holdsNul(storagePath))
        return fail(task, DownloadTask::ERROR_INVALID_PARAMS, "the storage path holds a NUL character");
    std::string root = _storageRoot.empty() ? FileUtils::getInstance()->getWritablePath() : _storageRoot;
    if (root.empty()) return fail(task, DownloadTask::ERROR_INVALID_PARAMS, "there is no writable folder to store in");
    std::string resolved = resolveInsideRoot(root, storagePath);
    if (resolved.empty())
        return fail(task, DownloadTask::ERROR_INVALID_PARAMS, "the storage path lies outside the writable folder");
    // A slash at index 0, as in "/f", means the file sits directly in "/" and needs no folder.
    size_t slash = resolved.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeDirectories(resolved.substr(0, slash)))
        return fail(task, DownloadTask::ERROR_FILE_OP_FAILED, "cannot make the folder of the storage path");
    // The folders just made must still lead inside (nothing swapped a link in meanwhile).
    if (resolveInsideRoot(root, resolved) != resolved)
        return fail(task, DownloadTask::ERROR_INVALID_PARAMS, "the storage path lies outside the writable folder");
    uint64_t id = _nextId++;
    auto transfer = std::make_shared<DownloadTransfer>(_token, id, task, resolved, _hints);
    _tasks[id] = transfer;
    _worker->add(transfer);
    return task;
}

void Downloader::onTransferProgress(uint64_t id, int64_t received, int64_t total, int64_t expected) {
    auto it = _tasks.find(id);
    if (it == _tasks.end() || received <= 0) return;
    // Holds the transfer, and with it the task passed to the callable, even if the callable
    // deletes the downloader.
    std::shared_ptr<DownloadTransfer> transfer = it->second;
    auto callback = onTaskProgress;
    if (callback) callback(transfer->task(), received, total, expected);
}

void Downloader::onTransferDone(uint64_t id, DownloadTransfer& transfer) {
    auto it = _tasks.find(id);
    if (it == _tasks.end()) return;
    std::shared_ptr<DownloadTransfer> keep = it->second;
    // Removed before the callable runs, so getTaskCount no longer counts this task there. No
    // member is used after the callable returns.
    _tasks.erase(it);
    // Copies: a callable may replace the callables or end this downloader.
    if (transfer.errorCode() != DownloadTask::ERROR_NO_ERROR) {
        auto callback = onTaskError;
        if (callback) callback(transfer.task(), transfer.errorCode(), transfer.errorInternal(), transfer.errorText());
    } else if (transfer.isFileTask()) {
        auto callback = onFileTaskSuccess;
        if (callback) callback(transfer.task());
    } else {
        auto callback = onDataTaskSuccess;
        // Passed as a mutable reference, so the callable can move the bytes out instead of copying
        // them.
        if (callback) callback(transfer.task(), transfer.data());
    }
}

}  // namespace network
}  // namespace engine
