/*
 * Turns a gray-scale image into a lit height-field mesh and answers height, normal and ray queries
 * against it. Creation checks the parameters, reads the image into gray values, then builds one
 * shared vertex array and, per chunk, an index list for each level of detail. The queries read the
 * same vertex array in the node's space, so the height map has to be loaded before they return
 * anything useful. Drawing picks a level per chunk from its distance to the camera, joins the
 * index lists of the visible chunks and queues one custom command. Changing the height map or the
 * skirt ratio rebuilds all the geometry.
 */
#include "3d/Terrain.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "2d/Camera.h"
#include "base/Log.h"
#include "platform/Image.h"
#include "renderer/RenderHost.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace engine {

namespace {
// Floats per vertex: position at 0, normal at 3, texture coordinate at 6. The fixed offsets in the
// geometry, query and drawing code depend on this order.
constexpr int kStride = 8;

bool positiveFinite(float f) { return std::isfinite(f) && f > 0.0f; }

// Null for an empty path or while there is no render host or texture cache. The caller must retain
// the result to hold on to it, which keep() does.
Texture2D* loadTexture(const std::string& path) {
    if (path.empty()) return nullptr;
    RenderHost* host = RenderHost::get();
    TextureCache* cache = host ? host->getTextureCache() : nullptr;
    return cache ? cache->addImage(path) : nullptr;
}

// Replaces a retained pointer. The new value is retained before the old one is released, so a
// release that drops the last other reference to the new object cannot destroy it. Passing null
// just lets go of the old one.
template <typename T>
void keep(T*& slot, T* value) {
    if (slot == value) return;
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}
}  // namespace

// Autorelease happens only after success; a terrain that fails to initialise is deleted directly
// and never reaches the caller.
Terrain* Terrain::create(TerrainData& data, CrackFixedType fixedType) {
    auto* terrain = new Terrain();
    if (terrain->initWithTerrainData(data, fixedType)) {
        terrain->autorelease();
        return terrain;
    }
    delete terrain;
    return nullptr;
}

Terrain::~Terrain() {
    keep<Texture2D>(_alphaMap, nullptr);
    keep<Texture2D>(_detailTexture, nullptr);
}

// Works on the caller's struct: a detail map amount outside 0..4 and a bad skirt ratio are
// corrected in place, so the caller sees the corrected values. Bad sizes, scale or an empty path
// fail instead.
bool Terrain::initWithTerrainData(TerrainData& data, CrackFixedType fixedType) {
    // Written as !(x >= 1) so that NaN, for which every comparison is false, is refused too.
    if (!(data._chunkSize.width >= 1.0f) || !(data._chunkSize.height >= 1.0f) ||
        !std::isfinite(data._chunkSize.width) || !std::isfinite(data._chunkSize.height)) {
        log("Terrain: the chunk size must be at least 1x1 (got %fx%f)", static_cast<double>(data._chunkSize.width),
            static_cast<double>(data._chunkSize.height));
        return false;
    }
    // The map height only has to be finite: zero gives a flat terrain and a negative value turns
    // bright pixels into valleys.
    if (!positiveFinite(data._mapScale) || !std::isfinite(data._mapHeight)) {
        log("Terrain: the map scale must be a positive number and the map height a number");
        return false;
    }
    if (data._heightMapSrc.empty()) {
        log("Terrain: no height map");
        return false;
    }
    const int type = static_cast<int>(fixedType);
    if (type != 0 && type != 1) {
        log("Terrain: crack fixing type %d unknown; raising lower levels", type);
        fixedType = CrackFixedType::INCREASE_LOWER;
    }
    if (data._detailMapAmount < 0 || data._detailMapAmount > 4)
        data._detailMapAmount = std::max(0, std::min(4, data._detailMapAmount));
    if (!std::isfinite(data._skirtHeightRatio) || data._skirtHeightRatio < 0.0f) data._skirtHeightRatio = 1.0f;
    _data = data;
    _crackFixedType = fixedType;
    // Only the height map can make creation fail; a texture that does not load leaves the terrain
    // usable.
    return initHeightMap(data._heightMapSrc) && initProperties() && (initTextures() || true);
}

