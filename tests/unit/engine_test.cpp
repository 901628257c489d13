#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "2d/Director.h"
#include "base/AutoreleasePool.h"
#include "base/Ref.h"
#include "base/Scheduler.h"
#include "base/ScriptSupport.h"
#include "platform/FileUtils.h"

using namespace engine;

namespace {

struct Counted : Ref {
    static int destroyed;
    ~Counted() override { ++destroyed; }
};
int Counted::destroyed = 0;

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
        char tmpl[] = "/tmp/engine_test_XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~TempDir() { FileUtils::getInstance()->removeDirectory(path_); }
    const std::string& path() const { return path_; }
    void write(const std::string& rel, const std::string& text) const {
        std::string full = path_ + "/" + rel;
        FileUtils::getInstance()->createDirectory(full.substr(0, full.rfind('/')));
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
    kept->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(Counted::destroyed, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    ASSERT_EQ(se.detached.size(), 1u);
    EXPECT_EQ(se.detached[0], dropped);
    kept->release();
    EXPECT_EQ(Counted::destroyed, 2);
    ScriptEngineManager::getInstance()->removeScriptEngine();
}

TEST(Director, StepsFramesRunsTimersAndRestartsTheScriptEngine) {
    RecordingEngine se;
    ScriptEngineManager::getInstance()->setScriptEngine(&se);
    Director* d = Director::getInstance();
    int ticks = 0;
    int owner;
    d->getScheduler()->schedule([&](float) { ++ticks; }, &owner, 0.1f, false, "tick");
    d->mainLoop(0.05f);  // first pass only arms the timer
    for (int i = 0; i < 10; ++i) d->mainLoop(0.05f);
    EXPECT_EQ(ticks, 5);
    d->getScheduler()->pauseTarget(&owner);
    d->mainLoop(1.0f);
    EXPECT_EQ(ticks, 5);
    d->getScheduler()->resumeTarget(&owner);
    d->mainLoop(1.0f);
    EXPECT_EQ(ticks, 6);

    bool posted = false;
    d->getScheduler()->performFunctionInEngineThread([&] { posted = true; });
    d->mainLoop(0.0f);
    EXPECT_TRUE(posted);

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
    root.write("c.bin", std::string("x\0y", 3));
    FileUtils* fu = FileUtils::getInstance();
    fu->setDefaultResourceRootPath(root.path());
    fu->setSearchPaths({});
    EXPECT_EQ(fu->fullPathForFilename("a.txt"), root.path() + "/a.txt");
    fu->setSearchPaths({"extra"});
    EXPECT_EQ(fu->getStringFromFile("a.txt"), "extra a");
    EXPECT_EQ(fu->getSearchPaths().back(), root.path() + "/");  // the root always stays last
    EXPECT_TRUE(fu->getStringFromFile("b.txt").empty());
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
    EXPECT_EQ(fu->getFileSize("missing.txt"), -1);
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
