// Folders named src, res or script above the folders that hold the game's files: a game installed,
// or a data folder kept, somewhere below such a folder reads its own files like any other.
#include <gtest/gtest.h>
#include <openssl/rand.h>
#include <stdlib.h>

#include <map>
#include <string>
#include <vector>

#include "AssetPaths.h"
#include "QzAssetFileUtils.h"
#include "base/Log.h"
#include "host_test_util.h"
#include "platform/FileUtils.h"

using engine::FileUtils;
using hosttest::readFile;
using hosttest::runProgram;
using hosttest::writeFile;
using Status = engine::FileUtils::Status;

namespace {

const std::string kTool = TVM_QZ_ASSET_PACK;

TEST(AssetRoots, LogicalPathBelowTheRootThatHoldsTheFile) {
    struct Case {
        const char* full;
        const char* root;
        std::vector<std::string> others;
        const char* logical;
    } cases[] = {
        // The data folder of a player whose home lies below src/: its files keep their own names.
        {"/home/p/src/data/TorvikVelMarant/best.txt",
         "/home/p/src/game/Resources/",
         {"/home/p/src/data/TorvikVelMarant/"},
         "best.txt"},
        {"/a/res/b/script/w/save/x.json", "/g/Resources/", {"/a/res/b/script/w/"}, "x.json"},
        // Below the root the marker folders count as ever: a download keeps the name it was stored by.
        {"/a/src/w/update/res/img.png", "/g/Resources/", {"/a/src/w/"}, "res/img.png"},
        {"/a/src/w/src/mod.js", "/g/Resources/", {"/a/src/w/"}, "src/mod.js"},
        {"/a/src/w/update/main.js", "/g/Resources/", {"/a/src/w/update/"}, "main.js"},
        // A root given without its slash is the same folder.
        {"/a/src/w/notes.txt", "/g/Resources/", {"/a/src/w"}, "notes.txt"},
        // The shortest root that holds the file: only what lies above all of them is ignored.
        {"/d/res/a.png", "/g/Resources/", {"/d/res/", "/d/"}, "res/a.png"},
        {"/d/res/a.png", "/g/Resources/", {"/d/", "/d/res/"}, "res/a.png"},
        // The resource root comes first, whatever other root holds the file.
        {"/src/g/Resources/src/app.js", "/src/g/Resources/", {"/src/"}, "src/app.js"},
        {"/src/g/Resources/readme.txt", "/src/g/Resources/", {"/src/g/Resources/x/"}, "readme.txt"},
        // A path below no root is cut at its first marker folder, as before.
        {"/mods/res/a.png", "/g/Resources/", {"/w/"}, "res/a.png"},
        {"/home/p/src/other/notes.txt", "/g/Resources/", {"/home/p/src/data/"}, "src/other/notes.txt"},
        // A root holds what lies below it, not a name that merely begins the same.
        {"/a/srcdata/res/x.png", "/g/Resources/", {"/a/src"}, "res/x.png"},
        // Relative and empty roots hold nothing (relative paths are never resolved against them).
        {"src/app.js", "", {"src/", ""}, "src/app.js"},
        {"/w/", "/g/Resources/", {"/w/"}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(assetstore::logicalAssetPath(c.full, c.root, c.others), c.logical) << c.full;
}

// A game packed below a folder whose path holds src/, res/ and script/, with its writable folder,
// a search path of its own and a downloaded store all there too.
class AssetRootsStoreTest : public ::testing::Test {
protected:
    hosttest::TempDir dir;
    std::string base, source, root, keyFile, writable, extra;
    std::vector<std::string> logs;
    const std::map<std::string, std::string> shipped = {
        {"main.js", "cc.game.run();\n"},
        {"project.json", "{\"id\":\"roots\"}"},
        {"src/app.js", "var app = {};\n"},
        {"res/img/logo.png", "PNG bytes"},
        {"script/jsb_boot.js", "var jsb = jsb || {};\n"},
        {"res/project.manifest", "{\"version\":\"1\"}"},
        {"notes.txt", "plain notes"},
    };

    void SetUp() override {
        base = dir.path() + "src/clone/res/x/script/y/";
        source = base + "source/";
        root = base + "game/Resources/";
        keyFile = base + "game.key";
        writable = base + "data/TorvikVelMarant/";
        extra = base + "extra/";
        std::string key(32, '\0');
        RAND_bytes(reinterpret_cast<unsigned char*>(&key[0]), 32);
        writeFile(keyFile, hosttest::hexOf(key) + "\n");
        for (const auto& f : shipped) writeFile(source + f.first, f.second);
        std::string out;
        ASSERT_EQ(runProgram({kTool, "--key-file", keyFile, source, root}, &out), 0) << out;
        // A store downloaded into the writable folder, found through a search path there.
        writeFile(base + "download/src/patch.js", "var patched = true;\n");
        writeFile(base + "download/res/new.png", "new picture");
        ASSERT_EQ(runProgram({kTool, "--key-file", keyFile, base + "download/", writable + "update/"}, &out), 0) << out;
        writeFile(extra + "extra.txt", "from a search path of its own");
        setenv("QZ_ASSET_KEY_FILE", keyFile.c_str(), 1);
        engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
        FileUtils* fu = FileUtils::getInstance();
        fu->setDefaultResourceRootPath(root);
        fu->setWritablePath(writable);
        fu->setSearchPaths({writable + "update/", extra});
        ASSERT_TRUE(host::installAssetFileUtils());
    }

    void TearDown() override {
        engine::setLogSink(nullptr);
        FileUtils::destroyInstance();
        host::clearAssetKey();
        unsetenv("QZ_ASSET_KEY_FILE");
    }
};

TEST_F(AssetRootsStoreTest, ShippedDownloadedAndWrittenFilesRead) {
    FileUtils* fu = FileUtils::getInstance();
    // The shipped files, under the names the store was written with.
    for (const auto& f : shipped) {
        SCOPED_TRACE(f.first);
        EXPECT_EQ(fu->getStringFromFile(f.first), f.second);
        EXPECT_TRUE(fu->isFileExist(f.first));
        EXPECT_EQ(fu->fullPathForFilename(f.first), root + f.first);
    }
    // The downloaded store answers before the shipped one, by the same logical names.
    EXPECT_EQ(fu->getStringFromFile("src/patch.js"), "var patched = true;\n");
    EXPECT_EQ(fu->getStringFromFile("res/new.png"), "new picture");
    EXPECT_EQ(fu->fullPathForFilename("src/patch.js"), writable + "update/src/patch.js");
    EXPECT_EQ(fu->getStringFromFile("extra.txt"), "from a search path of its own");

    // What the game writes into its writable folder reads back, by full path.
    struct Written {
        std::string rel, text;
    } written[] = {{"best.txt", "120"}, {"save/settings.json", "{\"music\":false}"}, {"server.txt", "a.test:1"}};
    for (const auto& w : written) {
        SCOPED_TRACE(w.rel);
        fu->createDirectory(writable + "save");
        ASSERT_TRUE(fu->writeStringToFile(w.text, writable + w.rel));
        EXPECT_TRUE(fu->isFileExist(writable + w.rel));
        EXPECT_EQ(fu->getStringFromFile(writable + w.rel), w.text);
        EXPECT_EQ(fu->getFileSize(writable + w.rel), static_cast<long>(w.text.size()));
        std::string out;
        EXPECT_EQ(fu->getContents(writable + w.rel, &out), Status::OK);
        EXPECT_EQ(out, w.text);
    }
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(AssetRootsStoreTest, BelowTheWritableFolderTheProtectionRuleHolds) {
    FileUtils* fu = FileUtils::getInstance();
    // A plain script written there is a protected name, as under the resource root: never read in
    // the clear.
    ASSERT_TRUE(fu->writeStringToFile("var x = 1;", writable + "mod.js"));
    EXPECT_FALSE(fu->isFileExist(writable + "mod.js"));
    EXPECT_EQ(fu->getStringFromFile(writable + "mod.js"), "");
    fu->createDirectory(writable + "cache/res");
    ASSERT_TRUE(fu->writeStringToFile("bytes", writable + "cache/res/a.png"));
    EXPECT_FALSE(fu->isFileExist(writable + "cache/res/a.png"));
    // A text file beside it is no asset.
    ASSERT_TRUE(fu->writeStringToFile("plain", writable + "cache/a.txt"));
    EXPECT_EQ(fu->getStringFromFile(writable + "cache/a.txt"), "plain");
}

}  // namespace
