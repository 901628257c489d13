// The development runtime program: stands where the shipped runtime program goes in a game folder
// that the build lays out (build/game/OstrelRuntime.bin). The launcher starts it with no arguments;
// it starts the game program bin/TorvikVelMarant beside itself, in a session of its own, and ends.
#include <limits.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

extern char** environ;

int main() {
    char self[PATH_MAX + 1];
    const ssize_t n = readlink("/proc/self/exe", self, PATH_MAX);
    if (n <= 0) {
        std::perror("OstrelRuntime: own path");
        return 1;
    }
    self[n] = '\0';
    std::string root(self);
    root.erase(root.rfind('/'));
    const std::string game = root + "/bin/TorvikVelMarant";

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own session: the game outlives this program and whatever group started it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    char* argv[] = {const_cast<char*>(game.c_str()), nullptr};
    pid_t pid;
    const int error = posix_spawn(&pid, game.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        std::fprintf(stderr, "OstrelRuntime: cannot start %s: %s\n", game.c_str(), std::strerror(error));
        return 1;
    }
    return 0;
}
