// The extension layer where scripts cannot look: the update folder's path checks (links, "..",
// archive entries), digests, manifests and version order, scroll-view offsets and zoom, table-view
// cell reuse, and control targets and events out of range.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "extension/Control.h"
#include "extension/Manifest.h"
#include "extension/ScrollView.h"
#include "extension/TableView.h"
#include "extension/TableViewCell.h"
#include "extension/UpdateJournal.h"
#include "extension/UpdateStorage.h"

using engine::Size;
using engine::Vec2;
using engine::extension::Control;
using engine::extension::ControlEventType;
using engine::extension::Manifest;
using engine::extension::ScrollView;
using engine::extension::TableView;
using engine::extension::TableViewCell;
using engine::extension::UpdateJournal;
using engine::extension::UpdateStorage;

namespace {

// mkdtemp makes a fresh private parent and the named folder goes inside it, so a test can reach
// "root/.." and still stay clear of other tests. The pattern is a writable array because mkdtemp
// replaces the X's in place.
std::string tempFolder(const char* name) {
    char pattern[] = "/tmp/tvm-extension-XXXXXX";
    std::string dir = mkdtemp(pattern);
    dir += std::string("/") + name;
    mkdir(dir.c_str(), 0755);
    return dir;
}

// lstat does not follow links, so a link whose target is missing still counts as existing.
bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// A file that cannot be opened reads as "", the same as an empty one. Comparing the result with
// non-empty text therefore also proves that the file is there.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A zip archive of (name, content) entries.
void makeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    // A failed ASSERT leaves this helper only; the calling test runs on and then fails at its own
    // checks on the archive.
    ASSERT_NE(zf, nullptr);
    for (const auto& e : entries) {
        zip_fileinfo info = {};
        // The entry name is stored as given, which is how a test can build an archive holding
        // "../../escaped.txt".
        ASSERT_EQ(zipOpenNewFileInZip64(zf, e.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zf, e.second.data(), static_cast<unsigned>(e.second.size())), ZIP_OK);
        zipCloseFileInZip(zf);
    }
    // Closing writes the central directory, which a reader needs to find the entries.
    zipClose(zf, nullptr);
}

}  // namespace

// The flag tells whether the path may name a folder: "res/" passes with it and fails without. Dots
// are judged by whole component, so "..hidden" is fine, while "a/.." is refused even though it
// would not climb above the root.
TEST(UpdateStorage, SafeRelativePaths) {
    struct Case {
        const char* path;
        bool directory;
        bool safe;
    } cases[] = {{"a.txt", false, true}, {"res/a.txt", false, true},  {"res/", true, true},
                 {"res/", false, false}, {"", false, false},          {"/etc/passwd", false, false},
                 {"../a", false, false}, {"a/../../b", false, false}, {"a/./b", false, false},
                 {"a//b", false, false}, {"..", false, false},        {".", false, false},
                 {"a/..", false, false}, {"..hidden", false, true}};
    for (const Case& c : cases) EXPECT_EQ(UpdateStorage::isSafeRelativePath(c.path, c.directory), c.safe) << c.path;
    // The explicit length keeps the zero byte in the string; built from a plain literal it would
    // end at "a" and pass as a good name.
    EXPECT_FALSE(UpdateStorage::isSafeRelativePath(std::string("a\0b", 3)));
}

