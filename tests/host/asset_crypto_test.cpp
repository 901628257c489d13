// Cryptography, key files and naming rules of the protected asset store.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "AssetCrypto.h"
#include "AssetPaths.h"
#include "host_test_util.h"

using namespace assetstore;
using hosttest::fromHex;
using hosttest::hexOf;

namespace {

// Views the string's bytes in place without copying, so the pointer is good only while the string
// lives and is not changed.
const uint8_t* u8(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Bytes 0 to 31 in order. The key is fixed so that stored names can be compared with constants,
// and it starts with a zero byte, so its length has to travel with it rather than be found by a
// terminator.
std::string testKey() {
    std::string k;
    for (int i = 0; i < 32; ++i) k.push_back(static_cast<char>(i));
    return k;
}

}  // namespace

// Both keys are shorter than SHA-256's 64-byte block, so they are padded rather than hashed first.
TEST(AssetCryptoKnownAnswers, HmacSha256Rfc4231) {
    struct Case {
        std::string key, data, mac;
    } cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
    };
    for (const auto& c : cases) {
        uint8_t out[32];
        // An assertion rather than an expectation, because out is uninitialised and must not be
        // compared if the call fails.
        ASSERT_TRUE(hmacSha256(u8(c.key), c.key.size(), u8(c.data), c.data.size(), out));
        EXPECT_EQ(hexOf(std::string(reinterpret_cast<char*>(out), 32)), c.mac) << c.data;
    }
}

TEST(AssetCryptoKnownAnswers, Aes256GcmNistVectors) {
    // The 256-bit cases of the GCM submission's test set (empty input, one zero block, with AAD).
    struct Case {
        // All fields are hex text, decoded in the loop; the results are turned back into hex so
        // that a mismatch prints readably.
        const char *key, *iv, *aad, *plain, *cipher, *tag;
    } cases[] = {
        {"0000000000000000000000000000000000000000000000000000000000000000", "000000000000000000000000", "", "", "",
         "530f8afbc74536b9a963b4f1c4cb738b"},
        {"0000000000000000000000000000000000000000000000000000000000000000", "000000000000000000000000", "",
         "00000000000000000000000000000000", "cea7403d4d606b6e074ec5d3baf39d18", "d0d1c8a799996bf0265b98b5d48ab919"},
        {"feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308", "cafebabefacedbaddecaf888",
         "feedfacedeadbeeffeedfacedeadbeefabaddad2",
         "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525b16aedf5a"
         "a0de657ba637b39",
         "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b1056828838c5f61e639"
         "3ba7a0abcc9f662",
         "76fc6ece0f4e1768cddf8853bb2d551b"},
    };
    for (const auto& c : cases) {
        std::string key = fromHex(c.key), iv = fromHex(c.iv), aad = fromHex(c.aad), plain = fromHex(c.plain);
        // GCM does not pad, so the ciphertext is exactly as long as the plaintext; the tag is a
        // separate 16 bytes.
        std::string cipher(plain.size(), '\0'), tag(16, '\0');
        // Taking &cipher[0] is valid even for the empty case, where it points at the string's
        // terminator.
        ASSERT_TRUE(gcmEncrypt(u8(key), u8(iv), u8(aad), aad.size(), u8(plain), plain.size(),
                               reinterpret_cast<uint8_t*>(&cipher[0]), reinterpret_cast<uint8_t*>(&tag[0])));
        EXPECT_EQ(hexOf(cipher), c.cipher);
        EXPECT_EQ(hexOf(tag), c.tag);

        std::string back(cipher.size(), '\0');
        ASSERT_TRUE(gcmDecrypt(u8(key), u8(iv), u8(aad), aad.size(), u8(cipher), cipher.size(), u8(tag),
                               reinterpret_cast<uint8_t*>(&back[0])));
        EXPECT_EQ(back, plain);
        // One flipped bit in the tag, with key, nonce, additional data and ciphertext unchanged,
        // must be enough for decryption to fail.
        tag[0] ^= 1;
        EXPECT_FALSE(gcmDecrypt(u8(key), u8(iv), u8(aad), aad.size(), u8(cipher), cipher.size(), u8(tag),
                                reinterpret_cast<uint8_t*>(&back[0])));
    }
}

