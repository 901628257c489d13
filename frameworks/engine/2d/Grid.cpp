/*
 * Captures what a node draws into a texture, then draws that texture back over a mesh whose points
 * can be moved. beginCapture makes or reuses the texture and pushes a render queue, endCapture
 * runs that queue into the texture, and blitTo refreshes the mesh and submits it. The grid classes
 * keep their own editable vertices or tiles plus a copy of the starting positions, and flatten the
 * editable set into the shared mesh arrays in updateMesh. Positions are in pixels and are divided
 * by the content scale factor when drawn. Texture coordinates are computed from the undeformed
 * layout, so moving a point stretches the picture.
 */
#include "2d/Grid.h"

#include <cmath>
#include <memory>

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "base/Log.h"
#include "platform/GLContext.h"
#include "renderer/RenderTarget.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

namespace engine {

// NaN fails the comparisons with 1, and the product is taken in double so that large sides are
// compared accurately. 1024 x 1024 cells is exactly the limit of 1048576 and passes; 1024 x 1025
// is refused.
bool GridBase::isUsableSize(const Size& gridSize) {
    constexpr double kMaxCells = 1 << 20;
    return gridSize.width >= 1 && gridSize.height >= 1 &&
           static_cast<double>(gridSize.width) * gridSize.height <= kMaxCells;
}

GridBase* GridBase::create(const Size& gridSize) { ENGINE_CREATE_WITH(GridBase, initWithSize(gridSize)) }

GridBase* GridBase::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    ENGINE_CREATE_WITH(GridBase, initWithSize(gridSize, texture, flipped))
}

GridBase::GridBase() = default;

// The render target was set up on the capture texture, so it goes before the reference to that
// texture is dropped.
GridBase::~GridBase() {
    _target.reset();
    if (_capture) _capture->release();
    if (_texture) _texture->release();
}

bool GridBase::initWithSize(const Size& gridSize) {
    Size win = Director::getInstance()->getWinSizeInPixels();
    return initWithSize(gridSize, Rect(0, 0, win.width, win.height));
}

bool GridBase::initWithSize(const Size& gridSize, const Rect& rect) {
    return initWithSize(gridSize, nullptr, false, rect);
}

bool GridBase::initWithSize(const Size& gridSize, Texture2D* texture, bool flipped) {
    Size win = Director::getInstance()->getWinSizeInPixels();
    return initWithSize(gridSize, texture, flipped, Rect(0, 0, win.width, win.height));
}

// The other overloads end here. A refused size returns before any member changes.
// calculateVertexPoints is virtual and is called from here, not from the constructor, so the
// derived class's version builds the mesh.
bool GridBase::initWithSize(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect) {
    if (!isUsableSize(gridSize)) {
        log("GridBase: a grid of %g x %g cells cannot be made", gridSize.width, gridSize.height);
        return false;
    }
    _active = false;
    _reuseGrid = 0;
    _gridSize = gridSize;
    // Retaining the new texture before releasing the old one keeps it alive when both are the same
    // object.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    // A new setup may log a capture failure again.
    _captureRefused = false;
    _isTextureFlipped = flipped;
    _gridRect = rect;
    Size area = rect.size;
    if ((area.width <= 0 || area.height <= 0) && texture) area = texture->getContentSizeInPixels();
    // The size of one cell in pixels: an area of 960 x 640 with 15 x 10 cells gives a step of 64 x
    // 64.
    _step = Vec2(area.width / gridSize.width, area.height / gridSize.height);
    calculateVertexPoints();
    return true;
}

void GridBase::setActive(bool active) { _active = active; }

void GridBase::setGridSize(const Size& gridSize) {
    if (!isUsableSize(gridSize)) {
        log("GridBase::setGridSize: a grid of %g x %g cells cannot be made", gridSize.width, gridSize.height);
        return;
    }
    _gridSize = gridSize;
    calculateVertexPoints();
}

