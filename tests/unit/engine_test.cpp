/*
 * Exercises reference counting, the director's frame loop, file lookup and the slot allocator
 * directly from C++. Several of these are singletons shared by the whole program, so the tests
 * that change them destroy the instance or unregister their script engine before finishing. The
 * allocator tests mostly work on pools of their own, while the last one compares shared counts
 * before and after. The helpers record what the engine does, so that the tests can check
 * destructions, script notifications and files on disk.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "2d/ActionInterval.h"
#include "2d/Director.h"
#include "base/AutoreleasePool.h"
#include "base/Ref.h"
#include "base/Scheduler.h"
#include "base/ScriptSupport.h"
#include "base/SlotPool.h"
#include "platform/FileUtils.h"

using namespace engine;

namespace {

// The counter is static because it has to outlive the objects it counts. A test resets it before
// use.
struct Counted : Ref {
    static int destroyed;
    ~Counted() override { ++destroyed; }
};
int Counted::destroyed = 0;

// A script engine that runs nothing and only notes what it is told. The pointers in detached
// belong to objects being destroyed, so they may be compared but not followed.
struct RecordingEngine : ScriptEngineProtocol {
    std::vector<Ref*> detached;
    int relaunches = 0;
    int runCodeString(const char*) override { return 0; }
    int runCodeFile(const char*) override { return 0; }
    int callGlobalFunction(const char*) override { return 0; }
    int deliverEvent(ScriptEvent* e) override {
        if (e->type == kRestartGame) ++relaunches;
        return 0;
    }
    void detachScriptObject(Ref* r) override { detached.push_back(r); }
};

class TempDir {
public:
    TempDir() {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/engine_test_XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    // A test may have destroyed the FileUtils instance by now, in which case this makes a new one.
    // The path is absolute, so no search path settings are needed.
    ~TempDir() { FileUtils::getInstance()->removeDirectory(path_); }
    const std::string& path() const { return path_; }
    void write(const std::string& rel, const std::string& text) const {
        std::string full = path_ + "/" + rel;
        // Creates the folders a name such as "extra/hd/b.txt" needs. For a plain name the part
        // before the last slash is the temporary folder itself.
        FileUtils::getInstance()->createDirectory(full.substr(0, full.rfind('/')));
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete when write() returns.
        std::ofstream(full, std::ios::binary) << text;
    }

private:
    std::string path_;
};

}  // namespace

TEST(Ref, AutoreleasePoolDrainReleasesOnceAndTellsTheScriptEngine) {
    RecordingEngine se;
    ScriptEngineManager::getInstance()->setScriptEngine(&se);
    Counted::destroyed = 0;
    auto* kept = new Counted();
    auto* dropped = new Counted();
    kept->autorelease();
    dropped->autorelease();
    // kept now has two references, its own and this one, as autorelease adds none. Clearing the
    // pool takes one from each object: kept stays at 1, while dropped reaches 0 and is destroyed.
    kept->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(Counted::destroyed, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    ASSERT_EQ(se.detached.size(), 1u);
    EXPECT_EQ(se.detached[0], dropped);
    kept->release();
    EXPECT_EQ(Counted::destroyed, 2);
    // The engine is a local variable, so the manager must let go of it before the test returns.
    ScriptEngineManager::getInstance()->removeScriptEngine();
}

TEST(Director, StepsFramesRunsTimersAndRestartsTheScriptEngine) {
    RecordingEngine se;
    ScriptEngineManager::getInstance()->setScriptEngine(&se);
    Director* d = Director::getInstance();
    int ticks = 0;
    // Only its address is used, as the key that names the timer's target.
    int owner;
    d->getScheduler()->schedule([&](float) { ++ticks; }, &owner, 0.1f, false, "tick");
    d->mainLoop(0.05f);  // first pass only arms the timer
    // Ten passes of 0.05 seconds make 0.5 seconds, which is five intervals of 0.1.
    for (int i = 0; i < 10; ++i) d->mainLoop(0.05f);
    EXPECT_EQ(ticks, 5);
    d->getScheduler()->pauseTarget(&owner);
    d->mainLoop(1.0f);
    EXPECT_EQ(ticks, 5);
    d->getScheduler()->resumeTarget(&owner);
    // One pass of a whole second gives a single tick and not ten, and the time spent paused is not
    // made up either.
    d->mainLoop(1.0f);
    EXPECT_EQ(ticks, 6);

    bool posted = false;
    d->getScheduler()->performFunctionInEngineThread([&] { posted = true; });
    d->mainLoop(0.0f);
    EXPECT_TRUE(posted);

    // Neither restart() nor end() acts at once; each takes effect in the next mainLoop(). A
    // restart tells the script engine once and drops the timers, but does not count as ended.
    d->restart();
    d->mainLoop(0.0f);
    EXPECT_EQ(se.relaunches, 1);
    EXPECT_FALSE(d->getScheduler()->isScheduled("tick", &owner));
    EXPECT_FALSE(d->isEnded());
    d->end();
    d->mainLoop(0.0f);
    EXPECT_TRUE(d->isEnded());
    ScriptEngineManager::getInstance()->removeScriptEngine();
    Director::destroyInstance();
}

TEST(FileUtils, ResolvesThroughSearchPathsAndResolutionOrder) {
    TempDir root;
    root.write("a.txt", "root a");
    root.write("extra/a.txt", "extra a");
    root.write("extra/hd/b.txt", "hd b");
    // The length is given because a string built from the literal alone would stop at the zero
    // byte.
    root.write("c.bin", std::string("x\0y", 3));
    FileUtils* fu = FileUtils::getInstance();
    fu->setDefaultResourceRootPath(root.path());
    fu->setSearchPaths({});
    EXPECT_EQ(fu->fullPathForFilename("a.txt"), root.path() + "/a.txt");
    // "extra" is taken relative to the root and searched before it, so its a.txt now hides the
    // root's. The name was looked up just before with another result, so an old answer must not be
    // reused.
    fu->setSearchPaths({"extra"});
    EXPECT_EQ(fu->getStringFromFile("a.txt"), "extra a");
    EXPECT_EQ(fu->getSearchPaths().back(), root.path() + "/");  // the root always stays last
    EXPECT_TRUE(fu->getStringFromFile("b.txt").empty());
    // b.txt exists only in the hd subfolder, so it is found once that folder is part of the order,
    // in spite of the miss just before.
    fu->setSearchResolutionsOrder({"hd"});
    EXPECT_EQ(fu->getStringFromFile("b.txt"), "hd b");
    Data d = fu->getDataFromFile("c.bin");
    ASSERT_EQ(d.getSize(), 3u);
    EXPECT_EQ(d.getBytes()[1], 0);
    EXPECT_EQ(fu->getFileSize("c.bin"), 3);
    EXPECT_TRUE(fu->isFileExist("c.bin"));
    EXPECT_FALSE(fu->isFileExist("missing.txt"));
    EXPECT_EQ(fu->fullPathForFilename("missing.txt"), "");
    std::string s;
    EXPECT_EQ(fu->getContents("missing.txt", &s), FileUtils::Status::NotExists);
    EXPECT_EQ(fu->getContents("", &s), FileUtils::Status::NotExists);
    // -1 tells a missing file from an empty one, whose size would be 0.
    EXPECT_EQ(fu->getFileSize("missing.txt"), -1);
    // The trailing slash is added on setting, which lets callers append a relative name directly,
    // as below.
    fu->setWritablePath(root.path() + "/w");
    EXPECT_EQ(fu->getWritablePath(), root.path() + "/w/");
    EXPECT_TRUE(fu->createDirectory(fu->getWritablePath() + "deep/er"));
    EXPECT_TRUE(fu->writeStringToFile("hi", fu->getWritablePath() + "deep/er/f.txt"));
    EXPECT_EQ(fu->getStringFromFile(fu->getWritablePath() + "deep/er/f.txt"), "hi");
    FileUtils::destroyInstance();
}

TEST(FileUtils, DefaultRootIsTheProgramFolderResources) {
    FileUtils* fu = FileUtils::getInstance();
    EXPECT_EQ(fu->getDefaultResourceRootPath(), FileUtils::executableFolder() + "Resources/");
    FileUtils::destroyInstance();
}

TEST(SlotPool, HandsOutWholeLinesInOrderAndReusesFreedSlots) {
    // 72 bytes do not fit one line, so each slot is rounded up to two, 128 bytes.
    SlotPool pool(72, 4);  // four slots of two lines per block
    EXPECT_EQ(pool.slotSize(), 128u);
    std::vector<char*> slots;
    // Nine slots fill two blocks of four and begin a third. Addresses are compared only within a
    // block, since separate blocks may lie anywhere.
    for (int i = 0; i < 9; ++i) slots.push_back(static_cast<char*>(pool.allocate()));
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(slots[i]) % SlotPool::kLine, 0u) << i;
        // Within a block, one after another.
        if (i % 4 != 0) {
            EXPECT_EQ(slots[i] - slots[i - 1], 128) << i;
        }
        // Writes the whole slot, so an overlap would spoil the first byte of another slot. The
        // check runs only after all nine are filled.
        memset(slots[i], static_cast<int>(i), 128);
    }
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(slots[i][0], static_cast<char>(i)) << "slot " << i << " overlaps another";
    EXPECT_EQ(pool.inUse(), 9u);
    pool.deallocate(slots[2]);
    pool.deallocate(slots[5]);
    EXPECT_EQ(pool.inUse(), 7u);
    // The last freed comes back first, then the one before.
    EXPECT_EQ(pool.allocate(), slots[5]);
    EXPECT_EQ(pool.allocate(), slots[2]);
    pool.deallocate(nullptr);
    EXPECT_EQ(pool.inUse(), 9u);
}

TEST(SlotPool, ThreadsGetSlotsNoOtherLiveObjectShares) {
    SlotPool pool(64, 64);
    std::atomic<int> overlaps{0};
    // Each thread fills its slots with its own id and later looks at the first and last byte. Any
    // other value means that two live slots shared memory.
    auto work = [&](int id) {
        std::vector<unsigned char*> held;
        for (int round = 0; round < 2000; ++round) {
            auto* p = static_cast<unsigned char*>(pool.allocate());
            memset(p, id, 64);
            held.push_back(p);
            // Holding up to 17 slots per thread means as many as 68 live at once, more than one
            // block of 64, so new blocks can be needed while other threads allocate.
            if (held.size() > 16) {
                for (unsigned char* q : held)
                    if (q[0] != id || q[63] != id) ++overlaps;
                for (unsigned char* q : held) pool.deallocate(q);
                held.clear();
            }
        }
        // 2000 rounds are 117 full batches of 17 and 11 slots over. Those are given back here, or
        // the final count could not be 0.
        for (unsigned char* q : held) pool.deallocate(q);
    };
    std::vector<std::thread> threads;
    for (int id = 1; id <= 4; ++id) threads.emplace_back(work, id);
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(pool.inUse(), 0u);
}

TEST(SlotPool, ActionsGoBackToThePoolOfTheirOwnSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer build takes actions from the heap";
#else
    // Deleted through the base class: the size given back must be the object's own.
    const size_t fades = small_objects::inUse(sizeof(FadeTo)), moves = small_objects::inUse(sizeof(MoveTo));
    static_assert(sizeof(FadeTo) <= SlotPool::kLine, "a fade's stepping fields fit one line");
    Action* fade = new FadeTo();
    Action* move = new MoveTo();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(fade) % SlotPool::kLine, 0u);
    EXPECT_EQ(small_objects::inUse(sizeof(FadeTo)), fades + 1);
    EXPECT_EQ(small_objects::inUse(sizeof(MoveTo)), moves + 1);
    delete move;
    delete fade;
    EXPECT_EQ(small_objects::inUse(sizeof(FadeTo)), fades);
    EXPECT_EQ(small_objects::inUse(sizeof(MoveTo)), moves);
#endif
}
