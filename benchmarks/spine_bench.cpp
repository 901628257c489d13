// Skeletal animation per frame, beside a plain loop doing the same work in the same run (repeated,
// in random interleaving): 50 skeletons of 40 chained bones, each with two tracks that are both
// mixing between two animations (rotate on one track, translate and scale on the other), advanced,
// applied and posed (world transforms) every frame; against plain arrays interpolating the same
// keys, blending them by the same weights and composing the same world matrices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "spine/AnimationState.h"
#include "spine/SkeletonJson.h"

namespace {

constexpr int kSkeletons = 50;
constexpr int kBones = 40;
constexpr float kDt = 1.0f / 60.0f;

std::string skeletonText() {
    std::string bones = "{\"name\": \"b0\"}";
    for (int i = 1; i < kBones; ++i)
        bones += ", {\"name\": \"b" + std::to_string(i) + "\", \"parent\": \"b" + std::to_string(i - 1) +
                 "\", \"x\": 10, \"length\": 10}";
    auto each = [](const std::string& timeline) {
        std::string out;
        for (int i = 0; i < kBones; ++i)
            out += (i ? ", " : "") + ("\"b" + std::to_string(i) + "\": {" + timeline + "}");
        return out;
    };
    std::string turnUp = each("\"rotate\": [{\"time\": 0, \"angle\": 0}, {\"time\": 1, \"angle\": 30}]");
    std::string turnDown = each("\"rotate\": [{\"time\": 0, \"angle\": 0}, {\"time\": 1, \"angle\": -30}]");
    std::string slide = each("\"translate\": [{\"time\": 0, \"x\": 0, \"y\": 0}, {\"time\": 1, \"x\": 5, \"y\": 2}]");
    std::string grow = each("\"scale\": [{\"time\": 0, \"x\": 1, \"y\": 1}, {\"time\": 1, \"x\": 1.5, \"y\": 1.2}]");
    return "{\"bones\": [" + bones + "], \"animations\": {\"up\": {\"bones\": {" + turnUp +
           "}}, \"down\": {\"bones\": {" + turnDown + "}}, \"slide\": {\"bones\": {" + slide +
           "}}, \"grow\": {\"bones\": {" + grow + "}}}}";
}

struct Rig {
    std::unique_ptr<spine::spSkeleton> skeleton;
    std::unique_ptr<spine::spAnimationState> state;
};

void BM_SkeletonsTwoMixingTracks(benchmark::State& state) {
    std::string error;
    std::shared_ptr<spine::spSkeletonData> data = spine::readSkeletonJson(skeletonText(), nullptr, 1.0f, &error);
    if (!data) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto mixes = std::make_shared<spine::spAnimationStateData>(data);
    mixes->defaultMix = 1e6f;  // the tracks never finish mixing
    std::vector<Rig> rigs(kSkeletons);
    for (int i = 0; i < kSkeletons; ++i) {
        rigs[i].skeleton = std::make_unique<spine::spSkeleton>(data);
        rigs[i].state = std::make_unique<spine::spAnimationState>(mixes);
        rigs[i].state->setAnimation(0, "up", true);
        rigs[i].state->setAnimation(1, "slide", true);
        rigs[i].state->update(0.1f * static_cast<float>(i % 7));
        rigs[i].state->setAnimation(0, "down", true);
        rigs[i].state->setAnimation(1, "grow", true);
    }
    for (auto _ : state) {
        for (Rig& rig : rigs) {
            rig.state->update(kDt);
            rig.state->apply(*rig.skeleton);
            rig.skeleton->updateWorldTransform();
            rig.state->drain();
        }
    }
    benchmark::DoNotOptimize(rigs.back().skeleton->bones.back()->worldX);
    state.SetItemsProcessed(state.iterations() * kSkeletons * kBones);
}
BENCHMARK(BM_SkeletonsTwoMixingTracks)->Unit(benchmark::kMicrosecond);

// The floor: per bone, four linear keys interpolated (two per track), blended by the mix weights,
// and the world matrix composed down the chain.
struct PlainRig {
    float time[2][2] = {};  // [track][from, to]
    float mix[2] = {};
    std::vector<float> x, y, rot, sx, sy, m00, m01, m10, m11, wx, wy;
    PlainRig()
        : x(kBones, 10),
          y(kBones),
          rot(kBones),
          sx(kBones, 1),
          sy(kBones, 1),
          m00(kBones),
          m01(kBones),
          m10(kBones),
          m11(kBones),
          wx(kBones),
          wy(kBones) {}
};

float lerp(float p, float from, float to) { return from + (to - from) * p; }

void BM_SkeletonsTwoMixingTracksFloor(benchmark::State& state) {
    std::vector<PlainRig> rigs(kSkeletons);
    const float d2r = 3.14159265f / 180.0f;
    for (auto _ : state) {
        for (PlainRig& r : rigs) {
            for (int t = 0; t < 2; ++t) {
                r.time[t][0] += kDt;
                r.time[t][1] += kDt;
                r.mix[t] = std::fmin(1.0f, r.mix[t] + kDt / 1e6f);
            }
            // Where each animation is in its loop (once per track, as the state does per entry).
            float p[2][2];
            for (int t = 0; t < 2; ++t)
                for (int e = 0; e < 2; ++e) p[t][e] = r.time[t][e] - std::floor(r.time[t][e]);
            for (int b = 0; b < kBones; ++b) {
                float a = r.mix[0];
                r.rot[b] = lerp(p[0][0], 0, 30) * (1 - a) + lerp(p[0][1], 0, -30) * a;
                float c = r.mix[1];
                float tx = lerp(p[1][0], 0, 5) * (1 - c), ty = lerp(p[1][0], 0, 2) * (1 - c);
                float gx = lerp(p[1][1], 1, 1.5f), gy = lerp(p[1][1], 1, 1.2f);
                r.x[b] = (b ? 10.0f : 0.0f) + tx;
                r.y[b] = ty;
                r.sx[b] = 1 + (gx - 1) * c;
                r.sy[b] = 1 + (gy - 1) * c;
                float rx = r.rot[b] * d2r, ry = (r.rot[b] + 90) * d2r;
                float la = std::cos(rx) * r.sx[b], lb = std::cos(ry) * r.sy[b];
                float lc = std::sin(rx) * r.sx[b], ld = std::sin(ry) * r.sy[b];
                if (b == 0) {
                    r.m00[b] = la, r.m01[b] = lb, r.m10[b] = lc, r.m11[b] = ld, r.wx[b] = r.x[b], r.wy[b] = r.y[b];
                    continue;
                }
                float pa = r.m00[b - 1], pb = r.m01[b - 1], pc = r.m10[b - 1], pd = r.m11[b - 1];
                r.wx[b] = pa * r.x[b] + pb * r.y[b] + r.wx[b - 1];
                r.wy[b] = pc * r.x[b] + pd * r.y[b] + r.wy[b - 1];
                r.m00[b] = pa * la + pb * lc;
                r.m01[b] = pa * lb + pb * ld;
                r.m10[b] = pc * la + pd * lc;
                r.m11[b] = pc * lb + pd * ld;
            }
        }
    }
    benchmark::DoNotOptimize(rigs.back().wx.back());
    state.SetItemsProcessed(state.iterations() * kSkeletons * kBones);
}
BENCHMARK(BM_SkeletonsTwoMixingTracksFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::runInterleaved(argc, argv, 5, nullptr);
    return 0;
}
