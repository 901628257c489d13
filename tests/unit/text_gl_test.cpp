// Pixels read back under a private Xvfb: a label's batches (its glyph page uploaded as a texture,
// its quads with their texture coordinates) drawn into an off-screen framebuffer have ink at the
// glyphs and none elsewhere, and colour and gradient layers show their colours at both ends. The
// test draws with plain GL itself, as the renderer will: what it checks is the labels' and
// layers' own output.
#include <GL/glew.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "2d/FontAtlas.h"
#include "2d/Label.h"
#include "2d/Layer.h"
#include "base/AutoreleasePool.h"
#include "platform/FontFreeType.h"
#include "platform/GLContext.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"

using namespace engine;

namespace {

pid_t g_xvfb = -1;

bool startXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    g_xvfb = fork();
    if (g_xvfb == 0) {
        close(fds[0]);
        setsid();
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // the display goes with the test, however it ends
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(fds[0]);
    if (number.empty()) return false;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

constexpr int kW = 256, kH = 128;

class TextGL : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!startXvfb() || !glfwInit()) return;
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        s_window = glfwCreateWindow(kW, kH, "text", nullptr, nullptr);
        if (!s_window) return;
        glfwMakeContextCurrent(s_window);
        glewExperimental = GL_TRUE;
        GLenum glew = glewInit();
        if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) return;
        glGenFramebuffers(1, &s_fbo);
        glGenRenderbuffers(1, &s_color);
        glBindRenderbuffer(GL_RENDERBUFFER, s_color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
        glBindFramebuffer(GL_FRAMEBUFFER, s_fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s_color);
        s_ready = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // The window, the GL libraries and the display stay until the process ends (the display goes
    // with it): unloading the GL driver would leave its allocations without their owner.
    static void TearDownTestSuite() {}
    void SetUp() override {
        if (!s_ready) GTEST_SKIP() << "no GL context under Xvfb";
        glViewport(0, 0, kW, kH);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kW, 0, kH, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }

    // Draws every batch of a label at an offset: the page as an alpha texture, premultiplied.
    static void drawLabel(Label* label, float x, float y) {
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (size_t b = 0; b < label->getBatchCount(); ++b) {
            TextureAtlas* batch = label->getBatch(b);
            Texture2D* page = batch->getTexture();
            GLuint tex = 0;
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, page->getPixelsWide(), page->getPixelsHigh(), 0, GL_ALPHA,
                         GL_UNSIGNED_BYTE, page->getData().data());
            glBegin(GL_QUADS);
            for (ssize_t q = 0; q < batch->getTotalQuads(); ++q) {
                const V3F_C4B_T2F_Quad& quad = batch->getQuads()[q];
                const V3F_C4B_T2F* corners[] = {&quad.bl, &quad.br, &quad.tr, &quad.tl};
                for (const V3F_C4B_T2F* v : corners) {
                    glColor4ub(v->colors.r, v->colors.g, v->colors.b, v->colors.a);
                    glTexCoord2f(v->texCoords.u, v->texCoords.v);
                    glVertex2f(x + v->vertices.x, y + v->vertices.y);
                }
            }
            glEnd();
            glDeleteTextures(1, &tex);
        }
        glDisable(GL_TEXTURE_2D);
    }

    // A colour layer's quad with its corner colours (bottom-left, bottom-right, top-left, top-right).
    static void drawLayer(LayerColor* layer) {
        const Color4F* c = layer->getSquareColors();
        Size s = layer->getContentSize();
        glDisable(GL_BLEND);
        glBegin(GL_QUADS);
        glColor4f(c[0].r, c[0].g, c[0].b, c[0].a);
        glVertex2f(0, 0);
        glColor4f(c[1].r, c[1].g, c[1].b, c[1].a);
        glVertex2f(s.width, 0);
        glColor4f(c[3].r, c[3].g, c[3].b, c[3].a);
        glVertex2f(s.width, s.height);
        glColor4f(c[2].r, c[2].g, c[2].b, c[2].a);
        glVertex2f(0, s.height);
        glEnd();
    }

    static std::vector<uint8_t> readBack() {
        std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
        glFinish();
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    static const uint8_t* at(const std::vector<uint8_t>& px, int x, int y) {
        return &px[(static_cast<size_t>(y) * kW + x) * 4];
    }

    static GLFWwindow* s_window;
    static GLuint s_fbo, s_color;
    static bool s_ready;
};

