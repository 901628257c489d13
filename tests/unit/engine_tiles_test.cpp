// Particles, tile maps, grids, property files and render states in the engine layer, where
// scripts cannot look: grid vertices at chosen times, flip bits on tile sprites and quads, the TGA
// and emitter-file readers on hostile data, render-state parents, light directions.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "2d/ActionGrid3D.h"
#include "2d/ActionInterval.h"
#include "2d/Director.h"
#include "2d/Grid.h"
#include "2d/Layer.h"
#include "2d/Light.h"
#include "2d/NodeGrid.h"
#include "2d/ParticleBatchNode.h"
#include "2d/ParticleEmitterFile.h"
#include "2d/ParticleSystem.h"
#include "2d/Sprite.h"
#include "2d/TMXLayer.h"
#include "2d/TMXObjectGroup.h"
#include "2d/TMXXMLParser.h"
#include "base/AutoreleasePool.h"
#include "platform/ImageTGA.h"
#include "renderer/Material.h"
#include "renderer/Properties.h"
#include "renderer/Renderer.h"

namespace {
using namespace engine;

constexpr float kPi = 3.14159265358979f;

// Gives up the pool's references. An object from create() that nobody else retained is destroyed
// here, so its raw pointer must not be used afterwards.
void drain() { PoolManager::getInstance()->getCurrentPool()->clear(); }

// ---- grids ----

TEST(EngineTiles, AGridActionsVerticesFollowItsFormulaAtChosenTimes) {
    NodeGrid* node = NodeGrid::create(Rect(0, 0, 40, 30));
    // The test's own reference keeps the node valid if a pool is cleared while the frame below
    // runs.
    node->retain();
    // The node is in no scene, so it is entered by hand to let its actions run. The onExit call at
    // the end is the counterpart.
    node->onEnter();
    // Four by three cells over a 40 by 30 rectangle make cells of 10 units. The centre is the
    // middle of the rectangle, and the radius of 30 reaches even the corners, which are 25 away.
    Ripple3D* ripple = Ripple3D::create(2.0f, Size(4, 3), Vec2(20, 15), 30, 2, 10);
    node->runAction(ripple);
    // A frame of zero length starts the action without advancing it. The start is what gives the
    // node its grid, so the grid is fetched after this.
    Director::getInstance()->mainLoop(0.0f);
    Grid3D* grid = dynamic_cast<Grid3D*>(node->getGrid());
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isActive());
    for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
        // Sets the action straight to a fraction of its duration, so the result depends on neither
        // the clock nor earlier frames.
        ripple->update(t);
        // Both ends are included because four cells have five vertex columns. The float counters
        // hold small whole numbers exactly.
        for (float i = 0; i <= 4; ++i) {
            for (float j = 0; j <= 3; ++j) {
                Vec3 o = grid->getOriginalVertex(Vec2(i, j));
                EXPECT_FLOAT_EQ(o.x, i * 10);
                EXPECT_FLOAT_EQ(o.y, j * 10);
                float r = (Vec2(20, 15) - Vec2(o.x, o.y)).length();
                float z = 0;
                // The height fades with the square of the distance left to the radius. For vertex
                // (2, 1) at t = 0.25, r is 5 and rr is 25, so z = sin(pi + 2.5) * 10 * (25 /
                // 30)^2, about -4.16.
                if (r < 30) {
                    float rr = 30 - r;
                    z = std::sin(t * kPi * 2 * 2 + rr * 0.1f) * 10 * std::pow(rr / 30, 2.0f);
                }
                EXPECT_NEAR(grid->getVertex(Vec2(i, j)).z, z, 1e-4) << "t " << t << " at " << i << "," << j;
            }
        }
    }
    // The mesh: 5 x 4 vertices, 2 triangles per cell, texture coordinates over the rectangle.
    grid->blit();
    EXPECT_EQ(grid->getMeshVertices().size(), 20u);
    EXPECT_EQ(grid->getMeshIndices().size(), 4u * 3u * 6u);
    // The last vertex is the far corner of the grid, where both coordinates reach 1.
    EXPECT_FLOAT_EQ(grid->getMeshTexCoords().back().x, 1.0f);
    EXPECT_FLOAT_EQ(grid->getMeshTexCoords().back().y, 1.0f);
    // The action is stopped while its target is still alive and entered, and the test's reference
    // goes last.
    node->stopAllActions();
    node->onExit();
    node->release();
    drain();
}

