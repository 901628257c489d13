/*
 * Sends HTTP requests through a curl worker, collects each response in memory up to fixed limits
 * and delivers it on the engine thread. start copies what the transfer needs out of the request,
 * so the worker thread works on its own data, and retains the request while it is pending. The
 * entry in _pending decides who lets go: complete, cancel or cancelAll removes it and then
 * releases the request, so that happens once per send. A result whose entry is gone is dropped,
 * and a weak token covers results that arrive after the client has ended.
 */
#include "network/HttpClient.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "base/FrameHost.h"
#include "base/Log.h"
#include "network/CurlWorker.h"

namespace engine {
namespace network {

namespace {
HttpClient* g_client = nullptr;
constexpr unsigned kMaxParallel = 8;
constexpr long kMaxRedirects = 10;

// A line break inside a line would end the header early: "A: 1\r\nB: 2" would go out as two
// headers. The explicit length 3 is needed to get the NUL into the searched set.
bool isCleanHeaderLine(const std::string& line) {
    return line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}
}  // namespace

// One request's transfer: a copy of what to send, and what came back. Touched by the worker
// thread until finished(), then by the engine thread.
class HttpTransfer : public CurlTransfer, public std::enable_shared_from_this<HttpTransfer> {
public:
    // Filled on the engine thread in start and owned by the transfer from then on, so later
    // changes to the request or the client do not reach a transfer under way.
    struct Settings {
        uint64_t id;
        std::string url;
        HttpRequest::Type type;
        std::vector<char> body;
        std::vector<std::string> headers;
        std::string caFile;
        long connectTimeout;
        // Given to CURLOPT_TIMEOUT, so it bounds the whole transfer, connecting included, and not
        // a single wait for data. In seconds, as is the connect timeout.
        long readTimeout;
    };
    HttpTransfer(std::weak_ptr<HttpClient*> token, Settings settings)
        : _token(std::move(token)), _settings(std::move(settings)) {}
    // libcurl uses the list without copying it, so it has to last as long as the transfer and is
    // freed here.
    ~HttpTransfer() override {
        if (_headerList) curl_slist_free_all(_headerList);
    }

    bool setup(CURL* easy, std::string* error) override {
        applyCommonOptions(easy, _settings.caFile);
        curl_easy_setopt(easy, CURLOPT_URL, _settings.url.c_str());
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, _settings.connectTimeout);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, _settings.readTimeout);
        // A body announced past the limit is refused before any of it comes.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(HttpClient::kMaxResponseBodyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        switch (_settings.type) {
        case HttpRequest::Type::GET:
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case HttpRequest::Type::POST:
        case HttpRequest::Type::PUT:
            // PUT takes the POST path to send its body from memory; just the method word is
            // replaced.
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            if (_settings.type == HttpRequest::Type::PUT) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
            // A null pointer would make libcurl ask its read callback for the body, and data() of
            // an empty vector may be null. The bytes are not copied, so _settings.body must stay
            // unchanged during the transfer.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, _settings.body.empty() ? "" : _settings.body.data());
            // The stated size lets a body contain NUL bytes; otherwise libcurl would measure it
            // with strlen.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_settings.body.size()));
            break;
        case HttpRequest::Type::DELETE:
            // Sends no body, even if the request carried data.
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
        default:
            *error = "unsupported request type";
            return false;
        }
        // No "Expect: 100-continue" round trip before a body.
        _headerList = curl_slist_append(_headerList, "Expect:");
        for (const std::string& line : _settings.headers) {
            if (!isCleanHeaderLine(line)) {
                log("HttpClient: a header line with CR, LF or NUL is left out");
                continue;
            }
            // curl_slist_append copies the text, so the list does not depend on the strings in
            // _settings.
            _headerList = curl_slist_append(_headerList, line.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, _headerList);
        return true;
    }

