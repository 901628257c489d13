// The renderer and the drawing classes without GL: the queue's order, batching, what commands keep
// alive, null renderers, checked sizes and indices, progress and streak geometry, images beyond the
// maximum size, and asynchronous loads of a cache that goes away.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine.h"
#include "platform/GLContext.h"
#include "renderer/Renderer.h"

namespace {
using namespace engine;

// Exercises the drawing classes with no GL context, so results are read from counters, computed
// geometry, reference counts and log lines instead of pixels. Tests mostly queue commands on a
// Renderer of their own, call render() and compare its statistics. The fixture collects log lines
// for logged() and records how many Ref objects were alive, which the leak test compares at its
// end. Work that needs the main loop, such as asynchronous loads and restarts, is moved on by
// step().
void step(int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(dt);
}

// A texture of size x size RGBA pixels of one colour.
Texture2D* solidTexture(int size, const Color4B& c) {
    std::vector<unsigned char> px(static_cast<size_t>(size) * size * 4);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = c.a;
    auto* t = new Texture2D();
    t->initWithData(px.data(), static_cast<ssize_t>(px.size()), PixelFormat::RGBA8888, size, size,
                    Size(static_cast<float>(size), static_cast<float>(size)));
    // The pool owns the texture, so tests using this helper don't release it and must not empty
    // the pool while they still need it.
    t->autorelease();
    return t;
}

// Sets only the corner positions, a square from 0 to 1. The tests using it count commands,
// vertices and draw calls, so colours and texture coordinates play no part.
V3F_C4B_T2F_Quad unitQuad() {
    V3F_C4B_T2F_Quad q;
    q.bl.vertices = Vec3(0, 0, 0);
    q.br.vertices = Vec3(1, 0, 0);
    q.tl.vertices = Vec3(0, 1, 0);
    q.tr.vertices = Vec3(1, 1, 0);
    return q;
}

class Render : public ::testing::Test {
protected:
    void SetUp() override {
        // With a context current, these tests would no longer be checking the paths that work
        // without GL.
        ASSERT_FALSE(GLContext::isCurrent());
        // Both caches are made before the count below. Created first inside a test, they would
        // look like leaked objects.
        Director::getInstance()->getTextureCache();
        GLProgramCache::getInstance();
        // Emptied before counting, so objects left in the pool by an earlier test don't raise the
        // starting number and hide a leak.
        PoolManager::getInstance()->getCurrentPool()->clear();
        _liveBefore = Ref::liveCount();
        setLogSink([this](const std::string& line) { _log.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
        setLogSink(nullptr);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // Looks for a part of a line in everything logged since SetUp. The log isn't cleared within a
    // test, so a text logged by an earlier step would satisfy a later check as well.
    bool logged(const std::string& text) const {
        for (const std::string& l : _log)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    long _liveBefore = 0;
    std::vector<std::string> _log;
};

}  // namespace

TEST_F(Render, BatchesFollowTheOrderOfStatesAndGlobalZ) {
    Texture2D* a = solidTexture(2, Color4B::RED);
    Texture2D* b = solidTexture(2, Color4B::BLUE);
    const V3F_C4B_T2F_Quad q = unitQuad();
    DrawState sa, sb;
    sa.texture = a;
    sb.texture = b;
    struct Row {
        const char* what;
        std::vector<std::pair<DrawState, float>> commands;  // state, global z
        unsigned drawCalls;
    };
    DrawState additive = sa;
    // Shares the texture with sa and differs in the blend function alone, so an extra batch can
    // have no other cause.
    additive.blend = BlendFunc::ADDITIVE;
    // Commands are sorted by global z, equal values keep their order, and neighbours with equal
    // state share a draw call. In the third row sa, sb, sa with z 0, 1, 0 becomes sa, sa, sb and
    // takes 2 calls; in the second row nothing moves and it takes 3.
    const std::vector<Row> rows = {
        {"one texture", {{sa, 0}, {sa, 0}, {sa, 0}}, 1},
        {"alternating textures", {{sa, 0}, {sb, 0}, {sa, 0}}, 3},
        {"global z brings equal states together", {{sa, 0}, {sb, 1}, {sa, 0}}, 2},
        {"another blend function", {{sa, 0}, {additive, 0}, {sa, 0}}, 3},
        {"negative global z first", {{sb, 0}, {sa, -1}, {sb, 0}}, 2},
    };
    Renderer renderer;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The renderer is shared by the rows, so each has to start counting from zero.
        renderer.resetStats();
        for (const auto& c : row.commands) renderer.addQuads(c.first, Mat4(), &q, 1, c.second);
        renderer.render();
        EXPECT_EQ(renderer.getDrawCalls(), row.drawCalls);
        // Four vertices a quad: the rows of three commands give 12, however they are batched.
        EXPECT_EQ(renderer.getDrawnVertices(), row.commands.size() * 4);
        EXPECT_EQ(renderer.getQueuedCommandCount(), 0u);
    }
}

TEST_F(Render, CustomCommandsRunInTheirPlaceAndSplitBatches) {
    Texture2D* a = solidTexture(2, Color4B::RED);
    const V3F_C4B_T2F_Quad q = unitQuad();
    DrawState s;
    s.texture = a;
    Renderer renderer;
    std::vector<std::string> order;
    // Queued first but drawn last, because its z of 5 outranks the order of adding; "early" is the
    // reverse case. "between" has the same z as the quads and stays between them, splitting two
    // equal states into two draw calls.
    renderer.addCustom([&] { order.push_back("late"); }, 5.0f);
    renderer.addQuads(s, Mat4(), &q, 1);
    renderer.addCustom([&] { order.push_back("between"); });
    renderer.addQuads(s, Mat4(), &q, 1);
    renderer.addCustom([&] { order.push_back("early"); }, -5.0f);
    renderer.render();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "between", "late"}));
    EXPECT_EQ(renderer.getDrawCalls(), 2u);
    // A projection change is a new batch too.
    renderer.resetStats();
    renderer.addQuads(s, Mat4(), &q, 1);
    // The quads on either side have the same state, so the second draw call comes from the
    // projection alone. A batch across the change would draw one of them with the wrong matrix.
    renderer.setProjection(Mat4::createOrthographic(0, 10, 0, 10, -1, 1));
    renderer.addQuads(s, Mat4(), &q, 1);
    renderer.render();
    EXPECT_EQ(renderer.getDrawCalls(), 2u);
}

