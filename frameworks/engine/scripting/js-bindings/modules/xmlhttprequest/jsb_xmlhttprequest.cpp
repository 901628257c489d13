// XMLHttpRequest on the global object: a browser-style request over the engine's HTTP client.
#include "jsb_xmlhttprequest.h"

#include <js/ArrayBuffer.h>
#include <js/CallAndConstruct.h>
#include <js/CharacterEncoding.h>
#include <js/Conversions.h>
#include <js/JSON.h>
#include <js/Object.h>
#include <js/experimental/TypedData.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "2d/Director.h"
#include "ScriptingCore.h"
#include "base/Scheduler.h"
#include "base/StringUtils.h"
#include "js_manual_conversions.h"
#include "jsb_finalize_hooks.h"
#include "jsb_module_registers.h"
#include "jsb_proxy_registry.h"
#include "network/HttpClient.h"
#include "network/ZipUtils.h"

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

namespace {

// Layout of the script object's reserved slots: the native pointer first, then one slot per
// handler at kFirstHandlerSlot plus its Handler value, so handler number 2 sits in slot 3.
constexpr uint32_t kNativeSlot = 0;
constexpr uint32_t kFirstHandlerSlot = 1;
constexpr const char* kUpdateKey = "XMLHttpRequest.timeout";

const JSClass kXhrClass = {"XMLHttpRequest",
                           JSCLASS_HAS_RESERVED_SLOTS(kFirstHandlerSlot + MinXmlHttpRequest::HANDLER_COUNT), nullptr};

JS::PersistentRooted<JSObject*>* g_prototype = nullptr;
// Every native between its constructor and its destructor; tearDown walks this set.
std::unordered_set<MinXmlHttpRequest*> g_live;

// Indexed by the Handler value in getHandler and setHandler for their error messages, so the order
// here has to match the enum.
const char* const kHandlerNames[] = {"onloadstart", "onabort",   "onerror",           "onload",
                                     "onloadend",   "ontimeout", "onreadystatechange"};

// The object bound to the native, or null once there is no proxy. The pointer is not rooted: a
// caller that goes on to allocate or run script has to root it first, as fireHandler does.
JSObject* scriptObjectOf(MinXmlHttpRequest* native) {
    JSNativeProxy* proxy = proxyForRef(native);
    return proxy ? proxy->obj.get() : nullptr;
}

// The context and global of the running script engine, for calls that come from the engine.
struct EngineCall {
    JSContext* cx = nullptr;
    JSObject* global = nullptr;
    EngineCall() {
        ScriptingCore* core = ScriptingCore::instance();
        if (core && core->isVMReady()) {
            cx = core->scriptContext();
            global = core->globalObject();
        }
    }
    // False when there is no engine, its VM is not ready or it has no global. Callers test this
    // before they enter a realm.
    explicit operator bool() const { return cx && global; }
};

// Accepts each method all in lower case or all in upper case; "Get" or "PATCH" gives UNKNOWN.
HttpRequest::Type requestTypeOf(const std::string& method) {
    if (method == "get" || method == "GET") return HttpRequest::Type::GET;
    if (method == "post" || method == "POST") return HttpRequest::Type::POST;
    if (method == "put" || method == "PUT") return HttpRequest::Type::PUT;
    if (method == "delete" || method == "DELETE") return HttpRequest::Type::DELETE;
    return HttpRequest::Type::UNKNOWN;
}

bool hasLineBreakOrNul(const std::string& text) {
    // The explicit length 3 takes the zero character into the set; built from the bare literal,
    // the string would end before it.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// Makes text fit for one log line: control characters and DEL become '?'. The unsigned cast keeps
// bytes from 0x80 up, as found in UTF-8, from counting as negative and being replaced.
std::string printable(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

// ToString of a value, as UTF-8 (all of it: a zero character stays in the text).
bool toUtf8(JSContext* cx, JS::HandleValue v, std::string* out) {
    // A string is taken as it is. Other values go through JS::ToString, which can run the script's
    // own toString and fail; the result is then false.
    JS::RootedString str(cx, v.isString() ? v.toString() : JS::ToString(cx, v));
    if (!str) return false;
    JSLinearString* linear = JS_EnsureLinearString(cx, str);
    if (!linear) return false;
    // The UTF-8 length is measured first, so the buffer fits the whole text. The encoder works on
    // a linear string, hence the step before.
    out->resize(JS::GetDeflatedUTF8StringLength(linear));
    size_t written = JS::DeflateStringToUTF8Buffer(linear, mozilla::Span<char>(&(*out)[0], out->size()));
    out->resize(written);
    return true;
}

MinXmlHttpRequest* nativeOfThis(JSContext* cx, const JS::CallArgs& args) {
    if (!args.thisv().isObject()) return nullptr;
    JSObject* obj = &args.thisv().toObject();
    if (JS::GetClass(obj) != &kXhrClass) return nullptr;
    // Null when the slot has been cleared, which the native's destructor does. A script that keeps
    // the object longer than its native then gets an error, not a dangling pointer.
    return JS::GetMaybePtrFromReservedSlot<MinXmlHttpRequest>(obj, kNativeSlot);
}

}  // namespace

// ---- the native ----

MinXmlHttpRequest::MinXmlHttpRequest() {
    // _request is the request being prepared: open replaces it and send hands it over. _inFlight
    // is the one that has been sent. Each holds a reference of its own, which the destructor
    // releases.
    _request = new HttpRequest();
    _scheduler = engine::Director::getInstance()->getScheduler();
    // Retained because the destructor still has to unschedule the timer on it.
    _scheduler->retain();
    g_live.insert(this);
}

MinXmlHttpRequest::~MinXmlHttpRequest() {
    g_live.erase(this);
    // Needs the proxy to find the script object, as does the clearing of the native slot below it.
    dropHandlers();
    // The script object forgets its native.
    if (JSObject* obj = scriptObjectOf(this)) JS::SetReservedSlot(obj, kNativeSlot, JS::UndefinedValue());
    // The scheduled callback captures a bare `this`, so it must not stay with the scheduler once
    // the native is gone.
    _scheduler->unscheduleAllForTarget(this);
    _scheduler->release();
    if (_request) _request->release();
    if (_inFlight) _inFlight->release();
}

std::string MinXmlHttpRequest::loggableUrl(const std::string& url) {
    std::string rest = url;
    std::string scheme;
    size_t schemeEnd = rest.find("://");
    if (schemeEnd != std::string::npos && rest.find_first_of("/?#") > schemeEnd) {
        scheme = rest.substr(0, schemeEnd + 3);
        rest = rest.substr(schemeEnd + 3);
        size_t authorityEnd = rest.find_first_of("/?#");
        std::string authority = rest.substr(0, authorityEnd);
        // The last '@' ends the user info, so one inside a password does not leave the rest of it
        // behind. The authority was cut off first, so an '@' in the path is left alone.
        size_t at = authority.rfind('@');
        if (at != std::string::npos) authority = authority.substr(at + 1);
        rest = authority + (authorityEnd == std::string::npos ? "" : rest.substr(authorityEnd));
    }
    size_t cut = rest.find_first_of("?#");
    if (cut != std::string::npos) rest.resize(cut);
    return printable(scheme + rest);
}

// Prepares a request without sending it. Both arguments are converted before any member changes,
// so a failing conversion leaves the earlier state as it was.
bool MinXmlHttpRequest::open(JSContext* cx, const JS::CallArgs& args) {
    if (args.length() < 2) {
        JS_ReportErrorUTF8(cx, "invalid call: %s", "MinXmlHttpRequest::open");
        return false;
    }
    std::string method, url;
    if (!toUtf8(cx, args[0], &method) || !toUtf8(cx, args[1], &url)) return false;
    if (args.length() > 2) (void)JS::ToBoolean(args[2]);  // every request is asynchronous
    _url = url;
    _meth = method;
    _readyState = 1;
    // A URL ending in ".json" switches the response type to JSON: "a.json" does, but "a.json?v=1"
    // and the bare ".json" do not. A script that wants another type sets responseType after open.
    if (_url.size() > 5 && _url.compare(_url.size() - 5, 5, ".json") == 0) _responseType = ResponseType::JSON;
    // A request still in flight is dropped: its answer must not be taken for the next one's. This
    // native lives on to the end of the frame whatever held it.
    if (_inFlight) {
        // Stops the old request's timer too, or it would go on counting against the new request.
        _scheduler->unscheduleAllForTarget(this);
        cancelInFlight();
    }
    // Each open makes the request that the next send hands over.
    if (_request) _request->release();
    _request = new HttpRequest();
    _request->setRequestType(requestTypeOf(method));
    _request->setUrl(_url);
    // The method and the URL come from the script, so both go through printable, the URL after its
    // private parts have been cut.
    printf("[XMLHttpRequest] %s %s\n", printable(method).c_str(), loggableUrl(url).c_str());
    fflush(stdout);
    _readyState = 1;
    _status = 0;
    // Clears the mark of an earlier abort; onHttpResponse would otherwise discard the answer to
    // the new request.
    _aborted = false;
    return true;
}

bool MinXmlHttpRequest::addRequestHeader(const std::string& name, const std::string& value) {
    // A line break would let the value write headers (or a body) of its own.
    if (name.empty() || hasLineBreakOrNul(name) || hasLineBreakOrNul(value)) return false;
    // A name given again extends the existing value: "a" and then "b" gives "a,b". Names are
    // compared exactly, so "Accept" and "accept" stay two headers.
    for (auto& h : _requestHeaders) {
        if (h.first == name) {
            h.second += "," + value;
            return true;
        }
    }
    _requestHeaders.emplace_back(name, value);
    return true;
}

// Reads the body, attaches body and headers to the prepared request, hands it to the HTTP client
// and starts the timer if a timeout is set. It returns without waiting; the outcome arrives in
// onHttpResponse or update.
bool MinXmlHttpRequest::send(JSContext* cx, const JS::CallArgs& args) {
    if (!_request) {
        // Sent already: the next request needs its own open.
        JS_ReportErrorUTF8(cx, "invalid call: %s", "MinXmlHttpRequest::send");
        return false;
    }
    _responseHeaders.clear();
    _errorFlag = false;

    std::vector<char> body;
    if (args.length() == 1) {
        JS::HandleValue v = args[0];
        if (v.isString()) {
            JSUtf8String text(v, cx);
            if (!text.hasText()) return false;
            body.assign(text.c_str(), text.c_str() + strlen(text.c_str()));
        } else if (v.isObject()) {
            JS::RootedObject obj(cx, &v.toObject());
            if (JS::IsArrayBufferObject(obj)) {
                size_t length = 0;
                bool shared = false;
                uint8_t* data = nullptr;
                JS::GetArrayBufferLengthAndData(obj, &length, &shared, &data);
                if (data && length) body.assign(data, data + length);
            } else if (JS_IsArrayBufferViewObject(obj)) {
                JS::AutoCheckCannotGC nogc;
                bool shared = false;
                auto* data = static_cast<uint8_t*>(JS_GetArrayBufferViewData(obj, &shared, nogc));
                // Bytes, not elements, and just the part of the buffer that the view covers. The
                // data is copied into `body`, so the script may change its buffer after send.
                size_t length = JS_GetArrayBufferViewByteLength(obj);
                if (data && length) body.assign(data, data + length);
            } else {
                return false;
            }
        } else if (!v.isNullOrUndefined()) {
            return false;
        }
    }
    // For other methods a body is read and checked but not attached to the request.
    if (!body.empty() && (_meth == "post" || _meth == "POST" || _meth == "put" || _meth == "PUT"))
        _request->setRequestData(body.data(), body.size());

    std::vector<std::string> headers;
    for (const auto& h : _requestHeaders) headers.push_back(h.first + ": " + h.second);
    if (!headers.empty()) _request->setHeaders(headers);

    // The request holds this native until its response has come.
    HttpRequest* request = _request;
    // Ownership passes from _request to _inFlight. The null makes a second send without a new open
    // fail at the top of this method.
    _request = nullptr;
    request->setResponseCallback(this,
                                 static_cast<engine::network::SEL_HttpResponse>(&MinXmlHttpRequest::onHttpResponse));
    if (_inFlight) _inFlight->release();
    _inFlight = request;  // keeps our reference
    HttpClient::getInstance()->sendImmediate(request);

    fireHandler(cx, ONLOADSTART, JS::HandleValueArray::empty());
    // Tested after onloadstart has run, so a timeout set in that handler still takes effect.
    if (_timeout != 0) {
        _elapsed = 0.0f;
        // The timer repeats, and update adds up the time itself until the timeout is reached. It
        // runs until one of the unscheduleAllForTarget calls removes it.
        _scheduler->schedule([this](float dt) { update(dt); }, this, 0.0f, false, kUpdateKey);
    }
    return true;
}

// Marks the request as aborted but leaves the transfer running: onHttpResponse sees the marks and
// discards the answer, and a new open cancels whatever is still in flight. Handlers are dropped
// here only if onabort is set.
void MinXmlHttpRequest::abort(JSContext* cx) {
    _aborted = true;
    _readyState = 0;
    JSObject* obj = scriptObjectOf(this);
    if (obj && !JS::GetReservedSlot(obj, kFirstHandlerSlot + ONABORT).isUndefined()) {
        fireHandler(cx, ONABORT, JS::HandleValueArray::empty());
        dropHandlers();
    }
}

// Calls one handler if there is one. The object and the handler are rooted, since the call can
// collect garbage, and `this` is undefined in the handler. Without a script object or a handler
// nothing happens, so callers need not check first.
void MinXmlHttpRequest::fireHandler(JSContext* cx, Handler which, const JS::HandleValueArray& args) {
    JSObject* o = scriptObjectOf(this);
    if (!cx || !o) return;
    JS::RootedObject obj(cx, o);
    JS::RootedValue handler(cx, JS::GetReservedSlot(obj, kFirstHandlerSlot + which));
    if (!handler.isObject()) return;
    JSAutoRealm realm(cx, obj);
    JS::RootedValue rval(cx);
    retain();  // a handler may release the last other reference
    if (!JS::Call(cx, JS::UndefinedHandleValue, handler, args, &rval)) {
        // A handler's error goes to the script log; it does not reach the next script call.
        ScriptingCore::instance()->reportPendingException(cx);
    }
    release();
}

// Clears every handler slot, so closures that refer back to the request can be collected. A script
// that uses the object again has to set its handlers again.
void MinXmlHttpRequest::dropHandlers() {
    JSObject* obj = scriptObjectOf(this);
    if (!obj) return;
    for (int i = 0; i < HANDLER_COUNT; ++i) JS::SetReservedSlot(obj, kFirstHandlerSlot + i, JS::UndefinedValue());
}

void MinXmlHttpRequest::cancelInFlight() {
    HttpRequest* request = _inFlight;
    if (!request) return;
    // Cleared before the cancel: onHttpResponse compares a response's request with _inFlight, so
    // one that still arrives for this request no longer matches and is ignored.
    _inFlight = nullptr;
    // The request holds a reference to this native, and releasing it could drop the last one. The
    // retain with autorelease puts the destruction off, so the caller can go on using its members.
    retain();
    autorelease();
    HttpClient::getInstance()->cancel(request);
    request->release();
}

void MinXmlHttpRequest::update(float dt) {
    _elapsed += dt;
    // The timeout is in milliseconds, the elapsed time in seconds. With a timeout of 1500, 1.0 s
    // gives 1500 > 1000 and waits; 1.5 s gives 1500 > 1500, which is false, and the timeout fires.
    // A negative timeout turns into a huge number through the unsigned cast, so it is practically
    // never reached.
    if (static_cast<float>(static_cast<unsigned long long>(_timeout)) > _elapsed * 1000.0f) return;
    // Keeps the native alive through the cancel and the handler, as members are used after both.
    retain();
    // Its answer would be ignored: the transfer stops now and frees what it received (before the
    // handler, which may send the next request).
    cancelInFlight();
    EngineCall call;
    JSObject* obj = scriptObjectOf(this);
    if (call && obj && !JS::GetReservedSlot(obj, kFirstHandlerSlot + ONTIMEOUT).isUndefined()) {
        JSAutoRealm realm(call.cx, call.global);
        fireHandler(call.cx, ONTIMEOUT, JS::HandleValueArray::empty());
        dropHandlers();
    }
    _elapsed = 0.0f;
    _readyState = 0;
    _scheduler->unscheduleAllForTarget(this);
    release();
}

// Maps the Content-Encoding header to a code: 0 gzip, 1 compress, 2 deflate, 3 br, 4 for a missing
// or any other value. Blanks around the value are ignored, so " gzip " gives 0, but the match is
// exact: "GZIP" and "gzip, br" give 4. onHttpResponse acts on 0 alone.
int MinXmlHttpRequest::contentEncoding() const {
    auto it = _responseHeaders.find("content-encoding");
    if (it == _responseHeaders.end()) return 4;
    const std::string& v = it->second;
    size_t first = 0, last = v.size();
    while (first < last && isspace(static_cast<unsigned char>(v[first]))) ++first;
    while (last > first && isspace(static_cast<unsigned char>(v[last - 1]))) --last;
    std::string value = v.substr(first, last - first);
    if (value == "gzip") return 0;
    if (value == "deflate") return 2;
    if (value == "br") return 3;
    if (value == "compress") return 1;
    return 4;
}

void MinXmlHttpRequest::parseHeaderLine(std::string line) {
    // The caller splits at line feeds, so what usually remains is the carriage return. An empty
    // line, such as the one that ends a header block, is skipped.
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return;
    size_t colon = line.find(':');
    // The prefix is tested as well as the colon, because a reason phrase may contain a colon. A
    // line without a colon also goes this way and is ignored unless one of its words contains
    // "HTTP".
    if (line.compare(0, 5, "HTTP/") == 0 || colon == std::string::npos) {
        // A status line: everything after the "HTTP" token (code and reason phrase). A later one
        // (after a redirect) replaces an earlier one.
        size_t pos = 0;
        // Goes through the words until one contains "HTTP". For "HTTP/1.1 404 Not Found" that is
        // the first, `end` is the blank after it, and _statusText becomes "404 Not Found".
        while (pos < line.size()) {
            while (pos < line.size() && line[pos] == ' ') ++pos;
            size_t end = line.find(' ', pos);
            std::string token = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            if (token.size() >= 4 && token.find("HTTP") != std::string::npos) {
                size_t rest = end == std::string::npos ? line.size() : end;
                while (rest < line.size() && line[rest] == ' ') ++rest;
                _statusText = line.substr(rest);
                return;
            }
            if (end == std::string::npos) break;
            pos = end;
        }
        return;
    }
    // Split at the first colon, so a value may contain more of them: "Host: a:80" gives "host" and
    // "a:80". One blank after the colon is dropped.
    std::string name = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    // Names are kept in lower case; contentEncoding and getResponseHeader look them up that way. A
    // header that occurs again replaces the earlier value.
    for (char& c : name) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    _responseHeaders[name] = value;
}

// Takes the answer of the request in flight: stops the timer, parses the headers, unpacks the
// body, stores the result and calls the handlers. Transport failures and bodies that do not
// inflate go to failRequest instead.
void MinXmlHttpRequest::onHttpResponse(engine::network::HttpClient* client, engine::network::HttpResponse* response) {
    // Also covers a request that timed out or was replaced by a new open, as cancelInFlight has
    // cleared or changed _inFlight by then.
    if (_inFlight != response->getHttpRequest()) return;  // not the request of now
    _elapsed = 0.0f;
    _scheduler->unscheduleAllForTarget(this);
    _inFlight->release();
    _inFlight = nullptr;
    // After an abort the answer is dropped without calling a handler. The request and the timer
    // have been let go already, so nothing stays behind.
    if (_aborted || _readyState == 0) return;
    EngineCall call;
    if (!call) return;
    JSContext* cx = call.cx;
    JSAutoRealm realm(cx, call.global);

    std::string tag = response->getHttpRequest() ? response->getHttpRequest()->getTag() : "";
    long code = response->getResponseCode();
    // Only a failure without a real HTTP code counts as an error here. A 404 goes on as a normal
    // answer: status is 404 and onload is called.
    if (!response->isSucceed() && (code == 0 || code == -1)) {
        failRequest(cx, code, tag, response->getErrorBuffer());
        return;
    }

    const std::vector<char>& headerBytes = *response->getResponseHeader();
    std::string headers(headerBytes.begin(), headerBytes.end());
    size_t pos = 0;
    while (pos < headers.size()) {
        size_t lf = headers.find('\n', pos);
        parseHeaderLine(headers.substr(pos, lf == std::string::npos ? std::string::npos : lf - pos));
        // The last line may lack its line feed; it has been parsed just above, so the loop can
        // end.
        if (lf == std::string::npos) break;
        pos = lf + 1;
    }

    std::vector<char>& data = *response->getResponseData();
    auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    std::vector<char> body;
    // Both the header and the data have to say gzip. A body that arrives already unpacked under a
    // gzip header is taken as it is.
    if (contentEncoding() == 0 && engine::ZipUtils::isGZipBuffer(bytes, static_cast<ssize_t>(data.size()))) {
        unsigned char* inflated = nullptr;
        ssize_t length = 0;
        auto result =
            engine::ZipUtils::inflateMemoryChecked(bytes, static_cast<ssize_t>(data.size()), &inflated, &length);
        std::vector<char>().swap(data);  // the compressed bytes go before the copy
        if (result != engine::ZipUtils::InflateResult::OK) {
            // A body that cannot be had is a failed request, not an empty answer.
            _responseHeaders.clear();
            failRequest(cx, -1, tag,
                        result == engine::ZipUtils::InflateResult::TOO_LARGE
                            ? "the inflated response body is over the limit of " +
                                  std::to_string(engine::ZipUtils::kMaxInflatedLength) + " bytes"
                            : std::string("the gzip response body does not inflate"));
            return;
        }
        // The inflated buffer comes back as plain C memory that belongs to this method, so it is
        // copied and then freed.
        body.assign(inflated, inflated + length);
        free(inflated);
    } else {
        body.swap(data);
    }
    // Status, state and body are all stored before the first handler runs, since handlers read
    // them through the getters.
    _status = static_cast<int>(code);
    _readyState = 4;
    _body.swap(body);
    // The extra zero byte lets responseTextOf use strlen. It is not part of the data, so
    // getResponse takes 1 off the size: a body of 3 bytes is stored as 4.
    _body.push_back('\0');
    _hasBody = true;

    // The state goes straight from 1 to 4, so onreadystatechange is called once per answer, ahead
    // of onload and onloadend.
    fireHandler(cx, ONREADYSTATECHANGE, JS::HandleValueArray::empty());
    fireHandler(cx, ONLOAD, JS::HandleValueArray::empty());
    fireHandler(cx, ONLOADEND, JS::HandleValueArray::empty());
    dropHandlers();
}

// Ends a request that brought no usable answer: onerror if set, then onloadend, then all handlers
// are dropped. The error flag makes getResponse return null, except for the type "text".
void MinXmlHttpRequest::failRequest(JSContext* cx, long code, const std::string& tag, const std::string& errorText) {
    _errorFlag = true;
    _status = 0;
    _statusText.clear();
    JSObject* obj = scriptObjectOf(this);
    if (obj && !JS::GetReservedSlot(obj, kFirstHandlerSlot + ONERROR).isUndefined()) {
        JS::RootedObject event(cx, JS_NewPlainObject(cx));
        if (event) {
            JS::RootedValue v(cx);
            v = charptr_to_jsval(cx, "error");
            JS_SetProperty(cx, event, "type", v);
            // The event carries the code passed in, for example -1 for a body that does not
            // inflate, while the object's own status property reads 0.
            v.setInt32(static_cast<int32_t>(code));
            JS_SetProperty(cx, event, "status", v);
            v = string_to_jsval(cx, tag);
            JS_SetProperty(cx, event, "tag", v);
            v = string_to_jsval(cx, errorText);
            JS_SetProperty(cx, event, "errorBuffer", v);
            JS::RootedValueArray<1> argv(cx);
            argv[0].setObject(*event);
            fireHandler(cx, ONERROR, argv);
        }
    }
    fireHandler(cx, ONLOADEND, JS::HandleValueArray::empty());
    dropHandlers();
}

// Ends the native's activity when the script engine goes, without calling a handler. Unlike
// cancelInFlight it holds the native only to the end of this method, so the native may be
// destroyed before abandon returns.
void MinXmlHttpRequest::abandon() {
    _scheduler->unscheduleAllForTarget(this);
    if (HttpRequest* request = _inFlight) {
        _inFlight = nullptr;
        retain();
        HttpClient::getInstance()->cancel(request);
        request->release();  // lets go of this native too
        release();
    }
}

// ---- script natives ----

namespace {

// Opens a script method: declares `args` and `self` in the calling function and returns from it
// with an error if `this` has no live native. The getter and setter forms differ in their message,
// and the setter form also sets the return value.
#define XHR_THIS(name)                                                       \
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);                        \
    MinXmlHttpRequest* self = nativeOfThis(cx, args);                        \
    if (!self) {                                                             \
        JS_ReportErrorUTF8(cx, "Invalid object call for function %s", name); \
        return false;                                                        \
    }

#define XHR_GETTER(name)                                                     \
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);                        \
    MinXmlHttpRequest* self = nativeOfThis(cx, args);                        \
    if (!self) {                                                             \
        JS_ReportErrorUTF8(cx, "Invalid getter call for property %s", name); \
        return false;                                                        \
    }

#define XHR_SETTER(name)                                                     \
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);                        \
    MinXmlHttpRequest* self = nativeOfThis(cx, args);                        \
    if (!self) {                                                             \
        JS_ReportErrorUTF8(cx, "Invalid setter call for property %s", name); \
        return false;                                                        \
    }                                                                        \
    args.rval().setUndefined();