// Maps a pixel position to 0..1 across the rectangle: with an origin of 100 and a width of 200, x
// = 150 gives u = 0.25. A side of zero length gives 0 instead of dividing by zero.
Vec2 GridBase::texCoordOf(float x, float y) const {
    // The mesh shows the capture, which covers the rectangle exactly.
    const float w = _gridRect.size.width, h = _gridRect.size.height;
    float u = w > 0 ? (x - _gridRect.origin.x) / w : 0.0f;
    float v = h > 0 ? (y - _gridRect.origin.y) / h : 0.0f;
    return Vec2(u, _isTextureFlipped ? 1.0f - v : v);
}

// The virtual blit runs first so that the vertices copied below include the latest moves. The blit
// count rises even when the tests that follow leave nothing to draw.
void GridBase::blitTo(Renderer* renderer) {
    blit();
    ++_blits;
    // The deformed mesh, textured by what the grid captured of its target (nothing without it).
    if (!renderer || _capturing || _meshIndices.empty() || !_capture || _meshTexCoords.size() < _meshVertices.size())
        return;
    std::vector<V3F_C4B_T2F> vertices(_meshVertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {_meshVertices[i], Color4B::WHITE, Tex2F(_meshTexCoords[i].x, _meshTexCoords[i].y)};
    std::vector<uint32_t> indices(_meshIndices.begin(), _meshIndices.end());
    DrawState state;
    state.texture = _capture;  // premultiplied colour: the default blend
    // The depth clear is queued before the triangles that rely on it.
    if (_needDepthTestForBlit) {
        state.depthTest = true;
        // The mesh is depth-tested against itself only: what was drawn before it wrote no depth
        // (2D draws untested) or belongs to another picture.
        retain();  // held by the command, let go when it goes (drawn or dropped)
        std::shared_ptr<GridBase> self(this, [](GridBase* g) { g->release(); });
        renderer->addCustom([self]() {
            if (!GLContext::isCurrent()) return;
            if (!Renderer::clearTargetDepth() && !self->_depthlessLogged) {
                log("GridBase: the target drawn into has no depth buffer; the mesh is drawn in its own order");
                self->_depthlessLogged = true;
            }
        });
    }
    // Mesh positions are pixels and the world is in points: with a content scale of 2, a vertex at
    // 960 lands at 480.
    const float csf = Director::getInstance()->getContentScaleFactor();
    const float s = csf > 0 ? 1.0f / csf : 1.0f;
    renderer->addTriangles(state, Mat4::createScale(s, s, 1.0f), vertices.data(), vertices.size(), indices.data(),
                           indices.size());
}

// Callable on each capture: the texture is remade when the rounded size differs from the one in
// hand, and the frame buffer when there is none. _captureRefused limits the log to one message per
// run of failures and is cleared on success.
bool GridBase::ensureTarget() {
    // Rectangles come from scripts: NaN and infinities fail the range test before any rounding.
    const long limit = GLContext::getMaxTextureSize();
    const float rw = _gridRect.size.width, rh = _gridRect.size.height;
    // The bounds are chosen so that lround gives 1 to limit: 0.5 rounds up to 1, and with a limit
    // of 4096 a side of 4096.4 still rounds to 4096.
    const bool fits = rw >= 0.5f && rh >= 0.5f && rw < limit + 0.5f && rh < limit + 0.5f;
    const long w = fits ? std::lround(rw) : 0, h = fits ? std::lround(rh) : 0;
    if (!fits) {
        if (!_captureRefused)
            log("GridBase: a rectangle of %g x %g pixels cannot be captured (1 to %ld a side)", _gridRect.size.width,
                _gridRect.size.height, limit);
        _captureRefused = true;
        return false;
    }
    const int wi = static_cast<int>(w), hi = static_cast<int>(h);
    if (!_capture || _capture->getPixelsWide() != wi || _capture->getPixelsHigh() != hi) {
        auto* texture = new Texture2D();
        const float csf = Director::getInstance()->getContentScaleFactor();
        const Size size = csf > 0 ? Size(wi / csf, hi / csf) : Size(wi, hi);
        bool ok;
        if (GLContext::isCurrent()) {
            ok = texture->initWithData(nullptr, 0, Texture2D::PixelFormat::RGBA8888, wi, hi, size);
        } else {
            // Without a current context the texture is given explicit zero pixels, four bytes for
            // each.
            std::vector<unsigned char> zero(static_cast<size_t>(wi) * hi * 4, 0);
            ok = texture->initWithData(zero.data(), static_cast<ssize_t>(zero.size()), Texture2D::PixelFormat::RGBA8888,
                                       wi, hi, size);
        }
        if (!ok) {
            texture->release();
            if (!_captureRefused) log("GridBase: the capture texture cannot be made");
            _captureRefused = true;
            return false;
        }
        texture->setPremultipliedAlpha(true);
        // The frame buffer still refers to the old texture, so it is dropped first and made again
        // below.
        _target.reset();
        if (_capture) _capture->release();
        _capture = texture;
    }
    if (!_target) {
        auto target = std::make_unique<RenderTarget>();
        if (!target->init(_capture, 0)) {
            if (!_captureRefused) log("GridBase: the frame buffer of the capture cannot be made");
            _captureRefused = true;
            return false;
        }
        // Stored only once init has succeeded, so a failed frame buffer is tried again on the next
        // call.
        _target = std::move(target);
    }
    _captureRefused = false;
    return true;
}

// A true result must be matched by endCapture, which pops the queue pushed here. A capture already
// under way is refused, since one flag and one texture serve the whole grid.
bool GridBase::beginCapture(Renderer* renderer) {
    if (!renderer || _capturing || !ensureTarget()) return false;
    const size_t depth = renderer->getQueueDepth();
    renderer->pushQueue();
    // An unchanged depth shows that the push was refused. Leaving _capturing false keeps a later
    // endCapture from popping a queue that belongs to someone else.
    if (renderer->getQueueDepth() == depth) return false;  // nested too deep
    // The world over the rectangle (in points) fills the texture.
    const float csf = Director::getInstance()->getContentScaleFactor();
    // The rectangle is in pixels and the projection in points: 960 x 640 pixels at a content scale
    // of 2 span 480 x 320.
    const float s = csf > 0 ? 1.0f / csf : 1.0f;
    const Rect& r = _gridRect;
    renderer->setProjection(Mat4::createOrthographic(r.origin.x * s, (r.origin.x + r.size.width) * s, r.origin.y * s,
                                                     (r.origin.y + r.size.height) * s, -1024.0f, 1024.0f));
    _capturing = true;
    return true;
}

void GridBase::endCapture(Renderer* renderer) {
    if (!_capturing || !renderer) return;
    // Cleared before the queue runs, so blitTo is no longer held back by this capture.
    _capturing = false;
    retain();  // what is drawn may run scripts
    if (GLContext::isCurrent() && _target && _target->begin()) {
        _target->clear(0x4000 /* colour */, Color4F(0, 0, 0, 0), 1.0f, 0);
        renderer->popQueueAndRender();
        _target->end();
    } else {
        // The queue is popped on this path too, which keeps the queue stack balanced with
        // beginCapture.
        renderer->popQueueAndRender();
    }
    // May drop the last reference, so no member is used after it.
    release();
}

void GridBase::setTextureFlipped(bool flipped) {
    if (_isTextureFlipped == flipped) return;
    _isTextureFlipped = flipped;
    // Rebuilds the whole grid: in the derived classes this also puts moved vertices or tiles back
    // to their flat positions.
    calculateVertexPoints();
}

// ---- Grid3D ----

Grid3D* Grid3D::create(const Size& gridSize) { ENGINE_CREATE_WITH(Grid3D, initWithSize(gridSize)) }
Grid3D* Grid3D::create(const Size& gridSize, const Rect& rect) {
    ENGINE_CREATE_WITH(Grid3D, initWithSize(gridSize, rect))
}
Grid3D* Grid3D::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    ENGINE_CREATE_WITH(Grid3D, initWithSize(gridSize, texture, flipped))
}
Grid3D* Grid3D::create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect) {
    ENGINE_CREATE_WITH(Grid3D, initWithSize(gridSize, texture, flipped, rect))
}

