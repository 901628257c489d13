// Particles and tile maps, each beside a plain loop doing the same work in the same run (repeated,
// in random interleaving):
// - 20 emitters of 1,000 live particles updated and drawn for one frame (each emitter's quads
//   written), against plain arrays aged, moved, tinted and written as quads the same way;
// - loading a 256 x 256 map whose layer is base64 and zlib, against decoding and inflating the
//   same data alone.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "2d/ParticleSystem.h"
#include "2d/TMXObjectGroup.h"
#include "2d/TMXXMLParser.h"
#include "base/AutoreleasePool.h"
#include "bench_support.h"
#include "renderer/Renderer.h"

namespace {

constexpr int kEmitters = 20;
constexpr int kParticles = 1000;
constexpr float kDt = 1.0f / 60.0f;

// The emitter comes back retained, so whoever calls this owes it one release.
engine::ParticleSystemQuad* makeEmitter() {
    auto* e = engine::ParticleSystemQuad::createWithTotalParticles(kParticles);
    // The extra reference keeps the emitter alive when the autorelease pool is cleared.
    e->retain();
    e->setDuration(-1);
    e->setLife(1000);  // every particle stays alive: the frame always holds 1,000
    e->setLifeVar(0);
    // At this rate one step of 1/60 s owes about 16,667 particles, far above the 1,000 limit, so
    // the single update below is enough to fill the emitter.
    e->setEmissionRate(1e6f);
    e->setSpeed(30);
    e->setSpeedVar(10);
    e->setAngleVar(180);
    e->setStartSize(8);
    e->setEndSize(2);
    e->setStartColor(engine::Color4F(1, 0.5f, 0.2f, 1));
    e->setEndColor(engine::Color4F(0, 0, 0, 0));
    e->update(kDt);  // fills it
    return e;
}

void BM_EmittersUpdateAndDraw(benchmark::State& state) {
    std::vector<engine::ParticleSystemQuad*> emitters;
    for (int i = 0; i < kEmitters; ++i) emitters.push_back(makeEmitter());
    engine::Renderer renderer;
    for (auto _ : state) {
        for (auto* e : emitters) {
            e->update(kDt);
            // No render call follows in the loop, so the time covers update and draw alone.
            e->draw(&renderer, engine::Mat4::identityMatrix(), 0);
        }
    }
    benchmark::DoNotOptimize(emitters.back()->getQuads().back().tr.vertices.x);
    state.SetItemsProcessed(state.iterations() * kEmitters * kParticles);
    // These releases match the retain in makeEmitter; clearing the pool afterwards drops what
    // creation left there, so one run's emitters don't burden the next.
    for (auto* e : emitters) e->release();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_EmittersUpdateAndDraw)->Unit(benchmark::kMicrosecond);

// The floor: the same per-particle work on plain arrays.
struct PlainParticles {
    // One array per attribute, with index i the same particle in each; dr, dg, db, da and dsize
    // are changes per second.
    std::vector<float> x, y, vx, vy, ttl, r, g, b, a, dr, dg, db, da, size, dsize, rot;
    std::vector<engine::V3F_C4B_T2F_Quad> quads;
    // All particles start alike at the origin with no rotation, since x, y and rot are
    // zero-filled.
    explicit PlainParticles(int n)
        : x(n),
          y(n),
          vx(n, 10),
          vy(n, 20),
          ttl(n, 1000),
          r(n, 1),
          g(n, 0.5f),
          b(n, 0.2f),
          a(n, 1),
          dr(n, -0.001f),
          dg(n, -0.001f),
          db(n, -0.001f),
          da(n, -0.001f),
          size(n, 8),
          dsize(n, -0.01f),
          rot(n),
          quads(n) {}
};

void BM_EmittersUpdateAndDrawFloor(benchmark::State& state) {
    std::vector<PlainParticles> all(kEmitters, PlainParticles(kParticles));
    for (auto _ : state) {
        for (PlainParticles& p : all) {
            for (int i = 0; i < kParticles; ++i) {
                p.ttl[i] -= kDt;
                float len = std::sqrt(p.x[i] * p.x[i] + p.y[i] * p.y[i]);
                // Particles start at (0, 0), where len is 0; dividing there would give NaN, which
                // would then spread into velocity, position and quad for good.
                float rx = len > 0 ? p.x[i] / len : 0, ry = len > 0 ? p.y[i] / len : 0;
                // Adds a unit outward pull (rx, ry) and a unit sideways pull (-ry, rx). At (3, 4)
                // the direction is (0.6, 0.8), so the velocity changes by (-0.2, 1.4) times kDt.
                p.vx[i] += (rx - ry) * kDt;
                p.vy[i] += (ry + rx) * kDt;
                // Position uses the velocity just updated, so the order of these steps affects the
                // result.
                p.x[i] += p.vx[i] * kDt;
                p.y[i] += p.vy[i] * kDt;
                p.r[i] += p.dr[i] * kDt;
                p.g[i] += p.dg[i] * kDt;
                p.b[i] += p.db[i] * kDt;
                p.a[i] += p.da[i] * kDt;
                p.size[i] += p.dsize[i] * kDt;
                // rot stays 0, giving c = 1 and s = 0, but the sine and cosine are still computed
                // so that their cost counts.
                float half = p.size[i] / 2, c = std::cos(p.rot[i]), s = std::sin(p.rot[i]);
                // Clamps before the cast because converting an out-of-range float to unsigned char
                // is undefined; 0.5 becomes 127 and a faded, negative channel becomes 0.
                auto byte = [](float v) {
                    return static_cast<unsigned char>(std::fmax(0.0f, std::fmin(1.0f, v)) * 255);
                };
                engine::Color4B col(byte(p.r[i]), byte(p.g[i]), byte(p.b[i]), byte(p.a[i]));
                engine::V3F_C4B_T2F_Quad& q = p.quads[i];
                // Each corner is the offset (±half, ±half) turned by rot and added to the centre.
                // With half 4 and no rotation, bl is (x - 4, y - 4).
                q.bl = {engine::Vec3(p.x[i] - half * c + half * s, p.y[i] - half * s - half * c, 0), col, {0, 1}};
                q.br = {engine::Vec3(p.x[i] + half * c + half * s, p.y[i] + half * s - half * c, 0), col, {1, 1}};
                q.tl = {engine::Vec3(p.x[i] - half * c - half * s, p.y[i] - half * s + half * c, 0), col, {0, 0}};
                q.tr = {engine::Vec3(p.x[i] + half * c - half * s, p.y[i] + half * s + half * c, 0), col, {1, 0}};
            }
        }
    }
    // Reading a result after the loop keeps the compiler from treating the quad writes as dead
    // work.
    benchmark::DoNotOptimize(all.back().quads.back().tr.vertices.x);
    state.SetItemsProcessed(state.iterations() * kEmitters * kParticles);
}
BENCHMARK(BM_EmittersUpdateAndDrawFloor)->Unit(benchmark::kMicrosecond);

// ---- a 256 x 256 zlib map ----

constexpr int kSide = 256;

// Packs three bytes into 24 bits and writes them as four 6-bit characters. A last group of one
// byte ends in "==", one of two bytes in "="; empty input gives an empty string.
std::string base64Of(const std::vector<unsigned char>& in) {
    static const char* chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        // Bytes past the end count as 0. For the lone byte 0x4D, n is 0x4D0000, whose top two
        // sextets are 19 and 16, giving "TQ==".
        unsigned n = in[i] << 16 | (i + 1 < in.size() ? in[i + 1] << 8 : 0) | (i + 2 < in.size() ? in[i + 2] : 0);
        out += chars[n >> 18 & 63];
        out += chars[n >> 12 & 63];
        out += i + 1 < in.size() ? chars[n >> 6 & 63] : '=';
        out += i + 2 < in.size() ? chars[n & 63] : '=';
    }
    return out;
}

