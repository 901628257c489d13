#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

namespace engine {
namespace network {

class CurlWorker;
class HttpTransfer;

// Sends requests on a worker thread (libcurl: http and https only, redirects followed, TLS peers
// verified against the system's store or the CA file set here) and delivers each response on the
// engine thread, through the frame loop. The client holds every request until its response has
// been delivered or it is cancelled.
class HttpClient {
public:
    // What one response may bring: a transfer past either fails, its bytes dropped at once (a
    // hostile peer must not fill the memory). Headers count every response of a redirect chain;
    // real ones stay far below.
    static constexpr size_t kMaxResponseBodyBytes = 256u * 1024 * 1024;
    static constexpr size_t kMaxResponseHeaderBytes = 256u * 1024;
    // The time-outs where none is set, in seconds.
    static constexpr int kDefaultConnectTimeout = 30;
    static constexpr int kDefaultReadTimeout = 60;

    static HttpClient* getInstance();
    // Cancels everything (no callback runs after) and frees the client.
    static void destroyInstance();

    // The CA file that server certificates must chain to; empty: the system's store.
    void setSSLVerification(const std::string& caFile) { _caFile = caFile; }
    const std::string& getSSLVerification() const { return _caFile; }
    // 0 or less: the default. Every transfer has a limit, so a peer that never ends holds nothing for ever.
    void setTimeoutForConnect(int seconds) { _connectTimeout = seconds > 0 ? seconds : kDefaultConnectTimeout; }
    int getTimeoutForConnect() const { return _connectTimeout; }
    // Longest time a whole transfer may take, in seconds; 0 or less: the default.
    void setTimeoutForRead(int seconds) { _readTimeout = seconds > 0 ? seconds : kDefaultReadTimeout; }
    int getTimeoutForRead() const { return _readTimeout; }

    // Requests sent with send() run one after the other; sendImmediate() starts at once.
    void send(HttpRequest* request);
    void sendImmediate(HttpRequest* request);
    // The response of the request is never delivered; its transfer stops and the client lets go of it.
    void cancel(HttpRequest* request);
    void cancelAll();
    size_t getPendingCount() const { return _pending.size(); }

    // Engine thread: a transfer ended (called through the frame loop).
    void complete(uint64_t id, HttpTransfer& transfer);

private:
    HttpClient();
    ~HttpClient();
    void start(HttpRequest* request, bool serial);

    struct Pending {
        HttpRequest* request;  // retained
        std::shared_ptr<HttpTransfer> transfer;
    };
    std::shared_ptr<HttpClient*> _token;  // transfers deliver only while it lives
    std::unique_ptr<CurlWorker> _worker;
    std::unordered_map<uint64_t, Pending> _pending;
    uint64_t _nextId = 1;
    std::string _caFile;
    int _connectTimeout = kDefaultConnectTimeout;
    int _readTimeout = kDefaultReadTimeout;
};

}  // namespace network
}  // namespace engine
