// Boot options: command line, environment, data folder, server.txt, resource root and log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BootOptions.h"
#include "base/Log.h"
#include "host_test_util.h"
#include "platform/FileUtils.h"

using hosttest::readFile;
using hosttest::writeFile;
using hosttest::fs::exists;
using hosttest::fs::is_directory;

namespace {

using Env = std::map<std::string, std::optional<std::string>>;

// Boot options live in host:: globals and in the process environment, so each test starts with
// both cleared and the user's folders pointed into a temporary folder. The real environment comes
// back in TearDown. Anything that redirects the standard streams has to go through inChild, or the
// test runner's own output would be redirected too.
class BootTest : public ::testing::Test {
protected:
    hosttest::TempDir dir;
    // A nullopt marks a variable that was not set at all, so that TearDown can remove it again
    // instead of leaving an empty value behind.
    std::map<std::string, std::optional<std::string>> saved;

    void SetUp() override {
        for (const char* name : {"QZ_SERVER", "QZ_PC_LOG", "XDG_DATA_HOME", "HOME"}) {
            const char* v = getenv(name);
            // The value is copied into a string before the unsetenv below, because a pointer from
            // getenv need not stay valid once the environment changes.
            saved[name] = v ? std::optional<std::string>(v) : std::nullopt;
            unsetenv(name);
        }
        setenv("XDG_DATA_HOME", (dir.path() + "xdg").c_str(), 1);
        setenv("HOME", (dir.path() + "home").c_str(), 1);
        host::resetBootOptions();
    }
    void TearDown() override {
        for (const auto& s : saved) {
            if (s.second)
                setenv(s.first.c_str(), s.second->c_str(), 1);
            else
                unsetenv(s.first.c_str());
        }
        // Parsed options, and the paths set on the shared FileUtils instance, would otherwise
        // carry over into the next test.
        host::resetBootOptions();
        engine::FileUtils::destroyInstance();
    }
    // Changes only the variables named in env: a value sets one, a nullopt removes it. Variables
    // from an earlier case stay as they were, so loops over cases must reset them first.
    void setEnv(const Env& env) {
        for (const auto& e : env) {
            if (e.second)
                setenv(e.first.c_str(), e.second->c_str(), 1);
            else
                unsetenv(e.first.c_str());
        }
    }
    // The data folder when no profile is chosen. It matches the XDG_DATA_HOME from SetUp and is
    // wrong once a test changes that variable.
    std::string base() { return dir.path() + "xdg/TorvikVelMarant/"; }

    // Runs f in a child process (for anything that touches the standard streams); returns its exit code.
    static int inChild(const std::function<int()>& f) {
        // The child gets a copy of unwritten stdio buffers. Without these flushes it could write
        // the parent's pending text a second time, into the very file a test compares.
        fflush(stdout);
        fflush(stderr);
        pid_t pid = fork();
        // The child ends here and never runs the rest of the test or the fixture's clean-up, which
        // would delete the folder under the parent. _exit does not flush stdio, so f must flush
        // what it prints.
        if (pid == 0) _exit(f());
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal, such as the alarm in the special files test, gives -1, which
        // no normal exit code can equal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static int parseInChild(std::vector<std::string> args) {
        // The program name takes argv[0]. It is inserted before any pointer is taken, since a
        // later insertion could move the strings and leave argv dangling.
        args.insert(args.begin(), "TorvikVelMarant");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        host::parseBootOptions(static_cast<int>(args.size()), argv.data());
        // The two streams alternate on purpose. stderr is unbuffered, so "err 1" lands between the
        // "out" lines only if stdout is written out line by line; a fully buffered stdout would
        // put both "out" lines last.
        printf("out 1\n");
        fprintf(stderr, "err 1\n");
        printf("out 2\n");
        engine::log("engine line");
        fflush(stdout);
        return 0;
    }
};

TEST(ServerAddress, Normalisation) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {" \t\r\n ", ""},
        {"10.0.0.5:7000", "10.0.0.5:7000"},
        {"  https://game.example.com/  ", "game.example.com:443"},
        {"https://game.example.com", "game.example.com:443"},
        {"https://game.example.com:8443/", "game.example.com:8443"},
        {"http://10.0.0.5:8080", "10.0.0.5:8080"},
        {"http://host", "host"},
        {"wss://host", "host"},
        {"HTTPS://host", "host"},
        {"xhttps://host", "host"},
        {"://host", "host"},
        {"https://", ""},
        {"https:///", ""},
        {"host///", "host"},
        {"host/path", ""},
        {"https://host/path/", ""},
        {"a b", ""},
        {"h\xc3\xa9te", ""},
        {"host\n", "host"},
        {"\thost:1 \r\n", "host:1"},
        {"my-host_01.local:9", "my-host_01.local:9"},
        {"h:p:q", "h:p:q"},
        {"https://a:b", "a:b"},
        {"host\"x", ""},
        {"host\\x", ""},
        {std::string("ho\0st", 5), ""},
    };
    // The quotes in the failure message make inputs of blanks alone visible.
    for (const auto& c : cases) EXPECT_EQ(host::normalizeServerAddress(c.in), c.out) << '"' << c.in << '"';
}

