// The assets manager beside the update server of hostile_update_peer.py (its port in
// UPDATE_PEER_PORT): a switch to a new version killed (SIGKILL) at each of its steps, after which
// the next start sees the whole old or the whole new version; downloads that dribble fail at
// their time limit; the downloader's size and time bounds themselves.
//
// The program is also the process that is killed: "--switch-child DIR MANIFEST STEP" updates the
// folder and ends itself with SIGKILL at the switch's step STEP.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "base/AutoreleasePool.h"
#include "extension/AssetsManagerEx.h"
#include "extension/EventAssetsManagerEx.h"
#include "extension/UpdateJournal.h"
#include "network/Downloader.h"
#include "platform/FileUtils.h"

extern char** environ;

using namespace engine;
using namespace engine::extension;

namespace {

std::string peerBase() {
    const char* port = getenv("UPDATE_PEER_PORT");
    return port ? std::string("http://127.0.0.1:") + port : "";
}

// Runs real-time frames until done() or the deadline; gives done().
bool runFramesUntil(const std::function<bool()>& done, int seconds = 120) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Director::getInstance()->mainLoop();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string tempFolder() {
    char pattern[] = "/tmp/tvm-assets-update-XXXXXX";
    return std::string(mkdtemp(pattern)) + "/";
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A shipped manifest whose remote files are those of the peer's prefix.
std::string writeManifest(const std::string& folder, const std::string& prefix, const std::string& version) {
    const std::string path = folder + prefix + "-shipped.manifest";
    const std::string base = peerBase() + "/" + prefix;
    std::ofstream(path) << R"({"packageUrl": ")" << base << R"(/files/", "remoteManifestUrl": ")" << base
                        << R"(/project.manifest", "remoteVersionUrl": ")" << base
                        << R"(/version.manifest", "version": ")" << version << R"(", "assets": {}, "searchPaths": []})";
    return path;
}

struct Seen {
    UpdateEventCode code;
    std::string id;
    int curle;
};

// A manager and the events it sent, until one that ends a step.
class UpdateRun {
public:
    UpdateRun(const std::string& manifest, const std::string& storage) {
        _manager = AssetsManagerEx::create(manifest, storage);
        _manager->retain();
        _listener = EventListenerAssetsManagerEx::create(_manager, [this](EventAssetsManagerEx* e) {
            events.push_back(Seen{e->getEventCode(), e->getAssetId(), e->getCURLECode()});
        });
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_listener, 1);
    }
    ~UpdateRun() {
        Director::getInstance()->getEventDispatcher()->removeEventListener(_listener);
        _manager->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    AssetsManagerEx* operator->() const { return _manager; }
    // update(), until it finished or failed; the last event's code.
    UpdateEventCode update() {
        events.clear();
        _manager->update();
        const bool ended = runFramesUntil([this] {
            for (const Seen& e : events)
                if (e.code == UpdateEventCode::UPDATE_FINISHED || e.code == UpdateEventCode::UPDATE_FAILED ||
                    e.code == UpdateEventCode::ALREADY_UP_TO_DATE || e.code == UpdateEventCode::ERROR_PARSE_MANIFEST ||
                    e.code == UpdateEventCode::ERROR_DOWNLOAD_MANIFEST)
                    return true;
            return false;
        });
        EXPECT_TRUE(ended) << "the update ended";
        return events.empty() ? UpdateEventCode::ERROR_NO_LOCAL_MANIFEST : events.back().code;
    }
    std::vector<Seen> events;

private:
    AssetsManagerEx* _manager;
    EventListenerAssetsManagerEx* _listener;
};

class Peer : public ::testing::Test {
protected:
    void SetUp() override {
        if (peerBase().empty()) GTEST_SKIP() << "run beside hostile_update_peer.py";
        _searchPaths = FileUtils::getInstance()->getSearchPaths();
    }
    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths(_searchPaths);
        UpdateJournal::setStepHookForTesting(nullptr);
    }

