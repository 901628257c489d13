#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace engine {
namespace network {

class HttpClient;
class HttpResponse;

using SEL_HttpResponse = void (Ref::*)(HttpClient* client, HttpResponse* response);
using ccHttpRequestCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

// One HTTP request: what to send and whom to tell. A target given with its member function is held
// (retained) until the response has been delivered to it, so an answer never reaches a freed object.
class HttpRequest : public Ref {
public:
    enum class Type { GET = 0, POST = 1, PUT = 2, DELETE = 3, UNKNOWN = 4 };

    HttpRequest() = default;
    ~HttpRequest() override;

    void setRequestType(Type type) { _requestType = type; }
    Type getRequestType() const { return _requestType; }

    void setUrl(const std::string& url) { _url = url; }
    const char* getUrl() const { return _url.c_str(); }

    // The body, copied (sent for POST and PUT).
    void setRequestData(const char* buffer, size_t len);
    char* getRequestData() { return _requestData.empty() ? nullptr : _requestData.data(); }
    ssize_t getRequestDataSize() const { return static_cast<ssize_t>(_requestData.size()); }

    void setTag(const std::string& tag) { _tag = tag; }
    const char* getTag() const { return _tag.c_str(); }

    // Header lines, each "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    std::vector<std::string> getHeaders() const { return _headers; }

    void setResponseCallback(const ccHttpRequestCallback& callback) { _callback = callback; }
    // The target is retained until the response has been delivered (or the request ends).
    void setResponseCallback(Ref* target, SEL_HttpResponse selector);
    void doSetResponseCallback(Ref* target, SEL_HttpResponse selector) { setResponseCallback(target, selector); }
    Ref* getTarget() const { return _target; }
    SEL_HttpResponse getSelector() const { return _selector; }
    const ccHttpRequestCallback& getCallback() const { return _callback; }

    // Calls whoever waits for the response, once, then lets go of them.
    void deliver(HttpClient* client, HttpResponse* response);
    // Lets go of the target and the callback without calling them.
    void clearResponseCallback();

private:
    Type _requestType = Type::UNKNOWN;
    std::string _url;
    std::vector<char> _requestData;
    std::string _tag;
    std::vector<std::string> _headers;
    ccHttpRequestCallback _callback;
    Ref* _target = nullptr;  // retained
    SEL_HttpResponse _selector = nullptr;
};

}  // namespace network
}  // namespace engine
