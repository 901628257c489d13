// The engine's network layer against the loopback peers (their ports come from the environment,
// set by run_with_peers.py): what reaches the engine thread, when, and what never does.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "2d/Director.h"
#include "base/AutoreleasePool.h"
#include "network/Downloader.h"
#include "network/HttpClient.h"
#include "network/SocketIO.h"
#include "network/WebSocket.h"
#include "network/ZipUtils.h"
#include "platform/FileUtils.h"

using namespace engine;
using namespace engine::network;

namespace {

// An unset variable gives an empty string, so callers can join the result into a URL or test it
// with empty(). Building a std::string from the null that getenv returns would be undefined
// behaviour.
std::string env(const char* name) {
    const char* v = getenv(name);
    return v ? v : "";
}
std::string httpBase() { return "http://127.0.0.1:" + env("TVM_HTTP_PORT"); }
std::string wsBase() { return "ws://127.0.0.1:" + env("TVM_WS_PORT") + "/"; }

// Runs real-time frames until done() or the time is up; gives done(). The default is only a guard
// against a hang: a busy machine may take long.
bool runFramesUntil(const std::function<bool()>& done, int ms = 60000) {
    // The steady clock keeps the deadline right if the wall clock is changed during a run. done()
    // is tested before the time, so a condition that already holds gives true without running a
    // frame, and one that the last frame fulfilled counts even when that frame ended late.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // The tests read what the callbacks write with no lock. That relies on the callbacks being
        // made from inside mainLoop(), on this same thread.
        Director::getInstance()->mainLoop();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
// The condition never holds, so the whole time is spent. Tests use this to give an unwanted
// callback the chance to show up before they check that none came.
void runFramesFor(int ms) {
    runFramesUntil([] { return false; }, ms);
}

// Packs the text in one deflate call. In zlib, 15 window bits give a zlib wrapper and adding 16
// gives a gzip wrapper, so the same text can be had in both formats.
std::vector<unsigned char> compress(const std::string& text, bool gzip) {
    z_stream s = {};
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is the worst case for this stream, so the single Z_FINISH call below has room
    // to finish and needs no loop. The 32 bytes are spare room.
    std::vector<unsigned char> out(deflateBound(&s, text.size()) + 32);
    // zlib declares its input pointer non-const although deflate does not write through it, hence
    // the const_cast.
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    // The buffer was sized for the worst case. Cutting it to total_out matters because the tests
    // halve data.size() to make truncated streams.
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Fixture for the tests that need the loopback servers. A skip in SetUp keeps the test body from
// running, so without the peers these tests are reported as skipped, while the plain TEST cases
// still run.
class Peers : public ::testing::Test {
protected:
    void SetUp() override {
        if (env("TVM_HTTP_PORT").empty()) GTEST_SKIP() << "run beside the peers (run_with_peers.py)";
    }
};

// A response target that counts its instances.
class Target : public Ref {
public:
    // Tests note this count and compare it later to learn whether a target was destroyed, which
    // they could not ask of the object itself once it may be gone.
    static int alive;
    // Static so that it outlives the instance: the first HTTP test reads the answer after the
    // target that received it was deleted.
    static std::string lastBody;
    int responses = 0;
    long code = 0;
    bool succeeded = false;
    std::string body;
    std::string error;
    size_t headerBytes = 0;
    Target() { ++alive; }
    ~Target() override { --alive; }
    // Copies everything the tests check into the target, so they need not touch the response after
    // the callback. The count of calls shows a response delivered twice.
    void onResponse(HttpClient*, HttpResponse* response) {
        ++responses;
        code = response->getResponseCode();
        succeeded = response->isSucceed();
        body = response->getResponseDataString();
        error = response->getErrorBuffer();
        headerBytes = response->getResponseHeader()->size();
        lastBody = body;
    }
};
int Target::alive = 0;
std::string Target::lastBody;

// The caller owns one reference to the request and gives it up with release() once it is handed to
// the client. The target's own reference stays with the test, which releases it separately.
HttpRequest* newRequest(HttpRequest::Type type, const std::string& url, Target* target) {
    auto* request = new HttpRequest();
    request->setRequestType(type);
    request->setUrl(url);
    request->setResponseCallback(target, static_cast<SEL_HttpResponse>(&Target::onResponse));
    return request;
}

}  // namespace

// ---- gzip ----

TEST(ZipUtils, TellsGzipAndInflatesGzipAndZlib) {
    // The different tail after the 5000 equal bytes makes an output cut short or filled with a
    // plain run differ from the text of 5007 bytes.
    std::string text(5000, 'a');
    text += "the end";
    auto gz = compress(text, true);
    auto zl = compress(text, false);
    EXPECT_TRUE(ZipUtils::isGZipBuffer(gz.data(), static_cast<ssize_t>(gz.size())));
    EXPECT_FALSE(ZipUtils::isGZipBuffer(zl.data(), static_cast<ssize_t>(zl.size())));
    // A null buffer must be refused even with a length of 10. One byte, as in the next check, is
    // too short for the two-byte gzip mark, so it is refused although the data really is gzip.
    EXPECT_FALSE(ZipUtils::isGZipBuffer(nullptr, 10));
    EXPECT_FALSE(ZipUtils::isGZipBuffer(gz.data(), 1));
    for (auto* data : {&gz, &zl}) {
        unsigned char* out = nullptr;
        ssize_t n = ZipUtils::inflateMemory(data->data(), static_cast<ssize_t>(data->size()), &out);
        ASSERT_EQ(n, static_cast<ssize_t>(text.size()));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n)), text);
        // The inflated buffer comes from the C allocator and belongs to the caller, so it goes
        // back with free(), not delete[].
        free(out);
    }
}