bool xhrOpen(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_THIS("open");
    if (!self->open(cx, args)) return false;
    args.rval().setUndefined();
    return true;
}

bool xhrAbort(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_THIS("abort");
    self->abort(cx);
    args.rval().setUndefined();
    return true;
}

bool xhrSend(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_THIS("send");
    if (!self->send(cx, args)) return false;
    args.rval().setUndefined();
    return true;
}

bool xhrSetRequestHeader(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_THIS("setRequestHeader");
    if (argc < 2) return false;
    std::string name, value;
    if (!toUtf8(cx, args[0], &name) || !toUtf8(cx, args[1], &value)) return false;
    if (!self->addRequestHeader(name, value)) {
        JS_ReportErrorUTF8(cx, "setRequestHeader: a header name or value with CR, LF or NUL is refused");
        return false;
    }
    args.rval().setUndefined();
    return true;
}

bool xhrGetAllResponseHeaders(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_THIS("getAllResponseHeaders");
    std::string all;
    // One "name: value" line per header, with the names in lower case as parseHeaderLine stored
    // them.
    for (const auto& h : self->_responseHeaders) all += h.first + ": " + h.second + "\n";
    JS::RootedValue v(cx, string_to_jsval(cx, all));
    if (v.isNull()) {
        JS_ReportErrorUTF8(cx, "Error trying to create JSString from data");
        return false;
    }
    args.rval().set(v);
    return true;
}

