// The local-storage database: files written before read the same, bytes are kept exactly, and a
// write the database refuses reports it and changes nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "storage/LocalStorage.h"

namespace {

// Gives each test a new directory and a database path in it. The storage functions work on one
// database shared by the process, so it must be closed between tests. SetUp opens nothing, which
// lets a test prepare the file first.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable
        // array.
        char tmpl[] = "/tmp/engine_storage_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = dir + "/jsb.sqlite";
    }
    void TearDown() override {
        // The database is closed before its file is deleted.
        engine::localStorageFree();
        // The limit holds for all of SQLite in the process. Lifting it here too covers a test that
        // stopped at an assertion while it was set.
        sqlite3_hard_heap_limit64(0);
        std::string cmd = "rm -rf '" + dir + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }

    // A connection of its own to the file, as another program would have.
    sqlite3* openOther() {
        // The caller has to close the connection.
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        return db;
    }
    // ASSERT needs a function returning void. A failure leaves only this helper, and the calling
    // test goes on.
    static void exec(sqlite3* db, const char* sql) {
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

    // Storage class and hex of key and value, in key order.
    std::vector<std::string> rows() {
        // The storage class shows whether a value went in as text or as a blob, and hex keeps
        // bytes such as NUL comparable.
        sqlite3* db = openOther();
        sqlite3_stmt* stmt = nullptr;
        std::vector<std::string> out;
        EXPECT_EQ(
            sqlite3_prepare_v2(
                db, "SELECT typeof(key)||' '||hex(key)||' '||typeof(value)||' '||hex(value) FROM data ORDER BY key", -1,
                &stmt, nullptr),
            SQLITE_OK);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        // A connection with an unfinished statement would refuse to close, so the statement goes
        // first.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return out;
    }

    // Tells a missing key from one that holds an empty string.
    static std::string get(const std::string& key) {
        std::string value;
        return engine::localStorageGetItem(key, &value) ? value : "<absent>";
    }

    std::string dir, file;
};

TEST_F(StorageTest, AFileWrittenBeforeReadsTheSame) {
    // The table and rows as every earlier version wrote them: text keys and values (and a NULL
    // value, which an earlier refused write could leave).
    sqlite3* db = openOther();
    exec(db, "CREATE TABLE data(key TEXT PRIMARY KEY, value TEXT)");
    exec(db, "INSERT INTO data VALUES ('plain', 'value'), ('ünïcödé ✓ 𝄞', '𝄞 ✓'), ('it''s', ''), ('nulled', NULL)");
    sqlite3_close(db);
    const std::vector<std::string> before = rows();

    ASSERT_TRUE(engine::localStorageInit(file));
    EXPECT_EQ(get("plain"), "value");
    EXPECT_EQ(get("ünïcödé ✓ 𝄞"), "𝄞 ✓");
    EXPECT_EQ(get("it's"), "");
    // A NULL value counts as present and reads as an empty string.
    EXPECT_EQ(get("nulled"), "");
    EXPECT_EQ(get("never"), "<absent>");
    // Text is still written as text, with the same bytes.
    ASSERT_TRUE(engine::localStorageSetItem("plain", "value"));
    EXPECT_EQ(rows(), before);
}

TEST_F(StorageTest, BytesThatAreNoTextAreKeptExactlyAndApart) {
    ASSERT_TRUE(engine::localStorageInit(file));
    // An encoded surrogate, its neighbour, the replacement character, a stray byte, a NUL.
    const std::vector<std::string> keys = {
        "\xED\xA0\x80", "\xED\xA0\x81", "\xEF\xBF\xBD", "\xFF", std::string("a\0b", 3), std::string("a\0c", 3), "a"};
    // Each string's value is the next key, wrapping at the end, so every one is tested both as key
    // and as value.
    for (size_t i = 0; i < keys.size(); ++i)
        ASSERT_TRUE(engine::localStorageSetItem(keys[i], keys[(i + 1) % keys.size()]));
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(get(keys[i]), keys[(i + 1) % keys.size()]) << i;
    const std::vector<std::string> stored = rows();
    // Seven rows mean that no two keys were merged, not even those that differ only after a NUL.
    ASSERT_EQ(stored.size(), keys.size());
    // ED A0 80 is not valid UTF-8 and is stored as a blob, while a NUL inside valid text leaves it
    // text.
    EXPECT_NE(std::find(stored.begin(), stored.end(), "blob EDA080 blob EDA081"), stored.end());
    EXPECT_NE(std::find(stored.begin(), stored.end(), "text EFBFBD blob FF"), stored.end());
    EXPECT_NE(std::find(stored.begin(), stored.end(), "text 610062 text 610063"), stored.end());
    ASSERT_TRUE(engine::localStorageRemoveItem("\xED\xA0\x80"));
    EXPECT_EQ(get("\xED\xA0\x80"), "<absent>");
    // The neighbouring key differs in its last byte only and must survive the removal.
    EXPECT_EQ(get("\xED\xA0\x81"), "\xEF\xBF\xBD");
}