TEST(ZipUtils, RefusesBrokenTruncatedAndOversizedStreams) {
    auto gz = compress(std::string(100000, 'z'), true);
    // Four ways to fail: text that is no stream, a gzip stream cut in half, a whole stream of
    // 100000 bytes against a limit of 1000, and no input at all.
    struct Case {
        std::vector<unsigned char> data;
        ssize_t limit;
    } cases[] = {
        {{'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'}, ZipUtils::kMaxInflatedLength},
        {std::vector<unsigned char>(gz.begin(), gz.begin() + static_cast<long>(gz.size() / 2)),
         ZipUtils::kMaxInflatedLength},
        {gz, 1000},  // inflates past the limit
        {{}, ZipUtils::kMaxInflatedLength},
    };
    for (auto& c : cases) {
        // The pointer starts as a non-null dummy, so the null check below proves that a failing
        // call overwrites it. A caller may then pass it to free() after any of these failures.
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        EXPECT_EQ(ZipUtils::inflateMemoryWithLimit(c.data.data(), static_cast<ssize_t>(c.data.size()), &out, c.limit),
                  0);
        EXPECT_EQ(out, nullptr);
    }
}

// ---- HTTP ----

TEST(ZipUtils, TellsWhyAStreamGaveNothing) {
    using Result = ZipUtils::InflateResult;
    // The 100000 equal bytes pin down the limit: a limit of 100000 accepts them and 99999 gives
    // TOO_LARGE, so the limit itself is still allowed.
    auto zeros = compress(std::string(100000, '\0'), true);
    // A complete stream with empty content. It gives OK with length 0, whereas a broken stream
    // gives BROKEN with length 0, so the length alone does not tell the two apart.
    auto nothing = compress("", true);
    struct Case {
        std::vector<unsigned char> data;
        ssize_t limit;
        Result result;
        ssize_t length;
    } cases[] = {
        {zeros, ZipUtils::kMaxInflatedLength, Result::OK, 100000},
        {zeros, 100000, Result::OK, 100000},  // exactly the limit
        {zeros, 99999, Result::TOO_LARGE, 0},
        {zeros, 1000, Result::TOO_LARGE, 0},
        {nothing, ZipUtils::kMaxInflatedLength, Result::OK, 0},
        {std::vector<unsigned char>(zeros.begin(), zeros.begin() + static_cast<long>(zeros.size() / 2)),
         ZipUtils::kMaxInflatedLength, Result::BROKEN, 0},
        {{0x1f, 0x8b, 0x08, 0x00, 'n', 'o', 't', ' ', 'd', 'e', 'f', 'l', 'a', 't', 'e'},
         ZipUtils::kMaxInflatedLength,
         Result::BROKEN,
         0},
        {{}, ZipUtils::kMaxInflatedLength, Result::BROKEN, 0},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        // Starts at -1, a value no case expects, so a call that leaves the length unset is
        // noticed.
        ssize_t length = -1;
        EXPECT_EQ(
            ZipUtils::inflateMemoryChecked(c.data.data(), static_cast<ssize_t>(c.data.size()), &out, &length, c.limit),
            c.result)
            << "case " << i;
        EXPECT_EQ(length, c.length) << "case " << i;
        // The buffer is null exactly when the length is 0, which includes the successful empty
        // stream. Callers must therefore look at the result, not at the pointer, to see a failure.
        EXPECT_EQ(out == nullptr, c.length == 0) << "case " << i;
        if (out && c.length > 0) {
            // Counting the zero bytes checks the whole content: the count equals the length only
            // if each byte came out right.
            EXPECT_EQ(std::count(out, out + length, 0), c.length) << "case " << i;
        }
        // free() accepts null, so the cases that gave no buffer need no branch.
        free(out);
    }
}

TEST_F(Peers, HttpResponsesReachTheTargetOnTheEngineThreadAndTheRequestHoldsIt) {
    auto* target = new Target();
    HttpRequest* request = newRequest(HttpRequest::Type::POST, httpBase() + "/echo", target);
    request->setRequestData("abc", 3);
    request->setHeaders({"X-Test: 1"});
    HttpClient::getInstance()->sendImmediate(request);
    request->release();
    // Counts the new target too. When the number later falls below this value, the target has been
    // destroyed.
    int before = Target::alive;
    Target::lastBody.clear();
    // From here on the test must not touch target, since the frame that delivers the answer may
    // delete it. What it received is read through the static lastBody instead.
    target->release();  // the request in flight holds it now
    EXPECT_EQ(Target::alive, before) << "held by the request";
    EXPECT_EQ(Target::lastBody, "") << "nothing before a frame";
    // The fall of the count serves as the sign of completion: the request drops its reference
    // after the callback, so lastBody is filled by then.
    ASSERT_TRUE(runFramesUntil([&] { return Target::alive < before; })) << "the answer lets go of the target";
    // The echo route describes the request it got as JSON, which lets the test see the method, the
    // header (its name in lower case) and the 3 bytes of "abc" as the server saw them.
    EXPECT_NE(Target::lastBody.find("\"method\": \"POST\""), std::string::npos) << Target::lastBody;
    EXPECT_NE(Target::lastBody.find("\"x-test\": \"1\""), std::string::npos) << Target::lastBody;
    EXPECT_NE(Target::lastBody.find("\"length\": 3"), std::string::npos) << Target::lastBody;
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
}

TEST_F(Peers, HttpStatusesErrorsAndTheCatchAllType) {
    // A code of -1 stands for a request that ended without a usable HTTP status: a refused
    // connection, a file URL or the UNKNOWN type. A 404 keeps its real code but does not count as
    // success, and the redirect reports the status of the page it led to.
    struct Case {
        HttpRequest::Type type;
        std::string url;
        long code;
        bool succeeded;
    } cases[] = {
        {HttpRequest::Type::GET, httpBase() + "/echo", 200, true},
        {HttpRequest::Type::DELETE, httpBase() + "/echo", 200, true},
        {HttpRequest::Type::PUT, httpBase() + "/echo", 200, true},
        {HttpRequest::Type::GET, httpBase() + "/status/404", 404, false},
        {HttpRequest::Type::GET, httpBase() + "/redirect", 200, true},
        {HttpRequest::Type::GET, "http://127.0.0.1:1/", -1, false},
        {HttpRequest::Type::GET, "file:///etc/hostname", -1, false},
        {HttpRequest::Type::UNKNOWN, httpBase() + "/echo", -1, false},
    };
    for (const Case& c : cases) {
        auto* target = new Target();
        HttpRequest* request = newRequest(c.type, c.url, target);
        HttpClient::getInstance()->send(request);
        // The test keeps its own reference to the target, unlike the test above, so the fields can
        // be read after the request is gone.
        request->release();
        ASSERT_TRUE(runFramesUntil([&] { return target->responses > 0; })) << c.url;
        EXPECT_EQ(target->code, c.code) << c.url;
        EXPECT_EQ(target->succeeded, c.succeeded) << c.url;
        EXPECT_EQ(target->responses, 1) << c.url;
        target->release();
    }
}

