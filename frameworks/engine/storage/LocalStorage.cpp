#include "storage/LocalStorage.h"

#include <sqlite3.h>

#include "base/Log.h"

namespace engine {
namespace {
sqlite3* g_db = nullptr;

// Every statement binds its values: keys and values never become SQL text.
bool exec(const char* sql, const std::string* a = nullptr, const std::string* b = nullptr, std::string* out = nullptr) {
    if (!g_db) return false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(g_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        log("localStorage: %s", sqlite3_errmsg(g_db));
        return false;
    }
    if (a) sqlite3_bind_text(stmt, 1, a->data(), static_cast<int>(a->size()), SQLITE_TRANSIENT);
    if (b) sqlite3_bind_text(stmt, 2, b->data(), static_cast<int>(b->size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(stmt);
    bool found = false;
    if (rc == SQLITE_ROW && out) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        int n = sqlite3_column_bytes(stmt, 0);
        out->assign(text ? reinterpret_cast<const char*>(text) : "", static_cast<size_t>(n));
        found = true;
    }
    sqlite3_finalize(stmt);
    if (out) return found;
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}
}  // namespace

bool localStorageInit(const std::string& fullpath) {
    if (fullpath.empty()) return false;
    localStorageFree();
    if (sqlite3_open(fullpath.c_str(), &g_db) != SQLITE_OK) {
        log("localStorage: cannot open %s", fullpath.c_str());
        sqlite3_close(g_db);
        g_db = nullptr;
        return false;
    }
    return exec("CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY, value TEXT)");
}

void localStorageFree() {
    if (g_db) sqlite3_close(g_db);
    g_db = nullptr;
}

bool localStorageIsOpen() { return g_db != nullptr; }

void localStorageSetItem(const std::string& key, const std::string& value) {
    exec("REPLACE INTO data (key, value) VALUES (?,?)", &key, &value);
}

bool localStorageGetItem(const std::string& key, std::string* outValue) {
    return exec("SELECT value FROM data WHERE key=?", &key, nullptr, outValue);
}

void localStorageRemoveItem(const std::string& key) { exec("DELETE FROM data WHERE key=?", &key); }

void localStorageClear() { exec("DELETE FROM data"); }

}  // namespace engine