bool xhrGetResponseHeader(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_THIS("getResponseHeader");
    if (argc < 1 || !args[0].isString()) return false;
    JSUtf8String name(args[0], cx);
    std::string key = name.c_str();
    // Stored names are in lower case, so "Content-Type" has to become "content-type" to be found.
    // A header that did not come gives undefined, not null.
    for (char& c : key) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    auto it = self->_responseHeaders.find(key);
    if (it == self->_responseHeaders.end()) {
        args.rval().setUndefined();
        return true;
    }
    args.rval().set(string_to_jsval(cx, it->second));
    return true;
}

bool xhrOverrideMimeType(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_THIS("overrideMimeType");
    // Accepted so that scripts calling it keep working; the argument has no effect.
    args.rval().setUndefined();
    return true;
}

// Handlers: held in the object's slots, traced with it; null or undefined changes nothing.
template <MinXmlHttpRequest::Handler H>
bool getHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_GETTER(kHandlerNames[H]);
    JS::Value v = JS::GetReservedSlot(&args.thisv().toObject(), kFirstHandlerSlot + H);
    // An empty slot holds undefined, but scripts see null for a handler that is not set.
    args.rval().set(v.isUndefined() ? JS::NullValue() : v);
    return true;
}

template <MinXmlHttpRequest::Handler H>
bool setHandler(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_SETTER(kHandlerNames[H]);
    JS::HandleValue v = args.get(0);
    // Only something that can be called is kept.
    if (v.isObject() && JS::IsCallable(&v.toObject()))
        JS::SetReservedSlot(&args.thisv().toObject(), kFirstHandlerSlot + H, v);
    return true;
}

