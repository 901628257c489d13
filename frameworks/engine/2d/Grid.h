#pragma once
// Grids that grid actions deform: a vertex grid (Grid3D) or a grid of independent tiles
// (TiledGrid3D), laid over a rectangle of the node they belong to.
#include <memory>
#include <vector>

#include "base/Ref.h"
#include "math/Rect.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "math/Vec3.h"

namespace engine {
class Node;
class RenderTarget;
class Renderer;
class Texture2D;

// The four corners of a tile: bottom-left, bottom-right, top-left, top-right.
struct Quad3 {
    Vec3 bl;
    Vec3 br;
    Vec3 tl;
    Vec3 tr;
};

class GridBase : public Ref {
public:
    // Whether a grid of that many cells can be made: at least one cell each way, and not more
    // cells in all than a grid can hold (sizes come from scripts).
    static bool isUsableSize(const Size& gridSize);

    static GridBase* create(const Size& gridSize);
    static GridBase* create(const Size& gridSize, Texture2D* texture, bool flipped);

    GridBase();
    ~GridBase() override;
    bool initWithSize(const Size& gridSize);
    bool initWithSize(const Size& gridSize, const Rect& rect);
    bool initWithSize(const Size& gridSize, Texture2D* texture, bool flipped);
    bool initWithSize(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect);

    bool isActive() const { return _active; }
    void setActive(bool active);
    int getReuseGrid() const { return _reuseGrid; }
    void setReuseGrid(int reuseGrid) { _reuseGrid = reuseGrid; }
    const Size& getGridSize() const { return _gridSize; }
    // A size no grid can have is refused (log); a usable one rebuilds the mesh.
    void setGridSize(const Size& gridSize);
    const Vec2& getStep() const { return _step; }
    void setStep(const Vec2& step) { _step = step; }
    bool isTextureFlipped() const { return _isTextureFlipped; }
    void setTextureFlipped(bool flipped);
    void setGridRect(const Rect& rect) { _gridRect = rect; }
    const Rect& getGridRect() const { return _gridRect; }
    Texture2D* getTexture() const { return _texture; }
    // With it the mesh is drawn depth-tested (a fold's nearer part in front, whatever the triangle
    // order), against a depth buffer cleared for it; the target needs one (without, mesh order).
    void setNeedDepthTestForBlit(bool neededDepthTest) { _needDepthTestForBlit = neededDepthTest; }
    bool getNeedDepthTestForBlit() const { return _needDepthTestForBlit; }

    // The mesh: positions, texture coordinates (over the capture of the rectangle, flipped when the
    // grid is) and two triangles per cell. Grids draw their node into a texture, then this mesh with it.
    const std::vector<Vec3>& getMeshVertices() const { return _meshVertices; }
    const std::vector<Vec2>& getMeshTexCoords() const { return _meshTexCoords; }
    const std::vector<unsigned int>& getMeshIndices() const { return _meshIndices; }

    void beforeDraw() { ++_drawsBegun; }
    void afterDraw(Node* target) {}
    void beforeBlit() {}
    void afterBlit() {}
    // Brings the mesh up to date with the vertices the actions moved.
    virtual void blit() { updateMesh(); }
    // Draws the mesh once (one command of the renderer), in world space (the rectangle's pixels
    // over the content scale), textured by what was captured.
    void blitTo(Renderer* renderer);
    // What is visited between beginCapture and endCapture draws into a texture of the grid's own
    // over the grid's rectangle (made on first use, remade when the rectangle's size changes; a
    // texture given to the grid is never drawn into). False when nothing can be captured: the
    // caller then draws its node plainly.
    bool beginCapture(Renderer* renderer);
    void endCapture(Renderer* renderer);
    unsigned int getBlitCount() const { return _blits; }
    virtual void reuse() {}
    virtual void calculateVertexPoints() {}
    void set2DProjection() {}

protected:
    virtual void updateMesh() {}
    // The texture and frame buffer captures draw into, made or remade to the rectangle's size.
    bool ensureTarget();
    // Texture coordinate of a point of the grid's rectangle.
    Vec2 texCoordOf(float x, float y) const;

    std::vector<Vec3> _meshVertices;
    std::vector<Vec2> _meshTexCoords;
    std::vector<unsigned int> _meshIndices;
    unsigned int _blits = 0;
    unsigned int _drawsBegun = 0;
    bool _active = false;
    int _reuseGrid = 0;
    Size _gridSize;
    Texture2D* _texture = nullptr;  // retained
    Texture2D* _capture = nullptr;  // retained
    std::unique_ptr<RenderTarget> _target;
    bool _capturing = false;
    bool _captureRefused = false;
    bool _needDepthTestForBlit = false;
    bool _depthlessLogged = false;
    Vec2 _step;
    bool _isTextureFlipped = false;
    Rect _gridRect;
};

class Grid3D : public GridBase {
public:
    static Grid3D* create(const Size& gridSize);
    static Grid3D* create(const Size& gridSize, const Rect& rect);
    static Grid3D* create(const Size& gridSize, Texture2D* texture, bool flipped);
    static Grid3D* create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect);

    Grid3D() = default;
    ~Grid3D() override = default;

    // Vertices by grid position; positions outside the grid give a zero vertex and are ignored.
    Vec3 getVertex(const Vec2& pos) const;
    Vec3 getOriginalVertex(const Vec2& pos) const;
    void setVertex(const Vec2& pos, const Vec3& vertex);
    void reuse() override;
    void calculateVertexPoints() override;

private:
    bool indexOf(const Vec2& pos, size_t& index) const;
    void updateMesh() override;

    std::vector<Vec3> _vertices;
    std::vector<Vec3> _originalVertices;
};

class TiledGrid3D : public GridBase {
public:
    static TiledGrid3D* create(const Size& gridSize);
    static TiledGrid3D* create(const Size& gridSize, const Rect& rect);
    static TiledGrid3D* create(const Size& gridSize, Texture2D* texture, bool flipped);
    static TiledGrid3D* create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect);

    TiledGrid3D() = default;
    ~TiledGrid3D() override = default;

    Quad3 getTile(const Vec2& pos) const;
    Quad3 getOriginalTile(const Vec2& pos) const;
    void setTile(const Vec2& pos, const Quad3& coords);

    void reuse() override;
    void calculateVertexPoints() override;

private:
    bool indexOf(const Vec2& pos, size_t& index) const;
    void updateMesh() override;

    std::vector<Quad3> _tiles;
    std::vector<Quad3> _originalTiles;
};

}  // namespace engine
