// Unit tests of the launcher's parts: paths, names, messages, digests, the host's environment and
// arguments, the ready marker, the instance lock, the icons and the process tree the watch follows.
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "launcher_icons.h"
#include "launcher_instance.h"
#include "launcher_messages.h"
#include "launcher_paths.h"
#include "launcher_process.h"
#include "launcher_timings.h"
#include "launcher_updater.h"

namespace fs = std::filesystem;
using namespace ostrel;

namespace {

// Scratch folder for one test, removed with all its content when the object goes out of scope.
// Tests declare it before the objects that work inside it. Locals are destroyed in reverse order,
// so a lock held in the folder is gone before the folder is.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X's in place, so the template has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/ostrel-unit-XXXXXX";
        path_ = ::mkdtemp(tmpl);
    }
    ~TempDir() {
        // The error_code overload reports a failed removal here instead of throwing; an exception
        // leaving a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    // The name may contain folders, which are created first. An existing file is truncated, so a
    // second call with the same name replaces its content.
    std::string file(const std::string& name, const std::string& content) const {
        const fs::path p = path_ / name;
        fs::create_directories(p.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the content is on
        // file before the path is returned.
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }

private:
    fs::path path_;
};

}  // namespace

// Pins the numbers themselves, so changing a wait fails here until the expected value is changed
// with it.
TEST(LauncherTimings, ShippedWaitsAreTheLongOnes) {
    EXPECT_EQ(kLauncherTimings.readyTimeoutMs, 60000);
    EXPECT_EQ(kLauncherTimings.readyPollMs, 100);
    EXPECT_EQ(kLauncherTimings.watchCycleMs, 500);
    EXPECT_EQ(kLauncherTimings.firstSightingMs, 60000);
    EXPECT_EQ(kLauncherTimings.goneMs, 15000);
    EXPECT_EQ(kLauncherTimings.hostWaitMs, 5000);
}

// The result is the text before the last slash, so "/a/b/" loses only its slash. A path without a
// slash and one directly under the root both give "", and a caller cannot tell them apart.
TEST(LauncherPaths, DirectoryPart) {
    const struct {
        const char* path;
        const char* dir;
    } cases[] = {
        {"/games/x/OstrelQuendal", "/games/x"},
        {"/OstrelQuendal", ""},  // the file system root gives no game folder
        {"OstrelQuendal", ""},
        {"", ""},
        {"/a/b/", "/a/b"},
    };
    for (const auto& c : cases) EXPECT_EQ(getDirectoryPart(c.path), c.dir) << c.path;
}

// Links are followed both at the end of a path and in its middle, and anything but a regular file
// gives "". Comparing with the unresolved path works only while the temporary folder itself is not
// reached through a link.
TEST(LauncherPaths, FinalPathOnlyForRegularFilesAtTheirOwnPlace) {
    TempDir tmp;
    const std::string real = tmp.file("real.bin", "x");
    fs::create_directory(tmp.path() / "folder");
    fs::create_symlink(real, tmp.path() / "link.bin");
    fs::create_directory_symlink(tmp.path() / "folder", tmp.path() / "folderlink");
    const std::string throughFolderLink = tmp.file("folder/inner.bin", "y");
    ::mkfifo((tmp.path() / "fifo").c_str(), 0600);

    EXPECT_EQ(getFinalPath(real), real);
    EXPECT_EQ(getFinalPath((tmp.path() / "link.bin").string()), real);
    EXPECT_EQ(getFinalPath((tmp.path() / "folderlink/inner.bin").string()), throughFolderLink);
    EXPECT_EQ(getFinalPath((tmp.path() / "folder").string()), "");
    EXPECT_EQ(getFinalPath((tmp.path() / "missing").string()), "");
    // A blocking open of a FIFO for reading waits for a writer, and none comes here, so such an
    // open would hang the test instead of failing it.
    EXPECT_EQ(getFinalPath((tmp.path() / "fifo").string()), "");
    EXPECT_EQ(getFinalPath(""), "");
}

TEST(LauncherPaths, LayoutCheck) {
    TempDir tmp;
    const std::string root = tmp.path().string();
    tmp.file("OstrelRuntime.bin", "r");
    tmp.file("bin/TorvikVelMarant", "g");
    const std::string own = tmp.file("OstrelQuendal", "l");
    EXPECT_TRUE(checkGameLayout(own, root));
    // The launcher itself in the runtime program's place.
    EXPECT_FALSE(checkGameLayout(root + "/OstrelRuntime.bin", root));
    fs::remove(tmp.path() / "bin/TorvikVelMarant");
    // The game's place is filled again, but through a link that leads back to the launcher, so a
    // check that only asks whether something is there would still pass.
    fs::create_symlink(tmp.path() / "OstrelQuendal", tmp.path() / "bin/TorvikVelMarant");
    EXPECT_FALSE(checkGameLayout(own, root));
    EXPECT_EQ(readyMarkerPath("/g", 42), "/g/pc-update/b10600/ready-42.txt");
}

