/*
 * Runs HTTP transfers on one background thread around a libcurl multi handle. Callers put
 * transfers into a locked queue and wake the thread, which moves them to its own list, starts as
 * many as the limits allow, drives them, reports the finished ones and sleeps until a wake-up or a
 * timeout. The easy handles and the lists of active and waiting entries belong to that thread
 * alone, so the mutex guards just the hand-over queue and the start and stop flags.
 */
#include "network/CurlWorker.h"

#include <strings.h>

#include <algorithm>

#include "base/Log.h"

namespace engine {
namespace network {

namespace {
std::once_flag g_curlInit;

// With nothing running the thread sleeps until work comes (wake()); a running transfer is looked
// at least this often for cancellation.
constexpr int kIdlePollMs = 60000;
constexpr int kBusyPollMs = 200;
}  // namespace

bool isHttpUrl(const std::string& url) {
    return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}

// A non-zero result makes libcurl abort the transfer; run() then sees the cancelled flag and does
// not call finished().
int CurlTransfer::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<CurlTransfer*>(self)->cancelled() ? 1 : 0;
}

// The handle keeps raw pointers to this object, which the entry's shared_ptr holds while the
// transfer is active.
void CurlTransfer::applyCommonOptions(CURL* easy, const std::string& caFile) {
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, _errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
    // Progress is off by default in libcurl, and without this line onProgress would not be called.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
}

// A limit of 0 would let nothing start, so it becomes 1. The global libcurl setup runs once for
// the process, however many workers there are.
CurlWorker::CurlWorker(unsigned maxActive) : _maxActive(std::max(1u, maxActive)) {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _multi = curl_multi_init();
    if (!_multi) log("network: cannot make a transfer handle; requests will fail");
}

CurlWorker::~CurlWorker() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
        for (Entry& e : _waiting) e.transfer->cancel();
    }
    // Without the wake-up an idle thread could hold the join for up to a minute. The multi handle
    // goes last because the thread uses it until it ends. Destroying the worker from one of its
    // own callbacks would make the thread join itself.
    wake();
    if (_thread.joinable()) _thread.join();
    if (_multi) curl_multi_cleanup(_multi);
}

void CurlWorker::wake() {
    // A wake-up sent while the thread is not polling is kept by libcurl and ends the next poll at
    // once, so none is lost.
    if (_multi) curl_multi_wakeup(_multi);
}

void CurlWorker::add(std::shared_ptr<CurlTransfer> transfer, bool serial) {
    if (!transfer) return;
    if (!_multi) {
        // Without a multi handle the thread is never started, so this report comes on the caller's
        // thread, before add() returns.
        transfer->failedToStart("network is not available");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_stop) return;
        Entry e;
        e.transfer = std::move(transfer);
        e.serial = serial;
        _waiting.push_back(std::move(e));
        // The thread starts with the first transfer; the flag is tested under the lock, so two
        // callers cannot both start it.
        if (!_started) {
            _started = true;
            _thread = std::thread([this] { run(); });
        }
    }
    wake();
}

void CurlWorker::cancel(const std::shared_ptr<CurlTransfer>& transfer) {
    if (!transfer) return;
    transfer->cancel();
    wake();
}

void CurlWorker::cancelAll() {
    std::lock_guard<std::mutex> lock(_mutex);
    for (Entry& e : _waiting) e.transfer->cancel();
    _waiting.clear();
    // Running ones see the flag at their next callback; the thread drops them on its next turn.
    _cancelAllGeneration.fetch_add(1);
    wake();
}

void CurlWorker::run() {
    std::vector<Entry> active;
    std::deque<Entry> waiting;
    unsigned long seenGeneration = _cancelAllGeneration.load();
    while (true) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_stop) break;
            // Entries move to a list of the thread's own, so setup() and finished() run without
            // the lock and may call add().
            while (!_waiting.empty()) {
                waiting.push_back(std::move(_waiting.front()));
                _waiting.pop_front();
            }
        }
        unsigned long generation = _cancelAllGeneration.load();
        if (generation != seenGeneration) {
            seenGeneration = generation;
            for (Entry& e : active) e.transfer->cancel();
        }

        // Cancelled transfers go without a word.
        for (size_t i = 0; i < active.size();) {
            if (active[i].transfer->cancelled()) {
                curl_multi_remove_handle(_multi, active[i].easy);
                curl_easy_cleanup(active[i].easy);
                active.erase(active.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }

        bool serialRunning = std::any_of(active.begin(), active.end(), [](const Entry& e) { return e.serial; });
        for (auto it = waiting.begin(); it != waiting.end() && active.size() < _maxActive;) {
            if (it->transfer->cancelled()) {
                it = waiting.erase(it);
                continue;
            }
            // A blocked serial entry is passed over, not waited for, so later ordinary transfers
            // can start before it.
            if (it->serial && serialRunning) {
                ++it;
                continue;
            }
            CURL* easy = curl_easy_init();
            std::string error;
            if (!easy || !it->transfer->setup(easy, &error) || curl_multi_add_handle(_multi, easy) != CURLM_OK) {
                if (easy) curl_easy_cleanup(easy);
                it->transfer->failedToStart(error.empty() ? "the transfer cannot start" : error);
                it = waiting.erase(it);
                continue;
            }
            it->easy = easy;
            // Set within the pass, or two serial entries could start in the same turn.
            if (it->serial) serialRunning = true;
            active.push_back(std::move(*it));
            it = waiting.erase(it);
        }
        _activeCount.store(active.size() + waiting.size());

        int running = 0;
        curl_multi_perform(_multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Both values are copied out first, because the message is no longer valid once its
            // handle is removed.
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            auto it = std::find_if(active.begin(), active.end(), [easy](const Entry& e) { return e.easy == easy; });
            curl_multi_remove_handle(_multi, easy);
            if (it != active.end()) {
                std::shared_ptr<CurlTransfer> transfer = std::move(it->transfer);
                active.erase(it);
                // The handle is freed after this call, so finished() can still query it, for
                // instance for the response code.
                if (!transfer->cancelled()) transfer->finished(easy, code, transfer->errorBuffer());
            }
            curl_easy_cleanup(easy);
        }
        _activeCount.store(active.size() + waiting.size());
        // Finished transfers may let waiting ones start: go round at once.
        serialRunning = std::any_of(active.begin(), active.end(), [](const Entry& e) { return e.serial; });
        bool startable = active.size() < _maxActive &&
                         std::any_of(waiting.begin(), waiting.end(),
                                     [serialRunning](const Entry& e) { return !e.serial || !serialRunning; });
        // With a limit of 2, one serial transfer running and another waiting, nothing is startable
        // and the thread sleeps; once the first ends, it goes round without a pause.
        if (!startable) curl_multi_poll(_multi, nullptr, 0, active.empty() ? kIdlePollMs : kBusyPollMs, nullptr);
    }
    // On stop, running transfers are dropped without a call to finished().
    for (Entry& e : active) {
        curl_multi_remove_handle(_multi, e.easy);
        curl_easy_cleanup(e.easy);
    }
    _activeCount.store(0);
}

}  // namespace network
}  // namespace engine
