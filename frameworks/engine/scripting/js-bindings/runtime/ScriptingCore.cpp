/*
 * Runs one SpiderMonkey context with its global object and executes scripts in it, from files or
 * strings. startEngine builds the machine, runs a prepare script and then calls the registered
 * modules, which put their natives on the global. Loaded files pass through one compile step and a
 * process-wide cache of rooted scripts, and script errors end in an in-memory log and an optional
 * observer. Everything rooted in the context, the cache included, has to be released before the
 * context is destroyed, so destroyMachine fixes that order. The core is a lazily made singleton
 * that the natives reach through instance().
 */
#include "ScriptingCore.h"

#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/Initialization.h>
#include <js/SourceText.h>
#include <js/Warnings.h>
#include <jsfriendapi.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "2d/Director.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "jsb_bytecode.h"
#include "jsb_finalize_hooks.h"
#include "jsb_proxy_registry.h"
#include "jsb_report.h"
#include "jsb_type_registry.h"
#include "platform/Application.h"
#include "platform/FileUtils.h"
#include "storage/LocalStorage.h"

namespace {

constexpr uint32_t kHeapBytes = 32u * 1024 * 1024;
constexpr uint32_t kNurseryBytes = 16u * 1024 * 1024;
// The limit in bytes on native stack use by script. Runaway recursion in a script then ends as a
// script error before it can overflow the thread's real stack.
constexpr size_t kNativeStackQuota = 500000;
constexpr size_t kScriptLogSize = 16384;

const JSClass globalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps};

// Holds two kinds of key: the given path with its extension replaced by ".jsc" for bytecode, and
// the resolved full path for source. The roots sit behind unique_ptr, so a pointer handed out
// survives a rehash of the map and dies when its entry is erased or the cache is cleared.
std::unordered_map<std::string, std::unique_ptr<JSPersistentRoot<JSScript*>>>& compiledScriptCache() {
    static std::unordered_map<std::string, std::unique_ptr<JSPersistentRoot<JSScript*>>> cache;
    return cache;
}

// Allocated by the first write and freed in destroyMachine; a later write allocates it again.
char* scriptLogBuffer = nullptr;
ScriptErrorObserver scriptErrorObserver = nullptr;

// Built on first use, so registering works even during static initialisation. destroyMachine runs
// the list but does not empty it, so the same functions serve the next machine too.
std::vector<void (*)()>& teardowns() {
    static std::vector<void (*)()> fns;
    return fns;
}

bool allowCodeGeneration(JSContext*, JS::RuntimeCode, JS::HandleString) { return true; }  // eval and Function work
const JSSecurityCallbacks securityCallbacks = {allowCodeGeneration, nullptr};

void onGarbageCollection(JSContext*, JSGCStatus, JS::GCReason, void*) {}

void tellScriptErrorObserver(const char* message, const JSErrorReport* report, bool warning) {
    if (!scriptErrorObserver) return;
    scriptErrorObserver(report && report->filename ? report->filename : "", report ? report->lineno : 0u,
                        message ? message : "", warning);
}

// Writes only to the in-memory log; telling the observer is a separate step, taken by the callers,
// because they know whether this is a warning or an error.
void onScriptError(JSContext*, const char* message, const JSErrorReport* report) {
    const char* file = report && report->filename ? report->filename : "<no filename=\"filename\">";
    writeScriptLog("%s:%u:%s\n", file, report ? report->lineno : 0u, message ? message : "");
}

void onScriptWarning(JSContext* cx, JSErrorReport* report) {
    onScriptError(cx, report->message().c_str(), report);
    tellScriptErrorObserver(report->message().c_str(), report, true);
}

// The bytecode key is tried first, so for "src/main.js" an entry "src/main.jsc" wins over one
// stored under the full path of the source. This is the same order in which compileScript looks
// for files.
JSPersistentRoot<JSScript*>* findCachedScript(const std::string& path) {
    auto& cache = compiledScriptCache();
    auto it = cache.find(stripFileExtension(path) + ".jsc");
    if (it != cache.end()) return it->second.get();
    it = cache.find(engine::FileUtils::getInstance()->fullPathForFilename(path));
    return it != cache.end() ? it->second.get() : nullptr;
}