// Characters outside letters, digits, '.', '-' and '_' are dropped, not replaced. The test for "."
// and ".." has to follow that step: "/../" shrinks to ".." and only then is emptied, so a profile
// cannot name a parent folder. Dots beside other characters stay, as in "....x".
TEST(ProfileName, Sanitising) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"dev", "dev"},
        {"a/b c", "abc"},
        {"Test.1-x_Y", "Test.1-x_Y"},
        {"..\\..\\x", "....x"},
        {"h\xc3\xa9", "h"},
        {"", ""},
        {".", ""},
        {"..", ""},
        {"/../", ""},
        {"a..b", "a..b"},
    };
    for (const auto& c : cases) EXPECT_EQ(host::sanitizeProfileName(c.in), c.out) << c.in;
}

// The environment fills a server slot that the command line left empty. The last --server counts
// even when it is bad: "--server=a:1 --server=bad x" empties the slot, and QZ_SERVER "env:3" then
// wins over a:1. Environment values of 254 bytes are taken and those of 255 ignored. QZ_PC_LOG
// switches the log on when its first character is '1', so "10" does and " 1" does not.
TEST_F(BootTest, CommandLineAndEnvironment) {
    const std::nullopt_t unset = std::nullopt;
    struct Case {
        std::vector<std::string> args;
        Env env;
        std::string server, profile;
        bool log;
        std::string logPath;
        bool console;
    } cases[] = {
        {{}, {}, "", "", false, "", false},
        {{"--server=1.2.3.4:5"}, {}, "1.2.3.4:5", "", false, "", false},
        {{"--server=https://play.example.com/"}, {}, "play.example.com:443", "", false, "", false},
        {{"--server="}, {{"QZ_SERVER", "h:1"}}, "h:1", "", false, "", false},
        {{"--server=bad value"}, {{"QZ_SERVER", "h:1"}}, "h:1", "", false, "", false},
        {{"--server=a:1", "--server=b:2"}, {}, "b:2", "", false, "", false},
        {{"--server=a:1", "--server=bad x"}, {}, "", "", false, "", false},
        {{"--server=a:1", "--server=bad x"}, {{"QZ_SERVER", "env:3"}}, "env:3", "", false, "", false},
        {{"--server=a:1"}, {{"QZ_SERVER", "env:3"}}, "a:1", "", false, "", false},
        {{}, {{"QZ_SERVER", " https://env.example/ "}}, "env.example:443", "", false, "", false},
        {{}, {{"QZ_SERVER", "not valid"}}, "", "", false, "", false},
        {{}, {{"QZ_SERVER", std::string(254, 'a')}}, std::string(254, 'a'), "", false, "", false},
        {{}, {{"QZ_SERVER", std::string(255, 'a')}}, "", "", false, "", false},
        {{"--server"}, {}, "", "", false, "", false},
        {{"--Server=a:1"}, {}, "", "", false, "", false},
        {{"--log"}, {}, "", "", true, "", false},
        {{"--Log"}, {}, "", "", false, "", false},
        {{"--log=game2.log"}, {}, "", "", true, "game2.log", false},
        {{"--log="}, {}, "", "", true, "", false},
        {{"--log=/var/tmp/a b.log", "--log"}, {}, "", "", true, "/var/tmp/a b.log", false},
        {{"--logfile"}, {}, "", "", false, "", false},
        {{"--console"}, {}, "", "", false, "", true},
        {{"--console", "--log"}, {}, "", "", true, "", true},
        {{"--profile=a/b c"}, {}, "", "abc", false, "", false},
        {{"--profile=x", "--profile=y"}, {}, "", "y", false, "", false},
        {{"--profile="}, {}, "", "", false, "", false},
        {{"--profile=.."}, {}, "", "", false, "", false},
        {{"game", "-x", "--verbose"}, {}, "", "", false, "", false},
        {{}, {{"QZ_PC_LOG", "1"}}, "", "", true, "", false},
        {{}, {{"QZ_PC_LOG", "10"}}, "", "", true, "", false},
        {{}, {{"QZ_PC_LOG", "0"}}, "", "", false, "", false},
        {{}, {{"QZ_PC_LOG", "yes"}}, "", "", false, "", false},
        {{}, {{"QZ_PC_LOG", " 1"}}, "", "", false, "", false},
        {{}, {{"QZ_PC_LOG", ""}}, "", "", false, "", false},
        {{}, {{"QZ_PC_LOG", "1" + std::string(254, 'x')}}, "", "", false, "", false},
    };
    for (const auto& c : cases) {
        // The cases have no names, so the trace is built from their input. Values are cut to 20
        // characters to keep the 254-byte ones readable.
        std::string label;
        for (const auto& a : c.args) label += a + " ";
        for (const auto& e : c.env) label += e.first + "=" + e.second.value_or("(unset)").substr(0, 20) + " ";
        SCOPED_TRACE(label);
        host::resetBootOptions();
        // SetUp runs once for the whole table, so both variables are removed here before a case
        // sets its own; otherwise the QZ_SERVER of one case would decide the next.
        setEnv({{"QZ_SERVER", unset}, {"QZ_PC_LOG", unset}});
        setEnv(c.env);
        // The command line is parsed first, so that the environment step can see which slots are
        // still empty.
        host::parseCommandLine(c.args);
        host::readBootEnvironment();
        EXPECT_EQ(host::commandLineServer, c.server);
        EXPECT_EQ(host::profileName, c.profile);
        EXPECT_EQ(host::logEnabled, c.log);
        EXPECT_EQ(host::logFilePath, c.logPath);
        EXPECT_EQ(host::consoleEnabled, c.console);
    }
}