bool Terrain::initProperties() { return true; }

// Loads the texture of detail map 0 only; an amount of 0 or a failed load drops the current one.
// An empty alpha path leaves the alpha map alone, so one given through setAlphaMap survives, while
// a non-empty path replaces it on each call.
bool Terrain::initTextures() {
    Texture2D* detail = nullptr;
    if (_data._detailMapAmount > 0) detail = loadTexture(_data._detailMaps[0]._detailMapSrc);
    keep(_detailTexture, detail);
    if (!_data._alphaMapSrc.empty()) keep(_alphaMap, loadTexture(_data._alphaMapSrc));
    return _data._detailMapAmount == 0 || detail != nullptr;
}

// The image size, gray values and stored path change only after every check has passed, so a
// failed load leaves the old terrain whole. resetHeightMap and reload count on that.
bool Terrain::initHeightMap(const std::string& heightMap) {
    Image image;
    if (heightMap.empty() || !image.initWithImageFile(heightMap)) {
        log("Terrain: the height map %s does not load", heightMap.c_str());
        return false;
    }
    std::vector<unsigned char> rgba;
    const size_t pixels = static_cast<size_t>(image.getWidth()) * image.getHeight();
    // At least two pixels each way are needed: buildGeometry divides by width - 1 and height - 1,
    // and localHeight needs a full cell.
    if (image.getWidth() < 2 || image.getHeight() < 2 ||
        !Texture2D::convertPixels(image.getData(), pixels, image.getRenderFormat(), PixelFormat::RGBA8888, &rgba) ||
        rgba.size() != pixels * 4) {
        log("Terrain: the height map %s has no usable pixels (at least 2x2)", heightMap.c_str());
        return false;
    }
    _imageWidth = image.getWidth();
    _imageHeight = image.getHeight();
    _gray.resize(pixels);
    // Mean of the three colour channels scaled to 0..1, with alpha ignored: a pure red pixel gives
    // 255 / 765 = 0.333.
    for (size_t i = 0; i < pixels; ++i) _gray[i] = (rgba[i * 4] + rgba[i * 4 + 1] + rgba[i * 4 + 2]) / (3.0f * 255.0f);
    _data._heightMapSrc = heightMap;
    return buildGeometry();
}

void Terrain::resetHeightMap(const std::string& heightMap) {
    if (!initHeightMap(heightMap)) log("Terrain::resetHeightMap: %s kept the old height map", heightMap.c_str());
}

void Terrain::reload() {
    initHeightMap(_data._heightMapSrc);
    initTextures();
}

// Treats the first three floats of a grid vertex as a Vec3. The reference points into _vertices,
// so it must not be kept across anything that grows that array, such as adding skirts.
const Vec3& Terrain::vertexPos(int i, int j) const {
    return *reinterpret_cast<const Vec3*>(&_vertices[(static_cast<size_t>(j) * _imageWidth + i) * kStride]);
}

