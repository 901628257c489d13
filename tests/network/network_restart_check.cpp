// Restarts the runtime while requests, sockets, Socket.IO clients, downloads and remote images are
// open, lets the peers answer, and checks that nothing called into the old script engine (the
// sanitizer build also catches any touch of what it freed). Runs beside the peers
// (run_with_peers.py); exits 0 when all holds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "2d/Director.h"
#include "ScriptingCore.h"
#include "base/AutoreleasePool.h"
#include "jsb_proxy_registry.h"
#include "network/HttpClient.h"
#include "network/SocketIO.h"
#include "platform/FileUtils.h"
#include "runtime_test_app.h"

namespace {

// Plays a script's network clients across a restart and judges the outcome by one shared list.
// Each script callback made with noting() calls the native note, which appends its label to
// g_notes. main opens the sockets, starts requests whose answers are still due, restarts the
// director and keeps running frames, and through all of this the list must stay empty. Then one
// request in the new engine must leave exactly "after". The order matters, because a note from any
// earlier step stays in the list and fails the next check.
std::vector<std::string> g_notes;

// note(what): what a script callback reports; every call is one that came.
bool note(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // A callback whose argument is no string, or whose text can't be encoded, still leaves "?" in
    // the list, so the emptiness checks see it.
    std::string what = "?";
    if (argc > 0 && args[0].isString()) {
        JS::RootedString text(cx, args[0].toString());
        JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, text);
        if (chars) what = chars.get();
    }
    g_notes.push_back(what);
    args.rval().setUndefined();
    return true;
}

void defineNote(JSContext* cx, JS::HandleObject global) { JS_DefineFunction(cx, global, "note", note, 1, 0); }

class App : public RuntimeTestApp {
public:
    bool startApplication() override {
        // Registered before the base class starts the runtime. The last script in main calls note
        // in the second engine, so the function has to exist after the restart too.
        ScriptingCore::instance()->addRegistration(defineNote);
        return RuntimeTestApp::startApplication();
    }
};

// A script that throws, fails to compile or ends in anything but a boolean counts as false, which
// is why the scripts in main end in "true;". The rooted value keeps the result visible to the
// garbage collector.
bool evalBool(const std::string& source) {
    JS::RootedValue v(ScriptingCore::instance()->scriptContext());
    return ScriptingCore::instance()->evaluateSourceWithResult(source, &v) && v.isBoolean() && v.toBoolean();
}

// The condition is tested before the first frame and again before each look at the clock, so one
// that already holds costs no frame and one that comes true in the last frame still counts.
bool framesUntil(const std::string& condition, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!evalBool(condition)) {
        if (std::chrono::steady_clock::now() > end) return false;
        engine::Director::getInstance()->mainLoop();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void framesFor(int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        engine::Director::getInstance()->mainLoop();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string env(const char* name) {
    // getenv gives null for an unset variable, and a std::string can't be built from null.
    const char* v = getenv(name);
    return v ? v : "";
}

// Returns 1 so that main can end with "return fail(...)". The printed notes name the callbacks
// that came.
int fail(const char* what) {
    fprintf(stderr, "network restart check: %s\n", what);
    for (const std::string& n : g_notes) fprintf(stderr, "  noted: %s\n", n.c_str());
    return 1;
}

}  // namespace

int main() {
    if (env("TVM_HTTP_PORT").empty()) {
        fprintf(stderr, "run beside the peers (run_with_peers.py)\n");
        return 1;
    }
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char writable[] = "/tmp/tvm-restart-XXXXXX";
    if (!mkdtemp(writable)) return 1;
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(TVM_DEMO_DIR);
    engine::FileUtils::getInstance()->setWritablePath(writable);
    App app;
    if (!app.startApplication()) return fail("the runtime did not start");

    std::string http = "http://127.0.0.1:" + env("TVM_HTTP_PORT");
    std::string script =
        "var base = '" + http +
        "';"
        "function noting(what) { return function () { note(what); }; }"
        "var ws = new WebSocket('ws://127.0.0.1:" +
        env("TVM_WS_PORT") +
        "/');"
        "ws.onopen = function () { ws.opened = true; };"
        "ws.onmessage = ws.onclose = ws.onerror = noting('websocket');"
        "var sio = SocketIO.connect('http://127.0.0.1:" +
        env("TVM_SIO_PORT") +
        "/chat');"
        "sio.on('connect', function () { sio.connected = true; });"
        "sio.on('echo', noting('socket.io')).on('disconnect', noting('socket.io')).on('error', noting('socket.io'));"
        "var d = new jsb.Downloader();"
        "d.setOnTaskProgress(noting('progress')); d.setOnTaskError(noting('download'));"
        "d.setOnFileTaskSuccess(noting('download'));"
        "true;";
    if (!evalBool(script)) return fail("the opening script failed");
    if (!framesUntil("ws.opened === true && sio.connected === true", 60000)) return fail("the sockets did not open");
    // Answers on their way, all asked for after the last frame before the restart (however long the
    // sockets took to open): a slow request, a slow image, an echo from each socket, a download.
    evalBool(
        "var xhr = new XMLHttpRequest(); xhr.open('GET', base + '/slow?ms=700');"
        "xhr.onload = xhr.onloadend = xhr.onerror = xhr.onreadystatechange = noting('xhr'); xhr.send();"
        "jsb.loadRemoteImg(base + '/slow?ms=600', noting('image'));"
        "ws.send('echo me'); sio.emit('echo', 'echo me');"
        "d.createDownloadFileTask(base + '/file?size=30000&chunk=1000&delay=30', 'restart.bin'); true;");
    // No frame has run since the sends, so a note here came while the sockets were opening or from
    // inside one of the sending calls.
    if (!g_notes.empty()) return fail("a callback came before the restart");

    // The restart is carried out by the frame that follows, so the checks come after it. Two
    // starts are the first one and the one the restart made.
    engine::Director::getInstance()->restart();
    engine::Director::getInstance()->mainLoop(0.0f);
    if (!ScriptingCore::instance()->isVMReady() || app.starts != 2) return fail("the runtime did not start again");
    // Longer than the 700 ms and 600 ms asked of the slow request and image, so both answers fall
    // due while these frames run.
    framesFor(1500);
    if (!g_notes.empty()) return fail("a callback of the old script engine ran after the restart");

    // The new engine's own requests work.
    if (!evalBool("var again = new XMLHttpRequest(); again.open('GET', '" + http +
                  "/echo'); again.onload = function () { note('after'); }; again.send(); true;"))
        return fail("the new script failed");
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (g_notes.empty() && std::chrono::steady_clock::now() < end) framesFor(10);
    // Comparing the whole list also catches a second answer or a late note from the old engine
    // beside "after".
    if (g_notes != std::vector<std::string>{"after"}) return fail("the new engine's request did not answer alone");

    ScriptingCore::destroyInstance();
    engine::network::SocketIO::destroyInstance();
    engine::network::HttpClient::destroyInstance();
    // The pool is emptied before proxies are counted, so objects waiting only for their
    // autorelease don't show up as left over.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    engine::Director::destroyInstance();
    engine::FileUtils::getInstance()->removeDirectory(std::string(writable) + "/");
    printf("no callback after the restart; %zu proxies left\n", proxyCount());
    // Proxies still registered fail the run even when every earlier check held.
    return proxyCount() == 0 ? 0 : 1;
}