TEST_F(Peers, HttpHeaderLinesWithLineBreaksAreLeftOut) {
    auto* target = new Target();
    HttpRequest* request = newRequest(HttpRequest::Type::GET, httpBase() + "/echo", target);
    // Sent as it stands, the second entry would put two header lines on the wire. The whole entry
    // must be dropped, not cut at the line break, and the good header beside it must still go out.
    request->setHeaders({"X-Good: 1", "X-Bad: 1\r\nX-Injected: 2"});
    HttpClient::getInstance()->sendImmediate(request);
    request->release();
    ASSERT_TRUE(runFramesUntil([&] { return target->responses > 0; }));
    EXPECT_NE(target->body.find("\"x-good\": \"1\""), std::string::npos) << target->body;
    // Searched in lower case because the echo gives header names that way, as the check for x-good
    // shows.
    EXPECT_EQ(target->body.find("injected"), std::string::npos) << target->body;
    target->release();
}

TEST_F(Peers, CancelledRequestsAndAGoneClientCallNothing) {
    int alive = Target::alive;
    auto* target = new Target();
    HttpRequest* request = newRequest(HttpRequest::Type::GET, httpBase() + "/slow?ms=300", target);
    HttpClient::getInstance()->sendImmediate(request);
    // The request is cancelled by its pointer, so the test gives up its own reference only after
    // this call.
    HttpClient::getInstance()->cancel(request);
    request->release();
    // Twice the 300 ms the server waits, so an answer that was not stopped would have arrived by
    // now.
    runFramesFor(600);
    EXPECT_EQ(target->responses, 0);
    target->release();
    // The test's reference was the last one, which shows that cancelling also made the client side
    // let go of the target.
    EXPECT_EQ(Target::alive, alive);

    auto* late = new Target();
    HttpRequest* pending = newRequest(HttpRequest::Type::GET, httpBase() + "/slow?ms=300", late);
    HttpClient::getInstance()->sendImmediate(pending);
    pending->release();
    // Later tests call getInstance() again, so the client has to be usable anew after it was
    // destroyed.
    HttpClient::destroyInstance();  // everything in flight goes, nothing is called after
    runFramesFor(600);
    EXPECT_EQ(late->responses, 0);
    late->release();
    EXPECT_EQ(Target::alive, alive);
}

TEST_F(Peers, HostileAnswersFailAtTheClientsLimitsAndKeepNothing) {
    // Generous: a transfer up to the body limit takes a while in a sanitizer build on a loaded machine.
    constexpr int kDeadlineMs = 120000;
    // The exact error text is built from the client's own constant, so the test follows a change
    // of the limit but fails on a change of the wording.
    const std::string body =
        "the response body is over the limit of " + std::to_string(HttpClient::kMaxResponseBodyBytes) + " bytes";
    const std::string headers =
        "the response headers are over the limit of " + std::to_string(HttpClient::kMaxResponseHeaderBytes) + " bytes";
    // The cases with a text must fail because of a limit and keep neither body nor headers. For
    // the others the reason is left open, and code -1 without success is enough.
    struct Case {
        std::string path;
        std::string error;  // empty: any failure
    } cases[] = {
        {"/hostile/endless", body},
        {"/hostile/endless-length", body},
        {"/hostile/heavy-redirect?hops=2&kb=136", headers},  // counted over the chain
        {"/hostile/endless-headers", ""},
        {"/hostile/redirect-loop", ""},
        {"/hostile/redirect-file", ""},
        {"/hostile/bad-status?kind=words", ""},
        {"/hostile/bad-status?kind=garbage", ""},
        {"/hostile/bad-status?kind=huge-code", ""},
    };
    for (const Case& c : cases) {
        auto* target = new Target();
        HttpRequest* request = newRequest(HttpRequest::Type::GET, httpBase() + c.path, target);
        HttpClient::getInstance()->sendImmediate(request);
        request->release();
        ASSERT_TRUE(runFramesUntil([&] { return target->responses > 0; }, kDeadlineMs)) << c.path;
        EXPECT_EQ(target->code, -1) << c.path;
        EXPECT_FALSE(target->succeeded) << c.path;
        if (!c.error.empty()) {
            EXPECT_EQ(target->error, c.error) << c.path;
            EXPECT_EQ(target->body, "") << c.path << ": nothing of it is kept";
            EXPECT_EQ(target->headerBytes, 0u) << c.path << ": nothing of it is kept";
        }
        target->release();
    }
    // Failed transfers must leave the client's list as well, or the count would still hold them
    // here.
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);

    // Below the limits a chain of redirects with big headers goes through.
    auto* target = new Target();
    HttpRequest* request =
        newRequest(HttpRequest::Type::GET, httpBase() + "/hostile/heavy-redirect?hops=3&kb=64", target);
    HttpClient::getInstance()->sendImmediate(request);
    request->release();
    ASSERT_TRUE(runFramesUntil([&] { return target->responses > 0; }, kDeadlineMs));
    EXPECT_EQ(target->code, 200);
    EXPECT_EQ(target->body, "arrived");
    // The headers of the hops are added up: 3 hops of 64 KB give at least 192000 bytes, far more
    // than one hop could. Using 1000 instead of 1024 keeps the bound a little below the full size.
    EXPECT_GT(target->headerBytes, 3u * 64 * 1000);
    target->release();
}

