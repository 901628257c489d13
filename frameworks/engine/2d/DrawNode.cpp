/*
 * Records drawing requests as primitives and turns them into coloured triangles when the node is
 * drawn. The draw methods append to _primitives through add, directly or by way of another draw
 * method, and render nothing themselves. On draw, getTriangles walks that list in order, picks a
 * shape for each kind and lets a Mesh write vertices and indices, which then go to the renderer in
 * one batch. Geometry is rebuilt on each draw, so the node's current opacity and blend function
 * apply to shapes recorded earlier. Points stay in the node's own space; the transform is passed
 * to the renderer separately.
 */
#include "2d/DrawNode.h"

#include <cmath>

#include "2d/ActionCatmullRom.h"
#include "base/Log.h"
#include "renderer/Renderer.h"

namespace engine {

// Returns null when init fails. Otherwise the node is already in the autorelease pool, so a caller
// that wants to keep it must retain it or hand it to an owner that does.
DrawNode* DrawNode::create(float defaultLineWidth) {
    DrawNode* node = new DrawNode(defaultLineWidth);
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

DrawNode::DrawNode(float lineWidth) : _lineWidth(lineWidth), _defaultLineWidth(lineWidth) {}

// The meaning of size depends on the kind: the side of the square for points, the line width for
// lines, curves, rectangles and open polygons, the radius for circles, dots and segments, and the
// border's half width for filled polygons. getTriangles has to read it the same way, so change
// both together.
void DrawNode::add(Primitive::Kind kind, std::vector<Vec2> points, const Color4F& color, float size, bool filled,
                   const Color4F& fill) {
    Primitive p;
    p.kind = kind;
    p.points = std::move(points);
    p.color = color;
    p.size = size;
    p.filled = filled;
    p.fillColor = fill;
    _primitives.push_back(std::move(p));
}

void DrawNode::drawPoint(const Vec2& point, float pointSize, const Color4F& color) {
    add(Primitive::Kind::POINT, {point}, color, pointSize);
}

void DrawNode::drawPoints(const Vec2* position, unsigned int n, const Color4F& color) {
    drawPoints(position, n, 1.0f, color);
}

// Copies the n points, so the caller's array need not outlive the call. It must hold at least n
// entries, as only a null pointer is checked.
void DrawNode::drawPoints(const Vec2* position, unsigned int n, float pointSize, const Color4F& color) {
    if (!position) {
        log("DrawNode::drawPoints: no points");
        return;
    }
    add(Primitive::Kind::POINTS, std::vector<Vec2>(position, position + n), color, pointSize);
}

// The line width is captured here, so a later change of _lineWidth leaves lines already recorded
// as they are.
void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    add(Primitive::Kind::LINE, {origin, destination}, color, _lineWidth);
}

// Takes two opposite corners and derives the others: (0,0) and (10,5) give (0,0), (10,0), (10,5),
// (0,5), in order around the edge.
void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    drawRect(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

// Stores just the four corners; the closing edge is added by closed() when the triangles are
// built.
void DrawNode::drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color) {
    add(Primitive::Kind::RECT, {p1, p2, p3, p4}, color, _lineWidth);
}

void DrawNode::drawPoly(const Vec2* poli, unsigned int n, bool closePolygon, const Color4F& color) {
    if (!poli) {
        log("DrawNode::drawPoly: no points");
        return;
    }
    std::vector<Vec2> pts(poli, poli + n);
    // An open polygon is drawn as a plain polyline, so closing it means repeating the first point
    // here. The test on n keeps poli[0] from being read when there are no points.
    if (closePolygon && n > 0) pts.push_back(poli[0]);
    add(Primitive::Kind::POLYGON, std::move(pts), color, _lineWidth);
}

namespace {
// Gives segments + 1 points, the last falling back on the first so that a polyline closes: 4
// segments give 5 points, a quarter turn apart. Scaling comes after the angle is applied, so an
// ellipse keeps its axes along x and y and the angle only moves the starting point.
std::vector<Vec2> circlePoints(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                               float scaleY) {
    std::vector<Vec2> pts;
    if (segments == 0) return pts;
    const float coef = 2.0f * 3.14159265358979f / segments;
    for (unsigned int i = 0; i <= segments; ++i) {
        float rads = i * coef;
        float j = radius * std::cos(rads + angle) * scaleX + center.x;
        float k = radius * std::sin(rads + angle) * scaleY + center.y;
        pts.emplace_back(j, k);
    }
    return pts;
}
}  // namespace

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                          float scaleX, float scaleY, const Color4F& color) {
    std::vector<Vec2> pts = circlePoints(center, radius, angle, segments, scaleX, scaleY);
    // Added after the closing point, so the last stretch of the polyline runs from the starting
    // point of the outline to the centre.
    if (drawLineToCenter) pts.push_back(center);
    add(Primitive::Kind::CIRCLE, std::move(pts), color, radius);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                          const Color4F& color) {
    drawCircle(center, radius, angle, segments, drawLineToCenter, 1.0f, 1.0f, color);
}

