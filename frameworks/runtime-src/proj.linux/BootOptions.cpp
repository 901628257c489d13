#include "BootOptions.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "RegularFile.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace host {

std::string commandLineServer;
std::string savedServer;
std::string scriptDefaultServer;
std::string profileName;
std::string logFilePath;
bool logEnabled = false;
bool consoleEnabled = false;
std::string dataFolder;

namespace {

constexpr size_t kEnvLimit = 255;         // characters, as UTF-16 units
constexpr size_t kServerFileLimit = 255;  // bytes of server.txt that count
const char kBinResources[] = "/bin/Resources/";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool startsWith(const std::string& s, const char* prefix) { return s.compare(0, strlen(prefix), prefix) == 0; }

bool endsWith(const std::string& s, const char* suffix) {
    size_t n = strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Length of UTF-8 text counted in UTF-16 units, so the environment limit means what it always meant.
size_t utf16Length(const char* s) {
    size_t n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
        if ((*p & 0xC0) != 0x80) ++n;  // a lead or ASCII byte starts a character
        if ((*p & 0xF8) == 0xF0) ++n;  // outside the basic plane: a surrogate pair
    }
    return n;
}

// A value too long for the old fixed buffer is treated as absent.
bool readEnvironment(const char* name, std::string* value) {
    const char* v = getenv(name);
    if (!v || utf16Length(v) >= kEnvLimit) return false;
    *value = v;
    return true;
}

// An argument for a log line: in single quotes unless it is made of plain characters only, control
// characters shown as '?' (a line end in an argument cannot start a line of its own).
std::string quoted(const std::string& arg) {
    auto plainChar = [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80 ||
               strchr("-_./=:,+", c) != nullptr;
    };
    bool plain = !arg.empty();
    for (char c : arg) plain = plain && c != '\0' && plainChar(static_cast<unsigned char>(c));
    if (plain) return arg;
    std::string out = "'";
    for (char c : arg) {
        if (c == '\'')
            out += "'\\''";
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            out += '?';
        else
            out += c;
    }
    return out + "'";
}

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

// Creates every missing folder of path (private to the user); failures are left to later reads.
void createFolders(const std::string& path) {
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        std::string part = path.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
}

}  // namespace

std::string normalizeServerAddress(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    std::string s = text.substr(b, e - b);
    if (s.empty()) return s;

    bool secure = false;
    size_t scheme = s.size() >= 3 ? s.find("://") : std::string::npos;
    if (scheme != std::string::npos) {
        secure = scheme == 5 && s.compare(0, 5, "https") == 0;
        s.erase(0, scheme + 3);
    }
    while (!s.empty() && s.back() == '/') s.pop_back();
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == ':' ||
                  c == '-' || c == '_';
        if (!ok) return std::string();
    }
    if (secure && !s.empty() && s.find(':') == std::string::npos) s += ":443";
    return s;
}

std::string sanitizeProfileName(const std::string& text) {
    std::string out;
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
            c == '_')
            out.push_back(ch);
    }
    // "." and ".." would name the profiles folder or the main data folder, not a profile.
    if (out.find_first_not_of('.') == std::string::npos) out.clear();
    return out;
}

void applyResourceRootRule() {
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    std::string root = fu->getDefaultResourceRootPath();
    const size_t n = sizeof kBinResources - 1;
    if (root.size() >= n && endsWith(root, kBinResources))
        fu->setDefaultResourceRootPath(root.substr(0, root.size() - n) + "/Resources/");
}

namespace {
std::vector<std::string> gBootOptionNotes;

bool isBlankText(const std::string& s) {
    for (char c : s)
        if (!isBlank(c)) return false;
    return true;
}
}  // namespace

const std::vector<std::string>& bootOptionNotes() { return gBootOptionNotes; }

const char* bootOptionsHelp() {
    return "Usage: TorvikVelMarant [OPTION]...\n"
           "Starts the game from the Resources folder beside the program's bin folder.\n"
           "\n"
           "  --server=HOST:PORT  the game server for this run (wins over QZ_SERVER and server.txt)\n"
           "  --profile=NAME      a data folder of its own: <data folder>/profiles/NAME/\n"
           "  --log, --log=FILE   standard output and error go to the log (default game.log in the\n"
           "                      data folder), emptied at each start\n"
           "  --console           output stays on the terminal the game was started from\n"
           "  --help              this text\n"
           "\n"
           "Environment:\n"
           "  QZ_SERVER           the server when no --server= is given\n"
           "  QZ_PC_LOG=1         as --log\n"
           "  QZ_ASSET_KEY_FILE   the key file of the protected store, instead of asset.key in the\n"
           "                      resource root\n"
           "  ALSOFT_LOGLEVEL     the audio library's own log; the game sets 0 (none) unless set\n"
           "  ALSOFT_DRIVERS      the audio library's outputs; without a sound card of its own the\n"
           "                      game sets pulse (a sound server only) unless set\n"
           "\n"
           "Other arguments are ignored and named in the log.\n"
           "\n"
           "The data folder is $XDG_DATA_HOME/TorvikVelMarant/ (else ~/.local/share/TorvikVelMarant/):\n"
           "server.txt (the address saved by the F2 dialog), game.log and the local storage.\n";
}

bool wantsHelp(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a == "--help") return true;
    return false;
}