TEST_F(Peers, EveryTransferHasATimeLimit) {
    HttpClient* client = HttpClient::getInstance();
    // Nothing set (0 or less) is the default, never no limit at all.
    for (int unset : {0, -5}) {
        // The setter turns 0 and negative values into the default, which the getter shows at once,
        // so no caller can switch the limit off this way.
        client->setTimeoutForRead(unset);
        EXPECT_EQ(client->getTimeoutForRead(), HttpClient::kDefaultReadTimeout);
        client->setTimeoutForConnect(unset);
        EXPECT_EQ(client->getTimeoutForConnect(), HttpClient::kDefaultConnectTimeout);
    }
    // A body that keeps coming, slowly and for ever, ends at the limit of the whole transfer.
    client->setTimeoutForRead(1);
    // The trickle route keeps sending, so a limit that only watched for silence would not end it.
    // The 60 seconds below are the test's own guard, far above the 1 second set on the client.
    auto* target = new Target();
    HttpRequest* request = newRequest(HttpRequest::Type::GET, httpBase() + "/hostile/trickle?id=engine-limit", target);
    client->sendImmediate(request);
    request->release();
    bool ended = runFramesUntil([&] { return target->responses > 0; }, 60000);
    // The client is shared by all tests, so the default is put back before the assertion. A failed
    // ASSERT leaves the function at once and would otherwise leave the later tests with a limit of
    // 1 second.
    client->setTimeoutForRead(HttpClient::kDefaultReadTimeout);
    ASSERT_TRUE(ended);
    EXPECT_EQ(target->code, -1);
    EXPECT_FALSE(target->succeeded);
    target->release();
}

// ---- WebSocket ----

namespace {
// Records the callbacks as words in the order they came, so a test can compare the whole course of
// a connection and not just its end. The log must outlive the socket that reports to it.
struct SocketLog : WebSocket::Delegate {
    std::vector<std::string> events;
    std::vector<std::string> messages;
    // Decides who deletes the socket: this log from within onClose when true, the test itself when
    // false.
    bool deleteOnClose = false;
    void onOpen(WebSocket*) override { events.push_back("open"); }
    void onMessage(WebSocket*, const WebSocket::Data& data) override {
        events.push_back(data.isBinary ? "binary" : "text");
        messages.emplace_back(data.bytes, static_cast<size_t>(data.len));
        // The byte after the message is a terminator that len does not count, for binary messages
        // as well.
        EXPECT_EQ(data.bytes[data.len], '\0');
    }
    void onClose(WebSocket* ws) override {
        events.push_back("close");
        // The socket is destroyed inside its own callback, so it must not use its members after
        // onClose returns, and the test's pointer is dead from here on.
        if (deleteOnClose) delete ws;
    }
    void onError(WebSocket*, const WebSocket::ErrorCode&) override { events.push_back("error"); }
    bool has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
};
}  // namespace

TEST_F(Peers, WebSocketClosesExactlyOnceWhateverHappens) {
    // Malformed addresses, a wrong scheme, a user name in the URL, a refused connection and a port
    // above 65535 all end the same way: one error, then one close.
    struct Case {
        std::string url;
        std::vector<std::string> events;
    } cases[] = {
        {"not a url", {"error", "close"}},
        {"http://127.0.0.1:1/", {"error", "close"}},
        {"ws://user@127.0.0.1:1/", {"error", "close"}},
        {"ws://127.0.0.1:1/", {"error", "close"}},
        {"ws://127.0.0.1:99999/", {"error", "close"}},
    };
    for (const Case& c : cases) {
        SocketLog log;
        log.deleteOnClose = true;
        auto* ws = new WebSocket();
        // The return value is left alone, since even a URL that cannot be used must report through
        // the delegate. Waiting for the close covers both kinds of failure.
        ws->init(log, c.url);
        ASSERT_TRUE(runFramesUntil([&] { return log.has("close"); })) << c.url;
        // The extra frames would bring out a second close. The socket is already deleted by then,
        // so the check reads the log alone.
        runFramesFor(100);
        EXPECT_EQ(log.events, c.events) << c.url;
    }
}

TEST_F(Peers, WebSocketSendsInOrderAndClosesOnRequest) {
    SocketLog log;
    log.deleteOnClose = true;
    auto* ws = new WebSocket();
    ASSERT_TRUE(ws->init(log, wsBase()));
    EXPECT_EQ(ws->getReadyState(), WebSocket::State::CONNECTING);
    ws->send("too early");  // refused: not open yet
    ASSERT_TRUE(runFramesUntil([&] { return log.has("open"); }));
    EXPECT_EQ(ws->getReadyState(), WebSocket::State::OPEN);
    // The queue of 20 texts and one binary message must come back as 21 messages in the same
    // order. That m0 is the first of them shows that the early send was dropped and not kept for
    // later.
    for (int i = 0; i < 20; ++i) ws->send("m" + std::to_string(i));
    const unsigned char bytes[] = {0, 1, 2};
    ws->send(bytes, 3);
    ASSERT_TRUE(runFramesUntil([&] { return log.messages.size() == 21; }));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(log.messages[static_cast<size_t>(i)], "m" + std::to_string(i));
    // The length of 3 is needed because the data begins with a zero byte, and a plain literal
    // would give an empty string.
    EXPECT_EQ(log.messages[20], std::string("\0\1\2", 3));
    EXPECT_EQ(log.events.back(), "binary");
    ws->closeAsync();
    // The state changes inside the call, while the close event needs further frames. In between,
    // the socket still exists and may be asked for its state.
    EXPECT_EQ(ws->getReadyState(), WebSocket::State::CLOSING);
    ASSERT_TRUE(runFramesUntil([&] { return log.has("close"); }));
    runFramesFor(100);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "close"), 1);
}