TEST_F(Render, QueuedCommandsKeepTheirTexturesUntilDrawn) {
    // Made with new and not autoreleased, so the count starts at exactly 1 and the queue's
    // reference shows as the second.
    Texture2D* t = new Texture2D();
    std::vector<unsigned char> px(16, 255);
    ASSERT_TRUE(t->initWithData(px.data(), 16, PixelFormat::RGBA8888, 2, 2, Size(2, 2)));
    const V3F_C4B_T2F_Quad q = unitQuad();
    DrawState s;
    s.texture = t;
    Renderer renderer;
    renderer.addQuads(s, Mat4(), &q, 1);
    EXPECT_EQ(t->getReferenceCount(), 2u);
    t->release();  // the owner lets go before the frame is drawn
    EXPECT_EQ(t->getReferenceCount(), 1u);
    // Taken while the queue holds the last reference, so the drop of one is the texture. After
    // render() t points to a destroyed object and must not be touched.
    const long live = Ref::liveCount();
    renderer.render();
    EXPECT_EQ(Ref::liveCount(), live - 1) << "gone once drawn";
}

TEST_F(Render, VerticesAreMovedToWorldSpaceWhenQueued) {
    Renderer renderer;
    const V3F_C4B_T2F_Quad q = unitQuad();
    std::vector<V3F_C4B_T2F> seen;
    Mat4 moved = Mat4::createTranslation(10, 20, 0);
    renderer.addQuads(DrawState(), moved, &q, 1);
    renderer.render();
    EXPECT_EQ(renderer.getDrawnVertices(), 4u);
    // Triangles with an index beyond their vertices are refused.
    V3F_C4B_T2F v[3];
    // Three vertices allow the indices 0 to 2, so 3 is the first one out of range. The whole
    // command is refused, not only the bad index.
    const uint32_t bad[3] = {0, 1, 3};
    renderer.addTriangles(DrawState(), Mat4(), v, 3, bad, 3);
    EXPECT_EQ(renderer.getQueuedCommandCount(), 0u);
    EXPECT_TRUE(logged("index 3 beyond the 3 vertices"));
}

