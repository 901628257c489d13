// The callback forms, folder listing and file-name lookup of the file utilities.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "base/AsyncTaskPool.h"
#include "base/FrameHost.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {

bool FileUtils::s_popupNotify = true;

// The work runs on the I/O worker (one thread: the calls of an instance finish in order); the
// callback is handed to the engine thread with the result. The instance waits for its pending work
// before it goes, so the work may use it.
template <class T>
void FileUtils::runAsync(std::function<T()> work, std::function<void(T)> callback) {
    {
        // The count goes up before the work is queued, so a waiter on _asyncMutex can't see zero
        // while this call is still on its way to the worker.
        std::lock_guard<std::mutex> lock(_asyncMutex);
        ++_asyncPending;
    }
    // The callback goes to the frame loop's scheduler: the loop is made here, on the engine thread,
    // never by the worker.
    if (callback) FrameHost::get();
    // The work and the callback are moved into the task and own what they captured, so the
    // caller's arguments may go out of scope as soon as this returns.
    AsyncTaskPool::getInstance()->enqueue(
        AsyncTaskPool::TaskType::TASK_IO, [this, work = std::move(work), callback = std::move(callback)]() {
            T value = work();
            // The result moves into a second closure that runs later on the engine thread. It is
            // handed over before the count drops, so when the count reaches zero each finished
            // callback has been passed on, though it may not have run yet.
            if (callback) FrameHost::performInEngineThread([callback, value = std::move(value)]() { callback(value); });
            std::lock_guard<std::mutex> lock(_asyncMutex);
            // The notification is sent with the mutex still held: a waiter can't go on to tear
            // down the instance until this task has let go of the lock.
            if (--_asyncPending == 0) _asyncDone.notify_all();
        });
}

// The callback forms share one pattern: they capture their arguments by value, and the lambda
// calls the overload without a callback, which does the blocking work on the I/O thread. A
// reference capture would dangle once the caller returns.
void FileUtils::isFileExist(const std::string& filename, std::function<void(bool)> callback) {
    runAsync<bool>([this, filename] { return isFileExist(filename); }, std::move(callback));
}

void FileUtils::isDirectoryExist(const std::string& dirPath, std::function<void(bool)> callback) {
    runAsync<bool>([this, dirPath] { return isDirectoryExist(dirPath); }, std::move(callback));
}

void FileUtils::createDirectory(const std::string& dirPath, std::function<void(bool)> callback) {
    runAsync<bool>([this, dirPath] { return createDirectory(dirPath); }, std::move(callback));
}

void FileUtils::removeDirectory(const std::string& dirPath, std::function<void(bool)> callback) {
    runAsync<bool>([this, dirPath] { return removeDirectory(dirPath); }, std::move(callback));
}

void FileUtils::removeFile(const std::string& filepath, std::function<void(bool)> callback) {
    runAsync<bool>([this, filepath] { return removeFile(filepath); }, std::move(callback));
}

bool FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name) {
    // Names only: a name that leaves the folder is refused.
    if (oldname.find('/') != std::string::npos || name.find('/') != std::string::npos || oldname.empty() ||
        name.empty()) {
        log("FileUtils::renameFile: file names must not contain '/'");
        return false;
    }
    // A folder gets its missing slash: path "save" with "a.txt" and "b.txt" renames "save/a.txt"
    // to "save/b.txt". An empty path stays empty, so that the names aren't turned into absolute
    // paths under "/".
    std::string dir = path.empty() || path.back() == '/' ? path : path + "/";
    return renameFile(dir + oldname, dir + name);
}

void FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name,
                           std::function<void(bool)> callback) {
    // The name check runs inside the work too, so a refused name reaches the callback as false,
    // like a failed rename.
    runAsync<bool>([this, path, oldname, name] { return renameFile(path, oldname, name); }, std::move(callback));
}

void FileUtils::renameFile(const std::string& oldfullpath, const std::string& newfullpath,
                           std::function<void(bool)> callback) {
    runAsync<bool>([this, oldfullpath, newfullpath] { return renameFile(oldfullpath, newfullpath); },
                   std::move(callback));
}

void FileUtils::getFileSize(const std::string& filepath, std::function<void(long)> callback) {
    runAsync<long>([this, filepath] { return getFileSize(filepath); }, std::move(callback));
}

