// File utilities at the engine level: the callback forms run their work off the engine thread and
// call back on it; swapping the instance waits for its work; property lists keep what they hold.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "2d/Director.h"
#include "base/Scheduler.h"
#include "platform/FileUtils.h"

namespace {

// Records the thread that ran the synchronous member behind a callback form.
class ProbeFileUtils : public engine::FileUtils {
public:
    using engine::FileUtils::isFileExist;
    ProbeFileUtils() { init(); }
    bool isFileExist(const std::string& filename) const override {
        seen = std::this_thread::get_id();
        return engine::FileUtils::isFileExist(filename);
    }
    mutable std::thread::id seen;
};

std::string tempDir() {
    char pattern[] = "/tmp/file_utils_test.XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? std::string(dir) + "/" : std::string();
}

// Steps the engine until done() or a few seconds have passed.
template <class F>
bool pumpUntil(F done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until) {
        engine::Director::getInstance()->mainLoop(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

TEST(FileUtilsAsync, WorkRunsOffTheEngineThreadAndCallsBackOnIt) {
    engine::Director::getInstance();
    ProbeFileUtils probe;
    std::string dir = tempDir();
    ASSERT_TRUE(probe.writeStringToFile("x", dir + "f.txt"));
    std::thread::id callbackThread;
    int calls = 0;
    bool result = false;
    probe.isFileExist(dir + "f.txt", [&](bool exists) {
        callbackThread = std::this_thread::get_id();
        result = exists;
        ++calls;
    });
    EXPECT_EQ(calls, 0) << "nothing is called back before the engine's next pass";
    ASSERT_TRUE(pumpUntil([&] { return calls == 1; }));
    EXPECT_TRUE(result);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_NE(probe.seen, std::this_thread::get_id()) << "the work ran on the worker";
    probe.waitForAsyncTasks();
    probe.removeDirectory(dir);
}

TEST(FileUtilsAsync, CallbacksKeepTheOrderOfTheCalls) {
    engine::Director::getInstance();
    ProbeFileUtils probe;
    std::string dir = tempDir();
    std::string order;
    for (int i = 0; i < 20; ++i)
        probe.writeStringToFile(std::to_string(i), dir + std::to_string(i) + ".txt",
                                [&order, i](bool ok) { order += (ok ? "" : "!") + std::to_string(i) + ","; });
    ASSERT_TRUE(pumpUntil([&] { return order.size() >= 50; }));
    EXPECT_EQ(order, "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,");
    probe.waitForAsyncTasks();
    probe.removeDirectory(dir);
}

TEST(FileUtilsAsync, ReplacingTheInstanceWaitsForItsWork) {
    engine::Director::getInstance();
    std::string dir = tempDir();
    auto* first = new ProbeFileUtils();
    engine::FileUtils::setDelegate(first);
    EXPECT_EQ(engine::FileUtils::getInstance(), first);
    engine::FileUtils::setDelegate(first);  // the same instance: kept, not deleted
    EXPECT_EQ(engine::FileUtils::getInstance(), first);
    std::atomic<int> delivered{0};
    for (int i = 0; i < 50; ++i)
        first->writeStringToFile(std::string(1000, 'a'), dir + std::to_string(i), [&](bool) { ++delivered; });
    engine::FileUtils::setDelegate(nullptr);  // deletes `first` once its writes are done
    auto* fresh = engine::FileUtils::getInstance();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(fresh->getFileSize(dir + std::to_string(i)), 1000) << i;
    ASSERT_TRUE(pumpUntil([&] { return delivered == 50; })) << "callbacks outlive the instance that made them";
    fresh->removeDirectory(dir);
}

TEST(FileUtilsPlist, RealsKeepEveryDigitAndUnwritableValuesLeaveNoKey) {
    auto* fu = engine::FileUtils::getInstance();
    std::string dir = tempDir();
    engine::ValueMap map;
    map["pi"] = engine::Value(3.141592653589793);
    map["f"] = engine::Value(0.1f);
    map["none"] = engine::Value();
    map["after"] = engine::Value("kept");
    engine::ValueMapIntKey intKeys;
    intKeys[1] = engine::Value(2);
    map["intKeys"] = engine::Value(intKeys);
    ASSERT_TRUE(fu->writeValueMapToFile(map, dir + "m.plist"));
    engine::ValueMap back = fu->getValueMapFromFile(dir + "m.plist");
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back["pi"].asDouble(), 3.141592653589793);
    EXPECT_EQ(static_cast<float>(back["f"].asDouble()), 0.1f);
    EXPECT_EQ(back["after"].asString(), "kept");
    EXPECT_EQ(back.count("none"), 0u);
    fu->removeDirectory(dir);
}

TEST(FileUtilsPlist, IntegersBeyond32BitsKeepTheirValue) {
    auto* fu = engine::FileUtils::getInstance();
    const char* text =
        "<plist version=\"1.0\"><dict><key>big</key><integer>1099511627776</integer>"
        "<key>small</key><integer>-5</integer></dict></plist>";
    engine::ValueMap map = fu->getValueMapFromData(text, static_cast<int>(strlen(text)));
    EXPECT_EQ(map["big"].asDouble(), 1099511627776.0);
    EXPECT_EQ(map["small"].getType(), engine::Value::Type::INTEGER);
    EXPECT_EQ(map["small"].asInt(), -5);
}

}  // namespace
