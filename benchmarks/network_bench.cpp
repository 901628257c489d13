// Round trips on loopback, in the same run: a script XMLHttpRequest beside a bare libcurl client
// (one reused handle) against the same small HTTP server, and a script WebSocket echo beside a bare
// libwebsockets client against the same echo server. Both servers run in this process. Reports the
// medians as round trips per second and the ratios.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <libwebsockets.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "2d/Director.h"
#include "ScriptingCore.h"
#include "bench_runtime.h"
#include "bench_support.h"

namespace {

// ---- a keep-alive HTTP server: every request gets "ok" ----

class HttpServer {
public:
    // The port in addr stays 0, so the kernel picks a free one and getsockname reads it back. The
    // socket already listens when the constructor returns, so a client that connects before the
    // accept thread runs waits in the backlog instead of being refused.
    HttpServer() {
        _listen = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(_listen, 64);
        socklen_t len = sizeof addr;
        getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        // The detached thread keeps using this object, so the server must not be destroyed while
        // the process runs; httpServer() keeps it on the heap for that reason.
        std::thread([this] { acceptLoop(); }).detach();
    }
    int port() const { return _port; }

private:
    // Gives each connection its own detached thread, which owns the descriptor and closes it. A
    // failed accept ends the loop for good.
    void acceptLoop() {
        while (true) {
            int fd = accept(_listen, nullptr, nullptr);
            if (fd < 0) return;
            std::thread([fd] { serve(fd); }).detach();
        }
    }
    // Answers requests on one connection until the peer closes it or a read or write fails. The
    // buffer lives across requests, so bytes read beyond one request are kept as the start of the
    // next.
    static void serve(int fd) {
        std::string buffer;
        char chunk[4096];
        const char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nok";
        while (true) {
            size_t end;
            while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
                ssize_t n = read(fd, chunk, sizeof chunk);
                if (n <= 0) {
                    close(fd);
                    return;
                }
                buffer.append(chunk, static_cast<size_t>(n));
            }
            size_t length = 0;
            size_t cl = buffer.find("Content-Length:");
            // A match counts only inside the headers, before end; one in a body or a following
            // request is ignored. 15 is the length of "Content-Length:", and strtoul skips the
            // space after it. Without the header the body length stays 0.
            if (cl != std::string::npos && cl < end) length = strtoul(buffer.c_str() + cl + 15, nullptr, 10);
            // The 4 is the blank line's "\r\n\r\n". With end at 100 and a length of 5, the request
            // is complete at 109 bytes.
            while (buffer.size() < end + 4 + length) {
                ssize_t n = read(fd, chunk, sizeof chunk);
                if (n <= 0) {
                    close(fd);
                    return;
                }
                buffer.append(chunk, static_cast<size_t>(n));
            }
            buffer.erase(0, end + 4 + length);
            // The - 1 leaves out the literal's terminating NUL, which would otherwise reach the
            // client as a stray byte ahead of the next response.
            if (write(fd, kAnswer, sizeof kAnswer - 1) < 0) {
                close(fd);
                return;
            }
        }
    }
    int _listen = -1;
    int _port = 0;
};

// ---- a WebSocket echo server (libwebsockets) ----

struct EchoSession {
    // Whole messages waiting to be sent, each with LWS_PRE spare bytes in front of its payload.
    std::deque<std::vector<unsigned char>> pending;
    // Collects the pieces of the message being received; empty between messages.
    std::vector<unsigned char> rx;
    bool binary = false;
};

