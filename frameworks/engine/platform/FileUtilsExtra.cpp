// The callback forms, folder listing and file-name lookup of the file utilities.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "base/Director.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "platform/FileUtils.h"

namespace engine {

bool FileUtils::s_popupNotify = true;

namespace {
template <class T>
void deliver(std::function<void(T)> callback, T value) {
    if (!callback) return;
    Director::getInstance()->getScheduler()->performFunctionInEngineThread(
        [callback = std::move(callback), value = std::move(value)]() { callback(value); });
}
}  // namespace

void FileUtils::isFileExist(const std::string& filename, std::function<void(bool)> callback) {
    deliver<bool>(std::move(callback), isFileExist(filename));
}

void FileUtils::isDirectoryExist(const std::string& dirPath, std::function<void(bool)> callback) {
    deliver<bool>(std::move(callback), isDirectoryExist(dirPath));
}

void FileUtils::createDirectory(const std::string& dirPath, std::function<void(bool)> callback) {
    deliver<bool>(std::move(callback), createDirectory(dirPath));
}

void FileUtils::removeDirectory(const std::string& dirPath, std::function<void(bool)> callback) {
    deliver<bool>(std::move(callback), removeDirectory(dirPath));
}

void FileUtils::removeFile(const std::string& filepath, std::function<void(bool)> callback) {
    deliver<bool>(std::move(callback), removeFile(filepath));
}

bool FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name) {
    // Names only: a name that leaves the folder is refused.
    if (oldname.find('/') != std::string::npos || name.find('/') != std::string::npos || oldname.empty() ||
        name.empty()) {
        log("FileUtils::renameFile: file names must not contain '/'");
        return false;
    }
    std::string dir = path.empty() || path.back() == '/' ? path : path + "/";
    return renameFile(dir + oldname, dir + name);
}

void FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name,
                           std::function<void(bool)> callback) {
    deliver<bool>(std::move(callback), renameFile(path, oldname, name));
}

void FileUtils::renameFile(const std::string& oldfullpath, const std::string& newfullpath,
                           std::function<void(bool)> callback) {
    deliver<bool>(std::move(callback), renameFile(oldfullpath, newfullpath));
}

void FileUtils::getFileSize(const std::string& filepath, std::function<void(long)> callback) {
    deliver<long>(std::move(callback), getFileSize(filepath));
}

void FileUtils::getStringFromFile(const std::string& path, std::function<void(std::string)> callback) {
    deliver<std::string>(std::move(callback), getStringFromFile(path));
}

void FileUtils::writeStringToFile(std::string dataStr, const std::string& fullPath,
                                  std::function<void(bool)> callback) {
    deliver<bool>(std::move(callback), writeStringToFile(dataStr, fullPath));
}

void FileUtils::writeValueMapToFile(ValueMap dict, const std::string& fullPath, std::function<void(bool)> callback) {
    deliver<bool>(std::move(callback), writeValueMapToFile(dict, fullPath));
}

void FileUtils::writeValueVectorToFile(ValueVector vecData, const std::string& fullPath,
                                       std::function<void(bool)> callback) {
    deliver<bool>(std::move(callback), writeValueVectorToFile(vecData, fullPath));
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> files;
    std::string full = fullPathForFilename(dirPath);
    if (full.empty()) full = dirPath;
    if (!full.empty() && full.back() != '/') full += '/';
    DIR* dir = opendir(full.c_str());
    if (!dir) return files;
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string path = full + name;
        struct stat st;
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) path += '/';
        files.push_back(path);
    }
    closedir(dir);
    std::sort(files.begin(), files.end());
    return files;
}

void FileUtils::listFilesRecursively(const std::string& dirPath, std::vector<std::string>* files) const {
    if (!files) return;
    for (const std::string& f : listFiles(dirPath)) {
        files->push_back(f);
        if (!f.empty() && f.back() == '/') listFilesRecursively(f, files);
    }
}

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
    _fullPathCache.clear();
    _filenameLookupDict = filenameLookupDict;
}

std::string FileUtils::getNewFilename(const std::string& filename) const {
    auto it = _filenameLookupDict.find(filename);
    return it == _filenameLookupDict.end() ? filename : it->second.asString();
}

}  // namespace engine
