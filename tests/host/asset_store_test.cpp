// The protected file layer over the engine's file utilities, fed by the store writer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/rand.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "AssetCrypto.h"
#include "AssetPaths.h"
#include "QzAssetFileUtils.h"
#include "base/Log.h"
#include "host_test_util.h"
#include "platform/FileUtils.h"

using engine::FileUtils;
using hosttest::readFile;
using hosttest::runProgram;
using hosttest::writeFile;
using hosttest::fs::exists;
using Status = engine::FileUtils::Status;

namespace {

// The build passes in the path of the store writer, which the tests run as a separate process and
// judge by its exit code, its output and the files it leaves.
const std::string kTool = TVM_QZ_ASSET_PACK;

// Returns 32 raw bytes, zero bytes possibly among them, so the key has to travel with its length
// and not as a C string. Since stored names depend on the key, they change from run to run and a
// test has to compute them.
std::string randomKey() {
    std::string k(32, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(&k[0]), 32);
    return k;
}

// Gives the same bytes for the same size and seed, so an expected blob needs no file of its own.
// Each byte is the low eight bits of the shifted product: i = 1 with seed 1 gives 2654435762 >> 13
// = 324027, whose low byte is 187.
std::string binaryBlob(size_t size, unsigned seed) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 2654435761u + seed) >> 13);
    return s;
}

// Every rule of the protection table is represented, plus a search-path folder and a file
// whose logical path is its bare name.
std::map<std::string, std::string> sampleGame() {
    // Each key is both the path below the source folder and the name asked of the engine. Having
    // main.js and Main.js side by side needs a case-sensitive file system, otherwise the second
    // written would replace the first.
    return {
        {"main.js", "cc.game.run();\n"},
        {"Main.js", "// capital M, protected as a .js file\n"},
        {"project.json", "{\"id\":\"demo\"}"},
        {"src/app.js", "var app = {};\n"},
        {"src/deep/nested/mod.js", "module.exports = 42;\n"},
        {"src/data.txt", "text under src is protected too"},
        {"res/img/logo.png", binaryBlob(70000, 1)},
        {"res/big/atlas.bin", binaryBlob(5u << 20, 4)},  // large enough to be read ahead
        {"res/empty.dat", ""},
        {"res/project.manifest", "{\"version\":\"1\"}"},
        {"res/project.manifest.bak", "{\"version\":\"0\"}"},
        {"res/font/UTM Cafeta.ttf", binaryBlob(3000, 2)},
        {"script/jsb_boot.js", "var jsb = jsb || {};\n"},
        {"hd/src/app.js", "var app = {hd: true};\n"},
        {"lib/util.jsc", binaryBlob(513, 3)},
        {"notes.txt", "plain notes"},
        {"config/settings.json", "{\"plain\":true}"},
    };
}

// Asks the shared rule itself, with an empty root because the name is already relative.
// Expectations therefore follow the protection table when it changes, with no second copy of the
// rules here.
bool isProtectedRelative(const std::string& rel) {
    return assetstore::isProtectedAsset(assetstore::logicalAssetPath(rel, ""));
}

// Each test starts with a packed store, a key file named in the environment and an engine that
// knows the resource root. Installing the protected layer is left to the test, so that it can
// first change the key, the store or the engine settings.
class AssetStoreTest : public ::testing::Test {
protected:
    hosttest::TempDir dir;
    // The two folders end in a slash because relative names are appended to them directly. The key
    // is held here as raw bytes, while the key file holds it as hexadecimal text.
    std::string source, root, keyFile, key;
    // A copy for each test, serving as the source files to pack and as the content expected back.
    // A test that rewrites a source file has to keep the two in step if it compares them later.
    std::map<std::string, std::string> files = sampleGame();
    std::vector<std::string> logs;

    // The order matters: the key file and the sources must exist before the writer runs, and the
    // store must exist before a test installs the layer, because installing reads main.js through
    // it.
    void SetUp() override {
        source = dir.path() + "source/";
        root = dir.path() + "Resources/";
        keyFile = dir.path() + "key.hex";
        key = randomKey();
        writeFile(keyFile, hosttest::hexOf(key) + "\n");
        for (const auto& f : files) writeFile(source + f.first, f.second);
        std::string out;
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, so a
        // writer that fails is reported once, with its output.
        ASSERT_EQ(runProgram({kTool, "--key-file", keyFile, source, root}, &out), 0) << out;
        setenv("QZ_ASSET_KEY_FILE", keyFile.c_str(), 1);
        // The sink holds a pointer to this fixture, so it must be taken out again before the
        // fixture is destroyed.
        engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
        FileUtils::getInstance()->setDefaultResourceRootPath(root);
    }

    // The sink, the engine instance, the loaded key and the environment variable belong to the
    // process, not to the fixture, and would carry over into the next test. The sink goes first,
    // so that nothing logged during the rest of the clean-up reaches this object.
    void TearDown() override {
        engine::setLogSink(nullptr);
        FileUtils::destroyInstance();
        host::clearAssetKey();
        unsetenv("QZ_ASSET_KEY_FILE");
    }