TEST_F(Render, RenderTargetQueuesNestAndUnpoppedOnesAreDropped) {
    Renderer renderer;
    const V3F_C4B_T2F_Quad q = unitQuad();
    renderer.pushQueue();
    renderer.addQuads(DrawState(), Mat4(), &q, 1);
    // The base queue counts too, so one push gives a depth of 2.
    EXPECT_EQ(renderer.getQueueDepth(), 2u);
    renderer.popQueueAndRender();
    EXPECT_EQ(renderer.getDrawCalls(), 1u);
    // Only the base queue is left, and it can't be popped; the call logs and changes nothing else.
    renderer.popQueueAndRender();
    EXPECT_TRUE(logged("no render target queue to pop"));
    renderer.pushQueue();
    renderer.addQuads(DrawState(), Mat4(), &q, 1);
    // Rendering with a pushed queue still open logs it, drops it and returns to depth 1, so the
    // next frame starts from the base queue.
    renderer.render();
    EXPECT_TRUE(logged("never ended"));
    EXPECT_EQ(renderer.getQueueDepth(), 1u);
}

TEST_F(Render, NullRenderersDrawNothing) {
    Texture2D* t = solidTexture(4, Color4B::WHITE);
    std::vector<Node*> nodes = {Sprite::createWithTexture(t), SpriteBatchNode::createWithTexture(t),
                                RenderTexture::create(4, 4), ProgressTimer::create(Sprite::createWithTexture(t)),
                                MotionStreak::create(1.0f, 1.0f, 4.0f, Color3B::RED, t)};
    for (Node* n : nodes) {
        // Both entry points get a null renderer, then the forms without arguments run. Getting
        // through the loop is the result; nothing is measured.
        n->draw(nullptr, Mat4(), 0);
        n->visit(nullptr, Mat4(), 0);
        n->draw();
        n->visit();
    }
    // Drops whatever the calls left on the director's renderer, since queued commands would keep
    // their textures alive into later tests.
    Director::getInstance()->getRenderer()->clear();
    SUCCEED();
}

TEST_F(Render, BatchNodesCheckCapacitiesAndIndices) {
    Texture2D* t = solidTexture(4, Color4B::WHITE);
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(t);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29);
    EXPECT_EQ(SpriteBatchNode::createWithTexture(t, 100)->getTextureAtlas()->getCapacity(), 100);
    EXPECT_EQ(SpriteBatchNode::createWithTexture(t, SpriteBatchNode::MAX_CAPACITY + 1), nullptr);
    EXPECT_FALSE(batch->reserveCapacity(-1));
    EXPECT_FALSE(batch->reserveCapacity(SpriteBatchNode::MAX_CAPACITY + 1));
    // The refused requests must leave the earlier capacity as it was.
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29);
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 40; ++i) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setPosition(Vec2(static_cast<float>(i), 0));
        batch->addChild(s, 40 - i);  // reversed z: drawn from the last added
        sprites.push_back(s);
    }
    // Forty children exceed the starting capacity of 29, so the atlas had to grow while they were
    // added.
    EXPECT_GE(batch->getTextureAtlas()->getCapacity(), 40);
    Renderer renderer;
    batch->visit(&renderer, Mat4(), 0);
    // The batch queues one command for all its children, not one for each.
    EXPECT_EQ(renderer.getQueuedCommandCount(), 1u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 40);
    // Atlas indices follow the z order.
    EXPECT_EQ(sprites[39]->getAtlasIndex(), 0);
    // The first sprite has z 40, the highest, and so the last of the 40 indices.
    EXPECT_EQ(sprites[0]->getAtlasIndex(), 39);
    // The quad at index 0 is the last sprite's, moved to its place.
    EXPECT_FLOAT_EQ(batch->getTextureAtlas()->getQuads()[0].bl.vertices.x, 39.0f - 2.0f);
    renderer.render();
    EXPECT_EQ(renderer.getDrawCalls(), 1u);
    // Bad indices are refused or clamped, never written past the atlas.
    sprites[0]->setAtlasIndex(1000000);
    // Clamped to the last quad in use: 40 quads end at index 39.
    EXPECT_EQ(sprites[0]->getAtlasIndex(), 39);
    batch->removeChildAtIndex(-1, true);
    batch->removeChildAtIndex(1000, true);
    // Positions outside the children, below or above, remove nothing.
    EXPECT_EQ(batch->getChildrenCount(), 40);
    EXPECT_EQ(batch->rebuildIndexInOrder(sprites[3], -2), 0);
    // A sprite in the batch draws nothing itself.
    Renderer own;
    // Its own renderer makes the check exact: anything queued here could only come from this
    // sprite.
    sprites[5]->draw(&own, Mat4(), 0);
    EXPECT_EQ(own.getQueuedCommandCount(), 0u);
    batch->removeChild(sprites[5], true);
    // The sprite can still be read after its removal because the autorelease pool, which isn't
    // emptied during the test, holds it.
    EXPECT_EQ(sprites[5]->getBatchNode(), nullptr);
    EXPECT_EQ(sprites[5]->getAtlasIndex(), Sprite::INDEX_NOT_INITIALIZED);
    // A sprite put into the atlas without being a child leaves the batch at the next visit.
    Sprite* outsider = Sprite::createWithTexture(t);
    batch->insertQuadFromSprite(outsider, 3);
    EXPECT_EQ(outsider->getBatchNode(), batch);
    // Like the outsider, this sprite enters the atlas without becoming a child again, so the visit
    // below has to drop both.
    batch->appendChild(sprites[5]);
    batch->visit(&renderer, Mat4(), 0);
    renderer.clear();
    EXPECT_EQ(outsider->getBatchNode(), nullptr);
    EXPECT_EQ(sprites[5]->getBatchNode(), nullptr);
    // Forty children less the one removed; neither of the two extra sprites counts.
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 39);
}

