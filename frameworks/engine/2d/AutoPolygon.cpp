/*
 * Turns the opaque part of an image into a triangle mesh. generateTriangles runs the steps in
 * order: trace walks the pixel edges, reduce drops corners, expand pushes the remaining ones
 * outward, and triangulate converts them to mesh space and clips ears. Outlines pass between the
 * steps as corner lists in image pixels with y down; the flip to y up happens in triangulate. The
 * steps share the loaded image and its size and change neither. Both reduce and expand hand back
 * their input when their result would cross itself.
 */
#include "2d/AutoPolygon.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Log.h"
#include "platform/Image.h"

namespace engine {

// ---- PolygonInfo ----

void PolygonInfo::setQuad(const V3F_C4B_T2F_Quad& quad) {
    // The triangles 0 1 2 and 3 2 1 share the edge from bottom-left to top-right, and both run
    // counter-clockwise for an upright quad.
    _vertices = {quad.tl, quad.bl, quad.tr, quad.br};
    _indices = {0, 1, 2, 3, 2, 1};
}

bool PolygonInfo::setTriangles(const std::vector<V3F_C4B_T2F>& vertices, const std::vector<unsigned short>& indices) {
    if (indices.size() % 3 != 0) {
        log("PolygonInfo::setTriangles: %zu indices are no whole triangles", indices.size());
        return false;
    }
    // Every index is checked before a member is written; getArea relies on this and indexes the
    // vertices unchecked.
    for (unsigned short i : indices)
        if (i >= vertices.size()) {
            log("PolygonInfo::setTriangles: index %u past the %zu vertices", i, vertices.size());
            return false;
        }
    _vertices = vertices;
    _indices = indices;
    return true;
}

float PolygonInfo::getArea() const {
    double area = 0.0;
    for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
        const Vec3& a = _vertices[_indices[i]].vertices;
        const Vec3& b = _vertices[_indices[i + 1]].vertices;
        const Vec3& c = _vertices[_indices[i + 2]].vertices;
        // Half the cross product of two edges, made positive per triangle so that opposite
        // windings do not cancel. Legs of 4 and 3 at a right angle give 12 / 2 = 6.
        area += std::fabs((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                          (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y)) /
                2.0;
    }
    return static_cast<float>(area);
}

// ---- AutoPolygon ----

namespace {

// Twice the signed area of the triangle o, a, b: positive for a counter-clockwise turn with y up,
// zero when the three lie on one line.
double cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// Shoelace sum; j trails i and starts at the last point, which closes the polygon. The corners
// (0,0), (2,0), (2,2), (0,2) give 4, the reverse order -4. With y down, a positive result means
// clockwise on the image.
double signedArea(const std::vector<Vec2>& p) {
    double a = 0.0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += static_cast<double>(p[j].x) * p[i].y - static_cast<double>(p[i].x) * p[j].y;
    return a / 2.0;
}

double distanceToSegment(const Vec2& p, const Vec2& a, const Vec2& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0.0) return std::hypot(p.x - a.x, p.y - a.y);
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    // Beyond an end, the distance is taken to that end: for (5,0) and the segment (0,0) to (3,0),
    // t = 15/9 becomes 1 and the distance is 2.
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Douglas-Peucker on the open run points[first..last], keeping both ends.
void simplify(const std::vector<Vec2>& points, size_t first, size_t last, float epsilon, std::vector<bool>* keep) {
    // An explicit stack: outlines can have many thousands of points.
    std::vector<std::pair<size_t, size_t>> work{{first, last}};
    while (!work.empty()) {
        auto [a, b] = work.back();
        work.pop_back();
        double worst = -1.0;
        size_t at = a;
        for (size_t i = a + 1; i < b; ++i) {
            double d = distanceToSegment(points[i], points[a], points[b]);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        // The worst point is kept and both halves are examined again. A run whose worst point lies
        // within epsilon gets no mark, so its inner points are dropped; at still equals a when
        // there are none.
        if (at != a && worst > epsilon) {
            (*keep)[at] = true;
            work.emplace_back(a, at);
            work.emplace_back(at, b);
        }
    }
}

bool segmentsCross(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    // Strict signs: segments that merely touch or lie on one line do not count as crossing.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// True when no two edges that do not share a corner cross.
bool isSimple(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            // The last edge ends at corner 0, where the first begins, so the two are neighbours
            // like i and i + 1.
            if (i == 0 && j == n - 1) continue;
            if (segmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    return true;
}

bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    // Needs a counter-clockwise triangle. A point on the border counts as inside and so blocks the
    // ear in earClip.
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping of a simple polygon, counter-clockwise; gives index triples into p.
std::vector<unsigned short> earClip(const std::vector<Vec2>& p) {
    std::vector<unsigned short> out;
    std::vector<size_t> ring(p.size());
    for (size_t i = 0; i < p.size(); ++i) ring[i] = i;
    size_t guard = 0;
    // Each ear takes one corner away, so n corners give at most n - 2 triangles. guard counts
    // corner tests and bounds the loop.
    while (ring.size() > 3 && guard < p.size() * p.size() + 16) {
        bool clipped = false;
        for (size_t k = 0; k < ring.size(); ++k) {
            const size_t ia = ring[(k + ring.size() - 1) % ring.size()], ib = ring[k], ic = ring[(k + 1) % ring.size()];
            ++guard;
            if (cross(p[ia], p[ib], p[ic]) <= 0) continue;  // reflex or flat: no ear
            bool empty = true;
            for (size_t other : ring) {
                if (other == ia || other == ib || other == ic) continue;
                if (insideTriangle(p[other], p[ia], p[ib], p[ic])) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            // The ring holds indices into p, so triples stay valid when corners are erased. The
            // casts fit because triangulate refuses longer point lists.
            out.insert(out.end(), {static_cast<unsigned short>(ia), static_cast<unsigned short>(ib),
                                   static_cast<unsigned short>(ic)});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
            break;
        }
        // Only flat corners left: drop one (it adds no area).
        if (!clipped) {
            size_t flat = 0;
            for (size_t k = 0; k < ring.size(); ++k) {
                const size_t ia = ring[(k + ring.size() - 1) % ring.size()], ib = ring[k],
                             ic = ring[(k + 1) % ring.size()];
                if (std::fabs(cross(p[ia], p[ib], p[ic])) < 1e-9) {
                    flat = k;
                    break;
                }
            }
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(flat));
        }
    }
    if (ring.size() == 3 && cross(p[ring[0]], p[ring[1]], p[ring[2]]) > 0)
        out.insert(out.end(), {static_cast<unsigned short>(ring[0]), static_cast<unsigned short>(ring[1]),
                               static_cast<unsigned short>(ring[2])});
    return out;
}

}  // namespace

// The reference from new is either kept until the destructor or released here. After a failed load
// the size stays 0 and _image null, so trace finds no outline and triangulate makes no triangles.
AutoPolygon::AutoPolygon(const std::string& filename) : _filename(filename) {
    auto* image = new Image();
    if (!filename.empty() && image->initWithImageFile(filename)) {
        _image = image;
        _width = image->getWidth();
        _height = image->getHeight();
    } else {
        if (filename.empty()) log("AutoPolygon: no image file");
        image->release();
    }
}

AutoPolygon::~AutoPolygon() {
    if (_image) _image->release();
}

unsigned char AutoPolygon::alphaAt(int x, int y) const {
    unsigned char rgba[4] = {0, 0, 0, 0};
    if (!_image || !_image->getPixel(x, y, rgba)) return 0;
    return rgba[3];
}

Rect AutoPolygon::clampRect(const Rect& rect) const {
    if (rect == Rect::ZERO) return Rect(0, 0, static_cast<float>(_width), static_cast<float>(_height));
    // Rounds outward so that partly covered pixels are included: x 1.2 with width 3.5 spans 1 to
    // ceil(4.7) = 5, which is 4 pixels.
    const float x0 = std::max(0.0f, std::floor(rect.origin.x)), y0 = std::max(0.0f, std::floor(rect.origin.y));
    const float x1 = std::min(static_cast<float>(_width), std::ceil(rect.origin.x + rect.size.width));
    const float y1 = std::min(static_cast<float>(_height), std::ceil(rect.origin.y + rect.size.height));
    if (!(x1 > x0) || !(y1 > y0)) return Rect::ZERO;
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

std::vector<Vec2> AutoPolygon::trace(const Rect& area, float threshold) const {
    std::vector<Vec2> outline;
    const Rect r = clampRect(area);
    if (!_image || r.size.width <= 0 || r.size.height <= 0) return outline;
    if (!std::isfinite(threshold)) threshold = 0.0f;
    // The fraction is cut off and alpha must exceed the limit: a threshold of 0.05 gives 12, so 13
    // is the lowest opaque alpha. A threshold of 1 leaves nothing opaque.
    const int limit = static_cast<int>(std::max(0.0f, std::min(1.0f, threshold)) * 255.0f);
    const int rx = static_cast<int>(r.origin.x), ry = static_cast<int>(r.origin.y);
    const int w = static_cast<int>(r.size.width), h = static_cast<int>(r.size.height);
    std::vector<unsigned char> solid(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) solid[static_cast<size_t>(y) * w + x] = alphaAt(rx + x, ry + y) > limit;
    // Coordinates count from the rectangle's corner. Everything outside reads as clear, so the
    // outline also closes along the rectangle's border.
    auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && solid[static_cast<size_t>(y) * w + x]; };
    int sx = -1, sy = -1;
    // The scan goes row by row, so the pixels above and to the left of the hit are clear. Its top
    // edge therefore lies on the outer outline and can be walked to the right.
    for (int y = 0; y < h && sx < 0; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y)) {
                sx = x;
                sy = y;
                break;
            }
    if (sx < 0) return outline;
    // Follows the pixel edges with the opaque pixels on the right (y down): clockwise on the image.
    // Directions: 0 right, 1 down, 2 left, 3 up.
    static const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
    int x = sx, y = sy, dir = 0;
    // A corner can be left in four directions, so this covers every possible state of the walk.
    const size_t maxSteps = 4 * (static_cast<size_t>(w) + 1) * (static_cast<size_t>(h) + 1);
    for (size_t step = 0; step < maxSteps; ++step) {
        x += dx[dir];
        y += dy[dir];
        // The pixels ahead of the corner (x, y), on the left and on the right of the way.
        int lx, ly, qx, qy;
        switch (dir) {
        case 0:
            lx = x, ly = y - 1, qx = x, qy = y;
            break;
        case 1:
            lx = x, ly = y, qx = x - 1, qy = y;
            break;
        case 2:
            lx = x - 1, ly = y, qx = x - 1, qy = y - 1;
            break;
        default:
            lx = x - 1, ly = y - 1, qx = x, qy = y - 1;
            break;
        }
        // Turning left is tried first, which joins pixels that meet only at a corner. Otherwise
        // the walk goes straight along an opaque pixel or turns right around it. A lone pixel at
        // (0,0) records (1,0), (1,1), (0,1), (0,0).
        int next = at(lx, ly) ? (dir + 3) % 4 : at(qx, qy) ? dir : (dir + 1) % 4;
        // Only turns are recorded, so a straight edge of any length costs two points.
        if (next != dir) outline.emplace_back(static_cast<float>(rx + x), static_cast<float>(ry + y));
        dir = next;
        if (x == sx && y == sy && dir == 0) break;
    }
    // Start with the start corner.
    if (!outline.empty()) std::rotate(outline.begin(), outline.end() - 1, outline.end());
    return outline;
}

std::vector<Vec2> AutoPolygon::reduce(const std::vector<Vec2>& points, const Rect&, float epsilon) const {
    if (points.size() < 4) return points;
    if (!std::isfinite(epsilon) || epsilon < 0.0f) epsilon = 0.0f;
    // A closed outline: split at the corner farthest from the first one.
    size_t far = 0;
    double best = -1.0;
    for (size_t i = 1; i < points.size(); ++i) {
        double d = std::hypot(points[i].x - points[0].x, points[i].y - points[0].y);
        if (d > best) {
            best = d;
            far = i;
        }
    }
    // Repeating the first point lets the second run end where the first began. The output loop
    // leaves this copy out again.
    std::vector<Vec2> ring(points);
    ring.push_back(points[0]);
    std::vector<bool> keep(ring.size(), false);
    keep[0] = keep[far] = keep[ring.size() - 1] = true;
    simplify(ring, 0, far, epsilon, &keep);
    simplify(ring, far, ring.size() - 1, epsilon, &keep);
    std::vector<Vec2> out;
    for (size_t i = 0; i + 1 < ring.size(); ++i)
        if (keep[i]) out.push_back(ring[i]);
    // Too coarse to stay a polygon: keep the outline.
    if (out.size() < 3 || !isSimple(out)) return points;
    return out;
}

std::vector<Vec2> AutoPolygon::expand(const std::vector<Vec2>& points, const Rect& area, float epsilon) const {
    if (points.size() < 3 || !std::isfinite(epsilon) || epsilon <= 0.0f) return points;
    const Rect r = clampRect(area);
    const double orientation = signedArea(points) > 0 ? 1.0 : -1.0;
    const size_t n = points.size();
    std::vector<Vec2> out(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2& prev = points[(i + n - 1) % n];
        const Vec2& cur = points[i];
        const Vec2& next = points[(i + 1) % n];
        // Outward normals of the two edges: for an outline of positive area (y down: clockwise on
        // the image, the opaque side on the right of the way) outward is (ey, -ex).
        auto normal = [&](const Vec2& a, const Vec2& b) {
            double ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
            if (len == 0.0) return std::pair<double, double>(0.0, 0.0);
            // The orientation factor makes either winding work. The top edge of a traced square
            // runs along (1,0), so its normal is (0,-1), up on the image.
            return std::pair<double, double>(orientation * ey / len, -orientation * ex / len);
        };
        auto [n1x, n1y] = normal(prev, cur);
        auto [n2x, n2y] = normal(cur, next);
        double mx = n1x + n2x, my = n1y + n2y;
        const double ml = std::hypot(mx, my);
        double px = cur.x, py = cur.y;
        // Where the outline doubles back, the two normals cancel and give no direction, so the
        // corner is not moved.
        if (ml > 1e-9) {
            mx /= ml;
            my /= ml;
            // The miter reaches epsilon from both edges; sharp corners are capped at twice that.
            const double cosHalf = mx * n1x + my * n1y;
            // At a right angle cosHalf is about 0.707, so an epsilon of 2 moves the corner 2.83,
            // which is 2 along each axis. The cap sets in at 0.5, where both formulas give twice
            // epsilon.
            const double len = cosHalf > 0.5 ? epsilon / cosHalf : 2.0 * epsilon;
            px += mx * len;
            py += my * len;
        }
        px = std::max<double>(r.origin.x, std::min<double>(r.origin.x + r.size.width, px));
        py = std::max<double>(r.origin.y, std::min<double>(r.origin.y + r.size.height, py));
        out[i] = Vec2(static_cast<float>(px), static_cast<float>(py));
    }
    return isSimple(out) ? out : points;
}

PolygonInfo AutoPolygon::triangulate(const std::vector<Vec2>& points, const Rect& area) const {
    PolygonInfo info;
    const Rect r = clampRect(area);
    info.rect = r;
    info.filename = _filename;
    // Indices are 16-bit, which limits the number of points. The info returned here still carries
    // the rectangle and file name.
    if (points.size() < 3 || points.size() > std::numeric_limits<unsigned short>::max() || _width <= 0 || _height <= 0)
        return info;
    // Mesh space: points of the rectangle, y up; counter-clockwise there.
    std::vector<Vec2> mesh(points.size());
    // In a rectangle with y 10 and height 20, image y 10 becomes 20 and image y 30 becomes 0.
    for (size_t i = 0; i < points.size(); ++i)
        mesh[i] = Vec2(points[i].x - r.origin.x, r.origin.y + r.size.height - points[i].y);
    std::vector<Vec2> image(points);
    // The flip makes a traced outline clockwise, but earClip finds ears only counter-clockwise.
    // Both lists are reversed together so that index i names the same corner in each.
    if (signedArea(mesh) < 0) {
        std::reverse(mesh.begin(), mesh.end());
        std::reverse(image.begin(), image.end());
    }
    std::vector<unsigned short> indices = earClip(mesh);
    std::vector<V3F_C4B_T2F> vertices(mesh.size());
    for (size_t i = 0; i < mesh.size(); ++i) {
        vertices[i].vertices = Vec3(mesh[i].x, mesh[i].y, 0.0f);
        vertices[i].colors = Color4B(255, 255, 255, 255);
        // Divides by the size of the whole image, not the rectangle, and uses the unflipped y, so
        // v grows downward from the top row.
        vertices[i].texCoords = Tex2F(image[i].x / _width, image[i].y / _height);
    }
    info.setTriangles(vertices, indices);
    return info;
}

PolygonInfo AutoPolygon::generateTriangles(const Rect& rect, float epsilon, float threshold) const {
    const Rect r = clampRect(rect);
    std::vector<Vec2> outline = trace(r, threshold);
    if (outline.size() < 3) {
        PolygonInfo empty;
        empty.rect = r;
        empty.filename = _filename;
        return empty;
    }
    std::vector<Vec2> reduced = reduce(outline, r, epsilon);
    // Growing a simplified outline by epsilon keeps every opaque pixel that the simplification cut.
    std::vector<Vec2> grown = reduced.size() < outline.size() ? expand(reduced, r, epsilon) : reduced;
    return triangulate(grown, r);
}

PolygonInfo AutoPolygon::generatePolygon(const std::string& filename, const Rect& rect, float epsilon,
                                         float threshold) {
    // The image is loaded for this one call and released with ap; for several rectangles of one
    // file, keep an AutoPolygon instead.
    AutoPolygon ap(filename);
    return ap.generateTriangles(rect, epsilon, threshold);
}

}  // namespace engine