    // The pointer goes into the key member and holds as long as that string is not changed. No
    // length comes with it; the callee must expect 32 bytes.
    const uint8_t* keyBytes() const { return reinterpret_cast<const uint8_t*>(key.data()); }
    // Where the store holds a file given by its path relative to the resource root.
    std::string storedFile(const std::string& rel) const {
        // Uses the fixture's key and not the one loaded in the layer, so the answer stays the same
        // when a test installs another key or none.
        return assetstore::mapToStoredPath(root + rel, root, keyBytes());
    }

    // A failed read leaves every kind of caller buffer empty and logs exactly the given line.
    void expectReadFails(const std::string& name, Status status, const std::string& logLine) {
        FileUtils* fu = FileUtils::getInstance();
        logs.clear();
        // The buffers are filled beforehand because an untouched empty buffer would pass the check
        // even if the failing read had forgotten to clear it.
        std::string text = "junk that must not survive";
        EXPECT_EQ(fu->getContents(name, &text), status) << name;
        EXPECT_TRUE(text.empty()) << name;
        std::vector<unsigned char> bytes(100, 7);
        EXPECT_EQ(fu->getContents(name, &bytes), status) << name;
        EXPECT_TRUE(bytes.empty()) << name;
        engine::Data data;
        data.copy(reinterpret_cast<const unsigned char*>("abc"), 3);
        EXPECT_EQ(fu->getContents(name, &data), status) << name;
        EXPECT_TRUE(data.isNull()) << name;
        // This call has no status to return, so a failure shows as an empty string, which is also
        // what an empty file gives.
        EXPECT_EQ(fu->getStringFromFile(name), "");
        std::vector<std::string> expected;
        // Four reads were made above, three through getContents and one through getStringFromFile,
        // and each must log once. An empty logLine means that the failure has to be silent, as for
        // absent or oversized files.
        if (!logLine.empty()) expected.assign(4, logLine);
        EXPECT_EQ(logs, expected) << name;
    }
};

TEST_F(AssetStoreTest, ToolOutputReadsBackThroughEngineFileUtils) {
    ASSERT_TRUE(host::installAssetFileUtils());
    FileUtils* fu = FileUtils::getInstance();
    // The cast succeeds only if the engine's shared instance has been replaced by the protecting
    // layer, so the reads below go through it.
    ASSERT_NE(dynamic_cast<host::QzAssetFileUtils*>(fu), nullptr);

    size_t containers = 0;
    for (const auto& f : files) {
        const std::string& rel = f.first;
        const std::string& content = f.second;
        const bool prot = isProtectedRelative(rel);
        SCOPED_TRACE(rel);
        EXPECT_EQ(fu->getStringFromFile(rel), content);
        EXPECT_EQ(fu->getDataFromFile(rel).toString(), content);
        std::vector<unsigned char> bytes;
        EXPECT_EQ(fu->getContents(rel, &bytes), Status::OK);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
        EXPECT_TRUE(fu->isFileExist(rel));
        // The size reported is that of the stored file. A container puts 36 bytes in front of the
        // content, so the 70000-byte logo.png answers 70036, while a plain file answers its own
        // length.
        EXPECT_EQ(fu->getFileSize(rel), static_cast<long>(content.size() + (prot ? 36 : 0)));
        // Resolution answers in logical form; absolute logical paths read the same.
        EXPECT_EQ(fu->fullPathForFilename(rel), root + rel);
        EXPECT_EQ(fu->getStringFromFile(root + rel), content);
        if (prot) {
            ++containers;
            EXPECT_FALSE(exists(root + rel)) << "a protected file was stored in the clear";
            std::string stored = storedFile(rel);
            EXPECT_EQ(readFile(stored).substr(0, 8), "QZASSET1");
        } else {
            EXPECT_EQ(readFile(root + rel), content);
        }
    }
    // Compares the files on disk with the protected names. Two names sharing one container would
    // make the count too low, and a stray container too high. The sample's own .bin file is
    // protected, so it does not appear under its logical name and upset the count.
    size_t found = 0;
    for (const auto& e : hosttest::fs::recursive_directory_iterator(root))
        if (e.path().extension() == ".bin") ++found;
    EXPECT_EQ(found, containers);
    EXPECT_TRUE(logs.empty());
}