TEST(AssetContainer, LayoutAndRoundTrip) {
    const std::string key = testKey();
    const std::string name = storedAssetName("src/app.js", u8(key));
    // Covers no content, a single byte, one byte below 4096, and a size above 65536.
    for (size_t size : {size_t(0), size_t(1), size_t(4095), size_t(70000)}) {
        std::string plain(size, '\0');
        // Since 7 is odd, the pattern runs through all 256 byte values before it repeats (3, 10,
        // 17 and on), so zero bytes and bytes above 127 occur in the longer contents.
        for (size_t i = 0; i < size; ++i) plain[i] = static_cast<char>(i * 7 + 3);
        std::vector<uint8_t> container, out;
        ASSERT_TRUE(encryptAssetContainer(u8(plain), plain.size(), u8(key), name, &container));
        // The header takes 36 bytes, 8 of magic, 12 of nonce and 16 of tag, so 4095 bytes of
        // content make a container of 4131.
        ASSERT_EQ(container.size(), size + 36);
        EXPECT_EQ(std::string(container.begin(), container.begin() + 8), "QZASSET1");
        // The layout is magic, nonce, tag, ciphertext: decrypting by hand from those offsets must work.
        std::string manual(size, '\0');
        // The nonce starts at 8, the tag at 20 and the ciphertext at 36. The stored name is the
        // additional data, which ties a container to the name it is kept under.
        EXPECT_TRUE(gcmDecrypt(u8(key), container.data() + 8, u8(name), name.size(), container.data() + 36, size,
                               container.data() + 20, reinterpret_cast<uint8_t*>(&manual[0])));
        EXPECT_EQ(manual, plain);
        ASSERT_TRUE(decryptAssetContainer(container, u8(key), name, &out));
        EXPECT_EQ(std::string(out.begin(), out.end()), plain);
    }
    // Two containers of the same content differ: every one has a fresh nonce.
    std::vector<uint8_t> a, b;
    // The name doubles as content here. Content, key and name are the same in both calls, so only
    // the nonce can make the containers differ.
    encryptAssetContainer(u8(name), name.size(), u8(key), name, &a);
    encryptAssetContainer(u8(name), name.size(), u8(key), name, &b);
    EXPECT_NE(a, b);
}

