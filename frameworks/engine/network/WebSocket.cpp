#include "network/WebSocket.h"

#include <libwebsockets.h>
#include <openssl/ssl.h>
#include <strings.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include "base/FrameHost.h"
#include "base/Log.h"

namespace engine {
namespace network {

namespace {

constexpr size_t kSendChunk = 64 * 1024;
constexpr size_t kReceiveChunk = 64 * 1024;

std::once_flag g_lwsLogs;

struct ParsedUrl {
    bool secure = false;
    std::string host;  // without brackets
    int port = 0;
    std::string path;  // path and query, at least "/"
    std::string hostHeader;
};

// ws://host[:port][/path][?query] or wss://...; user information is refused.
bool parseWebSocketUrl(const std::string& url, ParsedUrl* out) {
    size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return false;
    std::string scheme = url.substr(0, schemeEnd);
    if (strcasecmp(scheme.c_str(), "ws") == 0)
        out->secure = false;
    else if (strcasecmp(scheme.c_str(), "wss") == 0)
        out->secure = true;
    else
        return false;
    size_t authorityStart = schemeEnd + 3;
    size_t authorityEnd = url.find_first_of("/?#", authorityStart);
    std::string authority = url.substr(
        authorityStart, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - authorityStart);
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    std::string portText;
    if (authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        out->host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return false;
            portText = authority.substr(close + 2);
            if (portText.empty()) return false;
        }
    } else {
        size_t colon = authority.rfind(':');
        out->host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty()) return false;
        }
    }
    if (out->host.empty() || out->host.find_first_of(" \r\n\t") != std::string::npos) return false;
    if (portText.empty()) {
        out->port = out->secure ? 443 : 80;
    } else {
        if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos) return false;
        out->port = atoi(portText.c_str());
        if (out->port <= 0 || out->port > 65535) return false;
    }
    std::string rest = authorityEnd == std::string::npos ? "" : url.substr(authorityEnd);
    size_t hash = rest.find('#');
    if (hash != std::string::npos) rest.resize(hash);
    if (rest.find_first_of(" \r\n") != std::string::npos) return false;
    if (rest.empty() || rest[0] != '/') rest = "/" + rest;
    out->path = rest;
    bool defaultPort = out->port == (out->secure ? 443 : 80);
    std::string host = out->host.find(':') != std::string::npos ? "[" + out->host + "]" : out->host;
    out->hostHeader = defaultPort ? host : host + ":" + std::to_string(out->port);
    return true;
}

}  // namespace

struct WebSocket::Event {
    enum class Type { Open, Message, Error, Close } type = Type::Close;
    std::vector<char> data;
    bool binary = false;
    std::string protocol;
    ErrorCode error = ErrorCode::UNKNOWN;
};

struct WebSocket::Shared {
    struct Outgoing {
        std::vector<unsigned char> bytes;  // LWS_PRE bytes of room, then the message
        size_t offset = 0;                 // of the message part already sent
        bool binary = false;
        size_t size() const { return bytes.size() - LWS_PRE; }
    };

    std::weak_ptr<WebSocket*> token;
    ParsedUrl url;
    std::string caFile;
    std::vector<std::string> protocolNames;
    std::string protocolHeader;
    std::vector<lws_protocols> protocols;

    std::mutex mutex;
    std::deque<Outgoing> outgoing;   // under mutex
    bool closeRequested = false;     // under mutex
    lws_context* context = nullptr;  // under mutex (others wake the thread through it)
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> silent{false};

    // The connection thread's own.
    lws* wsi = nullptr;
    bool established = false;
    bool done = false;
    std::string chosenProtocol;
    std::vector<char> rx;
    bool rxStarted = false;
    bool rxBinary = false;
};

// The connection thread's side of a socket.
struct WebSocketConnection {
    using Shared = WebSocket::Shared;
    using Event = WebSocket::Event;

    static void post(const std::shared_ptr<Shared>& shared, Event event) { post(shared.get(), std::move(event)); }