// Values that are not strings are converted by the script rules, which can run a script's own
// toString and can throw, for instance on a symbol. On false, out is unchanged and the exception
// is left for the caller to pass on or clear.
bool utf8ArgToString(JSContext* cx, JS::HandleValue v, std::string* out) {
    JS::RootedString str(cx, v.isString() ? v.toString() : JS::ToString(cx, v));
    if (!str) return false;
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, str);
    if (!chars) return false;
    out->assign(chars.get());
    return true;
}

// Global natives.

// Natives with nothing to return give undefined (left unset, the result would be the callee itself).
bool forceGC(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS_GC(cx);
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

bool dumpRoot(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

bool executeScript(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc == 0) return true;
    std::string path;
    if (!utf8ArgToString(cx, args[0], &path)) return false;
    if (argc == 2 && args[1].isString()) {
        // Only a debugger has a second global, and this program never starts one.
        std::string name;
        utf8ArgToString(cx, args[1], &name);
        JS_ReportErrorUTF8(cx, "Invalid global object: %s", name.c_str());
        return false;
    }
    JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
    JS::RootedValue result(cx);
    // The file runs again on each call, since the cache keeps compiled code and not results. What
    // the script sees is the completion value of the file, its last evaluated expression.
    bool ok = ScriptingCore::instance()->requireFileOn(path, global, cx, &result);
    args.rval().set(result);
    return ok;
}

bool log(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (argc > 0) {
        std::string text;
        // The text goes in as an argument of "%s", so percent signs in it are not read as formats.
        // A value that cannot be converted is skipped and its exception cleared, so logging does
        // not raise an error in the script.
        if (utf8ArgToString(cx, args[0], &text))
            writeScriptLog("%s", text.c_str());
        else
            JS_ClearPendingException(cx);
    }
    return true;
}

bool getPlatform(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments in __getPlatform");
        return false;
    }
    engine::Application* app = engine::Application::getInstance();
    // Without an application object the answer falls back to the Linux value.
    int platform =
        app ? static_cast<int>(app->getTargetPlatform()) : static_cast<int>(engine::TargetPlatform::OS_LINUX);
    args.rval().setInt32(platform);
    return true;
}

bool getOS(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments in __getOS");
        return false;
    }
    JSString* os = JS_AtomizeAndPinString(cx, "Linux");
    if (!os) return false;
    args.rval().setString(os);
    return true;
}

bool getVersion(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments in __getVersion");
        return false;
    }
    std::string version(engine::engineVersion());
    if (version.size() > 254) version.resize(254);
    JSString* str = JS_AtomizeAndPinString(cx, version.c_str());
    if (!str) return false;
    args.rval().setString(str);
    return true;
}

bool JSB_core_restartVM(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSB_PRECONDITION2(argc == 0, cx, false, "Invalid number of arguments in executeScript");
    engine::Director::getInstance()->restart();
    args.rval().setUndefined();
    return true;
}

bool JSB_cleanScript(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments in JSB_cleanScript");
        return false;
    }
    JSB_PRECONDITION2(args[0].isString(), cx, false, "Error js file in clean script");
    std::string path;
    if (!utf8ArgToString(cx, args[0], &path)) return false;
    // Only the cache entry goes, so the next load reads and compiles the file again. Code that is
    // already running is unaffected, because the run methods hold the script in a root of their
    // own.
    ScriptingCore::instance()->dropCachedScript(path);
    args.rval().setUndefined();
    return true;
}

bool isObjectValid(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "Invalid number of arguments: %d. Expecting: 1", argc);
        return false;
    }
    // A value that is not an object gives false and no error. An object also counts as invalid
    // when it still has a proxy but the proxy's native pointer is null.
    bool valid = false;
    if (args[0].isObject()) {
        JS::RootedObject obj(cx, &args[0].toObject());
        JSNativeProxy* proxy = proxyForJSObject(obj);
        valid = proxy && proxy->native;
    }
    args.rval().setBoolean(valid);
    return true;
}

bool closeNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    engine::Director::getInstance()->end();
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

}  // namespace

// Shared reporting.

