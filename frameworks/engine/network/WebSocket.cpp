/*
 * Runs a WebSocket client on a thread of its own for each socket: it does the opening handshake,
 * the framing, the closing handshake and, for wss, TLS, while libwebsockets supplies the raw
 * connection and the event loop. init checks the URL, fills the shared state and starts the
 * thread; send and closeAsync put their wish into that state under its mutex and wake the loop.
 * The loop's callback passes received bytes through TLS to the handshake or frame reader, and does
 * its writing when the connection can be written. Results return as events posted to the engine
 * thread, where dispatch calls the delegate. A started thread posts a Close event last, and
 * dispatch joins the thread before onClose.
 */
#include "network/WebSocket.h"

#include <libwebsockets.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include "base/FrameHost.h"
#include "base/Log.h"

namespace engine {
namespace network {

namespace {

// Largest payload put in one outgoing frame. A longer message goes out as several fragments, one
// for each writable callback, so a pong can go between them.
constexpr size_t kSendChunk = 64 * 1024;
constexpr size_t kReceiveChunk = 64 * 1024;

// The library's log level is set for the whole process, so it is set once however many sockets
// start.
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
    // An IPv6 address has colons of its own, so it comes in brackets and the port is looked for
    // after the closing one.
    if (authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        out->host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return false;
            portText = authority.substr(close + 2);
            // A colon with nothing after it is refused; it does not fall back to the default port.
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
    // The host is copied into the request's header lines, where a line break would begin another
    // header.
    if (out->host.empty() || out->host.find_first_of(" \r\n\t") != std::string::npos) return false;
    if (portText.empty()) {
        out->port = out->secure ? 443 : 80;
    } else {
        // Five digits at most keep atoi far from overflow: 99999 still converts and then fails the
        // range check, as 0 does.
        if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos) return false;
        out->port = atoi(portText.c_str());
        if (out->port <= 0 || out->port > 65535) return false;
    }
    std::string rest = authorityEnd == std::string::npos ? "" : url.substr(authorityEnd);
    size_t hash = rest.find('#');
    // A fragment is not sent to the server, so the path ends before the hash sign.
    if (hash != std::string::npos) rest.resize(hash);
    // The path stands between two blanks on the request line; a blank or line break inside it
    // would change the request.
    if (rest.find_first_of(" \r\n") != std::string::npos) return false;
    // A URL may go from the authority straight to its query: a rest of ?x=1 becomes /?x=1, and an
    // empty rest becomes /.
    if (rest.empty() || rest[0] != '/') rest = "/" + rest;
    out->path = rest;
    // The Host header leaves out the scheme's own port only: ws on 80 gives the bare host, wss on
    // 80 gives host:80.
    bool defaultPort = out->port == (out->secure ? 443 : 80);
    // The brackets taken off an IPv6 host go back on, or its colons would run into the port's.
    std::string host = out->host.find(':') != std::string::npos ? "[" + out->host + "]" : out->host;
    out->hostHeader = defaultPort ? host : host + ":" + std::to_string(out->port);
    return true;
}

}  // namespace

// One thing to tell the delegate, handed from the connection thread to the engine thread. A
// default Event is a Close, and run and init rely on that when they post Event().
struct WebSocket::Event {
    enum class Type { Open, Message, Error, Close } type = Type::Close;
    std::vector<char> data;
    bool binary = false;
    std::string protocol;
    ErrorCode error = ErrorCode::UNKNOWN;
};

namespace {

// Close codes this client sends.
constexpr uint16_t kCloseNormal = 1000;
constexpr uint16_t kCloseProtocolError = 1002;
constexpr uint16_t kCloseInvalidPayload = 1007;
constexpr uint16_t kCloseTooLarge = 1009;

// Limit on what is gathered while the blank line that ends the server's answer has not come;
// without it the answer could grow without end.
constexpr size_t kMaxHandshakeBytes = 16 * 1024;
// Runs from the moment the connection stands until the server's answer is accepted, so it covers
// the TLS handshake as well.
constexpr int kHandshakeTimeoutSeconds = 30;
// How long the connection may live on after a protocol failure, or after our close while the
// server's is awaited.
constexpr int kCloseAckTimeoutSeconds = 5;

// UTF-8 checked piece by piece, so that a character may be cut between fragments.
class Utf8Check {
public:
    // The bounds need no reset, as each lead byte sets them before they are used.
    void reset() { _need = 0; }
    bool complete() const { return _need == 0; }
    // Returns false at the first byte that cannot continue valid UTF-8. The bytes E2 82 AC set
    // _need to 2, then 1, then 0; if the piece ends after 82, _need stays 1 and the next call goes
    // on from there. Whether the text may end here is for complete() to say.
    bool feed(const unsigned char* s, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            unsigned char c = s[i];
            if (_need) {
                // The narrowed bounds hold for the second byte of a character only; the bytes
                // after it take the full range 80 to BF.
                if (c < _low || c > _high) return false;
                _low = 0x80;
                _high = 0xBF;
                --_need;
                continue;
            }
            if (c < 0x80) continue;
            _low = 0x80;
            _high = 0xBF;
            // C0 and C1 could only begin overlong forms, so they fall through to the refusal, as
            // do stray continuation bytes.
            if (c >= 0xC2 && c <= 0xDF) {
                _need = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                _need = 2;
                if (c == 0xE0) _low = 0xA0;   // no overlong forms
                if (c == 0xED) _high = 0x9F;  // no surrogates
            } else if (c >= 0xF0 && c <= 0xF4) {
                _need = 3;
                if (c == 0xF0) _low = 0x90;
                if (c == 0xF4) _high = 0x8F;  // nothing past U+10FFFF
            } else {
                return false;
            }
        }
        return true;
    }

private:
    // Continuation bytes still owed to the current character.
    int _need = 0;
    unsigned char _low = 0x80;
    unsigned char _high = 0xBF;
};

std::string base64(const unsigned char* bytes, size_t len) {
    // The encoder writes four characters for each three bytes begun, and a closing zero. 16 bytes
    // need 4 * 6 + 1 = 25, and the resize below cuts that to 24.
    std::string out(4 * ((len + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), bytes, static_cast<int>(len));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// The value the server must send back to show that it read our key: the SHA-1 of the key and the
// fixed GUID of RFC 6455, in base64. Empty when the digest fails, which is why readAnswer refuses
// an empty header before it compares.
std::string acceptFor(const std::string& key) {
    static const char kGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    std::string text = key + kGuid;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha1(), nullptr)) return std::string();
    return base64(digest, size);
}

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text) {
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return std::string();
    size_t e = text.find_last_not_of(" \t");
    return text.substr(b, e - b + 1);
}