TEST(EngineTiles, GridSizesNoGridCanHaveAreRefused) {
    Grid3D* grid = Grid3D::create(Size(2, 2));
    ASSERT_NE(grid, nullptr);
    // A negative size, one that is not a number, one whose vertex count is far too large, one with
    // less than a whole cell, and an infinite one. Each must leave the earlier 2 by 2 grid as it
    // was.
    for (Size s : {Size(-1, 2), Size(NAN, 2), Size(1e9f, 1e9f), Size(0.5f, 3), Size(INFINITY, 1)}) {
        grid->setGridSize(s);
        EXPECT_EQ(grid->getGridSize(), Size(2, 2));
    }
    // A valid size still works after the refusals and rebuilds the mesh: (3 + 1) * (1 + 1) = 8
    // vertices.
    grid->setGridSize(Size(3, 1));
    EXPECT_EQ(grid->getMeshVertices().size(), 8u);
    drain();
}

// A node grid with a running effect draws its children into the grid's capture (a queue of its
// own, drawn at once) and leaves one mesh command in the frame; a rectangle too large to capture
// leaves the children in the frame, drawn plainly, and no mesh.
TEST(EngineTiles, ANodeGridCapturesItsChildrenAndQueuesItsMesh) {
    struct Row {
        Rect rect;
        size_t frameCommands;
        // Tells the two outcomes apart, because the frame holds one command in both: the mesh if
        // the capture took place, the plain layer if not.
        unsigned blitsAdded;
    };
    for (const Row& row : {Row{Rect(0, 0, 40, 30), 1u, 1u}, Row{Rect(0, 0, 1e6f, 30), 1u, 0u},
                           Row{Rect(0, 0, NAN, 30), 1u, 0u}, Row{Rect(0, 0, 40, INFINITY), 1u, 0u}}) {
        // A new renderer for each row, so commands left by one row can't enter the count of the
        // next.
        Renderer* renderer = new Renderer();
        NodeGrid* node = NodeGrid::create(row.rect);
        node->retain();
        node->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 40, 30));
        Waves* waves = Waves::create(1.0f, Size(4, 3), 1, 5.0f, true, true);
        ASSERT_NE(waves, nullptr);
        // The effect is started and advanced by hand, with no action manager. Starting it creates
        // the grid that the next check needs.
        waves->startWithTarget(node);
        waves->update(0.3f);
        ASSERT_TRUE(node->getGrid() && node->getGrid()->isActive());
        // Taken just before the visit, so the later comparison measures what that one visit adds.
        const unsigned blits = node->getGrid()->getBlitCount();
        node->visit(renderer, Mat4::identityMatrix(), 0);
        EXPECT_EQ(renderer->getQueuedCommandCount(), row.frameCommands) << row.rect.size.width;
        // The capture puts a queue of its own on top of the frame's. A depth of 1 shows it was
        // taken off again, also on the path where nothing was captured.
        EXPECT_EQ(renderer->getQueueDepth(), 1u) << "the capture's queue is gone";
        EXPECT_EQ(node->getGrid()->getBlitCount(), blits + row.blitsAdded);
        // The commands are dropped while the node still exists, since they may refer to it.
        renderer->clear();
        node->release();
        renderer->release();
        drain();
    }
}