void FileUtils::getStringFromFile(const std::string& path, std::function<void(std::string)> callback) {
    runAsync<std::string>([this, path] { return getStringFromFile(path); }, std::move(callback));
}

// The text is taken by value and moved into the closure, so a caller that passes a temporary pays
// for no copy. The map and vector forms below do the same.
void FileUtils::writeStringToFile(std::string dataStr, const std::string& fullPath,
                                  std::function<void(bool)> callback) {
    runAsync<bool>([this, dataStr = std::move(dataStr), fullPath] { return writeStringToFile(dataStr, fullPath); },
                   std::move(callback));
}

void FileUtils::writeValueMapToFile(ValueMap dict, const std::string& fullPath, std::function<void(bool)> callback) {
    runAsync<bool>([this, dict = std::move(dict), fullPath] { return writeValueMapToFile(dict, fullPath); },
                   std::move(callback));
}

void FileUtils::writeValueVectorToFile(ValueVector vecData, const std::string& fullPath,
                                       std::function<void(bool)> callback) {
    runAsync<bool>([this, vecData = std::move(vecData), fullPath] { return writeValueVectorToFile(vecData, fullPath); },
                   std::move(callback));
}

// Returns full paths in byte order, with a trailing '/' on folders. That slash is how
// listFilesRecursively tells folders from files. A refused path or one that can't be opened gives
// an empty list, the same as an empty folder.
std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> files;
    if (refusesPath(dirPath)) return files;
    std::string full = fullPathForFilename(dirPath);
    // When the search finds nothing, the path is tried as given.
    if (full.empty()) full = dirPath;
    if (!full.empty() && full.back() != '/') full += '/';
    DIR* dir = opendir(full.c_str());
    if (!dir) return files;
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string path = full + name;
        struct stat st;
        // stat follows links, so a link to a folder is listed as a folder. When stat fails, the
        // entry is still listed, without the slash.
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) path += '/';
        files.push_back(path);
    }
    closedir(dir);
    // readdir returns entries in no fixed order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// Appends to *files without clearing it, each folder ahead of its contents: "a/", "a/x.png",
// "b.txt". The paths passed down are those built by listFiles, so they already end in '/'.
void FileUtils::listFilesRecursively(const std::string& dirPath, std::vector<std::string>* files) const {
    if (!files) return;
    for (const std::string& f : listFiles(dirPath)) {
        files->push_back(f);
        if (!f.empty() && f.back() == '/') listFilesRecursively(f, files);
    }
}

// The table in use is replaced only when the file has a "metadata" map with version 1 and a
// "filenames" map. In the other cases it stays as it was, and only a wrong version is logged.
void FileUtils::loadFilenameLookupDictionaryFromFile(const std::string& filename) {
    ValueMap dict = getValueMapFromFile(filename);
    if (dict.empty()) return;
    auto meta = dict.find("metadata");
    if (meta == dict.end() || meta->second.getType() != Value::Type::MAP) return;
    auto version = meta->second.asValueMap().find("version");
    if (version == meta->second.asValueMap().end() || version->second.asInt() != 1) {
        log("FileUtils: unsupported lookup dictionary version in %s", filename.c_str());
        return;
    }
    auto names = dict.find("filenames");
    if (names != dict.end() && names->second.getType() == Value::Type::MAP)
        setFilenameLookupDictionary(names->second.asValueMap());
}

void FileUtils::setFilenameLookupDictionary(const ValueMap& filenameLookupDict) {
    std::lock_guard<std::recursive_mutex> lock(_searchMutex);
    // Cached paths may have been found through the old names, so they are dropped under the same
    // lock that swaps the table.
    _fullPathCache.clear();
    _filenameLookupDict = filenameLookupDict;
}

// One lookup, not a chain: with a -> b and b -> c in the table, "a" gives "b". A name without an
// entry comes back unchanged.
std::string FileUtils::getNewFilename(const std::string& filename) const {
    std::lock_guard<std::recursive_mutex> lock(_searchMutex);
    auto it = _filenameLookupDict.find(filename);
    return it == _filenameLookupDict.end() ? filename : it->second.asString();
}

}  // namespace engine
