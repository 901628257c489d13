/*
 * Keeps a second launcher from running on the same game root by holding an flock on a file named
 * after a hash of that root. InstanceLock::acquire gets a per-user folder, builds the file name,
 * opens the file and tries the lock without waiting. The lock lives with the open descriptor, not
 * the file, so a file left behind blocks nobody.
 */
#include "launcher_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace ostrel {

namespace {

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is not valid.
std::size_t decodeUtf8(const std::string& text, std::size_t i, char32_t& cp) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = b(i);
    std::size_t len;
    char32_t min;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        len = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // The minimum for each length refuses overlong forms such as C0 80; surrogates and values past
    // U+10FFFF are refused too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Others may read the folder but not write to it: mode 0755 passes, 0775 does not.
bool usableFolder(const std::string& folder) {
    struct stat st;
    if (folder.empty() || folder[0] != '/') return false;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

// Each UTF-16 unit is mixed in whole, so the result differs from FNV-1a run over the bytes.
std::uint64_t fnv1a64Utf16(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    const auto step = [&h](std::uint16_t unit) {
        h ^= unit;
        h *= 0x100000001b3ULL;
    };
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp;
        const std::size_t len = decodeUtf8(text, i, cp);
        if (len == 0) {
            // An invalid byte counts as one unit, so any text gets a hash and the loop always
            // advances.
            step(static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            // U+1F600 leaves 0xF600 after the subtraction and gives the units D83D and DE00.
            step(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
            step(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            step(static_cast<std::uint16_t>(cp));
        }
        i += len;
    }
    return h;
}

// The root is hashed as spelled: "/a" and "/a/" give different names, hence different locks.
std::string makeInstanceMutexName(const std::string& gameRoot) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a64Utf16(gameRoot)));
    return std::string("OstrelFarholdLauncher_") + hex;
}

std::string instanceLockFolder(int& err) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && usableFolder(runtime)) return runtime;

    const std::string fallback = "/tmp/ostrel-quendal-" + std::to_string(::geteuid());
    if (::mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) {
        err = errno;
        return {};
    }
    // An existing folder passed the mkdir step unchecked; lstat does not follow a symbolic link,
    // so a link in its place is refused below.
    struct stat st;
    if (::lstat(fallback.c_str(), &st) != 0) {
        err = errno;
        return {};
    }
    // Someone else's folder, or one others can reach, is never used for the lock.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        err = EPERM;
        return {};
    }
    return fallback;
}

InstanceLock::Result InstanceLock::acquire(const std::string& gameRoot, int& err) {
    // A lock this object already holds is dropped first, even if the new attempt then fails.
    release();
    const std::string folder = instanceLockFolder(err);
    if (folder.empty()) return Result::Failed;
    path_ = folder + "/" + makeInstanceMutexName(gameRoot) + ".lock";

    // Close-on-exec keeps a program started from here from inheriting the descriptor and holding
    // the lock after the launcher ends.
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0) {
        err = errno;
        return Result::Failed;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        err = errno;
        ::close(fd);
        // Only EWOULDBLOCK means another holder; err is set in both cases.
        return err == EWOULDBLOCK ? Result::AlreadyRunning : Result::Failed;
    }
    fd_ = fd;
    return Result::Acquired;
}

void InstanceLock::release() {
    // The file stays: removing it could let a third launcher lock a different file than a second one.
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        // Makes a repeated release do nothing.
        fd_ = -1;
    }
}

}  // namespace ostrel