// Lays out (w + 1) x (h + 1) shared vertices column by column, so vertex (x, y) sits at x * (h +
// 1) + y. A 2 x 3 grid has 12 vertices and (1, 2) is number 6. The size is tested again because
// this method is public and can run before any init.
void Grid3D::calculateVertexPoints() {
    if (!isUsableSize(_gridSize)) return;
    const int w = static_cast<int>(_gridSize.width), h = static_cast<int>(_gridSize.height);
    _vertices.assign(static_cast<size_t>((w + 1) * (h + 1)), Vec3());
    for (int x = 0; x <= w; ++x)
        for (int y = 0; y <= h; ++y)
            _vertices[static_cast<size_t>(x * (h + 1) + y)] =
                Vec3(_gridRect.origin.x + x * _step.x, _gridRect.origin.y + y * _step.y, 0.0f);
    _originalVertices = _vertices;
    _meshTexCoords.clear();
    for (const Vec3& v : _vertices) _meshTexCoords.push_back(texCoordOf(v.x, v.y));
    _meshIndices.clear();
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            // The corners run a bottom-left, b bottom-right, c top-right, d top-left. In a grid 3
            // cells high, the first cell uses 0, 4, 5 and 1, split along the diagonal from b to d.
            unsigned a = static_cast<unsigned>(x * (h + 1) + y), b = static_cast<unsigned>((x + 1) * (h + 1) + y);
            unsigned c = b + 1, d = a + 1;
            _meshIndices.insert(_meshIndices.end(), {a, b, d, b, c, d});
        }
    }
    updateMesh();
}

