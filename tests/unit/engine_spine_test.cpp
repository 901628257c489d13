// The skeletal-animation and node-graph layers where scripts cannot look: the skeleton and atlas
// readers on hostile input, world transforms of every transform mode by hand, curves and slot
// timelines at chosen times, entries freed with their state, and the node-graph reader refusing
// files it cannot read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "2d/DrawNode.h"
#include "base/AutoreleasePool.h"
#include "builder/CCBReader.h"
#include "platform/FileUtils.h"
#include "spine/AnimationState.h"
#include "spine/SkeletonAnimation.h"
#include "spine/SkeletonJson.h"
#include "spine/SpineAtlas.h"

namespace {
using namespace spine;

// Empties the current autorelease pool at once. Tests that make nodes call it last, because an
// object held by nothing but the pool dies here and earlier pointers to it dangle.
void drain() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

// The message is gathered in a local string, so a caller may leave error out. When error is given
// it is overwritten after a successful read too, so it never keeps the text of an earlier failure.
std::shared_ptr<spSkeletonData> read(const std::string& text, std::string* error = nullptr) {
    std::string e;
    auto data = readSkeletonJson(text, nullptr, 1.0f, &e);
    if (error) *error = e;
    return data;
}

// ---- readers ----

TEST(EngineSpine, TheSkeletonReaderRefusesWholeFilesItCannotRead) {
    struct Case {
        const char* text;
        // A fragment looked for inside the reader's message, not the whole message, so the wording
        // around it may change.
        const char* error;
    };
    // Some cases are well-formed JSON that breaks a rule of the format. 1e300 is a legal JSON
    // number but far beyond the range of a float. The curve's first control value 2 lies outside
    // 0..1. The mesh has six uv numbers, so three vertices numbered 0 to 2, and its triangle asks
    // for vertex 7.
    const Case cases[] = {
        {"", "not JSON"},
        {"[1, 2]", "not a JSON object"},
        {"{}", "no \"bones\""},
        {"{\"bones\": {}}", "\"bones\" is not an array"},
        {"{\"bones\": [{\"x\": 1}]}", "\"name\" is missing"},
        {"{\"bones\": [{\"name\": \"a\"}, {\"name\": \"a\"}]}", "named twice"},
        {"{\"bones\": [{\"name\": \"a\", \"parent\": \"b\"}]}", "is not a bone before it"},
        {"{\"bones\": [{\"name\": \"a\", \"transform\": \"sideways\"}]}", "unknown transform"},
        {"{\"bones\": [{\"name\": \"a\", \"x\": 1e300}]}", "is not a number"},
        {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"b\"}]}", "no bone 'b'"},
        {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"a\", \"color\": \"red\"}]}",
         "is not a colour"},
        {"{\"bones\": [{\"name\": \"a\"}], \"animations\": {\"x\": {\"bones\": {\"a\": {\"rotate\": "
         "[{\"time\": 1}, {\"time\": 0.5}]}}}}}",
         "frame times go back"},
        {"{\"bones\": [{\"name\": \"a\"}], \"animations\": {\"x\": {\"bones\": {\"a\": {\"rotate\": "
         "[{\"time\": 0, \"curve\": [2, 0, 1, 1]}]}}}}}",
         "outside 0..1"},
        {"{\"bones\": [{\"name\": \"a\"}], \"animations\": {\"x\": {\"bones\": {\"a\": {\"spin\": [{}]}}}}}",
         "unknown timeline"},
        {"{\"bones\": [{\"name\": \"a\"}], \"animations\": {\"x\": {\"events\": [{\"name\": \"none\"}]}}}",
         "no event 'none'"},
        {"{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"a\"}], \"skins\": {\"default\": "
         "{\"s\": {\"m\": {\"type\": \"mesh\", \"uvs\": [0, 0, 1, 0, 1, 1], \"triangles\": [0, 1, 7], "
         "\"vertices\": [0, 0, 1, 0, 1, 1]}}}}}",
         "names no vertex"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Both the null result and the message are checked. Null alone would also pass when a text
        // is refused for a reason other than the one its case is about.
        EXPECT_EQ(read(c.text, &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
    // The bones entry is an array here, so this case is about the NaN passed as the third
    // argument. Only the null result is checked, not the message.
    std::string error;
    EXPECT_EQ(readSkeletonJson("{\"bones\": []}", nullptr, NAN, &error), nullptr);
}

TEST(EngineSpine, TheAtlasReaderRefusesWholeFilesItCannotRead) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The region at (3, 3) with size 2 x 2 would reach 5 on a page of 4. The width 99999999999
    // does not fit in 32 bits and must be refused rather than wrapped into a smaller number. A
    // zero width is refused with the same message.
    const Case cases[] = {
        {"", "no page"},
        {"region a 0 0 1 1", "a region before any page"},
        {"page p.png 0 4", "positive whole numbers"},
        {"page p.png 4 4 sharp", "unknown page option"},
        {"page p.png 4 4\nregion a 3 3 2 2", "does not lie on its page"},
        {"page p.png 4 4\nregion a 0 0 1 1\nregion a 1 1 1 1", "named twice"},
        {"page p.png 4 4\nregion a 0 0 1 1 orig=0,2", "orig is not"},
        {"page p.png 99999999999 4", "positive whole numbers"},
        {"texture p.png", "unknown entry"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(spAtlas::parse(c.text, &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
    std::string error;
    // The counterpart of the refusals: a text with a comment line, a page option and a region
    // option that must be read whole.
    auto atlas = spAtlas::parse(
        "# two regions\npage p.png 8 4 filter=nearest\nregion a 0 0 4 2 rotate\nregion b 4 0 4 4", &error);
    ASSERT_NE(atlas, nullptr) << error;
    const spAtlasRegion* a = atlas->findRegion("a");
    ASSERT_NE(a, nullptr);
    // The rectangle on the page is 4 wide and 2 high, but the region is marked rotate, so the
    // upright picture has the sides swapped: 2 wide and 4 high.
    EXPECT_EQ(a->pictureWidth(), 2);
    EXPECT_EQ(a->pictureHeight(), 4);
    // Texture coordinates are fractions of the page: x 4 on a page 8 wide gives 0.5.
    EXPECT_FLOAT_EQ(atlas->findRegion("b")->u, 0.5f);
    // The page asked for filter=nearest, which turns linear filtering off.
    EXPECT_FALSE(atlas->pages[0]->linear);
}

// ---- poses ----

// A parent turned 90 degrees and scaled (2, 3) is the matrix [0 -3; 2 0]; its child at (1, 0)
// sits at (0, 2) whatever its mode, and takes of the parent's matrix what its mode says.
TEST(EngineSpine, EachTransformModeTakesItsPartOfTheParentByHand) {
    struct Case {
        const char* mode;
        // The expected world matrix by rows: m00 and m01 give x, m10 and m11 give y.
        float m00, m01, m10, m11;
    };
    // The child has no rotation or scale of its own, so its world matrix is just what it takes
    // from the parent. Without rotation that leaves the scales 2 and 3 on the diagonal. Without
    // scale each column of [0 -3; 2 0] shrinks to length 1, giving [0 -1; 1 0]. The parent is not
    // mirrored, so the two noScale modes agree here.
    const Case cases[] = {
        {"normal", 0, -3, 2, 0},  {"onlyTranslation", 1, 0, 0, 1},      {"noRotationOrReflection", 2, 0, 0, 3},
        {"noScale", 0, -1, 1, 0}, {"noScaleOrReflection", 0, -1, 1, 0},
    };
    for (const Case& c : cases) {
        auto data = read(std::string("{\"bones\": [{\"name\": \"p\", \"rotation\": 90, \"scaleX\": 2, \"scaleY\": 3},"
                                     " {\"name\": \"c\", \"parent\": \"p\", \"x\": 1, \"transform\": \"") +
                         c.mode + "\"}]}");
        ASSERT_NE(data, nullptr) << c.mode;
        spSkeleton skeleton(data);
        // The world fields are worked out by this call from the local values, so it has to come
        // before they are read.
        skeleton.updateWorldTransform();
        const spBone* child = skeleton.findBone("c");
        // The parent's full matrix places the child in every mode: (1, 0) becomes (0 * 1, 2 * 1) =
        // (0, 2). The mode affects only the four matrix values checked below.
        EXPECT_NEAR(child->worldX, 0, 1e-5) << c.mode;
        EXPECT_NEAR(child->worldY, 2, 1e-5) << c.mode;
        EXPECT_NEAR(child->m00, c.m00, 1e-5) << c.mode;
        EXPECT_NEAR(child->m01, c.m01, 1e-5) << c.mode;
        EXPECT_NEAR(child->m10, c.m10, 1e-5) << c.mode;
        EXPECT_NEAR(child->m11, c.m11, 1e-5) << c.mode;
    }
}

// The first three animations turn root from 0 to 90 degrees in one second and differ only in their
// curve. The last changes slot a's attachment, colour and drawing place. Attachment y exists only
// in the default skin, and the red skin's x is told apart by its width of 7.
const char* kTimelines = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "a", "bone": "root", "attachment": "x"}, {"name": "b", "bone": "root"},
            {"name": "c", "bone": "root"}],
  "skins": {"default": {"a": {"x": {}, "y": {}}}, "red": {"a": {"x": {"width": 7}}}},
  "animations": {
    "stepped": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 90}]}}},
    "bezier": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0, "curve": [0.9, 0, 1, 0.1]}, {"time": 1, "angle": 90}]}}},
    "symmetric": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0, "curve": [0.25, 0, 0.75, 1]}, {"time": 1, "angle": 90}]}}},
    "slots": {
      "slots": {"a": {"attachment": [{"time": 0, "name": "y"}, {"time": 0.5, "name": null}],
                      "color": [{"time": 0, "color": "ff000000"}, {"time": 1, "color": "0000ffff"}]}},
      "drawOrder": [{"time": 0.5, "offsets": [{"slot": "a", "offset": 2}]}]
    }
  }
})";