// Runs in a fixed order: positions, then normals, which need the neighbours' heights, then chunks,
// whose skirts are appended behind the grid. Grid vertices therefore stay at index j * width + i.
bool Terrain::buildGeometry() {
    const int w = _imageWidth, h = _imageHeight;
    const float s = _data._mapScale;
    _vertices.assign(static_cast<size_t>(w) * h * kStride, 0.0f);
    _minHeight = INFINITY;
    _maxHeight = -INFINITY;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            float* v = &_vertices[(static_cast<size_t>(j) * w + i) * kStride];
            // Centres the grid on the node: with 3 columns and a scale of 0.1 the x values are
            // -0.1, 0 and 0.1.
            v[0] = (i - (w - 1) * 0.5f) * s;
            v[1] = _gray[static_cast<size_t>(j) * w + i] * _data._mapHeight;
            v[2] = (j - (h - 1) * 0.5f) * s;
            v[6] = static_cast<float>(i) / (w - 1);
            v[7] = static_cast<float>(j) / (h - 1);
            _minHeight = std::min(_minHeight, v[1]);
            _maxHeight = std::max(_maxHeight, v[1]);
        }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Central differences of the heights.
            const float hl = vertexPos(std::max(i - 1, 0), j).y, hr = vertexPos(std::min(i + 1, w - 1), j).y;
            const float hd = vertexPos(i, std::max(j - 1, 0)).y, hu = vertexPos(i, std::min(j + 1, h - 1)).y;
            // The distance between the two samples really used: two cells inside the grid, one at
            // a border where the clamped side is the vertex itself. It is never zero because the
            // grid is at least 2 wide.
            const float dx = (std::min(i + 1, w - 1) - std::max(i - 1, 0)) * s;
            const float dz = (std::min(j + 1, h - 1) - std::max(j - 1, 0)) * s;
            // A height field's normal is (-slope in x, 1, -slope in z), so it points up before and
            // after normalising.
            Vec3 n(-(hr - hl) / dx, 1.0f, -(hu - hd) / dz);
            n.normalize();
            float* v = &_vertices[(static_cast<size_t>(j) * w + i) * kStride];
            v[3] = n.x;
            v[4] = n.y;
            v[5] = n.z;
        }
    _skirtStart = _vertices.size() / kStride;
    _chunks.clear();
    // A fractional chunk size is cut to whole cells, so 32.7 acts as 32.
    const int cw = static_cast<int>(_data._chunkSize.width), ch = static_cast<int>(_data._chunkSize.height);
    for (int z0 = 0; z0 < h - 1; z0 += ch)
        for (int x0 = 0; x0 < w - 1; x0 += cw) {
            Chunk c;
            c.x0 = x0;
            c.z0 = z0;
            // Adjacent chunks share their border vertices: 65 columns with a chunk size of 32 give
            // 0..32 and 32..64. The last chunk may be smaller.
            c.x1 = std::min(x0 + cw, w - 1);
            c.z1 = std::min(z0 + ch, h - 1);
            _chunks.push_back(std::move(c));
        }
    for (Chunk& c : _chunks) buildChunk(c);
    _vbo = std::make_shared<draw3d::Buffer>();
    return true;
}

// Fills the chunk's box and its index lists for every level. It may append skirt vertices to the
// shared array, so the grid must be complete before the first call.
void Terrain::buildChunk(Chunk& c) {
    const int w = _imageWidth;
    for (int j = c.z0; j <= c.z1; ++j)
        for (int i = c.x0; i <= c.x1; ++i) {
            const Vec3& p = vertexPos(i, j);
            c.box.merge(AABB(p, p));
        }
    // Depth of the skirt in local units, at least one grid spacing before the ratio is applied.
    // With scale 0.1, height 10 and ratio 1 it is max(0.1, 0.5) = 0.5.
    const float skirt = _data._skirtHeightRatio * std::max(_data._mapScale, std::fabs(_data._mapHeight) * 0.05f);
    for (int lod = 0; lod < kMaxLOD; ++lod) {
        const int step = 1 << lod;
        std::vector<int> xs, zs;
        // Level n takes every 2^n-th vertex, and the chunk's last one is added separately so that
        // the far border is always covered. For 0..10 at level 2 this gives 0, 4, 8, 10, with a
        // narrower last cell.
        for (int i = c.x0; i < c.x1; i += step) xs.push_back(i);
        xs.push_back(c.x1);
        for (int j = c.z0; j < c.z1; j += step) zs.push_back(j);
        zs.push_back(c.z1);
        auto& out = c.indices[lod];
        auto idx = [w](int i, int j) { return static_cast<uint32_t>(j * w + i); };
        for (size_t b = 0; b + 1 < zs.size(); ++b)
            for (size_t a = 0; a + 1 < xs.size(); ++a) {
                const uint32_t tl = idx(xs[a], zs[b]), tr = idx(xs[a + 1], zs[b]);
                const uint32_t bl = idx(xs[a], zs[b + 1]), br = idx(xs[a + 1], zs[b + 1]);
                // Both triangles wind counter-clockwise seen from above, so their front faces up.
                out.insert(out.end(), {tl, bl, tr, tr, bl, br});
            }
        // Level 0 gets no skirt since no neighbour can be finer than it.
        if (_crackFixedType != CrackFixedType::SKIRT || lod == 0) continue;
        // Skirts: a strip hanging down from every edge of the chunk hides the gaps to finer neighbours.
        auto edge = [&](const std::vector<std::pair<int, int>>& points) {
            for (size_t k = 0; k + 1 < points.size(); ++k) {
                const uint32_t a = idx(points[k].first, points[k].second),
                               b = idx(points[k + 1].first, points[k + 1].second);
                const uint32_t base = static_cast<uint32_t>(_vertices.size() / kStride);
                for (uint32_t src : {a, b}) {
                    const float* v = &_vertices[static_cast<size_t>(src) * kStride];
                    // Copied out first, because the insert below may reallocate _vertices and
                    // leave v dangling. Only the height changes, so the skirt keeps the normal and
                    // texture coordinate of the edge above it.
                    std::vector<float> copy(v, v + kStride);
                    copy[1] -= skirt;
                    _vertices.insert(_vertices.end(), copy.begin(), copy.end());
                }
                // Two triangles between the edge a-b and its lowered copies, which sit at base and
                // base + 1.
                out.insert(out.end(), {a, base, b, b, base, base + 1});
            }
        };
        std::vector<std::pair<int, int>> top, bottom, left, right;
        for (int i : xs) {
            top.emplace_back(i, c.z0);
            bottom.emplace_back(i, c.z1);
        }
        for (int j : zs) {
            left.emplace_back(c.x0, j);
            right.emplace_back(c.x1, j);
        }
        edge(top);
        edge(bottom);
        edge(left);
        edge(right);
    }
}