TEST(AssetContainer, RejectsDamagedOrForeignContainers) {
    const std::string key = testKey();
    const std::string name = storedAssetName("res/a.png", u8(key));
    const std::string plain = "some image bytes, long enough to have a body";
    std::vector<uint8_t> good;
    ASSERT_TRUE(encryptAssetContainer(u8(plain), plain.size(), u8(key), name, &good));

    std::string otherKey = key;
    // Changes a single bit in the last byte, 0x1f to 0x5f, so a key that is compared or used only
    // in part would show up.
    otherKey[31] ^= 0x40;
    // Key and additional data are kept per case so that a case can vary one input and leave the
    // others as they were when the container was made.
    struct Case {
        const char* what;
        std::vector<uint8_t> container;
        std::string key, aad;
    };
    std::vector<Case> cases;
    // The offsets are the first and last byte of each part: magic 0 to 7, nonce 8 to 19, tag 20 to
    // 35, and ciphertext from 36 to the end.
    for (size_t offset :
         {size_t(0), size_t(7), size_t(8), size_t(19), size_t(20), size_t(35), size_t(36), good.size() - 1}) {
        Case c{"flipped byte", good, key, name};
        // Works on the copy held by the case, so good stays intact for the cases that follow.
        c.container[offset] ^= 0x01;
        cases.push_back(c);
    }
    // The container itself is undamaged; moving it to another asset's name must make it
    // unreadable.
    cases.push_back({"other stored name", good, key, storedAssetName("res/b.png", u8(key))});
    cases.push_back({"other key", good, otherKey, name});
    // 35 bytes is one short of the 36-byte header, the longest input that cannot hold even an
    // empty asset.
    cases.push_back({"shorter than a header", std::vector<uint8_t>(good.begin(), good.begin() + 35), key, name});
    cases.push_back({"empty", {}, key, name});
    // Here the header is whole and only the ciphertext is cut, so the shortened content no longer
    // matches the tag.
    cases.push_back({"last byte missing", std::vector<uint8_t>(good.begin(), good.end() - 1), key, name});
    cases.push_back({"additional data over 4096", good, key, std::string(4097, 'x')});

    for (const Case& c : cases) {
        // Filled beforehand so the check below proves that a refusal clears the output, leaving no
        // old or half-decrypted bytes for a caller to use.
        std::vector<uint8_t> out = {1, 2, 3};
        EXPECT_FALSE(decryptAssetContainer(c.container, u8(c.key), c.aad, &out)) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

TEST(AssetContainer, EmptyContentIsAValidContainer) {
    const std::string key = testKey();
    const std::string name = storedAssetName("res/empty.txt", u8(key));
    // The old byte in out must be gone afterwards: a successful decryption replaces the contents,
    // even with nothing.
    std::vector<uint8_t> container, out = {9};
    // A null pointer is accepted together with a length of 0, and the result is the header alone.
    ASSERT_TRUE(encryptAssetContainer(nullptr, 0, u8(key), name, &container));
    EXPECT_EQ(container.size(), 36u);
    EXPECT_TRUE(decryptAssetContainer(container, u8(key), name, &out));
    EXPECT_TRUE(out.empty());
}

TEST(AssetKeyFile, AcceptsRawAndHexKeysOnly) {
    // Every accepted spelling below stands for this one key, so the loop can compare them all with
    // raw.
    const std::string raw = testKey();
    const std::string hex = hexOf(raw);
    std::string upper = hex;
    for (char& c : upper) c = static_cast<char>(toupper(c));
    // Length and form decide together. Blanks and line ends around hex digits are ignored, but a
    // line end after 32 raw bytes makes 33 and is refused. Hex of half the length is refused too,
    // although its 32 characters would fit the size of a raw key.
    struct Case {
        const char* what;
        std::string text;
        bool ok;
    } cases[] = {
        {"32 raw bytes", raw, true},
        {"64 hex digits", hex, true},
        {"upper-case hex", upper, true},
        {"hex with a line end", hex + "\n", true},
        {"hex with blanks around", "  " + hex + "\r\n", true},
        {"63 hex digits", hex.substr(1), false},
        {"65 hex digits", hex + "a", false},
        {"a non-hex digit", hex.substr(0, 63) + "g", false},
        {"a blank inside", hex.substr(0, 32) + " " + hex.substr(32), false},
        {"31 raw bytes", raw.substr(1), false},
        {"33 raw bytes", raw + "\n", false},
        {"32 hex digits (a 128-bit key)", hex.substr(0, 32), false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        uint8_t key[32] = {};
        EXPECT_EQ(parseKeyText(c.text, key), c.ok) << c.what;
        // The key is looked at only after an accepted text; what a refused one leaves in it is not
        // tested.
        if (c.ok) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(key), 32), raw) << c.what;
        }
    }
}