GLFWwindow* TextGL::s_window = nullptr;
GLuint TextGL::s_fbo = 0, TextGL::s_color = 0;
bool TextGL::s_ready = false;

}  // namespace

TEST_F(TextGL, ALabelHasInkAtItsGlyphsAndNoneElsewhere) {
    Label* label = Label::createWithSystemFont("H_I", "DejaVu Sans", 40);
    label->setTextColor(Color4B(255, 255, 255, 255));
    const float ox = 20, oy = 30;
    drawLabel(label, ox, oy);
    std::vector<uint8_t> px = readBack();
    const auto& letters = label->getLetterInfos();
    auto inside = [&](int x, int y) {
        for (const Label::LetterInfo& l : letters) {
            if (!l.visible) continue;
            if (x + 0.5f >= ox + l.quad.origin.x && x + 0.5f <= ox + l.quad.getMaxX() &&
                y + 0.5f >= oy + l.quad.origin.y && y + 0.5f <= oy + l.quad.getMaxY())
                return true;
        }
        return false;
    };
    int inkInside = 0, inkOutside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            bool ink = at(px, x, y)[3] > 0 || at(px, x, y)[0] > 0;
            if (!ink) continue;
            if (inside(x, y))
                ++inkInside;
            else
                ++inkOutside;
        }
    EXPECT_GT(inkInside, 200);
    EXPECT_EQ(inkOutside, 0);
    // Each glyph shows: some ink in every visible letter's box.
    for (const Label::LetterInfo& l : letters) {
        if (!l.visible) continue;
        int ink = 0;
        for (int y = static_cast<int>(oy + l.quad.origin.y); y < static_cast<int>(oy + l.quad.getMaxY()); ++y)
            for (int x = static_cast<int>(ox + l.quad.origin.x); x < static_cast<int>(ox + l.quad.getMaxX()); ++x)
                if (x >= 0 && y >= 0 && x < kW && y < kH && at(px, x, y)[0] > 128) ++ink;
        EXPECT_GT(ink, 10) << "letter U+" << static_cast<unsigned>(l.codePoint);
    }
}

TEST_F(TextGL, ColourAndGradientLayersShowTheirColoursAtBothEnds) {
    LayerColor* plain = LayerColor::create(Color4B(0, 255, 0, 255), kW, kH);
    drawLayer(plain);
    std::vector<uint8_t> px = readBack();
    for (auto [x, y] : {std::pair<int, int>{1, 1}, {kW - 2, kH - 2}}) {
        EXPECT_EQ(at(px, x, y)[0], 0);
        EXPECT_EQ(at(px, x, y)[1], 255);
    }
    // A vertical gradient: red at the top, blue at the bottom, mixed halfway.
    LayerGradient* g = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
    g->changeWidthAndHeight(kW, kH);
    glClear(GL_COLOR_BUFFER_BIT);
    drawLayer(g);
    px = readBack();
    const uint8_t* top = at(px, kW / 2, kH - 1);
    const uint8_t* bottom = at(px, kW / 2, 0);
    const uint8_t* middle = at(px, kW / 2, kH / 2);
    EXPECT_GT(top[0], 245);
    EXPECT_LT(top[2], 10);
    EXPECT_LT(bottom[0], 10);
    EXPECT_GT(bottom[2], 245);
    EXPECT_NEAR(middle[0], 128, 12);
    EXPECT_NEAR(middle[2], 128, 12);
    // Along x: red at the left, blue at the right.
    g->setVector(Vec2(1, 0));
    glClear(GL_COLOR_BUFFER_BIT);
    drawLayer(g);
    px = readBack();
    EXPECT_GT(at(px, 0, kH / 2)[0], 245);
    EXPECT_GT(at(px, kW - 1, kH / 2)[2], 245);
}