void Terrain::setMaxDetailMapAmount(int maxValue) {
    if (maxValue < 1 || maxValue > 4) log("Terrain::setMaxDetailMapAmount: %d clamped to 1..4", maxValue);
    _maxDetailMapAmount = std::max(1, std::min(4, maxValue));
}

// Setting a slot past the current amount raises the amount to include it: slot 2 with an amount of
// 1 makes it 3, and slot 1 keeps whatever it held.
void Terrain::setDetailMap(unsigned int index, const DetailMap& detailMap) {
    if (index >= 4) {
        log("Terrain::setDetailMap: no detail map %u (0..3)", index);
        return;
    }
    _data._detailMaps[index] = detailMap;
    if (static_cast<int>(index) >= _data._detailMapAmount) _data._detailMapAmount = static_cast<int>(index) + 1;
    initTextures();
}

// A zero or non-finite direction is refused and the old one stays.
void Terrain::setLightDir(const Vec3& dir) {
    if (!std::isfinite(dir.x) || !std::isfinite(dir.y) || !std::isfinite(dir.z) || dir.isZero()) {
        log("Terrain::setLightDir: refused");
        return;
    }
    _lightDir = dir;
}

void Terrain::setAlphaMap(Texture2D* texture) { keep(_alphaMap, texture); }

// The skirt depth is baked into the vertices, so a new ratio rebuilds the geometry. Before a
// height map is loaded the value is only stored.
void Terrain::setSkirtHeightRatio(float ratio) {
    if (!std::isfinite(ratio) || ratio < 0.0f) {
        log("Terrain::setSkirtHeightRatio: %f refused", static_cast<double>(ratio));
        return;
    }
    _data._skirtHeightRatio = ratio;
    if (!_gray.empty()) buildGeometry();
}

// The limits are in the node's local units. Equal neighbours are accepted and make the level
// between them unreachable. The negated comparisons also refuse NaN.
void Terrain::setLODDistance(float lod1, float lod2, float lod3) {
    if (!positiveFinite(lod1) || !(lod2 >= lod1) || !(lod3 >= lod2) || !std::isfinite(lod3)) {
        log("Terrain::setLODDistance: distances must rise (%f, %f, %f)", static_cast<double>(lod1),
            static_cast<double>(lod2), static_cast<double>(lod3));
        return;
    }
    _lodDistance[0] = lod1;
    _lodDistance[1] = lod2;
    _lodDistance[2] = lod3;
}

void Terrain::setLightMap(const std::string& path) { _lightMapPath = path; }