// Each call starts from a new skeleton, so no earlier pose leaks into the result. The named
// animation must exist and its first timeline must be the one that turns root. The local rotation
// is read, so no world update is needed.
float rotationAt(const std::shared_ptr<spSkeletonData>& data, const char* animation, float time) {
    spSkeleton skeleton(data);
    data->findAnimation(animation)->timelines[0]->apply(skeleton, time, 1.0f);
    return skeleton.findBone("root")->rotation;
}

TEST(EngineSpine, CurvesAndSlotTimelinesAtChosenTimes) {
    std::string error;
    auto data = read(kTimelines, &error);
    ASSERT_NE(data, nullptr) << error;
    // A stepped curve holds the first frame's value until the next frame's time, so half way the
    // angle is still 0, and at exactly 1 it jumps to 90.
    EXPECT_NEAR(rotationAt(data, "stepped", 0.5f), 0, 1e-4);
    EXPECT_NEAR(rotationAt(data, "stepped", 1.0f), 90, 1e-4);
    // The control points (0.25, 0) and (0.75, 1) mirror each other about the middle, so half the
    // time gives half the angle, 45. The tolerance is wider than elsewhere to leave room for an
    // approximated curve.
    EXPECT_NEAR(rotationAt(data, "symmetric", 0.5f), 45, 0.5);
    // The control points (0.9, 0) and (1, 0.1) keep the curve low until late: at half the time it
    // has risen by about 0.02, some 2 degrees, where a straight line would give 45.
    EXPECT_LT(rotationAt(data, "bezier", 0.5f), 10);
    EXPECT_NEAR(rotationAt(data, "bezier", 1.0f), 90, 1e-4);

    spSkeleton skeleton(data);
    const spAnimation* slots = data->findAnimation("slots");
    // The duration is the latest frame of all the timelines: the colour ends at 1, the attachment
    // and draw order frames at 0.5.
    EXPECT_FLOAT_EQ(slots->duration, 1.0f);
    // All calls pose the same skeleton and nothing is reset between them, so the order of the
    // steps below matters.
    auto applyAll = [&](float t) {
        for (const auto& timeline : slots->timelines) timeline->apply(skeleton, t, 1.0f);
    };
    applyAll(0.25f);
    ASSERT_NE(skeleton.findSlot("a")->attachment, nullptr);
    EXPECT_EQ(skeleton.findSlot("a")->attachment->name, "y");
    // A quarter of the way from ff000000 to 0000ffff, read as red, green, blue, alpha: red falls
    // from 1 to 0.75 and alpha rises from 0 to 0.25.
    EXPECT_NEAR(skeleton.findSlot("a")->color.r, 0.75f, 1e-4);
    EXPECT_NEAR(skeleton.findSlot("a")->color.a, 0.25f, 1e-4);
    EXPECT_EQ(skeleton.drawOrder[0]->data->name, "a") << "the order changes at 0.5 s";
    // Past 0.5 the frame with a null name empties the slot, and the offset of 2 moves a from place
    // 0 to place 2, so the order becomes b, c, a.
    applyAll(0.75f);
    EXPECT_EQ(skeleton.findSlot("a")->attachment, nullptr);
    EXPECT_EQ(skeleton.drawOrder[0]->data->name, "b");
    EXPECT_EQ(skeleton.drawOrder[2]->data->name, "a");
    // The setup pose brings back the attachment and the drawing order together, which the skin
    // checks below start from.
    skeleton.setToSetupPose();
    EXPECT_EQ(skeleton.findSlot("a")->attachment->name, "x");
    EXPECT_EQ(skeleton.drawOrder[0]->data->name, "a");

    // Skins: the skin's attachment, else the default skin's; unknown names change nothing.
    EXPECT_TRUE(skeleton.setSkin("red"));
    // The slot was showing the default skin's x, so finding width 7 here proves that changing the
    // skin also replaced the attachment already shown.
    auto* region = dynamic_cast<spRegionAttachment*>(skeleton.findSlot("a")->attachment);
    ASSERT_NE(region, nullptr);
    EXPECT_FLOAT_EQ(region->width, 7);
    // Slot 0 is a. The red skin has no y for it, so the lookup has to go on to the default skin.
    EXPECT_NE(skeleton.getAttachment(0, "y"), nullptr) << "from the default skin";
    EXPECT_FALSE(skeleton.setSkin("blue"));
    EXPECT_FALSE(skeleton.setAttachment("a", "missing"));
    EXPECT_FALSE(skeleton.setAttachment("nope", "x"));
    // A null name is a request to empty the slot and succeeds, unlike an unknown name, which
    // returns false.
    EXPECT_TRUE(skeleton.setAttachment("a", nullptr));
    EXPECT_EQ(skeleton.findSlot("a")->attachment, nullptr);
}

