#pragma once
// Files of an update, kept inside one storage folder. Every path an update writes comes from a
// server (a manifest's asset, an archive's entry), so each is checked before anything is written:
// relative, without "." or ".." parts, and inside the folder once the links that exist are
// followed. Files are written under a temporary name and renamed when complete, never through a
// link.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {
namespace extension {

class UpdateStorage {
public:
    // Largest file an update writes, downloaded or unpacked, and largest archive content.
    static constexpr size_t kMaxFileBytes = 256u << 20;
    static constexpr size_t kMaxArchiveBytes = 1024u << 20;
    static constexpr size_t kMaxArchiveEntries = 100000;

    // Whether a server's path may name a file of the folder: not empty, relative, no "." or ".."
    // part, no NUL, no empty part; a trailing "/" is allowed when `directory`.
    static bool isSafeRelativePath(const std::string& path, bool directory = false);
    // The absolute path of a relative one inside the root (the root's links resolved, and those of
    // the path's parts that exist); empty when it is unsafe or leaves the root.
    static std::string resolveInside(const std::string& root, const std::string& relative);
    // Makes the folders of the absolute path (inside the root) that do not exist.
    static bool makeParentFolders(const std::string& root, const std::string& absolutePath);
    // Writes the bytes to root/relative (folders made); false with a reason, and nothing left
    // behind, on any failure.
    static bool writeFile(const std::string& root, const std::string& relative, const void* data, size_t size,
                          std::string* error);
    // Unpacks a zip archive into root/folder (folder relative, "" or ending in "/"): every entry is
    // checked first (paths, links, sizes) and nothing is written when one fails; a failure while
    // writing removes what this archive wrote. files, when given, gets the files written (relative
    // to the root).
    static bool unzipArchive(const std::string& archivePath, const std::string& root, const std::string& folder,
                             std::string* error, std::vector<std::string>* files = nullptr);
    // Files (relative, regular files only, links skipped) under a folder.
    static void listFiles(const std::string& folder, std::vector<std::string>* files);
    // Removes a folder and what it holds (links are removed, not followed).
    static bool removeTree(const std::string& folder);
    static bool isRegularFile(const std::string& path);
    // Flushes a folder's entries (names made, renamed or removed in it) to the disk.
    static bool syncFolder(const std::string& folder);
    // Lower-case hexadecimal MD5 of the bytes, or of a file ("" when it cannot be read).
    static std::string md5Hex(const void* data, size_t size);
    static std::string md5HexOfFile(const std::string& path);
};

}  // namespace extension
}  // namespace engine