bool getResponseType(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_GETTER("responseType");
    const char* name = "";
    switch (self->_responseType) {
    case MinXmlHttpRequest::ResponseType::STRING:
        name = "text";
        break;
    case MinXmlHttpRequest::ResponseType::ARRAY_BUFFER:
        name = "arraybuffer";
        break;
    case MinXmlHttpRequest::ResponseType::JSON:
        name = "json";
        // Any type other than these three reads as the empty string.
        break;
    default:
        break;
    }
    args.rval().set(charptr_to_jsval(cx, name));
    return true;
}

bool setResponseType(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_SETTER("responseType");
    JS::HandleValue v = args.get(0);
    if (!v.isString()) {
        JS_ReportErrorUTF8(cx, "Invalid response type");
        return false;
    }
    JSUtf8String type(v, cx);
    std::string t = type.c_str();
    // An unknown type name leaves the current type as it is and raises no error; only a value that
    // is not a string does.
    if (t == "text")
        self->_responseType = MinXmlHttpRequest::ResponseType::STRING;
    else if (t == "arraybuffer")
        self->_responseType = MinXmlHttpRequest::ResponseType::ARRAY_BUFFER;
    else if (t == "json")
        self->_responseType = MinXmlHttpRequest::ResponseType::JSON;
    return true;
}