void jsb_report_precondition(JSContext* cx, const char* file, int line, const char* function, const char* format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof message, format, args);
    va_end(args);
    engine::log("jsb: ERROR: File %s: Line: %d, Function: %s", file, line, function);
    engine::log("%s", message);
    // An exception already pending is kept, since it is the earlier cause. The message is cut to
    // 1023 characters by the buffer.
    if (cx && !JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "%s", message);
}

// Like jsb_report_precondition, but without the lines in the engine log: the script exception is
// the only trace.
void jsb_raise(JSContext* cx, const char* format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof message, format, args);
    va_end(args);
    if (cx && !JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "%s", message);
}

// A function already in the list is ignored. Modules register again for each new machine, and
// without this check their teardown would run once more after every restart.
void jsb_add_teardown(void (*fn)()) {
    for (auto f : teardowns())
        if (f == fn) return;
    teardowns().push_back(fn);
}

// Each call overwrites the previous message from the start of the buffer; nothing is appended. At
// most 16383 characters are kept, and when the buffer cannot be allocated the message is dropped.
void writeScriptLog(const char* format, ...) {
    if (!scriptLogBuffer) {
        scriptLogBuffer = static_cast<char*>(calloc(kScriptLogSize + 1, 1));
        if (!scriptLogBuffer) return;
    }
    va_list args;
    va_start(args, format);
    vsnprintf(scriptLogBuffer, kScriptLogSize, format, args);
    va_end(args);
}

// Gives the live buffer, not a copy: the next write changes the text and destroyMachine frees it.
// Callers that keep the message must copy it.
const char* lastScriptLog() { return scriptLogBuffer ? scriptLogBuffer : ""; }

void setScriptErrorObserver(ScriptErrorObserver observer) { scriptErrorObserver = observer; }

// Cuts at the last dot only: "src/app.min.js" becomes "src/app.min". A path without a dot, or
// whose only dot comes first, such as ".js", is returned whole.
std::string stripFileExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot == 0) return path;
    return path.substr(0, dot);
}

// Life cycle.

namespace {
ScriptingCore* g_core = nullptr;
}

ScriptingCore* ScriptingCore::instance() {
    // The allocation does not throw, so the result is null when memory runs out.
    if (!g_core) g_core = new (std::nothrow) ScriptingCore();
    return g_core;
}

void ScriptingCore::destroyInstance() {
    ScriptingCore* core = g_core;
    // Cleared before the delete, so instance() no longer hands out the object while its destructor
    // runs.
    g_core = nullptr;
    delete core;
}

ScriptingCore::ScriptingCore() { resetRegistrations(); }

ScriptingCore::~ScriptingCore() {
    engine::ScriptEngineManager* manager = engine::ScriptEngineManager::getInstance();
    if (manager->getScriptEngine() == this) manager->removeScriptEngine();
    // tearDownVM acts only on a machine that was completely built; destroyMachine then catches one
    // that was not, and does nothing if the context is already gone. JS_ShutDown has to come last,
    // because the engine requires every context to be destroyed before it.
    tearDownVM();
    destroyMachine();
    if (_engineInitialised) JS_ShutDown();
}

// Only stores the function. It is called from createVM, so it must be added before the machine is
// built; one added later does nothing for the current machine.
void ScriptingCore::addRegistration(jsb_register_function fn) { _registrationCallbacks.push_back(fn); }

// Acts only on an empty list. The constructor calls it first, which puts the core module ahead of
// everything added later, so other modules can count on "cc" being there.
void ScriptingCore::resetRegistrations() {
    if (_registrationCallbacks.empty()) _registrationCallbacks.push_back(scripting_core_register_module);
}

void ScriptingCore::startEngine() {
    _startTime =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    createVM();
}

