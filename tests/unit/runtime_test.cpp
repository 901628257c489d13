/*
 * Drives one embedded script runtime through a shared fixture and checks how it starts, evaluates,
 * calls script, runs frame steps and relaunches. The machine is started once for the suite, so
 * script globals and the registration count carry over between tests, while the captured log is
 * emptied before each. Most checks evaluate a snippet and compare its result as text; failures are
 * read from the captured engine log or from lastScriptLog. The last fixture test replaces the
 * machine several times and leaves a started one for the suite's tear-down.
 */
#include <gtest/gtest.h>

#include <js/Conversions.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "ScriptingCore.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "jsb_proxy_registry.h"
#include "runtime_test_app.h"

namespace {

// Lines from the engine's log sink since the current test's SetUp. The script log read through
// lastScriptLog is a separate channel.
std::vector<std::string> g_log;
// Grows with each start of the machine and is not reset, so tests compare it with an earlier
// reading.
int g_registrationCalls = 0;
bool g_sawExtendDuringRegistration = false;

// A registration of our own: counts its calls and checks what jsb_prepare.js left for it.
void probeRegistration(JSContext* cx, JS::HandleObject global) {
    ++g_registrationCalls;
    JS::RootedValue v(cx);
    // Evaluated while registration is still under way, so the flag records what existed at that
    // moment and not what a later script added. The && keeps v unread if evaluation fails.
    g_sawExtendDuringRegistration =
        ScriptingCore::instance()->evaluateSourceWithResult("typeof cc.Class.extend === 'function'", &v) && v.isTrue();
}

class ProbeApp : public RuntimeTestApp {
public:
    bool startApplication() override {
        // The probe must be listed before the base class calls startEngine, or this start would
        // not run it. The line runs again on a relaunch, yet the relaunch test expects one probe
        // call per start.
        ScriptingCore::instance()->addRegistration(probeRegistration);
        return RuntimeTestApp::startApplication();
    }
};

class Runtime : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The sink goes in first so that it receives start-up lines, and the resource root is set
        // before the start because the base class runs the boot script by a relative path.
        engine::setLogSink([](const std::string& line) { g_log.push_back(line); });
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(TVM_DEMO_DIR);
        app = new ProbeApp();
        ASSERT_TRUE(app->startApplication());
    }
    static void TearDownTestSuite() {
        // The runtime and the director go before the app they were started with; the sink is
        // removed last, so lines logged on the way down still have somewhere to go.
        ScriptingCore::destroyInstance();
        engine::Director::destroyInstance();
        delete app;
        engine::setLogSink(nullptr);
    }
    void SetUp() override { g_log.clear(); }

    ScriptingCore* core() { return ScriptingCore::instance(); }
    // Fetched on each use because a relaunch replaces the context; a pointer kept across one would
    // be stale. It is null after tearDownVM, so eval needs a started machine.
    JSContext* cx() { return core()->scriptContext(); }

    // Converts the result by script rules, so 42 becomes "42" and true becomes "true". A failed
    // evaluation gives "<failed>", which then shows up in the comparison.
    std::string eval(const std::string& source) {
        JS::RootedValue v(cx());
        if (!core()->evaluateSourceWithResult(source, &v)) return "<failed>";
        JS::RootedString s(cx(), JS::ToString(cx(), v));
        JS::UniqueChars chars = JS_EncodeStringToUTF8(cx(), s);
        return chars.get();
    }

    bool logHas(const std::string& text) {
        for (auto& l : g_log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    static ProbeApp* app;
};
ProbeApp* Runtime::app = nullptr;

}  // namespace

TEST_F(Runtime, StartsWithPrepareScriptBeforeRegistrationsAndTheBootScript) {
    EXPECT_TRUE(core()->isVMReady());
    EXPECT_TRUE(g_sawExtendDuringRegistration);
    // The probe was added before the start, yet the runtime's own registration still holds the
    // front place.
    EXPECT_EQ(core()->registrations().front(), &scripting_core_register_module);
    EXPECT_EQ(eval("typeof jsb.registerNativeRef"), "function");
    EXPECT_EQ(core()->scriptLanguage(), 2);
    EXPECT_GT(core()->startTimestamp(), 0);
}

TEST_F(Runtime, FixedSlotsIgnoreTheirText) {
    EXPECT_EQ(core()->runCodeString("x = 1"), 0);
    EXPECT_EQ(core()->runCodeFile("main.js"), 0);
    EXPECT_FALSE(core()->onEngineAssert("anything"));
    // typeof on an undeclared name gives "undefined" without throwing, so this shows that "x = 1"
    // was not run.
    EXPECT_EQ(eval("typeof x"), "undefined");
}