// Whether a comma-separated header value holds token (compared without case).
bool hasToken(const std::string& value, const std::string& token) {
    // Only the items are lowered, so token must be given in lower case. In "keep-alive, Upgrade"
    // the second item is trimmed and lowered to "upgrade" and matches.
    size_t start = 0;
    while (start <= value.size()) {
        size_t comma = value.find(',', start);
        std::string item = trimmed(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (lowered(item) == token) return true;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return false;
}

}  // namespace

// All that the connection works with. Both the socket and the thread hold it through a shared_ptr,
// so it lasts as long as either needs it. What init fills in is written before the thread starts
// and needs no lock; after that, fields crossing threads are atomic or under the mutex.
struct WebSocket::Shared {
    struct Outgoing {
        std::vector<unsigned char> bytes;
        // Zero means that no piece has gone yet, and so the next frame must carry the message's
        // opcode.
        size_t offset = 0;  // of the part already sent
        bool binary = false;
    };

    // Weak, so that a posted event neither keeps the socket alive nor reaches it once its
    // destructor has dropped the token.
    std::weak_ptr<WebSocket*> token;
    ParsedUrl url;
    std::string caFile;
    std::vector<std::string> protocolNames;
    std::string protocolHeader;
    // The library reads this array through a plain pointer for as long as the context lives, so it
    // must not change after init. An empty entry ends it.
    std::vector<lws_protocols> protocols;

    std::mutex mutex;
    std::deque<Outgoing> outgoing;   // under mutex
    bool closeRequested = false;     // under mutex
    lws_context* context = nullptr;  // under mutex (others wake the thread through it)
    // Read by the loop in run between two rounds of service; the destructor sets it and then wakes
    // the loop.
    std::atomic<bool> stopRequested{false};
    // Set by the destructor, so that the thread posts nothing more while it winds down.
    std::atomic<bool> silent{false};

    // The connection thread's own.
    lws* wsi = nullptr;
    // The connection is over: run leaves its loop, and onEvent drops further callbacks about it.
    bool done = false;
    // Several failure paths can be met by one connection; the delegate hears of one error at most.
    bool errorPosted = false;
    // The opening handshake.
    std::string key;
    bool requestSent = false;
    std::string answer;  // the server's answer so far
    // Set once the server's answer has passed its checks; from then on received bytes are frames,
    // and messages may be written.
    bool established = false;
    // The frame being read: its header first, then its payload.
    unsigned char head[14] = {};
    // Bytes of the header gathered so far; back to zero when the header is whole.
    size_t headLength = 0;
    bool inPayload = false;
    unsigned char opcode = 0;
    bool fin = false;
    // Payload bytes of this frame still to come. Control frames between two fragments use it too,
    // as one frame ends before the next begins.
    uint64_t remaining = 0;
    std::vector<char> control;  // a control frame's payload
    // The message being read, over one or more frames.
    bool inMessage = false;
    bool rxBinary = false;
    // Grows over the fragments of one message and never past kMaxMessageBytes, because startFrame
    // checks each length before the payload is taken.
    std::vector<char> rx;
    Utf8Check utf8;
    // The closing handshake.
    bool failed = false;      // a protocol error: the close goes, then the connection
    bool peerClosed = false;  // the server's close frame came
    // The first close queued decides the code; later ones are ignored.
    bool closeQueued = false;
    std::string closePayload;  // the code (and nothing else) of the close frame to send
    bool closeSent = false;
    // There is one place for a pong: a newer ping replaces an unanswered one, and the protocol
    // allows answering the latest only.
    bool pongPending = false;
    std::vector<char> pongPayload;
    // TLS (wss), run here over the library's plain connection, through memory buffers.
    SSL_CTX* tlsContext = nullptr;
    SSL* tls = nullptr;
    // Until this is set, application data is neither read nor written, only handshake records.
    bool tlsReady = false;
    std::vector<unsigned char> plain;  // room for what TLS gives back
};

// The connection thread's side of a socket: the connection (plain or TLS) is the library's, the
// handshake and the frames are read and written here, so that every frame is checked from its
// first bytes on.
struct WebSocketConnection {
    using Shared = WebSocket::Shared;
    using Event = WebSocket::Event;

    static void post(const std::shared_ptr<Shared>& shared, Event event) { post(shared.get(), std::move(event)); }

    static void post(Shared* shared, Event event) {
        // The destructor has begun, so there is nobody left to tell.
        if (shared->silent) return;
        std::weak_ptr<WebSocket*> token = shared->token;
        auto held = std::make_shared<Event>(std::move(event));  // a message is not copied on its way
        FrameHost::performInEngineThread([token, held]() {
            // The token is locked on the engine thread, just before use. The lock keeps only the
            // pointer's cell alive, not the socket, so dispatch must not touch the socket after a
            // delegate call that may delete it.
            if (auto socket = token.lock()) (*socket)->dispatch(*held);
        });
    }

    static void postError(Shared* shared) {
        if (shared->errorPosted) return;
        shared->errorPosted = true;
        Event error;
        error.type = Event::Type::Error;
        error.error = WebSocket::ErrorCode::CONNECTION_FAILURE;
        post(shared, std::move(error));
    }

    // Does not write the close itself: it stores the payload and asks for a writable callback, in
    // which writeNext sends it. Code 1002 is 0x03EA and becomes the bytes 03 EA, high byte first;
    // without a code the payload stays empty.
    static void queueClose(Shared* shared, lws* wsi, uint16_t code, bool withCode = true) {
        if (shared->closeQueued) return;
        shared->closeQueued = true;
        shared->closePayload.clear();
        if (withCode) {
            shared->closePayload.push_back(static_cast<char>(code >> 8));
            shared->closePayload.push_back(static_cast<char>(code & 0xff));
        }
        lws_callback_on_writable(wsi);
    }

    // The server broke the protocol: the error goes to the delegate, a close with the reason to
    // the server, and nothing more is read. Text that is not UTF-8 only closes the socket (the
    // delegate sees the close alone), as scripts have always seen it.
    static void fail(Shared* shared, lws* wsi, uint16_t code, const char* why, bool reportError = true) {
        if (shared->failed) return;
        log("WebSocket: %s; the socket closes", why);
        // From here readFrames drops what still arrives, and writeNext skips pongs and messages
        // and goes straight to the close.
        shared->failed = true;
        shared->rx.clear();
        shared->rx.shrink_to_fit();
        shared->control.clear();
        if (reportError) postError(shared);
        queueClose(shared, wsi, code);
        // Whether or not the close can still be written, the connection ends soon.
        lws_set_timeout(wsi, PENDING_TIMEOUT_CLOSE_SEND, kCloseAckTimeoutSeconds);
    }

    // Called by the library on the connection thread, from within lws_service or while the context
    // is made or destroyed. The state comes from the context's user pointer, which run sets.
    // Returning -1 makes the library close the connection.
    static int onEvent(lws* wsi, lws_callback_reasons reason, void*, void* in, size_t len) {
        lws_context* context = lws_get_context(wsi);
        auto* shared = context ? static_cast<Shared*>(lws_context_user(context)) : nullptr;
        if (!shared) return 0;
        switch (reason) {
        // The answer to lws_cancel_service, which sendFrame and closeAsync call from the engine
        // thread. This callback is not tied to our connection, so shared->wsi is used and not wsi.
        // Before the handshake is done nothing is asked for; readAnswer looks at the queue itself
        // then.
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
        case LWS_CALLBACK_RAW_CONNECTED:
            lws_set_timeout(wsi, PENDING_TIMEOUT_AWAITING_SERVER_RESPONSE, kHandshakeTimeoutSeconds);
            // With TLS the client speaks first: this step has no input yet and leaves the first
            // handshake message in the output buffer for the writable callback to send.
            if (shared->tls && !stepTlsHandshake(shared, wsi)) return -1;
            lws_callback_on_writable(wsi);
            return 0;
        case LWS_CALLBACK_RAW_RX:
            if (shared->tls) return readTls(shared, wsi, static_cast<const unsigned char*>(in), len);
            return readPlain(shared, wsi, static_cast<const unsigned char*>(in), len);
        case LWS_CALLBACK_RAW_WRITEABLE:
            return writeNext(shared, wsi);
        // No connection came about, so no close callback is to be counted on; the end is recorded
        // here.
        case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
            postError(shared);
            shared->wsi = nullptr;
            shared->done = true;
            return 0;
        case LWS_CALLBACK_RAW_CLOSE:
            // Gone before it opened: the connection failed.
            if (!shared->established) postError(shared);
            shared->wsi = nullptr;
            shared->done = true;
            return 0;
        // Covers a connection that goes without a close callback. After a normal close, done is
        // set already and this point is not reached.
        case LWS_CALLBACK_WSI_DESTROY:
            if (wsi == shared->wsi) {
                if (!shared->established) postError(shared);
                shared->wsi = nullptr;
                shared->done = true;
            }
            return 0;
        default:
            return 0;
        }
    }

    // Takes the stream after any decryption, so ws and wss share the handshake and the frame code.
    static int readPlain(Shared* shared, lws* wsi, const unsigned char* in, size_t len) {
        if (!shared->established) return readAnswer(shared, wsi, reinterpret_cast<const char*>(in), len);
        readFrames(shared, wsi, in, len);
        return 0;
    }

    // TLS over the plain connection: the library's reads go in, what comes out is the stream.
    static bool setUpTls(Shared* shared) {
        // Both objects are stored in shared as soon as they exist, so that on every early return
        // releaseTls in run can free them.
        SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
        shared->tlsContext = ctx;
        if (!ctx || !SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION)) return false;
        SSL_CTX_set_options(ctx, SSL_OP_NO_COMPRESSION);
        // Makes an untrusted certificate fail the handshake instead of merely being noted in the
        // result.
        SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
        // Without a CA file of its own the socket trusts the system's store.
        bool trusted = shared->caFile.empty()
                           ? SSL_CTX_set_default_verify_paths(ctx) == 1
                           : SSL_CTX_load_verify_locations(ctx, shared->caFile.c_str(), nullptr) == 1;
        if (!trusted) {
            log("WebSocket: the CA file cannot be read; the socket closes");
            return false;
        }
        SSL* ssl = SSL_new(ctx);
        shared->tls = ssl;
        if (!ssl) return false;
        const char* host = shared->url.host.c_str();
        X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
        // Succeeds only when the host is a literal address, which is then compared with the
        // certificate's addresses. An address is not sent as the server name, since that extension
        // carries host names only.
        if (!X509_VERIFY_PARAM_set1_ip_asc(param, host)) {
            // A name, not an address: checked against the certificate, and told to the server.
            if (!X509_VERIFY_PARAM_set1_host(param, host, 0) || !SSL_set_tlsext_host_name(ssl, host)) return false;
        }
        BIO* in = BIO_new(BIO_s_mem());
        BIO* out = BIO_new(BIO_s_mem());
        if (!in || !out) {
            // BIO_free accepts null, so it does not matter which of the two could not be made.
            BIO_free(in);
            BIO_free(out);
            return false;
        }
        // The SSL object owns both buffers from here on; SSL_free releases them, and they must not
        // be freed apart from it.
        SSL_set_bio(ssl, in, out);
        SSL_set_connect_state(ssl);
        shared->plain.resize(kReceiveChunk);
        return true;
    }

    // Also runs for plain sockets and after a failed setup, since both free functions accept null.
    // run calls it after the context is gone, when no callback can use the objects any more.
    static void releaseTls(Shared* shared) {
        SSL_free(shared->tls);
        SSL_CTX_free(shared->tlsContext);
        shared->tls = nullptr;
        shared->tlsContext = nullptr;
    }

    static bool tlsOutputPending(Shared* shared) {
        return shared->tls && BIO_ctrl_pending(SSL_get_wbio(shared->tls)) > 0;
    }

    // Moves the TLS handshake on; false when it failed (the peer not trusted, or not TLS at all).
    static bool stepTlsHandshake(Shared* shared, lws* wsi) {
        int r = SSL_do_handshake(shared->tls);
        if (r == 1) {
            shared->tlsReady = true;
        } else {
            int error = SSL_get_error(shared->tls, r);
            // Wanting to read is the normal state in mid-handshake: the input buffer is empty
            // until the server's next bytes come.
            if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
                long verify = SSL_get_verify_result(shared->tls);
                if (verify != X509_V_OK)
                    log("WebSocket: the server's certificate is not trusted (%s); the socket closes",
                        X509_verify_cert_error_string(verify));
                else
                    log("WebSocket: the TLS handshake failed; the socket closes");
                postError(shared);
                return false;
            }
        }
        // Once ready, the writable callback is needed even with no TLS output waiting, because it
        // is what sends the WebSocket request.
        if (shared->tlsReady || tlsOutputPending(shared)) lws_callback_on_writable(wsi);
        return true;
    }

    static int readTls(Shared* shared, lws* wsi, const unsigned char* in, size_t len) {
        // A memory buffer grows as needed, so anything less than a full write is a failure.
        if (len && BIO_write(SSL_get_rbio(shared->tls), in, static_cast<int>(len)) != static_cast<int>(len)) return -1;
        if (!shared->tlsReady) {
            if (!stepTlsHandshake(shared, wsi)) return -1;
            // The read that completes the handshake can already hold application data, so a
            // finished handshake goes on to the loop and does not wait for another read.
            if (!shared->tlsReady) return 0;
        }
        // One read from the network can hold several TLS records. They must all be taken now,
        // since the library calls again only for new bytes and not for what lies decrypted or
        // waiting in here.
        for (;;) {
            int n = SSL_read(shared->tls, shared->plain.data(), static_cast<int>(shared->plain.size()));
            if (n <= 0) {
                int error = SSL_get_error(shared->tls, n);
                if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) break;
                // The server ended TLS (or broke it): the connection ends.
                if (!shared->established) postError(shared);
                return -1;
            }
            if (readPlain(shared, wsi, shared->plain.data(), static_cast<size_t>(n)) < 0) return -1;
        }
        // Reading can itself produce output, such as the reply to a key update, and that has to be
        // sent.
        if (tlsOutputPending(shared)) lws_callback_on_writable(wsi);
        return 0;
    }

    // Writes what TLS has for the connection; false on failure.
    static bool flushTls(Shared* shared, lws* wsi) {
        BIO* out = SSL_get_wbio(shared->tls);
        size_t pending = BIO_ctrl_pending(out);
        if (!pending) return true;
        // lws_write needs LWS_PRE bytes of room before the data it is given.
        std::vector<unsigned char> buffer(LWS_PRE + pending);
        int n = BIO_read(out, buffer.data() + LWS_PRE, static_cast<int>(pending));
        return n > 0 && lws_write(wsi, buffer.data() + LWS_PRE, static_cast<size_t>(n), LWS_WRITE_RAW) >= 0;
    }

    // Bytes to the server, through TLS where there is TLS. p has LWS_PRE bytes of room before it.
    static bool sendBytes(Shared* shared, lws* wsi, unsigned char* p, size_t len) {
        if (!shared->tls) return lws_write(wsi, p, len, LWS_WRITE_RAW) >= 0;
        // The output is a growing memory buffer, so SSL_write takes the whole length at once and
        // does not stop for a slow connection.
        if (len && SSL_write(shared->tls, p, static_cast<int>(len)) <= 0) return false;
        return flushTls(shared, wsi);
    }

    // Builds the opening request and keeps its random key in shared, where readAnswer checks the
    // server's reply against it. An empty string means that no random bytes were to be had, and
    // writeNext takes that as a failure.
    static std::string request(Shared* shared) {
        unsigned char nonce[16];
        if (RAND_bytes(nonce, sizeof nonce) != 1) return std::string();
        shared->key = base64(nonce, sizeof nonce);
        std::string r = "GET " + shared->url.path + " HTTP/1.1\r\n";
        r += "Pragma: no-cache\r\nCache-Control: no-cache\r\n";
        r += "Host: " + shared->url.hostHeader + "\r\n";
        r += "Origin: http://" + shared->url.hostHeader + "\r\n";
        r += "Upgrade: websocket\r\nConnection: Upgrade\r\n";
        r += "Sec-WebSocket-Key: " + shared->key + "\r\n";
        if (!shared->protocolHeader.empty()) r += "Sec-WebSocket-Protocol: " + shared->protocolHeader + "\r\n";
        r += "Sec-WebSocket-Version: 13\r\n\r\n";
        return r;
    }

    // The server's answer to the handshake; what follows it is already frames.
    static int readAnswer(Shared* shared, lws* wsi, const char* in, size_t len) {
        // The length before this read is needed below to tell how much of the read belongs to the
        // answer.
        size_t before = shared->answer.size();
        shared->answer.append(in, len);
        // The whole text is searched each time, because the blank line may be cut between two
        // reads.
        size_t end = shared->answer.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (shared->answer.size() <= kMaxHandshakeBytes) return 0;
            log("WebSocket: the server's answer to the handshake is too long; the socket closes");
            postError(shared);
            return -1;
        }
        std::string head = shared->answer.substr(0, end);
        // Example: 100 bytes were held, 80 more came and the blank line starts at 146. Then 146 +
        // 4 - 100 = 50 bytes finish the answer and the other 30 are frames.
        size_t used = end + 4 - before;  // bytes of this read that belong to the answer
        std::vector<std::string> lines;
        // Runs at least once even for an empty head, so lines[0] exists.
        for (size_t start = 0; start <= head.size();) {
            size_t eol = head.find("\r\n", start);
            lines.push_back(head.substr(start, eol == std::string::npos ? std::string::npos : eol - start));
            if (eol == std::string::npos) break;
            start = eol + 2;
        }
        const std::string& status = lines[0];
        // The code must stand alone: "HTTP/1.1 101" and "HTTP/1.1 101 Switching Protocols" pass,
        // "HTTP/1.1 1010" does not. The reason text is not looked at.
        bool switching = status.compare(0, 5, "HTTP/") == 0 && status.find(' ') != std::string::npos &&
                         status.compare(status.find(' ') + 1, 3, "101") == 0 &&
                         (status.size() == status.find(' ') + 4 || status[status.find(' ') + 4] == ' ');
        std::string upgrade, connection, accept, protocol, extensions;
        // Tells a subprotocol header with an empty value, which is refused, from no header at all,
        // which is allowed.
        bool protocolGiven = false;
        for (size_t i = 1; i < lines.size(); ++i) {
            size_t colon = lines[i].find(':');
            if (colon == std::string::npos) continue;
            std::string name = lowered(trimmed(lines[i].substr(0, colon)));
            std::string value = trimmed(lines[i].substr(colon + 1));
            if (name == "upgrade")
                upgrade = value;
            else if (name == "connection")
                connection = value;
            else if (name == "sec-websocket-accept")
                accept = value;
            else if (name == "sec-websocket-extensions")
                extensions = value;
            else if (name == "sec-websocket-protocol") {
                protocol = value;
                protocolGiven = true;
            }
        }
        // Stays null when the checks pass. The request offers no extension, so any that the server
        // names is refused; a subprotocol must equal one of the offered names, case included.
        const char* refused = nullptr;
        if (!switching)
            refused = "the server did not switch protocols";
        else if (lowered(upgrade) != "websocket" || !hasToken(connection, "upgrade"))
            refused = "the server's answer is not a WebSocket upgrade";
        else if (accept.empty() || accept != acceptFor(shared->key))
            refused = "the server's answer does not match the handshake's key";
        else if (!extensions.empty())
            refused = "the server chose an extension that was not offered";
        else if (protocolGiven && std::find(shared->protocolNames.begin(), shared->protocolNames.end(), protocol) ==
                                      shared->protocolNames.end())
            refused = "the server chose a subprotocol that was not offered";
        if (refused) {
            log("WebSocket: %s; the socket closes", refused);
            postError(shared);
            return -1;
        }
        // The handshake's time limit would otherwise go on running and end the open connection.
        lws_set_timeout(wsi, NO_PENDING_TIMEOUT, 0);
        shared->answer.clear();
        shared->answer.shrink_to_fit();
        shared->established = true;
        Event open;
        open.type = Event::Type::Open;
        open.protocol = protocol;
        // Posted before the frames below are read, so that onOpen is posted ahead of the first
        // message.
        post(shared, std::move(open));
        {
            // A close asked for during the handshake, or a message queued as soon as Open was
            // dispatched, may have had its wake-up ignored while established was false. It is
            // picked up here.
            std::lock_guard<std::mutex> lock(shared->mutex);
            if (!shared->outgoing.empty() || shared->closeRequested) lws_callback_on_writable(wsi);
        }
        if (used < len) readFrames(shared, wsi, reinterpret_cast<const unsigned char*>(in) + used, len - used);
        return 0;
    }

    // Frames as they come, in pieces of any size.
    static void readFrames(Shared* shared, lws* wsi, const unsigned char* in, size_t len) {
        // After a failure or the server's close frame, the rest of the input is dropped.
        while (len && !shared->failed && !shared->peerClosed) {
            if (!shared->inPayload) {
                // The header is taken byte by byte because its length is known only from its
                // second byte, and a read may end anywhere inside it.
                shared->head[shared->headLength++] = *in++;
                --len;
                if (shared->headLength < headSize(shared)) continue;
                if (!startFrame(shared, wsi)) return;
                continue;
            }
            size_t n = shared->remaining < len ? static_cast<size_t>(shared->remaining) : len;
            // Control payloads are kept apart from rx, as a ping may arrive between two fragments
            // of a message.
            if (shared->opcode & 0x8) {
                shared->control.insert(shared->control.end(), in, in + n);
            } else {
                // Bad text is found in the piece that holds it, without waiting for the message to
                // end.
                if (!shared->rxBinary && !shared->utf8.feed(in, n)) {
                    fail(shared, wsi, kCloseInvalidPayload, "a text message that is not UTF-8", false);
                    return;
                }
                shared->rx.insert(shared->rx.end(), in, in + n);
            }
            in += n;
            len -= n;
            shared->remaining -= n;
            if (shared->remaining == 0) endFrame(shared, wsi);
        }
    }

    // The header's size, as far as its first two bytes tell.
    static size_t headSize(const Shared* shared) {
        if (shared->headLength < 2) return 2;
        // A length byte of 126 announces two more bytes of length and 127 announces eight, so the
        // header is 4 or 10 bytes long. There is no mask to count, since startFrame refuses masked
        // frames.
        unsigned char n = shared->head[1] & 0x7f;
        return n == 126 ? 4 : n == 127 ? 10 : 2;
    }

    // A whole header: checked before any of its payload is taken.
    static bool startFrame(Shared* shared, lws* wsi) {
        const unsigned char* h = shared->head;
        shared->headLength = 0;
        unsigned char opcode = h[0] & 0x0f;
        bool fin = (h[0] & 0x80) != 0;
        uint64_t length = h[1] & 0x7f;
        if (length == 126) {
            // Lengths come high byte first: 01 2C is 1 * 256 + 44 = 300.
            length = (uint64_t(h[2]) << 8) | h[3];
        } else if (length == 127) {
            length = 0;
            for (int i = 2; i < 10; ++i) length = (length << 8) | h[i];
        }
        bool control = (opcode & 0x8) != 0;
        if (h[0] & 0x70) {
            fail(shared, wsi, kCloseProtocolError, "a frame with reserved bits set");
        } else if (h[1] & 0x80) {
            fail(shared, wsi, kCloseProtocolError, "a masked frame from the server");
        } else if (opcode != 0x0 && opcode != 0x1 && opcode != 0x2 && opcode != 0x8 && opcode != 0x9 && opcode != 0xA) {
            fail(shared, wsi, kCloseProtocolError, "a frame of an unknown kind");
        } else if (control && (!fin || length > 125)) {
            fail(shared, wsi, kCloseProtocolError, "a fragmented or long control frame");
        } else if (opcode == 0x0 && !shared->inMessage) {
            fail(shared, wsi, kCloseProtocolError, "a continuation without a message");
        } else if ((opcode == 0x1 || opcode == 0x2) && shared->inMessage) {
            fail(shared, wsi, kCloseProtocolError, "a new message inside a fragmented one");
        } else if (!control && length > WebSocket::kMaxMessageBytes - (opcode == 0x0 ? shared->rx.size() : 0)) {
            fail(shared, wsi, kCloseTooLarge, "a message over the size limit");
        }
        if (shared->failed) return false;
        shared->opcode = opcode;
        shared->fin = fin;
        shared->remaining = length;
        if (control) {
            // Only the control buffer is cleared; a message in progress keeps its bytes and its
            // UTF-8 state.
            shared->control.clear();
        } else if (opcode != 0x0) {
            shared->inMessage = true;
            shared->rxBinary = opcode == 0x2;
            shared->rx.clear();
            shared->utf8.reset();
        }
        shared->inPayload = true;
        // No payload byte will come to finish an empty frame, so it ends here and does not wait
        // for the next frame.
        if (length == 0) endFrame(shared, wsi);
        return !shared->failed;
    }

    static void endFrame(Shared* shared, lws* wsi) {
        shared->inPayload = false;
        switch (shared->opcode) {
        case 0x8: {
            // Set before the checks, so that even a faulty close frame ends the reading, and the
            // connection goes once our close is out.
            shared->peerClosed = true;
            const std::vector<char>& p = shared->control;
            if (p.size() == 1) {
                fail(shared, wsi, kCloseProtocolError, "a close frame with a one-byte code");
                return;
            }
            Utf8Check reason;
            if (p.size() > 2 && !reason.feed(reinterpret_cast<const unsigned char*>(p.data()) + 2, p.size() - 2)) {
                fail(shared, wsi, kCloseInvalidPayload, "a close reason that is not UTF-8");
                return;
            }
            // The code comes high byte first: 03 E8 is 1000. An empty payload is valid and gives
            // 0, which the size checks keep from being judged or sent.
            uint16_t code = p.size() >= 2 ? static_cast<uint16_t>((uint8_t(p[0]) << 8) | uint8_t(p[1])) : 0;
            // Codes 1004 to 1006 lie in the gap on purpose: they are reserved and may not appear
            // in a close frame.
            bool validCode =
                (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1011) || (code >= 3000 && code <= 4999);
            if (p.size() >= 2 && !validCode) {
                fail(shared, wsi, kCloseProtocolError, "a close frame with a code that may not be sent");
                return;
            }
            // The answer repeats the server's code (none for none); after it the connection goes.
            queueClose(shared, wsi, code, p.size() >= 2);
            // queueClose asks for no callback when a close was queued before. If ours has been
            // sent already, this call is what lets writeNext end the connection.
            lws_callback_on_writable(wsi);
            return;
        }
        case 0x9:
            // A pong must carry the ping's own payload. It is copied because the next control
            // frame clears the buffer.
            shared->pongPayload = shared->control;
            shared->pongPending = true;
            lws_callback_on_writable(wsi);
            return;
        case 0xA:
            return;
        default:
            break;
        }
        // More fragments follow; rx and the UTF-8 state wait for them.
        if (!shared->fin) return;
        // A character may be cut between fragments but not at the end of the message.
        if (!shared->rxBinary && !shared->utf8.complete()) {
            fail(shared, wsi, kCloseInvalidPayload, "a text message that is not UTF-8", false);
            return;
        }
        shared->inMessage = false;
        Event message;
        message.type = Event::Type::Message;
        message.binary = shared->rxBinary;
        // Hands the bytes over without a copy and leaves rx empty for the next message.
        message.data.swap(shared->rx);
        post(shared, std::move(message));
    }

    // One frame, masked as a client's frames are, written whole or left to the library to finish.
    static int writeFrame(Shared* shared, lws* wsi, unsigned char first, const unsigned char* payload, size_t len) {
        // The longest header is 2 bytes, 8 of extended length and 4 of mask, 14 together.
        std::vector<unsigned char> frame(LWS_PRE + 14 + len);
        unsigned char* p = frame.data() + LWS_PRE;
        size_t n = 0;
        p[n++] = first;
        // The shortest form that fits is used, with the mask bit set. A length of 300 gives FE 01
        // 2C: 0x80 | 126, then 0x012C.
        if (len < 126) {
            p[n++] = static_cast<unsigned char>(0x80 | len);
        } else if (len < 65536) {
            p[n++] = 0x80 | 126;
            p[n++] = static_cast<unsigned char>(len >> 8);
            p[n++] = static_cast<unsigned char>(len);
        } else {
            p[n++] = 0x80 | 127;
            for (int i = 7; i >= 0; --i) p[n++] = static_cast<unsigned char>(uint64_t(len) >> (8 * i));
        }
        unsigned char mask[4];
        // Each frame gets a fresh random mask, as the protocol demands of clients; without random
        // bytes the frame is not sent.
        if (RAND_bytes(mask, sizeof mask) != 1) return -1;
        memcpy(p + n, mask, 4);
        n += 4;
        // The masked bytes go to the new buffer, so the queued message itself stays as it was.
        for (size_t i = 0; i < len; ++i) p[n + i] = payload[i] ^ mask[i & 3];
        n += len;
        return sendBytes(shared, wsi, p, n) ? 0 : -1;
    }

    // Writes the next thing due: the handshake, a pong, the close, or the next piece of the first
    // queued message; closes the connection once the closing handshake is over.
    static int writeNext(Shared* shared, lws* wsi) {
        // Held for the whole call, as the queue is read and changed throughout. The mutex is not
        // recursive, so nothing called from here may lock it.
        std::lock_guard<std::mutex> lock(shared->mutex);
        // The library still holds part of an earlier write; nothing new is given to it until that
        // has gone.
        if (lws_partial_buffered(wsi)) {
            lws_callback_on_writable(wsi);
            return 0;
        }
        // TLS records waiting in the buffer go first, among them the handshake's own, which must
        // leave before tlsReady can be reached.
        if (tlsOutputPending(shared)) {
            if (!flushTls(shared, wsi)) {
                postError(shared);
                return -1;
            }
            lws_callback_on_writable(wsi);
            return 0;
        }
        if (shared->tls && !shared->tlsReady) return 0;
        if (!shared->requestSent) {
            std::string r = request(shared);
            std::vector<unsigned char> buffer(LWS_PRE);
            buffer.insert(buffer.end(), r.begin(), r.end());
            if (r.empty() || !sendBytes(shared, wsi, buffer.data() + LWS_PRE, r.size())) {
                postError(shared);
                return -1;
            }
            shared->requestSent = true;
            return 0;
        }
        if (!shared->established) return 0;
        // With both closes exchanged, -1 ends the connection. With only ours sent, nothing more
        // may be written and the server's close is awaited.
        if (shared->closeSent) return shared->peerClosed ? -1 : 0;
        bool closeNow = shared->failed || shared->peerClosed;
        // Comes before the message queue, so a ping is answered between two fragments and not
        // after a long message.
        if (shared->pongPending && !closeNow) {
            shared->pongPending = false;
            if (writeFrame(shared, wsi, 0x8A, reinterpret_cast<const unsigned char*>(shared->pongPayload.data()),
                           shared->pongPayload.size()) < 0)
                return -1;
            lws_callback_on_writable(wsi);
            return 0;
        }
        // Queued messages go before our own close, so what was sent before closeAsync still
        // leaves. After a failure or the server's close they are dropped.
        if (!closeNow && !shared->outgoing.empty()) {
            Shared::Outgoing& m = shared->outgoing.front();
            size_t chunk = m.bytes.size() - m.offset;
            if (chunk > kSendChunk) chunk = kSendChunk;
            bool first = m.offset == 0;
            bool last = m.offset + chunk == m.bytes.size();
            // Binary 150000 bytes go as 65536 with first byte 02, 65536 with 00 and 18928 with 80.
            // An empty message is first and last at once and goes as one frame with an empty
            // payload.
            unsigned char opcode = first ? (m.binary ? 0x2 : 0x1) : 0x0;
            if (writeFrame(shared, wsi, static_cast<unsigned char>((last ? 0x80 : 0) | opcode),
                           m.bytes.data() + m.offset, chunk) < 0)
                return -1;
            m.offset += chunk;
            if (last) shared->outgoing.pop_front();
            // One piece is written per callback, so another callback must be asked for while
            // anything is left.
            if (!shared->outgoing.empty() || shared->closeRequested || shared->pongPending)
                lws_callback_on_writable(wsi);
            return 0;
        }
        // Reached only with an empty queue. The call does nothing if a close is queued already.
        if (!closeNow && shared->closeRequested) queueClose(shared, wsi, kCloseNormal);
        if (!shared->closeQueued) return 0;
        if (writeFrame(shared, wsi, 0x88, reinterpret_cast<const unsigned char*>(shared->closePayload.data()),
                       shared->closePayload.size()) < 0)
            return -1;
        shared->closeSent = true;
        if (shared->peerClosed) {
            // Both closes have gone: so does the connection, once this one is out.
            lws_callback_on_writable(wsi);
        } else {
            // The server answers with its own close (or drops the connection); one that does
            // neither is not waited for long.
            lws_set_timeout(wsi, PENDING_TIMEOUT_CLOSE_ACK, kCloseAckTimeoutSeconds);
        }
        return 0;
    }

    // The thread's whole life: set up, connect, serve until done or told to stop, tear down, post
    // Close. Each failure before the loop skips to the teardown, so the Close is posted on every
    // path, unless the socket is being destroyed.
    static void run(std::shared_ptr<Shared> shared) {
        lws_context_creation_info info = {};
        info.port = CONTEXT_PORT_NO_LISTEN;
        info.protocols = shared->protocols.data();
        info.gid = -1;
        info.uid = -1;
        // onEvent finds the state through this pointer; the shared_ptr held by run keeps it valid
        // until the context is destroyed.
        info.user = shared.get();
        info.pt_serv_buf_size = kReceiveChunk;
        bool ready = !shared->stopRequested && (!shared->url.secure || setUpTls(shared.get()));
        lws_context* context = ready ? lws_create_context(&info) : nullptr;
        bool connecting = false;
        if (context) {
            {
                std::lock_guard<std::mutex> lock(shared->mutex);
                // From here on the other threads can wake the loop. stopRequested is read again
                // after this, so a destructor that came too early to find the context is still
                // noticed.
                shared->context = context;
            }
            lws_client_connect_info ci = {};
            ci.context = context;
            ci.address = shared->url.host.c_str();
            ci.port = shared->url.port;
            ci.path = shared->url.path.c_str();
            ci.host = shared->url.hostHeader.c_str();
            // Makes the library open a bare connection without any HTTP of its own; the request is
            // written by writeNext.
            ci.method = "RAW";
            ci.local_protocol_name = shared->protocols[0].name;
            ci.userdata = shared.get();
            // The library stores the connection here itself, so callbacks that come before the
            // connect call returns can already compare against it.
            ci.pwsi = &shared->wsi;
            if (!shared->stopRequested && lws_client_connect_via_info(&ci)) connecting = true;
        }
        // If the connect call failed through the error callback, done is set and the error is
        // already posted.
        if (!connecting && !shared->done) postError(shared.get());
        while (connecting && !shared->done && !shared->stopRequested) lws_service(context, 0);
        shared->done = true;  // callbacks that come while the context goes report nothing more
        if (context) {
            {
                std::lock_guard<std::mutex> lock(shared->mutex);
                // Cleared under the mutex before the context is destroyed, so sendFrame,
                // closeAsync and the destructor cannot wake a context that is going away.
                shared->context = nullptr;
            }
            lws_context_destroy(context);
        }
        releaseTls(shared.get());
        // The last word, once nothing of the connection is left.
        post(shared, Event());
    }
};