void parseCommandLine(const std::vector<std::string>& args) {
    gBootOptionNotes.clear();
    std::string ignored;
    const std::string* lastServer = nullptr;  // the one that counts
    for (const std::string& a : args) {
        if (a.size() >= 9 && startsWith(a, "--server=")) {
            commandLineServer = normalizeServerAddress(a.substr(9));
            lastServer = &a;
        } else if (a.size() >= 10 && startsWith(a, "--profile=")) {
            profileName = sanitizeProfileName(a.substr(10));
        } else if (a == "--log") {
            logEnabled = true;
        } else if (a.size() >= 6 && startsWith(a, "--log=")) {
            logEnabled = true;
            logFilePath = a.substr(6);
        } else if (a == "--console") {
            consoleEnabled = true;
        } else {
            ignored += (ignored.empty() ? "" : " ") + quoted(a);
        }
    }
    // An empty value empties the slot on purpose; anything else that leaves it empty is a mistake.
    if (lastServer && commandLineServer.empty() && !isBlankText(lastServer->substr(9)))
        gBootOptionNotes.push_back("Option " + quoted(*lastServer) +
                                   " ignored: not a server address (HOST or HOST:PORT of letters, digits, '.', ':', "
                                   "'-', '_')");
    if (!ignored.empty()) gBootOptionNotes.push_back("Unknown options ignored: " + ignored + " (see --help)");
}

void readBootEnvironment() {
    std::string value;
    if (commandLineServer.empty() && readEnvironment("QZ_SERVER", &value))
        commandLineServer = normalizeServerAddress(value);
    if (readEnvironment("QZ_PC_LOG", &value) && !value.empty() && value[0] == '1') logEnabled = true;
}

std::string userDataHome() {
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return withSlash(xdg);  // a relative value is to be ignored
    std::string home;
    const char* env = getenv("HOME");
    if (env && env[0] == '/') {
        home = env;
    } else {
        struct passwd pw;
        struct passwd* found = nullptr;
        char buf[4096];
        if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir &&
            found->pw_dir[0] == '/')
            home = found->pw_dir;
    }
    if (home.empty()) return std::string();
    return withSlash(home) + ".local/share/";
}

void setUpDataFolder() {
    std::string base = userDataHome();
    if (base.empty()) {
        dataFolder.clear();
        return;
    }
    dataFolder = base + "TorvikVelMarant/";
    if (!profileName.empty()) dataFolder += "profiles/" + profileName + "/";
    createFolders(dataFolder);
    engine::FileUtils::getInstance()->setWritablePath(dataFolder);
}

std::string serverFilePath() { return dataFolder + "server.txt"; }

std::string logFileInUse() { return logFilePath.empty() ? dataFolder + "game.log" : logFilePath; }

void redirectStandardStreams() {
    // On this platform the console is the terminal the program was started from.
    if (consoleEnabled || !logEnabled) return;
    std::string path = logFileInUse();
    // One descriptor, emptied at each start, shared by both streams in append mode, so that
    // neither stream writes over the lines of the other. Regular files only (a FIFO would hold
    // the start-up for ever); the default file in the data folder is never a link to follow, an
    // explicit --log path may be. Emptied only once it is known to be a plain file.
    int flags = O_WRONLY | O_CREAT | O_APPEND | (logFilePath.empty() ? O_NOFOLLOW : 0);
    std::string why;
    int fd = openRegularFile(path, flags, &why);
    if (fd >= 0 && ftruncate(fd, 0) != 0) {
        why = strerror(errno);
        close(fd);
        fd = -1;
    }
    if (fd < 0) {
        engine::log("Cannot open log file %s: %s", path.c_str(), why.c_str());
        return;
    }
    fflush(stdout);
    fflush(stderr);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
    // Giving a buffer (not null) also resets a stream that has already been written to.
    static char stdoutBuffer[4096];
    setvbuf(stdout, stdoutBuffer, _IOLBF, sizeof stdoutBuffer);
}

void readSavedServer() {
    std::string why;
    int fd = openRegularFile(serverFilePath(), O_RDONLY, &why);
    if (fd < 0) {
        if (errno != ENOENT) engine::log("Cannot read %s: %s", serverFilePath().c_str(), why.c_str());
        return;
    }
    char buf[kServerFileLimit] = {};
    size_t n = 0;
    while (n < sizeof buf) {
        ssize_t r = read(fd, buf + n, sizeof buf - n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        n += static_cast<size_t>(r);
    }
    close(fd);
    savedServer = normalizeServerAddress(std::string(buf, n));
}

void parseBootOptions(int argc, char** argv) {
    applyResourceRootRule();
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        if (argv[i]) args.emplace_back(argv[i]);
    parseCommandLine(args);
    readBootEnvironment();
    setUpDataFolder();
    redirectStandardStreams();
    for (const std::string& note : gBootOptionNotes) engine::log("%s", note.c_str());
    readSavedServer();
}

std::string bootServerAddress() { return commandLineServer.empty() ? savedServer : commandLineServer; }

std::string dialogServerAddress() {
    if (!commandLineServer.empty()) return commandLineServer;
    if (!savedServer.empty()) return savedServer;
    return scriptDefaultServer;
}

void resetBootOptions() {
    commandLineServer.clear();
    savedServer.clear();
    scriptDefaultServer.clear();
    profileName.clear();
    logFilePath.clear();
    logEnabled = false;
    consoleEnabled = false;
    dataFolder.clear();
    gBootOptionNotes.clear();
}

}  // namespace host