// ---- animation state ----

TEST(EngineSpine, EntriesAreFreedAfterTheirDisposeNoticeAndWithTheirState) {
    auto data = read(kTimelines);
    ASSERT_NE(data, nullptr);
    // The count covers every live entry in the process, so the test compares it with this starting
    // value rather than with zero.
    const size_t before = spTrackEntry::liveCount();
    std::vector<uint64_t> freed;
    {
        spAnimationState state(std::make_shared<spAnimationStateData>(data));
        spSkeleton skeleton(data);
        std::vector<std::string> notices;
        // Each notice is recorded as the number of its type and the animation's name, for example
        // 0:stepped for a start.
        state.listener = [&](spAnimationState& s, EventType type, spTrackEntry& entry, spEvent*) {
            notices.push_back(std::to_string(static_cast<int>(type)) + ":" + entry.animation->name);
            // A listener that sets a track while notices are delivered.
            if (type == EventType::Start && entry.animation->name == "symmetric") s.setAnimation(1, "bezier", false);
        };
        spTrackEntry* first = state.setAnimation(0, "stepped", false);
        ASSERT_NE(first, nullptr);
        // The serial is taken while the entry lives. Once the entry is freed the pointer must not
        // be touched, but the number can still be looked up.
        uint64_t serial = first->serial();
        state.addAnimation(0, "symmetric", true, 0);
        // Both refused calls return null and must leave track 0 alone, since the exact list of
        // notices is compared below.
        EXPECT_EQ(state.setAnimation(300, "stepped", false), nullptr) << "a track outside the range";
        EXPECT_EQ(state.setAnimation(0, "missing", false), nullptr);
        // Thirty steps of 0.1 make about 3 seconds, well past the one second of the first
        // animation, so the queued one takes over and the old entry is let go.
        for (int i = 0; i < 30; ++i) {
            state.update(0.1f);
            state.apply(skeleton);
            // This is the state's own drain, not the helper above that empties the autorelease
            // pool.
            state.drain();
        }
        EXPECT_EQ(spTrackEntry::find(serial), nullptr) << "freed after its dispose notice";
        std::string all;
        for (auto& n : notices) all += n + " ";
        ASSERT_NE(state.getCurrent(1), nullptr) << "set from the start listener: " << all;
        EXPECT_EQ(state.getCurrent(0)->animation->name, "symmetric");
        // Notices are delivered in the order they were queued: what a listener causes comes after.
        const std::vector<std::string> expected = {"0:stepped", "1:stepped", "0:symmetric",
                                                   "2:stepped", "4:stepped", "0:bezier"};
        // Guards the begin() + 6 below, which would run past the end of a shorter list. Notices
        // after the sixth are not compared.
        ASSERT_GE(notices.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(notices.begin(), notices.begin() + 6), expected)
            << "start, interrupt, the next start, end, dispose, then the start the listener caused";
        // The state still holds its current entries here. The block then ends and destroys it, so
        // that the final count can show they went with it.
        EXPECT_GT(spTrackEntry::liveCount(), before);
    }
    EXPECT_EQ(spTrackEntry::liveCount(), before) << "the state frees what it holds";
}