TEST_F(AssetStoreTest, InstallKeepsRootWritablePathAndSearchPaths) {
    FileUtils* before = FileUtils::getInstance();
    // These settings are made on the old instance on purpose. Installing swaps the instance, so
    // they survive only if the installer carries them over.
    before->setWritablePath(dir.path() + "writable/");
    before->setSearchPaths({"hd/"});
    // A copy, taken before the old instance is replaced. It keeps the paths as the engine reports
    // them, which need not be spelled as they were passed in.
    const auto searchPaths = before->getSearchPaths();
    ASSERT_TRUE(host::installAssetFileUtils());
    FileUtils* fu = FileUtils::getInstance();
    EXPECT_EQ(fu->getDefaultResourceRootPath(), root);
    EXPECT_EQ(fu->getWritablePath(), dir.path() + "writable/");
    EXPECT_EQ(fu->getSearchPaths(), searchPaths);
    // The hd/ folder comes first, so its copy of src/app.js wins.
    EXPECT_EQ(fu->getStringFromFile("src/app.js"), files["hd/src/app.js"]);
    // There is no hd/main.js, so the lookup has to go on to the next search path.
    EXPECT_EQ(fu->getStringFromFile("main.js"), files["main.js"]);

    // A second install (script-engine relaunch) replaces the layer and keeps working.
    ASSERT_TRUE(host::installAssetFileUtils());
    // The instance is fetched again because the second install replaced the one that fu points to.
    EXPECT_NE(dynamic_cast<host::QzAssetFileUtils*>(FileUtils::getInstance()), nullptr);
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("src/app.js"), files["hd/src/app.js"]);
}

TEST_F(AssetStoreTest, DamagedContainersFailWithStatusAndLogLine) {
    ASSERT_TRUE(host::installAssetFileUtils());
    // A plain copy beside the store must never be served in place of a bad container.
    writeFile(root + "src/app.js", "DECOY");
    const std::string target = storedFile("src/app.js");
    // The intact container is the base for the damaged variants and is put back at the end. For
    // the 14 bytes of src/app.js it is 50 bytes long: 36 of header and 14 of ciphertext.
    const std::string original = readFile(target);
    const std::string authLine = "Protected asset authentication failed: src/app.js";

    std::string otherKeyContainer;
    {
        std::string other = randomKey();
        std::vector<uint8_t> c;
        const std::string& plain = files["src/app.js"];
        // The container is well formed and carries the right name, taken from the last 73
        // characters of the stored path, so that the key is the one thing wrong with it. If that
        // length no longer matched the stored name, the case would still fail, but for the name
        // and not for the key.
        assetstore::encryptAssetContainer(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(),
                                          reinterpret_cast<const uint8_t*>(other.data()),
                                          target.substr(target.size() - 73), &c);
        otherKeyContainer.assign(c.begin(), c.end());
    }

    struct Case {
        std::string what;
        std::string bytes;
        Status status;
        bool logged;
    };
    // Flips one bit in a copy, so the result differs from the original at any offset. The offset
    // must lie inside the container. At offset 0 the magic's 'Q' (0x51) becomes 'q' (0x71).
    auto flip = [&](size_t offset) {
        std::string s = original;
        s[offset] = static_cast<char>(s[offset] ^ 0x20);
        return s;
    };
    // The offsets follow the container layout: 0, 10 and 25 fall in the 36-byte header, 40 and the
    // last byte in the ciphertext. The 35-byte case is one byte short of a header, and the 36-byte
    // case has a whole header whose tag belongs to content that is gone.
    std::vector<Case> cases = {
        {"magic changed", flip(0), Status::ReadFailed, true},
        {"nonce changed", flip(10), Status::ReadFailed, true},
        {"tag changed", flip(25), Status::ReadFailed, true},
        {"ciphertext changed", flip(40), Status::ReadFailed, true},
        {"last byte changed", flip(original.size() - 1), Status::ReadFailed, true},
        {"truncated to 35 bytes", original.substr(0, 35), Status::ReadFailed, true},
        {"last byte cut off", original.substr(0, original.size() - 1), Status::ReadFailed, true},
        {"empty file", "", Status::ReadFailed, true},
        {"header only", original.substr(0, 36), Status::ReadFailed, true},
        {"another asset's container", readFile(storedFile("src/deep/nested/mod.js")), Status::ReadFailed, true},
        {"written with another key", otherKeyContainer, Status::ReadFailed, true},
    };
    // The layer stays installed while the file changes beneath it, so each damage has to be
    // noticed at the read itself and not when the layer is set up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(target, c.bytes);
        expectReadFails("src/app.js", c.status, c.logged ? authLine : "");
        // The existence test only looks at the stored file; the size is the container's.
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist("src/app.js"));
        // Size and existence are answered without authentication: the truncated case reports 35
        // and the empty file 0, although reading either one fails.
        EXPECT_EQ(FileUtils::getInstance()->getFileSize("src/app.js"), static_cast<long>(c.bytes.size()));
    }

    // With the right bytes back, the same layer reads the file again, so an earlier failure must
    // not be remembered.
    writeFile(target, original);
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("src/app.js"), files["src/app.js"]);
}