    static void post(Shared* shared, Event event) {
        if (shared->silent) return;
        std::weak_ptr<WebSocket*> token = shared->token;
        FrameHost::performInEngineThread([token, event]() mutable {
            if (auto socket = token.lock()) (*socket)->dispatch(event);
        });
    }

    static void postError(Shared* shared) {
        Event error;
        error.type = Event::Type::Error;
        error.error = WebSocket::ErrorCode::CONNECTION_FAILURE;
        post(shared, std::move(error));
    }

    static int onEvent(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len) {
        lws_context* context = lws_get_context(wsi);
        auto* shared = context ? static_cast<Shared*>(lws_context_user(context)) : nullptr;
        if (!shared) return 0;
        switch (reason) {
        case LWS_CALLBACK_OPENSSL_LOAD_EXTRA_CLIENT_VERIFY_CERTS:
            // Without a CA file of its own the socket trusts the system's store.
            if (shared->caFile.empty() && user) SSL_CTX_set_default_verify_paths(static_cast<SSL_CTX*>(user));
            return 0;
        case LWS_CALLBACK_EVENT_WAIT_CANCELLED: {
            std::lock_guard<std::mutex> lock(shared->mutex);
            if (shared->established && shared->wsi && (!shared->outgoing.empty() || shared->closeRequested))
                lws_callback_on_writable(shared->wsi);
            return 0;
        }
        default:
            break;
        }
        // One connection per context: every other callback is about it.
        if (shared->done) return 0;
        switch (reason) {
        case LWS_CALLBACK_CLIENT_FILTER_PRE_ESTABLISH: {
            // The server's answer headers are still there: the subprotocol it chose.
            int n = lws_hdr_total_length(wsi, WSI_TOKEN_PROTOCOL);
            if (n > 0) {
                std::vector<char> buffer(static_cast<size_t>(n) + 1);
                if (lws_hdr_copy(wsi, buffer.data(), n + 1, WSI_TOKEN_PROTOCOL) > 0)
                    shared->chosenProtocol = buffer.data();
            }
            return 0;
        }
        case LWS_CALLBACK_CLIENT_ESTABLISHED: {
            shared->established = true;
            Event open;
            open.type = Event::Type::Open;
            open.protocol = shared->chosenProtocol;
            post(shared, std::move(open));
            std::lock_guard<std::mutex> lock(shared->mutex);
            if (!shared->outgoing.empty() || shared->closeRequested) lws_callback_on_writable(wsi);
            return 0;
        }
        case LWS_CALLBACK_CLIENT_RECEIVE: {
            if (!shared->rxStarted) {
                shared->rxStarted = true;
                shared->rxBinary = lws_frame_is_binary(wsi) != 0;
                shared->rx.clear();
            }
            if (shared->rx.size() + len > WebSocket::kMaxMessageBytes) {
                log("WebSocket: a message of more than %zu bytes; the socket closes", WebSocket::kMaxMessageBytes);
                lws_close_reason(wsi, LWS_CLOSE_STATUS_MESSAGE_TOO_LARGE, nullptr, 0);
                return -1;
            }
            if (len) shared->rx.insert(shared->rx.end(), static_cast<char*>(in), static_cast<char*>(in) + len);
            if (lws_is_final_fragment(wsi) && lws_remaining_packet_payload(wsi) == 0) {
                Event message;
                message.type = Event::Type::Message;
                message.binary = shared->rxBinary;
                message.data.swap(shared->rx);
                shared->rxStarted = false;
                post(shared, std::move(message));
            }
            return 0;
        }
        case LWS_CALLBACK_CLIENT_WRITEABLE:
            return writeNext(shared, wsi);
        case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
            postError(shared);
            shared->wsi = nullptr;
            shared->done = true;
            return 0;
        case LWS_CALLBACK_CLIENT_CLOSED:
        case LWS_CALLBACK_CLOSED:
            shared->wsi = nullptr;
            shared->done = true;
            return 0;
        case LWS_CALLBACK_WSI_DESTROY:
            if (wsi == shared->wsi) {
                shared->wsi = nullptr;
                shared->done = true;
            }
            return 0;
        default:
            return 0;
        }
    }