void ScriptingCore::createVM() {
    // A machine that was never torn down goes first, with all that refers to it.
    if (_cx) destroyMachine();

    // JS_Init may run only once per process, so the flag outlives single machines and later calls
    // skip this block.
    if (!_engineInitialised) {
        if (!JS_Init()) return;
        jsb_install_bytecode_build_id();
        _engineInitialised = true;
    }

    _cx = JS_NewContext(kHeapBytes);
    if (!_cx) {
        engine::log("ScriptingCore: the script context cannot be created");
        return;
    }
    // Replaces the 32 MB limit given to JS_NewContext with the highest 32-bit value, so the heap
    // may grow far beyond its starting limit.
    JS_SetGCParameter(_cx, JSGC_MAX_BYTES, 0xFFFFFFFF);
    JS_SetGCParameter(_cx, JSGC_MAX_NURSERY_BYTES, kNurseryBytes);
    JS_SetGCParameter(_cx, JSGC_PER_ZONE_GC_ENABLED, 1);
    JS_SetSecurityCallbacks(_cx, &securityCallbacks);
    JS_SetNativeStackQuota(_cx, kNativeStackQuota);
    // Self-hosted code must be ready before a global can be created. A failure here destroys the
    // context directly, since nothing is attached to it yet; from proxyRegistryAttach on, failures
    // have to go through destroyMachine.
    if (!js::UseInternalJobQueues(_cx) || !JS::InitSelfHostedCode(_cx)) {
        engine::log("ScriptingCore: the script engine cannot be initialised");
        JS_DestroyContext(_cx);
        _cx = nullptr;
        return;
    }
    JS_SetGlobalJitCompilerOption(_cx, JSJITCOMPILER_ION_ENABLE, 1);
    JS_SetGlobalJitCompilerOption(_cx, JSJITCOMPILER_BASELINE_ENABLE, 1);
    JS::SetWarningReporter(_cx, onScriptWarning);
    JS_SetGCCallback(_cx, onGarbageCollection, nullptr);
    JS_SetContextPrivate(_cx, this);
    proxyRegistryAttach(_cx);
    attachActionUpdates();

    JSObject* global = createGlobalObject(_cx, false);
    if (!global) {
        engine::log("ScriptingCore: the global object cannot be created");
        destroyMachine();
        return;
    }
    _globalRoot = std::make_unique<JSPersistentRoot<JSObject*>>(_cx, global);

    // Runs before the modules, so natives such as require and log do not exist yet for this
    // script. Its result is ignored: a missing or failing file does not stop the start.
    runFile("script/jsb_prepare.js");

    JS::RootedObject globalObj(_cx, global);
    for (jsb_register_function fn : _registrationCallbacks) {
        fn(_cx, globalObj);
        // A module that fails leaves its error here; it must not leak into the next one.
        if (JS_IsExceptionPending(_cx)) reportPendingException(_cx);
    }
    // Set only at the very end. tearDownVM checks it, so a machine that failed halfway is removed
    // by destroyMachine alone and keeps its registrations.
    _vmReady = true;
}

// The main global's realm stays entered after the return, so later engine calls have a current
// realm; the previous one is saved for destroyMachine to go back to. This holds on failure too,
// where createVM calls destroyMachine. A debug global leaves its realm again on each path.
JSObject* ScriptingCore::createGlobalObject(JSContext* cx, bool isDebugGlobal) {
    JS::RealmOptions options;
    JS::RootedObject global(cx, JS_NewGlobalObject(cx, &globalClass, nullptr, JS::DontFireOnNewGlobalHook, options));
    if (!global) return nullptr;
    JS::Realm* old = JS::EnterRealm(cx, global);
    if (!isDebugGlobal) _savedRealm = old;
    if (!JS::InitRealmStandardClasses(cx) || !JS_InitReflectParse(cx, global)) {
        if (isDebugGlobal) JS::LeaveRealm(cx, old);
        return nullptr;
    }
    // The hook was held back at creation and fires here, once the standard classes exist, so that
    // an observer does not see a half-built global.
    JS_FireOnNewGlobalObject(cx, global);
    if (isDebugGlobal) JS::LeaveRealm(cx, old);
    return global;
}

