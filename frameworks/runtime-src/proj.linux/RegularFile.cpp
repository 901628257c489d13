#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

int openRegularFile(const std::string& path, int flags, std::string* why) {
    // Opening some devices alone does something: what is known not to be a file is not opened
    // (a link is looked at only where it would be followed).
    struct stat st;
    int known = (flags & O_NOFOLLOW) ? lstat(path.c_str(), &st) : stat(path.c_str(), &st);
    if (known == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        if (why) *why = "not a regular file";
        errno = EINVAL;
        return -1;
    }
    int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        int err = errno;
        // ENXIO: a FIFO without a reader, opened for writing, or a device without a driver.
        if (err == ENXIO) {
            if (why) *why = "not a regular file";
            errno = EINVAL;
        } else {
            if (why) *why = err == ELOOP && (flags & O_NOFOLLOW) ? "a symbolic link, not followed" : strerror(err);
            errno = err;
        }
        return -1;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        if (why) *why = "not a regular file";
        errno = EINVAL;
        return -1;
    }
    int fl = fcntl(fd, F_GETFL);
    if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

}  // namespace host