private:
    std::vector<std::string> _searchPaths;
};

// The game of the peer's /sw1/ (1.0.0) and /sw2/ (2.0.0): every file of one version, with its
// text, and the files only the other version has.
struct Version {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> absent;
};
Version switchVersion(int major) {
    Version v;
    v.name = std::to_string(major) + ".0.0";
    char line[64];
    for (int i = 0; i < 40; ++i) {
        snprintf(line, sizeof(line), "f%03d.txt", i);
        std::string file = line;
        snprintf(line, sizeof(line), "f%03d of %d.0.0\n", i, major);
        v.files.emplace_back(file, line);
    }
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        if (major == 1) {
            v.files.emplace_back("old/o" + n + ".txt", "o" + n + " of 1.0.0\n");
            v.absent.push_back("new/n" + n + ".txt");
        } else {
            v.files.emplace_back("new/n" + n + ".txt", "n" + n + " of 2.0.0\n");
            v.absent.push_back("old/o" + n + ".txt");
        }
    }
    for (int i = 0; i < 3; ++i) {
        const std::string z = "z/z" + std::to_string(i) + ".txt";
        if (major == 2)
            v.files.emplace_back(z, "z" + std::to_string(i) + " of 2.0.0\n");
        else
            v.absent.push_back(z);
    }
    return v;
}

// What a start over the folder sees: the whole of one version, nothing of the other, nothing of
// a switch left over. Gives the version's name.
std::string checkWholeVersion(const std::string& shipped, const std::string& storage, const std::string& what) {
    UpdateRun next(shipped, storage);
    const std::string version = next->getLocalManifest()->getVersion();
    const Version v = switchVersion(version == "2.0.0" ? 2 : 1);
    EXPECT_EQ(version, v.name) << what;
    FileUtils* files = FileUtils::getInstance();
    for (const auto& f : v.files) {
        EXPECT_EQ(files->fullPathForFilename(f.first), storage + f.first) << what;
        EXPECT_EQ(readAll(storage + f.first), f.second) << what << ": " << f.first;
    }
    for (const std::string& f : v.absent) EXPECT_FALSE(exists(storage + f)) << what << ": " << f;
    EXPECT_FALSE(exists(storage + UpdateJournal::JOURNAL)) << what;
    return version;
}

int runChild(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return status;
}

int switchChild(const std::string& storage, const std::string& manifest, int stopAt) {
    Director::getInstance();
    UpdateJournal::setStepHookForTesting([stopAt](int step) {
        if (step == stopAt) raise(SIGKILL);
    });
    UpdateRun run(manifest, storage);
    return run.update() == UpdateEventCode::UPDATE_FINISHED ? 0 : 3;
}

}  // namespace

// Killed at any step of the switch from 1.0.0 to 2.0.0, the folder is the whole 1.0.0 for the
// next start until the journal is kept, and the whole 2.0.0 from then on (the start finishes it).
TEST_F(Peer, AKilledSwitchLeavesOneWholeVersion) {
    const std::string folder = tempFolder();
    const std::string shipped = writeManifest(folder, "sw1", "0.9.0");
    const std::string template1 = folder + "v1/";
    {
        UpdateRun install(shipped, template1);
        ASSERT_EQ(install.update(), UpdateEventCode::UPDATE_FINISHED);
    }
    EXPECT_EQ(checkWholeVersion(shipped, template1, "1.0.0 installed"), "1.0.0");

    // The switch's steps, counted on an update that runs to its end.
    const std::string whole = folder + "whole/";
    ASSERT_EQ(system(("cp -a " + template1 + " " + whole).c_str()), 0);
    int steps = 0;
    UpdateJournal::setStepHookForTesting([&](int step) { steps = std::max(steps, step + 1); });
    {
        UpdateRun update(shipped, whole);
        ASSERT_EQ(update.update(), UpdateEventCode::UPDATE_FINISHED);
    }
    UpdateJournal::setStepHookForTesting(nullptr);
    EXPECT_EQ(checkWholeVersion(shipped, whole, "2.0.0 installed"), "2.0.0");
    // Staged, journal kept, 48 files moved, 5 deleted, manifest, record, journal gone, staging gone.
    ASSERT_EQ(steps, 59);

    std::set<int> points = {0,  1,  2,         3,         steps / 4, steps / 2, 49,
                            50, 52, steps - 5, steps - 4, steps - 3, steps - 2, steps - 1};
    for (int point : points) {
        const std::string storage = folder + "kill-" + std::to_string(point) + "/";
        ASSERT_EQ(system(("cp -a " + template1 + " " + storage).c_str()), 0);
        const int status =
            runChild({"engine_assets_update_tests", "--switch-child", storage, shipped, std::to_string(point)});
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << point << ": status " << status;
        const std::string what = "killed at step " + std::to_string(point);
        EXPECT_EQ(checkWholeVersion(shipped, storage, what), point == 0 ? "1.0.0" : "2.0.0") << what;
    }
    system(("rm -rf " + folder).c_str());
}