// A node grid whose target is its own parent draws the parent once, not endlessly.
TEST(EngineTiles, ANodeGridTargetingItsParentIsDrawnOnce) {
    Renderer* renderer = new Renderer();
    Node* parent = Node::create();
    parent->retain();
    NodeGrid* node = NodeGrid::create(Rect(0, 0, 40, 30));
    // The grid node comes before the layer, so visiting the parent reaches the grid first and,
    // through its target, the parent again. That inner visit has to pass over the grid node and
    // still draw the layer.
    parent->addChild(node);
    parent->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 40, 30));
    node->setTarget(parent);
    parent->visit(renderer, Mat4::identityMatrix(), 0);
    EXPECT_EQ(renderer->getQueuedCommandCount(), 2u) << "the layer, once from the parent and once from the target";
    // The parent holds the grid node and the grid node points back at the parent. Cutting the link
    // before the release keeps the two from holding each other.
    node->setTarget(nullptr);
    renderer->clear();
    parent->release();
    renderer->release();
    drain();
}

// ---- tile maps ----

const char* kFlipMap = R"(<?xml version="1.0"?>
<map version="1.0" orientation="orthogonal" width="4" height="1" tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="t" tilewidth="16" tileheight="16"><image source="none.png" width="64" height="16"/></tileset>
 <layer name="l" width="4" height="1"><data encoding="csv">2,2147483650,1073741826,536870914</data></layer>
</map>)";

// All four cells hold tile 2 and differ in the top bits of the number: 2147483650 is 0x80000002
// (horizontal), 1073741826 is 0x40000002 (vertical) and 536870914 is 0x20000002 (diagonal).
TEST(EngineTiles, FlipBitsTurnTileSpritesAndQuads) {
    TMXMapInfo* info = TMXMapInfo::createWithXML(kFlipMap, "");
    ASSERT_NE(info, nullptr);
    TMXLayer* layer = TMXLayer::create(info->getTilesets().at(0), info->getLayers().at(0), info);
    ASSERT_NE(layer, nullptr);
    TMXTileFlags flags = static_cast<TMXTileFlags>(0);
    // The id comes back without its flip bits, and the flags arrive through the second argument.
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 0), &flags), 2u);
    EXPECT_EQ(flags, kTMXTileHorizontalFlag);
    // Asking for a tile gives it a sprite, and a tile with a sprite is no longer drawn as a quad.
    // That is why the quad list is empty once all four have been asked for.
    Sprite* plain = layer->getTileAt(Vec2(0, 0));
    Sprite* h = layer->getTileAt(Vec2(1, 0));
    Sprite* v = layer->getTileAt(Vec2(2, 0));
    Sprite* d = layer->getTileAt(Vec2(3, 0));
    ASSERT_TRUE(plain && h && v && d);
    EXPECT_FALSE(plain->isFlippedX() || plain->isFlippedY());
    EXPECT_TRUE(h->isFlippedX());
    EXPECT_FALSE(h->isFlippedY());
    EXPECT_TRUE(v->isFlippedY());
    EXPECT_FLOAT_EQ(d->getRotation(), 270);  // diagonal alone: a quarter turn back, mirrored
    EXPECT_TRUE(d->isFlippedX());
    EXPECT_EQ(layer->getTileQuads().size(), 0u) << "every tile has its sprite";
    // The quads of the same tiles: the texture corners are swapped as the flags say.
    layer->setTileGID(2, Vec2(0, 0));
    // Emptying the cell drops its sprite, so the tile put there next is drawn as a quad again.
    // Cell (0, 0) was set without being emptied and keeps its sprite.
    layer->removeTileAt(Vec2(1, 0));
    layer->setTileGID(2, Vec2(1, 0), kTMXTileHorizontalFlag);
    std::vector<V3F_C4B_T2F_Quad> quads = layer->getTileQuads();
    ASSERT_EQ(quads.size(), 1u);  // (1, 0) lost its sprite when it was emptied
    // No texture was found: coordinates stay in pixels of the tileset image.
    EXPECT_FLOAT_EQ(quads[0].bl.texCoords.u, 32.0f);  // tile 2's right edge on the left
    // Tile 2 is the second 16 pixel column of the image and spans 16 to 32. Unflipped, its right
    // edge would be 32.
    EXPECT_FLOAT_EQ(quads[0].br.texCoords.u, 16.0f);
    // The flip changes the texture corners and not the place: column 1 still starts at 1 * 16.
    EXPECT_FLOAT_EQ(quads[0].bl.vertices.x, 16.0f);
    // Flags beyond the three flip bits never reach the layer.
    layer->setTileGID(3, Vec2(1, 0), static_cast<TMXTileFlags>(0x0FFFFFFF));
    // The value passed has all its low bits set, and those overlap the bits of the tile id.
    // Reading back a plain 3 shows that they were masked off before the two were combined.
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 0), &flags), 3u);
    EXPECT_EQ(flags, 0u);
    drain();
}