// Takes and returns local coordinates. Outside the grid, or with no height map, the height is 0
// and the normal points straight up.
float Terrain::localHeight(float x, float z, Vec3* normal) const {
    if (_gray.empty()) {
        if (normal) *normal = Vec3(0, 1, 0);
        return 0.0f;
    }
    // Inverse of the placement in buildGeometry, giving a fractional grid position: 3.25 means
    // column 3 and a quarter of the way to column 4.
    const float fx = x / _data._mapScale + (_imageWidth - 1) * 0.5f;
    const float fz = z / _data._mapScale + (_imageHeight - 1) * 0.5f;
    if (!(fx >= 0.0f) || !(fz >= 0.0f) || fx > _imageWidth - 1 || fz > _imageHeight - 1) {
        if (normal) *normal = Vec3(0, 1, 0);
        return 0.0f;
    }
    // Held at the last but one vertex so that i + 1 and j + 1 exist. On the far border of 65
    // columns fx is 64, which gives i = 63 and u = 1.
    const int i = std::min(static_cast<int>(fx), _imageWidth - 2), j = std::min(static_cast<int>(fz), _imageHeight - 2);
    const float u = fx - i, v = fz - j;
    auto at = [&](int a, int b) { return vertexPos(a, b).y; };
    const float top = at(i, j) * (1 - u) + at(i + 1, j) * u;
    const float bottom = at(i, j + 1) * (1 - u) + at(i + 1, j + 1) * u;
    if (normal) {
        auto n = [&](int a, int b) {
            const float* p = &_vertices[(static_cast<size_t>(b) * _imageWidth + a) * kStride + 3];
            return Vec3(p[0], p[1], p[2]);
        };
        // Blending unit vectors shortens them, hence the normalising afterwards.
        Vec3 r = (n(i, j) * (1 - u) + n(i + 1, j) * u) * (1 - v) + (n(i, j + 1) * (1 - u) + n(i + 1, j + 1) * u) * v;
        r.normalize();
        *normal = r;
    }
    return top * (1 - v) + bottom * v;
}

// Moves the point into the node's space, samples there and transforms the surface point back, so
// the result includes the node's own position and scale.
float Terrain::getHeight(float x, float z, Vec3* normal) const {
    const Mat4 toNode = getWorldToNodeTransform();
    const Vec3 local = toNode.transformPoint(Vec3(x, 0.0f, z));
    Vec3 n;
    const float h = localHeight(local.x, local.z, &n);
    const Mat4 toWorld = getNodeToWorldTransform();
    if (normal) *normal = toWorld.transformVector(n).getNormalized();
    return toWorld.transformPoint(Vec3(local.x, h, local.z)).y;
}

// Leaves intersectionPoint untouched when it returns false.
bool Terrain::getIntersectionPoint(const Ray& ray, Vec3& intersectionPoint) const {
    if (_gray.empty()) return false;
    // In the node's space, march along the ray through the terrain's box and refine where it
    // passes below the surface.
    const Mat4 toNode = getWorldToNodeTransform();
    const Vec3 o = toNode.transformPoint(ray.origin);
    Vec3 d = toNode.transformVector(ray.direction);
    if (d.isZero()) return false;
    // With a unit direction, t measures distance in local units, as the step and the diagonal
    // below do.
    d.normalize();
    AABB box = getAABB();
    // Padded a little in y so that a perfectly flat terrain still has a box with some thickness to
    // hit.
    OBB obb(box._min - Vec3(0, 0.001f, 0), box._max + Vec3(0, 0.001f, 0));
    Ray local;
    local.origin = o;
    local.direction = d;
    float tEnter = 0.0f;
    if (!local.intersects(obb, &tEnter)) return false;
    // No straight path through the box is longer than its diagonal, so this bounds the march.
    const float diagonal = (box._max - box._min).length() + 1.0f;
    // A quarter of a cell per step: 0.025 for a scale of 0.1. Larger steps could jump over narrow
    // peaks.
    const float step = _data._mapScale * 0.25f;
    auto above = [&](float t) {
        const Vec3 p = o + d * t;
        return p.y - localHeight(p.x, p.z, nullptr);
    };
    float prevT = tEnter, prev = above(prevT);
    // The ray is already at or under the surface where it enters the box, so the entry point
    // itself is the answer.
    if (prev <= 0.0f) {
        intersectionPoint = getNodeToWorldTransform().transformPoint(o + d * prevT);
        return true;
    }
    for (float t = tEnter + step; t <= tEnter + diagonal; t += step) {
        const float cur = above(t);
        if (cur <= 0.0f) {
            // Bisection: lo stays above the surface and hi on or below it, and 40 halvings shrink
            // the gap past float precision.
            float lo = prevT, hi = t;
            for (int k = 0; k < 40; ++k) {
                const float mid = 0.5f * (lo + hi);
                if (above(mid) > 0.0f)
                    lo = mid;
                else
                    hi = mid;
            }
            // The height is sampled again so that the result lies on the surface and not slightly
            // under it.
            const Vec3 p = o + d * hi;
            intersectionPoint =
                getNodeToWorldTransform().transformPoint(Vec3(p.x, localHeight(p.x, p.z, nullptr), p.z));
            return true;
        }
        prevT = t;
        prev = cur;
    }
    return false;
}

