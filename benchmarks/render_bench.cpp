// A frame of 5,000 moving sprites of one texture, drawn in a hidden 960x640 window (run it on a
// display: xvfb-run -a build/bin/render_bench), each frame moving every sprite, drawing it through
// the director (clear, visit, render, swap) and waiting for GL to finish:
// - as plain children of a node;
// - as children of a batch node (one draw call);
// beside the floor: the same 5,000 quads moved on the CPU and drawn with one upload and one draw
// call of raw GL with the same texture and program, clear and swap.
// Draw calls per frame are reported as a counter of each run.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine.h"
#include "platform/GLContext.h"
#include "platform/desktop/GLViewImpl.h"
#include "renderer/GLStateCache.h"
#include "renderer/Renderer.h"

namespace {
using namespace engine;

constexpr int kSprites = 5000;
constexpr float kWidth = 960.0f, kHeight = 640.0f;

GLViewImpl* g_view = nullptr;
Texture2D* g_texture = nullptr;
float g_time = 0.0f;

// Where sprite i is at time t: each on a circle of its own.
Vec2 placeOf(int i, float t) {
    const float a = t * (0.5f + (i % 7) * 0.1f) + i;
    return Vec2(40.0f + (i * 37) % 880 + 30.0f * std::cos(a), 40.0f + (i * 53) % 560 + 30.0f * std::sin(a));
}

bool setUp() {
    g_view = GLViewImpl::createWithRect("render_bench", Rect(0, 0, kWidth, kHeight), 1.0f, false, false);
    if (!g_view) return false;
    g_view->retain();
    Director::getInstance()->setOpenGLView(g_view);
    std::vector<unsigned char> px(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            unsigned char* p = &px[(y * 32 + x) * 4];
            const bool inside = (x - 16) * (x - 16) + (y - 16) * (y - 16) < 225;
            p[0] = static_cast<unsigned char>(inside ? 250 : 0);
            p[1] = static_cast<unsigned char>(inside ? 120 + y * 4 : 0);
            p[2] = static_cast<unsigned char>(inside ? 40 : 0);
            p[3] = static_cast<unsigned char>(inside ? 255 : 0);
        }
    g_texture = new Texture2D();
    g_texture->initWithData(px.data(), static_cast<ssize_t>(px.size()), PixelFormat::RGBA8888, 32, 32, Size(32, 32));
    g_texture->setPremultipliedAlpha(true);
    return true;
}

// The scene of a run: 5,000 sprites under a node, or under a batch node.
Scene* sceneOf(bool batched, std::vector<Sprite*>* sprites) {
    Scene* scene = Scene::create();
    Node* parent =
        batched ? static_cast<Node*>(SpriteBatchNode::createWithTexture(g_texture, kSprites)) : Node::create();
    scene->addChild(parent);
    sprites->clear();
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = Sprite::createWithTexture(g_texture);
        s->setPosition(placeOf(i, 0));
        parent->addChild(s);
        sprites->push_back(s);
    }
    return scene;
}

void frames(benchmark::State& state, bool batched) {
    Director* director = Director::getInstance();
    std::vector<Sprite*> sprites;
    Scene* scene = sceneOf(batched, &sprites);
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    director->mainLoop(1.0f / 60.0f);
    unsigned drawCalls = 0;
    for (auto _ : state) {
        g_time += 1.0f / 60.0f;
        for (int i = 0; i < kSprites; ++i) sprites[static_cast<size_t>(i)]->setPosition(placeOf(i, g_time));
        director->mainLoop(1.0f / 60.0f);
        glFinish();
        drawCalls = director->getRenderer()->getDrawCalls();
    }
    state.counters["draw_calls"] = drawCalls;
    director->replaceScene(Scene::create());
    director->mainLoop(1.0f / 60.0f);
}

void BM_FramePlainSprites(benchmark::State& state) { frames(state, false); }
void BM_FrameBatchNode(benchmark::State& state) { frames(state, true); }

// The floor: the quads moved on the CPU, one upload and one draw of raw GL per frame.
void BM_FrameFloor(benchmark::State& state) {
    GLProgram* program =
        GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    program->use();
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    std::vector<V3F_C4B_T2F> vertices(kSprites * 4);
    std::vector<uint32_t> indices(kSprites * 6);
    for (uint32_t i = 0; i < kSprites; ++i) {
        const uint32_t b = i * 4;
        const uint32_t q[6] = {b, b + 1, b + 2, b + 3, b + 2, b + 1};
        std::copy(q, q + 6, indices.begin() + i * 6);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    const Mat4 projection = Mat4::createOrthographic(0, kWidth, 0, kHeight, -1024, 1024);
    for (auto _ : state) {
        g_time += 1.0f / 60.0f;
        for (int i = 0; i < kSprites; ++i) {
            const Vec2 p = placeOf(i, g_time);
            V3F_C4B_T2F* v = &vertices[static_cast<size_t>(i) * 4];
            const float x[4] = {p.x - 16, p.x - 16, p.x + 16, p.x + 16},
                        y[4] = {p.y + 16, p.y - 16, p.y + 16, p.y - 16};
            const float u[4] = {0, 0, 1, 1}, t[4] = {0, 1, 0, 1};
            for (int k = 0; k < 4; ++k) {
                v[k].vertices = Vec3(x[k], y[k], 0);
                v[k].colors = Color4B::WHITE;
                v[k].texCoords = Tex2F(u[k], t[k]);
            }
        }
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        program->use();
        program->setBuiltinUniforms(projection, Mat4());
        g_texture->bind(0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(V3F_C4B_T2F)), vertices.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        const GLsizei stride = sizeof(V3F_C4B_T2F);
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(16));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
        g_view->swapBuffers();
        glFinish();
    }
    state.counters["draw_calls"] = 1;
    glDeleteBuffers(2, buffers);
    GLStateCache::forgetAll();
}

BENCHMARK(BM_FramePlainSprites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_FrameBatchNode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    bench::initInterleaved(argc, argv, 7);
    if (!setUp()) {
        fprintf(stderr, "render_bench: no GL window (run it on a display, e.g. under xvfb-run -a)\n");
        return 1;
    }
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double floor = reporter.time("BM_FrameFloor");
    if (floor > 0) {
        printf("\nframe of %d moving sprites (medians), against the raw GL floor:\n", kSprites);
        for (const char* name : {"BM_FramePlainSprites", "BM_FrameBatchNode"})
            printf("%-24s %8.2f ms / %8.2f ms = %5.2fx\n", name, reporter.time(name), floor,
                   reporter.time(name) / floor);
    }
    benchmark::Shutdown();
    Director::getInstance()->setOpenGLView(nullptr);
    g_texture->release();
    g_view->release();
    return 0;
}