// Varied GIDs (a plain pattern would inflate faster than a real map).
const std::string& layerData() {
    // Built once on first use, so both map benchmarks read identical text and neither times the
    // packing.
    static const std::string data = [] {
        std::vector<unsigned char> raw;
        uint32_t seed = 12345;
        for (int i = 0; i < kSide * kSide; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Takes the upper bits because the low bits of such a generator repeat quickly. The
            // result is 1 to 64, matching the 64 tiles of a 128 x 128 image cut into 16 x 16.
            uint32_t gid = 1 + (seed >> 16) % 64;
            // GIDs are stored low byte first, as the TMX format requires: 1 becomes 01 00 00 00.
            for (int k = 0; k < 4; ++k) raw.push_back(static_cast<unsigned char>(gid >> (8 * k)));
        }
        // len goes in as the worst-case capacity and comes back as the real packed size; without
        // the resize, unused bytes would be encoded too.
        uLongf len = compressBound(raw.size());
        std::vector<unsigned char> packed(len);
        compress2(packed.data(), &len, raw.data(), raw.size(), 6);
        packed.resize(len);
        return base64Of(packed);
    }();
    return data;
}

// The sizes are literals and have to change together with kSide.
std::string mapText() {
    return "<?xml version=\"1.0\"?>\n<map version=\"1.0\" orientation=\"orthogonal\" width=\"256\" height=\"256\" "
           "tilewidth=\"16\" tileheight=\"16\">\n <tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" "
           "tileheight=\"16\"><image source=\"t.png\" width=\"128\" height=\"128\"/></tileset>\n <layer name=\"l\" "
           "width=\"256\" height=\"256\"><data encoding=\"base64\" compression=\"zlib\">" +
           layerData() + "</data></layer>\n</map>\n";
}

