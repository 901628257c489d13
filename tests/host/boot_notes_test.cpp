// What the command line held that takes no effect is said in the log, once, and changes nothing
// else; "--help" is recognised wherever it stands.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "BootOptions.h"
#include "base/Log.h"
#include "host_test_util.h"
#include "platform/FileUtils.h"

namespace {

TEST(BootNotes, UnknownOptionsAndBadAddressesAreNamed) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> notes;
        std::string server;
    } cases[] = {
        {{}, {}, ""},
        {{"--server=a.test:1", "--profile=p", "--log", "--log=x.log", "--console"}, {}, "a.test:1"},
        // An empty value empties the slot on purpose: nothing to say.
        {{"--server="}, {}, ""},
        {{"--server=  "}, {}, ""},
        {{"--server=not an address"},
         {"Option '--server=not an address' ignored: not a server address (HOST or HOST:PORT of letters, digits, "
          "'.', ':', '-', '_')"},
         ""},
        {{"--server=host/path"},
         {"Option --server=host/path ignored: not a server address (HOST or HOST:PORT of letters, digits, '.', ':', "
          "'-', '_')"},
         ""},
        // All the unknown ones in one line, each as typed (quoted where it holds blanks or control
        // characters, which never start a line of their own).
        {{"--verbose", "--Log", "-log", "game.js", "two words", "line\nend", "it's"},
         {"Unknown options ignored: --verbose --Log -log game.js 'two words' 'line?end' 'it'\\''s' (see --help)"},
         ""},
        {{"--fullscreen", "--server=b.test:2"}, {"Unknown options ignored: --fullscreen (see --help)"}, "b.test:2"},
        // Of several the last counts: only a bad one that counts is named.
        {{"--server=bad one", "--server=c.test:3"}, {}, "c.test:3"},
        {{"--server=c.test:3", "--server=bad/one", "--x"},
         {"Option --server=bad/one ignored: not a server address (HOST or HOST:PORT of letters, digits, '.', ':', "
          "'-', '_')",
          "Unknown options ignored: --x (see --help)"},
         ""},
    };
    for (const auto& c : cases) {
        host::resetBootOptions();
        host::parseCommandLine(c.args);
        EXPECT_EQ(host::bootOptionNotes(), c.notes) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(host::commandLineServer, c.server) << (c.args.empty() ? "" : c.args[0]);
    }
    host::resetBootOptions();
    EXPECT_TRUE(host::bootOptionNotes().empty());
}

TEST(BootNotes, HelpWherever) {
    EXPECT_FALSE(host::wantsHelp({}));
    EXPECT_FALSE(host::wantsHelp({"--log", "--Help", "-h", "help", "--help=1"}));
    EXPECT_TRUE(host::wantsHelp({"--help"}));
    EXPECT_TRUE(host::wantsHelp({"--log", "--help", "--bogus"}));
}

// The notes reach the log file of that run, after the log has been opened (not the terminal before).
TEST(BootNotes, NotesGoToTheLogOfThatRun) {
    hosttest::TempDir dir;
    const std::string log = dir.path() + "game.log";
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_DATA_HOME", (dir.path() + "xdg").c_str(), 1);
        unsetenv("QZ_SERVER");
        unsetenv("QZ_PC_LOG");
        std::vector<std::string> args = {"TorvikVelMarant", "--log=" + log, "--bogus", "--server=bad address"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        host::parseBootOptions(static_cast<int>(args.size()), argv.data());
        fflush(stdout);
        fflush(stderr);
        _exit(host::logEnabled ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(hosttest::readFile(log),
              "Option '--server=bad address' ignored: not a server address (HOST or HOST:PORT of letters, digits, "
              "'.', ':', '-', '_')\n"
              "Unknown options ignored: --bogus (see --help)\n");
}

}  // namespace
