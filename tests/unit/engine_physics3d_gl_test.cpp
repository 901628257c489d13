// The 3D physics world's debug drawing read back from GL (a hidden window; run under Xvfb): a
// static box's wire frame lands on the box's outline in a render texture, in the world's debug
// colour, with nothing inside or around it; a world with nothing in it draws nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine.h"
#include "gl_window_test.h"
#include "physics3d/Physics3D.h"
#include "platform/GLContext.h"
#include "platform/desktop/GLViewImpl.h"
#include "renderer/Renderer.h"

namespace {
using namespace engine;

constexpr int kSize = 64;

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
};

// The world's debug lines drawn into a render texture cleared to transparent; pixels by (x, y)
// from the bottom-left.
struct Drawn {
    std::vector<unsigned char> rgba;  // rows from the top
    Pixel at(int x, int y) const {
        const size_t i = (static_cast<size_t>(kSize - 1 - y) * kSize + x) * 4;
        if (i + 3 >= rgba.size()) return {};
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    // The debug colour (a bright green) drawn at (x, y) or one pixel beside it across the line.
    bool lineNear(int x, int y, bool vertical) const {
        for (int d = -1; d <= 1; ++d) {
            const Pixel p = vertical ? at(x + d, y) : at(x, y + d);
            if (p.a > 200 && p.g > 200 && p.r < 120 && p.b < 120) return true;
        }
        return false;
    }
    bool empty(int x, int y) const { return at(x, y).a == 0 && at(x, y).g == 0; }
};

Drawn drawWorld(Physics3DWorld* world) {
    RenderTexture* rt = RenderTexture::create(kSize, kSize);
    Drawn d;
    if (!rt) return d;
    rt->beginWithClear(0, 0, 0, 0);
    world->debugDraw(Director::getInstance()->getRenderer());
    rt->end();
    Image* image = rt->newImage(true);
    if (image) {
        d.rgba.assign(image->getData(), image->getData() + image->getDataLen());
        image->release();
    }
    return d;
}

class Physics3DGL : public gltest::WindowTest {
protected:
    static void SetUpTestSuite() { s_view = gltest::openView("physics3d tests"); }
};

}  // namespace

TEST_F(Physics3DGL, ADebugDrawnBoxsLinesAreWhereTheBoxIs) {
    auto* world = new Physics3DWorld();
    world->setDebugDrawEnable(true);
    // A 16-unit box centred at (32, 32): in the render texture's projection (one unit a pixel,
    // looking down z) its front and back faces both outline the square from 24 to 40.
    Physics3DRigidBodyDes des;
    des.shape = Physics3DShape::createBox(Vec3(16, 16, 16));
    des.originalTransform = Mat4::createTranslation(Vec3(32, 32, 0));
    Physics3DRigidBody* box = Physics3DRigidBody::create(&des);
    ASSERT_NE(box, nullptr);
    world->addPhysics3DObject(box);

    Drawn d = drawWorld(world);
    ASSERT_EQ(d.rgba.size(), static_cast<size_t>(kSize * kSize * 4));
    EXPECT_GE(world->getDebugLineCount(), 12u);
    for (int t = 26; t <= 38; t += 4) {
        EXPECT_TRUE(d.lineNear(24, t, true)) << "left edge at y " << t;
        EXPECT_TRUE(d.lineNear(40, t, true)) << "right edge at y " << t;
        EXPECT_TRUE(d.lineNear(t, 24, false)) << "bottom edge at x " << t;
        EXPECT_TRUE(d.lineNear(t, 40, false)) << "top edge at x " << t;
    }
    // Only lines: the inside and the space around the box stay clear.
    for (int y = 28; y <= 36; y += 2)
        for (int x = 28; x <= 36; x += 2) EXPECT_TRUE(d.empty(x, y)) << "inside at " << x << ", " << y;
    const int around[][2] = {{4, 4}, {60, 60}, {32, 8}, {32, 56}, {8, 32}, {56, 32}, {18, 18}, {46, 46}};
    for (const auto& p : around) EXPECT_TRUE(d.empty(p[0], p[1])) << "around at " << p[0] << ", " << p[1];

    // Without the box there is nothing to draw.
    world->removePhysics3DObject(box);
    Drawn none = drawWorld(world);
    EXPECT_EQ(world->getDebugLineCount(), 0u);
    bool anyInk = false;
    for (size_t i = 3; i < none.rgba.size(); i += 4) anyInk = anyInk || none.rgba[i] != 0;
    EXPECT_FALSE(anyInk);
    world->release();
}
