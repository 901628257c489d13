#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
namespace network {

class CurlWorker;
class DownloadTransfer;

struct DownloaderHints {
    uint32_t countOfMaxProcessingTasks = 6;
    // Longest wait for a connection, and longest time without a byte, in seconds; 0: none.
    uint32_t timeoutInSeconds = 45;
    // Longest a whole transfer may take, however steadily its bytes come, in seconds; 0: none.
    // A server that dribbles a byte now and then would otherwise hold a task for ever.
    uint32_t transferTimeoutInSeconds = 3600;
    // A file task writes to its path with this suffix and renames when it is complete (empty: ".tmp").
    std::string tempFileNameSuffix = ".tmp";
    // The CA file that a server's certificate must chain to; empty: the system's store.
    std::string caFilePath;
};

// The internal error code of a task whose body went past its DownloadLimits::maxBytes (libcurl's
// CURLE_FILESIZE_EXCEEDED).
constexpr int kDownloadTooLargeCode = 63;

// Bounds of one task beyond the downloader's hints (0: the hints' own).
struct DownloadLimits {
    // The most bytes the body may have: a transfer that goes past it stops at once and fails
    // (internal code kDownloadTooLargeCode), whether or not the server said its length.
    uint64_t maxBytes = 0;
    // Longest the whole transfer may take, in seconds (instead of transferTimeoutInSeconds).
    uint32_t transferTimeoutInSeconds = 0;
};

class DownloadTask {
public:
    static const int ERROR_NO_ERROR = 0;
    static const int ERROR_INVALID_PARAMS = -1;
    static const int ERROR_FILE_OP_FAILED = -2;
    static const int ERROR_IMPL_INTERNAL = -3;

    std::string identifier;
    std::string requestURL;
    std::string storagePath;  // empty for a data task
};

// Downloads files and data over http and https on a worker thread and reports on the engine thread.
// A file task's path must lie inside the writable folder (after resolving ".." and links); the data
// goes to the path with the temporary suffix and takes the final name only when it is complete.
// Deleting the downloader cancels its tasks: no callable runs after.
class Downloader {
public:
    Downloader();
    explicit Downloader(const DownloaderHints& hints);
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // A data task's bytes.
    std::function<void(const DownloadTask& task, std::vector<unsigned char>& data)> onDataTaskSuccess;
    std::function<void(const DownloadTask& task)> onFileTaskSuccess;
    // Bytes of this report, bytes so far, bytes expected (0 when the server did not say).
    std::function<void(const DownloadTask& task, int64_t bytesReceived, int64_t totalBytesReceived,
                       int64_t totalBytesExpected)>
        onTaskProgress;
    // The error code (DownloadTask::ERROR_...), the transfer's own code (the HTTP status for an HTTP
    // error, else the libcurl code) and a text.
    std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal, const std::string& errorStr)>
        onTaskError;

    void setOnFileTaskSuccess(const std::function<void(const DownloadTask&)>& callback) {
        onFileTaskSuccess = callback;
    }
    void setOnTaskProgress(const std::function<void(const DownloadTask&, int64_t, int64_t, int64_t)>& callback) {
        onTaskProgress = callback;
    }
    void setOnTaskError(const std::function<void(const DownloadTask&, int, int, const std::string&)>& callback) {
        onTaskError = callback;
    }

    std::shared_ptr<const DownloadTask> createDownloadDataTask(const std::string& srcUrl,
                                                               const std::string& identifier = "");
    std::shared_ptr<const DownloadTask> createDownloadDataTask(const std::string& srcUrl, const std::string& identifier,
                                                               const DownloadLimits& limits);
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& srcUrl,
                                                               const std::string& storagePath,
                                                               const std::string& identifier = "");

    const DownloaderHints& getHints() const { return _hints; }
    size_t getTaskCount() const { return _tasks.size(); }

    // The storage root of file tasks: the writable folder, unless set here.
    void setStorageRoot(const std::string& root) { _storageRoot = root; }
    // The path a file task would write to, when it lies inside the root (made absolute, without "."
    // and "..", links resolved as far as they exist); empty when it leaves it.
    static std::string resolveInsideRoot(const std::string& root, const std::string& path);

    // Engine thread, through the frame loop.
    void onTransferProgress(uint64_t id, int64_t received, int64_t total, int64_t expected);
    void onTransferDone(uint64_t id, DownloadTransfer& transfer);

private:
    std::shared_ptr<const DownloadTask> fail(std::shared_ptr<DownloadTask> task, int code, const std::string& text);

    DownloaderHints _hints;
    std::string _storageRoot;
    std::shared_ptr<Downloader*> _token;  // transfers report only while it lives
    std::unique_ptr<CurlWorker> _worker;
    std::unordered_map<uint64_t, std::shared_ptr<DownloadTransfer>> _tasks;
    uint64_t _nextId = 1;
};

}  // namespace network
}  // namespace engine
