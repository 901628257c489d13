// The start-up sequence of the game program without a window: asset store, registrations, boot
// globals, the order of the boot scripts, relaunch, the host natives and the saved address.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "AppDelegate.h"
#include "BootOptions.h"
#include "HostCommands.h"
#include "HostNatives.h"
#include "QzAssetFileUtils.h"
#include "ScriptingCore.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "jsb_module_list.h"
#include "platform/Application.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "storage/LocalStorage.h"

namespace fs = std::filesystem;

namespace {

// A child that hangs ends by this alarm; long enough for a loaded machine (and the slower sanitizer
// build).
#ifdef GAME_TESTS_SANITIZED
constexpr unsigned kHangGuardSeconds = 180;
#else
constexpr unsigned kHangGuardSeconds = 60;
#endif

const char kTestKey[] = "4f1c2b3a5d6e7f8091a2b3c4d5e6f708192a3b4c5d6e7f8091a2b3c4d5e6f7a8";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

int runProgram(std::vector<std::string> args) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A view that draws nothing: what the start-up hook would get as its window.
class CountingView : public engine::GLView {
public:
    static int created;
};
int CountingView::created = 0;

engine::GLView* createCountingView(const std::string&, const engine::Rect&, float, bool) {
    ++CountingView::created;
    return new CountingView();
}
int shellsInstalled = 0;
void countShell(engine::GLView*) { ++shellsInstalled; }

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/game_startup.XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        _dir = std::string(tmpl) + "/";
        engine::setLogSink([this](const std::string& line) { _log += line + "\n"; });
        host::resetBootOptions();
        host::dataFolder = _dir + "data/";
        fs::create_directories(host::dataFolder);
        CountingView::created = 0;
        shellsInstalled = 0;
        host::setGameWindowHooks({createCountingView, countShell});
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        unsetenv("QZ_ASSET_KEY_FILE");
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    // Packs the demo with the given fixture folders on top and makes it the resource root.
    void pack(std::vector<std::string> overlays, const std::vector<std::string>& removed = {}) {
        const std::string source = _dir + "source/";
        fs::copy(TVM_DEMO_DIR, source, fs::copy_options::recursive);
        fs::remove(source + "asset.key");
        for (const auto& overlay : overlays)
            fs::copy(std::string(TVM_GAME_FIXTURES) + "/" + overlay, source,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (const auto& name : removed) fs::remove(source + name);
        writeFile(_dir + "key", kTestKey);
        ASSERT_EQ(0, runProgram({TVM_QZ_ASSET_PACK, "--key-file", _dir + "key", source, _dir + "Resources"}));
        setenv("QZ_ASSET_KEY_FILE", (_dir + "key").c_str(), 1);
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(_dir + "Resources/");
    }

    std::string eval(const std::string& source) {
        ScriptingCore* core = ScriptingCore::instance();
        JSContext* cx = core->scriptContext();
        JS::RootedValue v(cx);
        if (!core->evaluateSourceWithResult("String(" + source + ")", &v) || !v.isString()) return "<error>";
        JS::RootedString s(cx, v.toString());
        JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, s);
        return chars ? chars.get() : "<error>";
    }

    std::string _dir;
    std::string _log;
    AppDelegate _app;
};

// The runtime's own registration, the modules of the one module list, then the host's natives.
std::vector<jsb_register_function> expectedRegistrations() {
    std::vector<jsb_register_function> list = {scripting_core_register_module};
    size_t count = 0;
    const JSBModuleRegistration* modules = jsb_module_registrations(&count);
    for (size_t i = 0; i < count; ++i) list.push_back(modules[i].fn);
    list.push_back(host_natives_register_module);
    return list;
}