TEST(AssetKeyFile, LoadReportsWhatIsWrong) {
    hosttest::TempDir dir;
    uint8_t key[32];
    std::string error;
    EXPECT_FALSE(loadKeyFile(dir.path() + "missing.key", key, &error));
    // The full path must be part of the message, so a user can tell which file was looked for.
    EXPECT_NE(error.find("cannot open key file " + dir.path() + "missing.key"), std::string::npos) << error;

    hosttest::writeFile(dir.path() + "bad.key", "not a key\n");
    EXPECT_FALSE(loadKeyFile(dir.path() + "bad.key", key, &error));
    EXPECT_NE(error.find("neither 32 raw bytes nor 64 hexadecimal digits"), std::string::npos) << error;

    // An oversized file gets its own message instead of the one about the key's form.
    hosttest::writeFile(dir.path() + "big.key", std::string(10000, 'a'));
    EXPECT_FALSE(loadKeyFile(dir.path() + "big.key", key, &error));
    EXPECT_NE(error.find("too long"), std::string::npos) << error;

    // The path is the temporary folder itself: it exists, but it is not a file.
    EXPECT_FALSE(loadKeyFile(dir.path(), key, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;

    // A FIFO (nobody writing to it) and devices are refused at once, never waited on.
    ASSERT_EQ(mkfifo((dir.path() + "fifo.key").c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer comes, so the attempt runs in a
    // child process where a hang cannot stop the whole test run.
    pid_t pid = fork();
    if (pid == 0) {
        // If the load does block, the alarm's signal ends the child after ten seconds.
        alarm(10);
        std::string e;
        // The result goes out as the exit code, since a failed expectation recorded in the child
        // would not reach the parent.
        bool ok = !loadKeyFile(dir.path() + "fifo.key", key, &e) && e.find("not a regular file") != std::string::npos;
        // _exit skips the exit handlers and buffered output that the child inherited from the test
        // program.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by the alarm did not exit normally, so WIFEXITED is false and a timeout
    // counts as a failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // These can be opened and would supply bytes without end, so they must be refused by their
    // kind and not by reading them.
    for (const char* device : {"/dev/zero", "/dev/full"}) {
        EXPECT_FALSE(loadKeyFile(device, key, &error));
        EXPECT_NE(error.find("key file " + std::string(device) + " is not a regular file"), std::string::npos) << error;
    }
    // A link to a good key is a good key.
    hosttest::writeFile(dir.path() + "real.key", hexOf(testKey()));
    ASSERT_EQ(symlink((dir.path() + "real.key").c_str(), (dir.path() + "link.key").c_str()), 0);
    EXPECT_TRUE(loadKeyFile(dir.path() + "link.key", key, &error)) << error;

    hosttest::writeFile(dir.path() + "good.key", hexOf(testKey()) + "\n");
    ASSERT_TRUE(loadKeyFile(dir.path() + "good.key", key, &error));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(key), 32), testKey());
}

TEST(AssetPaths, LogicalPath) {
    // The root is cut off when the path begins with it; the logical path then starts at the first
    // folder named exactly src, res or script. With no such folder only the file name is left, so
    // srcx/a.js becomes a.js. In a/script/b/res/c.js the first marker wins and gives
    // script/b/res/c.js. Backslashes count as slashes.
    struct Case {
        const char *full, *root, *logical;
    } cases[] = {
        {"/game/Resources/src/app.js", "/game/Resources/", "src/app.js"},
        {"/game/Resources/main.js", "/game/Resources/", "main.js"},
        {"/game/Resources/res/img/a.png", "/game/Resources/", "res/img/a.png"},
        {"/mods/res/a.png", "/game/Resources/", "res/a.png"},
        {"/game/Resources/readme.txt", "/game/Resources/", "readme.txt"},
        {"/game/Resources/lib/src/x.js", "/game/Resources/", "src/x.js"},
        {"/game/Resources/a/script/b/res/c.js", "/game/Resources/", "script/b/res/c.js"},
        {"/game/Resources/srcx/a.js", "/game/Resources/", "a.js"},
        {"C:\\Game\\Resources\\src\\app.js", "C:/Game/Resources/", "src/app.js"},
        {"/x/res/y", "", "res/y"},
        {"src/app.js", "", "src/app.js"},
        {"/game/Resources/res", "/game/Resources/", "res"},
        {"", "/game/Resources/", ""},
        // The root is only cut when it is a prefix: the marker rule then applies to the whole path.
        {"/other/src/Resources/main.js", "/game/Resources/", "src/Resources/main.js"},
    };
    for (const auto& c : cases) EXPECT_EQ(logicalAssetPath(c.full, c.root), c.logical) << c.full;
}

TEST(AssetPaths, ProtectionRule) {
    // Names are matched by exact case: Project.json is not project.json, and x.JS lacks the .js
    // ending, while Main.js is protected by its ending. The two exempt files under res/ must match
    // in full, so adding .bak or writing the font in lower case makes them protected again. A bare
    // src with nothing below it is no asset.
    struct Case {
        const char* logical;
        bool protectedAsset;
    } cases[] = {
        {"res/project.manifest", false},
        {"res/font/UTM Cafeta.ttf", false},
        {"main.js", true},
        {"project.json", true},
        {"src/a.txt", true},
        {"res/a.png", true},
        {"script/jsb_boot.js", true},
        {"other.js", true},
        {"other.jsc", true},
        {"readme.txt", false},
        {"res/project.manifest.bak", true},
        {"res/font/utm cafeta.ttf", true},
        {"Main.js", true},
        {"Project.json", false},
        {"x.JS", false},
        {"project.json.txt", false},
        {"src", false},
        {"", false},
        {"settings.json", false},
        {"a.js.map", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isProtectedAsset(c.logical), c.protectedAsset) << c.logical;
}

TEST(AssetPaths, StoredNameMatchesIndependentHmac) {
    const std::string key = testKey();
    // Computed with Python's hmac module over b"QZPATH1:" + path.
    EXPECT_EQ(storedAssetName("src/app.js", u8(key)),
              "data/eb122203879ece393588babd3b888e1260e6daddc0aae3a97166ed131918047a.bin");
    EXPECT_EQ(storedAssetName("main.js", u8(key)),
              "data/9b602ee5da578d1c7c09f17a5720b08500e8c289702cefb94bb0a18a71f42680.bin");
    std::string name = storedAssetName("res/some long/path with ünïcode.png", u8(key));
    // 5 characters of "data/", 64 hex digits and 4 of ".bin" make 73, whatever the length or
    // alphabet of the logical path.
    ASSERT_EQ(name.size(), 73u);
    // The search starts after "data/"; the first character that is no lower-case hex digit must be
    // the dot at 5 + 64 = 69.
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 5), 69u);
}

TEST(AssetPaths, StoredPath) {
    const std::string key = testKey();
    const std::string app = storedAssetName("src/app.js", u8(key));
    const std::string main = storedAssetName("main.js", u8(key));
    const std::string root = "/game/Resources/";
    EXPECT_EQ(mapToStoredPath(root + "src/app.js", root, u8(key)), root + app);
    EXPECT_EQ(mapToStoredPath(root + "main.js", root, u8(key)), root + main);
    // Only the logical part is replaced and the folder before it stays, so hd/src/app.js shares
    // its stored name with src/app.js but lives under hd/.
    EXPECT_EQ(mapToStoredPath(root + "hd/src/app.js", root, u8(key)), root + "hd/" + app);
    // The same holds outside the root: what comes before the marker folder is kept.
    EXPECT_EQ(mapToStoredPath("/mods/pack/src/app.js", root, u8(key)), "/mods/pack/" + app);
    EXPECT_EQ(mapToStoredPath(root + "readme.txt", root, u8(key)), root + "readme.txt");
    // An unprotected path keeps its name, yet its backslashes still come back as slashes.
    EXPECT_EQ(mapToStoredPath("\\game\\Resources\\notes.txt", root, u8(key)), root + "notes.txt");
    EXPECT_EQ(mapToStoredPath(root + "res/project.manifest", root, u8(key)), root + "res/project.manifest");
}
