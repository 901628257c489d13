/*
 * Finds, reads, writes and manages files for the engine through one replaceable instance. A
 * relative name is resolved by trying each search path with each resolution folder, and hits are
 * remembered in a cache. The read calls all end in the getContents overload that takes a
 * ResizableBuffer, which resolves the name, opens it as a regular file and fills the buffer. Both
 * write calls share one helper and take the path as given, without a search. Search paths,
 * resolution folders and cache are changed under _searchMutex, and a change to either list empties
 * the cache.
 */
#include "platform/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/Log.h"
#include "base/ScriptSupport.h"

namespace engine {
namespace {

// Holds the owning pointer in a function-local static, so it exists whenever it is first asked
// for, even during the start-up of other static objects.
std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> s;
    return s;
}

// Lets getContents fill a container the caller owns; the container must outlive the adapter.
template <typename T>
class BufferAdapter : public ResizableBuffer {
public:
    explicit BufferAdapter(T* b) : _b(b) {}
    void resize(size_t size) override { _b->resize(size); }
    // Calling front() on an empty container is undefined, so an empty one gives null.
    void* buffer() const override { return _b->empty() ? nullptr : &_b->front(); }

private:
    T* _b;
};

class DataAdapter : public ResizableBuffer {
public:
    explicit DataAdapter(Data* d) : _d(d) {}
    void resize(size_t size) override {
        if (size == _d->getSize()) return;
        // malloc(0) may return a non-null pointer, so size 0 is passed on as a plain null.
        unsigned char* bytes = size ? static_cast<unsigned char*>(malloc(size)) : nullptr;
        _d->fastSet(bytes, size);
    }
    void* buffer() const override { return _d->getBytes(); }

private:
    Data* _d;
};

// Opens path without waiting on it (a FIFO or a device would block the caller for ever) and keeps
// it only when it is a regular file; the descriptor then blocks as usual. -1 otherwise, logged
// unless the file does not exist.
int openRegularFile(const std::string& path, int flags, bool* notRegular = nullptr) {
    // Set before any return, so callers may pass an uninitialised flag and read it after a
    // failure.
    if (notRegular) *notRegular = false;
    if (FileUtils::refusesPath(path)) return -1;
    // Opening some devices alone does something: what is known not to be a file is not opened.
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        log("FileUtils: %s is not a regular file", path.c_str());
        if (notRegular) *notRegular = true;
        return -1;
    }
    int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // ENXIO: a FIFO without a reader, opened for writing.
        if (errno == ENXIO) {
            log("FileUtils: %s is not a regular file", path.c_str());
            if (notRegular) *notRegular = true;
        } else if (errno != ENOENT) {
            log("FileUtils: cannot open %s: %s", path.c_str(), strerror(errno));
        }
        return -1;
    }
    // Checked again on the descriptor, because the path may have come to name something else since
    // the stat above, and a FIFO opened for reading gets this far.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        log("FileUtils: %s is not a regular file", path.c_str());
        if (notRegular) *notRegular = true;
        close(fd);
        return -1;
    }
    // O_NONBLOCK was only there to keep open from waiting; it is taken off so that later reads and
    // writes behave normally.
    int fl = fcntl(fd, F_GETFL);
    if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

// Writes bytes as the whole content of the regular file at fullPath.
bool writeWholeFile(const std::string& fullPath, const void* bytes, size_t size) {
    if (fullPath.empty()) return false;
    // Opened without O_TRUNC: the content is cut only after openRegularFile has accepted the file.
    int fd = openRegularFile(fullPath, O_WRONLY | O_CREAT);
    if (fd < 0) return false;
    bool ok = ftruncate(fd, 0) == 0;
    // write may take fewer bytes than offered. With 10 bytes and a first result of 6, the next
    // pass offers 4 from offset 6. With size 0 the loop is skipped, so bytes may be null.
    for (size_t done = 0; ok && done < size;) {
        ssize_t w = write(fd, static_cast<const char*>(bytes) + done, size - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0)
            ok = false;
        else
            done += static_cast<size_t>(w);
    }
    if (!ok) log("FileUtils: cannot write %s: %s", fullPath.c_str(), strerror(errno));
    // close stands first so that it runs even after a failed write; its own error also makes the
    // result false.
    return close(fd) == 0 && ok;
}