void ScriptingCore::destroyMachine() {
    if (!_cx) return;
    // Objects waiting in the autorelease pool are released first, while the context and the
    // proxies their destructors may touch are still alive.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    jsb_release_script_retains();
    unrootAllProxies(_cx);
    _actionBindings.clear();
    _updateId = JS::PropertyKey::Void();
    _ctorId = JS::PropertyKey::Void();
    _frameTrampoline.reset();
    _frameStepsNative.reset();
    free(scriptLogBuffer);
    scriptLogBuffer = nullptr;
    // The cached scripts, the teardown functions and the global all hold or may hold persistent
    // roots. They go before JS_DestroyContext, because a root must not outlive its context.
    compiledScriptCache().clear();
    for (auto fn : teardowns()) fn();
    jsb_release_type_prototypes();
    _globalRoot.reset();
    _debugGlobalRoot.reset();
    // The saved realm is usually null, as no realm was entered before the main global's. The
    // second test catches that case, so the global's realm is left before the context goes.
    if (_savedRealm || JS::GetCurrentRealmOrNull(_cx)) JS::LeaveRealm(_cx, _savedRealm);
    _savedRealm = nullptr;
    proxyRegistryDetach(_cx);
    JS_DestroyContext(_cx);
    _cx = nullptr;
    jsb_clear_type_map();
}

// Beyond destroyMachine this also empties the registration list. createVM calls destroyMachine
// directly when it replaces a machine, and so keeps the modules for the new one.
void ScriptingCore::tearDownVM() {
    if (!_vmReady) return;
    // Local storage closes with the machine that opened it.
    engine::localStorageFree();
    destroyMachine();
    _registrationCallbacks.clear();
    _vmReady = false;
}

void ScriptingCore::relaunch() {
    tearDownVM();
    // Brings back the core module only. Every other module has to be added again before the next
    // createVM.
    resetRegistrations();
    if (engine::Application* app = engine::Application::getInstance()) app->startApplication();
}

// Loading and running.

JSPersistentRoot<JSScript*>* ScriptingCore::compileScript(const std::string& path, JS::HandleObject global,
                                                          JSContext* cx) {
    if (path.empty()) return nullptr;
    // A cached script is returned without a look at the file, so a change on disk shows only after
    // dropCachedScript.
    if (JSPersistentRoot<JSScript*>* cached = findCachedScript(path)) return cached;
    if (!cx) cx = _cx;
    if (!cx) return nullptr;
    JSAutoRealm ar(cx, global);
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    // The root lives on the heap, so the raw pointer taken from it below stays valid when
    // ownership moves into the cache.
    auto root = std::make_unique<JSPersistentRoot<JSScript*>>(cx);

    // Bytecode first.
    const std::string byteCodePath = stripFileExtension(path) + ".jsc";
    if (fu->isFileExist(byteCodePath)) {
        engine::Data data = fu->getDataFromFile(byteCodePath);
        if (!data.isNull()) root->set(jsb_decode_script(cx, data.getBytes(), data.getSize(), byteCodePath));
        // A foreign or damaged file falls back to the source.
        if (!root->get() && JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
        if (root->get()) {
            JSPersistentRoot<JSScript*>* result = root.get();
            compiledScriptCache()[byteCodePath] = std::move(root);
            return result;
        }
    }

    // Source second.
    if (JS_IsExceptionPending(cx)) reportPendingException(cx);
    const std::string fullPath = fu->fullPathForFilename(path);
    std::string source = fu->getStringFromFile(fullPath.empty() ? path : fullPath);
    if (!source.empty()) {
        JS::CompileOptions options(cx);
        options.setFileAndLine(fullPath.c_str(), 1);
        JS::SourceText<mozilla::Utf8Unit> text;
        // Borrowed means the engine does not copy or free the text, so source has to stay alive
        // until the compile is over; as a local of this method it does.
        if (text.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed)) {
            root->set(JS::Compile(cx, options, text));
        }
        if (root->get()) {
            JSPersistentRoot<JSScript*>* result = root.get();
            compiledScriptCache()[fullPath] = std::move(root);
            return result;
        }
        // A syntax error goes to the silent log; the runtime goes on.
        if (JS_IsExceptionPending(cx)) reportPendingException(cx);
    }
    writeScriptLog("ScriptingCore:: compileScript fail:%s", path.c_str());
    return nullptr;
}