bool getWithCredentials(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_GETTER("withCredentials");
    args.rval().setBoolean(self->_withCredentials);
    return true;
}

bool setWithCredentials(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_SETTER("withCredentials");
    JS::HandleValue v = args.get(0);
    if (v.isBoolean()) self->_withCredentials = v.toBoolean();
    return true;
}

bool getTimeout(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_GETTER("timeout");
    args.rval().set(long_long_to_decimal_jsval(cx, self->_timeout));
    return true;
}

bool setTimeout(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_SETTER("timeout");
    long long timeout = 0;
    // update reads the timeout at each tick, so a new value also applies to a request under way,
    // provided its timer was started by a timeout that was not 0 at send.
    if (jsval_to_long_long(cx, args.get(0), &timeout))
        self->_timeout = timeout;
    else
        JS_ClearPendingException(cx);  // the value stays; the setter never fails
    return true;
}

bool getReadyState(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_GETTER("readyState");
    args.rval().setInt32(self->_readyState);
    return true;
}

bool getStatus(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_GETTER("status");
    args.rval().setInt32(self->_status);
    return true;
}

bool getStatusText(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_GETTER("statusText");
    JS::RootedValue v(cx, string_to_jsval(cx, self->_statusText));
    if (v.isNull()) {
        JS_ReportErrorUTF8(cx, "Error trying to create JSString from data");
        return false;
    }
    args.rval().set(v);
    return true;
}