TEST_F(Peers, ADeletedWebSocketCallsNothingMore) {
    SocketLog log;
    auto* ws = new WebSocket();
    ASSERT_TRUE(ws->init(log, wsBase()));
    ASSERT_TRUE(runFramesUntil([&] { return log.has("open"); }));
    ws->send("echo me");
    // deleteOnClose is false here, so the test owns the socket. Deleting it must cut off the
    // delegate at once: "open" stays the one event, without even a close.
    delete ws;  // the echo and the close are on their way, or not
    runFramesFor(300);
    EXPECT_EQ(log.events, std::vector<std::string>{"open"});
}

// ---- WebSocket against a hostile peer (ws_hostile_peer.py) ----

namespace {
std::string hostileUrl(const std::string& route) { return "ws://127.0.0.1:" + env("TVM_WS_HOSTILE_PORT") + route; }

// A socket to the hostile peer that is left to end by itself (or by closeAsync once it opened).
struct HostileRun {
    // The log is a member beside the socket, so it is still alive when the destructor body deletes
    // the socket.
    SocketLog log;
    WebSocket* ws = new WebSocket();
    explicit HostileRun(const std::string& route) {
        log.deleteOnClose = true;
        ws->init(log, hostileUrl(route));
    }
    ~HostileRun() {
        // After a close the log has already deleted the socket, so deleting it here without this
        // check would free it twice.
        if (!log.has("close")) delete ws;  // a failed assertion left it open: it goes without a word
    }
    bool closed(int ms = 60000) {
        return runFramesUntil([&] { return log.has("close"); }, ms);
    }
};

// The close code the client sent on the connection tagged tag, as the peer saw it.
std::string closeCodeSeen(const std::string& tag) {
    // Asks over a second connection, whose first message is the answer. Callers use it after the
    // tagged connection closed, when the peer can know its code. Each failure gives "no answer",
    // so the comparison in the test fails with a readable text instead of reading an empty list.
    HostileRun run("/closecode?of=" + tag);
    if (!run.closed()) return "no answer";
    return run.log.messages.empty() ? "no answer" : run.log.messages[0];
}
}  // namespace

TEST_F(Peers, WebSocketRefusesAMessageOverTheCapAtItsHeader) {
    if (env("TVM_WS_HOSTILE_PORT").empty()) GTEST_SKIP() << "run beside the hostile peer";
    const std::string over = std::to_string(WebSocket::kMaxMessageBytes + 1);
    const std::string mib = std::to_string(1024 * 1024);
    // One fragment of 1 MiB more than fit into the cap. With a cap of 4 MiB, for example, this
    // would give 5 fragments, where each is small and only their sum is too big.
    const std::string fragmentsOver = std::to_string(WebSocket::kMaxMessageBytes / (1024 * 1024) + 1);
    const char* routes[] = {
        "/big?kind=binary&size=",                     // one byte over
        "/big?kind=text&size=68000000",               // a little over, as text
        "/big?kind=binary&size=9223372036854775807",  // 2^63 - 1
        "/big?kind=binary&size=9223372036854775808",  // 2^63 (not even a valid length)
        "/big?kind=text&size=18446744073709551615",   // 2^64 - 1
        "/fragments?kind=binary&size=",               // fragments of 1 MiB whose sum grows past the cap
        "/fragments?kind=text&size=",
    };
    int n = 0;
    for (std::string route : routes) {
        // Routes that end in '=' are completed here. The second character tells them apart: "/big"
        // gets the cap plus one byte as its size, "/fragments" gets 1 MiB and the number of
        // fragments. The loop copies each route into a string so that it can be extended.
        if (route.back() == '=') route += route[1] == 'b' ? over : mib + "&count=" + fragmentsOver;
        // A tag of its own for each connection, so that the question about the close code cannot
        // match an earlier one.
        const std::string tag = "cap" + std::to_string(n++);
        HostileRun run(route + "&id=" + tag);
        ASSERT_TRUE(run.closed()) << route;
        // No text or binary event may appear: nothing of the refused message reaches the delegate.
        // The peer is told 1009, the WebSocket code for a message that is too big.
        EXPECT_EQ(run.log.events, (std::vector<std::string>{"open", "error", "close"})) << route;
        EXPECT_EQ(closeCodeSeen(tag), "1009") << route;
    }
    // A message of exactly the cap, in fragments, still arrives whole.
    HostileRun atCap("/fragments?kind=binary&size=" + mib +
                     "&count=" + std::to_string(WebSocket::kMaxMessageBytes / (1024 * 1024)) + "&id=atcap");
    // A close also ends the wait, so a refused message fails the next check at once instead of
    // running into the time limit.
    ASSERT_TRUE(runFramesUntil([&] { return !atCap.log.messages.empty() || atCap.log.has("close"); }, 60000));
    ASSERT_EQ(atCap.log.events, (std::vector<std::string>{"open", "binary"}));
    // The fragments add up to the cap only if it is a whole number of MiB. A cap with a remainder
    // would make this check fail although the socket works.
    EXPECT_EQ(atCap.log.messages[0].size(), WebSocket::kMaxMessageBytes);
    atCap.ws->closeAsync();
    ASSERT_TRUE(atCap.closed());
    EXPECT_EQ(closeCodeSeen("atcap"), "1000");
}