// For an asset of 5 MiB, a reader that works in pieces may have decrypted most of the content
// before the tag can be judged. The buffers must still come back empty, even when the damage sits
// in the very last byte.
TEST_F(AssetStoreTest, LargeContainersAreAuthenticatedToTheLastByte) {
    ASSERT_TRUE(host::installAssetFileUtils());
    const std::string target = storedFile("res/big/atlas.bin");
    const std::string original = readFile(target);
    const std::string authLine = "Protected asset authentication failed: res/big/atlas.bin";
    // The offsets are the first ciphertext byte, the middle and the last byte: 36, 2621458 and
    // 5242915 in a container of 5242916 bytes.
    for (size_t offset : {size_t(36), original.size() / 2, original.size() - 1}) {
        SCOPED_TRACE(offset);
        std::string damaged = original;
        damaged[offset] = static_cast<char>(damaged[offset] ^ 0x80);
        writeFile(target, damaged);
        expectReadFails("res/big/atlas.bin", Status::ReadFailed, authLine);
    }
    // The header is intact here and just the final 100 bytes are missing, so the loss shows only
    // when the shortened ciphertext is checked against the tag.
    writeFile(target, original.substr(0, original.size() - 100));
    expectReadFails("res/big/atlas.bin", Status::ReadFailed, authLine);
    writeFile(target, original);
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("res/big/atlas.bin"), files["res/big/atlas.bin"]);
}

TEST_F(AssetStoreTest, RenamedContainerFailsAuthentication) {
    ASSERT_TRUE(host::installAssetFileUtils());
    // A valid container copied under the stored name of another logical path.
    writeFile(storedFile("src/other.js"), readFile(storedFile("src/app.js")));
    // Key and bytes are both right, so the failure must come from the name, which is part of what
    // the tag authenticates. Without that, containers could be exchanged for one another
    // unnoticed.
    expectReadFails("src/other.js", Status::ReadFailed, "Protected asset authentication failed: src/other.js");
}

TEST_F(AssetStoreTest, SizeLimits) {
    ASSERT_TRUE(host::installAssetFileUtils());
    // The call below makes the existing container longer instead of replacing it, so it keeps a
    // valid header and ends in a hole that reads as zeros.
    const std::string target = storedFile("res/img/logo.png");
    // Sparse files: the limit is checked before anything is read.
    ASSERT_EQ(truncate(target.c_str(), static_cast<off_t>(assetstore::kMaxContainerSize + 1)), 0);
    // One byte over the limit is refused by size alone, so no authentication line is expected in
    // the log.
    expectReadFails("res/img/logo.png", Status::TooLarge, "");
    // The limit applies to plain files as well.
    ASSERT_EQ(truncate((root + "notes.txt").c_str(), static_cast<off_t>(assetstore::kMaxContainerSize + 1)), 0);
    expectReadFails("notes.txt", Status::TooLarge, "");
    // At the limit the container is read and judged by its tag.
    ASSERT_EQ(truncate(target.c_str(), static_cast<off_t>(assetstore::kMaxContainerSize)), 0);
    // The limit itself is still allowed, which is why the status changes to ReadFailed. The zeros
    // added behind the ciphertext make the tag wrong.
    expectReadFails("res/img/logo.png", Status::ReadFailed, "Protected asset authentication failed: res/img/logo.png");
}

TEST_F(AssetStoreTest, MissingContainerIsAbsentAndPlainCopiesAreIgnored) {
    ASSERT_TRUE(host::installAssetFileUtils());
    FileUtils* fu = FileUtils::getInstance();
    ASSERT_EQ(unlink(storedFile("src/app.js").c_str()), 0);
    writeFile(root + "src/app.js", "DECOY");
    // A relative name is searched for, and the search finds no stored file, hence NotExists. With
    // the full path there is no search and the failure comes at opening, hence OpenFailed further
    // down.
    expectReadFails("src/app.js", Status::NotExists, "");
    EXPECT_FALSE(fu->isFileExist("src/app.js"));
    EXPECT_EQ(fu->getFileSize("src/app.js"), -1);
    // An empty path is the answer for a name that was not found; the plain copy just written must
    // not make it resolve.
    EXPECT_EQ(fu->fullPathForFilename("src/app.js"), "");
    // Named by its full path, the plain copy is still not read: the engine's own status for the
    // missing stored file comes back.
    expectReadFails(root + "src/app.js", Status::OpenFailed, "");

    // Protected names that climb out of the store resolve to stored names, never to the files.
    writeFile(dir.path() + "outside.js", "OUTSIDE");
    // Taken literally, this path goes from the root into src, up twice and so to outside.js beside
    // the root, which was just written there. It is mapped to a stored name instead, and no
    // container has that name.
    expectReadFails("src/../../outside.js", Status::NotExists, "");
    writeFile(dir.path() + "elsewhere/src/evil.js", "EVIL");
    expectReadFails(dir.path() + "elsewhere/src/evil.js", Status::OpenFailed, "");
    EXPECT_FALSE(fu->isFileExist(dir.path() + "elsewhere/src/evil.js"));

    // Plain files keep working.
    EXPECT_EQ(fu->getStringFromFile("notes.txt"), files["notes.txt"]);
}