// The module list itself, in the order the start-up registers the binding modules: core engine
// bindings, hand-written core, local storage, extensions, Chipmunk, gl, builder, UI, studio, Spine,
// XMLHttpRequest, WebSocket, Socket.IO, downloader, 3D, 3D extensions, 3D physics, navigation
// meshes, audio (each generated part before its hand-written part).
TEST(ModuleList, NamesTheModulesInTheirRegistrationOrder) {
    const std::vector<std::string> expected = {"jsb_engine_auto_register_module",
                                               "engine_specifics_register_module",
                                               "jsb_localstorage_register_module",
                                               "jsb_engine_extension_auto_register_module",
                                               "jsb_engine_extension_manual_register_module",
                                               "js_bindings_chipmunk_register_module",
                                               "jsb_opengl_register_module",
                                               "jsb_engine_builder_auto_register_module",
                                               "js_bindings_ccbreader_register_module",
                                               "jsb_engine_ui_auto_register_module",
                                               "jsb_engine_ui_manual_register_module",
                                               "jsb_engine_studio_auto_register_module",
                                               "jsb_engine_studio_manual_register_module",
                                               "jsb_engine_spine_auto_register_module",
                                               "jsb_engine_spine_manual_register_module",
                                               "jsb_XMLHttpRequest_register_module",
                                               "jsb_websocket_register_module",
                                               "jsb_socketio_register_module",
                                               "jsb_engine_network_auto_register_module",
                                               "jsb_engine_3d_auto_register_module",
                                               "jsb_engine_3d_manual_register_module",
                                               "jsb_engine_3d_extension_auto_register_module",
                                               "jsb_engine_physics3d_auto_register_module",
                                               "jsb_engine_physics3d_manual_register_module",
                                               "jsb_engine_navmesh_auto_register_module",
                                               "jsb_engine_navmesh_manual_register_module",
                                               "jsb_engine_audioengine_auto_register_module"};
    size_t count = 0;
    const JSBModuleRegistration* modules = jsb_module_registrations(&count);
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) names.push_back(modules[i].name);
    EXPECT_EQ(expected, names);
}

TEST_F(StartupTest, RunsTheBootScriptsInOrderWithTheBootGlobals) {
    pack({"startup"});
    host::savedServer = "saved.test:7000";
    ASSERT_TRUE(_app.startApplication()) << _log;

    EXPECT_EQ("boot,audio,main", eval("order"));
    // Both globals exist before the boot script runs.
    EXPECT_EQ("5a0f7e3b9c41d862|saved.test:7000|1.0.4.82-pc", eval("bootSaw"));
    EXPECT_NE(std::string::npos, _log.find("QZ_RELEASE_ID:5a0f7e3b9c41d862\n")) << _log;
    EXPECT_EQ(ScriptingCore::instance(), engine::ScriptEngineManager::getInstance()->getScriptEngine());
    EXPECT_FLOAT_EQ(1.0f / 60.0f, engine::Director::getInstance()->getAnimationInterval());
    EXPECT_EQ(1, CountingView::created);
    EXPECT_EQ(1, shellsInstalled);
    EXPECT_EQ(expectedRegistrations(), ScriptingCore::instance()->registrations());
    // The host natives are read-only and permanent.
    EXPECT_EQ("function|function|false", eval("[typeof __qzPcRestart, typeof __qzPcSetDefaultServer, "
                                              "delete globalThis.__qzPcRestart].join('|')"));
}

TEST_F(StartupTest, TheCommandLineAddressWinsOverTheSavedOne) {
    pack({"startup"});
    host::savedServer = "saved.test:1";
    host::commandLineServer = "cmd.test:2";
    host::scriptDefaultServer = "script.test:3";
    ASSERT_TRUE(_app.startApplication()) << _log;
    EXPECT_EQ("5a0f7e3b9c41d862|cmd.test:2|1.0.4.82-pc", eval("bootSaw"));
}

TEST_F(StartupTest, RelaunchKeepsTheWindowAndRegistersEachModuleOnce) {
    pack({"startup"});
    ASSERT_TRUE(_app.startApplication()) << _log;
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    ASSERT_NE(nullptr, view);

    host::savedServer = "after.dialog:9";
    for (int i = 0; i < 3; ++i) ScriptingCore::instance()->relaunch();

    EXPECT_EQ(expectedRegistrations(), ScriptingCore::instance()->registrations());
    EXPECT_EQ(1, CountingView::created);
    EXPECT_EQ(1, shellsInstalled);
    EXPECT_EQ(view, engine::Director::getInstance()->getOpenGLView());
    // The new engine ran all three scripts again and sees the address chosen meanwhile.
    EXPECT_EQ("boot,audio,main", eval("order"));
    EXPECT_EQ("5a0f7e3b9c41d862|after.dialog:9|1.0.4.82-pc", eval("bootSaw"));
}

