/*
 * Starts SpiderMonkey before the first test, shuts it down after the last, and gives tests a
 * fixture on top of it. Including the header is enough: an inline variable registers the
 * environment during static initialisation, and Google Test calls its SetUp before any fixture
 * runs. The fixture borrows the shared context, evaluates script, turns values and exceptions into
 * text and collects log lines. Since the global is shared too, properties that one test sets on it
 * stay visible to later ones.
 */
#pragma once
// One SpiderMonkey context per test process with a plain global whose realm stays entered.
// Tests hand this context to the conversions explicitly.
#include <gtest/gtest.h>
#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/Initialization.h>
#include <js/SourceText.h>
#include <jsapi.h>
#include <jsfriendapi.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Log.h"

class JsTestEnvironment : public ::testing::Environment {
public:
    static JSContext* cx() { return s_cx; }
    // Unrooted pointer: a caller that keeps it across anything that may collect garbage must root
    // it.
    static JSObject* global() { return s_global ? s_global->get() : nullptr; }

    void SetUp() override {
        ASSERT_TRUE(JS_Init());
        s_cx = JS_NewContext(64u * 1024 * 1024);
        ASSERT_NE(s_cx, nullptr);
        // Limits native stack use to 512 KiB, so runaway recursion in a script ends in an error
        // instead of overflowing the stack.
        JS_SetNativeStackQuota(s_cx, 512 * 1024);
        // Promise jobs need a queue, and it has to be installed before the self-hosted code is
        // initialised.
        ASSERT_TRUE(js::UseInternalJobQueues(s_cx));
        ASSERT_TRUE(JS::InitSelfHostedCode(s_cx));
        // Static because the global refers to its class for as long as it lives.
        static const JSClass kGlobalClass = {"TestGlobal", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps};
        JS::RealmOptions options;
        JSObject* g = JS_NewGlobalObject(s_cx, &kGlobalClass, nullptr, JS::FireOnNewGlobalHook, options);
        ASSERT_NE(g, nullptr);
        s_global = std::make_unique<JS::PersistentRooted<JSObject*>>(s_cx, g);
        s_oldRealm = JS::EnterRealm(s_cx, g);
    }

    void TearDown() override {
        // Teardown order matters: pooled objects go while the context still exists, the root is
        // dropped before the context is destroyed, and JS_ShutDown comes after that.
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        JS::LeaveRealm(s_cx, s_oldRealm);
        s_global.reset();
        JS_DestroyContext(s_cx);
        s_cx = nullptr;
        JS_ShutDown();
    }

private:
    static inline JSContext* s_cx = nullptr;
    static inline std::unique_ptr<JS::PersistentRooted<JSObject*>> s_global;
    static inline JS::Realm* s_oldRealm = nullptr;
};

// Registers the environment once per test program.
inline const bool kJsEnvironmentRegistered = (::testing::AddGlobalTestEnvironment(new JsTestEnvironment), true);

class JsTest : public ::testing::Test {
protected:
    JSContext* cx = nullptr;
    std::vector<std::string> logLines;

    void SetUp() override {
        cx = JsTestEnvironment::cx();
        ASSERT_NE(cx, nullptr);
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }

    void TearDown() override {
        EXPECT_FALSE(JS_IsExceptionPending(cx)) << "exception left pending: " << takeException();
        engine::setLogSink(nullptr);
    }

    // Evaluates a script expression; fails the test if it throws.
    JS::Value eval(const char* source) {
        JS::CompileOptions opts(cx);
        opts.setFileAndLine("test.js", 1);
        JS::SourceText<mozilla::Utf8Unit> text;
        JS::RootedValue result(cx);
        if (!text.init(cx, source, std::strlen(source), JS::SourceOwnership::Borrowed) ||
            !JS::Evaluate(cx, opts, text, &result)) {
            ADD_FAILURE() << "script failed: " << source << ": " << takeException();
            return JS::UndefinedValue();
        }
        // The value leaves its root here; callers must root it before further calls that may
        // collect garbage.
        return result;
    }

    // Message of the pending exception ("" when none); clears it.
    std::string takeException() {
        if (!JS_IsExceptionPending(cx)) return "";
        JS::RootedValue exn(cx);
        if (!JS_GetPendingException(cx, &exn)) return "?";
        // Cleared first, because the property lookup below may run script and must not start with
        // an exception pending.
        JS_ClearPendingException(cx);
        if (exn.isObject()) {
            JS::RootedObject obj(cx, &exn.toObject());
            JS::RootedValue message(cx);
            if (JS_GetProperty(cx, obj, "message", &message) && message.isString()) return utf8(message);
        }
        JS::RootedString s(cx, JS::ToString(cx, exn));
        // String conversion can throw as well, for instance on a symbol; that second exception is
        // dropped and "?" returned.
        JS_ClearPendingException(cx);
        return s ? utf8(JS::StringValue(s)) : "?";
    }

    // UTF-8 text of a string value, or the text of String(value).
    std::string utf8(JS::Value v) {
        JS::RootedValue rooted(cx, v);
        JS::RootedString s(cx, JS::ToString(cx, rooted));
        if (!s) return "<error>";
        JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, s);
        return chars ? chars.get() : "<error>";
    }

    bool logged(const std::string& text) const {
        for (const auto& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // True when the binding precondition report's first log line was written.
    bool reportLogged() const { return logged("jsb: ERROR: File "); }

    static void drainPool() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }
};