TEST(LauncherInstance, NameIsFnv1aOfTheUtf16Units) {
    // Empty text takes no hashing step and leaves the FNV offset basis unchanged.
    EXPECT_EQ(fnv1a64Utf16(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(makeInstanceMutexName("abc"), "OstrelFarholdLauncher_e71fa2190541574b");
    // Case matters on Linux: these are two folders.
    EXPECT_NE(makeInstanceMutexName("ABC"), makeInstanceMutexName("abc"));

    // Non-ASCII text hashes its UTF-16 units, one step per unit (not per UTF-8 byte).
    auto manual = [](std::initializer_list<std::uint16_t> units) {
        // A second, independent computation: each whole 16-bit unit is XORed in at once, then
        // multiplied by the FNV prime. Unsigned overflow wraps modulo 2^64, which the hash relies
        // on.
        std::uint64_t h = 0xcbf29ce484222325ULL;
        for (auto u : units) h = (h ^ u) * 0x100000001b3ULL;
        return h;
    };
    // The eleven bytes hold nine units, as c3 b2 is U+00F2 and c6 a1 is U+01A1. When editing such
    // literals, note that a hex escape also swallows any hex digit that follows it.
    EXPECT_EQ(fnv1a64Utf16("/tr\xc3\xb2 ch\xc6\xa1i"), manual({'/', 't', 'r', 0x00F2, ' ', 'c', 'h', 0x01A1, 'i'}));
    // U+1F3AE less 0x10000 is 0xF3AE. Its upper ten bits, 0x3C, give D83C and its lower ten,
    // 0x3AE, give DFAE, so one character takes two hashing steps.
    EXPECT_EQ(fnv1a64Utf16("\xf0\x9f\x8e\xae"), manual({0xD83C, 0xDFAE}));  // outside the BMP
    // A byte that is not valid UTF-8 counts as a unit of its own value; it is neither dropped nor
    // turned into a replacement character.
    EXPECT_EQ(fnv1a64Utf16("a\xff"), manual({'a', 0xFF}));                  // not UTF-8
}

TEST(LauncherInstance, OneHolderPerGameRoot) {
    TempDir tmp;
    fs::create_directory(tmp.path() / "run");
    ::chmod((tmp.path() / "run").c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", (tmp.path() / "run").c_str(), 1);
    int err = 0;
    InstanceLock first, second, other;
    ASSERT_EQ(first.acquire("/games/one", err), InstanceLock::Result::Acquired) << err;
    EXPECT_EQ(fs::path(first.path()).parent_path(), tmp.path() / "run");
    struct stat st;
    ASSERT_EQ(::stat(first.path().c_str(), &st), 0);
    // The mask removes the file type bits, leaving the permissions: read and write for the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Both locks live in one process and must still exclude each other. A plain fcntl record lock
    // alone would not do that, because such locks never conflict within their own process.
    EXPECT_EQ(second.acquire("/games/one", err), InstanceLock::Result::AlreadyRunning);
    EXPECT_EQ(other.acquire("/games/two", err), InstanceLock::Result::Acquired);
    first.release();
    // Releasing frees the root while the first object still exists, and an object that was refused
    // once can try again.
    EXPECT_EQ(second.acquire("/games/one", err), InstanceLock::Result::Acquired);

    // A folder others may write to is not used; the private fallback is.
    ::chmod((tmp.path() / "run").c_str(), 0777);
    InstanceLock fallback;
    EXPECT_EQ(fallback.acquire("/games/three", err), InstanceLock::Result::Acquired);
    // The effective user id is part of the fallback's name, which keeps the folders of different
    // users apart.
    EXPECT_EQ(fs::path(fallback.path()).parent_path().string(), "/tmp/ostrel-quendal-" + std::to_string(::geteuid()));

    // Something in the lock file's place that cannot be opened is a failure with its errno.
    ::chmod((tmp.path() / "run").c_str(), 0700);
    // A directory under the exact lock file name makes opening it for writing fail with EISDIR.
    // This also pins the file name as the instance name plus ".lock"; with another name the lock
    // would be acquired.
    fs::create_directory(tmp.path() / "run" / (makeInstanceMutexName("/games/four") + ".lock"));
    InstanceLock broken;
    EXPECT_EQ(broken.acquire("/games/four", err), InstanceLock::Result::Failed);
    EXPECT_EQ(err, EISDIR);
    ::unsetenv("XDG_RUNTIME_DIR");
}

TEST(LauncherMessages, CodeLineOnlyWhenThereIsACode) {
    EXPECT_EQ(formatLauncherError(kMsgCannotStartGame, 0), "Không thể mở game.");
    EXPECT_EQ(formatLauncherError(kMsgCannotStartGame, 2), "Không thể mở game.\nMã lỗi: 2");
    // The largest 32-bit value must be printed unsigned; treated as a signed int it would come out
    // as -1.
    EXPECT_EQ(formatLauncherError(kMsgCannotOpenLauncher, 4294967295u),
              "Không thể mở bộ khởi chạy.\nMã lỗi: 4294967295");
}

TEST(LauncherUpdater, Sha256OfFiles) {
    TempDir tmp;
    EXPECT_EQ(computeFileSha256Hex(tmp.file("empty", "")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(computeFileSha256Hex(tmp.file("abc", "abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Larger than one read buffer.
    EXPECT_EQ(computeFileSha256Hex(tmp.file("million", std::string(1000000, 'a'))),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // Failure is an empty string, which differs from the digest of an empty file, so the two
    // cannot be confused.
    EXPECT_EQ(computeFileSha256Hex((tmp.path() / "missing").string()), "");
    // Linux lets a directory be opened read-only and fails only on the read. Taking that failure
    // for the end of the file would yield the digest of empty input.
    EXPECT_EQ(computeFileSha256Hex(tmp.path().string()), "");
    // A FIFO in a file's place neither hangs nor hashes.
    ::mkfifo((tmp.path() / "fifo").c_str(), 0600);
    EXPECT_EQ(computeFileSha256Hex((tmp.path() / "fifo").string()), "");
}

// Names are compared without regard to case. Everything starting with "NODE_" is dropped, while
// the OpenSSL and certificate names must match in full, so "OPENSSL_CONF_X" and "SSL_CERT" stay.
// Entries without "=" or starting with it pass through.
TEST(LauncherUpdater, EnvironmentFilter) {
    const char* entries[] = {"NODE_OPTIONS=--require x",
                             "node_path=/x",
                             "Ssl_Cert_Dir=/c",
                             "OPENSSL_CONF=/o",
                             "ssl_cert_file=/f",
                             "NODE_=1",
                             "NODE=keep",
                             "OPENSSL_CONF_X=keep",
                             "SSL_CERT=keep",
                             "XNODE_A=keep",
                             "=C:=keep",
                             "JUSTANAME",
                             "PATH=/usr/bin:/bin",
                             nullptr};
    // The cast only fits the char** form of an environment block. The strings are literals, so the
    // filter must not write to them.
    const std::vector<std::string> block = buildUpdaterEnvironment(const_cast<char**>(entries));
    // The comparison is by position, so the kept entries must also stay in their original order.
    const std::vector<std::string> expected = {"NODE=keep", "OPENSSL_CONF_X=keep", "SSL_CERT=keep",     "XNODE_A=keep",
                                               "=C:=keep",  "JUSTANAME",           "PATH=/usr/bin:/bin"};
    EXPECT_EQ(block, expected);

    const char* allDropped[] = {"NODE_OPTIONS=x", "SSL_CERT_DIR=y", nullptr};
    EXPECT_TRUE(buildUpdaterEnvironment(const_cast<char**>(allDropped)).empty());
}

TEST(LauncherUpdater, TokenAndArguments) {
    std::string a, b;
    ASSERT_TRUE(makeLaunchToken(a));
    ASSERT_TRUE(makeLaunchToken(b));
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Two tokens in a row must differ, which a constant or a fixed seed would break; a chance
    // match among 128 random bits is negligible.
    EXPECT_NE(a, b);

    // A root with spaces and quotes stays one argument.
    const std::string root = "/home/p/My \"Game\" Folder";
    // Each element is one argument as the program will see it, so the quotes in the root appear
    // unescaped.
    const std::vector<std::string> expected = {root + "/updater/OstrelUpdateHost",
                                               "--disable-proto=throw",
                                               "--no-addons",
                                               "--no-warnings",
                                               root + "/updater/worker.mjs",
                                               "--root",
                                               root,
                                               "--parent",
                                               "4321",
                                               "--launch-token",
                                               a,
                                               "--parent-pipe",
                                               "stdin-v1"};
    EXPECT_EQ(buildUpdaterArguments(root, 4321, a), expected);
    EXPECT_EQ(expectedReadyMarker(77, a), "77 " + a);
}

// Line ends after the marker are removed in any mix of CR and LF, but a space is not. With " \n"
// at the end the newline goes, the space stays and the comparison fails. Letter case in the token
// matters too.
TEST(LauncherUpdater, ReadyMarkerReading) {
    TempDir tmp;
    const std::string token = "0123456789abcdef0123456789abcdef";
    const std::string want = "77 " + token;
    const struct {
        std::string content;
        bool matches;
    } cases[] = {
        {want, true},
        {want + "\r\n", true},
        {want + "\n\n\n", true},
        {want + "\n\r\n\r", true},
        {want + " ", false},
        {want + " \n", false},
        {"77 0123456789ABCDEF0123456789ABCDEF", false},
        {"x" + want, false},
        {"78 " + token, false},
        {"", false},
    };
    for (const auto& c : cases) {
        const std::string path = tmp.file("marker", c.content);
        EXPECT_EQ(readReadyMarker(path) == want, c.matches) << c.content;
    }
    // Only the first 255 bytes count.
    const std::string longWant(255, '7');
    EXPECT_EQ(readReadyMarker(tmp.file("long", longWant + "tail")), longWant);
    // A missing file reads like an empty one, and neither can equal a marker, so polling needs no
    // separate existence check.
    EXPECT_EQ(readReadyMarker((tmp.path() / "none").string()), "");
}

TEST(LauncherIcons, FourImagesAsNetWmIcon) {
    const std::vector<IconImage> images = loadLauncherIcons();
    ASSERT_EQ(images.size(), 4u);
    const int sizes[] = {16, 32, 48, 256};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(images[i].width, sizes[i]);
        EXPECT_EQ(images[i].height, sizes[i]);
        ASSERT_EQ(images[i].argb.size(), static_cast<std::size_t>(sizes[i] * sizes[i]));
        // Transparent corners, opaque middle.
        EXPECT_EQ(images[i].argb.front() >> 24, 0u);
        // Pixels are stored row by row, so the middle is half the height times the width plus half
        // the width: 8 * 16 + 8 = 136 for the smallest image. The top byte of each pixel is its
        // alpha.
        EXPECT_EQ(images[i].argb[sizes[i] / 2 * sizes[i] + sizes[i] / 2] >> 24, 0xFFu);
    }
    // The elements are unsigned long because Xlib takes 32-bit property data as an array of longs,
    // even where a long has 64 bits. Each element still carries one 32-bit value.
    const std::vector<unsigned long> value = makeNetWmIcon(images);
    // Each of the four images adds its width and height before its pixels, which makes the 8 extra
    // elements.
    ASSERT_EQ(value.size(), 8u + 16 * 16 + 32 * 32 + 48 * 48 + 256 * 256);
    EXPECT_EQ(value[0], 16u);
    EXPECT_EQ(value[1], 16u);
    EXPECT_EQ(value[2], images[0].argb[0]);
    // The first image takes 2 + 256 elements, so the width of the second one stands at index 258.
    EXPECT_EQ(value[2 + 256], 32u);

    // The compiled-in images are the files beside the sources, decoded to the same pixels.
    std::ifstream in(std::string(OSTREL_ICON_DIR) + "/ostrel-48.png", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    IconImage fromFile;
    ASSERT_TRUE(decodePngIcon(reinterpret_cast<const unsigned char*>(png.data()), png.size(), fromFile));
    EXPECT_EQ(fromFile.argb, images[2].argb);

    IconImage bad;
    // Four bytes are shorter than the eight-byte PNG signature, so the decoder must also respect
    // the given size.
    const unsigned char notPng[] = {1, 2, 3, 4};
    EXPECT_FALSE(decodePngIcon(notPng, sizeof notPng, bad));
}

// ---------------------------------------------------------------------------------------------
// The process tree.

namespace {

// Polls for a minute at most.
bool eventually(const std::function<bool()>& condition) {
    // The deadline uses the monotonic clock, so setting the system time neither shortens nor
    // stretches it. The condition is tested before the deadline, hence at least once.
    const long long end = monotonicMs() + 60000;
    while (!condition()) {
        if (monotonicMs() > end) return false;
        usleep(10000);
    }
    return true;
}

// pause returns after a handled signal, hence the loop. A forked child must never return from
// here, or it would go on running the test program as a second copy.
[[noreturn]] void sleepUntilKilled() {
    for (;;) ::pause();
}

// A child that names itself and sleeps until killed.
pid_t sleepingChild(const char* name) {
    // The caller gets the pid at once, possibly before the child has renamed itself, so a test
    // that depends on the name has to wait for it. A failed fork gives -1.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_NAME, name, 0, 0, 0);
        sleepUntilKilled();
    }
    return pid;
}

// Waiting after the kill removes the zombie and its /proc entry. It works only for a direct child
// of the caller.
void endChild(pid_t pid) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// The kernel keeps at most 15 bytes of a name, so longer ones come back cut. A process that is
// gone gives an empty string.
std::string commOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

}  // namespace

TEST(LauncherProcess, ParentAndStateBehindANameWithParentheses) {
    // /proc/<pid>/stat puts the name in parentheses before the state and the parent. A parser
    // stopping at the first ")" would read state S and parent 1 out of this name; only the last
    // ")" ends it. Its 11 characters fit the kernel's limit.
    const char* name = ") S 1 (x) Z";
    const pid_t child = sleepingChild(name);
    ASSERT_GT(child, 0);
    // Until the rename the child still carries the test program's name, and the checks below would
    // not exercise the parsing.
    ASSERT_TRUE(eventually([&] { return commOf(child) == name; }));
    pid_t parent = 0;
    char state = 0;
    ASSERT_TRUE(readProcessParent(child, parent, state));
    EXPECT_EQ(parent, ::getpid());
    EXPECT_NE(state, 'Z');
    EXPECT_TRUE(descendsFrom(child, ::getpid(), -1));

    ::kill(child, SIGKILL);
    // A killed child stays a zombie until it is waited for, and its entry remains readable. An
    // ended process therefore shows first as state Z, and as a failed read only after waitpid.
    ASSERT_TRUE(eventually([&] { return readProcessParent(child, parent, state) && state == 'Z'; }));
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(readProcessParent(child, parent, state));
    EXPECT_FALSE(readProcessParent(0, parent, state));
}

TEST(LauncherProcess, DescendantsAndAdoptedOrphans) {
    const pid_t self = ::getpid();
    // A process counts as its own descendant.
    EXPECT_TRUE(descendsFrom(self, self, -1));
    EXPECT_FALSE(descendsFrom(::getppid(), self, -1));
    EXPECT_FALSE(descendsFrom(1, self, -1));

    // A grandchild below a child that stays: below the test, unless the walk has to pass the child.
    int ids[2];
    // Only the middle process learns the grandchild's pid, so it sends it through this pipe.
    ASSERT_EQ(::pipe(ids), 0);
    const pid_t middle = ::fork();
    if (middle == 0) {
        const pid_t below = sleepingChild("below");
        (void)!::write(ids[1], &below, sizeof below);
        sleepUntilKilled();
    }
    pid_t below = 0;
    // The read blocks until the pid has been written, so the grandchild exists before any of the
    // checks below.
    ASSERT_EQ(::read(ids[0], &below, sizeof below), static_cast<ssize_t>(sizeof below));
    EXPECT_TRUE(descendsFrom(below, self, -1));
    EXPECT_TRUE(descendsFrom(below, middle, -1));
    // The chain runs from below through middle to self. Naming middle as the third argument stops
    // the walk there, while -1 above excludes nobody.
    EXPECT_FALSE(descendsFrom(below, self, middle));
    EXPECT_FALSE(descendsFrom(middle, below, -1));

    // Once its parent has ended, an orphan comes to the process that adopts them, and stays its
    // descendant; when it ends, that process reaps it.
    ASSERT_TRUE(adoptOrphanedDescendants());
    endChild(middle);
    pid_t parent = 0;
    char state = 0;
    ASSERT_TRUE(eventually([&] { return readProcessParent(below, parent, state) && parent == self; }));
    EXPECT_TRUE(descendsFrom(below, self, -1));
    ::kill(below, SIGKILL);
    // The kill takes effect on its own time, so reaping is repeated on every turn. The read keeps
    // succeeding while the ended process is a zombie and fails only once it has been reaped.
    ASSERT_TRUE(eventually([&] {
        reapEndedChildren(-1);
        return !readProcessParent(below, parent, state);
    })) << "the adopted child was not reaped";
    ::close(ids[0]);
    ::close(ids[1]);
}