TEST_F(AssetStoreTest, KeyComesFromEnvironmentOrResourceRoot) {
    // asset.key beside the store when QZ_ASSET_KEY_FILE is not set.
    unsetenv("QZ_ASSET_KEY_FILE");
    // The variable has to be cleared first, since it takes precedence over this file. The 32 raw
    // bytes are used here as the other accepted form, next to the hexadecimal text written in
    // SetUp.
    writeFile(root + "asset.key", key);  // raw form
    ASSERT_TRUE(host::installAssetFileUtils());
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("src/app.js"), files["src/app.js"]);

    // The environment wins over asset.key.
    writeFile(root + "asset.key", randomKey());
    // The asset.key in the root now holds an unrelated key. Had the installer picked it, main.js
    // could not be read and the install would fail, so success shows which key was used.
    setenv("QZ_ASSET_KEY_FILE", keyFile.c_str(), 1);
    EXPECT_TRUE(host::installAssetFileUtils());
}

TEST_F(AssetStoreTest, MissingOrMalformedKeyStopsStartUp) {
    unsetenv("QZ_ASSET_KEY_FILE");
    // Kept to show afterwards that a failed key load leaves the engine's instance where it was.
    FileUtils* before = FileUtils::getInstance();
    EXPECT_FALSE(host::installAssetFileUtils());
    ASSERT_EQ(logs.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // whatever follows the path in the line is left open.
    EXPECT_EQ(logs[0].rfind("Asset key unavailable: cannot open key file " + root + "asset.key", 0), 0u) << logs[0];
    // Nothing was installed and nothing can be read.
    EXPECT_EQ(FileUtils::getInstance(), before);
    EXPECT_EQ(dynamic_cast<host::QzAssetFileUtils*>(before), nullptr);
    EXPECT_FALSE(host::hasAssetKey());
    // Stored names are derived from the key, so without one there is no name to give, and the
    // answer is empty.
    EXPECT_EQ(host::storedAssetName("main.js"), "");

    logs.clear();
    // Sixteen digits and a newline fit neither accepted form. The digits are easy to recognise, so
    // the last check of this test can tell whether the log repeats the file's content.
    writeFile(dir.path() + "bad.key", "0123456789abcdef\n");
    setenv("QZ_ASSET_KEY_FILE", (dir.path() + "bad.key").c_str(), 1);
    EXPECT_FALSE(host::installAssetFileUtils());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("neither 32 raw bytes nor 64 hexadecimal digits"), std::string::npos) << logs[0];
    EXPECT_EQ(logs[0].find("0123456789abcdef"), std::string::npos) << "key file content in the log";
}

TEST_F(AssetStoreTest, WrongKeyFindsNothing) {
    writeFile(dir.path() + "other.key", randomKey());
    setenv("QZ_ASSET_KEY_FILE", (dir.path() + "other.key").c_str(), 1);
    writeFile(root + "main.js", "DECOY");
    // Unlike a missing key, a well-formed wrong one loads, and the install fails only when main.js
    // cannot be read. The reads below show that the layer is then in place: the plain main.js is
    // ignored.
    EXPECT_FALSE(host::installAssetFileUtils());
    EXPECT_EQ(logs, std::vector<std::string>{"main.js cannot be read through the asset store"});
    // Under another key every stored name differs, so protected assets are simply absent.
    expectReadFails("src/app.js", Status::NotExists, "");
    expectReadFails("main.js", Status::NotExists, "");
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist("res/img/logo.png"));
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("notes.txt"), files["notes.txt"]);
}

TEST_F(AssetStoreTest, EmptyMainScriptStopsStartUp) {
    files["main.js"] = "";
    writeFile(source + "main.js", "");
    std::string out;
    // The store already holds a container for the former main.js, so without --force the writer
    // would refuse to replace it.
    ASSERT_EQ(runProgram({kTool, "--key-file", keyFile, "--force", source, root}, &out), 0) << out;
    EXPECT_FALSE(host::installAssetFileUtils());
    // An empty file still gets a full container, the 36 bytes of header with no ciphertext.
    // Start-up therefore fails because the script is empty, not because it is absent.
    EXPECT_EQ(FileUtils::getInstance()->getFileSize("main.js"), 36);
}

// The writer's own rules.
class AssetPackToolTest : public AssetStoreTest {
protected:
    // Runs the writer with the fixture's key; extra holds the remaining options and the two
    // folders, in order. The result is the exit code: 0 for success, 1 for refused or unusable
    // input, 2 for a wrong command line.
    int pack(std::vector<std::string> extra, std::string* out) {
        std::vector<std::string> args = {kTool, "--key-file", keyFile};
        args.insert(args.end(), extra.begin(), extra.end());
        return runProgram(args, out);
    }
    // Lists files in the root that carry the writer's temporary prefix. After a finished run there
    // must be none.
    std::vector<std::string> leftovers() {
        std::vector<std::string> found;
        for (const auto& e : hosttest::fs::recursive_directory_iterator(root))
            if (e.path().filename().string().rfind(".qz_asset_pack.", 0) == 0) found.push_back(e.path());
        return found;
    }
};