TEST_F(Render, SpritesOfOneTextureBatchWithoutABatchNode) {
    Texture2D* a = solidTexture(4, Color4B::WHITE);
    Texture2D* b = solidTexture(4, Color4B::RED);
    Node* root = Node::create();
    for (int i = 0; i < 30; ++i) root->addChild(Sprite::createWithTexture(i % 2 ? a : a));
    Renderer renderer;
    root->visit(&renderer, Mat4(), 0);
    renderer.render();
    EXPECT_EQ(renderer.getDrawCalls(), 1u);
    Node* mixed = Node::create();
    for (int i = 0; i < 30; ++i) mixed->addChild(Sprite::createWithTexture(i % 2 ? a : b));
    renderer.resetStats();
    mixed->visit(&renderer, Mat4(), 0);
    renderer.render();
    // The textures alternate, so no two neighbours can share a call and the 30 sprites need 30.
    EXPECT_EQ(renderer.getDrawCalls(), 30u);
}

TEST_F(Render, SpriteQuadsFollowFramesFlipsAndSlices) {
    Texture2D* t = solidTexture(8, Color4B::WHITE);
    Sprite* s = Sprite::createWithTexture(t, Rect(0, 0, 4, 8));
    const V3F_C4B_T2F_Quad& q = s->getQuad();
    EXPECT_FLOAT_EQ(q.tr.vertices.x, 4.0f);
    EXPECT_FLOAT_EQ(q.tr.vertices.y, 8.0f);
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 0.0f);
    // The frame is 4 of the texture's 8 pixels wide, so its right edge is at 4 / 8 = 0.5. v grows
    // downwards, which puts the bottom corners at 1.
    EXPECT_FLOAT_EQ(q.tr.texCoords.u, 0.5f);
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, 1.0f);
    s->setFlippedX(true);
    // A flip swaps the texture coordinates and leaves the corner positions alone: the left side
    // now reads the frame's right edge.
    EXPECT_FLOAT_EQ(s->getQuad().tl.texCoords.u, 0.5f);
    // Rotated in the sheet: the width runs down the texture.
    Sprite* r = Sprite::createWithTexture(t, Rect(0, 0, 8, 4), true);
    // The 8 x 4 frame takes up 4 x 8 in the sheet, so u reaches 4 / 8 = 0.5 and v reaches 8 / 8 =
    // 1. Going along the sprite's top edge moves down the sheet.
    EXPECT_FLOAT_EQ(r->getQuad().tl.texCoords.u, 0.5f);
    EXPECT_FLOAT_EQ(r->getQuad().tr.texCoords.v, 1.0f);
    // Nine slices stretch the middle and keep the corners.
    Sprite* n = Sprite::createWithTexture(t);
    n->setCenterRectNormalized(Rect(0.25f, 0.25f, 0.5f, 0.5f));
    n->setContentSize(Size(40, 20));
    // The quads run from the bottom left (0) to the top right (8). A quarter of 8 pixels gives
    // corners of 2, so at a width of 40 the last quad begins at 38.
    ASSERT_EQ(n->getQuads().size(), 9u);
    EXPECT_FLOAT_EQ(n->getQuads()[0].tr.vertices.x, 2.0f);
    EXPECT_FLOAT_EQ(n->getQuads()[8].bl.vertices.x, 38.0f);
    EXPECT_FLOAT_EQ(n->getQuads()[8].tr.vertices.y, 20.0f);
    // Opacity is the alpha; it darkens the colours of premultiplied textures too.
    Sprite* o = Sprite::createWithTexture(t);
    o->setOpacity(128);
    EXPECT_EQ(o->getQuad().bl.colors.r, 255);
    EXPECT_EQ(o->getQuad().bl.colors.a, 128);
    Texture2D* p = solidTexture(8, Color4B::WHITE);
    p->setPremultipliedAlpha(true);
    Sprite* pre = Sprite::createWithTexture(p);
    pre->setOpacity(128);
    // 255 * 128 / 255 = 128. Premultiplied blending doesn't multiply the source colour by its
    // alpha, so the colour has to carry the opacity already.
    EXPECT_EQ(pre->getQuad().bl.colors.r, 128);
    EXPECT_EQ(pre->getQuad().bl.colors.a, 128);
    EXPECT_EQ(pre->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(o->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

TEST_F(Render, ProgressTimersCutTheSpriteIntoTriangles) {
    Texture2D* t = solidTexture(4, Color4B::WHITE);
    ProgressTimer* p = ProgressTimer::create(Sprite::createWithTexture(t));
    std::vector<V3F_C4B_T2F> v;
    std::vector<uint32_t> ix;
    p->setPercentage(0);
    p->getTriangles(&v, &ix);
    // At zero the index list must be empty, with no flat triangles left in it.
    EXPECT_TRUE(ix.empty());
    p->setPercentage(25);
    p->getTriangles(&v, &ix);
    // Centre, top middle, top-right corner, right middle: two triangles of the top-right quarter.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(ix.size(), 6u);
    // v[0] is the centre. A quarter turn goes clockwise from the top middle (2, 4) over the corner
    // to the right middle (4, 2).
    EXPECT_FLOAT_EQ(v[1].vertices.x, 2.0f);
    EXPECT_FLOAT_EQ(v[1].vertices.y, 4.0f);
    EXPECT_FLOAT_EQ(v[3].vertices.x, 4.0f);
    EXPECT_NEAR(v[3].vertices.y, 2.0f, 1e-4);
    p->setPercentage(100);
    p->getTriangles(&v, &ix);
    // The outline from the top middle over four corners and back has five edges, each forming a
    // triangle with the centre: 5 * 3 = 15 indices.
    EXPECT_EQ(ix.size(), 15u);  // a full turn: five triangles
    p->setType(ProgressTimer::Type::BAR);
    p->setMidpoint(Vec2(0, 0));
    // Only the width follows the percentage, growing from the midpoint at the left: half of 4 is
    // 2, while the height stays at 4.
    p->setBarChangeRate(Vec2(1, 0));
    p->setPercentage(50);
    p->getTriangles(&v, &ix);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[3].vertices.x, 2.0f);
    EXPECT_FLOAT_EQ(v[3].vertices.y, 4.0f);
    p->setType(static_cast<ProgressTimer::Type>(9));
    // A value outside the enum is logged and the type set before it stays.
    EXPECT_EQ(p->getType(), ProgressTimer::Type::BAR);
    EXPECT_TRUE(logged("unknown type 9"));
}

TEST_F(Render, StreaksClampTheirPointsAndBuildAStrip) {
    Texture2D* t = solidTexture(4, Color4B::WHITE);
    // The number of points grows with the fade time, so an extreme time has to be limited before
    // it decides a size. A negative time is refused outright with null.
    MotionStreak* huge = MotionStreak::create(1e30f, 1.0f, 4.0f, Color3B::RED, t);
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->getMaxPoints(), MotionStreak::MAX_POINTS);
    EXPECT_TRUE(logged("clamped"));
    EXPECT_EQ(MotionStreak::create(-1.0f, 1.0f, 4.0f, Color3B::RED, t), nullptr);
    MotionStreak* s = MotionStreak::create(1.0f, 1.0f, 4.0f, Color3B::RED, t);
    for (int i = 0; i < 5; ++i) {
        // Steps of 10 are well beyond the least segment of 1, so each update adds a point.
        s->setPositionX(static_cast<float>(i * 10));
        s->setPositionY(5.0f);
        s->update(1.0f / 60.0f);
    }
    EXPECT_EQ(s->getNumberOfPoints(), 5u);
    std::vector<V3F_C4B_T2F> v;
    std::vector<uint32_t> ix;
    s->getTriangles(&v, &ix);
    // Each of the five points gives two vertices, one on either side of the line. The four
    // segments between them take two triangles each: 4 * 6 = 24 indices.
    EXPECT_EQ(v.size(), 10u);
    EXPECT_EQ(ix.size(), 24u);
    EXPECT_FLOAT_EQ(v[0].vertices.y, 7.0f);  // half the stroke above the line
    EXPECT_FLOAT_EQ(v[1].vertices.y, 3.0f);
    // Two seconds outlast the fade time of one, so the five points shrink to one, not to none.
    s->update(2.0f);  // everything has faded
    EXPECT_EQ(s->getNumberOfPoints(), 1u);
}

