#pragma once
// The native behind a script XMLHttpRequest: one request at a time over the engine's HTTP client.
#include <jsapi.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace engine {
class Scheduler;
namespace network {
class HttpClient;
class HttpRequest;
class HttpResponse;
}  // namespace network
}  // namespace engine

class MinXmlHttpRequest : public engine::Ref {
public:
    enum class ResponseType { STRING = 0, ARRAY_BUFFER = 1, BLOB = 2, DOCUMENT = 3, JSON = 4 };
    // The handlers, in the order of their reserved slots (after the native's own).
    enum Handler { ONLOADSTART, ONABORT, ONERROR, ONLOAD, ONLOADEND, ONTIMEOUT, ONREADYSTATECHANGE, HANDLER_COUNT };

    MinXmlHttpRequest();
    ~MinXmlHttpRequest() override;

    // Script natives (the object's slots hold the native and the handlers).
    bool open(JSContext* cx, const JS::CallArgs& args);
    bool send(JSContext* cx, const JS::CallArgs& args);
    void abort(JSContext* cx);
    bool addRequestHeader(const std::string& name, const std::string& value);

    void onHttpResponse(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // The request ends without an answer: error flag, status 0, onerror with the error object
    // (code, tag, text), onloadend; the handlers go.
    void failRequest(JSContext* cx, long code, const std::string& tag, const std::string& errorText);
    // The transfer in flight stops and its request lets go of this native, which lives on to the
    // end of the frame.
    void cancelInFlight();
    // The per-frame timeout timer.
    void update(float dt);
    // Drops the handlers without calling any (the object's handler slots are cleared).
    void dropHandlers();
    // Fires a handler with the arguments when the object and the handler are there.
    void fireHandler(JSContext* cx, Handler which, const JS::HandleValueArray& args);
    // Teardown of the script engine: the request in flight goes, nothing is called any more.
    void abandon();

    // The request line of the log: scheme, host, port and path (no user, query or fragment).
    static std::string loggableUrl(const std::string& url);
    // One header line of the response (a status line or "name: value").
    void parseHeaderLine(std::string line);
    // 0 gzip, 1 compress, 2 deflate, 3 br, 4 none or another.
    int contentEncoding() const;

    std::string _url;
    std::string _meth;
    std::vector<char> _body;  // the last response body, followed by one zero byte
    bool _hasBody = false;
    int _readyState = 0;
    int _status = 0;
    std::string _statusText;
    ResponseType _responseType = ResponseType::STRING;
    long long _timeout = 0;
    float _elapsed = 0.0f;
    bool _withCredentials = true;
    bool _errorFlag = false;
    bool _aborted = false;
    std::unordered_map<std::string, std::string> _responseHeaders;
    std::vector<std::pair<std::string, std::string>> _requestHeaders;  // in the order first set
    engine::network::HttpRequest* _request = nullptr;                  // opened, not sent yet (owned)
    engine::network::HttpRequest* _inFlight = nullptr;                 // sent, until its response (retained)
    engine::Scheduler* _scheduler = nullptr;                           // retained
};
