// The 3D and navigation layers without a window: the model readers refusing what does not check
// out (each with a reason), keyed curves, terrains that cannot be made, particle scripts, the
// navigation set reader, its compressor, link files, agent parameters Detour cannot take, and
// paths on a level built from triangles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "2d/Light.h"
#include "2d/Scene.h"
#include "3d/Animation3D.h"
#include "3d/Bundle3D.h"
#include "3d/ParticleSystem3D.h"
#include "3d/SceneLights.h"
#include "3d/Terrain.h"
#include "base/AutoreleasePool.h"
#include "navmesh/NavMesh.h"
#include "navmesh/NavMeshData.h"

namespace {
using namespace engine;

// Checks the engine's 3D and navigation code on small inputs written in place, without drawing
// anything. Readers get a valid input first, then a table of broken ones with a fresh result and
// reason for each, so nothing left from one row can pass for another's. The navigation tests share
// one level, which levelBytes builds and serialises again on each call. Objects made with new are
// released by hand; those from create() belong to the autorelease pool, which drain empties at the
// end of a test, and a test that retains one must release it as well.
void drain() { PoolManager::getInstance()->getCurrentPool()->clear(); }

// Eight corners and six faces of four corners each. OBJ counts vertices from 1, so "f 1 4 3 2"
// uses the first, fourth, third and second.
const char* kCube =
    "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
    "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 4 8 7 3\nf 1 5 8 4\nf 2 3 7 6\n";

// ---- OBJ ----

TEST(Engine3D, AnObjCubeHasTwelveTrianglesOverEightSharedVertices) {
    ModelFileData model;
    std::string error;
    ASSERT_TRUE(Bundle3D::parseObj(kCube, "", "", &model, &error)) << error;
    ASSERT_EQ(model.meshes.size(), 1u);
    // The faces name 24 corners in all, but corners that name the same position share one vertex.
    EXPECT_EQ(model.meshes[0].vertexCount(), 8u);
    ASSERT_EQ(model.meshes[0].subMeshIndices.size(), 1u);
    // Six faces, two triangles for each, three indices for each triangle: 6 * 2 * 3 = 36.
    EXPECT_EQ(model.meshes[0].subMeshIndices[0].size(), 36u);
    const AABB& box = model.meshes[0].subMeshAABB.at(0);
    EXPECT_EQ(box._min, Vec3(-1, -1, -1));
    EXPECT_EQ(box._max, Vec3(1, 1, 1));
}

TEST(Engine3D, ObjCornersMayCountFromTheEndAndCarryTextureAndNormal) {
    ModelFileData model;
    std::string error;
    ASSERT_TRUE(Bundle3D::parseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf -3/1/1 -2/1/1 -1/1/1\n", "", "",
                                   &model, &error))
        << error;
    // Three floats of position, three of normal and two of texture coordinate make 8. In the face,
    // -3 is the first of the three vertices and -1 the last.
    EXPECT_EQ(model.meshes[0].vertexSizeInFloat, 8);
    // Only the presence of both attributes is checked; their order within the vertex is left open.
    EXPECT_GE(model.meshes[0].attribOffset(MeshAttribute::NORMAL), 0);
    EXPECT_GE(model.meshes[0].attribOffset(MeshAttribute::TEX_COORD), 0);
}

