#include "storage/LocalStorage.h"

#include <sqlite3.h>

#include <climits>

#include "base/Log.h"

namespace engine {
namespace {
sqlite3* g_db = nullptr;

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (n - i <= extra) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (size_t k = 2; k <= extra; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

// One statement, every value bound (keys and values never become SQL text), every return code
// looked at. A failure leaves the reason in *error and changes nothing.
class Statement {
public:
    Statement(const char* sql, std::string* error) : _error(error) {
        if (!g_db) {
            fail("no database is open");
            return;
        }
        check(sqlite3_prepare_v2(g_db, sql, -1, &_stmt, nullptr));
    }
    ~Statement() {
        if (_stmt) sqlite3_finalize(_stmt);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Text as text; any other bytes as a blob, kept exactly.
    Statement& bind(int index, const std::string& bytes) {
        if (!_ok) return *this;
        if (bytes.size() > static_cast<size_t>(INT_MAX)) {
            fail(sqlite3_errstr(SQLITE_TOOBIG));
            return *this;
        }
        const int size = static_cast<int>(bytes.size());
        check(isUtf8(bytes) ? sqlite3_bind_text(_stmt, index, bytes.data(), size, SQLITE_TRANSIENT)
                            : sqlite3_bind_blob(_stmt, index, bytes.data(), size, SQLITE_TRANSIENT));
        return *this;
    }

    // Runs a statement that gives no rows.
    bool run() {
        if (!_ok) return false;
        const int rc = sqlite3_step(_stmt);
        return rc == SQLITE_DONE || rc == SQLITE_ROW || check(rc);
    }

    // The first column of the first row: true with the bytes, false when there is no row (or on
    // an error, with *error set). A NULL reads as the empty value, as it always did.
    bool first(std::string* out) {
        if (!_ok) return false;
        const int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_DONE) return false;
        if (rc != SQLITE_ROW) return check(rc);
        const int type = sqlite3_column_type(_stmt, 0);
        const void* bytes = type == SQLITE_BLOB ? sqlite3_column_blob(_stmt, 0) : sqlite3_column_text(_stmt, 0);
        const int size = sqlite3_column_bytes(_stmt, 0);
        // No bytes for a value that has some: the copy could not be made.
        if (!bytes && type != SQLITE_NULL && size > 0) return check(sqlite3_errcode(g_db));
        out->assign(bytes ? static_cast<const char*>(bytes) : "", bytes ? static_cast<size_t>(size) : 0);
        return true;
    }

    bool ok() const { return _ok; }

private:
    bool check(int rc) {
        if (rc == SQLITE_OK) return true;
        fail(g_db && sqlite3_errcode(g_db) == rc ? sqlite3_errmsg(g_db) : sqlite3_errstr(rc));
        return false;
    }
    void fail(const char* why) {
        _ok = false;
        const std::string reason = why ? why : "unknown error";
        log("localStorage: %s", reason.c_str());
        if (_error) *_error = reason;
    }

    sqlite3_stmt* _stmt = nullptr;
    std::string* _error;
    bool _ok = true;
};

}  // namespace

bool localStorageInit(const std::string& fullpath) {
    if (fullpath.empty()) return false;
    localStorageFree();
    // The file is opened by its C string: a path that holds a NUL would name another file.
    if (fullpath.find('\0') != std::string::npos) {
        log("localStorage: a database path holding a NUL is refused");
        return false;
    }
    if (sqlite3_open(fullpath.c_str(), &g_db) != SQLITE_OK) {
        log("localStorage: cannot open %s: %s", fullpath.c_str(), g_db ? sqlite3_errmsg(g_db) : "out of memory");
        sqlite3_close(g_db);
        g_db = nullptr;
        return false;
    }
    // A database that cannot be used now (locked, not a database) stays open: each later statement
    // gives its own error.
    return Statement("CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY, value TEXT)", nullptr).run();
}

void localStorageFree() {
    if (g_db) sqlite3_close(g_db);
    g_db = nullptr;
}

bool localStorageIsOpen() { return g_db != nullptr; }

bool localStorageSetItem(const std::string& key, const std::string& value, std::string* error) {
    // Every value is bound before the statement runs: one that cannot be bound never becomes NULL.
    return Statement("REPLACE INTO data (key, value) VALUES (?,?)", error).bind(1, key).bind(2, value).run();
}

bool localStorageGetItem(const std::string& key, std::string* outValue, std::string* error) {
    std::string value;
    if (!Statement("SELECT value FROM data WHERE key=?", error).bind(1, key).first(&value)) return false;
    outValue->swap(value);
    return true;
}

bool localStorageRemoveItem(const std::string& key, std::string* error) {
    return Statement("DELETE FROM data WHERE key=?", error).bind(1, key).run();
}

bool localStorageClear(std::string* error) { return Statement("DELETE FROM data", error).run(); }

}  // namespace engine