// ---- the TGA reader ----

std::vector<unsigned char> tgaHeader(unsigned type, unsigned w, unsigned h, unsigned depth, unsigned desc) {
    // The 18 byte TGA header with no id text and no colour map. Width and height are stored low
    // byte first, so 65535 becomes FF FF. The descriptor's bit 0x20 says that rows start at the
    // top.
    return {0,
            0,
            static_cast<unsigned char>(type),
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            static_cast<unsigned char>(w & 0xFF),
            static_cast<unsigned char>(w >> 8),
            static_cast<unsigned char>(h & 0xFF),
            static_cast<unsigned char>(h >> 8),
            static_cast<unsigned char>(depth),
            static_cast<unsigned char>(desc)};
}

TEST(EngineTiles, TgaMapsReadRawAndRunLengthAndRefuseWhatTheirDataCannotHold) {
    // 2 x 2, 24 bits: BGR pixels 1, 2, 3, 4 (red values) from the bottom row.
    std::vector<unsigned char> raw = tgaHeader(2, 2, 2, 24, 0);
    // The file stores blue, green, red, so the value goes last. The reader turns each pixel round,
    // which puts it first in the expected result.
    for (unsigned char r : {1, 2, 3, 4}) raw.insert(raw.end(), {0, 0, r});
    TGAImage img;
    std::string error;
    ASSERT_TRUE(readTGA(raw.data(), raw.size(), &img, &error)) << error;
    EXPECT_EQ(img.pixels, (std::vector<unsigned char>{1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0}));
    // The same picture stored from the top, run-length encoded: a run of 3 and a raw packet of 1... as rows.
    std::vector<unsigned char> rle = tgaHeader(10, 2, 2, 24, 0x20);
    // Each packet here starts with 0x01, a raw packet of 1 + 1 = 2 pixels. Pixels 3 and 4 come
    // first because the top row is stored first, and the reader puts the rows back into bottom-up
    // order to match the other image.
    rle.insert(rle.end(), {0x01, 0, 0, 3, 0, 0, 4, 0x01, 0, 0, 1, 0, 0, 2});
    TGAImage img2;
    ASSERT_TRUE(readTGA(rle.data(), rle.size(), &img2, &error)) << error;
    EXPECT_EQ(img2.pixels, img.pixels);
    std::vector<unsigned char> runs = tgaHeader(10, 3, 1, 32, 0);
    // The high bit of 0x82 marks a run and the low seven bits give its length less one, so 2 + 1 =
    // 3 copies of one pixel. Its bytes 9, 8, 7, 6 are blue, green, red, alpha and come out as 7,
    // 8, 9, 6.
    runs.insert(runs.end(), {0x82, 9, 8, 7, 6});
    TGAImage img3;
    ASSERT_TRUE(readTGA(runs.data(), runs.size(), &img3, &error)) << error;
    EXPECT_EQ(img3.pixels, (std::vector<unsigned char>{7, 8, 9, 6, 7, 8, 9, 6, 7, 8, 9, 6}));
    struct Bad {
        std::vector<unsigned char> data;
        const char* why;
    };
    // One byte short of the 12 that four pixels of three bytes need.
    std::vector<unsigned char> shortRaw(raw.begin(), raw.end() - 1);
    std::vector<unsigned char> longRun = tgaHeader(10, 2, 1, 24, 0);
    // 0x85 asks for 5 + 1 = 6 pixels where the image has room for 2. The reader must refuse this
    // before it writes them.
    longRun.insert(longRun.end(), {0x85, 1, 2, 3});
    std::vector<unsigned char> cutRun = tgaHeader(10, 2, 1, 24, 0);
    // The packet promises two pixels, or 6 bytes, and 3 follow.
    cutRun.insert(cutRun.end(), {0x01, 1, 2, 3});
    // There is no pixel data either, yet the expected message is about the size. The limit is
    // therefore checked before the data is measured.
    std::vector<unsigned char> huge = tgaHeader(2, 65535, 65535, 24, 0);
    std::vector<unsigned char> mapped = tgaHeader(1, 2, 2, 8, 0);
    std::vector<unsigned char> empty = tgaHeader(2, 0, 5, 24, 0);
    std::vector<unsigned char> longId = tgaHeader(2, 1, 1, 24, 0);
    // The first header byte is the length of the id text that follows the header, so the pixels
    // would begin at 18 + 200 in a file of 18 bytes.
    longId[0] = 200;
    for (const Bad& b : std::vector<Bad>{{shortRaw, "fewer pixels than its size"},
                                         {longRun, "a run past the end of the image"},
                                         {cutRun, "run-length data ends early"},
                                         {huge, "more pixels than a map may have"},
                                         {mapped, "not a true-colour or grey TGA image"},
                                         {empty, "an empty image"},
                                         {longId, "a header longer than the file"},
                                         {{1, 2, 3}, "shorter than a TGA header"}}) {
        // A new output for each case, so leftover pixels can't hide a reader that stores some
        // before it fails.
        TGAImage out;
        std::string why;
        EXPECT_FALSE(readTGA(b.data.data(), b.data.size(), &out, &why));
        EXPECT_EQ(why, b.why);
        EXPECT_TRUE(out.pixels.empty());
    }
}

