#pragma once
#include <string>
#include <vector>

#include "base/Types.h"
#include "math/Rect.h"
#include "math/Vec2.h"

namespace engine {
class Image;

// The triangle mesh of a polygon-shaped sprite: vertices in points (origin at the bottom-left of the
// rectangle, texture coordinates into the whole image), triangles as index triples, the image's
// rectangle and file. Plain data: copies are deep. An empty info has no triangles (a sprite then
// draws its rectangle).
class PolygonInfo {
public:
    PolygonInfo() = default;

    // Two triangles over a quad.
    void setQuad(const V3F_C4B_T2F_Quad& quad);
    // Indices at or beyond the vertices' count, and a count that is not a multiple of 3, are
    // refused (log line; the info keeps what it had).
    bool setTriangles(const std::vector<V3F_C4B_T2F>& vertices, const std::vector<unsigned short>& indices);

    unsigned int getVertCount() const { return static_cast<unsigned int>(_vertices.size()); }
    unsigned int getTrianglesCount() const { return static_cast<unsigned int>(_indices.size() / 3); }
    // The summed area of the triangles, in square points.
    float getArea() const;
    bool empty() const { return _indices.empty(); }

    const std::vector<V3F_C4B_T2F>& getVertices() const { return _vertices; }
    const std::vector<unsigned short>& getIndices() const { return _indices; }
    const Rect& getRect() const { return rect; }
    void setRect(const Rect& r) { rect = r; }
    const std::string& getFilename() const { return filename; }
    void setFilename(const std::string& name) { filename = name; }

    Rect rect;
    std::string filename;

private:
    std::vector<V3F_C4B_T2F> _vertices;
    std::vector<unsigned short> _indices;
};

// Traces the outline of an image's opaque part into a polygon: the outer edge of the first opaque
// region (pixels whose alpha is above threshold, threshold 0..1) along pixel edges, simplified so
// that no dropped point is farther than epsilon (in pixels) from the outline, grown outward by
// epsilon so that the simplified outline keeps every opaque pixel of the region, kept inside the
// rectangle, and cut into triangles. An image without opaque pixels gives an empty info.
class AutoPolygon {
public:
    explicit AutoPolygon(const std::string& filename);
    ~AutoPolygon();
    AutoPolygon(const AutoPolygon&) = delete;
    AutoPolygon& operator=(const AutoPolygon&) = delete;

    // rect is in pixels of the image (Rect::ZERO: all of it); it is clamped into the image.
    std::vector<Vec2> trace(const Rect& rect, float threshold = 0.0f) const;
    std::vector<Vec2> reduce(const std::vector<Vec2>& points, const Rect& rect, float epsilon = 2.0f) const;
    std::vector<Vec2> expand(const std::vector<Vec2>& points, const Rect& rect, float epsilon) const;
    // The points (in pixels of the image, y down) as a mesh in points of the rectangle.
    PolygonInfo triangulate(const std::vector<Vec2>& points, const Rect& rect) const;
    PolygonInfo generateTriangles(const Rect& rect = Rect::ZERO, float epsilon = 2.0f, float threshold = 0.05f) const;

    static PolygonInfo generatePolygon(const std::string& filename, const Rect& rect = Rect::ZERO, float epsilon = 2.0f,
                                       float threshold = 0.05f);

    bool isLoaded() const { return _image != nullptr; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }

private:
    Rect clampRect(const Rect& rect) const;
    unsigned char alphaAt(int x, int y) const;

    std::string _filename;
    Image* _image = nullptr;  // retained
    int _width = 0;
    int _height = 0;
};

}  // namespace engine
