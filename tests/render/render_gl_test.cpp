// Drawing read back from GL (a hidden window; run under Xvfb): nine slices, program states with
// uniforms, streaks, texture formats, the director's frame in the window, the view's settings, and
// textures and programs that outlive their context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "gl_window_test.h"
#include "platform/GLContext.h"
#include "platform/desktop/GLViewImpl.h"
#include "renderer/Renderer.h"

namespace {
using namespace engine;

using Pixel = std::vector<int>;
// Draws small scenes with real GL and compares the pixels read back with expected colours. Most
// tests pass nodes to draw(), which renders them offscreen and returns a copy of the pixels, while
// the director's test reads the window itself. The four-coloured texture from quadrants() makes a
// flip, a shift or a wrong slice show as a wrong colour. The tests share one window, held in
// s_view and opened once for the suite, so a test that closes it must open another.
const Pixel RED = {255, 0, 0, 255}, GREEN = {0, 255, 0, 255}, BLUE = {0, 0, 255, 255}, WHITE = {255, 255, 255, 255};

GLViewImpl* openView() { return gltest::openView("render tests"); }

// 4x4: top-left red, top-right green, bottom-left blue, bottom-right white.
Texture2D* quadrants(PixelFormat format = PixelFormat::RGBA8888) {
    // 4 x 4 pixels of 4 bytes make 64.
    std::vector<unsigned char> px(64);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const Pixel& c = y < 2 ? (x < 2 ? RED : GREEN) : (x < 2 ? BLUE : WHITE);
            for (int k = 0; k < 4; ++k) px[(y * 4 + x) * 4 + k] = static_cast<unsigned char>(c[k]);
        }
    Image* image = new Image();
    image->initWithRawData(px.data(), 64, 4, 4, 8, true);
    Texture2D* t = new Texture2D();
    const bool ok = t->initWithImage(image, format);
    // Released before ok is looked at, so neither outcome leaves the image behind.
    image->release();
    if (!ok) {
        t->release();
        return nullptr;
    }
    // The caller gets no reference of its own; a test that empties the pool and still needs the
    // texture has to retain it.
    t->autorelease();
    return t;
}

// Draws the nodes into a size x size render texture cleared to transparent; pixels by (x, y) from
// the bottom-left.
struct Drawn {
    int size = 0;
    std::vector<unsigned char> rgba;  // rows from the top
    Pixel at(int x, int y) const {
        // Turns a y counted from the bottom into a row counted from the top. With size 16, at(0,
        // 15) starts at byte 0 and at(0, 0) at 15 * 16 * 4 = 960. Both coordinates must lie in 0
        // to size - 1.
        const size_t i = (static_cast<size_t>(size - 1 - y) * size + x) * 4;
        return Pixel(rgba.begin() + i, rgba.begin() + i + 4);
    }
};

Drawn draw(const std::vector<Node*>& nodes, int size = 16) {
    RenderTexture* rt = RenderTexture::create(size, size);
    rt->beginWithClear(0, 0, 0, 0);
    for (Node* n : nodes) n->visit();
    rt->end();
    // The image belongs to the caller, so it is released once its bytes are copied. Passing true
    // gives the rows from the top that Drawn::at expects.
    Image* image = rt->newImage(true);
    Drawn d;
    d.size = size;
    if (image) {
        d.rgba.assign(image->getData(), image->getData() + image->getDataLen());
        image->release();
    }
    return d;
}

// Compares channel by channel, with a difference of exactly d still accepted. The loop stops at
// the shorter pixel, and the last line then rejects unequal lengths.
bool near(const Pixel& a, const Pixel& b, int d) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (std::abs(a[i] - b[i]) > d) return false;
    return a.size() == b.size();
}

class RenderGL : public gltest::WindowTest {
protected:
    // Runs once before the first test of the suite, so the tests reuse one context.
    static void SetUpTestSuite() { s_view = openView(); }
};

}  // namespace