// An empty path stays empty; turning it into "/" would make the plain resolution entry or an unset
// folder name the file system root.
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new FileUtils());
        slot->init();
    }
    return slot.get();
}

// Does not call init on the delegate, so its search lists are whatever the caller has set up.
void FileUtils::setDelegate(FileUtils* delegate) {
    auto& slot = instanceSlot();
    // Handing back the current instance changes nothing (replacing it would delete it).
    if (delegate && delegate == slot.get()) return;
    // Must come before the reset: by the time ~FileUtils waits, the derived part of a delegate is
    // already destroyed, and running work could still need its overrides.
    if (slot) slot->waitForAsyncTasks();
    slot.reset(delegate);
}

void FileUtils::destroyInstance() {
    auto& slot = instanceSlot();
    if (slot) slot->waitForAsyncTasks();
    slot.reset();
}

FileUtils::FileUtils() = default;

FileUtils::~FileUtils() {
    // Covers instances deleted by other means than setDelegate or destroyInstance; the members
    // must stay alive while work is pending.
    waitForAsyncTasks();
    // A script object made for this instance must not outlive it.
    if (ScriptEngineProtocol* se = ScriptEngineManager::getInstance()->getScriptEngine())
        se->detachProxy(static_cast<void*>(this));
}

void FileUtils::waitForAsyncTasks() const {
    std::unique_lock<std::mutex> lock(_asyncMutex);
    // The predicate guards against spurious wake-ups and returns at once when nothing is pending.
    _asyncDone.wait(lock, [this] { return _asyncPending == 0; });
}

bool FileUtils::refusesPath(const std::string& path) {
    if (path.find('\0') == std::string::npos) return false;
    log("FileUtils: a path holding a NUL character is refused");
    return true;
}

std::string FileUtils::executableFolder() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "./";
    // readlink does not add a terminating NUL, so the length comes from n.
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    // "/opt/game/bin/run" has its last slash at index 13, so the first 14 characters,
    // "/opt/game/bin/", are returned.
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

bool FileUtils::init() {
    _defaultResRootPath = executableFolder() + "Resources/";
    _searchPathArray.push_back(_defaultResRootPath);
    // The empty entry stands for the search folder itself. With no entry at all, the inner loop of
    // fullPathForFilename would try nothing.
    _searchResolutionsOrderArray.push_back("");
    return true;
}

// Cached paths are not checked against the disk again, so this is needed after files were moved or
// removed, or when a new file should win over one already found.
void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::recursive_mutex> lock(_searchMutex);
    _fullPathCache.clear();
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(_searchMutex);
    std::string root = withTrailingSlash(path);
    if (root == _defaultResRootPath) return;
    _defaultResRootPath = root;
    // Relative search paths were joined to the old root and must be rebuilt: "ui" under "/a/"
    // becomes "/b/ui/" when the root changes to "/b". setSearchPaths takes the same lock again,
    // which the recursive mutex allows, and empties the cache.
    setSearchPaths(_originalSearchPaths);
}

// The status is dropped, so a missing file and an empty one both give an empty string; getContents
// tells them apart.
std::string FileUtils::getStringFromFile(const std::string& filename) {
    std::string s;
    getContents(filename, &s);
    return s;
}

Data FileUtils::getDataFromFile(const std::string& filename) {
    Data d;
    getContents(filename, &d);
    return d;
}

// Like the two overloads below, only wraps the target and calls the virtual overload, so a
// subclass overriding that one changes them all.
FileUtils::Status FileUtils::getContents(const std::string& filename, std::string* out) {
    BufferAdapter<std::string> b(out);
    return getContents(filename, static_cast<ResizableBuffer*>(&b));
}