// ---- node graphs ----

TEST(EngineSpine, TheNodeGraphReaderRefusesFilesItCannotRead) {
    auto* files = engine::FileUtils::getInstance();
    const std::string dir = ::testing::TempDir();
    struct Case {
        const char* name;
        const char* text;
    };
    // The bad child has to fail the whole file, not just drop out of it. The last file names
    // itself as its nested file, so a reader that simply followed it would never finish.
    const Case cases[] = {
        {"graph_not_json.json", "{not json"},
        {"graph_no_root.json", "{\"nodeGraph\": 1}"},
        {"graph_bad_class.json", "{\"nodeGraph\": 1, \"root\": {\"class\": \"Teapot\"}}"},
        {"graph_bad_child.json", "{\"nodeGraph\": 1, \"root\": {\"children\": [{\"class\": \"Teapot\"}]}}"},
        {"graph_self.json", "{\"nodeGraph\": 1, \"root\": {\"class\": \"File\", \"file\": \"graph_self.json\"}}"},
    };
    auto* reader = new builder::CCBReader();
    // File names are given relative to this directory, including the name inside a File node.
    reader->setCCBRootPath(dir.c_str());
    for (const Case& c : cases) {
        ASSERT_TRUE(files->writeStringToFile(c.text, dir + c.name));
        // One reader serves every case and the successful read below, so anything left over from a
        // refused file would upset the counts checked there.
        EXPECT_EQ(reader->readNodeGraphFromFile(c.name), nullptr) << c.name;
        std::remove((dir + c.name).c_str());
    }
    EXPECT_EQ(reader->readNodeGraphFromFile("graph_missing.json"), nullptr);
    EXPECT_EQ(reader->readNodeGraphFromFile(""), nullptr);
    EXPECT_EQ(reader->readNodeGraphFromFile(nullptr), nullptr);

    // A nested file: its root and manager are recorded beside the outer ones.
    ASSERT_TRUE(
        files->writeStringToFile("{\"nodeGraph\": 1, \"sequences\": [{\"id\": 3, \"name\": \"inner\"}], "
                                 "\"root\": {\"name\": \"inner\"}}",
                                 dir + "graph_inner.json"));
    ASSERT_TRUE(files->writeStringToFile(
        "{\"nodeGraph\": 1, \"root\": {\"children\": [{\"class\": \"File\", \"file\": \"graph_inner.json\"}]}}",
        dir + "graph_outer.json"));
    engine::Node* root = reader->readNodeGraphFromFile("graph_outer.json");
    ASSERT_NE(root, nullptr);
    // One entry for the outer root and one for the nested root. Index 0 in the managers is the
    // nested document's, as its sequence id 3 shows.
    EXPECT_EQ(reader->getNodesWithAnimationManagers().size(), 2u);
    EXPECT_EQ(reader->getAnimationManagersForNodes().at(0)->getSequenceId("inner"), 3);
    // An unknown sequence name gives -1, so the nested document's sequences have not been mixed
    // into the outer manager.
    EXPECT_EQ(reader->getAnimationManager()->getSequenceId("inner"), -1) << "the outer document's manager";
    EXPECT_EQ(reader->getAnimationManager()->getRootNode(), root);
    std::remove((dir + "graph_inner.json").c_str());
    std::remove((dir + "graph_outer.json").c_str());
    // Gives back the reference that came with new. The pool is emptied after it, so root must not
    // be used beyond this point.
    reader->release();
    drain();
}

}  // namespace

