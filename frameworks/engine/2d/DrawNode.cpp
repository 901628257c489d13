#include "2d/DrawNode.h"

#include <cmath>

#include "2d/ActionCatmullRom.h"
#include "base/Log.h"

namespace engine {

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

void DrawNode::drawPoints(const Vec2* position, unsigned int n, float pointSize, const Color4F& color) {
    if (!position) {
        log("DrawNode::drawPoints: no points");
        return;
    }
    add(Primitive::Kind::POINTS, std::vector<Vec2>(position, position + n), color, pointSize);
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    add(Primitive::Kind::LINE, {origin, destination}, color, _lineWidth);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    drawRect(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

void DrawNode::drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color) {
    add(Primitive::Kind::RECT, {p1, p2, p3, p4}, color, _lineWidth);
}

void DrawNode::drawPoly(const Vec2* poli, unsigned int n, bool closePolygon, const Color4F& color) {
    if (!poli) {
        log("DrawNode::drawPoly: no points");
        return;
    }
    std::vector<Vec2> pts(poli, poli + n);
    if (closePolygon && n > 0) pts.push_back(poli[0]);
    add(Primitive::Kind::POLYGON, std::move(pts), color, _lineWidth);
}

namespace {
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
    if (drawLineToCenter) pts.push_back(center);
    add(Primitive::Kind::CIRCLE, std::move(pts), color, radius);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                          const Color4F& color) {
    drawCircle(center, radius, angle, segments, drawLineToCenter, 1.0f, 1.0f, color);
}

void DrawNode::drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments,
                              const Color4F& color) {
    std::vector<Vec2> pts;
    float t = 0.0f;
    for (unsigned int i = 0; i < segments; ++i) {
        pts.emplace_back(std::pow(1 - t, 2) * origin.x + 2.0f * (1 - t) * t * control.x + t * t * destination.x,
                         std::pow(1 - t, 2) * origin.y + 2.0f * (1 - t) * t * control.y + t * t * destination.y);
        t += segments ? 1.0f / segments : 1.0f;
    }
    pts.push_back(destination);
    add(Primitive::Kind::QUAD_BEZIER, std::move(pts), color, _lineWidth);
}

void DrawNode::drawCubicBezier(const Vec2& origin, const Vec2& c1, const Vec2& c2, const Vec2& destination,
                               unsigned int segments, const Color4F& color) {
    std::vector<Vec2> pts;
    float t = 0.0f;
    for (unsigned int i = 0; i < segments; ++i) {
        float a = std::pow(1 - t, 3), b = 3.0f * std::pow(1 - t, 2) * t, c = 3.0f * (1 - t) * t * t, d = t * t * t;
        pts.emplace_back(a * origin.x + b * c1.x + c * c2.x + d * destination.x,
                         a * origin.y + b * c1.y + c * c2.y + d * destination.y);
        t += segments ? 1.0f / segments : 1.0f;
    }
    pts.push_back(destination);
    add(Primitive::Kind::CUBIC_BEZIER, std::move(pts), color, _lineWidth);
}

void DrawNode::drawCardinalSpline(PointArray* config, float tension, unsigned int segments, const Color4F& color) {
    if (!config || config->count() == 0 || segments == 0) {
        log("DrawNode::drawCardinalSpline: no control points or no segments");
        return;
    }
    std::vector<Vec2> pts;
    ssize_t p;
    float lt;
    float deltaT = config->count() > 1 ? 1.0f / (config->count() - 1) : 1.0f;
    for (unsigned int i = 0; i < segments + 1; ++i) {
        float dt = static_cast<float>(i) / segments;
        if (dt == 1) {
            p = config->count() - 1;
            lt = 1;
        } else {
            p = static_cast<ssize_t>(dt / deltaT);
            lt = (dt - deltaT * static_cast<float>(p)) / deltaT;
        }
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

}  // namespace engine
