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
#include <string>
#include <vector>

#include "2d/Label.h"
#include "2d/Layer.h"
#include "base/AutoreleasePool.h"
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