TEST_F(Peers, WebSocketTextIsWholeValidUtf8AndTheServerNeverMasks) {
    if (env("TVM_WS_HOSTILE_PORT").empty()) GTEST_SKIP() << "run beside the hostile peer";
    // Text as it came, zero bytes and all; a character cut across fragments is still one.
    HostileRun nul("/nul-text?id=nul");
    ASSERT_TRUE(runFramesUntil([&] { return nul.log.messages.size() >= 4 || nul.log.has("close"); }, 60000));
    // The lengths are given because the texts hold zero bytes, at which a plain literal would end.
    // The second one has 6 bytes: a zero, a character of two bytes and one of three.
    EXPECT_EQ(nul.log.messages,
              (std::vector<std::string>{std::string("ab\0cd", 5), std::string("\0\xc3\xa9\xe4\xb8\xad", 6),
                                        std::string(1, '\0'), "after"}));
    // Fragments may end in the middle of a character, so the validity of the text can be judged
    // only with the earlier fragments in mind. The message after it shows that the connection went
    // on.
    HostileRun split("/split-utf8?id=split");
    ASSERT_TRUE(runFramesUntil([&] { return split.log.messages.size() >= 2 || split.log.has("close"); }, 60000));
    EXPECT_EQ(split.log.messages, (std::vector<std::string>{"\xc3\xa9\xe4\xb8\xad", "after"}));
    // Both sockets are still open and must be closed on purpose. The count of errors then covers
    // their whole life, including the closing.
    for (HostileRun* run : {&nul, &split}) {
        run->ws->closeAsync();
        ASSERT_TRUE(run->closed());
        EXPECT_EQ(std::count(run->log.events.begin(), run->log.events.end(), "error"), 0);
    }

    // Text that is not UTF-8 closes the socket, a frame the server masked fails it (an error
    // first); either way at once, and what the peer sent after it never arrives.
    struct Case {
        const char* route;
        const char* code;
        std::vector<std::string> events;
    } cases[] = {
        {"/bad-utf8", "1007", {"open", "close"}},
        {"/truncated-utf8", "1007", {"open", "close"}},
        {"/masked", "1002", {"open", "error", "close"}},
    };
    for (const Case& c : cases) {
        const std::string tag = std::string("fail") + c.route;
        HostileRun run(std::string(c.route) + "?id=" + tag);
        ASSERT_TRUE(run.closed()) << c.route;
        EXPECT_EQ(run.log.events, c.events) << c.route;
        EXPECT_TRUE(run.log.messages.empty()) << c.route;
        EXPECT_EQ(closeCodeSeen(tag), c.code) << c.route;
    }
}

TEST_F(Peers, WebSocketChecksTheServersAnswerAndAnswersItsPings) {
    if (env("TVM_WS_HOSTILE_PORT").empty()) GTEST_SKIP() << "run beside the hostile peer";
    // Answers to the handshake that are no WebSocket upgrade of this socket: it never opens.
    for (const char* kind : {"status-200", "no-upgrade", "bad-accept", "protocol", "extension"}) {
        HostileRun run(std::string("/early?answer=") + kind);
        ASSERT_TRUE(run.closed()) << kind;
        // The missing "open" is the point: the delegate must not hear of a connection whose
        // handshake was not accepted.
        EXPECT_EQ(run.log.events, (std::vector<std::string>{"error", "close"})) << kind;
    }
    // A frame right behind the answer, in the same write or in small pieces; a ping gets its pong.
    struct Case {
        const char* route;
        const char* message;
    } cases[] = {{"/early", "early"}, {"/early?split=1", "early"}, {"/ping", "pong:are you there"}};
    // The ping case works through the peer, which sends back the payload of the pong it received
    // as a text. The ping itself leaves no event in the log.
    for (const Case& c : cases) {
        HostileRun run(c.route);
        ASSERT_TRUE(runFramesUntil([&] { return !run.log.messages.empty() || run.log.has("close"); }, 60000))
            << c.route;
        EXPECT_EQ(run.log.events, (std::vector<std::string>{"open", "text"})) << c.route;
        EXPECT_EQ(run.log.messages, std::vector<std::string>{c.message}) << c.route;
        // These connections are healthy and would stay open, so the test ends them itself.
        run.ws->closeAsync();
        ASSERT_TRUE(run.closed()) << c.route;
    }
}

TEST_F(Peers, WebSocketFramesOutOfOrderOrMalformedFailTheSocket) {
    if (env("TVM_WS_HOSTILE_PORT").empty()) GTEST_SKIP() << "run beside the hostile peer";
    // Each case is one or more raw frames sent after a good handshake, so the socket opens first
    // and then fails on the frames alone.
    struct Case {
        const char* what;
        const char* hex;   // what the server sends
        const char* code;  // the close code the client answers with
    } failing[] = {
        {"a continuation without a message", "800161", "1002"},
        {"a new message inside a fragmented one",
         "010161"
         "810162",
         "1002"},
        {"reserved bits", "c10161", "1002"},
        {"an unknown kind of frame", "830161", "1002"},
        {"a fragmented ping", "0900", "1002"},
        {"a long ping", "897e007e", "1002"},
        {"a close with a one-byte code", "880103", "1002"},
        {"a close with a code no one may send", "880203ed", "1002"},
        {"a close whose reason is not UTF-8", "880403e8c328", "1007"},
    };
    int n = 0;
    for (const Case& c : failing) {
        const std::string tag = "raw" + std::to_string(n++);
        HostileRun run(std::string("/raw?hex=") + c.hex + "&id=" + tag);
        ASSERT_TRUE(run.closed()) << c.what;
        // Unlike bad text in a message, a close whose reason is bad text does give an error event,
        // although its code is 1007 as well.
        EXPECT_EQ(run.log.events, (std::vector<std::string>{"open", "error", "close"})) << c.what;
        EXPECT_EQ(closeCodeSeen(tag), c.code) << c.what;
    }
    // A ping between two fragments is answered and leaves the message whole; a server's close is
    // answered with its own code.
    HostileRun between(
        "/raw?hex=010161"
        "8900"
        "800162"
        "88020fa0&id=between");
    ASSERT_TRUE(between.closed());
    // The two fragments arrive as one text "ab", the ping between them shows no event, and a close
    // started by the server is no error.
    EXPECT_EQ(between.log.events, (std::vector<std::string>{"open", "text", "close"}));
    EXPECT_EQ(between.log.messages, std::vector<std::string>{"ab"});
    EXPECT_EQ(closeCodeSeen("between"), "4000");
}

// ---- Socket.IO ----