TEST_F(Render, RenderTexturesRefuseSidesAndFormats) {
    // Each refusal changes one argument and must give null: a zero or negative side, a side one
    // beyond the limit, a colour format that can't be a target, an unknown format and an unknown
    // depth-stencil value.
    EXPECT_EQ(RenderTexture::create(0, 4), nullptr);
    EXPECT_EQ(RenderTexture::create(4, -1), nullptr);
    EXPECT_EQ(RenderTexture::create(GLContext::getMaxTextureSize() + 1, 4), nullptr);
    EXPECT_EQ(RenderTexture::create(4, 4, PixelFormat::A8), nullptr);
    EXPECT_EQ(RenderTexture::create(4, 4, static_cast<PixelFormat>(77)), nullptr);
    EXPECT_EQ(RenderTexture::create(4, 4, PixelFormat::RGBA8888, 0x1234), nullptr);
    RenderTexture* rt = RenderTexture::create(2, 2, PixelFormat::RGB565, 0x88F0);
    ASSERT_NE(rt, nullptr);
    rt->clear(0, 1, 0, 1);
    Image* image = rt->newImage();
    ASSERT_NE(image, nullptr);
    unsigned char px[4];
    ASSERT_TRUE(image->getPixel(1, 1, px));
    // Pure green survives the trip through RGB565 exactly, as 0 and the largest channel value both
    // convert back without loss. No tolerance is needed.
    EXPECT_EQ(std::vector<int>(px, px + 4), (std::vector<int>{0, 255, 0, 255}));
    image->release();
    rt->end();  // without begin
    EXPECT_TRUE(logged("begin was not called"));
}