TEST_F(StartupTest, TheEngineRestartEventRelaunches) {
    pack({"startup"});
    ASSERT_TRUE(_app.startApplication()) << _log;
    eval("globalThis.marker = 1");
    engine::Director::getInstance()->restart();
    engine::Director::getInstance()->mainLoop(0.016f);
    EXPECT_EQ("undefined", eval("typeof marker"));
    EXPECT_EQ("boot,audio,main", eval("order"));
    EXPECT_EQ(expectedRegistrations(), ScriptingCore::instance()->registrations());
    EXPECT_EQ(1, CountingView::created);
}

// A main.js that the store cannot deliver stops everything before a window or an engine exists.
TEST_F(StartupTest, UnreadableMainScriptStopsStartUp) {
    struct Case {
        const char* name;
        std::vector<std::string> overlays;
        std::vector<std::string> removed;
        bool damage;
    };
    const Case cases[] = {
        {"missing", {"startup"}, {"main.js"}, false},
        {"empty", {"startup", "empty_main"}, {}, false},
        {"damaged", {"startup"}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(_dir + "source", ec);
        fs::remove_all(_dir + "Resources", ec);
        pack(c.overlays, c.removed);
        if (c.damage) {
            for (const auto& e : fs::directory_iterator(_dir + "Resources/data")) {
                std::string bytes = readFile(e.path());
                bytes.back() ^= 1;
                writeFile(e.path(), bytes);  // every container: main.js's is among them
            }
        }
        _log.clear();
        EXPECT_FALSE(_app.startApplication());
        EXPECT_EQ(0, CountingView::created);
        EXPECT_FALSE(ScriptingCore::instance()->isVMReady());
        EXPECT_NE(std::string::npos, _log.find("main.js cannot be read")) << _log;
        EXPECT_EQ(std::string::npos, _log.find("QZ_RELEASE_ID")) << _log;
    }
}

TEST_F(StartupTest, MissingKeyStopsStartUp) {
    pack({"startup"});
    setenv("QZ_ASSET_KEY_FILE", (_dir + "no-such-key").c_str(), 1);
    EXPECT_FALSE(_app.startApplication());
    EXPECT_EQ(0, CountingView::created);
    EXPECT_NE(std::string::npos, _log.find("Asset key unavailable")) << _log;
}

// A store written with another key: the log says that authentication failed and that the key may
// be wrong, before the start-up stops.
TEST_F(StartupTest, WrongKeyIsToldAsAnAuthenticationFailure) {
    pack({"startup"});
    writeFile(_dir + "other.key", std::string(64, 'a'));
    setenv("QZ_ASSET_KEY_FILE", (_dir + "other.key").c_str(), 1);
    _log.clear();
    EXPECT_FALSE(_app.startApplication());
    EXPECT_EQ(0, CountingView::created);
    const size_t why = _log.find("cannot be read with the asset key of " + _dir + "other.key" +
                                 ": authentication failed; the key may be wrong\n");
    EXPECT_NE(std::string::npos, why) << _log;
    EXPECT_LT(why, _log.find("Start-up stopped")) << _log;
}

// Runs the start-up in a child that an alarm ends if it hangs; returns whether it ended as
// expected, with the log line looked for.
#define EXPECT_STARTUP_STOPS_WITH(line)                                                        \
    do {                                                                                       \
        pid_t pid = fork();                                                                    \
        if (pid == 0) {                                                                        \
            alarm(kHangGuardSeconds);                                                          \
            bool stopped = !_app.startApplication() && CountingView::created == 0;             \
            _exit(stopped&& _log.find(line) != std::string::npos ? 0 : 1);                     \
        }                                                                                      \
        int status = 0;                                                                        \
        waitpid(pid, &status, 0);                                                              \
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << (line) << " " << status; \
    } while (0)

// A FIFO, a device or a link in place of the key file or a container stops the start-up with a
// log line; it never waits on them.
TEST_F(StartupTest, SpecialFilesInPlaceOfTheKeyOrTheStoreStopStartUpAtOnce) {
    pack({"startup"});
    const std::string fifo = _dir + "key.fifo";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    setenv("QZ_ASSET_KEY_FILE", fifo.c_str(), 1);
    EXPECT_STARTUP_STOPS_WITH("Asset key unavailable: key file " + fifo + " is not a regular file");

    // asset.key in the resource root: a FIFO, a link to a full device, a link to the real key.
    unsetenv("QZ_ASSET_KEY_FILE");
    const std::string rootKey = _dir + "Resources/asset.key";
    ASSERT_EQ(0, mkfifo(rootKey.c_str(), 0600));
    EXPECT_STARTUP_STOPS_WITH("Asset key unavailable: key file " + rootKey + " is not a regular file");
    fs::remove(rootKey);
    fs::create_symlink("/dev/full", rootKey);
    EXPECT_STARTUP_STOPS_WITH("Asset key unavailable: key file " + rootKey + " is not a regular file");
    fs::remove(rootKey);
    fs::create_symlink(_dir + "key", rootKey);
    {
        pid_t pid = fork();
        if (pid == 0) {
            alarm(kHangGuardSeconds);
            _exit(_app.startApplication() ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << _log;
    }

    // Every container of the store replaced by a FIFO: main.js cannot be read, nothing blocks.
    setenv("QZ_ASSET_KEY_FILE", (_dir + "key").c_str(), 1);
    for (const auto& e : fs::directory_iterator(_dir + "Resources/data")) {
        fs::remove(e.path());
        ASSERT_EQ(0, mkfifo(e.path().c_str(), 0600));
    }
    EXPECT_STARTUP_STOPS_WITH("main.js cannot be read");
}

// A signal to end stops the main loop at its next pass; the normal shut-down then runs (the run
// returns 0, the runtime and local storage are closed). In a child, so that the signal and the
// loop stay there.
TEST_F(StartupTest, ASignalToEndRunsTheNormalShutDown) {
    pack({"startup"});
    for (int signum : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signum);
        pid_t pid = fork();
        if (pid == 0) {
            alarm(kHangGuardSeconds);
            engine::Application::stopOnTerminationSignals();
            engine::localStorageInit(_dir + "storage-" + std::to_string(signum) + ".sqlite");
            // The signal comes in the middle of the first frame, however long start-up takes.
            engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(
                [signum] { kill(getpid(), signum); });
            int code = _app.run();
            bool ranFrames = engine::Director::getInstance()->getTotalFrames() > 0;
            ScriptingCore::destroyInstance();
            bool ok = code == 0 && ranFrames && engine::Application::stopSignal() == signum &&
                      !engine::localStorageIsOpen() &&
                      _log.find("Application: ending on signal " + std::to_string(signum)) != std::string::npos;
            if (!ok) fprintf(stderr, "code %d frames %d log:\n%s", code, ranFrames, _log.c_str());
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

TEST_F(StartupTest, FailedSecureAudioScriptKeepsMainFromRunning) {
    pack({"startup", "startup_audio_fails"});
    EXPECT_FALSE(_app.startApplication());
    // Window, engine and the script-engine hook-up are in place; main.js did not run.
    EXPECT_EQ(1, CountingView::created);
    EXPECT_EQ(ScriptingCore::instance(), engine::ScriptEngineManager::getInstance()->getScriptEngine());
    EXPECT_EQ("boot,audio", eval("order"));
    EXPECT_NE(std::string::npos, _log.find("src/qz_secure_audio.js failed: main.js is not run")) << _log;
}

TEST_F(StartupTest, FailuresOfTheBootAndMainScriptsDoNotStopTheGame) {
    pack({"startup", "startup_boot_fails", "startup_main_fails"});
    EXPECT_TRUE(_app.startApplication()) << _log;
    EXPECT_EQ("boot,audio,main", eval("order"));
}

// Errors that no script catches reach the game's log with the script's file and line: one thrown
// by main.js itself, one from a callback on a later frame.
TEST_F(StartupTest, UncaughtScriptErrorsReachTheLogWithFileAndLine) {
    pack({"startup", "throwing_main"});
    EXPECT_TRUE(_app.startApplication()) << _log;
    EXPECT_EQ("boot,audio,main", eval("order"));
    EXPECT_NE(std::string::npos, _log.find("main.js:11: Error: thrown by main.js\n")) << _log;
    for (int i = 0; i < 3; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    EXPECT_NE(std::string::npos, _log.find("main.js:9: Error: thrown by a scheduled callback\n")) << _log;
    const size_t line = _log.find("Script error: ");
    ASSERT_NE(std::string::npos, line) << _log;
    EXPECT_EQ(line, _log.find("Script error: " + _dir + "Resources/main.js:11: Error: thrown by main.js\n")) << _log;
}

TEST_F(StartupTest, SetDefaultServerNative) {
    pack({"startup"});
    ASSERT_TRUE(_app.startApplication()) << _log;
    struct Case {
        const char* call;
        const char* expected;
    };
    const Case cases[] = {
        {"__qzPcSetDefaultServer('  https://play.example/ ')", "play.example:443"},
        {"__qzPcSetDefaultServer('http://h.example:8080')", "h.example:8080"},
        {"__qzPcSetDefaultServer('a b')", ""},
        {"__qzPcSetDefaultServer('keep.me:1')", "keep.me:1"},
        {"__qzPcSetDefaultServer()", "keep.me:1"},
        {"__qzPcSetDefaultServer({toString() { throw new Error('no'); }})", "keep.me:1"},
        {"__qzPcSetDefaultServer(12345, 'ignored')", "12345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ("undefined", eval(c.call));
        EXPECT_EQ(c.expected, host::scriptDefaultServer);
    }
    // The script default is for the dialog only; the other slots are untouched.
    EXPECT_EQ("", host::savedServer);
    EXPECT_EQ("", host::commandLineServer);
    EXPECT_EQ("12345", host::dialogServerAddress());
}

// The restart is posted: the script call returns first; the scheduler's next pass starts the
// program anew with the same options (seen here by a child that runs that pass).
TEST_F(StartupTest, RestartNativeIsPostedAndStartsTheProgramWithItsOptions) {
    pack({"startup"});
    ASSERT_TRUE(_app.startApplication()) << _log;
    host::profileName = "p7";
    host::logEnabled = true;
    host::logFilePath = _dir + "log dir/game log.txt";
    host::consoleEnabled = true;
    host::commandLineServer = "never.passed:1";

    EXPECT_EQ("undefined", eval("__qzPcRestart(1, 2)"));
    EXPECT_EQ("returned", eval("(__qzPcRestart(), 'returned')"));

    const std::string probe = _dir + "probe.txt";
    pid_t pid = fork();
    if (pid == 0) {
        setenv("GAME_TEST_RESTART_PROBE", probe.c_str(), 1);
        engine::Director::getInstance()->getScheduler()->update(0.0f);
        _exit(3);  // the restart did not happen
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ(host::programPath() + "\n--profile=p7\n--log=" + _dir + "log dir/game log.txt\n--console\n",
              readFile(probe));

    // Here the posted restarts are dropped, so this process goes on.
    engine::Director::getInstance()->getScheduler()->removeAllFunctionsToBePerformedInEngineThread();
}

}  // namespace

// The restart probe: a run of this program started by a restart writes its arguments and ends.
int main(int argc, char** argv) {
    if (const char* probe = getenv("GAME_TEST_RESTART_PROBE")) {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < argc; ++i) out << argv[i] << "\n";
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    // The script engine goes before the process does.
    ScriptingCore::destroyInstance();
    return result;
}