    // Sends the next piece of the first queued message, or the close when nothing is left.
    static int writeNext(Shared* shared, lws* wsi) {
        std::lock_guard<std::mutex> lock(shared->mutex);
        if (lws_partial_buffered(wsi)) {
            lws_callback_on_writable(wsi);
            return 0;
        }
        if (!shared->outgoing.empty()) {
            Shared::Outgoing& m = shared->outgoing.front();
            size_t chunk = m.size() - m.offset;
            if (chunk > kSendChunk) chunk = kSendChunk;
            bool first = m.offset == 0;
            bool last = m.offset + chunk == m.size();
            int flags = lws_write_ws_flags(m.binary ? LWS_WRITE_BINARY : LWS_WRITE_TEXT, first, last);
            int n = lws_write(wsi, m.bytes.data() + LWS_PRE + m.offset, chunk, static_cast<lws_write_protocol>(flags));
            if (n < 0) return -1;
            m.offset += chunk;
            if (last) shared->outgoing.pop_front();
            if (!shared->outgoing.empty() || shared->closeRequested) lws_callback_on_writable(wsi);
            return 0;
        }
        if (shared->closeRequested) {
            lws_close_reason(wsi, LWS_CLOSE_STATUS_NORMAL, nullptr, 0);
            return -1;
        }
        return 0;
    }

    static void run(std::shared_ptr<Shared> shared) {
        lws_context_creation_info info = {};
        info.port = CONTEXT_PORT_NO_LISTEN;
        info.protocols = shared->protocols.data();
        info.gid = -1;
        info.uid = -1;
        info.user = shared.get();
        if (shared->url.secure) {
            info.options = LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
            if (!shared->caFile.empty()) info.client_ssl_ca_filepath = shared->caFile.c_str();
        }
        lws_context* context = shared->stopRequested ? nullptr : lws_create_context(&info);
        bool connecting = false;
        if (context) {
            {
                std::lock_guard<std::mutex> lock(shared->mutex);
                shared->context = context;
            }
            lws_client_connect_info ci = {};
            ci.context = context;
            ci.address = shared->url.host.c_str();
            ci.port = shared->url.port;
            ci.ssl_connection = shared->url.secure ? LCCSCF_USE_SSL : 0;
            ci.path = shared->url.path.c_str();
            ci.host = shared->url.hostHeader.c_str();
            ci.origin = shared->url.hostHeader.c_str();
            ci.protocol = shared->protocolHeader.empty() ? nullptr : shared->protocolHeader.c_str();
            ci.local_protocol_name = shared->protocols[0].name;
            ci.ietf_version_or_minus_one = -1;
            ci.userdata = shared.get();
            ci.pwsi = &shared->wsi;
            if (!shared->stopRequested && lws_client_connect_via_info(&ci)) connecting = true;
        }
        if (!connecting && !shared->done) postError(shared.get());
        while (connecting && !shared->done && !shared->stopRequested) lws_service(context, 0);
        shared->done = true;  // callbacks that come while the context goes report nothing more
        if (context) {
            {
                std::lock_guard<std::mutex> lock(shared->mutex);
                shared->context = nullptr;
            }
            lws_context_destroy(context);
        }
        // The last word, once nothing of the connection is left.
        post(shared, Event());
    }
};

WebSocket::WebSocket() : _token(std::make_shared<WebSocket*>(this)), _state(State::CONNECTING) {}

WebSocket::~WebSocket() {
    _token.reset();
    if (_shared) {
        _shared->silent = true;
        _shared->stopRequested = true;
        std::lock_guard<std::mutex> lock(_shared->mutex);
        if (_shared->context) lws_cancel_service(_shared->context);
    }
    if (_thread.joinable()) _thread.join();
}