// libwebsockets hands over raw per-session memory of the size given in the protocol table, so the
// session is constructed in place on ESTABLISHED and its destructor called by hand on CLOSED.
// Callbacks run on the thread that services the context, so the session needs no lock.
int echoServerCallback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len) {
    auto* session = static_cast<EchoSession*>(user);
    switch (reason) {
    case LWS_CALLBACK_ESTABLISHED:
        new (session) EchoSession();
        break;
    case LWS_CALLBACK_RECEIVE:
        // An empty rx marks the first piece of a message, the point where its type is read.
        if (session->rx.empty()) session->binary = lws_frame_is_binary(wsi);
        session->rx.insert(session->rx.end(), static_cast<unsigned char*>(in), static_cast<unsigned char*>(in) + len);
        // One message can arrive over several callbacks, split into frames or into parts of a
        // frame. It is complete only when this is the final fragment and none of its payload is
        // outstanding.
        if (lws_is_final_fragment(wsi) && !lws_remaining_packet_payload(wsi)) {
            // lws_write puts the frame header into the LWS_PRE bytes before the payload pointer,
            // so the echo is built with that room already in place.
            std::vector<unsigned char> frame(LWS_PRE);
            frame.insert(frame.end(), session->rx.begin(), session->rx.end());
            session->pending.push_back(std::move(frame));
            session->rx.clear();
            lws_callback_on_writable(wsi);
        }
        break;
    case LWS_CALLBACK_SERVER_WRITEABLE:
        if (!session->pending.empty()) {
            auto& frame = session->pending.front();
            lws_write(wsi, frame.data() + LWS_PRE, frame.size() - LWS_PRE,
                      session->binary ? LWS_WRITE_BINARY : LWS_WRITE_TEXT);
            session->pending.pop_front();
            // Only one message is written per writable callback, so another callback is requested
            // while messages remain; without it they would sit in the queue.
            if (!session->pending.empty()) lws_callback_on_writable(wsi);
        }
        break;
    case LWS_CALLBACK_CLOSED:
        session->~EchoSession();
        break;
    default:
        break;
    }
    return 0;
}

// Binds to port 0 to learn a port the kernel considers free, then closes the socket so that
// libwebsockets can bind the same number itself.
int freePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

class EchoServer {
public:
    EchoServer() : _port(freePort()) {
        // Static because the context keeps using this table after the constructor returns. The
        // sizeof(EchoSession) entry makes libwebsockets allocate that much for each connection.
        static lws_protocols protocols[] = {{"echo", echoServerCallback, sizeof(EchoSession), 65536, 0, nullptr, 0},
                                            {nullptr, nullptr, 0, 0, 0, nullptr, 0}};
        lws_set_log_level(0, nullptr);
        lws_context_creation_info info = {};
        info.port = _port;
        info.iface = "127.0.0.1";
        info.protocols = protocols;
        info.gid = -1;
        info.uid = -1;
        _context = lws_create_context(&info);
        // This thread alone services the context. If the context could not be created, the pointer
        // is null and the thread ends at once.
        std::thread([this] {
            while (_context) lws_service(_context, 0);
        }).detach();
    }
    int port() const { return _port; }

private:
    int _port;
    lws_context* _context;
};

// Made on first use and never deleted, since its detached threads may still run while static
// objects are destroyed at exit.
HttpServer* httpServer() {
    static HttpServer* s = new HttpServer();
    return s;
}
EchoServer* echoServer() {
    static EchoServer* s = new EchoServer();
    return s;
}

// ---- the script side ----

std::atomic<int> g_done{0};