TEST_F(AssetPackToolTest, RerunIsANoOpAndChangesNeedForce) {
    std::string out;
    const std::string container = readFile(storedFile("src/app.js"));
    ASSERT_EQ(pack({source, root}, &out), 0) << out;
    EXPECT_NE(out.find("0 containers written, 0 files copied, " + std::to_string(files.size()) + " unchanged"),
              std::string::npos)
        << out;
    // Comparing the bytes shows that the container was left as it was, whatever the printed counts
    // say.
    EXPECT_EQ(readFile(storedFile("src/app.js")), container);

    // A changed protected file and a changed plain file: refused, nothing written at all.
    writeFile(source + "src/app.js", "var app = {v: 2};\n");
    writeFile(source + "notes.txt", "new notes");
    writeFile(source + "src/new.js", "brand new");
    // Both conflicts must be listed in one run, and src/new.js must not appear although nothing
    // stands in its way: the writer has to find the conflicts before it writes.
    EXPECT_EQ(pack({source, root}, &out), 1);
    EXPECT_NE(out.find("refusing to overwrite " + storedFile("src/app.js")), std::string::npos) << out;
    EXPECT_NE(out.find("refusing to overwrite " + root + "notes.txt"), std::string::npos) << out;
    EXPECT_EQ(readFile(storedFile("src/app.js")), container);
    EXPECT_EQ(readFile(root + "notes.txt"), files["notes.txt"]);
    EXPECT_FALSE(exists(storedFile("src/new.js")));

    ASSERT_EQ(pack({"--force", source, root}, &out), 0) << out;
    // The two containers are src/app.js and src/new.js, and the one copied file is notes.txt.
    EXPECT_NE(out.find("2 containers written, 1 files copied"), std::string::npos) << out;
    ASSERT_TRUE(host::installAssetFileUtils());
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("src/app.js"), "var app = {v: 2};\n");
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("src/new.js"), "brand new");
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("notes.txt"), "new notes");
    EXPECT_TRUE(leftovers().empty());

    // A container that no longer authenticates (another key, damage) is a difference too.
    std::string damaged = readFile(storedFile("main.js"));
    // The 15 bytes of main.js make a container of 51, so index 50 is its last byte. The source has
    // not changed, which leaves the damage as the one reason for the refusal below.
    damaged[50] ^= 1;
    writeFile(storedFile("main.js"), damaged);
    EXPECT_EQ(pack({source, root}, &out), 1);
    EXPECT_NE(out.find("refusing to overwrite " + storedFile("main.js")), std::string::npos) << out;
}

