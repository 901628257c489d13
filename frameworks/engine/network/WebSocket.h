#pragma once
#include <sys/types.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace network {

// A WebSocket client (libwebsockets): ws and wss (the peer verified against the system's store or
// the socket's own CA file), subprotocols, text and binary messages. The connection runs on a
// thread of its own; the delegate is called on the engine thread, through the frame loop.
//
// A server that breaks the protocol (a masked frame, a text message that is not UTF-8, a message
// over kMaxMessageBytes, ...) fails the socket: onError, a close frame with the reason's code, then
// onClose; nothing it sent after that reaches the delegate.
//
// After init() the delegate gets onClose exactly once, as its last call (also when init() fails or
// the connection never opens); from then on the socket touches neither itself nor the delegate, so
// onClose may delete both. Deleting a socket earlier closes it without any further call.
class WebSocket {
public:
    enum class State { CONNECTING = 0, OPEN = 1, CLOSING = 2, CLOSED = 3 };
    enum class ErrorCode { TIME_OUT, CONNECTION_FAILURE, UNKNOWN };

    // One received message (text is UTF-8, zero bytes and all). bytes is followed by one zero byte
    // (not counted in len).
    struct Data {
        char* bytes = nullptr;
        ssize_t len = 0;
        ssize_t issued = 0;
        bool isBinary = false;
        void* ext = nullptr;
    };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void onOpen(WebSocket* ws) = 0;
        virtual void onMessage(WebSocket* ws, const Data& data) = 0;
        virtual void onClose(WebSocket* ws) = 0;
        virtual void onError(WebSocket* ws, const ErrorCode& error) = 0;
    };

    // The largest message taken in; a longer one is refused at the header of the frame that would
    // pass the limit (close code 1009).
    static constexpr size_t kMaxMessageBytes = 64u * 1024 * 1024;

    WebSocket();
    virtual ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Starts connecting to a ws:// or wss:// URL. False when the URL is refused or the socket was
    // started before; the delegate then still gets onError and onClose (a second init gets nothing).
    bool init(Delegate& delegate, const std::string& url, const std::vector<std::string>* protocols = nullptr,
              const std::string& caFilePath = "");

    // Messages are sent in order while the socket is open; otherwise refused with a log line.
    void send(const std::string& message);
    void send(const unsigned char* binaryMsg, unsigned int len);
    // Sends what is queued, then a normal close; onClose follows.
    void closeAsync();

    State getReadyState() const { return _state; }
    const std::string& getUrl() const { return _url; }
    // The subprotocol the server chose (empty until the socket opened, or when it chose none).
    const std::string& getProtocol() const { return _protocol; }

private:
    struct Shared;
    struct Event;
    friend struct WebSocketConnection;

    void sendFrame(const unsigned char* bytes, size_t len, bool binary);
    void dispatch(Event& event);

    std::shared_ptr<WebSocket*> _token;  // events reach this socket only while it lives
    std::shared_ptr<Shared> _shared;
    std::thread _thread;
    Delegate* _delegate = nullptr;
    State _state = State::CLOSED;
    bool _started = false;
    std::string _url;
    std::string _protocol;
};

}  // namespace network
}  // namespace engine