bool WebSocket::init(Delegate& delegate, const std::string& url, const std::vector<std::string>* protocols,
                     const std::string& caFilePath) {
    if (_started) {
        log("WebSocket: init of a socket that was started already");
        return false;
    }
    _started = true;
    _delegate = &delegate;
    _url = url;
    _state = State::CONNECTING;
    _shared = std::make_shared<Shared>();
    _shared->token = _token;

    ParsedUrl parsed;
    if (!parseWebSocketUrl(url, &parsed)) {
        log("WebSocket: not a ws:// or wss:// URL; the socket closes");
        WebSocketConnection::postError(_shared.get());
        WebSocketConnection::post(_shared, Event());
        return false;
    }
    _shared->url = parsed;
    _shared->caFile = caFilePath;
    if (protocols) {
        for (const std::string& p : *protocols) {
            if (p.empty() || p.find_first_of(", \t\r\n") != std::string::npos) {
                log("WebSocket: a subprotocol name with blanks or commas is left out");
                continue;
            }
            _shared->protocolNames.push_back(p);
        }
    }
    for (const std::string& p : _shared->protocolNames) {
        if (!_shared->protocolHeader.empty()) _shared->protocolHeader += ", ";
        _shared->protocolHeader += p;
    }
    // One entry per offered name, so that whichever the server picks is one of ours.
    for (const std::string& p : _shared->protocolNames) {
        lws_protocols entry = {};
        entry.name = p.c_str();
        entry.callback = &WebSocketConnection::onEvent;
        entry.rx_buffer_size = kReceiveChunk;
        _shared->protocols.push_back(entry);
    }
    if (_shared->protocols.empty()) {
        lws_protocols entry = {};
        entry.name = "default";
        entry.callback = &WebSocketConnection::onEvent;
        entry.rx_buffer_size = kReceiveChunk;
        _shared->protocols.push_back(entry);
    }
    _shared->protocols.push_back(lws_protocols{});

    std::call_once(g_lwsLogs, [] { lws_set_log_level(0, nullptr); });
    std::shared_ptr<Shared> shared = _shared;
    _thread = std::thread([shared]() { WebSocketConnection::run(shared); });
    return true;
}

void WebSocket::send(const std::string& message) {
    sendFrame(reinterpret_cast<const unsigned char*>(message.data()), message.size(), false);
}

void WebSocket::send(const unsigned char* binaryMsg, unsigned int len) {
    if (!binaryMsg) len = 0;
    sendFrame(binaryMsg, len, true);
}

void WebSocket::sendFrame(const unsigned char* bytes, size_t len, bool binary) {
    if (_state != State::OPEN || !_shared) {
        log("WebSocket: send on a socket that is not open; nothing is sent");
        return;
    }
    Shared::Outgoing m;
    m.binary = binary;
    m.bytes.resize(LWS_PRE + len);
    if (len) memcpy(m.bytes.data() + LWS_PRE, bytes, len);
    std::lock_guard<std::mutex> lock(_shared->mutex);
    _shared->outgoing.push_back(std::move(m));
    if (_shared->context) lws_cancel_service(_shared->context);
}

void WebSocket::closeAsync() {
    if (!_shared || _state == State::CLOSING || _state == State::CLOSED) return;
    _state = State::CLOSING;
    std::lock_guard<std::mutex> lock(_shared->mutex);
    _shared->closeRequested = true;
    if (_shared->context) lws_cancel_service(_shared->context);
}

void WebSocket::dispatch(Event& event) {
    if (!_delegate) return;
    switch (event.type) {
    case Event::Type::Open:
        if (_state == State::CONNECTING) _state = State::OPEN;
        _protocol = event.protocol;
        _delegate->onOpen(this);
        break;
    case Event::Type::Message: {
        size_t len = event.data.size();
        event.data.push_back('\0');
        Data data;
        data.bytes = event.data.data();
        data.len = static_cast<ssize_t>(len);
        data.issued = data.len;
        data.isBinary = event.binary;
        _delegate->onMessage(this, data);
        break;
    }
    case Event::Type::Error: {
        ErrorCode code = event.error;
        _delegate->onError(this, code);
        break;
    }
    case Event::Type::Close: {
        _state = State::CLOSED;
        // The thread posted this as its last act.
        if (_thread.joinable()) _thread.join();
        Delegate* delegate = _delegate;
        _delegate = nullptr;
        delegate->onClose(this);  // may delete this
        break;
    }
    }
}

}  // namespace network
}  // namespace engine