// A miss and a real hit at the origin look the same here; the overload returning bool tells them
// apart.
Vec3 Terrain::getIntersectionPoint(const Ray& ray) const {
    Vec3 p;
    return getIntersectionPoint(ray, p) ? p : Vec3();
}

// The argument's y is the world z. The result is a fractional pixel position and is not clamped,
// so points off the terrain give values outside the image.
Vec2 Terrain::convertToTerrainSpace(const Vec2& worldSpace) const {
    const Vec3 local = getWorldToNodeTransform().transformPoint(Vec3(worldSpace.x, 0.0f, worldSpace.y));
    return Vec2(local.x / _data._mapScale + (_imageWidth - 1) * 0.5f,
                local.z / _data._mapScale + (_imageHeight - 1) * 0.5f);
}

// The raw 0..1 gray value, without the map height; indices outside the image use the nearest
// border pixel.
float Terrain::getImageHeight(int pixelX, int pixelY) const {
    if (_gray.empty()) return 0.0f;
    pixelX = std::max(0, std::min(pixelX, _imageWidth - 1));
    pixelY = std::max(0, std::min(pixelY, _imageHeight - 1));
    return _gray[static_cast<size_t>(pixelY) * _imageWidth + pixelX];
}

Vec3 Terrain::getNormal(int pixelX, int pixelY) const {
    if (_gray.empty()) return Vec3(0, 1, 0);
    pixelX = std::max(0, std::min(pixelX, _imageWidth - 1));
    pixelY = std::max(0, std::min(pixelY, _imageHeight - 1));
    const float* p = &_vertices[(static_cast<size_t>(pixelY) * _imageWidth + pixelX) * kStride + 3];
    return Vec3(p[0], p[1], p[2]);
}

// Counts the cells between vertices, not the pixels: 65 pixels at a scale of 0.1 span 6.4. Local
// units, without the node's scale.
Size Terrain::getTerrainSize() const {
    return Size((_imageWidth > 0 ? _imageWidth - 1 : 0) * _data._mapScale,
                (_imageHeight > 0 ? _imageHeight - 1 : 0) * _data._mapScale);
}

// Local heights row by row, one per pixel; skirt vertices are left out.
std::vector<float> Terrain::getHeightData() const {
    std::vector<float> out;
    out.reserve(static_cast<size_t>(_imageWidth) * _imageHeight);
    for (int j = 0; j < _imageHeight; ++j)
        for (int i = 0; i < _imageWidth; ++i) out.push_back(vertexPos(i, j).y);
    return out;
}

// Returns -1 for an index that is out of range. Drawing sets the level before culling, so chunks
// outside the view have an up-to-date one as well.
int Terrain::getChunkLOD(int chunk) const {
    return chunk >= 0 && chunk < static_cast<int>(_chunks.size()) ? _chunks[static_cast<size_t>(chunk)].lod : -1;
}

AABB Terrain::getAABB() const {
    AABB box;
    for (const Chunk& c : _chunks) box.merge(c.box);
    return box;
}