void BM_LoadZlibMap256(benchmark::State& state) {
    const std::string text = mapText();
    for (auto _ : state) {
        engine::TMXMapInfo* info = engine::TMXMapInfo::createWithXML(text, "");
        // A failed or short load is reported as an error instead of passing for a fast one.
        if (!info || info->getLayers().at(0)->_tiles.size() != size_t(kSide) * kSide) state.SkipWithError("not read");
        // Clearing inside the loop frees pooled objects each time round, so they don't pile up,
        // and counts that cost in the load.
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_LoadZlibMap256)->Unit(benchmark::kMicrosecond);

// The floor: the layer's text decoded and inflated into GIDs, nothing else.
void BM_LoadZlibMap256Floor(benchmark::State& state) {
    const std::string& text = layerData();
    for (auto _ : state) {
        std::vector<unsigned char> packed;
        packed.reserve(text.size());
        unsigned buffer = 0;
        int bits = 0;
        for (char c : text) {
            int v = c >= 'A' && c <= 'Z'   ? c - 'A'
                    : c >= 'a' && c <= 'z' ? c - 'a' + 26
                    : c >= '0' && c <= '9' ? c - '0' + 52
                    : c == '+'             ? 62
                    : c == '/'             ? 63
                                           : -1;
            // Padding and other characters outside the alphabet add no bits; bits left over at the
            // end are dropped.
            if (v < 0) continue;
            // At most 12 bits are pending here, so the mask discards only bits already written
            // out, and the cast below cuts off the rest of those.
            buffer = (buffer << 6 | static_cast<unsigned>(v)) & 0xFFFFFF;
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                packed.push_back(static_cast<unsigned char>(buffer >> bits));
            }
        }
        std::vector<uint32_t> gids(size_t(kSide) * kSide);
        // zlib counts bytes, not GIDs: 65,536 entries make 262,144.
        uLongf len = gids.size() * 4;
        uncompress(reinterpret_cast<Bytef*>(gids.data()), &len, packed.data(), packed.size());
        benchmark::DoNotOptimize(gids.back());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_LoadZlibMap256Floor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::runInterleaved(argc, argv, 5, nullptr);
    return 0;
}
