#pragma once
// One thread that runs libcurl transfers side by side (a multi handle, so connections to the same
// peer are reused). The HTTP client and each downloader own one. Transfers are set up, run and
// finished on that thread; their owners hand results to the engine thread themselves.
#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace network {

// Only http and https, for every request and every redirect it follows.
constexpr const char* kAllowedProtocols = "http,https";

// True for an http:// or https:// URL (letter case of the scheme ignored).
bool isHttpUrl(const std::string& url);

class CurlTransfer {
public:
    virtual ~CurlTransfer() = default;

    // Worker thread: sets the easy handle up (URL, options, callbacks). False fails the transfer at
    // once with the given text; finished() is not called then, failedToStart() is.
    virtual bool setup(CURL* easy, std::string* error) = 0;
    // Worker thread: the transfer ended (code CURLE_OK or its error; errorText may be empty).
    virtual void finished(CURL* easy, CURLcode code, const std::string& errorText) = 0;
    virtual void failedToStart(const std::string& error) = 0;

    // Any thread: the transfer stops at its next callback and reports nothing more.
    void cancel() { _cancelled.store(true); }
    bool cancelled() const { return _cancelled.load(); }

    // Fills what every transfer wants: abort on cancel, no signals, the error buffer, the allowed
    // protocols and TLS verification (the CA file when one is given, else the system's store).
    void applyCommonOptions(CURL* easy, const std::string& caFile);
    const char* errorBuffer() const { return _errorBuffer; }

private:
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    std::atomic<bool> _cancelled{false};
    char _errorBuffer[CURL_ERROR_SIZE] = {};
};

class CurlWorker {
public:
    explicit CurlWorker(unsigned maxActive);
    // Cancels every transfer and joins the thread; nothing is reported after.
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    // Any thread. A serial transfer waits until no other serial transfer runs.
    void add(std::shared_ptr<CurlTransfer> transfer, bool serial = false);
    void cancel(const std::shared_ptr<CurlTransfer>& transfer);
    void cancelAll();
    size_t activeCount() const { return _activeCount.load(); }

private:
    struct Entry {
        std::shared_ptr<CurlTransfer> transfer;
        bool serial = false;
        CURL* easy = nullptr;
    };
    void run();
    void wake();

    CURLM* _multi = nullptr;
    unsigned _maxActive;
    std::mutex _mutex;
    std::deque<Entry> _waiting;  // under _mutex
    bool _stop = false;          // under _mutex
    bool _started = false;       // under _mutex
    std::atomic<size_t> _activeCount{0};
    std::atomic<unsigned long> _cancelAllGeneration{0};
    std::thread _thread;
};

}  // namespace network
}  // namespace engine
