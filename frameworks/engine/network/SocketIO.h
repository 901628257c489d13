#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace engine {
namespace network {

class SIOClient;
class WebSocket;

// Socket.IO clients (protocol 5 over Engine.IO 4), on the WebSocket transport only:
// ws[s]://host:port/socket.io/?EIO=4&transport=websocket. The URL's path is the namespace. One
// client per URL. Everything runs on the engine thread.
class SocketIO {
public:
    class SIODelegate {
    public:
        virtual ~SIODelegate() = default;
        virtual void onConnect(SIOClient* client) {}
        // The "message" event (what a server's send() emits).
        virtual void onMessage(SIOClient* client, const std::string& data) {}
        // The client was connected and is closed now; the last call.
        virtual void onClose(SIOClient* client) = 0;
        // A failure; when the client never connected it is the last call.
        virtual void onError(SIOClient* client, const std::string& data) = 0;
        // Every other event the server emits, by name, with its payload text (SIOClient::decodeEvent).
        virtual void dispatchScriptEvent(SIOClient* client, const std::string& eventName, const std::string& data) {}
    };

    static SocketIO* getInstance();
    static void destroyInstance();

    // The client of the URL (http, https, ws or wss; no scheme means http). A client of the same URL
    // that is still open is returned as it is, and the delegate given stays the caller's; a new client
    // takes the delegate and deletes it when the client ends. The CA file (empty: the system's store)
    // is what a secure server's certificate must chain to. Null for a URL that is refused.
    static SIOClient* connect(const std::string& uri, SIODelegate& delegate, const std::string& caFilePath = "");

    size_t getClientCount() const { return _clients.size(); }
    // Ends every client without calling its delegate (the delegates are deleted).
    void closeAll();

private:
    friend class SIOClient;
    SocketIO() = default;
    ~SocketIO();
    void forget(SIOClient* client);

    std::unordered_map<std::string, SIOClient*> _clients;  // retained, by URL key
};

class SIOClient : public Ref {
public:
    const std::string& getUri() const { return _uri; }
    const std::string& getNamespace() const { return _namespace; }
    bool isConnected() const { return _state == State::Connected; }

    // Emits "message" with the arguments.
    void send(const std::vector<std::string>& args);
    void send(const std::string& text) { send(std::vector<std::string>{text}); }
    // Each argument that is the JSON text of an object or an array goes as that value, any other as
    // a JSON string. Emits sent before the connection is up go when it is.
    void emit(const std::string& eventName, const std::vector<std::string>& args);
    void disconnect();

    const std::string& getTag() const { return _tag; }
    void setTag(const char* tag) { _tag = tag ? tag : ""; }

    SocketIO::SIODelegate* getDelegate() const { return _delegate; }

    // ["name", args...] as sent (the argument rule of emit).
    static std::string encodeEvent(const std::string& eventName, const std::vector<std::string>& args);
    // A received event's array: its name and payload text. One string argument gives that string, no
    // argument the empty text, one other argument its JSON text, several the JSON text of their array.
    // False for anything that is not an array starting with a string.
    static bool decodeEvent(const std::string& json, std::string* eventName, std::string* payload);

    // Packets put off until the connection is up; more are refused.
    static constexpr size_t kMaxQueued = 1024;

private:
    friend class SocketIO;
    class Connection;
    enum class State { Opening, Handshaking, Joining, Connected, Closing, Closed };

    SIOClient(const std::string& uri, const std::string& key, const std::string& nsp, SocketIO::SIODelegate* delegate);
    ~SIOClient() override;
    bool start(const std::string& webSocketUrl, const std::string& caFile);
    // Ends the client without calling its delegate.
    void abandon();

    void onSocketOpen();
    void onSocketText(const std::string& text);
    void onSocketError();
    void onSocketClose();
    void onPacket(const std::string& packet);
    void sendPacket(const std::string& packet);
    void sendNamespacedPacket(char type, const std::string& payload);
    void checkHeartbeat(float dt);
    void finish();

    std::string _uri;
    std::string _key;
    std::string _namespace;
    std::string _tag;
    SocketIO::SIODelegate* _delegate;  // owned
    std::unique_ptr<Connection> _connection;
    WebSocket* _socket = nullptr;  // owned; deleted when it has closed
    State _state = State::Opening;
    bool _wasConnected = false;
    bool _errorReported = false;
    std::vector<std::string> _queued;
    double _pingInterval = 25.0;
    double _pingTimeout = 20.0;
    double _silence = 0.0;  // seconds since the server was last heard from
};

}  // namespace network
}  // namespace engine
