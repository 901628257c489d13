// Test-only natives for the network script tests: waiting in real time for what peers answer,
// the HTTP client's CA file, and what natives print to standard output.
#include <js/CallAndConstruct.h>
#include <js/Conversions.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "2d/Director.h"
#include "network/HttpClient.h"
#include "test_natives_parts.h"

namespace {

std::string utf8Of(JSContext* cx, JS::HandleValue v) {
    JS::RootedString s(cx, JS::ToString(cx, v));
    if (!s) return "";
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, s);
    return chars ? chars.get() : "";
}

// __test.waitFor(predicate, ms): runs real-time frames until predicate() is true (gives true) or ms
// have passed (gives false). An error thrown by the predicate ends the wait with that error.
bool testWaitFor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    double ms = 5000;
    if (argc > 1 && !JS::ToNumber(cx, args[1], &ms)) return false;
    auto start = std::chrono::steady_clock::now();
    JS::RootedValue predicate(cx, args.get(0));
    while (true) {
        JS::RootedValue result(cx);
        if (!JS::Call(cx, JS::UndefinedHandleValue, predicate, JS::HandleValueArray::empty(), &result)) return false;
        if (JS::ToBoolean(result)) {
            args.rval().setBoolean(true);
            return true;
        }
        double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (elapsed >= ms) {
            args.rval().setBoolean(false);
            return true;
        }
        engine::Director::getInstance()->mainLoop();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// __test.setHttpCAFile(path): the CA file the HTTP client verifies servers with ("" the system's).
bool testSetHttpCAFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::network::HttpClient::getInstance()->setSSLVerification(utf8Of(cx, args.get(0)));
    args.rval().setUndefined();
    return true;
}

// __test.captureStdout(fn): calls fn and gives what was written to standard output meanwhile.
bool testCaptureStdout(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    fflush(stdout);
    FILE* capture = tmpfile();
    int saved = capture ? dup(STDOUT_FILENO) : -1;
    if (saved < 0 || dup2(fileno(capture), STDOUT_FILENO) < 0) {
        if (capture) fclose(capture);
        if (saved >= 0) close(saved);
        JS_ReportErrorUTF8(cx, "captureStdout: standard output cannot be redirected");
        return false;
    }
    JS::RootedValue ignored(cx);
    bool ok = JS::Call(cx, JS::UndefinedHandleValue, args.get(0), JS::HandleValueArray::empty(), &ignored);
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::string text;
    rewind(capture);
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, capture)) > 0) text.append(buffer, n);
    fclose(capture);
    if (!ok) return false;
    JSString* s = JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(text.data(), text.size()));
    if (!s) return false;
    args.rval().setString(s);
    return true;
}

}  // namespace

void defineNetworkTestNatives(JSContext* cx, JS::HandleObject test) {
    static const JSFunctionSpec fns[] = {JS_FN("waitFor", testWaitFor, 2, 0),
                                         JS_FN("setHttpCAFile", testSetHttpCAFile, 1, 0),
                                         JS_FN("captureStdout", testCaptureStdout, 1, 0), JS_FS_END};
    JS_DefineFunctions(cx, test, fns);
}