TEST(Engine3D, ATextureCoordinateWithOneNumberHasVZero) {
    ModelFileData model;
    std::string error;
    ASSERT_TRUE(Bundle3D::parseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.5\nf 1/1 2/1 3/1\n", "", "", &model, &error))
        << error;
    const MeshData& mesh = model.meshes[0];
    const int t = mesh.attribOffset(MeshAttribute::TEX_COORD);
    // The offset is used as an index below, so the test has to stop here if the attribute is
    // absent.
    ASSERT_GE(t, 0);
    for (size_t i = 0; i < mesh.vertexCount(); ++i) {
        // Vertex i starts at float i * vertexSizeInFloat; u lies t floats further on and v right
        // after it.
        EXPECT_EQ(mesh.vertex[i * mesh.vertexSizeInFloat + t], 0.5f);
        EXPECT_EQ(mesh.vertex[i * mesh.vertexSizeInFloat + t + 1], 1.0f);  // v 0, flipped for GL
    }
}

TEST(Engine3D, ObjFilesThatDoNotCheckOutAreRefusedWithAReason) {
    // Each text breaks one rule. In the rows without a note, a coordinate is not a number, 1e39 is
    // past the float range (about 3.4e38), a vertex has two coordinates instead of three, and an
    // index has a letter after its digits.
    const char* bad[] = {
        "",                                       // no faces
        "v 0 0 0\nv 1 0 0\nf 1 2\n",              // fewer than three corners
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n",   // an index past the vertices
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n",   // index 0
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -4 1 2\n",  // before the first vertex
        "v 0 0 nan\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
        "v 0 0 1e39\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
        "v 0 0\n",
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/2 2 3\n",  // no texture coordinate 2
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3x\n",
    };
    for (const char* text : bad) {
        // Both are new for each row, so a reason left by the row before cannot satisfy the check
        // below.
        ModelFileData model;
        std::string error;
        EXPECT_FALSE(Bundle3D::parseObj(text, "", "", &model, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// ---- JSON ----

std::string cubeJson(const std::string& extra = "") {
    // In spite of the name this is a single triangle with one node. The outer object stays open
    // until the final brace, so extra must be empty or start with a comma, as in , "materials":
    // [...].
    return R"({"version": 1, "meshes": [{"id": "m", "attributes": ["position"],
      "vertices": [0,0,0, 1,0,0, 0,1,0], "parts": [{"id": "p", "indices": [0, 1, 2]}]}],
      "nodes": [{"id": "n", "parts": [{"mesh": "m", "part": "p"}]}])" +
           extra + "}";
}

TEST(Engine3D, JsonModelsThatDoNotCheckOutAreRefusedWithAReason) {
    ModelFileData ok;
    std::string error;
    // The plain model must be accepted first: otherwise the rows built on cubeJson could be
    // refused for a fault in the shared part.
    ASSERT_TRUE(Bundle3D::parseJson(cubeJson(), "", &ok, &error)) << error;
    // The rows up to the first cubeJson one are: no object at the top, version 2, an unknown
    // attribute, two floats where a position needs three, index 1 with a single vertex, two
    // indices where a triangle needs three, a repeated attribute, and blend index 3 with a single
    // bone. After them come key times that run backwards, a rotation of zero length, a colour of
    // two numbers, the length past the float range, a part of an unknown mesh, and two bones with
    // one bind pose.
    const std::string bad[] = {
        "[]",
        R"({"version": 2})",
        R"({"version": 1, "meshes": [{"id": "m", "attributes": ["weird"], "vertices": [0], "parts": []}]})",
        R"({"version": 1, "meshes": [{"id": "m", "attributes": ["position"], "vertices": [0,0], "parts": [{"id": "p", "indices": [0,0,0]}]}]})",
        R"({"version": 1, "meshes": [{"id": "m", "attributes": ["position"], "vertices": [0,0,0], "parts": [{"id": "p", "indices": [0,0,1]}]}]})",
        R"({"version": 1, "meshes": [{"id": "m", "attributes": ["position"], "vertices": [0,0,0], "parts": [{"id": "p", "indices": [0,0]}]}]})",
        R"({"version": 1, "meshes": [{"id": "m", "attributes": ["position", "position"], "vertices": [0,0,0,0,0,0], "parts": [{"id": "p", "indices": [0,0,0]}]}]})",
        R"({"version": 1, "meshes": [{"id": "m", "attributes": ["position", "blendweight", "blendindex"],
            "vertices": [0,0,0, 1,0,0,0, 3,0,0,0], "parts": [{"id": "p", "indices": [0,0,0]}]}],
            "nodes": [{"id": "n", "parts": [{"mesh": "m", "part": "p"}], "skin": {"bones": ["b"], "bindPoses": [[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1]]}}]})",
        cubeJson(
            R"(, "animations": [{"id": "a", "bones": [{"bone": "n", "translation": [[1, 0,0,0], [0.5, 1,1,1]]}]}])"),
        cubeJson(R"(, "animations": [{"id": "a", "bones": [{"bone": "n", "rotation": [[0, 0,0,0]]}]}])"),
        cubeJson(R"(, "materials": [{"id": "x", "diffuse": [1, 1]}])"),
        // A length past the float range (finite as a double).
        cubeJson(R"(, "animations": [{"id": "a", "length": 1e39, "bones": []}])"),
        R"({"version": 1, "nodes": [{"id": "n", "parts": [{"mesh": "none", "part": "p"}]}]})",
        R"({"version": 1, "nodes": [{"id": "n", "skin": {"bones": ["a", "b"], "bindPoses": [[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1]]}}]})",
    };
    for (const std::string& text : bad) {
        ModelFileData model;
        std::string why;
        EXPECT_FALSE(Bundle3D::parseJson(text, "", &model, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
    // A node tree deeper than the limit.
    std::string deep = R"({"version": 1, "nodes": [)";
    // Each turn opens a node and its children list, and the next loop closes them in reverse. The
    // text is well-formed JSON, so its depth is what remains to be refused; going two levels past
    // the limit leaves room for how the outermost node is counted.
    for (int i = 0; i < kModelMaxNodeDepth + 2; ++i) deep += R"({"id": "n", "children": [)";
    for (int i = 0; i < kModelMaxNodeDepth + 2; ++i) deep += "]}";
    deep += "]}";
    ModelFileData model;
    EXPECT_FALSE(Bundle3D::parseJson(deep, "", &model, &error));
}

TEST(Engine3D, CurvesInterpolateLinearlyAndSlerpRotations) {
    Animation3D::Curve curve;
    curve.translation = {{0.0f, Vec3(0, 0, 0)}, {1.0f, Vec3(2, 4, 0)}};
    const float s = std::sqrt(0.5f);
    // The keys go from no rotation to half a turn about z. Halfway is a quarter turn, whose z and
    // w are sin 45° and cos 45°, both the square root of 0.5 (about 0.7071), which is s.
    curve.rotation = {{0.0f, Quaternion(0, 0, 0, 1)}, {1.0f, Quaternion(0, 0, 1, 0)}};
    Vec3 t;
    ASSERT_TRUE(curve.evalTranslation(0.5f, true, &t));
    // Half of the way from (0, 0, 0) to (2, 4, 0) is (1, 2, 0).
    EXPECT_NEAR(t.x, 1, 1e-5);
    EXPECT_NEAR(t.y, 2, 1e-5);
    ASSERT_TRUE(curve.evalTranslation(0.5f, false, &t));
    EXPECT_EQ(t, Vec3(0, 0, 0));  // without interpolation: the key before
    Quaternion q;
    ASSERT_TRUE(curve.evalRotation(0.5f, true, &q));
    EXPECT_NEAR(q.z, s, 1e-4);
    EXPECT_NEAR(q.w, s, 1e-4);
    ASSERT_TRUE(curve.evalTranslation(5.0f, true, &t));
    EXPECT_EQ(t, Vec3(2, 4, 0));  // past the last key: the last
    Vec3 none;
    // A track without keys returns false instead of giving a default, so the caller must test the
    // result before it uses the value.
    EXPECT_FALSE(curve.evalScale(0.5f, true, &none));
}

TEST(Engine3D, AnimateWithFramesLastsItsFramesAtItsRate) {
    // new leaves this test holding a reference of its own, which release() gives up at the end.
    auto* animation = new Animation3D();
    AnimationData data;
    data.totalTime = 1.0f;
    data.translationKeys["b"] = {{0.0f, Vec3()}, {1.0f, Vec3(1, 0, 0)}};
    ASSERT_TRUE(animation->init(data));
    Animate3D* a = Animate3D::createWithFrames(animation, 0, 10);
    ASSERT_NE(a, nullptr);
    // Frames 0 to 10 at the default rate last a third of a second, so that rate is 30 frames a
    // second: 10 / 30. Doubling the speed halves it to 10 / 60.
    EXPECT_NEAR(a->getDuration(), 1.0f / 3.0f, 1e-5);
    a->setSpeed(2);
    EXPECT_NEAR(a->getDuration(), 1.0f / 6.0f, 1e-5);
    // The three refusals are a missing animation, an end frame before the start frame, and a rate
    // of 0, by which the duration would have to be divided.
    EXPECT_EQ(Animate3D::createWithFrames(nullptr, 0, 10), nullptr);
    EXPECT_EQ(Animate3D::createWithFrames(animation, 10, 0), nullptr);
    EXPECT_EQ(Animate3D::createWithFrames(animation, 0, 10, 0.0f), nullptr);
    animation->release();
    drain();
}

TEST(Engine3D, TerrainsThatCannotBeMadeAreNull) {
    Terrain::TerrainData noMap;
    EXPECT_EQ(Terrain::create(noMap), nullptr);
    Terrain::TerrainData missing;
    missing._heightMapSrc = "/nonexistent/height.png";
    EXPECT_EQ(Terrain::create(missing), nullptr);
    // Each of these would loop without end or divide by zero.
    for (const Size& chunk : {Size(0, 32), Size(32, 0.5f), Size(NAN, 32), Size(INFINITY, 32)}) {
        Terrain::TerrainData d;
        d._heightMapSrc = "/nonexistent/height.png";
        // These sizes need different checks: 0.5 is above zero but becomes 0 as an integer, NaN
        // compares false with every number, and infinity passes any lower bound.
        d._chunkSize = chunk;
        EXPECT_EQ(Terrain::create(d), nullptr);
    }
    drain();
}

// ---- particle scripts ----

TEST(Engine3D, ParticleScriptsReadTheirSubsetAndSkipTheRest) {
    PUSystemConfig config;
    std::string error;
    // "sparkle" and the observer block are not part of the subset. The reader has to step over an
    // unknown block with its braces, or it would take the block's closing brace for the end of the
    // technique.
    ASSERT_TRUE(PUParticleSystem3D::parseScript(
        "system s\n{\n technique\n {\n  visual_particle_quota 40\n  material m\n  emitter Box\n  {\n"
        "   emission_rate 12\n   time_to_live 3\n   velocity 5\n   sparkle 2\n  }\n  observer X\n  {\n  }\n }\n}\n",
        &config, &error))
        << error;
    ASSERT_EQ(config.techniques.size(), 1u);
    EXPECT_EQ(config.techniques[0].quota, 40u);
    EXPECT_EQ(config.techniques[0].material, "m");
    ASSERT_EQ(config.techniques[0].emitters.size(), 1u);
    EXPECT_EQ(config.techniques[0].emitters[0].emissionRate, 12.0f);
    EXPECT_EQ(config.techniques[0].emitters[0].timeToLive, 3.0f);
    EXPECT_EQ(config.techniques[0].emitters[0].velocity, 5.0f);
    // Unknown names are skipped, but a broken structure is not: no system at all, a block that
    // never closes, or a brace that closes nothing. A quota has to be a number in range as well.
    const char* bad[] = {"",
                         "technique { }",
                         "system s {",
                         "system s { technique { visual_particle_quota x } }",
                         "system s { technique { visual_particle_quota 1e9 } }",
                         "system s } }"};
    for (const char* text : bad) {
        PUSystemConfig c;
        std::string why;
        EXPECT_FALSE(PUParticleSystem3D::parseScript(text, &c, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
    std::string nested = "system s ";
    // Forty blocks are opened and forty closed, so the braces balance and only the depth of the
    // nesting is left to refuse.
    for (int i = 0; i < 40; ++i) nested += "{ a ";
    for (int i = 0; i < 40; ++i) nested += "} ";
    EXPECT_FALSE(PUParticleSystem3D::parseScript(nested, &config, &error));
}

// ---- navigation ----

TEST(EngineNavMesh, TheCompressorRoundTripsAndNeverWritesPastItsBuffer) {
    std::vector<unsigned char> data;
    // Every seventh byte is 9 and the others change each 50 bytes between 0, 1 and 2: byte 0 is 9,
    // bytes 1 to 6 are 0, byte 51 is 1. That repeats enough to shrink, yet has no long run of one
    // value.
    for (int i = 0; i < 1000; ++i) data.push_back(static_cast<unsigned char>(i % 7 == 0 ? 9 : (i / 50) % 3));
    // The output buffer is sized by the bound, since data that does not compress may grow.
    std::vector<unsigned char> packed(navMeshCompressBound(data.size()));
    size_t n = 0;
    ASSERT_TRUE(navMeshCompress(data.data(), data.size(), packed.data(), packed.size(), &n));
    EXPECT_LT(n, data.size());
    std::vector<unsigned char> back(data.size());
    size_t m = 0;
    // The input length is n, the bytes really written; packed itself is longer and ends in unused
    // zeros.
    ASSERT_TRUE(navMeshDecompress(packed.data(), n, back.data(), back.size(), &m));
    EXPECT_EQ(m, data.size());
    EXPECT_EQ(back, data);
    // One byte short: refused, nothing past the buffer.
    std::vector<unsigned char> small(data.size() + 8, 0xAB);
    // The buffer has 1008 bytes but the call is told 999, one fewer than the data needs. Bytes 999
    // to 1007 hold the marker 0xAB, so a write past the stated size shows up in the loop below
    // even though it stays inside the vector.
    EXPECT_FALSE(navMeshDecompress(packed.data(), n, small.data(), data.size() - 1, &m));
    for (size_t i = data.size() - 1; i < small.size(); ++i) EXPECT_EQ(small[i], 0xAB);
    // A literal run cut short.
    const unsigned char cut[] = {10, 1, 2};
    // The first byte announces more literals than the two that follow, so the reader must check
    // the input that is left before copying.
    EXPECT_FALSE(navMeshDecompress(cut, sizeof cut, back.data(), back.size(), &m));
}

// Each platform is two triangles at height 0, one from x -20 to -1 and the other from 1 to 20. The
// corners are ordered so that the normals point up; keep that order when adding ground, as a
// flipped triangle faces down. The list is built on the first call and lives until the program
// ends, so the reference stays valid.
const std::vector<Vec3>& level() {
    // Two platforms 2 apart along x.
    static const std::vector<Vec3> tris = {{-20, 0, -10}, {-20, 0, 10}, {-1, 0, 10}, {-20, 0, -10},
                                           {-1, 0, 10},   {-1, 0, -10}, {1, 0, -10}, {1, 0, 10},
                                           {20, 0, 10},   {1, 0, -10},  {20, 0, 10}, {20, 0, -10}};
    return tris;
}

std::vector<unsigned char> levelBytes() {
    NavMeshSet set;
    std::string error;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one.
    EXPECT_TRUE(buildNavMeshSet(level(), NavMeshBuildConfig(), &set, &error)) << error;
    return writeNavMeshSet(set);
}

TEST(EngineNavMesh, ABuiltSetReadsBackAndBrokenOnesAreRefused) {
    const std::vector<unsigned char> bytes = levelBytes();
    NavMeshSet set;
    std::string error;
    ASSERT_TRUE(readNavMeshSet(bytes.data(), bytes.size(), &set, &error)) << error;
    // Writing what was read gives the same bytes again, so reading loses nothing that the format
    // stores.
    EXPECT_EQ(writeNavMeshSet(set), bytes);
    // Cut anywhere: refused with a reason.
    for (size_t cut : {size_t(0), size_t(7), size_t(12), size_t(60), bytes.size() / 2, bytes.size() - 1}) {
        // The cuts fall at nothing at all, inside the first 8-byte field, right after the second
        // field, before the tile count (which starts at byte 80), halfway, and one byte before the
        // end.
        NavMeshSet s;
        std::string why;
        EXPECT_FALSE(readNavMeshSet(bytes.data(), cut, &s, &why)) << cut;
        EXPECT_FALSE(why.empty());
    }
    // Bytes after the last tile; a tile count past the cache; a tile byte count past the file.
    std::vector<unsigned char> longer = bytes;
    // One extra zero is enough: the reader must use up the input exactly, not just find what it
    // needs.
    longer.push_back(0);
    EXPECT_FALSE(readNavMeshSet(longer.data(), longer.size(), &set, &error));
    std::vector<unsigned char> counted = bytes;
    // The sizes of the fields before the tile count add up to 80. The sum has to follow the header
    // if its layout changes, or the bytes overwritten below would belong to other fields.
    const size_t countAt = 8 + 4 + 12 + 8 + 8 + 8 + 8 + 16 + 8;
    // With the low byte first, two bytes of 0xff make the count at least 65535.
    counted[countAt] = 0xff;
    counted[countAt + 1] = 0xff;
    EXPECT_FALSE(readNavMeshSet(counted.data(), counted.size(), &set, &error));
    std::vector<unsigned char> sized = bytes;
    // The first tile's byte count comes after the 4-byte tile count. Setting its third byte to
    // 0x7f makes it at least 0x7f0000, over 8 million bytes, far more than the file holds.
    sized[countAt + 4 + 2] = 0x7f;
    EXPECT_FALSE(readNavMeshSet(sized.data(), sized.size(), &set, &error));
    EXPECT_FALSE(readNavMeshSet(nullptr, 0, &set, &error));
}

TEST(EngineNavMesh, LinkFilesAreReadOrRefusedByLine) {
    std::vector<OffMeshLink> links;
    std::string error;
    // The comment line and the blank line give no link. Six numbers are the two end points, a
    // seventh is the radius and an eighth the direction, where 0 means one way.
    ASSERT_TRUE(NavMesh::parseOffMeshLinks("# comment\n\n-2 0 0 2 0 0\n1 2 3 4 5 6 0.7 0 # one way\n", &links, &error));
    ASSERT_EQ(links.size(), 2u);
    // Left out, the radius is 0.5 and the link works both ways.
    EXPECT_EQ(links[0].radius, 0.5f);
    EXPECT_TRUE(links[0].bidirectional);
    EXPECT_EQ(links[1].radius, 0.7f);
    EXPECT_FALSE(links[1].bidirectional);
    // The rows are too few numbers, too many, a word, a radius of 0, a negative radius and a
    // coordinate that is not a number. The reason must name the line, counted from 1.
    for (const char* text :
         {"1 2 3", "1 2 3 4 5 6 7 8 9", "1 2 3 4 5 x", "1 2 3 4 5 6 0", "1 2 3 4 5 6 -1", "nan 0 0 1 1 1"}) {
        std::vector<OffMeshLink> l;
        std::string why;
        EXPECT_FALSE(NavMesh::parseOffMeshLinks(text, &l, &why)) << text;
        EXPECT_NE(why.find("line 1"), std::string::npos) << why;
    }
    std::string many;
    // The <= writes one link more than the limit. Every line is valid by itself, so the count is
    // what gets refused.
    for (size_t i = 0; i <= NavMesh::kMaxOffMeshLinks; ++i) many += "0 0 0 1 0 0\n";
    EXPECT_FALSE(NavMesh::parseOffMeshLinks(many, &links, &error));
}

TEST(EngineNavMesh, PathsCrossOnlyThroughALink) {
    const std::vector<unsigned char> bytes = levelBytes();
    auto* apart = new NavMesh();
    std::string error;
    ASSERT_TRUE(apart->initWithData(bytes.data(), bytes.size(), {}, &error)) << error;
    std::vector<Vec3> path;
    // The return value is not checked here, since the goal cannot be reached. What matters is the
    // partial path, which has points but ends on the left platform, whose edge is at x -1.
    apart->findPath(Vec3(-10, 0, 0), Vec3(10, 0, 0), &path);
    ASSERT_FALSE(path.empty());
    EXPECT_LT(path.back().x, 0.0f);  // stops at the gap
    auto* linked = new NavMesh();
    OffMeshLink link;
    // The link's ends lie one unit inside the platforms' edges at -1 and 1, so that both are over
    // ground.
    link.start = Vec3(-2, 0, 0);
    link.end = Vec3(2, 0, 0);
    ASSERT_TRUE(linked->initWithData(bytes.data(), bytes.size(), {link}, &error)) << error;
    // Emptied so that points of the first search cannot stand in for the second one's result.
    path.clear();
    ASSERT_TRUE(linked->findPath(Vec3(-10, 0, 0), Vec3(10, 0, 0), &path));
    // The same start and goal as before now reach the other platform, with half a unit allowed for
    // where the goal lands on the mesh.
    EXPECT_NEAR(path.back().x, 10.0f, 0.5f);
    apart->release();
    linked->release();
}

TEST(EngineNavMesh, AgentParametersDetourCannotTakeBecomeDefaults) {
    const std::vector<unsigned char> bytes = levelBytes();
    auto* mesh = new NavMesh();
    std::string error;
    ASSERT_TRUE(mesh->initWithData(bytes.data(), bytes.size(), {}, &error)) << error;
    NavMeshAgentParam p;
    // Radius, height and speed cover three kinds of bad number: not a number, negative and
    // infinite. A check for negative values alone would let NaN and infinity through.
    p.radius = NAN;
    p.height = -1;
    p.maxSpeed = INFINITY;
    // 8 and 16 are each the first value past the valid range, so a check that is off by one would
    // be caught.
    p.obstacleAvoidanceType = 8;  // Detour has 8 avoidance configurations (0-7)
    p.queryFilterType = 16;       // and 16 query filters (0-15)
    NavMeshAgent* agent = NavMeshAgent::create(p);
    ASSERT_NE(agent, nullptr);
    auto* node = Node::create();
    node->retain();
    node->addComponent(agent);
    mesh->addNavMeshAgent(agent);
    // The expected values come from a default-constructed struct instead of being written out, so
    // the test still holds when a default changes.
    const NavMeshAgentParam defaults;
    EXPECT_EQ(agent->getParam().radius, defaults.radius);
    EXPECT_EQ(agent->getParam().height, defaults.height);
    EXPECT_EQ(agent->getParam().maxSpeed, defaults.maxSpeed);
    EXPECT_EQ(agent->getParam().obstacleAvoidanceType, defaults.obstacleAvoidanceType);
    EXPECT_EQ(agent->getParam().queryFilterType, defaults.queryFilterType);
    mesh->addNavMeshAgent(nullptr);  // refused, nothing happens
    EXPECT_EQ(mesh->getAgentCount(), 1);
    // The agent leaves the mesh before its node is released, so the mesh does not still list it
    // when the node lets go of it.
    mesh->removeNavMeshAgent(agent);
    node->release();
    mesh->release();
    drain();
}

// ---- scene lights ----

TEST(Engine3DLights, TheLightsOfASceneInWorldSpaceMaskedPerMesh) {
    Scene* scene = Scene::create();
    scene->retain();
    // The length of 2 is on purpose: a direction that was not normalised would show as -2 below
    // instead of -1.
    auto* sun = DirectionLight::create(Vec3(0, 0, -2), Color3B(255, 0, 0));
    sun->setIntensity(0.5f);
    scene->addChild(sun);
    // A point light under a moved node: its position is the world one.
    Node* holder = Node::create();
    holder->setPosition3D(Vec3(10, 0, 0));
    scene->addChild(holder);
    // Under the holder at x 10 the local x of 1 becomes 11 in the world; y and z stay 2 and 3.
    auto* lamp = PointLight::create(Vec3(1, 2, 3), Color3B(0, 255, 0), 5);
    lamp->setLightFlag(LightFlag::LIGHT1);
    holder->addChild(lamp);
    auto* off = DirectionLight::create(Vec3(1, 0, 0), Color3B(255, 255, 255));
    off->setEnabled(false);
    scene->addChild(off);
    auto* sky = AmbientLight::create(Color3B(51, 51, 51));
    // 51 / 255 is 0.2, which keeps the sums below easy to check.
    scene->addChild(sky);
    auto* sky2 = AmbientLight::create(Color3B(0, 0, 51));
    sky2->setLightFlag(LightFlag::LIGHT1);
    scene->addChild(sky2);

    const auto lights = scenelights::collect(scene);
    // Five lights were added and one is disabled. Ambient lights are still entries of this list;
    // select is what folds them together.
    ASSERT_EQ(lights.size(), 4u) << "the disabled light is left out";

    const draw3d::Lighting all = scenelights::select(lights, 0xFFFFFFFFu);
    EXPECT_TRUE(all.sceneLit);
    // Only the sun and the lamp take a place in the list. The two ambient lights go into the
    // single ambient colour and do not count against the limit.
    ASSERT_EQ(all.count, 2);
    EXPECT_EQ(all.lights[0].kind, draw3d::LightKind::DIRECTIONAL);
    // Full red is 1, times the intensity of 0.5.
    EXPECT_NEAR(all.lights[0].color.x, 0.5f, 1e-6);
    EXPECT_NEAR(all.lights[0].direction.z, -1.0f, 1e-6) << "unit length";
    EXPECT_EQ(all.lights[1].kind, draw3d::LightKind::POINT);
    EXPECT_NEAR(all.lights[1].position.x, 11.0f, 1e-5);
    EXPECT_NEAR(all.lights[1].position.y, 2.0f, 1e-5);
    EXPECT_NEAR(all.lights[1].range, 5.0f, 1e-6);
    EXPECT_NEAR(all.ambient.x, 0.2f, 1e-6);
    // Blue gets 0.2 from each ambient light, while red gets 0.2 from the first one alone.
    EXPECT_NEAR(all.ambient.z, 0.4f, 1e-6) << "ambient lights add up";

    // flag & mask: LIGHT0 only, LIGHT1 only, none.
    const draw3d::Lighting first = scenelights::select(lights, 1);
    ASSERT_EQ(first.count, 1);
    EXPECT_EQ(first.lights[0].kind, draw3d::LightKind::DIRECTIONAL);
    // Mask 1 matches the sun and the first ambient light, which kept their default flag, so blue
    // falls from 0.4 to 0.2.
    EXPECT_NEAR(first.ambient.z, 0.2f, 1e-6);
    const draw3d::Lighting second = scenelights::select(lights, 2);
    ASSERT_EQ(second.count, 1);
    EXPECT_EQ(second.lights[0].kind, draw3d::LightKind::POINT);
    // Mask 2 matches the lamp and the second ambient light, which has no red.
    EXPECT_NEAR(second.ambient.x, 0.0f, 1e-6);
    // No light carries the bit of value 4.
    const draw3d::Lighting none = scenelights::select(lights, 4);
    EXPECT_TRUE(none.sceneLit) << "a masked-out mesh stays dark in a lit scene";
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.ambient, Vec3(0, 0, 0));

    // Only disabled lights: the scene keeps the look it has without lights.
    for (BaseLight* l : {static_cast<BaseLight*>(sun), static_cast<BaseLight*>(lamp), static_cast<BaseLight*>(sky),
                         static_cast<BaseLight*>(sky2)})
        l->setEnabled(false);
    // Nothing is collected now, so the scene counts as unlit. That differs from the mask of 4
    // above, where lights exist but none reaches the mesh.
    EXPECT_FALSE(scenelights::select(scenelights::collect(scene), 0xFFFFFFFFu).sceneLit);
    // A null node is accepted and counts as unlit.
    EXPECT_FALSE(scenelights::forNode(nullptr, 1).sceneLit);
    scene->release();
    drain();
}

TEST(Engine3DLights, LightsThatCannotLightAnythingAreLeftOutAndTheCapHolds) {
    Scene* scene = Scene::create();
    scene->retain();
    struct Case {
        const char* what;
        // Not owned: the autorelease pool keeps each light alive until addChild takes it, so
        // drain() must not run before the loop below.
        BaseLight* light;
    } cases[] = {
        {"a point light of range 0", PointLight::create(Vec3(0, 0, 0), Color3B(255, 255, 255), 0)},
        {"a point light of negative range", PointLight::create(Vec3(0, 0, 0), Color3B(255, 255, 255), -3)},
        {"a point light of NaN range", PointLight::create(Vec3(0, 0, 0), Color3B(255, 255, 255), std::nanf(""))},
        {"a spot light of range 0",
         SpotLight::create(Vec3(0, 0, -1), Vec3(0, 0, 0), Color3B(255, 255, 255), 0.1f, 0.2f, 0)},
        {"a direction of zero length", DirectionLight::create(Vec3(0, 0, 0), Color3B(255, 255, 255))},
        {"a direction of NaN", DirectionLight::create(Vec3(std::nanf(""), 0, 0), Color3B(255, 255, 255))},
    };
    for (const Case& c : cases) {
        // Each light gets a scene to itself, so an empty result speaks for that light alone.
        Scene* one = Scene::create();
        one->addChild(c.light);
        EXPECT_TRUE(scenelights::collect(one).empty()) << c.what;
    }
    {
        auto* dim = DirectionLight::create(Vec3(0, 0, -1), Color3B(255, 255, 255));
        // The light's direction and colour are valid, so the intensity is the only reason to leave
        // it out.
        dim->setIntensity(std::nanf(""));
        Scene* one = Scene::create();
        one->addChild(dim);
        EXPECT_TRUE(scenelights::collect(one).empty()) << "a NaN intensity";
    }
    // A spot light whose inner cone is wider than its outer one: a hard edge at the outer cone.
    auto* spot = SpotLight::create(Vec3(0, 0, -1), Vec3(0, 0, 0), Color3B(255, 255, 255), 0.5f, 0.2f, 10);
    Scene* one = Scene::create();
    one->addChild(spot);
    const auto spotLights = scenelights::collect(one);
    ASSERT_EQ(spotLights.size(), 1u);
    // Taken as given, cos(0.5) is about 0.878 and cos(0.2) about 0.980, so the inner cosine would
    // be the smaller one. It must end up strictly greater, as a fade between the cones divides by
    // their difference.
    EXPECT_GT(spotLights[0].params.cosInner, spotLights[0].params.cosOuter);
    // The outer angle is used as it is, in radians and not halved.
    EXPECT_NEAR(spotLights[0].params.cosOuter, std::cos(0.2f), 1e-6);

    // Three lights more than one draw can take, each at an x equal to its place in the order, so a
    // position tells which light was picked.
    for (int i = 0; i < draw3d::kMaxLightsPerDraw + 3; ++i)
        scene->addChild(PointLight::create(Vec3(static_cast<float>(i), 0, 0), Color3B(10, 10, 10), 100));
    const draw3d::Lighting capped = scenelights::select(scenelights::collect(scene), 0xFFFFFFFFu);
    EXPECT_EQ(capped.count, draw3d::kMaxLightsPerDraw);
    // The last place holds the light whose x is the limit minus 1, so the three left over are the
    // last ones added.
    EXPECT_NEAR(capped.lights[draw3d::kMaxLightsPerDraw - 1].position.x, draw3d::kMaxLightsPerDraw - 1.0f, 1e-6)
        << "the first ones in tree order";
    scene->release();
    drain();
}

}  // namespace
