/*
 * Packs navigation-mesh layers with a run-length code, stores a set of them as one byte block,
 * reads such a block back with checks, and builds a set from raw triangles. The builder cuts the
 * level into square tiles, runs Recast on each to get height layers, and hands these to Detour,
 * which calls back through Compressor into navMeshCompress. The reader checks the header first,
 * then decodes each tile once with navMeshDecompress. Writer and reader rely on the same field
 * order, so a change to one needs the same change in the other.
 */
#include "navmesh/NavMeshData.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace engine {

// The worst case is data without runs, one control byte per 128 literals: 1000 bytes become 1008,
// against a bound of 1000 + 7 + 16 = 1023. A short literal block before a run costs nothing extra,
// as the run saves at least one byte.
size_t navMeshCompressBound(size_t bufferSize) { return bufferSize + bufferSize / 128 + 16; }

// Greedy, in one pass: 5 5 5 5 9 8 becomes 129 5 1 9 8. Empty input gives size 0 and true. On
// false *outSize is untouched and out may be partly written.
bool navMeshCompress(const unsigned char* in, size_t n, unsigned char* out, size_t max, size_t* outSize) {
    size_t o = 0, i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && in[i + run] == in[i] && run < 130) ++run;
        // The cap of 130 keeps run + 125 within a byte (255), and the floor of three keeps it at
        // 128 or above, clear of the literal codes.
        if (run >= 3) {
            if (o + 2 > max) return false;
            out[o++] = static_cast<unsigned char>(run + 125);
            out[o++] = in[i];
            i += run;
            continue;
        }
        // Literal bytes up to the next run of three.
        size_t lit = 0;
        while (i + lit < n && lit < 128) {
            // This cannot match at lit = 0, because the run test above has just failed there. So
            // lit ends at 1 or more, and lit - 1 below cannot wrap.
            if (i + lit + 2 < n && in[i + lit] == in[i + lit + 1] && in[i + lit] == in[i + lit + 2]) break;
            ++lit;
        }
        if (o + 1 + lit > max) return false;
        out[o++] = static_cast<unsigned char>(lit - 1);
        std::memcpy(out + o, in + i, lit);
        o += lit;
        i += lit;
    }
    *outSize = o;
    return true;
}

// Input that stops early but on a block boundary still returns true, so a caller that knows the
// expected size must compare it with *outSize.
bool navMeshDecompress(const unsigned char* in, size_t n, unsigned char* out, size_t max, size_t* outSize) {
    size_t i = 0, o = 0;
    while (i < n) {
        const unsigned c = in[i++];
        if (c < 128) {
            const size_t lit = c + 1;
            // Source and target are both checked before the copy: code 4 needs five more input
            // bytes and five free output bytes.
            if (i + lit > n || o + lit > max) return false;
            std::memcpy(out + o, in + i, lit);
            i += lit;
            o += lit;
        } else {
            const size_t run = c - 125;
            // The first test catches a run code that is the last input byte, with no value to
            // repeat.
            if (i >= n || o + run > max) return false;
            std::memset(out + o, in[i++], run);
            o += run;
        }
    }
    *outSize = o;
    return true;
}

namespace {

constexpr char kMagic[8] = {'T', 'V', 'M', 'N', 'A', 'V', '0', '1'};

// Appends values low byte first by shifting, so the layout does not depend on the machine: 258
// becomes 2 1 0 0. Floats go in as their bit pattern and come back unchanged.
struct Writer {
    std::vector<unsigned char> bytes;
    void u32(uint32_t v) {
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<unsigned char>(v >> (8 * k)));
    }
    void i32(int v) { u32(static_cast<uint32_t>(v)); }
    void f32(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        u32(v);
    }
};

// Cursor over bytes it does not own. It relies on at <= n, since n - at would wrap otherwise; code
// that moves at itself, as the tile loop does, has to keep that.
struct Reader {
    const unsigned char* p;
    size_t n, at = 0;
    bool u32(uint32_t* v) {
        if (n - at < 4) return false;
        *v = 0;
        // The cast comes before the shift because a plain byte would be promoted to int, where a
        // shift by 24 can reach the sign bit.
        for (int k = 0; k < 4; ++k) *v |= static_cast<uint32_t>(p[at + k]) << (8 * k);
        at += 4;
        return true;
    }
    bool i32(int* v) {
        uint32_t u;
        if (!u32(&u)) return false;
        *v = static_cast<int>(u);
        return true;
    }
    // Infinities and NaN fail just like a short read, so the range checks on the header compare
    // real numbers.
    bool f32(float* f) {
        uint32_t u;
        if (!u32(&u)) return false;
        std::memcpy(f, &u, 4);
        return std::isfinite(*f);
    }
};