void Grid3D::updateMesh() { _meshVertices = _vertices; }

// The upper bounds are inclusive because w cells have w + 1 vertices across. Fractional positions
// such as (1.5, 0) are refused, not rounded.
bool Grid3D::indexOf(const Vec2& pos, size_t& index) const {
    // Positions come from scripts: anything outside (NaN too) is refused before it is converted.
    if (!(pos.x >= 0 && pos.y >= 0 && pos.x <= _gridSize.width && pos.y <= _gridSize.height)) return false;
    const int w = static_cast<int>(_gridSize.width), h = static_cast<int>(_gridSize.height);
    const int x = static_cast<int>(pos.x), y = static_cast<int>(pos.y);
    if (x < 0 || y < 0 || x > w || y > h || pos.x != x || pos.y != y) return false;
    index = static_cast<size_t>(x * (h + 1) + y);
    return index < _vertices.size();
}

Vec3 Grid3D::getVertex(const Vec2& pos) const {
    size_t i;
    return indexOf(pos, i) ? _vertices[i] : Vec3();
}

Vec3 Grid3D::getOriginalVertex(const Vec2& pos) const {
    size_t i;
    return indexOf(pos, i) ? _originalVertices[i] : Vec3();
}

// Changes the working vertices only; the mesh picks the move up at the next blit.
void Grid3D::setVertex(const Vec2& pos, const Vec3& vertex) {
    size_t i;
    if (indexOf(pos, i))
        _vertices[i] = vertex;
    else
        log("Grid3D::setVertex: position (%g, %g) outside the grid", pos.x, pos.y);
}

// While the count lasts, the current shape becomes the new original, so what reads the originals
// next starts from the deformed grid.
void Grid3D::reuse() {
    if (_reuseGrid > 0) {
        _originalVertices = _vertices;
        --_reuseGrid;
    }
}

// ---- TiledGrid3D ----

