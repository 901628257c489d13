#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Data.h"
#include "base/Value.h"

namespace engine {

// Anything getContents can fill: a string, a byte vector or a Data.
class ResizableBuffer {
public:
    virtual ~ResizableBuffer() = default;
    virtual void resize(size_t size) = 0;
    virtual void* buffer() const = 0;
};

// File access of the engine over the real file system. Search paths are tried in order,
// each with every resolution folder; results are cached until the paths change.
class FileUtils {
public:
    enum class Status {
        OK = 0,
        NotExists = 1,
        OpenFailed = 2,
        ReadFailed = 3,
        NotInitialized = 4,
        TooLarge = 5,
        ObtainSizeFailed = 6,
    };

    static FileUtils* getInstance();
    // Replaces the instance (taking ownership); null restores a fresh default on next use. The
    // current instance handed back is kept as it is. The old instance is deleted once its
    // asynchronous work has finished.
    static void setDelegate(FileUtils* delegate);
    static void destroyInstance();

    virtual ~FileUtils();
    virtual bool init();

    virtual void purgeCachedEntries();

    virtual std::string getStringFromFile(const std::string& filename);
    virtual Data getDataFromFile(const std::string& filename);
    Status getContents(const std::string& filename, std::string* out);
    Status getContents(const std::string& filename, std::vector<unsigned char>* out);
    Status getContents(const std::string& filename, Data* out);
    virtual Status getContents(const std::string& filename, ResizableBuffer* buffer);

    virtual std::string fullPathForFilename(const std::string& filename) const;
    virtual std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) const;

    virtual void setSearchResolutionsOrder(const std::vector<std::string>& order);
    virtual void addSearchResolutionsOrder(const std::string& order, bool front = false);
    virtual const std::vector<std::string>& getSearchResolutionsOrder() const;
    virtual void setSearchPaths(const std::vector<std::string>& paths);
    virtual void addSearchPath(const std::string& path, bool front = false);
    virtual const std::vector<std::string>& getSearchPaths() const;
    virtual const std::vector<std::string>& getOriginalSearchPaths() const;

    const std::string& getDefaultResourceRootPath() const { return _defaultResRootPath; }
    // Also makes the root the last search path.
    void setDefaultResourceRootPath(const std::string& path);

    virtual std::string getWritablePath() const;
    virtual void setWritablePath(const std::string& path);

    virtual bool isFileExist(const std::string& filename) const;
    virtual bool isAbsolutePath(const std::string& path) const;
    virtual bool isDirectoryExist(const std::string& dirPath) const;
    virtual std::string getFileExtension(const std::string& filePath) const;
    virtual long getFileSize(const std::string& filepath);

    virtual bool createDirectory(const std::string& dirPath);
    virtual bool removeDirectory(const std::string& dirPath);
    virtual bool removeFile(const std::string& filepath);
    virtual bool renameFile(const std::string& oldFullpath, const std::string& newFullpath);
    virtual bool writeStringToFile(const std::string& text, const std::string& fullPath);
    virtual bool writeDataToFile(const Data& data, const std::string& fullPath);

    // Property lists (XML): a dictionary or an array at the root. Empty when unreadable.
    virtual ValueMap getValueMapFromFile(const std::string& filename) const;
    virtual ValueMap getValueMapFromData(const char* filedata, int filesize) const;
    virtual ValueVector getValueVectorFromFile(const std::string& filename) const;
    virtual bool writeToFile(const ValueMap& dict, const std::string& fullPath) const;
    virtual bool writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) const;
    virtual bool writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath) const;

    // Callback forms: the work runs on the engine's I/O worker thread and the callback runs on the
    // engine thread at the scheduler's pass after the work is done. Callbacks of one instance run
    // in the order the calls were made. An empty callback still has the work done.
    void isFileExist(const std::string& filename, std::function<void(bool)> callback);
    void isDirectoryExist(const std::string& dirPath, std::function<void(bool)> callback);
    void createDirectory(const std::string& dirPath, std::function<void(bool)> callback);
    void removeDirectory(const std::string& dirPath, std::function<void(bool)> callback);
    void removeFile(const std::string& filepath, std::function<void(bool)> callback);
    void renameFile(const std::string& path, const std::string& oldname, const std::string& name,
                    std::function<void(bool)> callback);
    void renameFile(const std::string& oldfullpath, const std::string& newfullpath, std::function<void(bool)> callback);
    void getFileSize(const std::string& filepath, std::function<void(long)> callback);
    void getStringFromFile(const std::string& path, std::function<void(std::string)> callback);
    void writeStringToFile(std::string dataStr, const std::string& fullPath, std::function<void(bool)> callback);
    void writeValueMapToFile(ValueMap dict, const std::string& fullPath, std::function<void(bool)> callback);
    void writeValueVectorToFile(ValueVector vecData, const std::string& fullPath, std::function<void(bool)> callback);
    // Renames a file inside a folder; names are taken as file names in that folder.
    virtual bool renameFile(const std::string& path, const std::string& oldname, const std::string& name);

    // Files of a folder (folders end with '/'); empty when it cannot be read.
    virtual std::vector<std::string> listFiles(const std::string& dirPath) const;
    virtual void listFilesRecursively(const std::string& dirPath, std::vector<std::string>* files) const;
    // Paths are UTF-8 throughout on this platform.
    virtual std::string getSuitableFOpen(const std::string& filenameUtf8) const { return filenameUtf8; }
    void setPopupNotify(bool notify) { s_popupNotify = notify; }
    bool isPopupNotify() const { return s_popupNotify; }
    // A property list whose "filenames" dictionary maps requested names to stored names.
    virtual void loadFilenameLookupDictionaryFromFile(const std::string& filename);
    virtual void setFilenameLookupDictionary(const ValueMap& filenameLookupDict);
    // The stored name of a requested file name under the lookup dictionary (itself when absent).
    virtual std::string getNewFilename(const std::string& filename) const;

    // The folder of the running program, with a trailing '/'.
    static std::string executableFolder();

    // The system calls take a path up to its first NUL, so a path holding one would name another
    // file than the one checked: every file operation refuses it (logged, and an empty or failed
    // result).
    static bool refusesPath(const std::string& path);

    // Blocks until the asynchronous work started on this instance has finished.
    void waitForAsyncTasks() const;

protected:
    FileUtils();
    virtual bool isFileExistInternal(const std::string& fullPath) const;
    virtual bool isDirectoryExistInternal(const std::string& dirPath) const;
    virtual std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                           const std::string& searchPath) const;
    virtual std::string getFullPathForFilenameWithinDirectory(const std::string& directory,
                                                              const std::string& filename) const;

    std::vector<std::string> _searchResolutionsOrderArray;
    std::vector<std::string> _searchPathArray;
    std::vector<std::string> _originalSearchPaths;
    std::string _defaultResRootPath;
    std::string _writablePath;
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
    ValueMap _filenameLookupDict;
    static bool s_popupNotify;

    // Search state and cache are read by the worker thread of the callback forms: every change,
    // and every resolution, holds this lock.
    mutable std::recursive_mutex _searchMutex;

private:
    template <class T>
    void runAsync(std::function<T()> work, std::function<void(T)> callback);

    mutable std::mutex _asyncMutex;
    mutable std::condition_variable _asyncDone;
    int _asyncPending = 0;
};

}  // namespace engine