// Returns false so that a caller can set the text and leave in one statement. The error pointer
// must not be null.
bool fail(std::string* error, const std::string& what) {
    *error = what;
    return false;
}

}  // namespace

// The fixed part takes 84 bytes, and each tile adds a four-byte length and its data: tiles of 100
// and 60 bytes give 84 + 104 + 64 = 252. Limits are not checked here but on reading.
std::vector<unsigned char> writeNavMeshSet(const NavMeshSet& s) {
    Writer w;
    w.bytes.insert(w.bytes.end(), kMagic, kMagic + 8);
    w.u32(1);
    for (float f : s.orig) w.f32(f);
    w.f32(s.tileWidth);
    w.f32(s.tileHeight);
    w.i32(s.maxTiles);
    w.i32(s.maxPolys);
    w.f32(s.cs);
    w.f32(s.ch);
    w.i32(s.width);
    w.i32(s.height);
    w.f32(s.walkableHeight);
    w.f32(s.walkableRadius);
    w.f32(s.walkableClimb);
    w.f32(s.maxSimplificationError);
    w.i32(s.cacheMaxTiles);
    w.i32(s.maxObstacles);
    w.u32(static_cast<uint32_t>(s.tiles.size()));
    for (const auto& t : s.tiles) {
        w.u32(static_cast<uint32_t>(t.size()));
        w.bytes.insert(w.bytes.end(), t.begin(), t.end());
    }
    return w.bytes;
}