TEST_F(AssetPackToolTest, BadInputWritesNothing) {
    std::string out;
    // This folder is not created in advance. If it is still absent after a run, the writer refused
    // before it made any output.
    const std::string fresh = dir.path() + "fresh/";
    struct Case {
        std::string what;
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    // A protected source file over the container limit (sparse, so nothing big is written).
    std::string big = dir.path() + "bigsource/";
    // An ordinary file beside the oversized one, so that the folder has something valid to pack
    // and must still be refused as a whole.
    writeFile(big + "main.js", "x");
    writeFile(big + "res/huge.bin", "");
    ASSERT_EQ(truncate((big + "res/huge.bin").c_str(), static_cast<off_t>(assetstore::kMaxContentSize + 1)), 0);
    std::string slash = dir.path() + "slashsource/";
    // The literal stands for the file name a\b.js with a single backslash, which is an ordinary
    // character in a POSIX file name.
    writeFile(slash + "src/a\\b.js", "x");
    writeFile(dir.path() + "bad.key", "short");

    std::vector<Case> cases = {
        {"missing key file", {kTool, "--key-file", dir.path() + "none.key", source, fresh}, 1, "cannot open key file"},
        {"malformed key", {kTool, "--key-file", dir.path() + "bad.key", source, fresh}, 1, "neither 32 raw bytes"},
        {"no key option", {kTool, source, fresh}, 2, "usage:"},
        {"one folder only", {kTool, "--key-file", keyFile, source}, 2, "usage:"},
        {"unknown option", {kTool, "--key-file", keyFile, "--fast", source, fresh}, 2, "unknown option --fast"},
        {"source missing", {kTool, "--key-file", keyFile, dir.path() + "nope/", fresh}, 1, "not a folder"},
        {"oversized asset", {kTool, "--key-file", keyFile, big, fresh}, 1, "larger than the 128 MiB"},
        {"backslash in a name", {kTool, "--key-file", keyFile, slash, fresh}, 1, "backslash"},
        {"root inside source", {kTool, "--key-file", keyFile, source, source + "out/"}, 1, "inside SOURCE_DIR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(runProgram(c.args, &out), c.code) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_FALSE(exists(fresh));
        // Needed for the last case, whose output folder lies inside the source and not at fresh.
        EXPECT_FALSE(exists(source + "out/"));
    }
}

TEST_F(AssetPackToolTest, InterruptedWriteLeavesNoPartialContainer) {
    // A large asset keeps the writer busy long enough to be stopped while it writes.
    const std::string bigSource = dir.path() + "big/";
    const std::string bigRoot = dir.path() + "bigroot/";
    // 120 MiB is 125829120 bytes, below the 128 MiB limit, so the writer accepts the file and does
    // not stop at the size check.
    writeFile(bigSource + "res/large.bin", binaryBlob(120u << 20, 9));
    pid_t pid = fork();
    // The child does nothing but redirect its output and start the writer. If that fails it leaves
    // through _exit, so that the exit handlers of the copied test process do not run.
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(kTool.c_str(), kTool.c_str(), "--key-file", keyFile.c_str(), bigSource.c_str(), bigRoot.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    bool sawTemp = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!sawTemp && std::chrono::steady_clock::now() < deadline) {
        // The writer may not have created the folder yet and may rename or remove entries during
        // the walk. The overloads with an error code end this look quietly where the others would
        // throw, and the next round tries again.
        std::error_code ec;
        for (hosttest::fs::recursive_directory_iterator it(bigRoot, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename().string().rfind(".qz_asset_pack.", 0) == 0) sawTemp = true;
        // Collects the writer if it has already ended. Its pid is then no longer ours to use, and
        // -1 given to kill would mean every process that may be signalled, so the guard below
        // tests for a positive value.
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    bool interrupted = false;
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        // Waiting for the end comes before looking at the folder, because until then the writer
        // could still change it.
        waitpid(pid, &status, 0);
        // It may have ended by itself between the look and the signal (a busy machine).
        interrupted = WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
    }
    // The checks mean something only if a temporary file was seen and the signal really ended the
    // writer. Otherwise the timing did not work out, and the test is skipped, not failed.
    if (!sawTemp || !interrupted) GTEST_SKIP() << "the writer finished before it could be interrupted";
    const std::string stored = assetstore::mapToStoredPath(bigRoot + "res/large.bin", bigRoot, keyBytes());
    EXPECT_FALSE(exists(stored));
    // Only folders may remain, so this covers the temporary file as well as the container itself.
    for (const auto& e : hosttest::fs::recursive_directory_iterator(bigRoot))
        EXPECT_TRUE(e.is_directory()) << "left behind: " << e.path();
}

// The writer never stores the key: a file of the source folder that holds it, by its name or in its
// content, is refused with the reason, and nothing is written.
TEST_F(AssetPackToolTest, KeyFilesAreRefusedByNameOrContent) {
    const std::string hex = hosttest::hexOf(key);
    std::string upper = hex;
    // The conversion to unsigned char is required by toupper, which is undefined for negative
    // values other than EOF.
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    struct Case {
        std::string what, file, content, how;
    };
    // In the last case the digits start at 1048566, so 10 of the 64 lie before the 1 MiB mark and
    // 54 behind it. A search that looked at each piece alone would miss them. In the image case
    // the raw key starts at byte 5000.
    const std::vector<Case> cases = {
        {"named as the game's key", "asset.key", "not a key at all", "by its name"},
        {"named as the key file", "res/key.hex", "other text", "by its name"},
        {"hex digits in a script", "src/config.js", "var k = '" + hex + "';\n", "in its content"},
        {"upper-case hex in a plain file", "notes/key.txt", "KEY=" + upper + "\n", "in its content"},
        {"raw bytes inside an image", "res/img/blob.png", binaryBlob(5000, 7) + key + binaryBlob(300, 8),
         "in its content"},
        {"hex across two read pieces", "res/big/straddle.bin", std::string((1u << 20) - 10, 'x') + hex,
         "in its content"},
    };
    const std::string fresh = dir.path() + "fresh/";
    std::string out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(source + c.file, c.content);
        // Permission to install the key covers the writer's own asset.key and does not excuse a
        // copy of the key among the source files.
        EXPECT_EQ(pack({"--install-key", source, fresh}, &out), 1) << out;
        EXPECT_NE(out.find(c.file + ": it holds the asset key (" + c.how + ")"), std::string::npos) << out;
        EXPECT_NE(out.find("nothing written"), std::string::npos) << out;
        EXPECT_FALSE(exists(fresh));
        // Removed so that the next case is refused for its own file and not for this one.
        hosttest::fs::remove(source + c.file);
    }
    // The key file itself under another name (a hard link) is known as such.
    ASSERT_EQ(link(keyFile.c_str(), (source + "res/linked.bin").c_str()), 0);
    // The link's name is harmless but its content is the key in hexadecimal, so the content search
    // would match too. The reason expected shows that being the same file takes precedence.
    EXPECT_EQ(pack({source, fresh}, &out), 1) << out;
    EXPECT_NE(out.find("res/linked.bin: it holds the asset key (it is the key file)"), std::string::npos) << out;
    EXPECT_FALSE(exists(fresh));
    hosttest::fs::remove(source + "res/linked.bin");
    // Another key's digits are only text.
    writeFile(source + "src/other.js", "var k = '" + hosttest::hexOf(randomKey()) + "';\n");
    EXPECT_EQ(pack({source, fresh}, &out), 0) << out;
}

// The key reaches the resource root only when asked: asset.key, its owner's alone, which the game
// finds there without QZ_ASSET_KEY_FILE.
TEST_F(AssetPackToolTest, InstallKeyPlacesTheKeyBesideTheStore) {
    std::string out;
    // SetUp packed this root without the option, so the key must not be there yet.
    EXPECT_FALSE(exists(root + "asset.key")) << "written without --install-key";
    ASSERT_EQ(pack({"--install-key", source, root}, &out), 0) << out;
    EXPECT_NE(out.find("key installed as " + root + "asset.key"), std::string::npos) << out;
    struct stat st;
    ASSERT_EQ(stat((root + "asset.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(readFile(root + "asset.key"), hosttest::hexOf(key) + "\n");
    // Without the variable, the installed asset.key is the one place left from which the key can
    // come.
    unsetenv("QZ_ASSET_KEY_FILE");
    ASSERT_TRUE(host::installAssetFileUtils());
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("main.js"), files["main.js"]);

    ASSERT_EQ(pack({"--install-key", source, root}, &out), 0) << out;
    EXPECT_NE(out.find("key unchanged in " + root + "asset.key"), std::string::npos) << out;
    // Another key's store into the same root: the installed key is not replaced without --force.
    const std::string otherKey = dir.path() + "other.hex";
    writeFile(otherKey, hosttest::hexOf(randomKey()));
    EXPECT_EQ(runProgram({kTool, "--key-file", otherKey, "--install-key", source, root}, &out), 1) << out;
    EXPECT_NE(out.find("refusing to overwrite " + root + "asset.key (another key)"), std::string::npos) << out;
    // The refusal must leave the installed key as it was; another key in its place would make the
    // existing containers unreadable.
    EXPECT_EQ(readFile(root + "asset.key"), hosttest::hexOf(key) + "\n");
}

// A store that the key cannot open says why; a wrong key is told as an authentication failure.
TEST_F(AssetStoreTest, StoreProblemsAreExplained) {
    ASSERT_TRUE(host::installAssetFileUtils());
    EXPECT_EQ(host::describeStoreProblem(root), "");

    const std::string otherKey = dir.path() + "other.key";
    writeFile(otherKey, randomKey());
    setenv("QZ_ASSET_KEY_FILE", otherKey.c_str(), 1);
    // Under the other key main.js gets a different stored name, which does not exist. The text
    // still has to blame the key, because containers are present but none opens with it.
    EXPECT_FALSE(host::installAssetFileUtils());
    EXPECT_EQ(host::describeStoreProblem(root), "the asset store in " + root +
                                                    "data/ cannot be read with the asset key of " + otherKey +
                                                    ": authentication failed; the key may be wrong");

    setenv("QZ_ASSET_KEY_FILE", keyFile.c_str(), 1);
    const std::string mainContainer = storedFile("main.js");
    std::string bytes = readFile(mainContainer);
    // Index 40 is the fifth byte of ciphertext, behind the 36 of header. The container is found
    // under its right name and then fails its tag, so key and damage are both named as possible
    // causes.
    bytes[40] ^= 1;
    writeFile(mainContainer, bytes);
    EXPECT_FALSE(host::installAssetFileUtils());
    EXPECT_EQ(host::describeStoreProblem(root), "main.js fails authentication with the asset key of " + keyFile +
                                                    ": the key may be wrong, or the store is damaged");

    hosttest::fs::remove(mainContainer);
    EXPECT_FALSE(host::installAssetFileUtils());
    // The other containers still open with this key, so a missing main.js can be told apart from a
    // wrong key, although in both cases its stored file is not found.
    EXPECT_EQ(host::describeStoreProblem(root), "main.js is missing from the asset store in " + root + "data/");

    hosttest::fs::remove_all(root + "data");
    EXPECT_FALSE(host::installAssetFileUtils());
    EXPECT_EQ(host::describeStoreProblem(root), "no asset store: " + root + "data/ holds no containers");

    // With no key loaded the description stays empty even though the store is gone as well, so
    // that the cause already logged by the key loader is not followed by a misleading second one.
    host::clearAssetKey();
    EXPECT_EQ(host::describeStoreProblem(root), "") << "a missing key is told where it is loaded";
}

}  // namespace