FileUtils::Status FileUtils::getContents(const std::string& filename, std::vector<unsigned char>* out) {
    BufferAdapter<std::vector<unsigned char>> b(out);
    return getContents(filename, static_cast<ResizableBuffer*>(&b));
}

FileUtils::Status FileUtils::getContents(const std::string& filename, Data* out) {
    DataAdapter b(out);
    return getContents(filename, static_cast<ResizableBuffer*>(&b));
}

FileUtils::Status FileUtils::getContents(const std::string& filename, ResizableBuffer* buffer) {
    if (filename.empty()) return Status::NotExists;
    std::string fullPath = fullPathForFilename(filename);
    // Empty means the search failed. An absolute path is returned by the search unchecked, so a
    // missing one ends as OpenFailed below, not as NotExists.
    if (fullPath.empty()) return Status::NotExists;
    bool notRegular;
    int fd = openRegularFile(fullPath, O_RDONLY, &notRegular);
    if (fd < 0) return notRegular ? Status::ObtainSizeFailed : Status::OpenFailed;
    struct stat st;
    // The size is taken from the open descriptor, so it belongs to the file being read even if the
    // path is replaced meanwhile.
    if (fstat(fd, &st) != 0) {
        close(fd);
        return Status::ObtainSizeFailed;
    }
    size_t size = static_cast<size_t>(st.st_size);
    buffer->resize(size);
    size_t got = 0;
    while (got < size) {
        ssize_t r = read(fd, static_cast<char*>(buffer->buffer()) + got, size - got);
        if (r < 0 && errno == EINTR) continue;
        // 0 is an early end of file, for instance when the file was shortened after fstat; it
        // leaves got below size and so gives ReadFailed.
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    close(fd);
    if (got < size) {
        buffer->resize(got);
        return Status::ReadFailed;
    }
    return Status::OK;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty() || refusesPath(filename)) return "";
    // Returned without looking at the disk or the lookup dictionary; a non-empty result does not
    // prove that the file exists.
    if (isAbsolutePath(filename)) return filename;

    std::lock_guard<std::recursive_mutex> lock(_searchMutex);
    auto cached = _fullPathCache.find(filename);
    if (cached != _fullPathCache.end()) return cached->second;

    const std::string newFilename = getNewFilename(filename);
    // The search path is the outer loop, so an earlier path wins whatever the resolution. For
    // "ui/a.png" with paths "/r/", "/d/" and resolutions "hd/", "", the order is /r/ui/hd/a.png,
    // /r/ui/a.png, /d/ui/hd/a.png, /d/ui/a.png.
    for (const auto& searchPath : _searchPathArray) {
        for (const auto& resolution : _searchResolutionsOrderArray) {
            std::string fullpath = getPathForFilename(newFilename, resolution, searchPath);
            if (!fullpath.empty()) {
                // The key is the name as requested, before the lookup dictionary. Misses are not
                // stored, so a file created later is still found.
                _fullPathCache.emplace(filename, fullpath);
                return fullpath;
            }
        }
    }
    return "";
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) const {
    std::lock_guard<std::recursive_mutex> lock(_searchMutex);
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so the folder part is empty. With
    // names the lookup leaves alone, "btn.png" beside "ui/main.json" gives "ui/btn.png". Existence
    // is not checked.
    return relativeFile.substr(0, relativeFile.rfind('/') + 1) + getNewFilename(filename);
}

std::string FileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                          const std::string& searchPath) const {
    std::string file = filename;
    std::string filePath;
    size_t pos = filename.find_last_of('/');
    if (pos != std::string::npos) {
        filePath = filename.substr(0, pos + 1);
        file = filename.substr(pos + 1);
    }
    // The resolution folder goes between the file's own folder and its name, not directly after
    // the search path.
    std::string path = searchPath + filePath + resolutionDirectory;
    return getFullPathForFilenameWithinDirectory(path, file);
}

