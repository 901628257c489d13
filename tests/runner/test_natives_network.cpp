// Test-only natives for the network script tests: waiting in real time for what peers answer,
// the HTTP client's CA file and pending requests, what natives print to standard output, the
// files downloads leave and the textures remote images make.
#include <js/Array.h>
#include <js/ArrayBuffer.h>
#include <js/CallAndConstruct.h>
#include <js/Conversions.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "2d/Director.h"
#include "jsb_native_objects.h"
#include "network/HttpClient.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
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
    // Sanitizer builds run several times slower: the same waits, in their time.
    ms *= TVM_TEST_TIME_SCALE;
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

// __test.httpPendingCount(): how many requests the HTTP client still holds (sent, not yet
// answered nor cancelled).
bool testHttpPendingCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNumber(static_cast<double>(engine::network::HttpClient::getInstance()->getPendingCount()));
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

// __test.readFileBytes(path): the file's bytes as an ArrayBuffer, or null when it cannot be read.
bool testReadFileBytes(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::ifstream in(utf8Of(cx, args.get(0)), std::ios::binary);
    if (!in) {
        args.rval().setNull();
        return true;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    JS::RootedObject buffer(cx, JS::NewArrayBuffer(cx, bytes.size()));
    if (!buffer) return false;
    if (!bytes.empty()) {
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        memcpy(JS::GetArrayBufferData(buffer, &shared, nogc), bytes.data(), bytes.size());
    }
    args.rval().setObject(*buffer);
    return true;
}

// __test.symlink(target, path): makes a symbolic link; gives whether it was made.
bool testSymlink(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string target = utf8Of(cx, args.get(0)), path = utf8Of(cx, args.get(1));
    unlink(path.c_str());
    args.rval().setBoolean(symlink(target.c_str(), path.c_str()) == 0);
    return true;
}

// __test.cachedTexture(key): the texture the director's cache holds under the key, or null.
bool testCachedTexture(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    engine::Texture2D* texture = cache ? cache->getTextureForKey(utf8Of(cx, args.get(0))) : nullptr;
    JSObject* obj = texture ? jsb_jsobject_for_native<engine::Texture2D>(cx, texture) : nullptr;
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    return true;
}

// __test.textureSize(texture): [pixels wide, pixels high] of a texture object, or null.
bool testTextureSize(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Texture2D* texture = nullptr;
    if (args.get(0).isObject()) {
        JS::RootedObject obj(cx, &args[0].toObject());
        texture = jsb_native_cast<engine::Texture2D>(proxyForJSObject(obj));
    }
    if (!texture) {
        args.rval().setNull();
        return true;
    }
    JS::RootedValueArray<2> size(cx);
    size[0].setInt32(texture->getPixelsWide());
    size[1].setInt32(texture->getPixelsHigh());
    JSObject* array = JS::NewArrayObject(cx, size);
    if (!array) return false;
    args.rval().setObject(*array);
    return true;
}

}  // namespace

void defineNetworkTestNatives(JSContext* cx, JS::HandleObject test) {
    static const JSFunctionSpec fns[] = {JS_FN("waitFor", testWaitFor, 2, 0),
                                         JS_FN("setHttpCAFile", testSetHttpCAFile, 1, 0),
                                         JS_FN("httpPendingCount", testHttpPendingCount, 0, 0),
                                         JS_FN("captureStdout", testCaptureStdout, 1, 0),
                                         JS_FN("readFileBytes", testReadFileBytes, 1, 0),
                                         JS_FN("symlink", testSymlink, 2, 0),
                                         JS_FN("cachedTexture", testCachedTexture, 1, 0),
                                         JS_FN("textureSize", testTextureSize, 1, 0),
                                         JS_FS_END};
    JS_DefineFunctions(cx, test, fns);
}