    void finished(CURL* easy, CURLcode code, const std::string& errorText) override {
        // Gives a length refused in advance the same error text as a body that take cut off.
        if (code == CURLE_FILESIZE_EXCEEDED) _limitError = overLimit("body is", HttpClient::kMaxResponseBodyBytes);
        // Tested before the code, because a transfer stopped by take comes back as a plain write
        // error; the stored text names the real reason.
        if (!_limitError.empty()) {
            _code = -1;
            _error = _limitError;
            // Swapping with an empty vector frees the memory, which clear() would keep. A response
            // cut off at a limit is not handed on in part.
            std::vector<char>().swap(_responseBody);
            std::vector<char>().swap(_responseHeaders);
        } else if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            // An answer of 404 that ends with CURLE_OK gives code 404, not succeeded, an empty
            // error and its body intact; -1 stands for no status at all.
            _code = status > 0 ? status : -1;
            _succeed = status >= 200 && status < 300;
            if (status <= 0) _error = "no HTTP status";
        } else {
            _code = -1;
            _error = errorText.empty() ? curl_easy_strerror(code) : errorText;
        }
        // Last step, as the engine thread may read and move the results from here on.
        post();
    }

    void failedToStart(const std::string& error) override {
        _code = -1;
        _error = error;
        post();
    }

    bool succeeded() const { return _succeed; }
    long code() const { return _code; }
    std::vector<char>& body() { return _responseBody; }
    std::vector<char>& headers() { return _responseHeaders; }
    const std::string& error() const { return _error; }

private:
    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<HttpTransfer*>(self);
        return t->take(t->_responseBody, data, size * count, HttpClient::kMaxResponseBodyBytes, "body is");
    }
    // With redirects followed, libcurl calls this for the headers of each response on the way, so
    // the buffer and its limit cover them together.
    static size_t onHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<HttpTransfer*>(self);
        return t->take(t->_responseHeaders, data, size * count, HttpClient::kMaxResponseHeaderBytes, "headers are");
    }

    // what: "body is" or "headers are".
    static std::string overLimit(const char* what, size_t limit) {
        return std::string("the response ") + what + " over the limit of " + std::to_string(limit) + " bytes";
    }

    // Appends what came, or ends the transfer (a short count) once it would pass the limit. The
    // buffer never grows past the limit either.
    size_t take(std::vector<char>& into, const char* data, size_t n, size_t limit, const char* what) {
        // Once a limit was passed, later pieces are refused too, so the first error text stands.
        if (cancelled() || !_limitError.empty()) return 0;
        // The buffer holds at most limit bytes, so the subtraction cannot wrap. With a limit of
        // 100 and 90 held, 10 bytes fit and 11 do not.
        if (n > limit - into.size()) {
            _limitError = overLimit(what, limit);
            return 0;
        }
        // Doubles the capacity, but caps it at the limit, where insert alone might go beyond. With
        // a limit of 100, 60 bytes held in a capacity of 60 and 5 more to come, it asks for
        // min(100, max(65, 120)) = 100.
        if (into.size() + n > into.capacity())
            into.reserve(std::min(limit, std::max(into.size() + n, into.capacity() * 2)));
        into.insert(into.end(), data, data + n);
        return n;
    }

    // The lambda shares ownership, so the results survive until complete has moved them out, even
    // if the worker has let go of the transfer.
    void post() {
        std::weak_ptr<HttpClient*> token = _token;
        std::shared_ptr<HttpTransfer> self = shared_from_this();
        uint64_t id = _settings.id;
        FrameHost::performInEngineThread([token, self, id]() {
            if (auto client = token.lock()) (*client)->complete(id, *self);
        });
    }

    std::weak_ptr<HttpClient*> _token;
    Settings _settings;
    curl_slist* _headerList = nullptr;
    std::vector<char> _responseBody;
    std::vector<char> _responseHeaders;
    std::string _limitError;  // set when the response passed a limit
    // Stays -1 unless an HTTP status arrived.
    long _code = -1;
    bool _succeed = false;
    std::string _error;
};