// XDG_DATA_HOME counts only as an absolute path. Unset, empty or relative, it gives way to
// .local/share below HOME. A slash at its end is not doubled: "xdg2/" gives
// "xdg2/TorvikVelMarant/".
TEST_F(BootTest, DataFolderAndWritablePath) {
    struct Case {
        std::string profile;
        Env env;
        std::string folder;  // relative to the test folder
    } cases[] = {
        {"", {}, "xdg/TorvikVelMarant/"},
        {"dev", {}, "xdg/TorvikVelMarant/profiles/dev/"},
        {"", {{"XDG_DATA_HOME", std::nullopt}}, "home/.local/share/TorvikVelMarant/"},
        {"p2", {{"XDG_DATA_HOME", ""}}, "home/.local/share/TorvikVelMarant/profiles/p2/"},
        {"", {{"XDG_DATA_HOME", "relative/dir"}}, "home/.local/share/TorvikVelMarant/"},
        {"", {{"XDG_DATA_HOME", dir.path() + "xdg2/"}}, "xdg2/TorvikVelMarant/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        host::resetBootOptions();
        // An earlier case may have removed or replaced this variable, and setEnv leaves alone what
        // a case does not name.
        setenv("XDG_DATA_HOME", (dir.path() + "xdg").c_str(), 1);
        setEnv(c.env);
        host::profileName = c.profile;
        host::setUpDataFolder();
        EXPECT_EQ(host::dataFolder, dir.path() + c.folder);
        // Nothing in the test creates these folders, so this also shows that missing parents are
        // made along the way.
        EXPECT_TRUE(is_directory(host::dataFolder));
        EXPECT_EQ(engine::FileUtils::getInstance()->getWritablePath(), host::dataFolder);
        EXPECT_EQ(host::serverFilePath(), host::dataFolder + "server.txt");
    }
    // New folders are private to the user.
    struct stat st;
    ASSERT_EQ(stat((dir.path() + "xdg/TorvikVelMarant").c_str(), &st), 0);
    // The mask removes the file type bits and leaves the permission bits: full access for the
    // owner, none for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(BootTest, NoUserFolderLeavesWritablePathAlone) {
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "not/absolute", 1);
    // A marker path that the set-up would not produce by itself, so finding it again shows that
    // the writable path was not touched.
    engine::FileUtils::getInstance()->setWritablePath("/engine/default/");
    host::setUpDataFolder();
    // HOME is unusable; the account's home from the password database may still exist.
    if (host::dataFolder.empty()) {
        EXPECT_EQ(engine::FileUtils::getInstance()->getWritablePath(), "/engine/default/");
        // With no data folder the file names stand bare, which makes them relative to the current
        // folder.
        EXPECT_EQ(host::serverFilePath(), "server.txt");
        EXPECT_EQ(host::logFileInUse(), "game.log");
    } else {
        EXPECT_EQ(host::dataFolder[0], '/');
    }
}

