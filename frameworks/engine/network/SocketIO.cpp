/*
 * Runs Socket.IO clients over a WebSocket, from parsing the URL to framing packets.
 * SocketIO::connect registers a client and starts its socket; Connection passes the socket's
 * events to the client, where onSocketText handles the Engine.IO digit and onPacket the Socket.IO
 * one behind it. A client moves from Opening through Handshaking and Joining to Connected, and
 * emits made before that wait in a queue. Ordinary ends only ask the socket to close; its close
 * event then leads through onSocketClose to finish, which makes the last delegate call. closeAll
 * instead ends clients silently through abandon.
 */
#include "network/SocketIO.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <strings.h>

#include <algorithm>
#include <cctype>

#include "base/FrameHost.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "network/WebSocket.h"

namespace engine {
namespace network {

namespace {

SocketIO* g_socketIO = nullptr;
constexpr const char* kHeartbeatKey = "SIOClient.heartbeat";
// Deeper JSON is taken as plain text: walking it would take the stack.
constexpr int kMaxJsonDepth = 128;
// The iterative parser keeps its state on the heap, so deeply nested text can be parsed first and
// measured by withinDepth afterwards.
constexpr rapidjson::ParseFlag kParseFlags = rapidjson::kParseIterativeFlag;

// Walks the tree with its own stack instead of recursion. The root has depth 1, so in [[1]] the
// number has depth 3; a value at depth 129 makes the result false. Call it before toJson or a deep
// copy, since both recurse.
bool withinDepth(const rapidjson::Value& root) {
    std::vector<std::pair<const rapidjson::Value*, int>> stack{{&root, 1}};
    while (!stack.empty()) {
        auto [value, depth] = stack.back();
        stack.pop_back();
        if (depth > kMaxJsonDepth) return false;
        if (value->IsArray()) {
            for (const auto& v : value->GetArray()) stack.push_back({&v, depth + 1});
        } else if (value->IsObject()) {
            for (const auto& m : value->GetObject()) stack.push_back({&m.value, depth + 1});
        }
    }
    return true;
}

std::string toJson(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// hostPort keeps the port as written, nsp starts with a slash and query comes without its question
// mark. secure stays false for a URL without a scheme.
struct SocketIOUrl {
    bool secure = false;
    std::string hostPort;
    std::string nsp;
    std::string query;
};

// [http|https|ws|wss://]host[:port][/namespace][?query]
bool parseSocketIOUrl(const std::string& uri, SocketIOUrl* out) {
    std::string rest = uri;
    size_t schemeEnd = rest.find("://");
    if (schemeEnd != std::string::npos) {
        std::string scheme = rest.substr(0, schemeEnd);
        if (strcasecmp(scheme.c_str(), "http") == 0 || strcasecmp(scheme.c_str(), "ws") == 0)
            out->secure = false;
        else if (strcasecmp(scheme.c_str(), "https") == 0 || strcasecmp(scheme.c_str(), "wss") == 0)
            out->secure = true;
        else
            return false;
        rest = rest.substr(schemeEnd + 3);
    }
    // The fragment is cut before the authority is looked for, so a # right behind the host does
    // not become part of the host.
    size_t hash = rest.find('#');
    if (hash != std::string::npos) rest.resize(hash);
    if (rest.find_first_of(" \t\r\n") != std::string::npos) return false;
    size_t authorityEnd = rest.find_first_of("/?");
    std::string authority = rest.substr(0, authorityEnd);
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    // A port, when there is one, is digits only.
    size_t colon = authority.rfind(':');
    // The colons inside a bracketed IPv6 host are not port separators; only a colon after the
    // closing bracket starts a port.
    size_t bracket = authority.rfind(']');
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        std::string port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
        if (colon == 0) return false;
    }
    out->hostPort = authority;
    std::string pathAndQuery = authorityEnd == std::string::npos ? "" : rest.substr(authorityEnd);
    size_t question = pathAndQuery.find('?');
    std::string path = pathAndQuery.substr(0, question);
    out->query = question == std::string::npos ? "" : pathAndQuery.substr(question + 1);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    out->nsp = path.empty() ? "/" : path;
    return true;
}

}  // namespace

// The client's side of its socket.
class SIOClient::Connection : public WebSocket::Delegate {
public:
    explicit Connection(SIOClient* client) : _client(client) {}
    void onOpen(WebSocket*) override { _client->onSocketOpen(); }
    void onMessage(WebSocket*, const WebSocket::Data& data) override {
        if (data.isBinary) {
            log("SIOClient: a binary frame (attachments are not supported); ignored");
            return;
        }
        _client->onSocketText(std::string(data.bytes, static_cast<size_t>(data.len)));
    }
    void onClose(WebSocket*) override { _client->onSocketClose(); }
    void onError(WebSocket*, const WebSocket::ErrorCode&) override { _client->onSocketError(); }

private:
    // Not retained: the client owns this object, so the pointer cannot outlive it, and a retain
    // would keep the client alive in a cycle.
    SIOClient* _client;
};

// ---- SocketIO ----

SocketIO* SocketIO::getInstance() {
    if (!g_socketIO) g_socketIO = new SocketIO();
    return g_socketIO;
}

void SocketIO::destroyInstance() {
    SocketIO* s = g_socketIO;
    // Cleared before the delete, so that code run by the destructor does not find an instance that
    // is being destroyed; finish tests for this null.
    g_socketIO = nullptr;
    delete s;
}

SocketIO::~SocketIO() { closeAll(); }

SIOClient* SocketIO::connect(const std::string& uri, SIODelegate& delegate, const std::string& caFilePath) {
    SocketIOUrl url;
    if (!parseSocketIOUrl(uri, &url)) {
        log("SocketIO: a URL that is not [http|https|ws|wss://]host[:port][/namespace][?query]; refused");
        return nullptr;
    }
    std::string key = std::string(url.secure ? "wss|" : "ws|") + url.hostPort + "|" + url.nsp + "|" + url.query;
    SocketIO* self = getInstance();
    // Compares _key rather than looking the key up, because the map's keys carry a suffix. Clients
    // in Closing or Closed are passed over, so a URL can be connected again while its old client
    // is still shutting down.
    for (auto& kv : self->_clients) {
        SIOClient* c = kv.second;
        if (c->_key == key && c->_state != SIOClient::State::Closing && c->_state != SIOClient::State::Closed) return c;
    }
    auto* client = new SIOClient(uri, key, url.nsp, &delegate);
    // The client's address makes the map key unique, since a closing client of the same URL may
    // still be listed. The entry is made before start, so that finish has something to remove. The
    // map owns the client's first reference; the caller gets a pointer without one of its own.
    self->_clients.emplace(key + "#" + std::to_string(reinterpret_cast<uintptr_t>(client)), client);
    std::string webSocketUrl = std::string(url.secure ? "wss://" : "ws://") + url.hostPort +
                               "/socket.io/?EIO=4&transport=websocket" + (url.query.empty() ? "" : "&" + url.query);
    client->start(webSocketUrl, caFilePath);
    return client;
}

void SocketIO::forget(SIOClient* client) {
    for (auto it = _clients.begin(); it != _clients.end(); ++it) {
        // Found by pointer, as the key alone does not tell clients of one URL apart. Erased before
        // the release, which may delete the client; a client no longer in the map is left alone.
        if (it->second == client) {
            _clients.erase(it);
            client->release();
            return;
        }
    }
}

void SocketIO::closeAll() {
    std::unordered_map<std::string, SIOClient*> clients;
    // Emptied first, because deleting delegates runs their destructors, and these may come back
    // here; the loops then walk a map that nobody else can change.
    clients.swap(_clients);
    for (auto& kv : clients) kv.second->abandon();
    for (auto& kv : clients) kv.second->release();
}

// ---- SIOClient ----

SIOClient::SIOClient(const std::string& uri, const std::string& key, const std::string& nsp,
                     SocketIO::SIODelegate* delegate)
    : _uri(uri), _key(key), _namespace(nsp), _delegate(delegate), _connection(new Connection(this)) {}

SIOClient::~SIOClient() {
    // The heartbeat's lambda captures a bare this, so it must leave the scheduler before the
    // client is gone.
    if (FrameHost* host = FrameHost::get()) host->getScheduler()->unscheduleAllForTarget(this);
    // Deleted here in the body, while _connection, the delegate given to the socket, still exists;
    // members are destroyed only after the body.
    delete _socket;
    delete _delegate;
}

bool SIOClient::start(const std::string& webSocketUrl, const std::string& caFile) {
    _socket = new WebSocket();
    if (FrameHost* host = FrameHost::get())
        host->getScheduler()->schedule([this](float dt) { checkHeartbeat(dt); }, this, 1.0f, false, kHeartbeatKey);
    return _socket->init(*_connection, webSocketUrl, nullptr, caFile);
}

void SIOClient::abandon() {
    // Set first, so that emit, onSocketText, onSocketError and finish already treat the client as
    // ended while the socket and the delegate are deleted.
    _state = State::Closed;
    if (FrameHost* host = FrameHost::get()) host->getScheduler()->unscheduleAllForTarget(this);
    delete _socket;  // closes without a word
    _socket = nullptr;
    delete _delegate;
    _delegate = nullptr;
    _queued.clear();
}

// The name "move" with the arguments {"x":1}, left and 5 gives ["move",{"x":1},"left","5"]: the 5
// parses as JSON but is neither object nor array, so it goes as a string.
std::string SIOClient::encodeEvent(const std::string& eventName, const std::vector<std::string>& args) {
    rapidjson::Document doc;
    doc.SetArray();
    auto& alloc = doc.GetAllocator();
    doc.PushBack(rapidjson::Value(eventName.c_str(), static_cast<rapidjson::SizeType>(eventName.size()), alloc), alloc);
    for (const std::string& arg : args) {
        rapidjson::Document parsed;
        parsed.Parse<kParseFlags>(arg.c_str(), arg.size());
        // withinDepth comes last, on text that did parse, and before the recursive copy below.
        // That copy goes into doc's allocator because parsed and its memory end with this round of
        // the loop.
        if (!parsed.HasParseError() && (parsed.IsObject() || parsed.IsArray()) && withinDepth(parsed)) {
            doc.PushBack(rapidjson::Value(parsed, alloc), alloc);
        } else {
            doc.PushBack(rapidjson::Value(arg.c_str(), static_cast<rapidjson::SizeType>(arg.size()), alloc), alloc);
        }
    }
    return toJson(doc);
}

bool SIOClient::decodeEvent(const std::string& json, std::string* eventName, std::string* payload) {
    rapidjson::Document doc;
    doc.Parse<kParseFlags>(json.c_str(), json.size());
    // The order matters: doc[0] may be read only once the value is known to be a non-empty array.
    // On false the outputs are left untouched.
    if (doc.HasParseError() || !doc.IsArray() || doc.Empty() || !doc[0].IsString() || !withinDepth(doc)) return false;
    eventName->assign(doc[0].GetString(), doc[0].GetStringLength());
    // Unsigned, but it cannot wrap, as an empty array was refused above. ["a"] gives an empty
    // payload, ["a","x"] gives x, ["a",{"k":1}] gives {"k":1} and ["a",1,2] gives [1,2]. The
    // string "5" and the number 5 both arrive as 5.
    rapidjson::SizeType count = doc.Size() - 1;
    if (count == 0) {
        payload->clear();
    } else if (count == 1 && doc[1].IsString()) {
        payload->assign(doc[1].GetString(), doc[1].GetStringLength());
    } else if (count == 1) {
        *payload = toJson(doc[1]);
    } else {
        doc.Erase(doc.Begin());
        *payload = toJson(doc);
    }
    return true;
}

void SIOClient::send(const std::vector<std::string>& args) { emit("message", args); }

void SIOClient::emit(const std::string& eventName, const std::vector<std::string>& args) {
    std::string packet = encodeEvent(eventName, args);
    switch (_state) {
    case State::Connected:
        sendNamespacedPacket('2', packet);
        break;
    case State::Opening:
    case State::Handshaking:
    case State::Joining:
        // The newest packet is dropped, not the oldest: with 1024 waiting, the next one is lost.
        // Queued packets hold only the event array; the namespace prefix is added when they are
        // sent.
        if (_queued.size() >= kMaxQueued) {
            log("SIOClient: %zu packets wait for the connection already; this one is dropped", kMaxQueued);
            break;
        }
        _queued.push_back(packet);
        break;
    default:
        log("SIOClient: emit on a client that is closing or closed; nothing is sent");
        break;
    }
}

void SIOClient::disconnect() {
    switch (_state) {
    case State::Joining:
    case State::Connected:
        // Tells the server first, while the socket may still be open; closeAsync follows below.
        // The delegate hears of the end later, from finish.
        sendNamespacedPacket('1', "");
        // fall through
    case State::Opening:
    case State::Handshaking:
        _state = State::Closing;
        _queued.clear();
        if (_socket) _socket->closeAsync();
        break;
    default:
        break;
    }
}

void SIOClient::sendPacket(const std::string& packet) {
    // A packet for a socket that is not open is dropped without notice; waiting is emit's task,
    // through _queued.
    if (_socket && _socket->getReadyState() == WebSocket::State::OPEN) _socket->send(packet);
}

void SIOClient::sendNamespacedPacket(char type, const std::string& payload) {
    // The 4 marks an Engine.IO message. Type 2 with payload ["a"] becomes 42["a"] in the default
    // namespace and 42/chat,["a"] in /chat.
    std::string packet = "4";
    packet += type;
    if (_namespace != "/") packet += _namespace + ",";
    packet += payload;
    sendPacket(packet);
}

void SIOClient::onSocketOpen() {
    // The test leaves a client alone that was disconnected while its socket was still opening.
    // Joining has to wait for the server's Engine.IO open packet.
    if (_state == State::Opening) _state = State::Handshaking;
}

void SIOClient::onSocketText(const std::string& text) {
    if (text.empty() || _state == State::Closed) return;
    // Any non-empty text frame counts as a sign of life, whatever its type.
    _silence = 0.0;
    switch (text[0]) {
    case '0': {  // Engine.IO open: the heartbeat, then join the namespace
        rapidjson::Document doc;
        doc.Parse<kParseFlags>(text.c_str() + 1, text.size() - 1);
        if (!doc.HasParseError() && doc.IsObject()) {
            // The server gives milliseconds: 25000 becomes 25.0 seconds. A field that is missing
            // or not a number leaves the present value in place.
            if (doc.HasMember("pingInterval") && doc["pingInterval"].IsNumber())
                _pingInterval = doc["pingInterval"].GetDouble() / 1000.0;
            if (doc.HasMember("pingTimeout") && doc["pingTimeout"].IsNumber())
                _pingTimeout = doc["pingTimeout"].GetDouble() / 1000.0;
        }
        // Opening is accepted too, so the join does not depend on onSocketOpen having run. A
        // repeated open packet, or one after disconnect, does not join again.
        if (_state == State::Handshaking || _state == State::Opening) {
            _state = State::Joining;
            sendNamespacedPacket('0', "");
        }
        break;
    }
    case '1':  // Engine.IO close
        if (_socket) _socket->closeAsync();
        if (_state != State::Closed) _state = State::Closing;
        break;
    case '2':  // ping
        // In Engine.IO 4 the server pings and the client answers with a pong.
        sendPacket("3");
        break;
    case '4':
        onPacket(text.substr(1));
        break;
    default:  // pong, noop and the rest
        break;
    }
}

void SIOClient::onPacket(const std::string& packet) {
    if (packet.empty()) return;
    char type = packet[0];
    // For the packet 2/chat,17["a",1] the type is 2, the namespace /chat, the acknowledgement id
    // 17 and the data ["a",1]. Without a slash after the type, the namespace is the default one.
    size_t pos = 1;
    if (type == '5' || type == '6') {
        log("SIOClient: a binary packet (attachments are not supported); ignored");
        return;
    }
    std::string nsp = "/";
    if (pos < packet.size() && packet[pos] == '/') {
        size_t comma = packet.find(',', pos);
        // Without a comma the rest of the packet is the namespace, and the data stays empty.
        nsp = packet.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        pos = comma == std::string::npos ? packet.size() : comma + 1;
    }
    if (nsp != _namespace) return;
    bool hasAckId = false;
    // The cast is needed because isdigit is undefined for negative char values, which bytes above
    // 127 can be.
    while (pos < packet.size() && isdigit(static_cast<unsigned char>(packet[pos]))) {
        hasAckId = true;
        ++pos;
    }
    std::string data = packet.substr(pos);

    retain();  // the delegate's calls may end the client's other holders
    switch (type) {
    case '0':  // connected to the namespace
        if (_state == State::Joining) {
            _state = State::Connected;
            // Lets finish choose between onClose and onError later, when the state no longer shows
            // it.
            _wasConnected = true;
            std::vector<std::string> queued;
            // The waiting packets go out before onConnect is called, so whatever the delegate
            // emits there follows them in order.
            queued.swap(_queued);
            for (const std::string& p : queued) sendNamespacedPacket('2', p);
            if (_delegate) _delegate->onConnect(this);
        }
        break;
    case '1':  // the server ended the namespace
        if (_state != State::Closed) _state = State::Closing;
        if (_socket) _socket->closeAsync();
        break;
    case '2': {  // event
        if (hasAckId) log("SIOClient: the server asks for an acknowledgement, which this client does not send");
        std::string name, payload;
        if (!decodeEvent(data, &name, &payload)) {
            log("SIOClient: an event that is not an array starting with its name; ignored");
            break;
        }
        // Events outside Connected, such as those still arriving after disconnect, do not reach
        // the delegate.
        if (!_delegate || _state != State::Connected) break;
        if (name == "message")
            _delegate->onMessage(this, payload);
        else
            _delegate->dispatchScriptEvent(this, name, payload);
        break;
    }
    case '3':
        log("SIOClient: an acknowledgement packet (not supported); ignored");
        break;
    case '4': {  // the server refused the namespace
        // The raw data is the fallback; a refusal such as {"message":"denied"} is reported as
        // denied.
        std::string message = data;
        rapidjson::Document doc;
        doc.Parse<kParseFlags>(data.c_str(), data.size());
        if (!doc.HasParseError() && doc.IsObject() && doc.HasMember("message") && doc["message"].IsString())
            message = doc["message"].GetString();
        // Set before the close, so that neither onSocketError nor finish reports a second error
        // for the same refusal.
        _errorReported = true;
        if (_delegate) _delegate->onError(this, message);
        if (_state != State::Closed) _state = State::Closing;
        if (_socket) _socket->closeAsync();
        break;
    }
    default:
        log("SIOClient: a packet of unknown type '%c'; ignored", type);
        break;
    }
    release();
}

void SIOClient::onSocketError() {
    if (_errorReported || _state == State::Closed) return;
    // At most one error is reported per client. The state is not changed here; the end comes with
    // the close event, and a client that had been connected still gets its onClose then.
    _errorReported = true;
    retain();
    if (_delegate) _delegate->onError(this, "connection error");
    release();
}

void SIOClient::onSocketClose() {
    // The socket is done with itself and with us.
    WebSocket* socket = _socket;
    // Cleared before the delete, so nothing that runs meanwhile can reach the socket through the
    // client.
    _socket = nullptr;
    delete socket;
    finish();
}

void SIOClient::finish() {
    // Together with the next line this lets the ending run only once.
    if (_state == State::Closed) return;
    _state = State::Closed;
    _queued.clear();
    if (FrameHost* host = FrameHost::get()) host->getScheduler()->unscheduleAllForTarget(this);
    // forget gives up the map's reference, which may be the last, and the delegate is still to be
    // called.
    retain();
    // A connect from the delegate's call must find no closed client under the URL.
    if (g_socketIO) g_socketIO->forget(this);
    if (_delegate) {
        // A client that was connected gets onClose. One that never was gets onError, unless an
        // error was reported already; that one was then its last call.
        if (_wasConnected)
            _delegate->onClose(this);
        else if (!_errorReported)
            _delegate->onError(this, "closed before it connected");
    }
    release();
}

void SIOClient::checkHeartbeat(float dt) {
    if (_state == State::Closed || _state == State::Closing) return;
    _silence += dt;
    // With the defaults the limit is 25 + 20 = 45 seconds of silence. It is not applied in
    // Opening, where the server cannot have sent a frame yet.
    if (_state != State::Opening && _silence > _pingInterval + _pingTimeout) {
        log("SIOClient: the server was not heard from for %.0f s; closing", _silence);
        _state = State::Closing;
        if (_socket) _socket->closeAsync();
    }
}

}  // namespace network
}  // namespace engine