HttpClient* HttpClient::getInstance() {
    if (!g_client) {
        // The static below is set up once, so the handler is registered once even if the client is
        // destroyed and made again. It reads g_client when it runs and so ends whichever client
        // exists then.
        g_client = new HttpClient();
        // Transfers still running at exit would use the TLS library after its own exit handler
        // (registered while the client started it) freed it: the client goes first.
        static const bool stopsAtExit = std::atexit([] { destroyInstance(); }) == 0;
        (void)stopsAtExit;
    }
    return g_client;
}

// The pointer is cleared before the delete, so it does not refer to a client being destroyed.
// Without a client this does nothing.
void HttpClient::destroyInstance() {
    HttpClient* client = g_client;
    g_client = nullptr;
    delete client;
}

HttpClient::HttpClient() : _token(std::make_shared<HttpClient*>(this)), _worker(new CurlWorker(kMaxParallel)) {}

HttpClient::~HttpClient() {
    // Expiring the token first drops results already posted. cancelAll then releases the retained
    // requests, which get no callback, before the worker goes.
    _token.reset();
    cancelAll();
    _worker.reset();
}

void HttpClient::send(HttpRequest* request) { start(request, true); }

void HttpClient::sendImmediate(HttpRequest* request) { start(request, false); }

// Shared path of both send calls, which differ in the flag handed to the worker. The retain here
// is matched by the release of whichever method removes the entry from _pending.
void HttpClient::start(HttpRequest* request, bool serial) {
    if (!request) {
        log("HttpClient: no request to send");
        return;
    }
    request->retain();
    uint64_t id = _nextId++;
    HttpTransfer::Settings settings;
    settings.id = id;
    settings.url = request->getUrl();
    settings.type = request->getRequestType();
    // The data pointer is not read for a size of 0, and the body stays empty.
    if (request->getRequestDataSize() > 0)
        settings.body.assign(request->getRequestData(), request->getRequestData() + request->getRequestDataSize());
    settings.headers = request->getHeaders();
    settings.caFile = _caFile;
    settings.connectTimeout = _connectTimeout;
    settings.readTimeout = _readTimeout;
    auto transfer = std::make_shared<HttpTransfer>(_token, std::move(settings));
    // Stored before the worker gets the transfer, since complete ignores an id it cannot find.
    _pending[id] = Pending{request, transfer};
    _worker->add(transfer, serial);
}

void HttpClient::complete(uint64_t id, HttpTransfer& transfer) {
    auto it = _pending.find(id);
    if (it == _pending.end()) return;  // cancelled
    HttpRequest* request = it->second.request;
    // The pointer was copied out because erasing ends the iterator. Erasing before deliver also
    // means that a cancel from the callback does not find this entry and release the request a
    // second time.
    _pending.erase(it);
    auto* response = new HttpResponse(request);
    response->setSucceed(transfer.succeeded());
    response->setResponseCode(transfer.code());
    response->setResponseData(std::move(transfer.body()));
    response->setResponseHeader(std::move(transfer.headers()));
    response->setErrorBuffer(transfer.error());
    // After this call just the local pointers are used, no member, so the callback may end the
    // client.
    request->deliver(this, response);
    response->release();
    request->release();
}

// The map is keyed by id, so the request is searched for. One entry is removed per call: a request
// sent twice needs two cancels, and which goes first is not defined. No response is delivered for
// it.
void HttpClient::cancel(HttpRequest* request) {
    for (auto it = _pending.begin(); it != _pending.end(); ++it) {
        if (it->second.request != request) continue;
        // Copied because erase destroys the entry, while its transfer and request are still
        // needed.
        Pending p = it->second;
        _pending.erase(it);
        _worker->cancel(p.transfer);
        p.request->release();
        return;
    }
}

void HttpClient::cancelAll() {
    std::unordered_map<uint64_t, Pending> pending;
    // Swapped out first, so whatever a release sets off sees an empty _pending and cannot disturb
    // the loops. The transfers are cancelled before the first request is released.
    pending.swap(_pending);
    for (auto& kv : pending) _worker->cancel(kv.second.transfer);
    for (auto& kv : pending) kv.second.request->release();
}

}  // namespace network
}  // namespace engine