// Selects levels, culls, gathers indices and queues the draw. With no visiting camera, distances
// are measured from the node's origin and nothing is culled.
void Terrain::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || _chunks.empty()) return;
    Camera* camera = Camera::getVisitingCamera();
    Vec3 eye;
    if (camera) {
        const Mat4 world = camera->getNodeToWorldTransform();
        eye = getWorldToNodeTransform().transformPoint(Vec3(world.m[12], world.m[13], world.m[14]));
    }
    auto indices = std::make_shared<std::vector<uint32_t>>();
    const int cw = std::max(1, static_cast<int>(_data._chunkSize.width));
    // Number of chunks per row as buildGeometry lays them out, rounded up: a width of 65 with
    // chunks of 32 gives 63 / 32 + 1 = 2. Neighbour lookups depend on both agreeing.
    const int columns = (_imageWidth - 2) / cw + 1;
    for (Chunk& c : _chunks) {
        const float distance = (c.box.getCenter() - eye).length();
        // With the default limits of 64, 128 and 196, a distance of 100 gives level 1 and 196 or
        // more gives level 3.
        c.lod = distance < _lodDistance[0] ? 0 : distance < _lodDistance[1] ? 1 : distance < _lodDistance[2] ? 2 : 3;
    }
    if (_crackFixedType == CrackFixedType::INCREASE_LOWER) {
        // Neighbours differ by at most one level.
        for (size_t k = 0; k < _chunks.size(); ++k) {
            const int col = static_cast<int>(k) % columns;
            // Unsigned on purpose of the bounds check: in the first row k - columns wraps to a
            // huge value and is skipped like one past the end. The column tests stop left and
            // right lookups from crossing into another row.
            const size_t neighbours[4] = {k - 1, k + 1, k - columns, k + columns};
            for (int n = 0; n < 4; ++n) {
                if ((n == 0 && col == 0) || (n == 1 && col == columns - 1) || neighbours[n] >= _chunks.size()) continue;
                _chunks[k].lod = std::min(_chunks[k].lod, _chunks[neighbours[n]].lod + 1);
            }
        }
    }
    for (Chunk& c : _chunks) {
        if (_frustumCull && camera) {
            // All eight corners are transformed, since after a rotation the two extreme corners
            // alone no longer bound the box.
            AABB world;
            Vec3 corners[8];
            c.box.getCorners(corners);
            for (const Vec3& p : corners) {
                const Vec3 q = transform.transformPoint(p);
                world.merge(AABB(q, q));
            }
            if (!camera->isVisibleInFrustum(&world)) continue;
        }
        indices->insert(indices->end(), c.indices[c.lod].begin(), c.indices[c.lod].end());
    }
    if (indices->empty()) return;
    draw3d::MeshDraw params;
    params.vertexCount = _vertices.size() / kStride;
    params.layout.stride = kStride;
    params.layout.position = 0;
    params.layout.normal = 3;
    params.layout.texCoord = 6;
    params.indexCount = indices->size();
    params.model = transform;
    params.lightDir = _lightDir;
    params.wire = _drawWire;
    params.color = Vec4(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f, 1.0f);
    // The queued command gets its own copy of the vertices, so a rebuild before it runs cannot
    // change or free what it draws.
    auto vertices = std::make_shared<std::vector<float>>(_vertices);
    Texture2D* texture = _detailTexture;
    if (texture) texture->retain();
    // Keeps the texture alive until the command is destroyed. The deleter runs even for a null
    // pointer, hence its check.
    std::shared_ptr<Texture2D> held(texture, [](Texture2D* t) {
        if (t) t->release();
    });
    std::shared_ptr<draw3d::Buffer> vbo = _vbo;
    renderer->addCustom(
        [params, vertices, indices, held, renderer, vbo]() mutable {
            // Read when the command runs, so it is the projection in force at that moment and not
            // the one at queueing time.
            params.projection = renderer->getDrawingProjection();
            params.vertices = vertices->data();
            params.indices = indices->data();
            params.texture = held.get();
            draw3d::drawMesh(params);
        },
        _globalZOrder);
}

}  // namespace engine