// The body up to its first zero byte as UTF-8 text; an ill-formed sequence reads as U+FFFD, so a
// body that is not all good UTF-8 still shows what it holds.
bool responseTextOf(JSContext* cx, MinXmlHttpRequest* self, JS::MutableHandleValue out) {
    if (!self->_hasBody || self->_body.empty() || self->_body[0] == '\0') {
        out.set(JS_GetEmptyStringValue(cx));
        return true;
    }
    // strlen is bounded because onHttpResponse put a zero byte after the body. Text after a zero
    // byte within the body is not shown; the "arraybuffer" type gives all the bytes.
    std::u16string text = engine::StringUtils::UTF8ToUTF16Lossy(self->_body.data(), strlen(self->_body.data()));
    JSString* str = JS_NewUCStringCopyN(cx, text.data(), text.size());
    if (!str) return false;
    out.setString(str);
    return true;
}

bool getResponseText(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_GETTER("responseText");
    return responseTextOf(cx, self, args.rval());
}

bool getResponseXML(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_GETTER("responseXML");
    args.rval().setNull();
    return true;
}

bool getResponse(JSContext* cx, unsigned argc, JS::Value* vp) {
    XHR_GETTER("response");
    using Type = MinXmlHttpRequest::ResponseType;
    // Text is answered before the state is tested, so this type gives a string at any time, empty
    // if there is no body yet; the other types give null until the request is done without error.
    if (self->_responseType == Type::STRING) return responseTextOf(cx, self, args.rval());
    if (self->_readyState != 4 || self->_errorFlag) {
        args.rval().setNull();
        return true;
    }
    if (self->_responseType == Type::JSON) {
        JS::RootedValue text(cx);
        if (!responseTextOf(cx, self, &text)) return false;
        JS::RootedString str(cx, text.toString());
        JS::RootedValue parsed(cx);
        // Parsed anew at each read, so two reads give two separate objects; a script that wants to
        // keep changes has to hold on to the first.
        if (JS_ParseJSON(cx, str, &parsed)) {
            args.rval().set(parsed);
        } else {
            // Not JSON: the text, and no error left behind.
            JS_ClearPendingException(cx);
            args.rval().set(text);
        }
        return true;
    }
    if (self->_responseType == Type::ARRAY_BUFFER) {
        size_t length = self->_body.empty() ? 0 : self->_body.size() - 1;
        JS::RootedObject buffer(cx, JS::NewArrayBuffer(cx, length));
        if (!buffer) return false;
        if (length) {
            // No collection may run while the raw pointer into the new buffer is in use. An empty
            // body skips the copy and gives a buffer of length 0.
            JS::AutoCheckCannotGC nogc;
            bool shared = false;
            uint8_t* data = JS::GetArrayBufferData(buffer, &shared, nogc);
            if (data) memcpy(data, self->_body.data(), length);
        }
        args.rval().setObject(*buffer);
        return true;
    }
    return responseTextOf(cx, self, args.rval());
}