TEST_F(RenderGL, NineSlicesKeepTheirCorners) {
    Sprite* s = Sprite::createWithTexture(quadrants());
    // The centre covers the middle 2 of 4 texels, which leaves corners of 1 texel. At a content
    // size of 16 these stay 1 pixel wide and the middle stretches to 14.
    s->setCenterRectNormalized(Rect(0.25f, 0.25f, 0.5f, 0.5f));
    s->setContentSize(Size(16, 16));
    // With the anchor at the lower left and the position at the origin, the sprite fills the
    // target exactly and its corners are the target's corners.
    s->setAnchorPoint(Vec2(0, 0));
    Drawn d = draw({s});
    EXPECT_EQ(d.at(0, 15), RED);
    EXPECT_EQ(d.at(15, 15), GREEN);
    EXPECT_EQ(d.at(0, 0), BLUE);
    EXPECT_EQ(d.at(15, 0), WHITE);
    // The stretched middle keeps the colours of the centre's own quadrants.
    EXPECT_EQ(d.at(4, 11), RED);
    // The middle runs from 1 to 15 and changes colour at 8, so x = 11 is in its right half and y =
    // 4 in its lower half.
    EXPECT_EQ(d.at(11, 4), WHITE);
}

TEST_F(RenderGL, ProgramStatesSetTheirUniformsAtDraw) {
    const char* vertex = "attribute vec4 a_position;\nvoid main() { gl_Position = CC_PMatrix * a_position; }\n";
    // Only the second element of u_scale is used. With {0, 1} the colour comes through unchanged,
    // while an upload that lost the second value would not give blue.
    const char* fragment =
        "precision mediump float;\nuniform vec4 u_color;\nuniform float u_scale[2];\n"
        "void main() { gl_FragColor = u_color * u_scale[1]; }\n";
    GLProgram* program = GLProgram::createWithByteArrays(vertex, fragment);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->isLinked()) << program->getFragmentShaderLog() << program->getProgramLog();
    GLProgramState* state = GLProgramState::create(program);
    state->setUniformVec4("u_color", Vec4(0, 0, 1, 1));
    const float scale[2] = {0.0f, 1.0f};
    state->setUniformFloatv("u_scale", 2, scale);
    Sprite* s = Sprite::createWithTexture(quadrants());
    s->setPosition(Vec2(8, 8));
    s->setGLProgramState(state);
    Drawn d = draw({s});
    // The 4 x 4 sprite centred on (8, 8) covers 6 to 9 on both axes. The texture is red at (7, 8),
    // so blue there comes from the uniform. (1, 1) lies outside and keeps the clear colour.
    EXPECT_EQ(d.at(7, 8), BLUE);
    EXPECT_EQ(d.at(1, 1), (Pixel{0, 0, 0, 0}));
    // By location, and through a callback that sets it at each apply.
    state->setUniformVec4(program->getUniformLocation("u_color"), Vec4(1, 0, 0, 1));
    EXPECT_EQ(draw({s}).at(7, 8), RED);
    int calls = 0;
    // Takes the place of the value set above for the same uniform. It captures a local by
    // reference and runs in the later draws too, so calls has to outlive them.
    state->setUniformCallback("u_color", [&calls](GLProgram* p, Uniform* u) {
        ++calls;
        p->setUniformLocationWith4f(u->location, 0, 1, 0, 1);
    });
    EXPECT_EQ(draw({s}).at(7, 8), GREEN);
    EXPECT_GE(calls, 1);
    // Attribute callbacks run at each draw with the program's attribute.
    std::vector<std::string> attributes;
    state->setVertexAttribCallback("a_position",
                                   [&attributes](VertexAttrib* a) { attributes.push_back(a ? a->name : "(none)"); });
    draw({s});
    // One draw of one sprite must give one call, so a repeated call fails as well.
    EXPECT_EQ(attributes, std::vector<std::string>{"a_position"});
    // A broken program gives its log and draws nothing.
    GLProgram* broken = new GLProgram();
    // The fragment shader uses an undeclared name, which the compiler's message is expected to
    // quote.
    EXPECT_FALSE(broken->initWithByteArrays(vertex, "void main() { gl_FragColor = nothing; }"));
    EXPECT_NE(broken->getFragmentShaderLog().find("nothing"), std::string::npos);
    EXPECT_FALSE(broken->link());
    broken->release();
}

