#pragma once
#include <vector>

#include "2d/Node.h"
#include "base/Types.h"

namespace engine {
class PointArray;

// A node that draws primitives. It keeps the primitives it was given, in order, and queues them as
// untextured triangles when it is drawn: lines, outlines and curves are bands of the line width
// (of the primitive's own width where it has one), points squares of their size, segments bands
// with round ends, dots, solid circles and polygons filled (polygons as convex fans). Colours are
// taken with the node's displayed opacity, premultiplied for a premultiplied blend function.
class DrawNode : public Node {
public:
    static constexpr float DEFAULT_LINE_WIDTH = 2.0f;

    // What one draw call added.
    struct Primitive {
        enum class Kind {
            POINT,
            POINTS,
            LINE,
            RECT,
            POLYGON,
            CIRCLE,
            QUAD_BEZIER,
            CUBIC_BEZIER,
            CARDINAL_SPLINE,
            DOT,
            SEGMENT,
            TRIANGLE
        };
        Kind kind;
        std::vector<Vec2> points;
        Color4F color;
        Color4F fillColor;
        float size = 0.0f;  // point size, radius or border width
        bool filled = false;
    };

    static DrawNode* create(float defaultLineWidth = DEFAULT_LINE_WIDTH);
    explicit DrawNode(float lineWidth = DEFAULT_LINE_WIDTH);
    ~DrawNode() override = default;
    bool init() override { return true; }

    void drawPoint(const Vec2& point, float pointSize, const Color4F& color);
    void drawPoints(const Vec2* position, unsigned int numberOfPoints, const Color4F& color);
    void drawPoints(const Vec2* position, unsigned int numberOfPoints, float pointSize, const Color4F& color);
    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color);
    void drawPoly(const Vec2* poli, unsigned int numberOfPoints, bool closePolygon, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    float scaleX, float scaleY, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments,
                        const Color4F& color);
    void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                         unsigned int segments, const Color4F& color);
    void drawCardinalSpline(PointArray* config, float tension, unsigned int segments, const Color4F& color);
    void drawCatmullRom(PointArray* points, unsigned int segments, const Color4F& color);
    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidPoly(const Vec2* poli, unsigned int numberOfPoints, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                         float scaleY, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);

    void clear() { _primitives.clear(); }
    const std::vector<Primitive>& getPrimitives() const { return _primitives; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    void setLineWidth(float lineWidth) { _lineWidth = lineWidth; }
    float getLineWidth() { return _lineWidth; }
    void setIsolated(bool isolated) { _isolated = isolated; }
    bool isIsolated() const { return _isolated; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // The triangles draw() queues (vertices in the node's space; indices into them).
    void getTriangles(std::vector<V3F_C4B_T2F>* vertices, std::vector<uint32_t>* indices) const;

    virtual void onDraw(const Mat4& transform, uint32_t flags) {}
    virtual void onDrawGLLine(const Mat4& transform, uint32_t flags) {}
    virtual void onDrawGLPoint(const Mat4& transform, uint32_t flags) {}

private:
    void add(Primitive::Kind kind, std::vector<Vec2> points, const Color4F& color, float size = 0.0f,
             bool filled = false, const Color4F& fill = Color4F());

    std::vector<Primitive> _primitives;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    float _lineWidth = DEFAULT_LINE_WIDTH;
    float _defaultLineWidth = DEFAULT_LINE_WIDTH;
    bool _isolated = false;
};

}  // namespace engine
