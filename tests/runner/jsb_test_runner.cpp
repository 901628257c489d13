// Runs script test files on the real runtime, headless, with every module registered and the
// project's own boot scripts. Test code: it adds natives that only tests need (__test).
#include <js/Array.h>
#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/SourceText.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "ScriptingCore.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "jsb_module_list.h"
#include "jsb_proxy_registry.h"
#include "platform/Application.h"
#include "platform/FileUtils.h"
#include "platform/desktop/GLViewImpl.h"
#include "test_natives.h"

namespace {

// Filled by main before the runtime starts, then copied into __test.env by defineTestNatives. A
// name given twice keeps its last value.
std::map<std::string, std::string> g_defines;
// The log sink in main appends here and testLog empties it, both under the mutex below.
std::vector<std::string> g_logLines;
std::mutex g_logLinesMutex;  // worker threads log too
// Goes up once per startApplication() call that gets past startEngine(), even when the VM turns
// out not to be ready.
int g_startCount = 0;

// Converts as script does, so 5 becomes "5" and a missing argument, read through args.get(),
// becomes "undefined". An object's own toString may run here. A failed conversion gives "", which
// callers cannot tell from an empty string.
std::string utf8(JSContext* cx, JS::HandleValue v) {
    JS::RootedString s(cx, JS::ToString(cx, v));
    if (!s) return "";
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, s);
    return chars ? chars.get() : "";
}

// Passes the length along, so text with embedded zero bytes is kept whole. False means no string
// could be made; a native that passes it on fails its own call too.
bool setString(JSContext* cx, JS::MutableHandleValue rval, const std::string& text) {
    JSString* s = JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(text.data(), text.size()));
    if (!s) return false;
    rval.setString(s);
    return true;
}

// __test.step(dt [, frames]): advances the director frames times by dt seconds.
bool testStep(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // toNumber() does not coerce, so dt and frames must already be numbers. Without arguments this
    // is one frame of 1/60 second.
    double dt = argc > 0 ? args[0].toNumber() : 1.0 / 60.0;
    int frames = argc > 1 ? static_cast<int>(args[1].toNumber()) : 1;
    // step(0.1, 3) runs mainLoop three times with 0.1 each, 0.3 seconds in all. A count of zero or
    // less runs no frame.
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(static_cast<float>(dt));
    args.rval().setUndefined();
    return true;
}

bool testGc(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Selects every zone for the collection that follows; a collection works only on zones
    // scheduled this way. It is non-incremental, so it is not left half done in slices when the
    // script goes on to read the counts.
    JS::PrepareForFullGC(cx);
    JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

bool testProxyCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setNumber(static_cast<double>(proxyCount()));
    return true;
}

bool testRootedProxyCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setNumber(static_cast<double>(rootedProxyCount()));
    return true;
}

// __test.offersUpdate(obj): whether the engine offers the steps of obj's action to the script.
bool testOffersUpdate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSNativeProxy* record = nullptr;
    // args.get() yields undefined for a missing argument, so no argument, a non-object and an
    // object without a proxy record all answer false rather than throw.
    if (args.get(0).isObject()) {
        JS::RootedObject obj(cx, &args[0].toObject());
        record = proxyForJSObject(obj);
    }
    args.rval().setBoolean(record && record->scriptUpdate);
    return true;
}

bool testLiveRefs(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setNumber(static_cast<double>(engine::Ref::liveCount()));
    return true;
}

bool testScriptLog(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return setString(cx, args.rval(), lastScriptLog());
}

// __test.log(): the engine log lines since the last call, as an array.
bool testLog(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Made before the lines are taken, so if the array cannot be allocated they stay in the buffer
    // for the next call.
    JS::RootedObject arr(cx, JS::NewArrayObject(cx, 0));
    if (!arr) return false;
    std::vector<std::string> lines;
    {
        // The lock covers only the swap. Building JS strings can trigger a collection, and
        // anything logged meanwhile would enter the sink, which takes this same non-recursive
        // mutex.
        std::lock_guard<std::mutex> lock(g_logLinesMutex);
        lines.swap(g_logLines);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        JS::RootedValue v(cx);
        if (!setString(cx, &v, lines[i]) || !JS_SetElement(cx, arr, static_cast<uint32_t>(i), v)) return false;
    }
    args.rval().setObject(*arr);
    return true;
}

bool testStartCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setInt32(g_startCount);
    return true;
}

bool testRegistrationCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setInt32(static_cast<int>(ScriptingCore::instance()->registrations().size()));
    return true;
}

// __test.writeFile(path, text): writes a file (fixtures made by the test itself).
bool testWriteFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string path = utf8(cx, args.get(0)), text = utf8(cx, args.get(1));
    auto* fu = engine::FileUtils::getInstance();
    size_t slash = path.rfind('/');
    // Makes the parent folder first: "a/b/c.txt" creates "a/b". A bare file name has no slash and
    // skips this.
    if (slash != std::string::npos) fu->createDirectory(path.substr(0, slash));
    args.rval().setBoolean(fu->writeStringToFile(text, path));
    return true;
}

