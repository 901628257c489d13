#pragma once
// Opening the files the game program reads and writes beside its data (server.txt, game.log, the
// asset key, the store's containers): a FIFO or a device in their place must not block start-up.
#include <string>

namespace host {

// Opens path with flags (O_RDONLY, or O_WRONLY with O_CREAT and the like; O_CLOEXEC is added)
// without waiting on a FIFO or a device, and keeps it only when it is a regular file; the
// descriptor then blocks as usual. On failure returns -1 and sets why to a short reason ("not a
// regular file", "a symbolic link, not followed" for O_NOFOLLOW, else the system's message) and
// errno to the error (EINVAL for a file that is not regular).
int openRegularFile(const std::string& path, int flags, std::string* why = nullptr);

}  // namespace host