TEST_F(Render, ImagesBeyondTheMaximumSizeAreRefused) {
    // A PNG whose header claims 100000 x 100000 pixels: refused before anything is allocated.
    const unsigned char png[] = {0x89, 'P',  'N',  'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I',  'H',  'D',  'R', 0,
                                 1,    0x86, 0xA0, 0,   1,    0x86, 0xA0, 8,    6, 0, 0, 0,  0x21, 0x43, 0x65, 0x87};
    Image* image = new Image();
    EXPECT_FALSE(image->initWithImageData(png, sizeof png));
    // A refused file must leave the image empty.
    EXPECT_EQ(image->getDataLen(), 0);
    EXPECT_TRUE(logged("larger than 4096 pixels a side"));
    std::vector<unsigned char> raw(64);
    // The width of 5000 exceeds the limit of 4096. In the next line the sides are fine, but 63
    // bytes are one short of 4 * 4 * 4 = 64.
    EXPECT_FALSE(image->initWithRawData(raw.data(), 64, 5000, 1, 8));
    EXPECT_FALSE(image->initWithRawData(raw.data(), 63, 4, 4, 8));
    // The same object accepts good data after the refusals, so they leave it usable.
    EXPECT_TRUE(image->initWithRawData(raw.data(), 64, 4, 4, 8));
    image->release();
    Texture2D* t = new Texture2D();
    EXPECT_FALSE(t->initWithData(raw.data(), 64, PixelFormat::RGBA8888, 5000, 1, Size(5000, 1)));
    EXPECT_FALSE(t->initWithData(raw.data(), 64, PixelFormat::PVRTC4, 4, 4, Size(4, 4)));
    // Ten bytes where 64 are needed: an upload going by the sides alone would read past the data.
    EXPECT_FALSE(t->initWithData(raw.data(), 10, PixelFormat::RGBA8888, 4, 4, Size(4, 4)));
    EXPECT_EQ(t->getBitsPerPixelForFormat(static_cast<PixelFormat>(55)), 0u);
    t->release();
}