// Fills s while it reads, so after false s may hold some of the new fields and tiles.
bool readNavMeshSet(const unsigned char* data, size_t size, NavMeshSet* s, std::string* error) {
    if (!data || size < 8 || std::memcmp(data, kMagic, 8) != 0) return fail(error, "not a tile-cache set");
    Reader r{data, size, 8};
    uint32_t version = 0, count = 0;
    if (!r.u32(&version) || version != 1) return fail(error, "not a set of version 1");
    bool ok = true;
    for (float& f : s->orig) ok = ok && r.f32(&f);
    ok = ok && r.f32(&s->tileWidth) && r.f32(&s->tileHeight) && r.i32(&s->maxTiles) && r.i32(&s->maxPolys) &&
         r.f32(&s->cs) && r.f32(&s->ch) && r.i32(&s->width) && r.i32(&s->height) && r.f32(&s->walkableHeight) &&
         r.f32(&s->walkableRadius) && r.f32(&s->walkableClimb) && r.f32(&s->maxSimplificationError) &&
         r.i32(&s->cacheMaxTiles) && r.i32(&s->maxObstacles) && r.u32(&count);
    if (!ok) return fail(error, "the header is cut short or holds a number out of range");
    // The tests take the form !(x > 0) so that a NaN would fail them too. Width and height stop at
    // 255 because the layer header keeps them in single bytes.
    if (!(s->tileWidth > 0) || !(s->tileHeight > 0) || !(s->cs > 0) || !(s->ch > 0) || s->width < 1 || s->height < 1 ||
        s->width > 255 || s->height > 255 || s->maxTiles < 1 || s->maxTiles > (1 << 16) || s->maxPolys < 1 ||
        s->maxPolys > (1 << 16) || s->cacheMaxTiles < 1 || s->cacheMaxTiles > static_cast<int>(kNavMeshMaxTiles) ||
        s->maxObstacles < 1 || s->maxObstacles > 4096 || !(s->walkableHeight > 0) || !(s->walkableRadius >= 0) ||
        !(s->walkableClimb >= 0) || !(s->maxSimplificationError >= 0))
        return fail(error, "the parameters are out of range");
    // Detour packs tile and polygon numbers into 22 bits of a reference.
    const unsigned tileBits = dtIlog2(dtNextPow2(static_cast<unsigned>(s->maxTiles)));
    const unsigned polyBits = dtIlog2(dtNextPow2(static_cast<unsigned>(s->maxPolys)));
    // Counts are rounded up to powers of two to get their bits: 36 tiles need 64 slots, so 6 bits,
    // which leaves 16 bits for polygons.
    if (tileBits + polyBits > 22) return fail(error, "too many tiles and polygons for the references");
    if (count > static_cast<uint32_t>(s->cacheMaxTiles)) return fail(error, "more tiles than the cache holds");
    const float tileSpanX = s->width * s->cs, tileSpanZ = s->height * s->cs;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t bytes = 0;
        // The length is tested before the vector is made, so a wrong one causes neither a huge
        // allocation nor a read past the data.
        if (!r.u32(&bytes) || bytes > kNavMeshMaxTileBytes || bytes > r.n - r.at)
            return fail(error, "tile " + std::to_string(i) + " is cut short");
        // The header copy below reads sizeof h bytes, and the decode subtracts that size from
        // bytes, which would wrap for a shorter tile.
        if (bytes < sizeof(dtTileCacheLayerHeader)) return fail(error, "tile " + std::to_string(i) + " has no header");
        std::vector<unsigned char> tile(data + r.at, data + r.at + bytes);
        r.at += bytes;
        dtTileCacheLayerHeader h;
        // The layer header is a raw struct as Detour wrote it, in the byte order of the building
        // machine, unlike the fields written by Writer.
        std::memcpy(&h, tile.data(), sizeof h);
        if (h.magic != DT_TILECACHE_MAGIC || h.version != DT_TILECACHE_VERSION)
            return fail(error, "tile " + std::to_string(i) + " is not a tile-cache layer");
        bool finite = true;
        for (int k = 0; k < 3; ++k) finite = finite && std::isfinite(h.bmin[k]) && std::isfinite(h.bmax[k]);
        // The min and max cells are inclusive, so with a width of 48 the highest maxx is 47. A
        // zero width or height must not pass: the grid would be empty, and an empty payload would
        // match it.
        if (!finite || h.width == 0 || h.height == 0 || h.width > s->width + 64 || h.height > s->height + 64 ||
            h.minx > h.maxx || h.miny > h.maxy || h.maxx >= h.width || h.maxy >= h.height || h.tx < 0 || h.ty < 0 ||
            h.tx > 0xffff || h.ty > 0xffff || h.tlayer < 0 || h.tlayer > 255 || h.hmin > h.hmax)
            return fail(error, "tile " + std::to_string(i) + " has a header out of range");
        if (h.bmin[0] < s->orig[0] - tileSpanX * 2 || h.bmin[2] < s->orig[2] - tileSpanZ * 2)
            return fail(error, "tile " + std::to_string(i) + " lies outside the set");
        // The layer must decode to its grid: heights, areas and connections.
        const size_t grid = static_cast<size_t>(h.width) * h.height;
        // Both sides are at most 255, so this buffer stays within 195075 bytes. A 48 by 48 layer
        // must decode to exactly 6912. The result is then dropped; the set keeps the compressed
        // tile.
        std::vector<unsigned char> out(grid * 3);
        size_t decoded = 0;
        if (!navMeshDecompress(tile.data() + sizeof h, bytes - sizeof h, out.data(), out.size(), &decoded) ||
            decoded != grid * 3)
            return fail(error, "tile " + std::to_string(i) + " does not decode to its layer");
        s->tiles.push_back(std::move(tile));
    }
    if (r.at != r.n) return fail(error, "bytes after the last tile");
    return true;
}

// ---- building ----

namespace {

// Lets Detour use the run-length code above: false becomes DT_FAILURE, and sizes change between
// int and size_t. It has no state, so one instance serves a whole build.
struct Compressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override {
        return static_cast<int>(navMeshCompressBound(static_cast<size_t>(bufferSize)));
    }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        size_t n = 0;
        if (!navMeshCompress(buffer, static_cast<size_t>(bufferSize), compressed,
                             static_cast<size_t>(maxCompressedSize), &n))
            return DT_FAILURE;
        *compressedSize = static_cast<int>(n);
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        size_t n = 0;
        if (!navMeshDecompress(compressed, static_cast<size_t>(compressedSize), buffer,
                               static_cast<size_t>(maxBufferSize), &n))
            return DT_FAILURE;
        *bufferSize = static_cast<int>(n);
        return DT_SUCCESS;
    }
};

}  // namespace