TEST_F(Runtime, SyntaxErrorsAndEmptySourcesFailWithoutStoppingTheRuntime) {
    EXPECT_FALSE(core()->evaluateSource("var = ;"));
    EXPECT_TRUE(logHas("ScriptingCore:: evaluateScript fail: var = ;"));
    EXPECT_FALSE(core()->evaluateSource(""));
    EXPECT_TRUE(logHas("ScriptingCore:: evaluateScript fail: "));
    // This source compiles and then throws, so it takes a different message from the syntax error
    // above. The engine log gets the source text, the script log the error's own message.
    EXPECT_FALSE(core()->evaluateSource("throw new Error('boom')"));
    EXPECT_TRUE(logHas("Evaluating throw new Error('boom') failed (evaluatedOK == JS_FALSE)"));
    EXPECT_NE(std::string(lastScriptLog()).find("boom"), std::string::npos);
    // evaluateSource has already cleared the exception, so the next evaluation starts without one.
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    EXPECT_EQ(eval("6 * 7"), "42");

    // A missing file fails quietly: only the silent script log knows.
    EXPECT_FALSE(core()->runFile("no/such/file.js"));
    EXPECT_STREQ(lastScriptLog(), "ScriptingCore:: compileScript fail:no/such/file.js");
    EXPECT_FALSE(core()->runFile(""));
}

TEST_F(Runtime, InvokeMemberCallsOnlyWhatExists) {
    ASSERT_EQ(eval("var target = {calls: 0, hit: function (a, b) { this.calls++; return a + b; }, "
                   "nothing: undefined, notCallable: 5}; 'ok'"),
              "ok");
    JS::RootedValue target(cx());
    ASSERT_TRUE(core()->evaluateSourceWithResult("target", &target));
    JS::RootedValueArray<2> args(cx());
    args[0].setInt32(2);
    args[1].setInt32(3);
    JS::RootedValue result(cx());
    ASSERT_TRUE(core()->invokeMemberWithResult(target, "hit", args, &result));
    EXPECT_EQ(result.toInt32(), 5);
    // A missing property and one holding undefined both give false with no exception. The value 5
    // below is neither, so the call is attempted and throws.
    EXPECT_FALSE(core()->invokeMember(target, "absent", JS::HandleValueArray::empty()));
    EXPECT_FALSE(core()->invokeMember(target, "nothing", JS::HandleValueArray::empty()));
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    EXPECT_FALSE(core()->invokeMember(target, "notCallable", JS::HandleValueArray::empty()));
    EXPECT_TRUE(JS_IsExceptionPending(cx()));  // the engine's type error, for the caller
    JS_ClearPendingException(cx());
    JS::RootedValue notObject(cx(), JS::Int32Value(1));
    EXPECT_FALSE(core()->invokeMember(notObject, "hit", JS::HandleValueArray::empty()));
    // Only the first call reached hit: its this.calls++ took the count from 0 to 1, which also
    // shows that target was passed as this.
    EXPECT_EQ(eval("target.calls"), "1");

    ASSERT_EQ(eval("var globalCalls = 0; function bump() { globalCalls++; } 'ok'"), "ok");
    EXPECT_EQ(core()->callGlobalFunction("bump"), 1);
    EXPECT_EQ(core()->callGlobalFunction("noSuchFunction"), 0);
    EXPECT_EQ(eval("globalCalls"), "1");
}

TEST_F(Runtime, ForwardConfigCallsTheScriptHook) {
    ASSERT_EQ(eval("var configs = []; function __onParseConfig(t, s) { configs.push(t + ':' + s); } 'ok'"), "ok");
    // The hook gets the config type as a number, here 1, and the text unchanged, which join as
    // 1:{"a":1}.
    EXPECT_TRUE(core()->forwardConfig(engine::ConfigType::STUDIO, "{\"a\":1}"));
    EXPECT_EQ(eval("configs.join()"), "1:{\"a\":1}");
}