// An asset sent at 2 bytes a second passes any low-speed limit; the transfer's time limit ends it.
TEST_F(Peer, ADribblingAssetFailsAtItsTimeLimit) {
    const std::string folder = tempFolder();
    UpdateRun run(writeManifest(folder, "slow", "1.0.0"), folder + "store/");
    run->setTransferTimeout(2);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run.update(), UpdateEventCode::UPDATE_FAILED);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    std::vector<std::string> failed;
    for (const Seen& e : run.events)
        if (e.code == UpdateEventCode::ERROR_UPDATING) {
            failed.push_back(e.id);
            EXPECT_EQ(e.curle, 28) << "timed out";
        }
    EXPECT_EQ(failed, std::vector<std::string>{"slow.bin"});
    EXPECT_FALSE(exists(folder + "store/slow.bin"));
    system(("rm -rf " + folder).c_str());
}

// The downloader's own bounds: a body past its size (said or not) stops at once; a transfer past
// its time fails however steadily its bytes come.
TEST_F(Peer, DownloaderBoundsSizeAndTime) {
    struct Case {
        const char* path;
        network::DownloadLimits limits;
        int internal;
    } cases[] = {{"/endlessasset/files/big.bin", {1000, 0}, network::kDownloadTooLargeCode},
                 {"/declared/files/big.bin", {1000, 0}, network::kDownloadTooLargeCode},
                 {"/slow/files/slow.bin", {0, 1}, 28},
                 {"/sw1/files/f000.txt", {14, 0}, 0},
                 {"/sw1/files/f000.txt", {13, 0}, network::kDownloadTooLargeCode}};
    for (const Case& c : cases) {
        network::Downloader downloader;
        int errors = 0, internal = -1;
        size_t bytes = 0;
        bool done = false;
        downloader.onTaskError = [&](const network::DownloadTask&, int, int code, const std::string&) {
            ++errors;
            internal = code;
            done = true;
        };
        downloader.onDataTaskSuccess = [&](const network::DownloadTask&, std::vector<unsigned char>& data) {
            bytes = data.size();
            internal = 0;
            done = true;
        };
        downloader.createDownloadDataTask(peerBase() + c.path, "t", c.limits);
        ASSERT_TRUE(runFramesUntil([&] { return done; })) << c.path;
        EXPECT_EQ(internal, c.internal) << c.path;
        if (c.internal == 0) {
            EXPECT_EQ(bytes, 14u) << c.path;
        }
    }
}

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--switch-child") return switchChild(argv[2], argv[3], atoi(argv[4]));
    ::testing::InitGoogleTest(&argc, argv);
    Director::getInstance();
    const int rc = RUN_ALL_TESTS();
    PoolManager::getInstance()->getCurrentPool()->clear();
    Director::destroyInstance();
    return rc;
}
