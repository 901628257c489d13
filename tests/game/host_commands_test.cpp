// Saving the server address and the restart's argument vector.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "BootOptions.h"
#include "HostCommands.h"

namespace fs = std::filesystem;

namespace {

// A child that blocks ends by this alarm; long enough for a loaded machine (and the slower sanitizer
// build).
#ifdef GAME_TESTS_SANITIZED
constexpr unsigned kHangGuardSeconds = 180;
#else
constexpr unsigned kHangGuardSeconds = 60;
#endif

// A missing file gives an empty string rather than an error, so a comparison with the expected
// address simply fails. Binary mode keeps a stray line end visible.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so the template has to be a writable
        // array, not a string literal.
        char tmpl[] = "/tmp/game_commands.XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        // The closing slash matters: the tests form paths by plain concatenation, as in _dir +
        // "server.txt".
        _dir = std::string(tmpl) + "/";
        host::resetBootOptions();
        host::dataFolder = _dir;
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(_dir, ec);
        host::resetBootOptions();
    }
    std::string _dir;
};

TEST_F(CommandsTest, SavingAValidAddressWritesItAndMakesItTheAddress) {
    // All three sources hold different addresses, so the checks below show which one won.
    host::commandLineServer = "from.command:1";
    host::savedServer = "old.saved:2";
    host::scriptDefaultServer = "script.default:3";
    std::string normalized;
    // The blanks, scheme, slash and CR LF are dropped, and the https scheme supplies port 443
    // because the text names none.
    EXPECT_EQ(host::SaveServerResult::Saved, host::saveServerAddress("  https://play.example.com/\r\n", &normalized));
    EXPECT_EQ("play.example.com:443", normalized);
    EXPECT_EQ("play.example.com:443", readFile(_dir + "server.txt"));  // no line end
    EXPECT_EQ("play.example.com:443", host::savedServer);
    // A successful save also empties the command line address. The script default stays set, so
    // the two lookups below show that the saved address ranks before it.
    EXPECT_EQ("", host::commandLineServer);
    EXPECT_EQ("play.example.com:443", host::dialogServerAddress());
    EXPECT_EQ("play.example.com:443", host::bootServerAddress());

    // A shorter address replaces the whole file.
    EXPECT_EQ(host::SaveServerResult::Saved, host::saveServerAddress("a:1"));
    // Overwriting the 20 old bytes without truncating would leave "a:1y.example.com:443".
    EXPECT_EQ("a:1", readFile(_dir + "server.txt"));
}

TEST_F(CommandsTest, InvalidTextChangesNothing) {
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // closed before anything reads it.
    std::ofstream(_dir + "server.txt") << "kept.example:1";
    host::savedServer = "kept.example:1";
    host::commandLineServer = "cmd.example:2";
    for (const char* text : {"", "   ", "host/path", "a b", "xin chào", "http://"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(host::SaveServerResult::Invalid, host::saveServerAddress(text));
        EXPECT_EQ("kept.example:1", readFile(_dir + "server.txt"));
        EXPECT_EQ("kept.example:1", host::savedServer);
        EXPECT_EQ("cmd.example:2", host::commandLineServer);
    }
}

TEST_F(CommandsTest, AnUnwritableDataFolderChangesNothing) {
    host::dataFolder = _dir + "missing/folder/";
    host::commandLineServer = "cmd.example:2";
    EXPECT_EQ(host::SaveServerResult::CannotWrite, host::saveServerAddress("new.example:1"));
    EXPECT_EQ("", host::savedServer);
    EXPECT_EQ("cmd.example:2", host::commandLineServer);
    // A failed save must not create the missing parent folders either.
    EXPECT_FALSE(fs::exists(_dir + "missing"));
}

TEST_F(CommandsTest, AFullDiskIsAFailedWrite) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    host::dataFolder = _dir;
    // /dev/full can be opened but fails writes with ENOSPC. With buffered output such an error may
    // appear only at the flush or close.
    fs::create_symlink("/dev/full", _dir + "server.txt");
    EXPECT_EQ(host::SaveServerResult::CannotWrite, host::saveServerAddress("new.example:1"));
    EXPECT_EQ("", host::savedServer);
}