TEST_F(RenderGL, StreaksDrawTheirStrip) {
    MotionStreak* s = MotionStreak::create(1.0f, 1.0f, 4.0f, Color3B::RED, quadrants());
    // Without a texture the strip shows its own red, and the quadrants' colours can't disturb the
    // comparison.
    s->setTexture(nullptr);
    for (int i = 0; i <= 4; ++i) {
        // The points lie at x = 2, 5, 8, 11 and 14, farther apart than the least segment of 1. A
        // stroke of 4 around y = 8 covers 6 to 10, so (8, 8) is inside and (8, 13) outside.
        s->setPosition(Vec2(2.0f + i * 3.0f, 8.0f));
        s->update(1.0f / 60.0f);
    }
    s->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    Drawn d = draw({s});
    // Points fade as they age, so the middle of the strip is slightly below full red; hence the
    // wide tolerance.
    EXPECT_TRUE(near(d.at(8, 8), RED, 40)) << d.at(8, 8)[0] << "," << d.at(8, 8)[3];
    EXPECT_EQ(d.at(8, 13), (Pixel{0, 0, 0, 0}));
}

TEST_F(RenderGL, TexturesOfEveryUncompressedFormatDraw) {
    struct Row {
        PixelFormat format;
        Pixel topLeft;
        int tolerance;
    };
    // The tolerances follow the bits per channel: 5 bits step by about 8, 4 bits by 255 / 15 = 17.
    // The grey formats turn red into its luminance, 0.299 * 255, or about 76.
    const std::vector<Row> rows = {{PixelFormat::RGBA8888, RED, 0},         {PixelFormat::BGRA8888, RED, 0},
                                   {PixelFormat::RGB888, RED, 0},           {PixelFormat::RGB565, RED, 8},
                                   {PixelFormat::RGBA4444, RED, 17},        {PixelFormat::RGB5A1, RED, 8},
                                   {PixelFormat::I8, {76, 76, 76, 255}, 2}, {PixelFormat::AI88, {76, 76, 76, 255}, 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.format));
        Texture2D* t = quadrants(r.format);
        ASSERT_NE(t, nullptr);
        EXPECT_GT(t->getName(), 0u);
        Sprite* s = Sprite::createWithTexture(t);
        // Without blending, the texture's own values reach the target, including the alpha.
        s->setBlendFunc(BlendFunc::DISABLE);
        s->setPosition(Vec2(8, 8));
        Drawn d = draw({s});
        EXPECT_TRUE(near(d.at(6, 9), r.topLeft, r.tolerance)) << d.at(6, 9)[0] << " " << d.at(6, 9)[1];
    }
    Texture2D* mipmapped = quadrants();
    // GL ES 2 makes mipmaps only for sides that are powers of two, which 4 x 4 meets.
    mipmapped->generateMipmap();
    EXPECT_TRUE(mipmapped->hasMipmaps());
    mipmapped->setAliasTexParameters();
}

TEST_F(RenderGL, TexturesDrawAtAPointIntoTheTargetBound) {
    Texture2D* t = quadrants();
    RenderTexture* rt = RenderTexture::create(16, 16);
    rt->beginWithClear(0, 0, 0, 0);
    // drawAtPoint draws into whatever target is bound when it runs. As a queued command it runs
    // with the rest of the render texture's queue, not while the test is still recording.
    Director::getInstance()->getRenderer()->addCustom([t] { t->drawAtPoint(Vec2(10, 10)); });
    rt->end();
    Image* image = rt->newImage(true);
    unsigned char px[4];
    // The image counts rows from the top, so y = 13 from the bottom is row 2.
    ASSERT_TRUE(image->getPixel(10, 16 - 1 - 13, px));  // top-left quadrant of the texture at (10..11, 12..13)
    EXPECT_EQ(Pixel(px, px + 4), RED);
    image->release();
}