namespace {

// The fixture skeleton (root > arm at (10, 0), length 10 > hand at (10, 0); two region slots)
// drawn with its debug switches: a line and a dot per bone, a polygon per region slot.
TEST(EngineSpine, DebugDrawingFillsTheDrawNode) {
    const std::string dir = SPINE_FIXTURES;
    spine::SkeletonAnimation* node =
        spine::SkeletonAnimation::createWithJsonFile(dir + "/hero.json", dir + "/hero.atlas");
    ASSERT_NE(node, nullptr);
    // The identity matrix leaves the drawn points in the skeleton's own coordinates, so they can
    // be compared with the fixture's numbers.
    node->drawDebug(nullptr, engine::Mat4::identityMatrix(), spine::DebugBones | spine::DebugSlots);
    // Copies, sorted by kind but kept in drawing order, so index 1 among the lines is the second
    // bone, the arm.
    std::vector<engine::DrawNode::Primitive> lines, polygons;
    for (const auto& p : node->getDebugDrawNode()->getPrimitives()) {
        if (p.kind == engine::DrawNode::Primitive::Kind::LINE) lines.push_back(p);
        if (p.kind == engine::DrawNode::Primitive::Kind::POLYGON) polygons.push_back(p);
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(lines[1].points[0].x, 10, 1e-4) << "the arm starts at its bone";
    EXPECT_NEAR(lines[1].points[1].x, 20, 1e-4) << "and runs its length";
    ASSERT_EQ(polygons.size(), 2u);
    // The body: 8 x 16 centred on the root.
    float minX = 1e9f, maxY = -1e9f;
    // The comma lets one pass find both the left edge and the top: 8 wide about 0 starts at -4,
    // and 16 high about 0 ends at 8.
    for (const auto& v : polygons[0].points) minX = std::min(minX, v.x), maxY = std::max(maxY, v.y);
    EXPECT_NEAR(minX, -4, 1e-4);
    EXPECT_NEAR(maxY, 8, 1e-4);
    // The animation only takes effect on the pose through update; one second in, the arm stands at
    // 90 degrees.
    node->setAnimation(0, "wave", false);
    node->update(1.0f);
    node->drawDebug(nullptr, engine::Mat4::identityMatrix(), spine::DebugBones);
    const auto& after = node->getDebugDrawNode()->getPrimitives();
    ASSERT_FALSE(after.empty());
    // Here the kinds are not separated: the root's line and dot take places 0 and 1, so the arm's
    // line is at 2. From (10, 0) with length 10 it now ends at (10, 10).
    EXPECT_NEAR(after[2].points[1].y, 10, 1e-4) << "the arm, turned 90 degrees, ends 10 up";
    // The node and the reference to its primitives are not to be used after this.
    drain();
}

}  // namespace