std::string FileUtils::getFullPathForFilenameWithinDirectory(const std::string& directory,
                                                             const std::string& filename) const {
    std::string ret = directory;
    if (!directory.empty() && directory.back() != '/') ret += '/';
    ret += filename;
    // An empty result tells the search loop to go on to the next candidate.
    if (!isFileExistInternal(ret)) ret.clear();
    return ret;
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& order) {
    std::lock_guard<std::recursive_mutex> lock(_searchMutex);
    bool hasEmpty = false;
    _fullPathCache.clear();
    _searchResolutionsOrderArray.clear();
    for (const auto& item : order) {
        if (item.empty()) hasEmpty = true;
        _searchResolutionsOrderArray.push_back(hasEmpty && item.empty() ? item : withTrailingSlash(item));
    }
    // Keeps files without a resolution variant reachable: {"hd"} becomes "hd/", "". A caller who
    // lists "" itself decides its place.
    if (!hasEmpty) _searchResolutionsOrderArray.push_back("");
}

void FileUtils::addSearchResolutionsOrder(const std::string& order, bool front) {
    std::lock_guard<std::recursive_mutex> lock(_searchMutex);
    std::string resOrder = withTrailingSlash(order);
    if (front) {
        _searchResolutionsOrderArray.insert(_searchResolutionsOrderArray.begin(), resOrder);
    } else {
        // Goes after the entries already there, so if "" is among them, the plain folder is tried
        // before this one.
        _searchResolutionsOrderArray.push_back(resOrder);
    }
    _fullPathCache.clear();
}

const std::vector<std::string>& FileUtils::getSearchResolutionsOrder() const { return _searchResolutionsOrderArray; }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::recursive_mutex> lock(_searchMutex);
    bool hasDefaultRoot = false;
    _originalSearchPaths = paths;
    _fullPathCache.clear();
    _searchPathArray.clear();
    for (const auto& p : paths) {
        // With root "/a/", "ui" becomes "/a/ui/" and "/x" becomes "/x/". An empty string becomes
        // the root itself, which lets a caller place the root before other paths.
        std::string path = withTrailingSlash(isAbsolutePath(p) ? p : _defaultResRootPath + p);
        if (!hasDefaultRoot && path == _defaultResRootPath) hasDefaultRoot = true;
        _searchPathArray.push_back(path);
    }
    // The root is always searched, last unless the caller listed it. It is added to the resolved
    // list only, not to _originalSearchPaths.
    if (!hasDefaultRoot) _searchPathArray.push_back(_defaultResRootPath);
}

void FileUtils::addSearchPath(const std::string& searchpath, bool front) {
    std::lock_guard<std::recursive_mutex> lock(_searchMutex);
    std::string path = withTrailingSlash(isAbsolutePath(searchpath) ? searchpath : _defaultResRootPath + searchpath);
    if (front) {
        // The path is kept as given too, so that a later change of root can resolve it afresh.
        _originalSearchPaths.insert(_originalSearchPaths.begin(), searchpath);
        _searchPathArray.insert(_searchPathArray.begin(), path);
    } else {
        _originalSearchPaths.push_back(searchpath);
        _searchPathArray.push_back(path);
    }
    _fullPathCache.clear();
}

// The resolved list with the root included; getOriginalSearchPaths gives the paths as they were
// passed in.
const std::vector<std::string>& FileUtils::getSearchPaths() const { return _searchPathArray; }

const std::vector<std::string>& FileUtils::getOriginalSearchPaths() const { return _originalSearchPaths; }

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::recursive_mutex> lock(_searchMutex);
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(_searchMutex);
    // The slash lets callers append a file name directly.
    _writablePath = withTrailingSlash(path);
}