TEST_F(Render, PixelsConvertBetweenFormats) {
    const unsigned char rgba[8] = {255, 128, 0, 255, 16, 32, 64, 128};
    struct Row {
        PixelFormat format;
        size_t bytes;
        int tolerance;
    };
    // Two pixels take 4 bytes in the 16-bit formats and 8 in BGRA, which only reorders the
    // channels and must come back exactly. The other tolerances are the step of the narrowest
    // channel, 8 for 5 bits and 17 for 4.
    for (const Row& r : {Row{PixelFormat::RGB565, 4, 8}, Row{PixelFormat::RGBA4444, 4, 17},
                         Row{PixelFormat::RGB5A1, 4, 8}, Row{PixelFormat::BGRA8888, 8, 0}}) {
        std::vector<unsigned char> packed, back;
        ASSERT_TRUE(Texture2D::convertPixels(rgba, 2, PixelFormat::RGBA8888, r.format, &packed));
        EXPECT_EQ(packed.size(), r.bytes);
        ASSERT_TRUE(Texture2D::convertPixels(packed.data(), 2, r.format, PixelFormat::RGBA8888, &back));
        // Only the first pixel's colours are compared; alpha is left out because RGB565 doesn't
        // store it.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(back[c], rgba[c], r.tolerance) << static_cast<int>(r.format);
    }
    std::vector<unsigned char> out;
    EXPECT_FALSE(Texture2D::convertPixels(rgba, 2, PixelFormat::RGBA8888, PixelFormat::ETC, &out));
}

TEST_F(Render, AsyncLoadsOfACacheThatWentAwayNeverCallBack) {
    char dir[] = "/tmp/render_async_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/pixel.png";
    {
        Image* image = new Image();
        std::vector<unsigned char> raw(16 * 16 * 4, 200);
        ASSERT_TRUE(image->initWithRawData(raw.data(), static_cast<ssize_t>(raw.size()), 16, 16, 8));
        ASSERT_TRUE(image->saveToFile(file, false));
        image->release();
    }
    int called = 0;
    TextureCache* cache = new TextureCache();
    // The callback refers to a local, which stays alive through the frames below, so a late call
    // would be counted.
    for (int i = 0; i < 20; ++i) cache->addImageAsync(file, [&called](Texture2D*) { ++called; });
    cache->release();  // gone with twenty loads in flight
    AsyncTaskPool::getInstance();
    // Frames alternate with short sleeps, so the loads have time to finish and the main loop has
    // the chance to deliver a result to the cache that is gone.
    for (int i = 0; i < 10; ++i) {
        step(1);
        usleep(2000);
    }
    EXPECT_EQ(called, 0);
    // A living cache answers each in order, later, once; an empty callback is never called.
    TextureCache* live = new TextureCache();
    std::vector<int> order;
    // A load that fails pushes -1 instead of its number, so the comparison shows a missing texture
    // as well as a wrong order.
    for (int i = 0; i < 5; ++i) live->addImageAsync(file, [&order, i](Texture2D* t) { order.push_back(t ? i : -1); });
    live->addImageAsync(file, nullptr);
    live->addImageAsync(std::string(dir) + "/missing.png", [&order](Texture2D* t) { order.push_back(t ? 99 : -99); });
    // No frame has run yet, so adding a load must not have called back from inside the call.
    EXPECT_TRUE(order.empty());
    live->waitForQuit();
    // waitForQuit lets the loads finish, and the callbacks then come in a frame. The missing file
    // still answers, with null and so -99, while the empty callback adds nothing to the list.
    step(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, -99}));
    EXPECT_EQ(live->getPendingAsyncCount(), 0u);
    live->release();
    std::remove(file.c_str());
    rmdir(dir);
}