TEST_F(Runtime, FrameStepsRunOnceInsideOneActivation) {
    // Steps that call script, including a script error, run once; nothing is left pending.
    ASSERT_EQ(eval("var stepCalls = 0; function step() { stepCalls++; }"
                   " function depth() { return new Error().stack.split('\\n').length; } 'ok'"),
              "ok");
    // Baseline for the stack depth. Only the difference from the inner reading matters, so lines
    // common to both cancel out.
    const std::string outside = eval("depth()");
    std::string inside;
    int runs = 0;
    core()->runFrameSteps([&] {
        ++runs;
        core()->callGlobalFunction("step");
        EXPECT_FALSE(core()->evaluateSource("throw new Error('in a step')"));
        // The script engine's stack reaches back into the frame's activation: one frame deeper.
        inside = eval("depth()");
        // Left pending on purpose: runFrameSteps has to write it to the script log and clear it,
        // as checked below.
        JS_ReportErrorASCII(cx(), "left pending by a step");
    });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(eval("stepCalls"), "1");
    EXPECT_EQ(std::stoi(inside), std::stoi(outside) + 1);
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    EXPECT_NE(std::string(lastScriptLog()).find("left pending by a step"), std::string::npos);

    // Frames inside frames, then an exception of the engine's: it comes out of the call, after
    // the activation is over, and the next frame runs normally.
    std::vector<int> order;
    core()->runFrameSteps([&] {
        order.push_back(1);
        // The inner call finishes before the outer step continues, hence 1, 2, 3.
        core()->runFrameSteps([&] { order.push_back(2); });
        order.push_back(3);
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_THROW(core()->runFrameSteps([] { throw std::runtime_error("engine"); }), std::runtime_error);
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
    runs = 0;
    core()->runFrameSteps([&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

TEST_F(Runtime, ScriptLogCutsLongTextsAndNamesMissingFiles) {
    std::string longText(20000, 'x');
    writeScriptLog("%s", longText.c_str());
    EXPECT_EQ(strlen(lastScriptLog()), 16383u);  // bounded formatting keeps the terminator inside 16 KiB
    EXPECT_FALSE(core()->evaluateSource("throw 7"));
    // rfind with position 0 matches only at the start, so npos means that the text does not open
    // with this placeholder.
    EXPECT_EQ(std::string(lastScriptLog()).rfind("<no filename=\"filename\">", 0), std::string::npos);
}

// The cut is at the last dot unless that dot comes first: "x.tar.gz" keeps "x.tar", ".hidden"
// stays whole. Slashes play no part, so "a.b/file" becomes "a".
TEST(StripFileExtension, Table) {
    struct Case {
        const char* path;
        const char* stem;
    } cases[] = {
        {"src/app.js", "src/app"}, {"main", "main"},      {".hidden", ".hidden"},
        {"a.b/file", "a"},         {"x.tar.gz", "x.tar"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(stripFileExtension(c.path), c.stem) << c.path;
}

// Runs last in this suite: it rebuilds the machine.
TEST_F(Runtime, ZRelaunchRegistersEveryModuleOnceAndTearDownIsIdempotent) {
    int before = g_registrationCalls;
    int startsBefore = app->starts;
    EXPECT_EQ(eval("gl.mine = 1; gl.mine"), "1");
    engine::Director::getInstance()->restart();
    engine::Director::getInstance()->mainLoop(0.0f);
    EXPECT_TRUE(core()->isVMReady());
    EXPECT_EQ(app->starts, startsBefore + 1);
    EXPECT_EQ(g_registrationCalls, before + 1);
    const auto& regs = core()->registrations();
    // The runtime's own entry, the probe and 27 from the module list make 29; an entry added twice
    // would raise the size or fail the pairwise check below.
    EXPECT_EQ(regs.size(), 1u + 1u + 27u);
    for (size_t i = 0; i < regs.size(); ++i)
        for (size_t j = i + 1; j < regs.size(); ++j) EXPECT_NE(regs[i], regs[j]) << i << " " << j;
    EXPECT_EQ(eval("typeof configs"), "undefined");                                     // a fresh global
    EXPECT_EQ(eval("typeof gl.mine + ' ' + Object.keys(gl).length"), "undefined 127");  // a new gl
    // The widget module registers again: its 37 classes, parents before children, on the new global.
    const char* uiCheck =
        "Object.getOwnPropertyNames(ccui).length === 37 && "
        "Object.getPrototypeOf(ccui.PageView.prototype) === ccui.ListView.prototype && "
        "Object.getPrototypeOf(ccui.Widget.prototype) === cc.ProtectedNode.prototype && "
        "new ccui.Button() instanceof ccui.Widget && typeof ccui.EditBox.prototype.setDelegate";
    // The && chain yields its last operand, the typeof text, only if the conditions before it
    // hold; otherwise the result is "false".
    EXPECT_EQ(eval(uiCheck), "function");

    // A second start without a tear-down replaces the machine.
    core()->startEngine();
    EXPECT_TRUE(core()->isVMReady());
    EXPECT_EQ(eval("1 + 1"), "2");
    // Nothing added the modules again before this direct startEngine call, yet the widget classes
    // are back.
    EXPECT_EQ(eval(uiCheck), "function");

    core()->tearDownVM();
    EXPECT_FALSE(core()->isVMReady());
    EXPECT_EQ(core()->scriptContext(), nullptr);
    EXPECT_TRUE(core()->registrations().empty());
    core()->tearDownVM();  // nothing to do
    core()->resetRegistrations();
    EXPECT_EQ(core()->registrations().size(), 1u);
    // tearDownVM emptied the list and the reset restored one entry, so a full start is needed to
    // add the probe and modules again.
    ASSERT_TRUE(app->startApplication());
    EXPECT_EQ(eval("typeof cc.Class"), "function");
}
