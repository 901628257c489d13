#pragma once
#include <string>
#include <vector>

#include "base/Ref.h"
#include "network/HttpRequest.h"

namespace engine {
namespace network {

// What came back for a request. Succeeded means a transfer that ended with a 2xx status; a
// transfer that failed (no connection, refused, TLS, time-out, a response past the client's
// limits) has code -1 and the reason in the error buffer.
class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request) : _request(request) {
        if (_request) _request->retain();
    }
    ~HttpResponse() override {
        if (_request) _request->release();
    }

    HttpRequest* getHttpRequest() const { return _request; }
    bool isSucceed() const { return _succeed; }
    std::vector<char>* getResponseData() { return &_responseData; }
    // Every header line received, status lines included (those of redirects too), as sent.
    std::vector<char>* getResponseHeader() { return &_responseHeader; }
    long getResponseCode() const { return _responseCode; }
    const char* getErrorBuffer() const { return _errorBuffer.c_str(); }
    std::string getResponseDataString() const { return std::string(_responseData.begin(), _responseData.end()); }

    void setSucceed(bool value) { _succeed = value; }
    void setResponseData(std::vector<char> data) { _responseData = std::move(data); }
    void setResponseHeader(std::vector<char> data) { _responseHeader = std::move(data); }
    void setResponseCode(long code) { _responseCode = code; }
    void setErrorBuffer(const std::string& text) { _errorBuffer = text; }

private:
    HttpRequest* _request;
    bool _succeed = false;
    std::vector<char> _responseData;
    std::vector<char> _responseHeader;
    long _responseCode = -1;
    std::string _errorBuffer;
};

}  // namespace network
}  // namespace engine
