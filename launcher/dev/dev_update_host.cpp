// The development updater host: stands where the shipped updater host goes in a game folder that the
// build lays out (build/game/updater/OstrelUpdateHost) and answers the launcher's hand-shake. It
// checks the command line the launcher gives, writes the ready marker
// <root>/pc-update/b10600/ready-<launcher pid>.txt holding its own process id, a space and the launch
// token, and then stays until its standard input (the launcher's pipe) reaches end of file. It
// fetches and prepares nothing: a development game folder is complete as built.
//
//   OstrelUpdateHost --disable-proto=throw --no-addons --no-warnings <root>/updater/worker.mjs
//                    --root <root> --parent <launcher pid> --launch-token <32 hex digits>
//                    --parent-pipe stdin-v1
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* const kOptions[] = {"--disable-proto=throw", "--no-addons", "--no-warnings"};
constexpr char kMarkerFolder[] = "/pc-update/b10600";

int refuse(const std::string& why) {
    // Started by the launcher, standard error is the null device; run by hand, this tells why.
    std::fprintf(stderr, "OstrelUpdateHost: %s\n", why.c_str());
    return 2;
}

bool isDecimal(const std::string& text) {
    if (text.empty() || text.size() > 10 || text[0] == '0') return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return std::strtoul(text.c_str(), nullptr, 10) <= 0x7FFFFFFFul;
}

bool isToken(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool makeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) {
        struct stat st;
        return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    return false;
}

// Writes the text under a temporary name in the same folder and renames it into place, so that the
// launcher never reads half a marker.
bool writeAtomically(const std::string& path, const std::string& text) {
    std::string temp = path + ".XXXXXX";
    const int fd = mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fchmod(fd, 0644) == 0;
    size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) unlink(temp.c_str());
    return ok;
}

std::string readSmallFile(const std::string& path) {
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return text;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) text.assign(buffer, static_cast<size_t>(n));
    close(fd);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 13) return refuse("expected the launcher's 12 arguments, got " + std::to_string(argc - 1));
    for (int i = 0; i < 3; ++i)
        if (std::string(argv[1 + i]) != kOptions[i]) return refuse(std::string("unexpected option ") + argv[1 + i]);
    if (std::string(argv[5]) != "--root" || std::string(argv[7]) != "--parent" ||
        std::string(argv[9]) != "--launch-token" || std::string(argv[11]) != "--parent-pipe")
        return refuse("the arguments are not in the launcher's order");
    const std::string root = argv[6], script = argv[4], parent = argv[8], token = argv[10];
    if (std::string(argv[12]) != "stdin-v1") return refuse(std::string("unknown parent pipe ") + argv[12]);
    if (root.empty() || root[0] != '/' || root.back() == '/') return refuse("the root is not an absolute folder");
    if (script != root + "/updater/worker.mjs" || !isRegularFile(script))
        return refuse("the script is not " + root + "/updater/worker.mjs");
    if (!isDecimal(parent)) return refuse("the parent is not a process id: " + parent);
    if (!isToken(token)) return refuse("the launch token is not 32 lower-case hexadecimal digits");

    const std::string folder = root + kMarkerFolder;
    if (!makeFolder(root + "/pc-update") || !makeFolder(folder)) return refuse("cannot make " + folder);
    const std::string marker = folder + "/ready-" + parent + ".txt";
    const std::string content = std::to_string(getpid()) + " " + token + "\n";
    if (!writeAtomically(marker, content)) return refuse("cannot write " + marker);

    // Until the launcher goes: it never writes, so end of file (or an error) is the end.
    char buffer[512];
    for (;;) {
        const ssize_t n = read(0, buffer, sizeof buffer);
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    // The marker was this launch's only; a later launch writes its own.
    if (readSmallFile(marker) == content) unlink(marker.c_str());
    return 0;
}