bool FileUtils::isFileExist(const std::string& filename) const {
    // Absolute names need their own disk check, since fullPathForFilename returns them unchecked.
    if (isAbsolutePath(filename)) return isFileExistInternal(filename);
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

bool FileUtils::isFileExistInternal(const std::string& fullPath) const {
    if (fullPath.empty() || refusesPath(fullPath)) return false;
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts, while a folder or a
    // dangling link does not.
    return stat(fullPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileUtils::isDirectoryExistInternal(const std::string& dirPath) const {
    if (refusesPath(dirPath)) return false;
    struct stat st;
    return stat(dirPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    if (isAbsolutePath(dirPath)) return isDirectoryExistInternal(dirPath);
    std::lock_guard<std::recursive_mutex> lock(_searchMutex);
    for (const auto& searchPath : _searchPathArray) {
        for (const auto& resolution : _searchResolutionsOrderArray) {
            if (isDirectoryExistInternal(searchPath + dirPath + resolution)) return true;
        }
    }
    return false;
}

std::string FileUtils::getFileExtension(const std::string& filePath) const {
    size_t slash = filePath.find_last_of('/');
    size_t dot = filePath.find_last_of('.');
    // A dot before the last slash belongs to a folder: "pack.d/readme" has no extension, while
    // "a/B.TAR.GZ" gives ".gz".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = filePath.substr(dot);
    // tolower is undefined for negative values other than EOF, which bytes above 127 can be when
    // char is signed.
    for (char& c : ext) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return ext;
}

long FileUtils::getFileSize(const std::string& filepath) {
    if (filepath.empty()) return -1;
    std::string full = isAbsolutePath(filepath) ? filepath : fullPathForFilename(filepath);
    if (full.empty() || refusesPath(full)) return -1;
    struct stat st;
    if (stat(full.c_str(), &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

bool FileUtils::createDirectory(const std::string& dirPath) {
    if (dirPath.empty() || refusesPath(dirPath)) return false;
    if (isDirectoryExistInternal(dirPath)) return true;
    std::string partial;
    size_t start = 0;
    // Creates missing parents from the left: "/a/b" gives "", skipped, then "/a", then "/a/b". The
    // path is used as given, not joined to a search path.
    while (start <= dirPath.size()) {
        size_t slash = dirPath.find('/', start);
        partial = dirPath.substr(0, slash == std::string::npos ? dirPath.size() : slash);
        if (!partial.empty() && !isDirectoryExistInternal(partial)) {
            // EEXIST is tolerated because someone else may have created the folder since the
            // check; the final test makes sure it really is a folder.
            if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return isDirectoryExistInternal(dirPath);
}

bool FileUtils::removeDirectory(const std::string& dirPath) {
    if (dirPath.empty() || refusesPath(dirPath)) return false;
    DIR* dir = opendir(dirPath.c_str());
    if (!dir) return false;
    bool ok = true;
    while (dirent* entry = readdir(dir)) {
        if (!strcmp(entry->d_name, ".") || !strcmp(entry->d_name, "..")) continue;
        std::string child = withTrailingSlash(dirPath) + entry->d_name;
        struct stat st;
        // lstat does not follow links, so a link to a folder is unlinked itself and the contents
        // of its target stay.
        if (lstat(child.c_str(), &st) != 0) {
            ok = false;
            continue;
        }
        // The removal stands left of "&& ok" so that it still runs after an earlier failure; as
        // much as possible is deleted.
        if (S_ISDIR(st.st_mode))
            ok = removeDirectory(child) && ok;
        else
            ok = (unlink(child.c_str()) == 0) && ok;
    }
    closedir(dir);
    // rmdir needs an empty folder, so an entry left behind makes it fail as well.
    return rmdir(dirPath.c_str()) == 0 && ok;
}

bool FileUtils::removeFile(const std::string& filepath) {
    return !filepath.empty() && !refusesPath(filepath) && unlink(filepath.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& oldFullpath, const std::string& newFullpath) {
    // On POSIX systems rename replaces an existing target file and fails across file systems.
    return !oldFullpath.empty() && !newFullpath.empty() && !refusesPath(oldFullpath) && !refusesPath(newFullpath) &&
           rename(oldFullpath.c_str(), newFullpath.c_str()) == 0;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) {
    // Written by length, so NUL characters inside the text are kept.
    return writeWholeFile(fullPath, text.data(), text.size());
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) {
    return writeWholeFile(fullPath, data.getBytes(), data.getSize());
}

}  // namespace engine