WebSocket::WebSocket() : _token(std::make_shared<WebSocket*>(this)), _state(State::CONNECTING) {}

// May run at any stage. Dropping the token stops events already posted, silent stops new ones, and
// stopRequested with the wake-up ends the loop; the join then waits for the teardown. After a
// dispatched Close the thread is already joined.
WebSocket::~WebSocket() {
    _token.reset();
    if (_shared) {
        _shared->silent = true;
        _shared->stopRequested = true;
        // The lock keeps the thread from destroying the context between the test and the wake-up.
        std::lock_guard<std::mutex> lock(_shared->mutex);
        if (_shared->context) lws_cancel_service(_shared->context);
    }
    if (_thread.joinable()) _thread.join();
}

// Works once per socket, and the delegate must stay valid until onClose or until the socket is
// destroyed. When false is returned for a bad URL, an error and a Close are still posted; a second
// init posts nothing.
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
            // The names are joined into one comma-separated header line, which such characters
            // would split. The other names are still offered.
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
    // The library only carries the bytes: one raw protocol entry, whatever is offered.
    lws_protocols entry = {};
    entry.name = "ws-client";
    entry.callback = &WebSocketConnection::onEvent;
    entry.rx_buffer_size = kReceiveChunk;
    _shared->protocols.push_back(entry);
    // The empty entry by which the library knows the end of the list.
    _shared->protocols.push_back(lws_protocols{});

    std::call_once(g_lwsLogs, [] { lws_set_log_level(0, nullptr); });
    // The thread gets its own reference to the state and no pointer to the socket.
    std::shared_ptr<Shared> shared = _shared;
    _thread = std::thread([shared]() { WebSocketConnection::run(shared); });
    return true;
}