// True only when the script was found, compiled and ran to its end. Exceptions are reported here,
// so the caller gets false with nothing pending.
bool ScriptingCore::runFileOn(const std::string& path, JS::HandleObject global, JSContext* cx) {
    if (!cx) cx = _cx;
    if (!cx || !global) return false;
    JSPersistentRoot<JSScript*>* script = compileScript(path, global, cx);
    if (!script) return false;
    JSAutoRealm ar(cx, global);
    // The script needs its own root for the run: it may call __cleanScript on its own path, which
    // erases the cached root.
    JS::RootedScript s(cx, script->get());
    JS::RootedValue ignored(cx);
    bool ok = JS_ExecuteScript(cx, s, &ignored);
    if (!ok) {
        engine::log("Evaluating %s failed (evaluatedOK == JS_FALSE)", path.c_str());
        reportPendingException(cx);
    }
    return ok;
}

bool ScriptingCore::runFile(const std::string& path) {
    if (!_cx || !globalObject()) return false;
    JS::RootedObject global(_cx, globalObject());
    return runFileOn(path, global, _cx);
}

// Works as runFileOn does but hands back the completion value. When nothing can be compiled,
// result stays as the caller set it.
bool ScriptingCore::requireFileOn(const std::string& path, JS::HandleObject global, JSContext* cx,
                                  JS::MutableHandleValue result) {
    if (!cx) cx = _cx;
    if (!cx || !global) return false;
    JSPersistentRoot<JSScript*>* script = compileScript(path, global, cx);
    if (!script) return false;
    JSAutoRealm ar(cx, global);
    JS::RootedScript s(cx, script->get());
    bool ok = JS_ExecuteScript(cx, s, result);
    if (!ok) {
        engine::log("(evaluatedOK == JS_FALSE)");
        reportPendingException(cx);
    }
    return ok;
}

bool ScriptingCore::requireFile(const std::string& path, JS::MutableHandleValue result) {
    if (!_cx || !globalObject()) return false;
    JS::RootedObject global(_cx, globalObject());
    return requireFileOn(path, global, _cx, result);
}

// Compiles anew on each call and caches nothing, so repeated code is better kept in a file. An
// empty source counts as a failure: no script is made, and the call logs and returns false.
bool ScriptingCore::evaluateScript(const std::string& source, JS::MutableHandleValue result, JSContext* cx,
                                   JS::HandleObject global) {
    if (!cx) cx = _cx;
    if (!cx || !global) return false;
    JSAutoRealm ar(cx, global);
    JS::RootedScript script(cx);
    if (!source.empty()) {
        JS::CompileOptions options(cx);
        options.setFileAndLine("", 1);
        JS::SourceText<mozilla::Utf8Unit> text;
        if (text.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed))
            script = JS::Compile(cx, options, text);
    }
    if (!script) {
        if (JS_IsExceptionPending(cx)) reportPendingException(cx);
        engine::log("ScriptingCore:: evaluateScript fail: %s", source.c_str());
        return false;
    }
    bool ok = JS_ExecuteScript(cx, script, result);
    if (!ok) {
        engine::log("Evaluating %s failed (evaluatedOK == JS_FALSE)", source.c_str());
        reportPendingException(cx);
    }
    return ok;
}

bool ScriptingCore::evaluateSourceWithResult(const std::string& source, JS::MutableHandleValue result) {
    if (!_cx || !globalObject()) return false;
    JS::RootedObject global(_cx, globalObject());
    return evaluateScript(source, result, _cx, global);
}

