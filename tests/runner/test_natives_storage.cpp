// Test-only natives for the local-storage tests: the rows of a database file as SQLite keeps them,
// and a cap on SQLite's memory that makes its allocations fail on demand.
#include <js/Array.h>
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "js_manual_conversions.h"
#include "test_natives_parts.h"

namespace {

// __test.storageRows(path): the rows of the file's data table in key order, each as
// [type of key, hex of key, type of value, hex of value]; null when the file cannot be read.
bool storageRows(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNull();
    std::string path;
    if (!jsval_to_string(cx, args.get(0), &path)) return true;
    sqlite3* db = nullptr;
    std::vector<std::vector<std::string>> rows;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt* stmt = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "SELECT typeof(key), hex(key), typeof(value), hex(value) FROM data ORDER BY key",
                                  -1, &stmt, nullptr) == SQLITE_OK;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < 4; ++i) {
            const unsigned char* text = sqlite3_column_text(stmt, i);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        rows.push_back(std::move(row));
    }
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (!ok) return true;
    JS::RootedObject list(cx, JS::NewArrayObject(cx, 0));
    if (!list) return false;
    for (size_t r = 0; r < rows.size(); ++r) {
        JS::RootedValue row(cx, string_vector_to_jsval(cx, rows[r]));
        if (!JS_SetElement(cx, list, static_cast<uint32_t>(r), row)) return false;
    }
    args.rval().setObject(*list);
    return true;
}

// __test.sqliteMemoryCap(bytes): from now on SQLite may use only this many bytes more than it
// uses now (its allocations past that fail); 0 lifts the cap.
bool sqliteMemoryCap(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    double extra = 0;
    if (!JS::ToNumber(cx, args.get(0), &extra)) return false;
    sqlite3_hard_heap_limit64(extra > 0 ? sqlite3_memory_used() + static_cast<sqlite3_int64>(extra) : 0);
    args.rval().setUndefined();
    return true;
}

}  // namespace

void defineStorageTestNatives(JSContext* cx, JS::HandleObject test) {
    static const JSFunctionSpec fns[] = {JS_FN("storageRows", storageRows, 1, 0),
                                         JS_FN("sqliteMemoryCap", sqliteMemoryCap, 1, 0), JS_FS_END};
    JS_DefineFunctions(cx, test, fns);
}