bool testRemoveFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setBoolean(engine::FileUtils::getInstance()->removeFile(utf8(cx, args.get(0))));
    return true;
}

bool testSetSearchPaths(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::vector<std::string> paths;
    // Each argument is one path, in search order. Calling it with none sets an empty list.
    for (unsigned i = 0; i < argc; ++i) paths.push_back(utf8(cx, args[i]));
    engine::FileUtils::getInstance()->setSearchPaths(paths);
    args.rval().setUndefined();
    return true;
}

// __test.outcome(fn): calls fn() and tells how it ended: "returned", "threw" (the exception is
// dropped), "stopped" (it ended without an exception, as a native that fails silently ends the
// script) or "pending" (it returned, but a native left an exception pending behind its success).
bool testOutcome(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedValue fn(cx, args.get(0));
    JS::RootedValue ignored(cx);
    const char* outcome = "returned";
    // A false return covers two endings, and only the pending exception tells them apart. A value
    // that is not callable makes the call itself raise an error, so it counts as "threw".
    if (!JS_CallFunctionValue(cx, nullptr, fn, JS::HandleValueArray::empty(), &ignored))
        outcome = JS_IsExceptionPending(cx) ? "threw" : "stopped";
    else if (JS_IsExceptionPending(cx))
        outcome = "pending";
    // Must come after both checks above, which read the pending state. Left in place, the
    // exception would leak into the script that asked for the outcome.
    JS_ClearPendingException(cx);
    return setString(cx, args.rval(), outcome);
}

// Runs as a registration callback. The object is filled completely before it is put on the global
// as __test, so the early returns leave scripts with no __test at all instead of a partial one.
void defineTestNatives(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject test(cx, JS_NewPlainObject(cx));
    if (!test) return;
    // The number after each native is only the function's length property. It does not enforce an
    // argument count, so the natives check argc or use args.get() themselves.
    static const JSFunctionSpec fns[] = {JS_FN("step", testStep, 2, 0),
                                         JS_FN("gc", testGc, 0, 0),
                                         JS_FN("proxyCount", testProxyCount, 0, 0),
                                         JS_FN("rootedProxyCount", testRootedProxyCount, 0, 0),
                                         JS_FN("liveRefs", testLiveRefs, 0, 0),
                                         JS_FN("offersUpdate", testOffersUpdate, 1, 0),
                                         JS_FN("scriptLog", testScriptLog, 0, 0),
                                         JS_FN("log", testLog, 0, 0),
                                         JS_FN("startCount", testStartCount, 0, 0),
                                         JS_FN("registrationCount", testRegistrationCount, 0, 0),
                                         JS_FN("writeFile", testWriteFile, 2, 0),
                                         JS_FN("removeFile", testRemoveFile, 1, 0),
                                         JS_FN("setSearchPaths", testSetSearchPaths, 1, 0),
                                         JS_FN("outcome", testOutcome, 1, 0),
                                         JS_FS_END};
    if (!JS_DefineFunctions(cx, test, fns)) return;
    JS::RootedObject env(cx, JS_NewPlainObject(cx));
    // Values are strings throughout: --define N=3 is read as __test.env.N === "3". An entry whose
    // string cannot be made is left out.
    for (auto& d : g_defines) {
        JS::RootedValue v(cx);
        if (setString(cx, &v, d.second)) JS_SetProperty(cx, env, d.first.c_str(), v);
    }
    JS::RootedValue envValue(cx, JS::ObjectValue(*env));
    JS_SetProperty(cx, test, "env", envValue);
    defineExtraTestNatives(cx, test);
    JS::RootedValue testValue(cx, JS::ObjectValue(*test));
    JS_SetProperty(cx, global, "__test", testValue);
}

// Starts the runtime the way the game does: modules, engine, boot script.
class TestApplication : public engine::Application {
public:
    bool startApplication() override {
        ScriptingCore* core = ScriptingCore::instance();
        jsb_add_module_registrations(core);
#ifdef TVM_EXTRA_TEST_MODULES
        core->addRegistration(registerExtraTestModules);
#endif
        // Added after the module registrations, and like them before startEngine().
        core->addRegistration(defineTestNatives);
        core->startEngine();
        ++g_startCount;
        if (!core->isVMReady()) return false;
        // The result does not affect the return value, which depends on isVMReady() alone.
        core->runFile("script/jsb_boot.js");
        engine::ScriptEngineManager::getInstance()->setScriptEngine(core);
        return true;
    }
};