bool xhrConstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject obj(cx);
    if (args.isConstructing()) {
        obj = JS_NewObjectForConstructor(cx, &kXhrClass, args);
    } else if (g_prototype) {
        JS::RootedObject proto(cx, g_prototype->get());
        obj = JS_NewObjectWithGivenProto(cx, &kXhrClass, proto);
    }
    if (!obj) {
        if (JS_IsExceptionPending(cx)) return false;
        args.rval().setNull();
        return true;
    }
    auto* native = new MinXmlHttpRequest();
    JSNativeProxy* proxy = createRefProxy(native, obj);
    // Gives up the creating reference at a later point, not at once. From then on the native lives
    // by other references, such as a script's retain or a request in flight; when the last one
    // goes, the destructor clears the native slot.
    native->autorelease();
    addNamedRoot(cx, proxy, "XMLHttpRequest");
    // This private pointer is what nativeOfThis reads back; until it is set, every method on the
    // object reports an invalid call.
    JS::SetReservedSlot(obj, kNativeSlot, JS::PrivateValue(native));
    args.rval().setObject(*obj);
    return true;
}

constexpr unsigned kFlags = JSPROP_ENUMERATE | JSPROP_PERMANENT;

// Creates a getter and setter pair per handler from the templates, with the Handler value fixed at
// compile time, so a native knows its slot without looking at the property name.
#define XHR_HANDLER_PROPERTY(name, which) \
    JS_PSGS(name, getHandler<MinXmlHttpRequest::which>, setHandler<MinXmlHttpRequest::which>, kFlags)