TEST(SocketIOPayloads, EmitArgumentsGoAsJsonValuesOrStrings) {
    // An argument goes in as JSON only if its whole text is one object or array, and it is written
    // anew without spaces: " [1, 2] " becomes [1,2]. Numbers, words like true, incomplete JSON and
    // text after a value stay strings, with quotes and line breaks escaped so that an argument
    // cannot end its string early.
    struct Case {
        std::vector<std::string> args;
        std::string packet;
    } cases[] = {
        {{}, "[\"ev\"]"},
        {{"text"}, "[\"ev\",\"text\"]"},
        {{"{\"a\":1}"}, "[\"ev\",{\"a\":1}]"},
        {{" [1, 2] "}, "[\"ev\",[1,2]]"},
        {{"42"}, "[\"ev\",\"42\"]"},
        {{"true"}, "[\"ev\",\"true\"]"},
        {{"{\"a\":1"}, "[\"ev\",\"{\\\"a\\\":1\"]"},
        {{"{} {}"}, "[\"ev\",\"{} {}\"]"},
        {{"\"],[\"x"}, "[\"ev\",\"\\\"],[\\\"x\"]"},
        {{"line\nbreak"}, "[\"ev\",\"line\\nbreak\"]"},
        {{"{\"a\":1}", "b"}, "[\"ev\",{\"a\":1},\"b\"]"},
        {{std::string(200, '[') + std::string(200, ']')}, ""},  // deeper than taken as JSON: a string
    };
    for (const Case& c : cases) {
        std::string packet = SIOClient::encodeEvent("ev", c.args);
        // An empty expectation marks the deeply nested case. Its first 7 characters end with the
        // opening quote of the argument, which is enough to show that it went as a string.
        if (c.packet.empty())
            EXPECT_EQ(packet.compare(0, 7, "[\"ev\",\""), 0) << packet.substr(0, 20);
        else
            EXPECT_EQ(packet, c.packet);
    }
}

TEST(SocketIOPayloads, ReceivedEventsGiveTheirNameAndPayloadText) {
    // The first element must be a string, the name. With no argument the payload is empty, a
    // single string comes without quotes, any other single value comes as its JSON text, and
    // several arguments come together as one JSON array.
    struct Case {
        std::string json;
        bool ok;
        std::string name;
        std::string payload;
    } cases[] = {
        {"[\"ev\"]", true, "ev", ""},
        {"[\"ev\",\"text\"]", true, "ev", "text"},
        {"[\"ev\",{\"a\":1}]", true, "ev", "{\"a\":1}"},
        {"[\"ev\",5]", true, "ev", "5"},
        {"[\"ev\",null]", true, "ev", "null"},
        {"[\"ev\",1,\"two\",{\"three\":3}]", true, "ev", "[1,\"two\",{\"three\":3}]"},
        {"[5,1]", false, "", ""},
        {"{\"ev\":1}", false, "", ""},
        {"[]", false, "", ""},
        {"[\"ev\"", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string name, payload;
        EXPECT_EQ(SIOClient::decodeEvent(c.json, &name, &payload), c.ok) << c.json;
        // After a refusal the outputs are not compared, so callers should rely on the return value
        // alone.
        if (!c.ok) continue;
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(payload, c.payload);
    }
}

namespace {
// Counts its instances because a client deletes its delegate, and the count is how a test notices
// that without touching the deleted object.
struct CountingDelegate : SocketIO::SIODelegate {
    static int alive;
    std::vector<std::string> events;
    CountingDelegate() { ++alive; }
    ~CountingDelegate() override { --alive; }
    void onConnect(SIOClient*) override { events.push_back("connect"); }
    void onClose(SIOClient*) override { events.push_back("close"); }
    void onError(SIOClient*, const std::string& e) override { events.push_back("error:" + e); }
    void dispatchScriptEvent(SIOClient*, const std::string& name, const std::string& data) override {
        events.push_back(name + ":" + data);
    }
};
int CountingDelegate::alive = 0;
}  // namespace

TEST_F(Peers, SocketIOClientsEndWithTheirDelegatesAndOneClientServesAUrl) {
    int alive = CountingDelegate::alive;
    // On the stack, so a refused connect must not take it over: deleting it would be an error, and
    // it stays in the count until the test ends.
    CountingDelegate refused;
    EXPECT_EQ(SocketIO::connect("ftp://127.0.0.1/", refused), nullptr);
    EXPECT_EQ(SocketIO::connect("http://user@127.0.0.1:1/", refused), nullptr);

    // On the heap because the client takes ownership of the delegate it was opened with and
    // deletes it when it ends.
    auto* first = new CountingDelegate();
    std::string url = "http://127.0.0.1:" + env("TVM_SIO_PORT") + "/chat";
    SIOClient* client = SocketIO::connect(url, *first);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->getNamespace(), "/chat");
    // The second connect for the same URL hands back the existing client and does not take this
    // delegate, which is why it can live on the stack.
    CountingDelegate second;
    EXPECT_EQ(SocketIO::connect(url, second), client) << "one client per URL";
    EXPECT_EQ(client->getDelegate(), first) << "the open client keeps its delegate";
    // Sent before the connection stands, so the client has to hold it back. The log shows
    // "connect" first and the echo after it.
    client->emit("echo", {"queued before the connection"});
    ASSERT_TRUE(runFramesUntil([&] { return first->events.size() >= 2; }));
    EXPECT_EQ(first->events[0], "connect");
    EXPECT_EQ(first->events[1], "echo:queued before the connection");
    client->disconnect();
    // The two that remain are refused and second. Once this holds, first and client must not be
    // used any more.
    ASSERT_TRUE(runFramesUntil([&] { return CountingDelegate::alive == alive + 2; })) << "the delegate went";
    EXPECT_EQ(second.events, std::vector<std::string>{});

    // Abandoned clients say nothing and take their delegates with them.
    auto* third = new CountingDelegate();
    ASSERT_NE(SocketIO::connect(url, *third), nullptr);
    SocketIO::getInstance()->closeAll();
    // Checked before a frame runs: closeAll() deletes the delegate within the call, again leaving
    // the two on the stack.
    EXPECT_EQ(CountingDelegate::alive, alive + 2);
    runFramesFor(300);
    EXPECT_EQ(SocketIO::getInstance()->getClientCount(), 0u);
}