// Samples the curve at t = 0, 1/segments and so on, weighting the points by (1-t)^2, 2(1-t)t and
// t^2; at t = 0.5 that is 0.25, 0.5 and 0.25. With zero segments only the destination is stored,
// which draws nothing.
void DrawNode::drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments,
                              const Color4F& color) {
    std::vector<Vec2> pts;
    float t = 0.0f;
    for (unsigned int i = 0; i < segments; ++i) {
        pts.emplace_back(std::pow(1 - t, 2) * origin.x + 2.0f * (1 - t) * t * control.x + t * t * destination.x,
                         std::pow(1 - t, 2) * origin.y + 2.0f * (1 - t) * t * control.y + t * t * destination.y);
        t += segments ? 1.0f / segments : 1.0f;
    }
    // The end is stored exactly instead of being computed, because t is a running sum and may miss
    // 1 by a rounding error.
    pts.push_back(destination);
    add(Primitive::Kind::QUAD_BEZIER, std::move(pts), color, _lineWidth);
}

void DrawNode::drawCubicBezier(const Vec2& origin, const Vec2& c1, const Vec2& c2, const Vec2& destination,
                               unsigned int segments, const Color4F& color) {
    std::vector<Vec2> pts;
    float t = 0.0f;
    for (unsigned int i = 0; i < segments; ++i) {
        // The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
        float a = std::pow(1 - t, 3), b = 3.0f * std::pow(1 - t, 2) * t, c = 3.0f * (1 - t) * t * t, d = t * t * t;
        pts.emplace_back(a * origin.x + b * c1.x + c * c2.x + d * destination.x,
                         a * origin.y + b * c1.y + c * c2.y + d * destination.y);
        t += segments ? 1.0f / segments : 1.0f;
    }
    pts.push_back(destination);
    add(Primitive::Kind::CUBIC_BEZIER, std::move(pts), color, _lineWidth);
}

// Spreads segments + 1 samples evenly over the whole spline, giving each span between neighbouring
// control points an equal share of the parameter. The early return also guards the division by
// segments below.
void DrawNode::drawCardinalSpline(PointArray* config, float tension, unsigned int segments, const Color4F& color) {
    if (!config || config->count() == 0 || segments == 0) {
        log("DrawNode::drawCardinalSpline: no control points or no segments");
        return;
    }
    std::vector<Vec2> pts;
    ssize_t p;
    float lt;
    // The share of one span; a single control point would otherwise divide by zero.
    float deltaT = config->count() > 1 ? 1.0f / (config->count() - 1) : 1.0f;
    for (unsigned int i = 0; i < segments + 1; ++i) {
        float dt = static_cast<float>(i) / segments;
        if (dt == 1) {
            p = config->count() - 1;
            lt = 1;
        } else {
            // Splits dt into a span index and a position within that span. With 5 control points
            // deltaT is 0.25, so dt = 0.3 gives p = 1 and lt = 0.2.
            p = static_cast<ssize_t>(dt / deltaT);
            lt = (dt - deltaT * static_cast<float>(p)) / deltaT;
        }
        // The indices run from -1 at the start to count + 1 at the end, so this relies on
        // getControlPointAtIndex accepting values outside the list.
        pts.push_back(ccCardinalSplineAt(config->getControlPointAtIndex(p - 1), config->getControlPointAtIndex(p),
                                         config->getControlPointAtIndex(p + 1), config->getControlPointAtIndex(p + 2),
                                         tension, lt));
    }
    add(Primitive::Kind::CARDINAL_SPLINE, std::move(pts), color, _lineWidth);
}

void DrawNode::drawCatmullRom(PointArray* points, unsigned int segments, const Color4F& color) {
    drawCardinalSpline(points, 0.5f, segments, color);
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    add(Primitive::Kind::DOT, {pos}, color, radius, true, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    Vec2 verts[] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawSolidPoly(verts, 4, color);
}

// A border width of zero makes getTriangles skip the border, so the empty border colour is not
// drawn.
void DrawNode::drawSolidPoly(const Vec2* poli, unsigned int n, const Color4F& color) {
    drawPolygon(poli, static_cast<int>(n), color, 0.0f, Color4F());
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                               float scaleY, const Color4F& color) {
    add(Primitive::Kind::CIRCLE, circlePoints(center, radius, angle, segments, scaleX, scaleY), color, radius, true,
        color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1.0f, 1.0f, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    add(Primitive::Kind::SEGMENT, {from, to}, color, radius);
}

// The border colour goes into the primitive's main colour and the fill into fillColor. A count of
// zero is accepted and draws nothing. The fill is a fan from the first vertex, so it matches the
// outline only for shapes such as convex ones, where that fan stays inside.
void DrawNode::drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!verts || count < 0) {
        log("DrawNode::drawPolygon: invalid vertices");
        return;
    }
    add(Primitive::Kind::POLYGON, std::vector<Vec2>(verts, verts + count), borderColor, borderWidth, true, fillColor);
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    add(Primitive::Kind::TRIANGLE, {p1, p2, p3}, color, 0.0f, true, color);
}

