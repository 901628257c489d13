/*
 * Keeps the retain count of a request's target in step with its callback slots: setting a target
 * retains it, while delivering, clearing or destroying the request empties the slots and releases
 * it.
 */
#include "network/HttpRequest.h"

namespace engine {
namespace network {

HttpRequest::~HttpRequest() { clearResponseCallback(); }

void HttpRequest::setRequestData(const char* buffer, size_t len) {
    if (!buffer) len = 0;
    _requestData.assign(buffer, buffer + len);
}

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector) {
    // Retained before the old target is released, so setting the same target again cannot free it
    // in between.
    if (target) target->retain();
    if (_target) _target->release();
    _target = target;
    _selector = selector;
}

void HttpRequest::deliver(HttpClient* client, HttpResponse* response) {
    // Taken out first: the call may end the target, set a new callback or end this request's owner.
    Ref* target = _target;
    SEL_HttpResponse selector = _selector;
    ccHttpRequestCallback callback = std::move(_callback);
    _target = nullptr;
    _selector = nullptr;
    _callback = nullptr;
    // The calls below may drop the last other reference to this request; this one keeps it alive
    // until they return.
    retain();
    if (callback) callback(client, response);
    if (target && selector) (target->*selector)(client, response);
    if (target) target->release();
    release();
}

void HttpRequest::clearResponseCallback() {
    Ref* target = _target;
    _target = nullptr;
    _selector = nullptr;
    _callback = nullptr;
    if (target) target->release();
}

}  // namespace network
}  // namespace engine