// The file's content goes through the same clean-up as an address typed on the command line. A
// byte-order mark or a NUL is not an address character and so makes the whole content invalid.
// Unlike QZ_SERVER, where 255 bytes are too many, a longer file is cut to 255 bytes and then
// judged.
TEST_F(BootTest, SavedServerFile) {
    struct Case {
        const char* what;
        std::optional<std::string> content;
        std::string saved;
    } cases[] = {
        {"missing", std::nullopt, ""},
        {"empty", "", ""},
        {"plain address", "10.1.2.3:7000", "10.1.2.3:7000"},
        {"with a line end", "10.1.2.3:7000\r\n", "10.1.2.3:7000"},
        {"secure scheme", "  https://srv.example/ \n", "srv.example:443"},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "10.1.2.3:7000",
         ""},
        {"invalid", "two words", ""},
        {"NUL inside", std::string("a\0b", 3), ""},
        // Only the first 255 bytes count: the "/x" beyond them would make it invalid.
        {"long", std::string(255, 'a') + "/x y", std::string(255, 'a')},
        {"long, bad early", std::string(200, 'a') + " " + std::string(100, 'b'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host::resetBootOptions();
        // This must come before serverFilePath, which builds its result from the data folder.
        host::setUpDataFolder();
        std::string path = host::serverFilePath();
        // Removes the previous case's file, so that a case without content really meets a missing
        // one. A failure because there is none does not matter.
        unlink(path.c_str());
        if (c.content) writeFile(path, *c.content);
        host::readSavedServer();
        EXPECT_EQ(host::savedServer, c.saved);
    }
}

// The command line beats the saved address, and both beat the script's default. That default
// reaches only the dialog: with "sc:3" alone, the boot address stays empty while the dialog shows
// "sc:3".
TEST_F(BootTest, WhichAddressWins) {
    struct Case {
        std::string commandLine, saved, script, boot, dialog;
    } cases[] = {
        {"", "", "", "", ""},         {"cl:1", "sv:2", "sc:3", "cl:1", "cl:1"}, {"", "sv:2", "sc:3", "sv:2", "sv:2"},
        {"", "", "sc:3", "", "sc:3"}, {"cl:1", "", "", "cl:1", "cl:1"},
    };
    for (const auto& c : cases) {
        // All three sources are assigned in every round, so nothing is left from the case before.
        host::commandLineServer = c.commandLine;
        host::savedServer = c.saved;
        host::scriptDefaultServer = c.script;
        EXPECT_EQ(host::bootServerAddress(), c.boot);
        EXPECT_EQ(host::dialogServerAddress(), c.dialog);
    }
}

// Only a path ending in exactly "/bin/Resources/" loses its "bin" part. The match respects case
// and whole folder names, so "Bin", "resources" and "sbin" leave the path unchanged.
TEST_F(BootTest, ResourceRootRule) {
    struct Case {
        std::string root, result;
    } cases[] = {
        {"/opt/game/bin/Resources/", "/opt/game/Resources/"},
        {"/bin/Resources/", "/Resources/"},
        {"/opt/game/Bin/Resources/", "/opt/game/Bin/Resources/"},
        {"/opt/game/bin/resources/", "/opt/game/bin/resources/"},
        {"/opt/game/Resources/", "/opt/game/Resources/"},
        {"/opt/game/sbin/Resources/", "/opt/game/sbin/Resources/"},
    };
    for (const auto& c : cases) {
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(c.root);
        host::applyResourceRootRule();
        EXPECT_EQ(engine::FileUtils::getInstance()->getDefaultResourceRootPath(), c.result) << c.root;
    }
}

TEST_F(BootTest, LogFileTakesBothStreamsInOrder) {
    // The old text must be gone from the final comparison, which shows that the log is emptied
    // when it is opened.
    writeFile(base() + "game.log", "previous run\n");
    writeFile(base() + "server.txt", "https://saved.example/");
    int code = inChild([&] {
        int rc = parseInChild({"--log"});
        // Everything but the output went to the log; report the state through the exit code.
        bool ok = host::logEnabled && host::dataFolder == base() && host::savedServer == "saved.example:443" &&
                  engine::FileUtils::getInstance()->getWritablePath() == base();
        // The globals set in the child vanish with it, so the checks run there and 3 reports that
        // one of them failed.
        return ok ? rc : 3;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readFile(base() + "game.log"), "out 1\nerr 1\nout 2\nengine line\n");
}

TEST_F(BootTest, LogOptionsChooseTheFile) {
    // --log= with a bare name: the file is in the current folder.
    const std::string cwd = dir.path() + "cwd/";
    hosttest::fs::create_directories(cwd);
    // The folder change happens in the child, so the test program's own current folder stays the
    // same. 9 tells a failed chdir from a failed parse.
    EXPECT_EQ(inChild([&] { return chdir(cwd.c_str()) == 0 ? parseInChild({"--log=mine.log"}) : 9; }), 0);
    EXPECT_EQ(readFile(cwd + "mine.log"), "out 1\nerr 1\nout 2\nengine line\n");
    // A named file takes the place of the default one; no second log is written.
    EXPECT_FALSE(exists(base() + "game.log"));

    // QZ_PC_LOG=1 with a profile: the profile's own game.log.
    setenv("QZ_PC_LOG", "1", 1);
    // The child inherits the variable set above, so the log is on without any --log argument.
    EXPECT_EQ(inChild([&] { return parseInChild({"--profile=p1"}); }), 0);
    EXPECT_EQ(readFile(base() + "profiles/p1/game.log"), "out 1\nerr 1\nout 2\nengine line\n");
    unsetenv("QZ_PC_LOG");
}

TEST_F(BootTest, ConsoleOrUnopenableLogKeepsTheTerminal) {
    struct Case {
        std::vector<std::string> args;
        std::string expectStart;
    } cases[] = {
        {{"--console", "--log"}, "out 1\nerr 1\nout 2\nengine line\n"},
        {{}, "out 1\nerr 1\nout 2\nengine line\n"},
        {{"--log=/nonexistent-dir/x.log"}, "Cannot open log file /nonexistent-dir/x.log"},
    };
    for (const auto& c : cases) {
        const std::string terminal = dir.path() + "terminal.txt";
        // The file is opened for appending, so output from the previous case would otherwise stay
        // at its start.
        unlink(terminal.c_str());
        int code = inChild([&] {
            // Stand-in for the terminal the program was started from.
            int fd = open(terminal.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
            // Static because stdout goes on using the buffer after this lambda has returned.
            static char lineBuffer[1024];
            // A terminal is line buffered and a plain file is not, so the mode is set by hand to
            // get the order a terminal would show.
            setvbuf(stdout, lineBuffer, _IOLBF, sizeof lineBuffer);
            return parseInChild(c.args);
        });
        EXPECT_EQ(code, 0);
        std::string out = readFile(terminal);
        // A search backwards from position 0 can only match at the start. The rest of the output
        // is left open because the third case has its error message first and the normal lines
        // after it.
        EXPECT_EQ(out.rfind(c.expectStart, 0), 0u) << out;
        EXPECT_NE(out.find("out 2\nengine line\n"), std::string::npos) << out;
        // --console overrides --log, and a log path that cannot be opened does not fall back to
        // the default file.
        EXPECT_FALSE(exists(base() + "game.log"));
    }
}

// A FIFO, a device or a link where the program expects its own files never holds the start-up:
// each is refused with a log line and the program goes on (every case runs in a child that an
// alarm would end if it hung).
TEST_F(BootTest, SpecialFilesNeverHoldTheStartUp) {
    const std::string terminal = dir.path() + "terminal.txt";
    // Runs one start-up with both streams on the terminal file. prepare is called in the child
    // after the redirection, so descriptors it opens belong to that process alone.
    auto startWith = [&](std::vector<std::string> args, const std::function<void()>& prepare) {
        unlink(terminal.c_str());
        return inChild([&] {
            // If the start-up blocks, the signal ends the child, inChild returns -1 and the
            // comparison with 0 fails instead of the whole test run hanging.
            alarm(20);
            int fd = open(terminal.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
            static char lineBuffer[1024];
            setvbuf(stdout, lineBuffer, _IOLBF, sizeof lineBuffer);
            prepare();
            int rc = parseInChild(args);
            // The parent cannot see the child's savedServer, so it is printed. The line goes
            // wherever stdout points by then, which is the log file once one has been opened.
            printf("saved=[%s]\n", host::savedServer.c_str());
            fflush(stdout);
            return rc;
        });
    };
    hosttest::fs::create_directories(base());
    const std::string log = base() + "game.log", server = base() + "server.txt";

    // server.txt as a FIFO (nobody writing) and as a link to a device.
    ASSERT_EQ(mkfifo(server.c_str(), 0600), 0);
    // A plain open of a FIFO for reading waits until somebody opens it for writing, and nobody
    // does here.
    EXPECT_EQ(startWith({}, [] {}), 0);
    std::string out = readFile(terminal);
    EXPECT_NE(out.find("Cannot read " + server + ": not a regular file\n"), std::string::npos) << out;
    EXPECT_NE(out.find("saved=[]\n"), std::string::npos) << out;
    unlink(server.c_str());
    // Reading /dev/zero never reaches an end. The expected message speaks of the file type, so for
    // server.txt it is the link's target that is judged.
    ASSERT_EQ(symlink("/dev/zero", server.c_str()), 0);
    EXPECT_EQ(startWith({}, [] {}), 0);
    out = readFile(terminal);
    EXPECT_NE(out.find("Cannot read " + server + ": not a regular file\n"), std::string::npos) << out;
    unlink(server.c_str());

    // game.log as a FIFO: with and without a reader waiting on it, the terminal keeps the output.
    ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
    // Without a reader, opening the FIFO for writing would block or fail. With one the open can
    // succeed, so only a look at the file type can refuse it.
    for (bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "a reader on the FIFO" : "no reader");
        EXPECT_EQ(startWith({"--log"},
                            [&] {
                                // Opening for reading without blocking returns at once even with
                                // no writer. The descriptor stays open until the child ends, so
                                // the reader is there throughout the start-up.
                                if (reader) open(log.c_str(), O_RDONLY | O_NONBLOCK);
                            }),
                  0);
        out = readFile(terminal);
        EXPECT_EQ(out.rfind("Cannot open log file " + log + ": not a regular file\n", 0), 0u) << out;
        EXPECT_NE(out.find("out 2\nengine line\n"), std::string::npos) << out;
    }
    unlink(log.c_str());

    // The default game.log as a symbolic link: not followed, its target left as it was.
    const std::string victim = dir.path() + "victim.txt";
    writeFile(victim, "precious\n");
    ASSERT_EQ(symlink(victim.c_str(), log.c_str()), 0);
    EXPECT_EQ(startWith({"--log"}, [] {}), 0);
    out = readFile(terminal);
    EXPECT_EQ(out.rfind("Cannot open log file " + log + ": a symbolic link, not followed\n", 0), 0u) << out;
    // Unchanged content shows that the target was neither emptied nor appended to.
    EXPECT_EQ(readFile(victim), "precious\n");
    // The same with QZ_PC_LOG=1.
    setenv("QZ_PC_LOG", "1", 1);
    EXPECT_EQ(startWith({}, [] {}), 0);
    unsetenv("QZ_PC_LOG");
    EXPECT_EQ(readFile(victim), "precious\n");
    unlink(log.c_str());

    // A path the player names may be a link: it is followed.
    const std::string link = dir.path() + "my.log";
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    EXPECT_EQ(startWith({"--log=" + link}, [] {}), 0);
    // "precious" is gone because the link's target was emptied on opening. The "saved=[]" line is
    // here too, since stdout already pointed at the log when it was printed.
    EXPECT_EQ(readFile(victim), "out 1\nerr 1\nout 2\nengine line\nsaved=[]\n");

    // A full disk: /dev/full, directly or through a link, is no log file.
    for (const std::string& full : {std::string("/dev/full"), dir.path() + "full.log"}) {
        if (full != "/dev/full") {
            ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
        }
        // /dev/full can be opened but every write to it fails, so a successful open alone would
        // lose the output; the file type check turns it down first.
        EXPECT_EQ(startWith({"--log=" + full}, [] {}), 0);
        out = readFile(terminal);
        EXPECT_EQ(out.rfind("Cannot open log file " + full + ": not a regular file\n", 0), 0u) << out;
    }
}

}  // namespace