TiledGrid3D* TiledGrid3D::create(const Size& gridSize) { ENGINE_CREATE_WITH(TiledGrid3D, initWithSize(gridSize)) }
TiledGrid3D* TiledGrid3D::create(const Size& gridSize, const Rect& rect) {
    ENGINE_CREATE_WITH(TiledGrid3D, initWithSize(gridSize, rect))
}
TiledGrid3D* TiledGrid3D::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    ENGINE_CREATE_WITH(TiledGrid3D, initWithSize(gridSize, texture, flipped))
}
TiledGrid3D* TiledGrid3D::create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect) {
    ENGINE_CREATE_WITH(TiledGrid3D, initWithSize(gridSize, texture, flipped, rect))
}

// Unlike Grid3D, neighbouring tiles share no corners, so each can move by itself. Tile (x, y) sits
// at x * h + y.
void TiledGrid3D::calculateVertexPoints() {
    if (!isUsableSize(_gridSize)) return;
    const int w = static_cast<int>(_gridSize.width), h = static_cast<int>(_gridSize.height);
    _tiles.assign(static_cast<size_t>(w * h), Quad3());
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            float x1 = _gridRect.origin.x + x * _step.x, x2 = x1 + _step.x;
            float y1 = _gridRect.origin.y + y * _step.y, y2 = y1 + _step.y;
            Quad3& q = _tiles[static_cast<size_t>(x * h + y)];
            q.bl = Vec3(x1, y1, 0);
            q.br = Vec3(x2, y1, 0);
            q.tl = Vec3(x1, y2, 0);
            q.tr = Vec3(x2, y2, 0);
        }
    }
    _originalTiles = _tiles;
    // Four corners per tile, each tile cut from its own place in the texture.
    _meshTexCoords.clear();
    _meshIndices.clear();
    for (size_t i = 0; i < _tiles.size(); ++i) {
        const Quad3& q = _tiles[i];
        for (const Vec3* v : {&q.bl, &q.br, &q.tl, &q.tr}) _meshTexCoords.push_back(texCoordOf(v->x, v->y));
        // Tile 3 owns mesh vertices 12 to 15, in the order bl, br, tl, tr, and its triangles are
        // 12, 13, 14 and 13, 15, 14.
        unsigned base = static_cast<unsigned>(i * 4);
        _meshIndices.insert(_meshIndices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    }
    updateMesh();
}

// The corner order must match the one used for the texture coordinates in calculateVertexPoints,
// since the two arrays are paired by index.
void TiledGrid3D::updateMesh() {
    _meshVertices.clear();
    _meshVertices.reserve(_tiles.size() * 4);
    for (const Quad3& q : _tiles) _meshVertices.insert(_meshVertices.end(), {q.bl, q.br, q.tl, q.tr});
}

// The upper bounds are exclusive here: positions name tiles, and w tiles across are numbered 0 to
// w - 1.
bool TiledGrid3D::indexOf(const Vec2& pos, size_t& index) const {
    if (!(pos.x >= 0 && pos.y >= 0 && pos.x < _gridSize.width && pos.y < _gridSize.height)) return false;
    const int w = static_cast<int>(_gridSize.width), h = static_cast<int>(_gridSize.height);
    const int x = static_cast<int>(pos.x), y = static_cast<int>(pos.y);
    if (x < 0 || y < 0 || x >= w || y >= h || pos.x != x || pos.y != y) return false;
    index = static_cast<size_t>(x * h + y);
    return index < _tiles.size();
}

Quad3 TiledGrid3D::getTile(const Vec2& pos) const {
    size_t i;
    return indexOf(pos, i) ? _tiles[i] : Quad3();
}

Quad3 TiledGrid3D::getOriginalTile(const Vec2& pos) const {
    size_t i;
    return indexOf(pos, i) ? _originalTiles[i] : Quad3();
}

void TiledGrid3D::setTile(const Vec2& pos, const Quad3& coords) {
    size_t i;
    if (indexOf(pos, i))
        _tiles[i] = coords;
    else
        log("TiledGrid3D::setTile: position (%g, %g) outside the grid", pos.x, pos.y);
}

// Works like Grid3D::reuse, with whole tiles.
void TiledGrid3D::reuse() {
    if (_reuseGrid > 0) {
        _originalTiles = _tiles;
        --_reuseGrid;
    }
}

}  // namespace engine