TEST_F(CommandsTest, AFifoAsServerTxtIsRefusedWithoutBlocking) {
    ASSERT_EQ(0, mkfifo((_dir + "server.txt").c_str(), 0600));
    // Opening a fifo for writing normally waits for a reader, and none exists here. The attempt
    // runs in a child so that a hang cannot stop the whole test program.
    pid_t pid = fork();
    if (pid == 0) {
        // SIGALRM kills a blocked child, so WIFEXITED is false below and the test fails instead of
        // waiting forever.
        alarm(kHangGuardSeconds);
        // savedServer has to be checked here, because the parent has its own copy of the globals
        // and would not see a change.
        bool ok = host::saveServerAddress("new.example:1") == host::SaveServerResult::CannotWrite &&
                  host::savedServer.empty();
        // _exit leaves without running the fixture's teardown or exit handlers, which belong to
        // the parent. The verdict travels back as the exit status.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Replacing the fifo with a regular file would also count as a failure.
    EXPECT_TRUE(fs::is_fifo(_dir + "server.txt"));
}

// A disk that fills up in the middle of the write (a file size limit has the same effect without
// privileges): the write fails and the old address stays whole, with no file left behind.
TEST_F(CommandsTest, ADiskFullMidWriteKeepsTheOldFile) {
    std::ofstream(_dir + "server.txt") << "kept.example:1";
    pid_t pid = fork();
    if (pid == 0) {
        alarm(kHangGuardSeconds);
        // Passing the size limit raises SIGXFSZ, which kills the process by default. Once it is
        // ignored, the write fails with EFBIG and the save can report it.
        signal(SIGXFSZ, SIG_IGN);
        // The new address has 23 bytes, so at most its first 4 fit. The limit applies to the whole
        // process and is therefore set only in the child.
        struct rlimit limit = {4, 4};
        setrlimit(RLIMIT_FSIZE, &limit);
        bool ok = host::saveServerAddress("a.much.longer.example:1") == host::SaveServerResult::CannotWrite &&
                  host::savedServer.empty();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ("kept.example:1", readFile(_dir + "server.txt"));
    size_t files = 0;
    // Each comparison adds 1 for a name other than server.txt, so a leftover temporary file makes
    // the count nonzero.
    for (const auto& e : fs::directory_iterator(_dir)) files += e.path().filename() != "server.txt";
    EXPECT_EQ(0u, files);
}

TEST(RestartArguments, CarryProfileLogAndConsoleButNeverTheServer) {
    struct Case {
        const char* name;
        std::string profile;
        bool log;
        std::string logPath;
        bool console;
        std::vector<std::string> expected;
    };
    // The expected vectors fix the order as well: program, profile, log, console. A log path with
    // blanks stays one unquoted element, since each element is one argument.
    const Case cases[] = {
        {"nothing", "", false, "", false, {"/g/TorvikVelMarant"}},
        {"profile", "alt.1", false, "", false, {"/g/TorvikVelMarant", "--profile=alt.1"}},
        {"default log", "", true, "", false, {"/g/TorvikVelMarant", "--log"}},
        {"log path with blanks",
         "p",
         true,
         "/tmp/my logs/game log.txt",
         true,
         {"/g/TorvikVelMarant", "--profile=p", "--log=/tmp/my logs/game log.txt", "--console"}},
        {"console only", "", false, "", true, {"/g/TorvikVelMarant", "--console"}},
        // A path given with logging off (cannot come from the options) is not passed on.
        {"path without log", "", false, "x.log", false, {"/g/TorvikVelMarant"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::resetBootOptions();
        // Set in every case, so a server address leaking into the arguments would show up as an
        // extra element.
        host::commandLineServer = "server.example:1";
        host::profileName = c.profile;
        host::logEnabled = c.log;
        host::logFilePath = c.logPath;
        host::consoleEnabled = c.console;
        EXPECT_EQ(c.expected, host::restartArguments("/g/TorvikVelMarant"));
    }
    // These tests have no fixture, so the globals are reset by hand for whichever test runs next.
    host::resetBootOptions();
}

TEST(RestartArguments, ProgramPathIsThisProgram) {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
    ASSERT_GT(n, 0);
    // readlink adds no terminating zero, so the string is built from the returned length.
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), host::programPath());
}

TEST(DialogTexts, TheExampleIsAnAcceptedSecureAddress) {
    // The example must itself be an address the dialog accepts, with the secure port.
    const std::string invalid = host::kInvalidAddressMessage;
    const std::string prefix = "Địa chỉ không hợp lệ. Ví dụ: ";
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    ASSERT_EQ(0u, invalid.rfind(prefix, 0));
    const std::string example = invalid.substr(prefix.size());
    // Normalizing must return the example unchanged, which means it is already in the form that
    // gets saved.
    EXPECT_EQ(example, host::normalizeServerAddress(example));
    EXPECT_EQ(":443", example.substr(example.size() - 4));
}

}  // namespace