const JSPropertySpec kProperties[] = {XHR_HANDLER_PROPERTY("onloadstart", ONLOADSTART),
                                      XHR_HANDLER_PROPERTY("onabort", ONABORT),
                                      XHR_HANDLER_PROPERTY("onerror", ONERROR),
                                      XHR_HANDLER_PROPERTY("onload", ONLOAD),
                                      XHR_HANDLER_PROPERTY("onloadend", ONLOADEND),
                                      XHR_HANDLER_PROPERTY("ontimeout", ONTIMEOUT),
                                      XHR_HANDLER_PROPERTY("onreadystatechange", ONREADYSTATECHANGE),
                                      JS_PSGS("responseType", getResponseType, setResponseType, kFlags),
                                      JS_PSGS("withCredentials", getWithCredentials, setWithCredentials, kFlags),
                                      JS_PSGS("timeout", getTimeout, setTimeout, kFlags),
                                      JS_PSG("readyState", getReadyState, kFlags),
                                      JS_PSG("status", getStatus, kFlags),
                                      JS_PSG("statusText", getStatusText, kFlags),
                                      JS_PSG("responseText", getResponseText, kFlags),
                                      JS_PSG("responseXML", getResponseXML, kFlags),
                                      JS_PSG("response", getResponse, kFlags),
                                      JS_PS_END};

const JSFunctionSpec kMethods[] = {JS_FN("open", xhrOpen, 0, kFlags),
                                   JS_FN("abort", xhrAbort, 0, kFlags),
                                   JS_FN("send", xhrSend, 0, kFlags),
                                   JS_FN("setRequestHeader", xhrSetRequestHeader, 0, kFlags),
                                   JS_FN("getAllResponseHeaders", xhrGetAllResponseHeaders, 0, kFlags),
                                   JS_FN("getResponseHeader", xhrGetResponseHeader, 0, kFlags),
                                   JS_FN("overrideMimeType", xhrOverrideMimeType, 0, kFlags),
                                   JS_FN("retain", js_engine_retain, 0, kFlags),
                                   JS_FN("release", js_engine_release, 0, kFlags),
                                   JS_FS_END};

// The script engine goes: requests in flight are cancelled and no handler is called any more.
void tearDown() {
    // A copy, because abandon can destroy a native, which then erases itself from g_live. The
    // count test in the loop skips natives that died while an earlier one was being abandoned.
    std::vector<MinXmlHttpRequest*> live(g_live.begin(), g_live.end());
    for (MinXmlHttpRequest* native : live)
        if (g_live.count(native)) native->abandon();
    // The persistent root has to go while the runtime still exists.
    delete g_prototype;
    g_prototype = nullptr;
}

}  // namespace

void jsb_XMLHttpRequest_register_module(JSContext* cx, JS::HandleObject global) {
    jsb_add_teardown(tearDown);
    JS::RootedObject proto(
        cx, JS_InitClass(cx, global, nullptr, &kXhrClass, xhrConstructor, 0, kProperties, kMethods, nullptr, nullptr));
    delete g_prototype;
    // Kept for xhrConstructor, which needs the prototype when it is called without `new`. If the
    // class could not be made, the pointer is null and such a call makes no object.
    g_prototype = proto ? new JS::PersistentRooted<JSObject*>(cx, proto) : nullptr;
}