TEST(UpdateStorage, WritesOnlyInsideTheRoot) {
    const std::string root = tempFolder("root");
    const std::string outside = root + "/../outside";
    mkdir(outside.c_str(), 0755);
    // The link sits inside the root but leads to a sibling folder, so "link/planted.txt" looks
    // harmless as text and can be caught only by looking at the disk.
    ASSERT_EQ(symlink(outside.c_str(), (root + "/link").c_str()), 0);
    std::string error;
    // Neither "a" nor "a/b" exists yet, so this also shows that missing parent folders are
    // created.
    EXPECT_TRUE(UpdateStorage::writeFile(root, "a/b/c.txt", "abc", 3, &error)) << error;
    EXPECT_EQ(readAll(root + "/a/b/c.txt"), "abc");
    for (const char* bad : {"../escape.txt", "/tmp/abs.txt", "link/planted.txt", "a/../../x.txt"}) {
        // Cleared each round, so a non-empty message must come from this call and not from the one
        // before.
        error.clear();
        EXPECT_FALSE(UpdateStorage::writeFile(root, bad, "x", 1, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(exists(outside + "/planted.txt"));
    EXPECT_FALSE(exists(root + "/../escape.txt"));
    // An empty result means refusal. "a/x" below does not exist either, yet it resolves, because
    // its parent is a real folder inside the root.
    EXPECT_EQ(UpdateStorage::resolveInside(root, "link/x"), "");
    EXPECT_NE(UpdateStorage::resolveInside(root, "a/x"), "");
}

TEST(UpdateStorage, ArchivesWithAnEscapingEntryWriteNothing) {
    const std::string root = tempFolder("zip");
    const std::string good = root + "/../good.zip";
    const std::string evil = root + "/../evil.zip";
    makeZip(good, {{"pack/one.txt", "one"}, {"pack/two/three.txt", "three"}});
    // The good entry comes first on purpose: code that checked each name just before writing it
    // would already have left first.txt behind when it met the bad one.
    makeZip(evil, {{"first.txt", "first"}, {"../../escaped.txt", "out"}});
    std::string error;
    EXPECT_TRUE(UpdateStorage::unzipArchive(good, root, "sub/", &error)) << error;
    EXPECT_EQ(readAll(root + "/sub/pack/one.txt"), "one");
    EXPECT_EQ(readAll(root + "/sub/pack/two/three.txt"), "three");
    EXPECT_FALSE(UpdateStorage::unzipArchive(evil, root, "", &error));
    // The message is checked as well, so a refusal for another reason, such as an archive that
    // failed to open, does not pass for a path check.
    EXPECT_NE(error.find("leaves the storage folder"), std::string::npos) << error;
    EXPECT_FALSE(exists(root + "/first.txt")) << "nothing of a bad archive is written";
    // From a root of the form /tmp/X/zip, two steps up lead to /tmp, so this is where the bad
    // entry would have landed.
    EXPECT_FALSE(exists(root + "/../../escaped.txt"));
    EXPECT_FALSE(UpdateStorage::unzipArchive(root + "/none.zip", root, "", &error));
}

TEST(UpdateStorage, Md5) {
    EXPECT_EQ(UpdateStorage::md5Hex("abc", 3), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(UpdateStorage::md5Hex("", 0), "d41d8cd98f00b204e9800998ecf8427e");
    const std::string root = tempFolder("md5");
    std::string error;
    ASSERT_TRUE(UpdateStorage::writeFile(root, "f", "abc", 3, &error));
    EXPECT_EQ(UpdateStorage::md5HexOfFile(root + "/f"), "900150983cd24fb0d6963f7d28e17f72");
    // A missing file gives "" and not the digest of empty input, so the two cases can be told
    // apart.
    EXPECT_EQ(UpdateStorage::md5HexOfFile(root + "/missing"), "");
}

// Parts compare as numbers, so "1.10" is above "1.9" because 10 > 9, where comparing text would
// say the opposite. Missing parts count as 0, which makes "1.0" equal "1.0.0" and "" equal "0".
TEST(Manifest, VersionsCompareByNumberedParts) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {{"1.0.0", "1.0.0", 0}, {"1.0.0", "1.0.1", -1}, {"1.10", "1.9", 1},
                 {"2", "1.99.99", 1},   {"1.0", "1.0.0", 0},    {"", "0", 0}};
    for (const Case& c : cases) {
        const int order = Manifest::compareVersions(c.a, c.b);
        // Only the sign of the result is relied on; this expression reduces any int to -1, 0 or 1.
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " " << c.b;
    }
}

TEST(Manifest, ParsesAndDiffs) {
    Manifest* local = new Manifest();
    Manifest* remote = new Manifest();
    // The failed parses run on the same object that later loads properly, so a refusal must not
    // spoil it for the next try. "[1, 2]" is valid JSON but is refused because its top level is
    // not an object.
    EXPECT_FALSE(local->parseJSONString("not json"));
    EXPECT_FALSE(local->isLoaded());
    EXPECT_FALSE(local->parseJSONString("[1, 2]"));
    ASSERT_TRUE(local->parseJSONString(
        R"({"version": "1.0", "packageUrl": "http://h/p/", "assets": {"a": {"md5": "1"}, "b": {"md5": "2"}}})"));
    ASSERT_TRUE(remote->parseJSONString(
        R"({"version": "1.1", "assets": {"a": {"md5": "1"}, "b": {"md5": "3", "size": 4, "compressed": true},
            "c": {"md5": "4"}}, "searchPaths": ["res/"]})"));
    EXPECT_EQ(local->getPackageUrl(), "http://h/p/");
    EXPECT_EQ(remote->getSearchPaths(), std::vector<std::string>{"res/"});
    // With no compare function the built-in order applies, and 1.0 is below 1.1. The next call's
    // function returns 0 and gets true, so "greater" here includes equal.
    EXPECT_FALSE(local->versionGreater(remote, nullptr));
    EXPECT_TRUE(local->versionGreater(remote, [](const std::string&, const std::string&) { return 0; }));
    auto diff = local->genDiff(remote);
    // "a" has the same md5 on both sides and is left out; "b" went from 2 to 3 and "c" is new,
    // which leaves two entries.
    ASSERT_EQ(diff.size(), 2u);
    EXPECT_EQ(diff["b"].type, Manifest::DiffType::MODIFIED);
    // The flag appears only in the remote manifest, so a modified entry carries the remote asset,
    // the one to be fetched.
    EXPECT_TRUE(diff["b"].asset.compressed);
    EXPECT_EQ(diff["c"].type, Manifest::DiffType::ADDED);
    // What is written reads back the same.
    Manifest* copy = new Manifest();
    ASSERT_TRUE(copy->parseJSONString(remote->toJSON()));
    EXPECT_EQ(copy->getVersion(), "1.1");
    EXPECT_EQ(copy->getAssets().size(), 3u);
    local->release();
    remote->release();
    copy->release();
}

// Text from a server nested far past what a manifest needs is refused, without recursion (a
// million arrays would exhaust the stack of a recursive reader), by both readers; nesting a
// manifest may carry in a field of its own still reads.
TEST(Manifest, DeepNestingIsRefusedNotRecursedInto) {
    const std::string arrays = std::string(1000000, '[') + std::string(1000000, ']');
    std::string objects = R"({"version": "2.0", "extra": )";
    for (int i = 0; i < 100000; ++i) objects += R"({"a": )";
    // One brace closes each of the 100000 inner objects and the last closes the outer one, so the
    // text is well formed and depth is the reason left to refuse it.
    objects += "1" + std::string(100000, '}') + "}";
    auto nested = [](int depth) {
        std::string text = R"({"version": "2.0", "assets": {"a": {"md5": "1"}}, "extra": )";
        // The outer object is the first level, so counting starts at 1: nested(16) puts 15 arrays
        // inside it. The cases place the limit somewhere from 16 up to 39 levels.
        for (int i = 1; i < depth; ++i) text += "[";
        for (int i = 1; i < depth; ++i) text += "]";
        return text + "}";
    };
    struct Case {
        std::string text;
        bool read;
    } cases[] = {{arrays, false}, {objects, false}, {nested(40), false}, {nested(16), true}};
    for (const Case& c : cases) {
        // A new manifest for each case, so a loaded flag from an earlier text cannot hide a wrong
        // answer.
        Manifest* m = new Manifest();
        EXPECT_EQ(m->parseJSONString(c.text), c.read) << c.text.size();
        EXPECT_EQ(m->isLoaded(), c.read);
        EXPECT_EQ(m->parseVersionJSONString(c.text), c.read) << c.text.size();
        EXPECT_EQ(m->isVersionLoaded(), c.read);
        if (c.read) {
            EXPECT_EQ(m->getVersion(), "2.0");
        }
        m->release();
    }
}

// A size above 2^24 is kept to the byte (it bounds the asset's download).
TEST(Manifest, SizesAreExact) {
    Manifest* m = new Manifest();
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold; it would come back as
    // 16777216. The copy below checks that writing the number out keeps it too.
    ASSERT_TRUE(m->parseJSONString(R"({"version": "1", "assets": {"big": {"md5": "1", "size": 16777217}}})"));
    EXPECT_EQ(m->getAsset("big")->size, 16777217.0);
    Manifest* copy = new Manifest();
    ASSERT_TRUE(copy->parseJSONString(m->toJSON()));
    EXPECT_EQ(copy->getAsset("big")->size, 16777217.0);
    m->release();
    copy->release();
}

// A switch found half done is finished from its journal: staged files still there move, those
// moved already stay, deletions and the manifest follow, the journal and the staging go. Doing it
// again changes nothing.
TEST(UpdateJournal, AHalfDoneSwitchIsFinished) {
    const std::string root = tempFolder("journal") + "/";
    std::string error;
    // Writes through UpdateStorage, which also creates folders such as _update_temp/sub. Paths are
    // joined straight onto root, hence its trailing slash.
    auto put = [&](const std::string& rel, const std::string& text) {
        ASSERT_TRUE(UpdateStorage::writeFile(root, rel, text.data(), text.size(), &error)) << error;
    };
    put("a.txt", "a1");
    put("b.txt", "b1");
    put("gone.txt", "old");
    put("_update_temp/a.txt", "a2");
    put("_update_temp/sub/c.txt", "c2");
    UpdateJournal::Switch sw;
    sw.manifest = R"({"version": "2"})";
    sw.archives["pack.zip"] = {"sub/c.txt"};
    sw.moves = {"a.txt", "b.txt", "sub/c.txt"};
    sw.deletes = {"gone.txt"};
    ASSERT_TRUE(UpdateJournal::write(root, sw, &error)) << error;
    // As if the run ended after moving b.txt.
    put("b.txt", "b2");
    // The second pass finds neither journal nor staging and must still return true with the same
    // files in place.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(UpdateJournal::recover(root));
        EXPECT_EQ(readAll(root + "a.txt"), "a2");
        EXPECT_EQ(readAll(root + "b.txt"), "b2");
        EXPECT_EQ(readAll(root + "sub/c.txt"), "c2");
        EXPECT_FALSE(exists(root + "gone.txt"));
        EXPECT_EQ(readAll(root + "project.manifest"), sw.manifest);
        EXPECT_FALSE(exists(root + UpdateJournal::JOURNAL));
        EXPECT_FALSE(exists(root + "_update_temp"));
        // The record of which files came from which archive outlives the journal that carried it.
        EXPECT_EQ(UpdateJournal::readArchiveRecord(root), sw.archives);
    }
    // A damaged journal cannot be followed: it goes, and nothing else is touched.
    put(UpdateJournal::JOURNAL, "{\"move\": [");
    EXPECT_TRUE(UpdateJournal::recover(root));
    EXPECT_FALSE(exists(root + UpdateJournal::JOURNAL));
    EXPECT_EQ(readAll(root + "a.txt"), "a2");
}

TEST(ScrollView, OffsetsClampWithoutBounceAndZoomStaysInItsRange) {
    ScrollView* view = ScrollView::create(Size(100, 100), nullptr);
    ASSERT_NE(view, nullptr);
    // The extra reference keeps the view alive independently of the autorelease pool. It is given
    // back at the end, and clearing the pool then drops what is still pending inside this test.
    view->retain();
    view->getContainer()->setContentSize(Size(300, 200));
    view->setBounceable(false);
    view->setContentOffset(Vec2(-1000, 1000));
    // The lowest offset is view size minus content size: 100 - 300 = -200 across and 100 - 200 =
    // -100 up. The highest is 0, so -1000 becomes -200 and 1000 becomes 0.
    EXPECT_EQ(view->getContentOffset(), Vec2(-200, 0));
    view->setContentOffset(Vec2(-50, -60));
    EXPECT_EQ(view->getContentOffset(), Vec2(-50, -60));
    EXPECT_EQ(view->minContainerOffset(), Vec2(-200, -100));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    view->setMinScale(0.5f);
    view->setMaxScale(2.0f);
    view->setZoomScale(10.0f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f);
    view->setZoomScale(0.1f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f);
    // NaN fails every ordered comparison, so a simple range clamp may let it through; the zoom
    // must keep its last good value.
    view->setZoomScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f);
    view->setDirection(static_cast<ScrollView::Direction>(9));  // no direction: ignored
    EXPECT_EQ(view->getDirection(), ScrollView::Direction::BOTH);
    view->release();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

namespace {
// Asks the table for a spare cell before making one, so "made" counts the cells that reuse could
// not supply. The row count can be changed between reloads.
class Rows : public engine::extension::TableViewDataSource {
public:
    Size tableCellSizeForIndex(TableView*, ssize_t) override { return Size(50, 10); }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        }
        return cell;
    }
    ssize_t numberOfCellsInTableView(TableView*) override { return rows; }
    ssize_t rows = 1000;
    int made = 0;
};
}  // namespace

TEST(TableView, ReusesCellsWhileScrolling) {
    Rows rows;
    TableView* table = TableView::create(&rows, Size(50, 100));
    ASSERT_NE(table, nullptr);
    table->retain();
    table->setBounceable(false);
    EXPECT_EQ(table->getContainer()->getContentSize(), Size(50, 10000));
    // 1000 rows of 10 make 10000, so the lowest offset is 100 - 10000 = -9900.
    const float top = table->minContainerOffset().y;
    // Steps of 7 do not line up with rows of 10, so the view often cuts a row at both ends. A
    // height of 100 then touches 11 rows at most, and the limit on cells made allows one more as a
    // spare.
    for (float y = top; y <= 0; y += 7) table->setContentOffset(Vec2(0, y));
    EXPECT_LE(rows.made, 12);
    EXPECT_LE(table->getUsedCellCount(), 11u);
    for (ssize_t idx : table->getVisibleIndices()) EXPECT_NE(table->cellAtIndex(idx), nullptr);
    // Fewer rows: reload drops the cells past the end.
    rows.rows = 3;
    table->reloadData();
    EXPECT_EQ(table->getContainer()->getContentSize(), Size(50, 30));
    EXPECT_EQ(table->cellAtIndex(5), nullptr);
    EXPECT_EQ(table->cellAtIndex(-1), nullptr);
    table->removeCellAtIndex(99);  // out of range: nothing
    table->updateCellAtIndex(-4);
    table->release();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

namespace {
class Counter : public engine::Ref {
public:
    void hit(engine::Ref*, ControlEventType event) { events.push_back(static_cast<int>(event)); }
    std::vector<int> events;
};
}  // namespace

TEST(Control, TargetsAndEventsOutOfRange) {
    Control* control = Control::create();
    ASSERT_NE(control, nullptr);
    control->retain();
    Counter counter;
    // The cast to a handler of the base type is valid because Counter derives from Ref; the
    // handler must then be called on an object that really is a Counter.
    const auto action = static_cast<Control::Handler>(&Counter::hit);
    control->addTargetWithActionForControlEvents(&counter, action, ControlEventType::VALUE_CHANGED);
    control->addTargetWithActionForControlEvents(&counter, action, static_cast<ControlEventType>(1 << 20));
    control->addTargetWithActionForControlEvents(nullptr, action, ControlEventType::VALUE_CHANGED);
    // The mask holds one registered event, bit 8, and one out of range, bit 25. The target is
    // called once, with the single bit and not the whole mask.
    control->sendActionsForControlEvents(static_cast<ControlEventType>((1 << 8) | (1 << 25)));
    EXPECT_EQ(counter.events, std::vector<int>{1 << 8});
    control->removeAllActionsOfTarget(&counter);
    control->sendActionsForControlEvents(ControlEventType::VALUE_CHANGED);
    // The count is still 1, so the event sent after the removal reached nobody.
    EXPECT_EQ(counter.events.size(), 1u);
    control->setEnabled(false);
    EXPECT_EQ(control->getState(), Control::State::DISABLED);
    control->release();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}