int usage() {
    fprintf(stderr,
            "usage: jsb_test_runner [--gl] [--root DIR] [--writable DIR] [--prelude FILE] [--define NAME=VALUE]... "
            "FILE.js...\n"
            "  --gl        draw in a hidden 480x320 GL window (needs a display: run under xvfb-run -a)\n"
            "  --writable  the game's writable folder (default: a fresh temporary folder, removed at the end)\n");
    // Bad arguments exit with 2, apart from the 1 used for failed tests or a failed start.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root;
    std::string prelude;
    std::string writable;
    std::vector<std::string> files;
    bool gl = false;
    // Options with a value consume the next argument through ++i. One that comes last without its
    // value fails the i + 1 < argc test, falls through to the "--" check and prints the usage.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--gl")
            gl = true;
        else if (a == "--root" && i + 1 < argc)
            root = argv[++i];
        else if (a == "--writable" && i + 1 < argc)
            writable = argv[++i];
        else if (a == "--prelude" && i + 1 < argc)
            prelude = argv[++i];
        else if (a == "--define" && i + 1 < argc) {
            std::string d = argv[++i];
            // Splits at the first '=', so A=b=c defines A as "b=c" and A= defines it as empty.
            size_t eq = d.find('=');
            if (eq == std::string::npos) return usage();
            g_defines[d.substr(0, eq)] = d.substr(eq + 1);
        } else if (a.rfind("--", 0) == 0)
            return usage();
        else
            files.push_back(a);
    }
    if (files.empty()) return usage();
    if (root.empty()) root = TVM_DEMO_DIR;

    // Installed before the engine is set up, so lines logged during startup are captured as well.
    engine::setLogSink([](const std::string& line) {
        std::lock_guard<std::mutex> lock(g_logLinesMutex);
        g_logLines.push_back(line);
        if (g_logLines.size() > 10000) g_logLines.erase(g_logLines.begin());
        // Printed while the lock is held, so stderr shows the lines in the same order as the
        // buffer.
        fprintf(stderr, "%s\n", line.c_str());
    });
    // Relative paths start from the current directory: in /work, "tests/a.js" becomes
    // "/work/tests/a.js". Test files and the prelude therefore do not depend on --root.
    auto absolute = [](const std::string& p) {
        if (!p.empty() && p[0] == '/') return p;
        char cwd[4096];
        return std::string(getcwd(cwd, sizeof cwd) ? cwd : ".") + "/" + p;
    };
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(absolute(root));
    // The writable folder (local storage, saved files): given, else one of this run's own.
    std::string scratch;
    if (writable.empty()) {
        // Must be a modifiable array, since mkdtemp replaces the X characters in place with the
        // name it created.
        char pattern[] = "/tmp/jsb_test_runner.XXXXXX";
        if (!mkdtemp(pattern)) {
            fprintf(stderr, "no temporary writable folder can be made\n");
            return 1;
        }
        writable = scratch = pattern;
    } else {
        std::error_code ec;
        // The error_code overload does not throw, and a folder that already exists is not an
        // error.
        std::filesystem::create_directories(writable, ec);
    }
    engine::FileUtils::getInstance()->setWritablePath(absolute(writable));
    // Read back from FileUtils so that scripts see the path as the engine holds it. It replaces
    // any --define WRITABLE, and must be set before startApplication(), where the defines are
    // copied.
    g_defines["WRITABLE"] = engine::FileUtils::getInstance()->getWritablePath();

    if (gl) {
        // The scripts draw into a hidden window's GL context; frames are read back from it.
        engine::GLViewImpl* view =
            engine::GLViewImpl::createWithRect("jsb_test_runner", engine::Rect(0, 0, 480, 320), 1.0f, false, false);
        if (!view) {
            fprintf(stderr, "--gl: no GL window can be opened (is there a display?)\n");
            return 1;
        }
        // Set before the application starts, so the boot script already runs with the view in
        // place.
        engine::Director::getInstance()->setOpenGLView(view);
    }

    // One runtime serves all the files, so globals and engine state left by one file are visible
    // to the next.
    TestApplication app;
    if (!app.startApplication()) {
        fprintf(stderr, "the runtime did not start\n");
        return 1;
    }
    ScriptingCore* core = ScriptingCore::instance();
    int passed = 0, failed = 0;
    for (const std::string& f : files) {
        std::string path = absolute(f);
        // The prelude runs again before each file. If it fails, the file itself is not run and
        // counts as failed.
        bool ok = (prelude.empty() || core->runFile(absolute(prelude))) && core->runFile(path);
        if (ok) {
            ++passed;
            printf("PASS %s\n", f.c_str());
        } else {
            ++failed;
            printf("FAIL %s: %s\n", f.c_str(), lastScriptLog());
        }
        // Releases autoreleased objects between files, so that they do not linger into the next
        // file's live counts.
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // The script engine goes before the director, and the temporary folder is removed only after
    // both are gone.
    ScriptingCore::destroyInstance();
    engine::Director::destroyInstance();
    if (!scratch.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
