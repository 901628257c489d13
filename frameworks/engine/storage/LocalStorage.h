#pragma once
#include <string>

// Key-value storage of the scripts, kept in an SQLite database file.
namespace engine {
bool localStorageInit(const std::string& fullpath);
void localStorageFree();
bool localStorageIsOpen();
void localStorageSetItem(const std::string& key, const std::string& value);
// False when the key has no value.
bool localStorageGetItem(const std::string& key, std::string* outValue);
void localStorageRemoveItem(const std::string& key);
void localStorageClear();
}  // namespace engine
