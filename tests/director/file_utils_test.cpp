// File utilities at the engine level: the callback forms run their work off the engine thread and
// call back on it; swapping the instance waits for its work; property lists keep what they hold.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "2d/Director.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "platform/FileUtils.h"

namespace {

// Records the thread that ran the synchronous member behind a callback form.
class ProbeFileUtils : public engine::FileUtils {
public:
    using engine::FileUtils::isFileExist;
    // The tests construct the probe directly instead of through getInstance(), so it calls init()
    // itself.
    ProbeFileUtils() { init(); }
    bool isFileExist(const std::string& filename) const override {
        seen = std::this_thread::get_id();
        return engine::FileUtils::isFileExist(filename);
    }
    // Mutable because the const override writes it, on whichever thread runs the check. The test
    // reads it after the callback has arrived, when the worker's write is done.
    mutable std::thread::id seen;
};

std::string tempDir() {
    // mkdtemp fills in the X's in place, so this must be a writable array and not a pointer to a
    // literal. The result ends in a slash for callers to append names to; it is empty when no
    // directory could be made.
    char pattern[] = "/tmp/file_utils_test.XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? std::string(dir) + "/" : std::string();
}

// Steps the engine until done() or a minute has passed (only a guard against a hang).
template <class F>
bool pumpUntil(F done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < until) {
        // Callbacks are delivered from the main loop, so waiting without stepping it would never
        // see them. The short sleep leaves the worker time to run.
        engine::Director::getInstance()->mainLoop(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more, so a condition met just as the time ran out still counts.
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
    // The callback writes to locals by reference; the pump below must see it run before they go
    // out of scope.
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
    // The worker must be finished before its directory is removed and the probe destroyed.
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
    // Ten one-digit and ten two-digit numbers make 30 digits, and 20 commas bring the text to 50
    // characters. A failed write adds a "!", which the comparison below then shows.
    ASSERT_TRUE(pumpUntil([&] { return order.size() >= 50; }));
    EXPECT_EQ(order, "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,");
    probe.waitForAsyncTasks();
    probe.removeDirectory(dir);
}

TEST(FileUtilsAsync, ReplacingTheInstanceWaitsForItsWork) {
    engine::Director::getInstance();
    std::string dir = tempDir();
    // Allocated with new because setDelegate takes ownership and deletes the instance when another
    // replaces it.
    auto* first = new ProbeFileUtils();
    engine::FileUtils::setDelegate(first);
    EXPECT_EQ(engine::FileUtils::getInstance(), first);
    engine::FileUtils::setDelegate(first);  // the same instance: kept, not deleted
    EXPECT_EQ(engine::FileUtils::getInstance(), first);
    // Captured by reference in all fifty callbacks, so the test must pump until they have run
    // before it returns.
    std::atomic<int> delivered{0};
    for (int i = 0; i < 50; ++i)
        first->writeStringToFile(std::string(1000, 'a'), dir + std::to_string(i), [&](bool) { ++delivered; });
    engine::FileUtils::setDelegate(nullptr);  // deletes `first` once its writes are done
    auto* fresh = engine::FileUtils::getInstance();
    // Checked before any pumping: setDelegate(nullptr) has already waited for the writes, so all
    // files have their 1000 bytes even though their callbacks are still queued.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(fresh->getFileSize(dir + std::to_string(i)), 1000) << i;
    ASSERT_TRUE(pumpUntil([&] { return delivered == 50; })) << "callbacks outlive the instance that made them";
    fresh->removeDirectory(dir);
}

TEST(FileUtilsPlist, RealsKeepEveryDigitAndUnwritableValuesLeaveNoKey) {
    auto* fu = engine::FileUtils::getInstance();
    std::string dir = tempDir();
    engine::ValueMap map;
    map["pi"] = engine::Value(3.141592653589793);
    // Widened to a double on the way and narrowed after reading, the value must be the same float
    // again.
    map["f"] = engine::Value(0.1f);
    map["none"] = engine::Value();
    map["after"] = engine::Value("kept");
    // A map with integer keys is another value the writer leaves out, key included, without
    // failing the whole write.
    engine::ValueMapIntKey intKeys;
    intKeys[1] = engine::Value(2);
    map["intKeys"] = engine::Value(intKeys);
    ASSERT_TRUE(fu->writeValueMapToFile(map, dir + "m.plist"));
    engine::ValueMap back = fu->getValueMapFromFile(dir + "m.plist");
    // Five entries went in; "none" and "intKeys" are dropped, which leaves three. The size is
    // checked before the lookups because operator[] would insert a missing key.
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
    // 1099511627776 is 2^40, too large for a 32-bit integer but exact in a double. The small
    // number beside it keeps the INTEGER type.
    EXPECT_EQ(map["big"].asDouble(), 1099511627776.0);
    EXPECT_EQ(map["small"].getType(), engine::Value::Type::INTEGER);
    EXPECT_EQ(map["small"].asInt(), -5);
}

// Reads raw bytes, so comparisons see exactly what is on disk. A file that cannot be opened reads
// as an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Collects the engine's log lines while it lives.
struct LogCapture {
    std::string text;
    LogCapture() {
        // Ends each line with a newline so that tests can count lines. The sink holds a pointer to
        // this object, which the destructor withdraws; a copy would not receive anything.
        engine::setLogSink([this](const std::string& line) { text += line + "\n"; });
    }
    ~LogCapture() { engine::setLogSink(nullptr); }
};

// Runs fn in a child process; true when it ended within the time with exit status 0. A call that
// hangs is killed instead of hanging the test.
template <class F>
bool endsWithin(int seconds, F fn) {
    // The child works on a copy of memory, so fn cannot hand results back through captured
    // variables, and a failed expectation inside it would not reach the parent. That is why fn
    // returns a bool.
    pid_t pid = fork();
    if (pid == 0) {
        // When the time is up, SIGALRM ends the child by its default action. WIFEXITED is then
        // false and the caller gets false.
        alarm(static_cast<unsigned>(seconds));
        // _exit leaves without running exit handlers or flushing stdio buffers inherited from the
        // parent, which would otherwise print twice.
        _exit(fn() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Builds from the inside out, with an array on even steps and a map on odd ones: nested(2) is
// {"k": ["leaf"]} and nested(0) is the bare leaf. Moving the value at each step avoids copying the
// whole tree every time.
engine::Value nested(int depth) {
    engine::Value v(std::string("leaf"));
    for (int i = 0; i < depth; ++i) {
        if (i % 2) {
            engine::ValueMap m;
            m["k"] = std::move(v);
            v = engine::Value(std::move(m));
        } else {
            engine::ValueVector a;
            a.push_back(std::move(v));
            v = engine::Value(std::move(a));
        }
    }
    return v;
}

TEST(FileUtilsPlist, TextXmlCannotHoldIsRefusedAndTheOldFileKept) {
    auto* fu = engine::FileUtils::getInstance();
    std::string dir = tempDir();
    const std::string path = dir + "p.plist";
    engine::ValueMap good;
    good["score"] = engine::Value(10);
    ASSERT_TRUE(fu->writeValueMapToFile(good, path));
    // The exact bytes of the good file. Every refused write below aims at the same path and must
    // leave them alone.
    const std::string before = readAll(path);

    // Control characters that XML 1.0 excludes, malformed UTF-8, and the noncharacters U+FFFE and
    // U+FFFF, which are well-formed UTF-8 but still not XML characters.
    const char* refused[] = {"x\x01",
                             "\x1f",
                             "bad \xff utf8",
                             "cut \xe6\x97",
                             "overlong \xc0\xaf",
                             "surrogate \xed\xa0\x80",
                             "nonchar \xef\xbf\xbe",
                             "nonchar \xef\xbf\xbf",
                             "past unicode \xf4\x90\x80\x80"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        for (bool asKey : {false, true}) {
            engine::ValueMap map;
            // A valid entry goes along with the bad one, so the test shows that the whole file is
            // refused and not just the offending key.
            map["score"] = engine::Value(10);
            if (asKey)
                map[text] = engine::Value(1);
            else
                map["name"] = engine::Value(text);
            // Created inside the loop, so the count of exactly one log line applies to a single
            // write.
            LogCapture log;
            EXPECT_FALSE(fu->writeValueMapToFile(map, path));
            EXPECT_EQ(readAll(path), before);
            EXPECT_NE(log.text.find("not written"), std::string::npos) << log.text;
            EXPECT_EQ(std::count(log.text.begin(), log.text.end(), '\n'), 1) << log.text;
        }
    }
    // A string with a NUL inside.
    engine::ValueMap withNul;
    // The explicit length keeps the NUL and the "b" after it; without it the value would be a
    // harmless "a".
    withNul["s"] = engine::Value(std::string("a\0b", 3));
    EXPECT_FALSE(fu->writeValueMapToFile(withNul, path));
    engine::ValueVector inVector{engine::Value("ok"), engine::Value("\x02")};
    EXPECT_FALSE(fu->writeValueVectorToFile(inVector, path));
    EXPECT_EQ(readAll(path), before);
    fu->removeDirectory(dir);
}

TEST(FileUtilsPlist, TextXmlCanHoldComesBackUnchanged) {
    auto* fu = engine::FileUtils::getInstance();
    std::string dir = tempDir();
    // Awkward but legal text: line ends, outer spaces, markup characters, DEL and C1 controls, and
    // code points up to U+10FFFF.
    const char* kept[] = {"a\rb",
                          "\r\n",
                          "line\nfeed",
                          "\ttab",
                          "  spaces  ",
                          "& < > ]]> \" '",
                          "\x7f",
                          "\xc2\x80\xc2\x9f",
                          "\xe6\x97\xa5\xe6\x9c\xac",
                          "\xf0\x9f\x98\x80",
                          "\xef\xbf\xbd",
                          "\xf4\x8f\xbf\xbf",
                          ""};
    engine::ValueMap map;
    engine::ValueVector list;
    for (const char* text : kept) {
        // The "k" prefix gives the empty string a non-empty key, so each text is tried both as a
        // key and as a value.
        map[std::string("k") + text] = engine::Value(text);
        list.push_back(engine::Value(text));
    }
    ASSERT_TRUE(fu->writeValueMapToFile(map, dir + "m.plist"));
    ASSERT_TRUE(fu->writeValueVectorToFile(list, dir + "v.plist"));
    EXPECT_EQ(fu->getValueMapFromFile(dir + "m.plist"), map);
    EXPECT_EQ(fu->getValueVectorFromFile(dir + "v.plist"), list);
    // An XML parser turns a literal carriage return into a line feed, so it survives only when
    // written as a character reference.
    EXPECT_NE(readAll(dir + "m.plist").find("a&#13;b"), std::string::npos);
    fu->removeDirectory(dir);
}

TEST(FileUtilsPlist, NestingIsLimitedTo128LevelsBothWays) {
    auto* fu = engine::FileUtils::getInstance();
    std::string dir = tempDir();
    // 128 containers deep, counting the root: written and read back.
    engine::ValueMap ok;
    // 127 nested containers plus the root map make exactly 128; the refused value further down has
    // one more.
    ok["deep"] = nested(127);
    ASSERT_TRUE(fu->writeValueMapToFile(ok, dir + "ok.plist"));
    EXPECT_EQ(fu->getValueMapFromFile(dir + "ok.plist"), ok);
    // One more: refused with a log line, the old file kept.
    engine::ValueMap deep;
    deep["deep"] = nested(128);
    {
        LogCapture log;
        EXPECT_FALSE(fu->writeValueMapToFile(deep, dir + "ok.plist"));
        EXPECT_NE(log.text.find("nested deeper than 128 levels"), std::string::npos) << log.text;
    }
    // The refused write went to this same path, so the earlier content must still be readable.
    EXPECT_EQ(fu->getValueMapFromFile(dir + "ok.plist"), ok);

    // A file nested 129 levels, and one 200,000 levels deep: not read, logged, no crash.
    for (int depth : {129, 200000}) {
        SCOPED_TRACE(depth);
        std::string text = "<plist version=\"1.0\">";
        // The outermost level is a dict and the rest are arrays: depth 129 gives one dict around
        // 128 arrays. The second loop closes them in reverse order.
        for (int i = 0; i < depth; ++i) text += i ? "<array>" : "<dict><key>k</key>";
        for (int i = depth - 1; i >= 0; --i) text += i ? "</array>" : "</dict>";
        text += "</plist>";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read.
        std::ofstream(dir + "deep.plist", std::ios::binary) << text;
        LogCapture log;
        EXPECT_TRUE(fu->getValueMapFromFile(dir + "deep.plist").empty());
        EXPECT_TRUE(fu->getValueVectorFromFile(dir + "deep.plist").empty());
        EXPECT_NE(log.text.find("property list nested deeper than 128 levels"), std::string::npos) << log.text;
    }

    // Values themselves may nest without limit: copying and destroying do not recurse.
    {
        // The last step has index 299999, which is odd, so the outermost container is a map, as
        // the type check expects.
        engine::Value huge = nested(300000);
        engine::Value copy = huge;
        EXPECT_EQ(copy.getType(), engine::Value::Type::MAP);
        engine::ValueMap holder;
        holder["v"] = std::move(copy);
        LogCapture log;
        EXPECT_FALSE(fu->writeValueMapToFile(holder, dir + "huge.plist"));
        EXPECT_FALSE(fu->isFileExist(dir + "huge.plist"));
    }
    fu->removeDirectory(dir);
}

// A FIFO where a file is expected is refused at once, for reading and for writing.
TEST(FileUtilsSpecialFiles, AFifoIsRefusedWithoutBlocking) {
    auto* fu = engine::FileUtils::getInstance();
    std::string dir = tempDir();
    const std::string fifo = dir + "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO normally blocks until the other end is opened, so the calls run in a child
    // that is killed after ten seconds. The checks are joined into one bool because only the exit
    // status comes back.
    EXPECT_TRUE(endsWithin(10, [&] {
        LogCapture log;
        std::string text = fu->getStringFromFile(fifo);
        engine::Data data = fu->getDataFromFile(fifo);
        bool ok = text.empty() && data.isNull() && log.text.find("is not a regular file") != std::string::npos;
        ok = ok && fu->getValueMapFromFile(fifo).empty();
        ok = ok && !fu->writeStringToFile("x", fifo);
        return ok;
    }));
    // A reader waiting on the FIFO does not make it a file either.
    EXPECT_TRUE(endsWithin(10, [&] {
        // O_NONBLOCK lets the read end open at once without a writer. With a reader present,
        // opening for writing would no longer block or fail by itself, so the refusal has to come
        // from the file type.
        int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        bool ok = reader >= 0 && !fu->writeStringToFile("x", fifo);
        engine::ValueMap map;
        map["a"] = engine::Value(1);
        // An ordinary write in the same child shows that the refusal did not upset later ones.
        ok = ok && fu->writeValueMapToFile(map, dir + "real.plist");
        close(reader);
        return ok;
    }));
    // A device is no regular file: /dev/full would take nothing.
    EXPECT_FALSE(fu->writeStringToFile("x", "/dev/full"));
    // /dev/zero has no end, so reading until end of file would not finish.
    EXPECT_TRUE(fu->getStringFromFile("/dev/zero").empty());
    // Regular files still work, through a symbolic link too.
    ASSERT_TRUE(fu->writeStringToFile("hello", dir + "plain.txt"));
    // The check applies to what the link points at, not to the link itself.
    ASSERT_EQ(symlink((dir + "plain.txt").c_str(), (dir + "link.txt").c_str()), 0);
    EXPECT_EQ(fu->getStringFromFile(dir + "link.txt"), "hello");
    fu->removeDirectory(dir);
}

}  // namespace