// ---- the emitter-file reader ----

std::vector<unsigned char> gzipOf(const std::string& text) {
    z_stream s{};
    // In zlib, 15 is the largest window and adding 16 asks for a gzip header and trailer instead
    // of the zlib ones.
    deflateInit2(&s, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The whole result must fit in one deflate call. The 64 spare bytes cover the gzip wrapping,
    // which can make a short text longer than it was.
    std::vector<unsigned char> out(text.size() + 64);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    // Cut to the bytes really written. The total is read before deflateEnd frees the stream's
    // state.
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

std::string base64Of(const std::vector<unsigned char>& in) {
    static const char* chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        // Packs up to three bytes into 24 bits, with zeros for those past the end, and then cuts
        // them into four digits of 6 bits. "ABC" becomes 0x414243 and gives QUJD.
        unsigned n = in[i] << 16 | (i + 1 < in.size() ? in[i + 1] << 8 : 0) | (i + 2 < in.size() ? in[i + 2] : 0);
        out += chars[n >> 18 & 63];
        out += chars[n >> 12 & 63];
        // A digit that holds none of the input's bits is written as padding, so "ABCD" ends in
        // RA==.
        out += i + 1 < in.size() ? chars[n >> 6 & 63] : '=';
        out += i + 2 < in.size() ? chars[n & 63] : '=';
    }
    return out;
}

TEST(EngineTiles, EmitterFilesAreCheckedWholeAndTheirEmbeddedImagesInflated) {
    // A valid set of values that the bad cases below start from. Its image passes through both
    // layers, base64 outside and gzip inside.
    ValueMap good{{"maxParticles", Value(10)},
                  {"particleLifespan", Value(1.5)},
                  {"textureImageData", Value(base64Of(gzipOf("image bytes")))}};
    EmitterSettings s;
    std::string error;
    ASSERT_TRUE(readEmitterSettings(good, &s, &error)) << error;
    EXPECT_EQ(std::string(s.textureImage.begin(), s.textureImage.end()), "image bytes");
    struct Bad {
        const char* key;
        Value value;
        const char* why;
    };
    // 64 KiB of zeros, repeated 300 times below. Zeros pack very tightly, so a short string in the
    // file grows past the limit, and the limit has to be applied to the output while inflating.
    std::vector<unsigned char> bomb(64 << 10, 0);
    std::string bombText(bomb.begin(), bomb.end());
    std::string oversize;
    for (int i = 0; i < 300; ++i) oversize += bombText;  // 19 MiB of zeros: inflates past 16 MiB
    // Two values for maxParticles fail at different steps: 1e300 does not fit an integer, while
    // 2147483647 does and is then stopped by the narrower limit. QUJD= gets past the base64 step,
    // but its bytes are not compressed data, so the inflating step reports it.
    for (const Bad& b : std::vector<Bad>{
             {"maxParticles", Value(2147483647.0), "maxParticles must be from 1 to 65536"},
             {"maxParticles", Value(1e300), "maxParticles is outside 0..2147483647"},
             {"maxParticles", Value(0), "maxParticles must be from 1 to 65536"},
             {"angle", Value(std::nan("")), "angle is not a usable number"},
             {"speed", Value(1e30), "speed is not a usable number"},
             {"emitterType", Value(5), "emitterType is outside 0..1"},
             {"blendFuncSource", Value(-1), "blendFuncSource is outside 0..65535"},
             {"particleLifespan", Value(-2), "particleLifespan is negative"},
             {"textureImageData", Value("!!"), "textureImageData is not base64"},
             {"textureImageData", Value("QUJD="), "textureImageData does not inflate (gzip or zlib, at most 16 MiB)"},
             {"textureImageData", Value(base64Of(gzipOf(oversize))),
              "textureImageData does not inflate (gzip or zlib, at most 16 MiB)"}}) {
        // Starts from the good values and changes one key, so the message can come from nothing
        // else.
        ValueMap dict = good;
        dict[b.key] = b.value;
        EmitterSettings out;
        std::string why;
        EXPECT_FALSE(readEmitterSettings(dict, &out, &why)) << b.key;
        EXPECT_EQ(why, b.why);
    }
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(decodeBase64("QUJDRA=x", &bytes)) << "data after the padding";
    // One digit carries 6 bits, which is less than a byte.
    EXPECT_FALSE(decodeBase64("Q", &bytes)) << "a lone digit";
    // Blanks between the digits are skipped, as wrapped text in a property file needs.
    EXPECT_TRUE(decodeBase64("QUJD RA==", &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "ABCD");
}

TEST(EngineTiles, AnEmitterAndItsBatchNeverKeepEachOthersAddressAfterEitherGoes) {
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(nullptr, 100);
    ParticleSystemQuad* inserted = ParticleSystemQuad::createWithTotalParticles(10);
    // Both objects are retained so that the test decides which one goes first.
    batch->retain();
    inserted->retain();
    batch->insertChild(inserted, 0);
    EXPECT_EQ(inserted->getBatchNode(), batch);
    batch->release();  // the batch goes first: the emitter forgets it
    // Releasing the batch may leave the pool's reference, so the batch is sure to be gone only
    // after this.
    drain();
    EXPECT_EQ(inserted->getBatchNode(), nullptr);
    // The emitter must go on working alone, with room for 10 particles and quads of its own.
    inserted->addParticles(5);
    inserted->updateParticleQuads();  // writes its own quads, not a freed atlas
    EXPECT_EQ(inserted->getParticleCount(), 5u);
    inserted->release();
    drain();
}

// ---- property files and render states ----

TEST(EngineTiles, PropertiesRefuseDeepNestingAndAnswerNullOutputs) {
    // The braces are balanced and each name is different, so the depth of 100 is the one thing
    // left to refuse.
    std::string deep;
    for (int i = 0; i < 100; ++i) deep += "n" + std::to_string(i) + " {\n";
    for (int i = 0; i < 100; ++i) deep += "}\n";
    Properties p;
    EXPECT_FALSE(p.loadFromString(deep));
    Properties q;
    ASSERT_TRUE(q.loadFromString("a { v = 1, 2, 3\n m = 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1\n c = #ff000080 }"));
    // A null output asks whether the value exists and can be read. The answer must be the same as
    // with a real output, and nothing is written.
    EXPECT_TRUE(q.getVec3("v", nullptr));
    EXPECT_TRUE(q.getMat4("m", nullptr));
    // The cast picks the form of getColor that fills a Vec4, which a bare nullptr would not name.
    EXPECT_TRUE(q.getColor("c", static_cast<Vec4*>(nullptr)));
    EXPECT_FALSE(q.getVec2("missing", nullptr));
    Vec3 out;
    EXPECT_TRUE(q.getVec3("v", &out));
    EXPECT_EQ(out, Vec3(1, 2, 3));
}

TEST(EngineTiles, RenderStateParentsRefuseCyclesAndForgetParentsThatDie) {
    Material* material = Material::createWithGLStateProgram(nullptr);
    EXPECT_EQ(material, nullptr);
    // Two techniques without a parent, and a pass created under the first.
    Technique* a = Technique::create(nullptr);
    Technique* b = Technique::create(nullptr);
    Pass* pass = Pass::create(a);
    a->retain();
    b->retain();
    pass->retain();
    b->setParent(a);
    a->setParent(b);  // would be a cycle
    EXPECT_EQ(a->getParent(), nullptr);
    // A state that is its own parent is the shortest cycle. The refusal leaves the earlier parent
    // in place instead of clearing it.
    pass->setParent(pass);
    EXPECT_EQ(pass->getParent(), a);
    // The search climbs from parent to parent until there is none, so a cycle would keep it from
    // ending.
    EXPECT_EQ(pass->getTopmost(nullptr), a);
    a->release();  // the parent dies: its children forget it
    // The test's reference is already gone, and clearing the pool removes the last one. This works
    // because children don't keep their parent alive.
    drain();
    EXPECT_EQ(pass->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), nullptr);
    // With no parent left, the pass is its own topmost state.
    EXPECT_EQ(pass->getTopmost(nullptr), pass);
    pass->release();
    b->release();
    drain();
}

// ---- lights ----

TEST(EngineTiles, ALightsDirectionInTheWorldFollowsItsAncestors) {
    // Nothing is retained here: the pool keeps the parent alive and the parent keeps the light,
    // until the drain at the end.
    Node* parent = Node::create();
    SpotLight* spot = SpotLight::create(Vec3(1, 0, 0), Vec3(0, 0, 0), Color3B(1, 2, 3), 0.2f, 0.4f, 10);
    parent->addChild(spot);
    // Node rotation is in degrees and clockwise, so a light pointing along +x under this parent
    // points along -y in the world.
    parent->setRotation(90);
    Vec3 w = spot->getDirectionInWorld();
    // Compared with a tolerance because the cosine of a right angle is not exactly zero in
    // floating point.
    EXPECT_NEAR(w.x, 0, 1e-5);
    EXPECT_NEAR(w.y, -1, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    // The outer angle is given in radians, and the light hands out its cosine.
    EXPECT_FLOAT_EQ(spot->getCosOuterAngle(), std::cos(0.4f));
    EXPECT_EQ(spot->getDisplayedColor(), Color3B(1, 2, 3));
    drain();
}

}  // namespace