// ---- Downloader ----

namespace {
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp writes the chosen name over the six X, so the template has to be a writable
        // array and not a pointer to a literal.
        char templ[] = "/tmp/tvm-downloader-XXXXXX";
        path = mkdtemp(templ);
    }
    ~TempDir() { FileUtils::getInstance()->removeDirectory(path + "/"); }
};
}  // namespace

TEST(DownloaderPaths, OnlyPathsInsideTheRootAreTaken) {
    TempDir dir;
    std::string root = dir.path + "/root";
    mkdir(root.c_str(), 0755);
    mkdir((dir.path + "/outside").c_str(), 0755);
    mkdir((root + "/sub").c_str(), 0755);
    // Of the three links, "out" leads to a directory outside the root, "in" to one inside it, and
    // "passwd" to a file outside. Checking the text of a path would not tell them apart, so the
    // links have to be followed.
    ASSERT_EQ(symlink((dir.path + "/outside").c_str(), (root + "/out").c_str()), 0);
    ASSERT_EQ(symlink((root + "/sub").c_str(), (root + "/in").c_str()), 0);
    ASSERT_EQ(symlink("/etc/passwd", (root + "/passwd").c_str()), 0);
    // The result is the path with dots and links resolved: "sub/./b.bin" loses its dot and
    // "in/e.bin" becomes "sub/e.bin". Directories that do not exist yet are fine, and ".." is fine
    // while the result stays inside. The root itself is refused, since it names no file in it.
    struct Case {
        std::string path;
        std::string resolved;  // empty: refused
    } cases[] = {
        {root + "/a.bin", root + "/a.bin"},
        {"a.bin", root + "/a.bin"},
        {"sub/./b.bin", root + "/sub/b.bin"},
        {"new/dirs/c.bin", root + "/new/dirs/c.bin"},
        {root + "/sub/../d.bin", root + "/d.bin"},
        {root + "/in/e.bin", root + "/sub/e.bin"},
        {root + "/../x.bin", ""},
        {"../x.bin", ""},
        {"sub/../../x.bin", ""},
        {dir.path + "/outside/x.bin", ""},
        {root + "/out/x.bin", ""},
        {root + "/passwd", ""},
        {root, ""},
        {root + "/", ""},
        {"", ""},
        {"/", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Downloader::resolveInsideRoot(root, c.path), c.resolved) << c.path;
    // Without a root, or with one that does not exist, even a plain file name is refused.
    EXPECT_EQ(Downloader::resolveInsideRoot("", "a.bin"), "");
    EXPECT_EQ(Downloader::resolveInsideRoot(dir.path + "/missing", "a.bin"), "");
}

TEST_F(Peers, DownloaderDataTasksAndADeletedDownloaderCallsNothing) {
    TempDir dir;
    int calls = 0;
    std::vector<unsigned char> data;
    {
        Downloader downloader;
        downloader.onDataTaskSuccess = [&](const DownloadTask& task, std::vector<unsigned char>& bytes) {
            ++calls;
            EXPECT_EQ(task.identifier, "data");
            EXPECT_EQ(task.storagePath, "");
            // The bytes are copied out because they are checked after the downloader has gone.
            data = bytes;
        };
        downloader.createDownloadDataTask(httpBase() + "/bytes", "data");
        ASSERT_TRUE(runFramesUntil([&] { return calls == 1; }));
    }
    ASSERT_EQ(data.size(), 256u);
    EXPECT_EQ(data[255], 255);

    // Declared outside the block so that it is still there if a callable should run after the
    // downloader was destroyed.
    int after = 0;
    {
        auto downloader = std::make_unique<Downloader>();
        downloader->setStorageRoot(dir.path);
        downloader->onTaskProgress = [&](const DownloadTask&, int64_t, int64_t, int64_t) { ++after; };
        downloader->onFileTaskSuccess = [&](const DownloadTask&) { ++after; };
        downloader->onTaskError = [&](const DownloadTask&, int, int, const std::string&) { ++after; };
        // 20 s to send it all: the downloader goes long before the file could be whole.
        downloader->createDownloadFileTask(httpBase() + "/file?size=20000&chunk=1000&delay=1000", "slow.bin");
        downloader->createDownloadDataTask(httpBase() + "/slow?ms=200");
        downloader->createDownloadFileTask("ftp://127.0.0.1/", "x.bin");  // its error is posted already
        // The temporary file shows that the slow transfer has really begun, so the downloader is
        // destroyed in the middle of it.
        ASSERT_TRUE(runFramesUntil([&] { return access((dir.path + "/slow.bin.tmp").c_str(), F_OK) == 0; }));
        // The frames run while waiting may have delivered progress or the error of the ftp task.
        // Those calls were allowed, so counting starts again just before the downloader goes.
        after = 0;
        downloader.reset();
    }
    runFramesFor(800);
    EXPECT_EQ(after, 0) << "no callable ran after the downloader went";
    // Neither the finished file nor the temporary one may remain: a transfer cut off this way has
    // to remove what it wrote.
    EXPECT_NE(access((dir.path + "/slow.bin").c_str(), F_OK), 0);
    EXPECT_NE(access((dir.path + "/slow.bin.tmp").c_str(), F_OK), 0);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Creates the director before the first test, so the frames and autoreleased objects of the
    // tests find the engine in place.
    Director::getInstance();
    int rc = RUN_ALL_TESTS();
    SocketIO::destroyInstance();
    HttpClient::destroyInstance();
    // Emptied after both network singletons are gone and before the director goes, so objects
    // still waiting in the pool are released while the director exists.
    PoolManager::getInstance()->getCurrentPool()->clear();
    Director::destroyInstance();
    return rc;
}