TEST_F(StorageTest, AValueTheDatabaseCannotTakeKeepsTheOldOne) {
    ASSERT_TRUE(engine::localStorageInit(file));
    ASSERT_TRUE(engine::localStorageSetItem("kept", "old value"));
    const std::string big(4 << 20, 'x');
    // Leaves 256 KiB above the present use, far too little for a value of 4 MiB.
    sqlite3_hard_heap_limit64(sqlite3_memory_used() + (256 << 10));
    std::string why;
    EXPECT_FALSE(engine::localStorageSetItem("kept", big, &why));
    EXPECT_EQ(why, "out of memory");
    EXPECT_FALSE(engine::localStorageSetItem("new", big, &why));
    sqlite3_hard_heap_limit64(0);
    EXPECT_EQ(get("kept"), "old value");
    EXPECT_EQ(get("new"), "<absent>");
    // The same write succeeds without the limit, so memory was the only reason for the refusal.
    ASSERT_TRUE(engine::localStorageSetItem("kept", big));
    EXPECT_EQ(get("kept"), big);
}

TEST_F(StorageTest, WritesRefusedWhileAnotherHoldsTheFileChangeNothing) {
    ASSERT_TRUE(engine::localStorageInit(file));
    ASSERT_TRUE(engine::localStorageSetItem("a", "1"));
    ASSERT_TRUE(engine::localStorageSetItem("b", "2"));
    sqlite3* other = openOther();
    // IMMEDIATE takes the write lock at once, before anything is written, and still lets others
    // read.
    exec(other, "BEGIN IMMEDIATE");
    std::string why;
    EXPECT_FALSE(engine::localStorageSetItem("a", "changed", &why));
    EXPECT_EQ(why, "database is locked");
    // Cleared so that the next message can only come from the next call.
    why.clear();
    EXPECT_FALSE(engine::localStorageRemoveItem("a", &why));
    EXPECT_EQ(why, "database is locked");
    why.clear();
    EXPECT_FALSE(engine::localStorageClear(&why));
    EXPECT_EQ(why, "database is locked");
    // Reading goes on meanwhile.
    EXPECT_EQ(get("a"), "1");
    exec(other, "COMMIT");
    sqlite3_close(other);
    // The refused clear left this row in place.
    EXPECT_EQ(get("b"), "2");
    EXPECT_TRUE(engine::localStorageSetItem("a", "changed"));
    EXPECT_EQ(get("a"), "changed");
}

TEST_F(StorageTest, NothingOpenRefusesWrites) {
    // Called with nothing opened by this test, and again in TearDown, so freeing must accept
    // having no database.
    engine::localStorageFree();
    std::string why;
    EXPECT_FALSE(engine::localStorageSetItem("a", "1", &why));
    EXPECT_EQ(why, "no database is open");
    EXPECT_EQ(get("a"), "<absent>");
}

TEST_F(StorageTest, APathHoldingANulIsRefused) {
    { std::ofstream(file) << "not touched"; }
    // The 5 bytes are a NUL and ".png". Cut at the NUL, the path would name the existing file,
    // which must stay as it is.
    EXPECT_FALSE(engine::localStorageInit(file + std::string("\0.png", 5)));
    EXPECT_FALSE(engine::localStorageIsOpen());
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "not touched");
}

}  // namespace