// After false, out may already hold the parameters and some tiles.
bool buildNavMeshSet(const std::vector<Vec3>& triangles, const NavMeshBuildConfig& c, NavMeshSet* out,
                     std::string* error) {
    if (triangles.size() < 3 || triangles.size() % 3 != 0) return fail(error, "no triangles");
    if (!(c.cellSize > 0) || !(c.cellHeight > 0) || c.tileSize < 8 || c.tileSize > 255)
        return fail(error, "cell or tile size out of range");
    std::vector<float> verts;
    std::vector<int> tris;
    float bmin[3] = {INFINITY, INFINITY, INFINITY}, bmax[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (size_t i = 0; i < triangles.size(); ++i) {
        const float v[3] = {triangles[i].x, triangles[i].y, triangles[i].z};
        for (int k = 0; k < 3; ++k) {
            if (!std::isfinite(v[k])) return fail(error, "a vertex is not finite");
            bmin[k] = std::min(bmin[k], v[k]);
            bmax[k] = std::max(bmax[k], v[k]);
        }
        verts.insert(verts.end(), v, v + 3);
        // Corners are not shared between triangles: index i simply names vertex i, because Recast
        // wants an index list.
        tris.push_back(static_cast<int>(i));
    }
    const int ntris = static_cast<int>(tris.size() / 3);
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, c.cellSize, &gw, &gh);
    const int ts = c.tileSize;
    // Rounds up so that a partly covered tile at the far edge is built too: 100 cells at 48 a tile
    // give (100 + 47) / 48 = 3.
    const int tw = (gw + ts - 1) / ts, th = (gh + ts - 1) / ts;
    // The 4 is the number of layers kept per tile in the loop below. Both must change together, or
    // the set could hold more tiles than cacheMaxTiles and the reader would refuse it.
    if (static_cast<size_t>(tw) * th * 4 > kNavMeshMaxTiles) return fail(error, "the level needs too many tiles");

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.cs = c.cellSize;
    cfg.ch = c.cellHeight;
    cfg.walkableSlopeAngle = c.agentMaxSlope;
    // World units become cells, rounded against the agent: height and radius up, climb down. The
    // defaults give 2.0 / 0.2 = 10, 0.9 / 0.2 = 4 and 0.6 / 0.3 = 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(c.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(c.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(c.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = ts;
    // The margin lets erosion and the ledge test see the geometry beyond the tile's edge. A radius
    // of 2 cells gives a border of 5 and a working grid of 48 + 2 * 5 = 58.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    rcContext ctx(false);
    Compressor comp;
    out->tiles.clear();
    dtVcopy(out->orig, bmin);
    out->tileWidth = out->tileHeight = ts * c.cellSize;
    out->cs = c.cellSize;
    out->ch = c.cellHeight;
    out->width = ts;
    out->height = ts;
    // Agent sizes are stored in world units here, not in the cell counts put into cfg.
    out->walkableHeight = c.agentHeight;
    out->walkableRadius = c.agentRadius;
    out->walkableClimb = c.agentMaxClimb;
    out->maxSimplificationError = cfg.maxSimplificationError;
    out->maxObstacles = c.maxObstacles;
    out->cacheMaxTiles = static_cast<int>(dtNextPow2(static_cast<unsigned>(tw * th * 4)));
    // For 10 by 10 tiles, 400 slots round up to 512, so tileBits is 9 and 13 bits, or 8192
    // polygons, remain for a tile.
    const unsigned tileBits = std::min(dtIlog2(dtNextPow2(static_cast<unsigned>(tw * th * 4))), 14u);
    out->maxTiles = 1 << tileBits;
    // Detour needs tile and polygon bits within 22; the reader allows at most 2^16 polygons a tile.
    out->maxPolys = 1 << std::min(22u - tileBits, 16u);
    std::vector<unsigned char> areas(static_cast<size_t>(ntris));
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            rcConfig tcfg = cfg;
            // Tile y runs along world z. With the default sizes, tile 0 reaches from 1.5 below
            // bmin to 14.4 + 1.5 = 15.9 above it.
            tcfg.bmin[0] = bmin[0] + x * ts * cfg.cs - cfg.borderSize * cfg.cs;
            tcfg.bmin[1] = bmin[1];
            tcfg.bmin[2] = bmin[2] + y * ts * cfg.cs - cfg.borderSize * cfg.cs;
            tcfg.bmax[0] = bmin[0] + (x + 1) * ts * cfg.cs + cfg.borderSize * cfg.cs;
            tcfg.bmax[1] = bmax[1];
            tcfg.bmax[2] = bmin[2] + (y + 1) * ts * cfg.cs + cfg.borderSize * cfg.cs;
            std::unique_ptr<rcHeightfield, void (*)(rcHeightfield*)> solid(rcAllocHeightfield(), rcFreeHeightField);
            if (!solid ||
                !rcCreateHeightfield(&ctx, *solid, tcfg.width, tcfg.height, tcfg.bmin, tcfg.bmax, tcfg.cs, tcfg.ch))
                return fail(error, "out of memory");
            // The marking call writes just the triangles it accepts, so the others must be zero
            // beforehand. It goes by the normal: a flat triangle wound to face down is not
            // walkable.
            std::fill(areas.begin(), areas.end(), 0);
            rcMarkWalkableTriangles(&ctx, tcfg.walkableSlopeAngle, verts.data(), static_cast<int>(triangles.size()),
                                    tris.data(), ntris, areas.data());
            if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(triangles.size()), tris.data(), areas.data(),
                                      ntris, *solid, tcfg.walkableClimb))
                return fail(error, "rasterizing failed");
            // The order matters: this pass makes low steps walkable again, while the next two take
            // walkability away from ledges and from places too low to stand in.
            rcFilterLowHangingWalkableObstacles(&ctx, tcfg.walkableClimb, *solid);
            rcFilterLedgeSpans(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid);
            rcFilterWalkableLowHeightSpans(&ctx, tcfg.walkableHeight, *solid);
            std::unique_ptr<rcCompactHeightfield, void (*)(rcCompactHeightfield*)> chf(rcAllocCompactHeightfield(),
                                                                                       rcFreeCompactHeightfield);
            if (!chf || !rcBuildCompactHeightfield(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid, *chf))
                return fail(error, "compacting failed");
            // Shrinks the walkable area by the agent's radius, so that the agent's centre can
            // follow the edge of the mesh without its body entering a wall.
            if (!rcErodeWalkableArea(&ctx, tcfg.walkableRadius, *chf)) return fail(error, "eroding failed");
            std::unique_ptr<rcHeightfieldLayerSet, void (*)(rcHeightfieldLayerSet*)> lset(rcAllocHeightfieldLayerSet(),
                                                                                          rcFreeHeightfieldLayerSet);
            // Splits stacked floors into flat layers and takes the border off again, so a layer's
            // size fits the header's single bytes.
            if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, tcfg.borderSize, tcfg.walkableHeight, *lset))
                return fail(error, "layering failed");
            // Layers after the fourth are left out, which keeps the total within tw * th * 4.
            for (int i = 0; i < std::min(lset->nlayers, 4); ++i) {
                const rcHeightfieldLayer& layer = lset->layers[i];
                dtTileCacheLayerHeader header;
                std::memset(&header, 0, sizeof header);
                header.magic = DT_TILECACHE_MAGIC;
                header.version = DT_TILECACHE_VERSION;
                header.tx = x;
                header.ty = y;
                header.tlayer = i;
                dtVcopy(header.bmin, layer.bmin);
                dtVcopy(header.bmax, layer.bmax);
                header.width = static_cast<unsigned char>(layer.width);
                header.height = static_cast<unsigned char>(layer.height);
                header.minx = static_cast<unsigned char>(layer.minx);
                header.maxx = static_cast<unsigned char>(layer.maxx);
                header.miny = static_cast<unsigned char>(layer.miny);
                header.maxy = static_cast<unsigned char>(layer.maxy);
                header.hmin = static_cast<unsigned short>(layer.hmin);
                header.hmax = static_cast<unsigned short>(layer.hmax);
                unsigned char* data = nullptr;
                int size = 0;
                if (dtStatusFailed(
                        dtBuildTileCacheLayer(&comp, &header, layer.heights, layer.areas, layer.cons, &data, &size)))
                    return fail(error, "packing a layer failed");
                // Detour allocated data, so it is copied into the set and then released with
                // dtFree, not delete.
                out->tiles.emplace_back(data, data + size);
                dtFree(data);
            }
        }
    if (out->tiles.empty()) return fail(error, "nothing walkable");
    return true;
}

}  // namespace engine
