#pragma once
#include <string>

// Key-value storage of the scripts, kept in an SQLite database file.
//
// Keys and values are byte strings kept exactly. UTF-8 text is stored as text (as it always was);
// bytes that are not UTF-8 (the generalized UTF-8 of a script string with unpaired surrogates, for
// one) are stored as a blob, so that they come back byte for byte and never meet a text of the same
// bytes under one key.
namespace engine {
// False when the path holds a NUL or the file cannot be opened (then nothing is open), or when the
// database cannot be used now (it stays open; each later statement gives its own error).
bool localStorageInit(const std::string& fullpath);
void localStorageFree();
bool localStorageIsOpen();
// The writes return false, with the database's reason in *error, when nothing was changed (no
// database open, or the database refused); a refused write leaves the stored item as it was.
bool localStorageSetItem(const std::string& key, const std::string& value, std::string* error = nullptr);
// False when the key has no value, or when it cannot be read (with the reason in *error).
bool localStorageGetItem(const std::string& key, std::string* outValue, std::string* error = nullptr);
bool localStorageRemoveItem(const std::string& key, std::string* error = nullptr);
bool localStorageClear(std::string* error = nullptr);
}  // namespace engine