// The script's only signal to the native side: a rise of g_done ends the wait for an answer.
bool benchDone(JSContext* cx, unsigned argc, JS::Value* vp) {
    ++g_done;
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

void defineBenchNatives(JSContext* cx, JS::HandleObject global) {
    JS_DefineFunction(cx, global, "benchDone", benchDone, 0, 0);
}

ScriptingCore* core() {
    static bench::RuntimeApp* app = bench::startRuntime(defineBenchNatives);
    (void)app;
    return ScriptingCore::instance();
}

// Calls a global script function and runs frames until it reported back.
void callAndWait(const char* fn) {
    // Read before the call, so a script that reports back synchronously is noticed too. Taken
    // afterwards, the count would already include that report and the loop would never end.
    int before = g_done.load();
    ScriptingCore* c = core();
    JSContext* cx = c->scriptContext();
    JS::RootedObject global(cx, c->globalObject());
    JSAutoRealm realm(cx, global);
    JS::RootedValue rval(cx);
    // After an exception no benchDone may ever come, so the error is reported and the wait
    // skipped.
    if (!JS_CallFunctionName(cx, global, fn, JS::HandleValueArray::empty(), &rval)) {
        c->reportPendingException(cx);
        return;
    }
    while (g_done.load() == before) engine::Director::getInstance()->mainLoop(0.0f);
}

void BM_XhrRequest(benchmark::State& state) {
    core()->evaluateSource("var benchUrl = 'http://127.0.0.1:" + std::to_string(httpServer()->port()) +
                           "/bench';"
                           "function benchRequest() {"
                           "  var x = new XMLHttpRequest(); x.open('GET', benchUrl);"
                           "  x.onload = function () { if (x.responseText === 'ok') benchDone(); }; x.send();"
                           "}");
    // benchDone runs only if the body is exactly 'ok', so an iteration cannot finish on a wrong
    // answer.
    for (auto _ : state) callAndWait("benchRequest");
    state.SetItemsProcessed(state.iterations());
}

// libcurl treats any return value other than the number of bytes offered as a write error and
// aborts the transfer, so the whole size is claimed.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

void BM_BareCurlRequest(benchmark::State& state) {
    std::string url = "http://127.0.0.1:" + std::to_string(httpServer()->port()) + "/bench";
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Reusing one handle lets libcurl keep the connection open, so the connect is paid once and
    // not in each iteration.
    for (auto _ : state) curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    state.SetItemsProcessed(state.iterations());
}

void BM_WebSocketEcho(benchmark::State& state) {
    // The function can run many times in one process, but the static initialiser opens the socket
    // once, outside the timed loop; later runs reuse the connection.
    static bool opened = [] {
        core()->evaluateSource(
            "var benchSocket = new WebSocket('ws://127.0.0.1:" + std::to_string(echoServer()->port()) +
            "/', 'echo');"
            "benchSocket.onopen = function () { benchDone(); };"
            "benchSocket.onmessage = function (e) { if (e.data === 'ping') benchDone(); };"
            "function benchEcho() { benchSocket.send('ping'); }"
            "function benchNothing() { benchDone(); }");
        // Read after the script has been evaluated, so this wait relies on onopen arriving during
        // a later frame.
        int before = g_done.load();
        while (g_done.load() == before) engine::Director::getInstance()->mainLoop(0.0f);
        return true;
    }();
    (void)opened;
    for (auto _ : state) callAndWait("benchEcho");
    state.SetItemsProcessed(state.iterations());
}

// The bare client: one connection, this thread servicing it.
struct BareClient {
    lws_context* context = nullptr;
    // Filled in by libwebsockets through ci.pwsi; the benchmark loop needs it to ask for a
    // writable callback.
    lws* wsi = nullptr;
    bool open = false;
    int received = 0;
    // Set by the loop for one ping and cleared once it is written, so a writable callback nobody
    // asked for sends nothing.
    bool wantSend = false;
};

int bareClientCallback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len) {
    // The client comes from the context's user pointer, set through info.user; the protocol table
    // reserves no per-session memory. The callbacks run inside lws_service on the benchmark's own
    // thread, so plain fields are enough.
    auto* client = static_cast<BareClient*>(lws_context_user(lws_get_context(wsi)));
    switch (reason) {
    case LWS_CALLBACK_CLIENT_ESTABLISHED:
        client->open = true;
        break;
    case LWS_CALLBACK_CLIENT_RECEIVE:
        if (lws_is_final_fragment(wsi) && !lws_remaining_packet_payload(wsi)) ++client->received;
        break;
    case LWS_CALLBACK_CLIENT_WRITEABLE:
        if (client->wantSend) {
            unsigned char frame[LWS_PRE + 4];
            memcpy(frame + LWS_PRE, "ping", 4);
            lws_write(wsi, frame + LWS_PRE, 4, LWS_WRITE_TEXT);
            client->wantSend = false;
        }
        break;
    default:
        break;
    }
    return 0;
}