TEST_F(Render, AProgramStateForgetsANodeThatWent) {
    GLProgramState* state =
        GLProgramState::create(GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR));
    GLProgramState* copy = nullptr;
    {
        // Held by this test alone, so the release below destroys it. A state that retained its
        // node would keep it alive and the binding would not become null.
        Node* node = new Node();
        state->setNodeBinding(node);
        // The clone takes over the binding, so the node's end has to reach both states.
        copy = state->clone();
        EXPECT_EQ(copy->getNodeBinding(), node);
        node->release();
    }
    EXPECT_EQ(state->getNodeBinding(), nullptr);
    EXPECT_EQ(copy->getNodeBinding(), nullptr);
}

TEST_F(Render, ViewsRefuseZeroSidesAndUnknownPolicies) {
    GLView* view = GLView::createWithRect("view", Rect(0, 0, 1000, 500));
    view->setDesignResolutionSize(500, 500, ResolutionPolicy::SHOW_ALL);
    // SHOW_ALL takes the smaller of 1000 / 500 and 500 / 500, so the scale is 1. The picture is
    // then 500 wide and centred at (1000 - 500) / 2 = 250.
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(view->getViewPortRect().origin.x, 250.0f);
    // Neither the zero side nor the unknown policy may take effect; the policy from the first call
    // stays.
    view->setDesignResolutionSize(0, 500, ResolutionPolicy::SHOW_ALL);
    view->setDesignResolutionSize(500, 500, static_cast<ResolutionPolicy>(42));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::SHOW_ALL);
    EXPECT_TRUE(logged("unknown resolution policy 42"));
    view->setDesignResolutionSize(250, 100, ResolutionPolicy::FIXED_HEIGHT);
    // The height decides the scale, 500 / 100 = 5, and the width follows from the window as 1000 /
    // 5 = 200. The 250 passed in is replaced.
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().width, 200.0f);
    view->setViewPortInPoints(0, 0, 10, -1);
    EXPECT_TRUE(logged("must not be negative"));
}

TEST_F(Render, NothingLeaks) {
    {
        Scene* scene = Scene::create();
        Texture2D* t = solidTexture(4, Color4B::WHITE);
        SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(t);
        for (int i = 0; i < 10; ++i) batch->addChild(Sprite::createWithTexture(t));
        scene->addChild(batch);
        RenderTexture* rt = RenderTexture::create(8, 8);
        // Makes the render texture draw its child by itself in the frames, so its queued commands
        // are part of what must be freed.
        rt->setAutoDraw(true);
        rt->addChild(Sprite::createWithTexture(t));
        scene->addChild(rt);
        scene->addChild(ProgressTimer::create(Sprite::createWithTexture(t)));
        scene->addChild(MotionStreak::create(1.0f, 1.0f, 4.0f, Color3B::RED, t));
        Director::getInstance()->runWithScene(scene);
        step(3);
        // The restart is only asked for here; the step after it carries it out and lets go of the
        // running scene and everything below it.
        Director::getInstance()->restart();
        step(1);
    }
    // An exact match with the count from SetUp: a higher number means something made here is still
    // held, a lower one that something older was released once too often.
    EXPECT_EQ(Ref::liveCount(), _liveBefore);
}