// ---- drawing --------------------------------------------------------------------------------

namespace {

constexpr float kTurn = 6.28318530717959f;

// Limits a colour channel to 0..1, so that the conversion to a byte in vertexColour cannot
// overflow.
float unit(float v) {
    if (!(v > 0.0f)) return 0.0f;  // NaN too
    return v > 1.0f ? 1.0f : v;
}

// A primitive's colour as its vertices carry it.
Color4B vertexColour(const Color4F& c, uint8_t opacity, bool premultiplied) {
    // Opacity scales the alpha first, and premultiplying then uses the result. For (1, 0.5, 0,
    // 0.5) at opacity 255, premultiplied, the bytes are 128, 64, 0, 128.
    const float a = unit(c.a) * static_cast<float>(opacity) / 255.0f;
    float r = unit(c.r), g = unit(c.g), b = unit(c.b);
    if (premultiplied) {
        r *= a;
        g *= a;
        b *= a;
    }
    auto byte = [](float v) { return static_cast<GLubyte>(std::lround(v * 255.0f)); };
    return Color4B(byte(r), byte(g), byte(b), byte(a));
}

// Triangles in the node's space.
class Mesh {
public:
    Mesh(std::vector<V3F_C4B_T2F>* vertices, std::vector<uint32_t>* indices) : _v(vertices), _i(indices) {}

    // The returned index counts what the vector already held, so a mesh can be appended to earlier
    // content.
    uint32_t vertex(const Vec2& p, const Color4B& c) {
        V3F_C4B_T2F v;
        v.vertices = Vec3(p.x, p.y, 0.0f);
        v.colors = c;
        _v->push_back(v);
        return static_cast<uint32_t>(_v->size() - 1);
    }
    void triangle(uint32_t a, uint32_t b, uint32_t c) {
        _i->push_back(a);
        _i->push_back(b);
        _i->push_back(c);
    }
    // The corners must follow the perimeter, because the two triangles share the diagonal from p0
    // to p2.
    void quad(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4B& c) {
        const uint32_t a = vertex(p0, c), b = vertex(p1, c), d = vertex(p2, c), e = vertex(p3, c);
        triangle(a, b, d);
        triangle(a, d, e);
    }
    // A convex polygon as a fan from its first point.
    void fan(const std::vector<Vec2>& pts, const Color4B& c) {
        // Returns before adding a vertex, so no unused vertices are left behind and pts[1] is
        // known to exist.
        if (pts.size() < 3) return;
        const uint32_t first = vertex(pts[0], c);
        uint32_t previous = vertex(pts[1], c);
        for (size_t k = 2; k < pts.size(); ++k) {
            const uint32_t current = vertex(pts[k], c);
            triangle(first, previous, current);
            previous = current;
        }
    }
    void square(const Vec2& centre, float size, const Color4B& c) {
        const float h = size / 2.0f;
        quad(Vec2(centre.x - h, centre.y - h), Vec2(centre.x + h, centre.y - h), Vec2(centre.x + h, centre.y + h),
             Vec2(centre.x - h, centre.y + h), c);
    }
    // The band of the given width along a to b (nothing for a point).
    void band(const Vec2& a, const Vec2& b, float width, const Color4B& c) {
        const Vec2 d = b - a;
        const float length = d.length();
        if (!(length > 0.0f)) return;
        // Half the width, at right angles to the line. From (0,0) to (10,0) with width 2, n is
        // (0,1) and the band covers y from -1 to 1.
        const Vec2 n(-d.y / length * width / 2.0f, d.x / length * width / 2.0f);
        quad(a + n, b + n, b - n, a - n, c);
    }
    void polyline(const std::vector<Vec2>& pts, float width, const Color4B& c) {
        // Writing k + 1 < size() keeps an empty list from wrapping the unsigned size. Each stretch
        // is its own rectangle, with no join added at corners.
        for (size_t k = 0; k + 1 < pts.size(); ++k) band(pts[k], pts[k + 1], width, c);
    }
    // The arc of a disc from angle `from` over `span` radians, as a fan from its centre.
    void sector(const Vec2& centre, float radius, float from, float span, unsigned steps, const Color4B& c) {
        if (!(radius > 0.0f) || steps == 0) return;
        const uint32_t middle = vertex(centre, c);
        uint32_t previous = vertex(centre + Vec2(std::cos(from), std::sin(from)) * radius, c);
        for (unsigned k = 1; k <= steps; ++k) {
            // Computed from k rather than summed, so rounding errors do not build up and the last
            // step lands on from + span.
            const float t = from + span * static_cast<float>(k) / static_cast<float>(steps);
            const uint32_t current = vertex(centre + Vec2(std::cos(t), std::sin(t)) * radius, c);
            triangle(middle, previous, current);
            previous = current;
        }
    }

private:
    std::vector<V3F_C4B_T2F>* _v;
    std::vector<uint32_t>* _i;
};

std::vector<Vec2> closed(std::vector<Vec2> pts) {
    // Two points are left alone, since closing them would draw the same line twice.
    if (pts.size() > 2) pts.push_back(pts.front());
    return pts;
}

}  // namespace

