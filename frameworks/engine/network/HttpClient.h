#pragma once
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
    static HttpClient* getInstance();
    // Cancels everything (no callback runs after) and frees the client.
    static void destroyInstance();

    // The CA file that server certificates must chain to; empty: the system's store.
    void setSSLVerification(const std::string& caFile) { _caFile = caFile; }
    const std::string& getSSLVerification() const { return _caFile; }
    void setTimeoutForConnect(int seconds) { _connectTimeout = seconds < 0 ? 0 : seconds; }
    int getTimeoutForConnect() const { return _connectTimeout; }
    // Longest time a whole transfer may take, in seconds; 0: no limit.
    void setTimeoutForRead(int seconds) { _readTimeout = seconds < 0 ? 0 : seconds; }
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
    int _connectTimeout = 30;
    int _readTimeout = 60;
};

}  // namespace network
}  // namespace engine