namespace {

// The engine's own uploads run while this holds: the textures go to the test's context.
struct EngineGL {
    EngineGL() {
        GLint max = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
        GLContext::setCurrent(true, max);
    }
    ~EngineGL() { GLContext::setCurrent(false); }
};

// The GL texture's level 0 as its format's bytes, rows top to bottom as the page keeps them.
std::vector<uint8_t> readTexture(Texture2D* texture, int bytesPerPixel) {
    std::vector<uint8_t> px(static_cast<size_t>(texture->getPixelsWide()) * texture->getPixelsHigh() * bytesPerPixel);
    glBindTexture(GL_TEXTURE_2D, texture->getName());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, bytesPerPixel == 2 ? GL_LUMINANCE_ALPHA : GL_ALPHA, GL_UNSIGNED_BYTE, px.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return px;
}

// Every texel of a glyph's rectangle in the GL page equals the glyph the face renders.
int wrongTexels(const std::vector<uint8_t>& page, FontAtlas* atlas, const GlyphBitmap& g, const FontAtlas::Letter& l) {
    const int bpp = atlas->getBytesPerPixel();
    const int x0 = static_cast<int>(l.rect.origin.x), y0 = static_cast<int>(l.rect.origin.y);
    int wrong = 0;
    for (int y = 0; y < static_cast<int>(l.rect.size.height); ++y)
        for (int x = 0; x < static_cast<int>(l.rect.size.width); ++x) {
            const size_t src = static_cast<size_t>(y) * g.width + x;
            const uint8_t* t = &page[((static_cast<size_t>(y0) + y) * FontAtlas::kPageSize + x0 + x) * bpp];
            // Luminance-alpha reads back as the two stored bytes (fill, outline).
            if (t[0] != g.fill[src]) ++wrong;
            if (bpp == 2 && t[1] != (g.outline.empty() ? g.fill[src] : g.outline[src])) ++wrong;
        }
    return wrong;
}

}  // namespace

// A page that grows: the glyphs added after the page went to GL are uploaded as a small
// rectangle, and every glyph, old and new, reads back from the GL texture as the face drew it.
TEST_F(TextGL, GlyphsAddedToAPageUploadOnlyTheirRectangle) {
    EngineGL gl;
    struct Case {
        const char* what;
        FontStyle style;
    };
    FontStyle plain;
    plain.size = 37;
    FontStyle outlined = plain;
    outlined.outline = 2;
    for (const Case& c : {Case{"coverage page", plain}, Case{"outlined page", outlined}}) {
        SCOPED_TRACE(c.what);
        FontAtlas* atlas = FontAtlas::getOrCreate("DejaVu Sans", c.style);
        ASSERT_NE(atlas, nullptr);
        atlas->retain();
        std::shared_ptr<FontFreeType> face = FontFreeType::get("DejaVu Sans", c.style);
        ASSERT_TRUE(face);
        const int bpp = atlas->getBytesPerPixel();
        const size_t pageBytes = static_cast<size_t>(FontAtlas::kPageSize) * FontAtlas::kPageSize * bpp;

        const std::u32string first = U"Hello", second = U"Wz", third = U"Qj&";
        for (char32_t cp : first) atlas->getLetter(cp);
        unsigned long long before = Texture2D::getUploadedBytes();
        Texture2D* page = atlas->getPageTexture(0);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->getName(), 0u);
        EXPECT_EQ(Texture2D::getUploadedBytes() - before, pageBytes) << "the first upload is the whole page";

        for (const std::u32string* added : {&second, &third}) {
            unsigned long long glyphBytes = 0;
            for (char32_t cp : *added) {
                const FontAtlas::Letter& l = atlas->getLetter(cp);
                glyphBytes += static_cast<unsigned long long>(l.rect.size.width * l.rect.size.height) * bpp;
            }
            before = Texture2D::getUploadedBytes();
            EXPECT_EQ(atlas->getPageTexture(0), page) << "the same texture, brought up to date";
            const unsigned long long uploaded = Texture2D::getUploadedBytes() - before;
            // The glyphs' band of one row: more than the glyphs (padding, the row's height), far
            // less than the page.
            EXPECT_GE(uploaded, glyphBytes);
            EXPECT_LT(uploaded, pageBytes / 20) << uploaded << " bytes for " << added->size() << " glyphs";
            before = Texture2D::getUploadedBytes();
            atlas->getPageTexture(0);
            EXPECT_EQ(Texture2D::getUploadedBytes(), before) << "nothing new, nothing uploaded";
        }

        const std::vector<uint8_t> texels = readTexture(page, bpp);
        EXPECT_EQ(texels, atlas->getPagePixels(0)) << "the GL page equals the kept page";
        for (char32_t cp : first + second + third) {
            const FontAtlas::Letter& l = atlas->getLetter(cp);
            ASSERT_TRUE(l.present);
            ASSERT_EQ(l.page, 0);
            EXPECT_EQ(wrongTexels(texels, atlas, face->getGlyph(cp), l), 0) << "glyph U+" << static_cast<unsigned>(cp);
        }
        // The solid block of decoration quads stays.
        for (int b = 0; b < bpp; ++b) EXPECT_EQ(texels[static_cast<size_t>(FontAtlas::kPageSize + 1) * bpp + b], 255);
        atlas->release();
    }
}