// Appends to both vectors without clearing them. Triangles follow the order in which the
// primitives were recorded.
void DrawNode::getTriangles(std::vector<V3F_C4B_T2F>* vertices, std::vector<uint32_t>* indices) const {
    if (!vertices || !indices) return;
    Mesh mesh(vertices, indices);
    // Only the source factor is compared. That blend mode does not multiply the source by its
    // alpha, so the vertex colours must already carry it.
    const bool premultiplied = _blendFunc.src == BlendFunc::ALPHA_PREMULTIPLIED.src;
    auto colour = [&](const Color4F& c) { return vertexColour(c, _displayedOpacity, premultiplied); };
    // A drawn line is never thinner than one point.
    auto lineWidth = [](float w) { return w >= 1.0f ? w : 1.0f; };
    for (const Primitive& p : _primitives) {
        const Color4B c = colour(p.color);
        switch (p.kind) {
        case Primitive::Kind::POINT:
        case Primitive::Kind::POINTS:
            for (const Vec2& point : p.points) mesh.square(point, lineWidth(p.size), c);
            break;
        case Primitive::Kind::LINE:
        case Primitive::Kind::QUAD_BEZIER:
        case Primitive::Kind::CUBIC_BEZIER:
        case Primitive::Kind::CARDINAL_SPLINE:
            mesh.polyline(p.points, lineWidth(p.size), c);
            break;
        case Primitive::Kind::RECT:
            mesh.polyline(closed(p.points), lineWidth(p.size), c);
            break;
        case Primitive::Kind::POLYGON:
            if (p.filled) {
                // A solid polygon, then its border centred on its edges.
                mesh.fan(p.points, colour(p.fillColor));
                // The size is the border's reach on each side of the edge, so a border of 3 makes
                // a band 6 wide. The one-point minimum is not applied here.
                if (p.size > 0.0f) mesh.polyline(closed(p.points), 2.0f * p.size, c);
            } else {
                mesh.polyline(p.points, lineWidth(p.size), c);
            }
            break;
        case Primitive::Kind::CIRCLE:
            // Size holds the radius for a circle, so the outline takes its width from the node's
            // current _lineWidth, not from a value stored with the primitive.
            if (p.filled)
                mesh.fan(p.points, colour(p.fillColor));
            else
                mesh.polyline(p.points, lineWidth(_lineWidth), c);
            break;
        case Primitive::Kind::DOT:
            if (!p.points.empty()) mesh.sector(p.points[0], p.size, 0.0f, kTurn, 32, c);
            break;
        case Primitive::Kind::SEGMENT:
            if (p.points.size() == 2) {
                // A band as wide as the segment, with round ends.
                const Vec2 a = p.points[0], b = p.points[1];
                const float along = std::atan2(b.y - a.y, b.x - a.x);
                mesh.band(a, b, 2.0f * p.size, c);
                // Each half disc faces away from the other end: for a segment pointing right, this
                // one sweeps from 90 to 270 degrees and the next from -90 to 90. If both ends
                // coincide, band adds nothing and the two halves form a full disc.
                mesh.sector(a, p.size, along + kTurn / 4.0f, kTurn / 2.0f, 16, c);
                mesh.sector(b, p.size, along - kTurn / 4.0f, kTurn / 2.0f, 16, c);
            }
            break;
        case Primitive::Kind::TRIANGLE:
            mesh.fan(p.points, colour(p.fillColor));
            break;
        }
    }
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer || _primitives.empty()) return;
    std::vector<V3F_C4B_T2F> vertices;
    std::vector<uint32_t> indices;
    getTriangles(&vertices, &indices);
    // Recorded primitives may still yield no triangles, for example a line whose ends are equal.
    if (indices.empty()) return;
    DrawState state;
    state.blend = _blendFunc;
    // The vectors are local, so the pointers passed here are valid only until draw returns.
    renderer->addTriangles(state, transform, vertices.data(), vertices.size(), indices.data(), indices.size(),
                           _globalZOrder);
}

}  // namespace engine