TEST_F(RenderGL, TheDirectorDrawsTheSceneIntoTheWindow) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    Sprite* s = Sprite::createWithTexture(quadrants());
    s->setScale(4.0f);
    s->setPosition(Vec2(32, 24));
    scene->addChild(s);
    // An earlier test may have left a scene running, and then the new one has to replace it.
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    std::vector<unsigned char> frame(64 * 48 * 4);
    // Read inside the event because GL leaves the back buffer's contents undefined after a swap.
    // Both frames below write into the same vector, so the second is the one compared.
    bool read = false;
    EventListenerCustom* listener = EventListenerCustom::create(
        Director::EVENT_AFTER_DRAW, [&](EventCustom*) { read = s_view->readPixels(0, 0, 64, 48, frame.data()); });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    director->mainLoop(1.0f / 60.0f);
    director->mainLoop(1.0f / 60.0f);
    // The listener refers to this test's locals and must be gone before they are.
    director->getEventDispatcher()->removeEventListener(listener);
    ASSERT_TRUE(read);
    auto at = [&](int x, int y) {
        // Rows come from the bottom here, so unlike Drawn::at nothing is turned over.
        const size_t i = (static_cast<size_t>(y) * 64 + x) * 4;
        return Pixel(frame.begin() + i, frame.begin() + i + 4);
    };
    // Scaled by 4, the sprite is 16 pixels wide and covers x 24 to 39 and y 16 to 31; the four
    // points lie one in each quadrant.
    EXPECT_EQ(at(26, 30), RED);
    EXPECT_EQ(at(38, 30), GREEN);
    EXPECT_EQ(at(26, 18), BLUE);
    EXPECT_EQ(at(38, 18), WHITE);
    EXPECT_EQ(at(2, 2), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(director->getRenderer()->getDrawCalls(), 1u);
    // Leaves an empty scene for later tests; the frame after it makes the switch happen.
    director->replaceScene(Scene::create());
    director->mainLoop(1.0f / 60.0f);
}

TEST_F(RenderGL, TheViewAppliesItsSettingsToTheWindow) {
    EXPECT_TRUE(s_view->isOpenGLReady());
    EXPECT_EQ(s_view->getRetinaFactor(), 1);
    s_view->setScissorInPoints(1, 2, 3, 4);
    EXPECT_TRUE(s_view->isScissorEnabled());
    s_view->disableScissor();
    EXPECT_FALSE(s_view->isScissorEnabled());
    char dir[] = "/tmp/render_gl_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string icon = std::string(dir) + "/icon.png";
    Image* image = new Image();
    std::vector<unsigned char> raw(16 * 16 * 4, 255);
    ASSERT_TRUE(image->initWithRawData(raw.data(), static_cast<ssize_t>(raw.size()), 16, 16, 8));
    ASSERT_TRUE(image->saveToFile(icon, false));
    image->release();
    s_view->setIcon(icon);
    s_view->setIcon(std::vector<std::string>{icon, icon});
    s_view->setDefaultIcon();
    s_view->setCursor(icon, Vec2(0.5f, 0.5f));
    EXPECT_EQ(s_view->getCursorFile(), icon);
    s_view->setCursor(icon, Vec2(7, -1));  // clamped into the image
    // The hotspot is a fraction of the image, held to 0 to 1 on each axis: 7 becomes 1 and -1
    // becomes 0.
    EXPECT_EQ(s_view->getCursorHotspot(), Vec2(1, 0));
    s_view->setDefaultCursor();
    s_view->setCursorVisible(false);
    s_view->setCursorVisible(true);
    s_view->setCursor("no/such/cursor.png");
    unsigned char px[4];
    EXPECT_FALSE(s_view->readPixels(0, 0, 0, 1, px));
    // rmdir removes only an empty directory, so the icon goes first.
    std::remove(icon.c_str());
    rmdir(dir);
}

TEST_F(RenderGL, TexturesAndProgramsOutliveTheirContext) {
    Texture2D* t = quadrants();
    // quadrants() gives an autoreleased texture, which the pool clear below would otherwise free.
    t->retain();
    GLProgram* program =
        GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    ASSERT_TRUE(program->isLinked());
    // The window and its context go; a new one comes.
    Director::getInstance()->setOpenGLView(nullptr);
    PoolManager::getInstance()->getCurrentPool()->clear();
    // The old window is gone once the director and the pool have let go, so the pointer must not
    // be used again.
    s_view = nullptr;
    EXPECT_FALSE(GLContext::isCurrent());
    EXPECT_FALSE(program->isLinked());
    s_view = openView();
    ASSERT_NE(s_view, nullptr);
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(Vec2(8, 8));
    Drawn d = draw({s});
    EXPECT_EQ(d.at(6, 9), RED) << "the texture and the built-in program were made again in the new context";
    // The link comes back with the draw above, which needs the built-in program.
    EXPECT_TRUE(program->isLinked());
    t->release();
}