void BM_BareLwsEcho(benchmark::State& state) {
    static lws_protocols protocols[] = {{"echo", bareClientCallback, 0, 65536, 0, nullptr, 0},
                                        {nullptr, nullptr, 0, 0, 0, nullptr, 0}};
    BareClient client;
    lws_context_creation_info info = {};
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = protocols;
    info.gid = -1;
    info.uid = -1;
    info.user = &client;
    client.context = lws_create_context(&info);
    lws_client_connect_info ci = {};
    std::string host = "127.0.0.1:" + std::to_string(echoServer()->port());
    ci.context = client.context;
    ci.address = "127.0.0.1";
    ci.port = echoServer()->port();
    ci.path = "/";
    ci.host = host.c_str();
    ci.origin = host.c_str();
    // Has to match the name in both protocol tables: the server selects its echo callback by it,
    // and this side its own.
    ci.protocol = "echo";
    ci.ietf_version_or_minus_one = -1;
    ci.pwsi = &client.wsi;
    lws_client_connect_via_info(&ci);
    while (!client.open) lws_service(client.context, 0);
    for (auto _ : state) {
        int before = client.received;
        // Set before the writable callback is requested, because that callback sends only when it
        // finds the flag. The lws_service calls below then carry both the send and the receive.
        client.wantSend = true;
        lws_callback_on_writable(client.wsi);
        while (client.received == before) lws_service(client.context, 0);
    }
    // The context holds pointers to client, a local variable, so it is destroyed before client
    // goes out of scope.
    lws_context_destroy(client.context);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_XhrRequest)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_BareCurlRequest)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_WebSocketEcho)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_BareLwsEcho)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// Seconds per round trip, whatever the benchmark's unit; 0 when not measured.
double seconds(const bench::MedianReporter& reporter, const char* name) {
    const auto* r = reporter.median(name);
    // The accumulated time is the total in seconds: 0.5 s over 5,000 iterations gives 0.0001 s per
    // round trip.
    return r ? r->real_accumulated_time / static_cast<double>(r->iterations) : 0;
}

void report(const bench::MedianReporter& reporter, FILE* out, const char* what, const char* bound, const char* floor) {
    double b = seconds(reporter, bound), f = seconds(reporter, floor);
    // Prints nothing when either side was not measured, which also avoids dividing by zero. With
    // 0.0002 s against 0.00005 s the line reads 5000 /s beside 20000 /s, 4.00x.
    if (b <= 0 || f <= 0) return;
    fprintf(out, "%-34s %9.0f /s beside %9.0f /s bare: %5.2fx the time\n", what, 1.0 / b, 1.0 / f, b / f);
}

}  // namespace

int main(int argc, char** argv) {
    bench::initInterleaved(argc, argv, 7);
    // Done before the servers and the runtime start their threads, as libcurl's global set-up
    // should precede other use of the library.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    httpServer();
    echoServer();
    core();
    // Every request writes its log line to standard output: the results go to a copy of it, the
    // log lines to nothing.
    fflush(stdout);
    // The copy must be made before dup2 replaces standard output, or the original destination
    // would be lost.
    int results = dup(STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
    // An ofstream cannot adopt a descriptor, so the copy is opened again through its /dev/fd path.
    std::ofstream resultStream("/dev/fd/" + std::to_string(results));
    bench::MedianReporter reporter;
    reporter.SetOutputStream(&resultStream);
    reporter.SetErrorStream(&resultStream);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Pushes out the benchmark table before the summary is written to the same destination through
    // another buffer, so the two keep their order.
    resultStream.flush();
    // The FILE takes over the descriptor, and fclose below closes it.
    FILE* out = fdopen(results, "w");
    fprintf(out, "\nround trips on loopback (medians):\n");
    report(reporter, out, "XMLHttpRequest GET", "BM_XhrRequest", "BM_BareCurlRequest");
    report(reporter, out, "WebSocket echo", "BM_WebSocketEcho", "BM_BareLwsEcho");
    fclose(out);
    benchmark::Shutdown();
    ScriptingCore::destroyInstance();
    return 0;
}