// Rectangles outside the texture, rows shorter than the rectangle and textures without kept
// pixels are refused; a refused rectangle changes nothing.
TEST_F(TextGL, ASubImageOutsideTheTextureIsRefused) {
    EngineGL gl;
    auto* texture = new Texture2D();
    std::vector<uint8_t> pixels(16 * 8, 7);
    ASSERT_TRUE(texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::A8,
                                      16, 8, Size(16, 8)));
    const std::vector<uint8_t> patch(64, 200);
    struct Case {
        int x, y, w, h, row;
        bool ok;
    } cases[] = {{0, 0, 4, 4, 4, true},   {12, 4, 4, 4, 8, true}, {13, 0, 4, 4, 4, false}, {0, 5, 4, 4, 4, false},
                 {-1, 0, 2, 2, 2, false}, {0, 0, 0, 2, 2, false}, {0, 0, 4, 2, 3, false}};
    for (const Case& c : cases) {
        const unsigned long long before = Texture2D::getUploadedBytes();
        EXPECT_EQ(texture->updateSubData(patch.data(), c.x, c.y, c.w, c.h, c.row), c.ok)
            << c.x << "," << c.y << " " << c.w << "x" << c.h;
        EXPECT_EQ(Texture2D::getUploadedBytes() - before, c.ok ? static_cast<unsigned long long>(c.w * c.h) : 0u);
    }
    EXPECT_FALSE(texture->updateSubData(nullptr, 0, 0, 1, 1, 1));
    // What reached GL: the two patches and the first pixels elsewhere.
    std::vector<uint8_t> back(16 * 8);
    glBindTexture(GL_TEXTURE_2D, texture->getName());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, back.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(back, texture->getData());
    EXPECT_EQ(back[0], 200);
    EXPECT_EQ(back[4 * 16 + 12], 200);
    EXPECT_EQ(back[4 * 16 + 11], 7);
    EXPECT_EQ(back[7 * 16 + 15], 200);
    EXPECT_EQ(back[7 * 16 + 0], 7);
    texture->release();

    auto* empty = new Texture2D();
    ASSERT_TRUE(empty->initWithData(nullptr, 0, Texture2D::PixelFormat::A8, 4, 4, Size(4, 4)));
    EXPECT_FALSE(empty->updateSubData(patch.data(), 0, 0, 2, 2, 2)) << "no kept pixels to update";
    empty->release();
}