bool ScriptingCore::runPendingFrameSteps(JSContext* cx, unsigned argc, JS::Value* vp) {
    ScriptingCore* core = instance();
    const std::function<void()>* steps = core->_frameSteps;
    // Clearing the pointer is the signal to runFrameSteps that the native was reached. It happens
    // before the steps run, so a nested runFrameSteps starts from a clear field.
    core->_frameSteps = nullptr;
    // An exception of the engine's must not unwind through the script engine's frames: it is
    // thrown again once the activation is over.
    if (steps) {
        try {
            (*steps)();
        } catch (...) {
            core->_frameStepsError = std::current_exception();
        }
    }
    // Callbacks report their own errors; nothing is left pending for the activation to fail on.
    core->reportPendingException(cx);
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

// Runs the steps inside one script activation: the engine calls a small script function, which
// calls the native above, which calls the steps. They run once on each path: directly when there
// is no machine, through the trampoline normally, and directly again if the trampoline never got
// to the native.
void ScriptingCore::runFrameSteps(const std::function<void()>& steps) {
    if (!_cx || !globalObject()) {
        steps();
        return;
    }
    JS::RootedObject global(_cx, globalObject());
    JSAutoRealm ar(_cx, global);
    // Made on first use and kept until destroyMachine. If making it fails, the error is reported
    // and the next call tries again.
    if (!_frameTrampoline) {
        JS::RootedValue trampoline(_cx);
        JS::RootedFunction native(_cx, JS_NewFunction(_cx, runPendingFrameSteps, 0, 0, "frameSteps"));
        if (native && evaluateScript("(function (steps) { steps(); })", &trampoline, _cx, global) &&
            trampoline.isObject()) {
            _frameTrampoline = std::make_unique<JSPersistentRoot<JS::Value>>(_cx, trampoline);
            _frameStepsNative =
                std::make_unique<JSPersistentRoot<JS::Value>>(_cx, JS::ObjectValue(*JS_GetFunctionObject(native)));
        } else {
            reportPendingException(_cx);
        }
    }
    bool ran = false;
    if (_frameTrampoline) {
        const std::function<void()>* outer = _frameSteps;
        _frameSteps = &steps;
        JS::RootedValue trampoline(_cx, _frameTrampoline->get());
        JS::RootedValueArray<1> args(_cx);
        args[0].set(_frameStepsNative->get());
        JS::RootedValue ignored(_cx);
        if (!JS_CallFunctionValue(_cx, nullptr, trampoline, args, &ignored)) reportPendingException(_cx);
        // A null field means the native took the steps. If the call failed earlier, for lack of
        // stack for example, the field still holds &steps, ran stays false and the last line runs
        // them.
        ran = _frameSteps == nullptr;
        _frameSteps = outer;
        // The field is emptied by the exchange before the throw, so the same error cannot come up
        // again in a later frame. The outer pointer is already restored at this point.
        if (_frameStepsError) std::rethrow_exception(std::exchange(_frameStepsError, nullptr));
    }
    // The activation could not start (no function, or no stack left): the steps run all the same.
    if (!ran) steps();
}

bool ScriptingCore::evaluateSource(const std::string& source) {
    if (!_cx) return false;
    JS::RootedValue ignored(_cx);
    return evaluateSourceWithResult(source, &ignored);
}

// Erases both keys, because the file may have been cached as bytecode or as source. A key that is
// not there is ignored.
void ScriptingCore::dropCachedScript(const std::string& path) {
    auto& cache = compiledScriptCache();
    cache.erase(stripFileExtension(path) + ".jsc");
    cache.erase(engine::FileUtils::getInstance()->fullPathForFilename(path));
}

// Does nothing without a pending exception, so callers may use it after any script call. On return
// nothing is pending in the context, whichever path was taken.
void ScriptingCore::reportPendingException(JSContext* cx) {
    if (!cx) cx = _cx;
    if (!cx || !JS_IsExceptionPending(cx)) return;
    JS::ExceptionStack exn(cx);
    if (!JS::StealPendingExceptionStack(cx, &exn)) {
        JS_ClearPendingException(cx);
        return;
    }
    JS::ErrorReportBuilder report(cx);
    // Building the text may run script code, such as the toString of a thrown object, and that can
    // throw in turn. Such a second exception is dropped and the first goes unreported.
    if (!report.init(cx, exn, JS::ErrorReportBuilder::WithSideEffects)) {
        JS_ClearPendingException(cx);
        return;
    }
    onScriptError(cx, report.toStringResult().c_str(), report.report());
    tellScriptErrorObserver(report.toStringResult().c_str(), report.report(), false);
    if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
}

// Calls into script.

bool ScriptingCore::invokeMemberWithResult(JS::HandleValue owner, const char* name, const JS::HandleValueArray& args,
                                           JS::MutableHandleValue result) {
    // False has two meanings: there was nothing to call (no machine, no object, member missing or
    // undefined), or the lookup or call failed. An exception is left pending in the second case,
    // and the caller has to report or clear it.
    if (!_cx || !owner.isObject()) return false;
    JSContext* cx = _cx;
    JS::RootedObject obj(cx, &owner.toObject());
    JSAutoRealm ar(cx, obj);
    bool has = false;
    if (!JS_HasProperty(cx, obj, name, &has) || !has) return false;
    JS::RootedValue fn(cx);
    if (!JS_GetProperty(cx, obj, name, &fn) || fn.isUndefined()) return false;
    return JS_CallFunctionValue(cx, obj, fn, args, result);
}

bool ScriptingCore::invokeMember(JS::HandleValue owner, const char* name, const JS::HandleValueArray& args) {
    if (!_cx) return false;
    JS::RootedValue ignored(_cx);
    return invokeMemberWithResult(owner, name, args, &ignored);
}

bool ScriptingCore::invokeMemberArgv(JS::HandleValue owner, const char* name, unsigned argc, const JS::Value* argv) {
    if (!_cx) return false;
    JS::RootedValue ignored(_cx);
    return invokeMemberArgvWithResult(owner, name, argc, argv, &ignored);
}

bool ScriptingCore::invokeMemberArgvWithResult(JS::HandleValue owner, const char* name, unsigned argc,
                                               const JS::Value* argv, JS::MutableHandleValue result) {
    if (!_cx) return false;
    // The arguments are copied into a rooted vector, so a collection during the call can find them
    // and update moved pointers. With argc 0 argv is not read and may be null, as
    // callGlobalFunction passes it.
    JS::RootedValueVector values(_cx);
    for (unsigned i = 0; i < argc; ++i)
        if (!values.append(argv[i])) return false;
    return invokeMemberWithResult(owner, name, values, result);
}

// Gives 1 when the call succeeded and 0 otherwise; the function's own return value is dropped.
int ScriptingCore::callGlobalFunction(const char* name) {
    if (!_cx || !globalObject()) return 0;
    JS::RootedValue global(_cx, JS::ObjectValue(*globalObject()));
    return invokeMemberArgv(global, name, 0, nullptr) ? 1 : 0;
}

// The runtime's own registration.

void scripting_core_register_module(JSContext* cx, JS::HandleObject global) {
    JS::RootedValue ccValue(cx);
    JS_GetProperty(cx, global, "cc", &ccValue);
    // An existing "cc" is kept, since the prepare script may have filled it already. "__jsc__"
    // below is set to a new object each time.
    if (ccValue.isUndefined()) {
        JS::RootedObject cc(cx, JS_NewPlainObject(cx));
        JS::RootedValue v(cx, cc ? JS::ObjectValue(*cc) : JS::NullValue());
        JS_SetProperty(cx, global, "cc", v);
    }
    JS::RootedObject jsc(cx, JS_NewPlainObject(cx));
    {
        JS::RootedValue v(cx, jsc ? JS::ObjectValue(*jsc) : JS::NullValue());
        JS_SetProperty(cx, global, "__jsc__", v);
    }
    if (jsc) {
        JS_DefineFunction(cx, jsc, "garbageCollect", forceGC, 0, 7);
        JS_DefineFunction(cx, jsc, "dumpRoot", dumpRoot, 0, 7);
        JS_DefineFunction(cx, jsc, "executeScript", executeScript, 1, 7);
    }
    // The same native as executeScript, so a required file gets no module scope and no exports
    // object: it runs on the shared global.
    JS_DefineFunction(cx, global, "require", executeScript, 1, 4);
    JS_DefineFunction(cx, global, "log", log, 0, 4);
    JS_DefineFunction(cx, global, "executeScript", executeScript, 1, 6);
    JS_DefineFunction(cx, global, "forceGC", forceGC, 0, 6);
    JS_DefineFunction(cx, global, "__getPlatform", getPlatform, 0, 6);
    JS_DefineFunction(cx, global, "__getOS", getOS, 0, 6);
    JS_DefineFunction(cx, global, "__getVersion", getVersion, 0, 6);
    JS_DefineFunction(cx, global, "__restartVM", JSB_core_restartVM, 0, 7);
    JS_DefineFunction(cx, global, "__cleanScript", JSB_cleanScript, 1, 6);
    JS_DefineFunction(cx, global, "__isObjectValid", isObjectValid, 1, 6);
    JS_DefineFunction(cx, global, "close", closeNative, 0, 6);
}
