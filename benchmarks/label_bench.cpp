// Frame time of 200 labels whose text changes every frame: their glyphs come from the shared
// atlas of the face, so a frame only lays out and rebuilds quads. Beside it the same frame where
// the labels take a new font size each frame, so every glyph is rendered and packed anew: the
// cost the glyph cache saves. And one new glyph on a page whose texture exists: the page update.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "2d/Director.h"
#include "2d/FontAtlas.h"
#include "2d/Label.h"
#include "2d/Scene.h"
#include "base/AutoreleasePool.h"

namespace {

constexpr int kLabels = 200;

struct Labels {
    engine::Scene* scene = nullptr;
    std::vector<engine::Label*> labels;
    Labels() {
        scene = engine::Scene::create();
        scene->retain();
        for (int i = 0; i < kLabels; ++i) {
            engine::Label* l = engine::Label::createWithSystemFont("Score 0", "DejaVu Sans", 20);
            l->setPosition(static_cast<float>(i % 20) * 50.0f, static_cast<float>(i / 20) * 30.0f);
            scene->addChild(l);
            labels.push_back(l);
        }
    }
    ~Labels() {
        scene->release();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    void frame(int n, float size) {
        for (int i = 0; i < kLabels; ++i) {
            engine::Label* l = labels[static_cast<size_t>(i)];
            l->setString("Score " + std::to_string(n * 7 + i));
            if (size > 0) l->setSystemFontSize(size);
        }
        scene->visit();                                                 // lays out and submits every label
        engine::PoolManager::getInstance()->getCurrentPool()->clear();  // as the frame loop does
    }
};

void BM_TextChangesEachFrame(benchmark::State& state) {
    Labels labels;
    int n = 0;
    labels.frame(n++, 0);  // the digits enter the atlas once
    for (auto _ : state) labels.frame(n++, 0);
    state.SetItemsProcessed(state.iterations() * kLabels);
}

void BM_NewFontSizeEachFrame(benchmark::State& state) {
    Labels labels;
    int n = 0;
    for (auto _ : state) {
        // Sizes no frame used before: new faces, glyphs rendered and packed again.
        labels.frame(n, 12.0f + static_cast<float>(n % 4000) * 0.01f);
        ++n;
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}

// One glyph packed into a page whose texture exists, then the page brought up to date: what a
// character shown for the first time costs beside the layout. The face keeps its rendered glyphs,
// so after the first atlas this is packing and the texture update alone.
void BM_NewGlyphOnAnExistingPage(benchmark::State& state) {
    constexpr char32_t kFirst = 0x21, kLast = 0x17F;  // all in one page at this size
    engine::FontStyle style;
    style.size = 14;
    engine::FontAtlas* atlas = nullptr;
    char32_t cp = kLast;
    for (auto _ : state) {
        if (cp == kLast) {
            state.PauseTiming();
            if (atlas) atlas->release();
            atlas = engine::FontAtlas::getOrCreate("DejaVu Sans", style);
            atlas->retain();
            engine::PoolManager::getInstance()->getCurrentPool()->clear();  // held by this loop alone
            atlas->getPageTexture(0);
            cp = kFirst;
            state.ResumeTiming();
        }
        const engine::FontAtlas::Letter& l = atlas->getLetter(cp++);
        benchmark::DoNotOptimize(atlas->getPageTexture(static_cast<size_t>(l.page)));
    }
    if (atlas) atlas->release();
}

}  // namespace

BENCHMARK(BM_TextChangesEachFrame)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_NewFontSizeEachFrame)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_NewGlyphOnAnExistingPage)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK_MAIN();
