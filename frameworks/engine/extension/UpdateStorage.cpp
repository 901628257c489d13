/*
 * Checks, writes, unpacks, lists, hashes and removes the files of a storage folder. A relative
 * path is resolved by resolveInside(), makeParentFolders() adds the missing folders, and a second
 * resolve must give the same path before PendingFile writes beside the target and renames.
 * writeFile() and unzipArchive() share this sequence and report failure with false and a message
 * in error, which must not be null. No state is kept between calls and no lock is taken.
 */
#include "extension/UpdateStorage.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <openssl/evp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <cstring>
#include <memory>

#include "network/Downloader.h"

namespace engine {
namespace extension {

namespace {

// Two digits for each byte, high half first: 0x3f gives 3 and 15, so "3f".
std::string hex(const unsigned char* bytes, unsigned int n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (unsigned int i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// write() may take fewer bytes than asked: if it takes 100 of 250, the next call starts at data +
// 100. A result of 0 counts as failure, or the loop could run forever.
bool writeAll(int fd, const unsigned char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t w = write(fd, data + done, size - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        done += static_cast<size_t>(w);
    }
    return true;
}

// A file being written: a temporary name beside the final one, renamed when complete.
class PendingFile {
public:
    // The temporary name is fixed by the final one, so two writers of the same target at once
    // would remove each other's file. Open an object once only: a second open would lose the first
    // descriptor.
    bool open(const std::string& finalPath) {
        _final = finalPath;
        _temp = finalPath + ".part";
        // A ".part" file left by a run that ended early would make the O_EXCL open below fail.
        unlink(_temp.c_str());
        _fd = ::open(_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        return _fd >= 0;
    }
    bool write(const void* data, size_t size) {
        return _fd >= 0 && writeAll(_fd, static_cast<const unsigned char*>(data), size);
    }
    // Flush, close, then rename: the final name never stands for bytes that are not yet flushed.
    // The folder entry itself is not flushed here; that is the job of syncFolder().
    bool commit() {
        if (_fd < 0) return false;
        bool ok = fsync(_fd) == 0;
        // close() comes first in the expression so that the descriptor is released even when fsync
        // failed.
        ok = close(_fd) == 0 && ok;
        _fd = -1;
        // A link put where the file goes is replaced, never written through.
        struct stat st;
        if (ok && lstat(_final.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ok = false;
        if (ok && rename(_temp.c_str(), _final.c_str()) == 0) {
            // An empty name tells the destructor that nothing is left to remove.
            _temp.clear();
            return true;
        }
        return false;
    }
    // Every way out without a successful commit() ends here, which is how callers can return early
    // and leave no ".part" file.
    ~PendingFile() {
        if (_fd >= 0) close(_fd);
        if (!_temp.empty()) unlink(_temp.c_str());
    }

private:
    std::string _final;
    std::string _temp;
    int _fd = -1;
};

// Lets the unique_ptr in unzipArchive() close the archive on each early return.
struct UnzCloser {
    void operator()(void* f) const {
        if (f) unzClose(f);
    }
};

}  // namespace

bool UpdateStorage::isSafeRelativePath(const std::string& path, bool directory) {
    if (path.empty() || path[0] == '/' || path.find('\0') != std::string::npos) return false;
    std::string p = path;
    // Only one slash is taken off: "a/" becomes "a" and passes, while "a//" becomes "a/" and fails
    // on its empty last part.
    if (directory && p.size() > 1 && p.back() == '/') p.pop_back();
    size_t start = 0;
    // The test is <= so that the empty part after a last slash is seen: in "a/" the second round
    // starts at 2, the size, and finds "".
    while (start <= p.size()) {
        const size_t slash = p.find('/', start);
        const std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string UpdateStorage::resolveInside(const std::string& root, const std::string& relative) {
    if (!isSafeRelativePath(relative, true)) return "";
    std::string rel = relative;
    // back() is valid because the check above refuses an empty path.
    if (rel.back() == '/') rel.pop_back();
    return network::Downloader::resolveInsideRoot(root, rel);
}

// The path must be spelled with the resolved root, as resolveInside() gives it, since the two are
// compared as text. The last part is taken as a file name and not made; a path ending in "/" has
// its last folder made too.
bool UpdateStorage::makeParentFolders(const std::string& root, const std::string& absolutePath) {
    char buffer[PATH_MAX];
    if (!realpath(root.c_str(), buffer)) return false;
    const std::string realRoot(buffer);
    const size_t slash = absolutePath.rfind('/');
    if (slash == std::string::npos || absolutePath.compare(0, realRoot.size(), realRoot) != 0) return false;
    const std::string folder = absolutePath.substr(0, slash);
    // Each folder below the root, made when missing; one that exists must be a folder, not a link.
    size_t pos = realRoot.size();
    // With root "/s" and path "/s/a/b/c.png", folder is "/s/a/b" and pos starts at 2; the rounds
    // handle "/s/a" and then "/s/a/b".
    while (pos < folder.size()) {
        size_t next = folder.find('/', pos + 1);
        if (next == std::string::npos) next = folder.size();
        const std::string part = folder.substr(0, next);
        struct stat st;
        if (lstat(part.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return false;
        } else if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
        pos = next;
    }
    return true;
}

bool UpdateStorage::writeFile(const std::string& root, const std::string& relative, const void* data, size_t size,
                              std::string* error) {
    const std::string path = resolveInside(root, relative);
    if (path.empty()) {
        *error = "the path \"" + relative + "\" leaves the storage folder";
        return false;
    }
    // Resolved again now that the folders exist: a part that has become a link would give another
    // path, and the write is refused.
    if (!makeParentFolders(root, path) || resolveInside(root, relative) != path) {
        *error = "cannot make the folders of \"" + relative + "\"";
        return false;
    }
    PendingFile file;
    if (!file.open(path) || !file.write(data, size) || !file.commit()) {
        *error = "cannot write \"" + relative + "\"";
        return false;
    }
    return true;
}

// Works in two passes over the archive: the first checks and collects the entries, the second
// writes them. files is filled as entries are written, so after a failure it may name files that
// were removed again; use it only when this returns true.
bool UpdateStorage::unzipArchive(const std::string& archivePath, const std::string& root, const std::string& folder,
                                 std::string* error, std::vector<std::string>* files) {
    std::unique_ptr<void, UnzCloser> zip(unzOpen64(archivePath.c_str()));
    if (!zip) {
        *error = "the archive cannot be opened";
        return false;
    }
    struct Entry {
        std::string name;
        bool directory;
        uint64_t size;
    };
    std::vector<Entry> entries;
    uint64_t total = 0;
    // First every entry is checked: nothing is written for an archive with a bad one.
    int rc = unzGoToFirstFile(zip.get());
    while (rc == UNZ_OK) {
        unz_file_info64 info;
        char name[4097];
        // A name of 4096 bytes is the longest accepted, which leaves room for the closing NUL; a
        // longer one would be cut short.
        if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename >= sizeof(name)) {
            *error = "an entry of the archive cannot be read";
            return false;
        }
        // Built with its length, so a NUL inside the name is kept and isSafeRelativePath() can
        // refuse it.
        const std::string entryName = folder + std::string(name, info.size_filename);
        const bool directory = !entryName.empty() && entryName.back() == '/';
        // Entries made on Unix carry their mode: links are refused.
        const unsigned host = static_cast<unsigned>(info.version >> 8);
        // The high half holds the Unix mode: 0xA1FF0000 gives 0120777, a symbolic link.
        const unsigned mode = static_cast<unsigned>(info.external_fa >> 16);
        if (host == 3 && S_ISLNK(mode)) {
            *error = "the archive's entry \"" + entryName + "\" is a link";
            return false;
        }
        if (!isSafeRelativePath(entryName, directory) || resolveInside(root, entryName).empty()) {
            *error = "the archive's entry \"" + entryName + "\" leaves the storage folder";
            return false;
        }
        if (info.uncompressed_size > kMaxFileBytes) {
            *error = "the archive's entry \"" + entryName + "\" is too large";
            return false;
        }
        // Each size was limited just above and the total is tested after each addition, so the sum
        // cannot overflow.
        total += info.uncompressed_size;
        if (total > kMaxArchiveBytes || entries.size() >= kMaxArchiveEntries) {
            *error = "the archive holds too much";
            return false;
        }
        entries.push_back(Entry{entryName, directory, info.uncompressed_size});
        rc = unzGoToNextFile(zip.get());
    }
    // Any other code means that the list of entries could not be read to its end.
    if (rc != UNZ_END_OF_LIST_OF_FILE) {
        *error = "the archive is damaged";
        return false;
    }

    std::vector<std::string> written;
    // Removes the files finished so far; folders made for them stay.
    auto undo = [&]() {
        for (const std::string& f : written) unlink(f.c_str());
    };
    size_t index = 0;
    rc = unzGoToFirstFile(zip.get());
    // The index moves together with the archive's own position, also on continue, so
    // entries[index] describes the current entry.
    for (; rc == UNZ_OK && index < entries.size(); rc = unzGoToNextFile(zip.get()), ++index) {
        const Entry& e = entries[index];
        // Resolved anew, since folders have been made since the first pass.
        const std::string path = resolveInside(root, e.name);
        if (path.empty()) {
            undo();
            *error = "the archive's entry \"" + e.name + "\" leaves the storage folder";
            return false;
        }
        if (e.directory) {
            // The added "/" makes the entry itself count as a parent folder, so it is created as
            // well.
            if (!makeParentFolders(root, path + "/")) {
                undo();
                *error = "cannot make the folder \"" + e.name + "\"";
                return false;
            }
            continue;
        }
        if (!makeParentFolders(root, path) || resolveInside(root, e.name) != path) {
            undo();
            *error = "cannot make the folders of \"" + e.name + "\"";
            return false;
        }
        if (unzOpenCurrentFile(zip.get()) != UNZ_OK) {
            undo();
            *error = "the archive's entry \"" + e.name + "\" cannot be read";
            return false;
        }
        PendingFile file;
        bool ok = file.open(path);
        uint64_t got = 0;
        std::vector<unsigned char> buffer(64 * 1024);
        while (ok) {
            const int n = unzReadCurrentFile(zip.get(), buffer.data(), static_cast<unsigned>(buffer.size()));
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0) break;
            got += static_cast<uint64_t>(n);
            // Never more than the entry said it holds.
            if (got > e.size || !file.write(buffer.data(), static_cast<size_t>(n))) ok = false;
        }
        // Closing checks the entry's CRC.
        const bool crcOk = unzCloseCurrentFile(zip.get()) == UNZ_OK;
        // The size must match exactly, so a short entry fails too. An empty entry passes with 0 ==
        // 0 and makes an empty file.
        ok = ok && crcOk && got == e.size && file.commit();
        if (!ok) {
            undo();
            *error = "the archive's entry \"" + e.name + "\" is damaged";
            return false;
        }
        written.push_back(path);
        if (files) files->push_back(e.name);
    }
    return true;
}

// Walks with a list of folders still to read instead of recursion; "" stands for the top folder.
// Names are added to what files already holds, in no set order, and folders that cannot be opened
// are skipped.
void UpdateStorage::listFiles(const std::string& folder, std::vector<std::string>* files) {
    std::vector<std::string> pending{""};
    while (!pending.empty()) {
        const std::string rel = pending.back();
        pending.pop_back();
        const std::string dirPath = rel.empty() ? folder : folder + "/" + rel;
        DIR* dir = opendir(dirPath.c_str());
        if (!dir) continue;
        while (dirent* d = readdir(dir)) {
            const std::string name = d->d_name;
            if (name == "." || name == "..") continue;
            const std::string childRel = rel.empty() ? name : rel + "/" + name;
            struct stat st;
            if (lstat((folder + "/" + childRel).c_str(), &st) != 0) continue;
            if (S_ISDIR(st.st_mode))
                pending.push_back(childRel);
            else if (S_ISREG(st.st_mode))
                files->push_back(childRel);
        }
        closedir(dir);
    }
}

// A path that does not exist counts as removed, and a plain file is simply unlinked, which lets
// UpdateJournal::apply() drop its archive record this way.
bool UpdateStorage::removeTree(const std::string& folder) {
    struct stat st;
    if (lstat(folder.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return unlink(folder.c_str()) == 0;
    bool ok = true;
    if (DIR* dir = opendir(folder.c_str())) {
        // The names are collected and the folder closed before going down, so deep trees do not
        // hold one open folder per level.
        std::vector<std::string> names;
        while (dirent* d = readdir(dir)) {
            const std::string name = d->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
        // The call stands before && so that the other entries are still removed after one fails.
        for (const std::string& name : names) ok = removeTree(folder + "/" + name) && ok;
    }
    return rmdir(folder.c_str()) == 0 && ok;
}

bool UpdateStorage::syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

bool UpdateStorage::isRegularFile(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string UpdateStorage::md5Hex(const void* data, size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr) != 1) return "";
    return hex(digest, length);
}

// Reads in blocks, so memory use does not grow with the file. An empty file still has a digest; ""
// means only failure.
std::string UpdateStorage::md5HexOfFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return "";
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1;
    unsigned char buffer[64 * 1024];
    while (ok) {
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        // The end of the file leaves ok true; a read error has just cleared it.
        if (n <= 0) break;
        ok = EVP_DigestUpdate(ctx, buffer, static_cast<size_t>(n)) == 1;
    }
    close(fd);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Without a context ok is already false, so the null pointer is not used here.
    ok = ok && EVP_DigestFinal_ex(ctx, digest, &length) == 1;
    if (ctx) EVP_MD_CTX_free(ctx);
    return ok ? hex(digest, length) : "";
}

}  // namespace extension
}  // namespace engine