void WebSocket::send(const std::string& message) {
    sendFrame(reinterpret_cast<const unsigned char*>(message.data()), message.size(), false);
}

void WebSocket::send(const unsigned char* binaryMsg, unsigned int len) {
    // A null pointer sends an empty binary message, whatever len says.
    if (!binaryMsg) len = 0;
    sendFrame(binaryMsg, len, true);
}

void WebSocket::sendFrame(const unsigned char* bytes, size_t len, bool binary) {
    // The state becomes OPEN when the Open event is dispatched, so sending is possible from onOpen
    // on, and no longer once closeAsync was called.
    if (_state != State::OPEN || !_shared) {
        log("WebSocket: send on a socket that is not open; nothing is sent");
        return;
    }
    // The bytes are copied before the lock is taken, so the caller's buffer is free on return and
    // the thread is not held up by the copy.
    Shared::Outgoing m;
    m.binary = binary;
    if (len) m.bytes.assign(bytes, bytes + len);
    std::lock_guard<std::mutex> lock(_shared->mutex);
    _shared->outgoing.push_back(std::move(m));
    if (_shared->context) lws_cancel_service(_shared->context);
}

// Returns at once; onClose follows later. Called while still connecting, it takes effect only
// after the handshake, when the close frame can be sent.
void WebSocket::closeAsync() {
    if (!_shared || _state == State::CLOSING || _state == State::CLOSED) return;
    _state = State::CLOSING;
    std::lock_guard<std::mutex> lock(_shared->mutex);
    _shared->closeRequested = true;
    if (_shared->context) lws_cancel_service(_shared->context);
}

void WebSocket::dispatch(Event& event) {
    // The delegate is cleared at Close, so nothing is delivered after onClose.
    if (!_delegate) return;
    switch (event.type) {
    case Event::Type::Open:
        // A closeAsync during the handshake has set CLOSING, and that must not turn back into
        // OPEN.
        if (_state == State::CONNECTING) _state = State::OPEN;
        _protocol = event.protocol;
        _delegate->onOpen(this);
        break;
    case Event::Type::Message: {
        size_t len = event.data.size();
        // Text can be read as a C string through this extra zero, which len, taken before it, does
        // not count.
        event.data.push_back('\0');
        Data data;
        // Points into the event, which lives only as long as this dispatch; a delegate that wants
        // the bytes later must copy them.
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
        // Kept in a local, and the member cleared first, because the socket may be gone when
        // onClose returns.
        Delegate* delegate = _delegate;
        _delegate = nullptr;
        delegate->onClose(this);  // may delete this
        break;
    }
    }
}

}  // namespace network
}  // namespace engine
