/*
 * Draws a fading ribbon along the path of a moving position. setPosition() only records where the
 * head is; update() ages the stored points, drops the faded ones and adds the head once it has
 * moved far enough. The points run from oldest to newest, and draw() has getTriangles() turn them
 * into a strip afresh each time. Nothing is stored until a position has been set.
 */
#include "2d/MotionStreak.h"

#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "base/Log.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace engine {

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& path) {
    ENGINE_CREATE_WITH(MotionStreak, initWithFade(fade, minSeg, stroke, color, path))
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    ENGINE_CREATE_WITH(MotionStreak, initWithFade(fade, minSeg, stroke, color, texture))
}

MotionStreak::~MotionStreak() {
    // Balances the retain in setTexture().
    if (_texture) _texture->release();
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, const std::string& path) {
    if (path.empty()) {
        log("MotionStreak: the texture path is empty");
        return false;
    }
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(path);
    if (!texture) return false;
    return initWithFade(fade, minSeg, stroke, color, texture);
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    // The negated test refuses NaN as well as zero and negative times, which would spoil the
    // division for the fade rate.
    if (!(fade > 0.0f)) {
        log("MotionStreak: the fade time must be positive");
        return false;
    }
    if (std::isnan(minSeg) || std::isnan(stroke)) {
        log("MotionStreak: the segment and stroke must be numbers");
        return false;
    }
    // 60 points a second of fading, within the most a streak keeps.
    const double points = static_cast<double>(fade) * 60.0 + 2.0;
    if (points > MAX_POINTS) log("MotionStreak: fade time %g clamped to %u points", fade, MAX_POINTS);
    // Named explicitly because this class's own setPosition() moves only the head. The node stays
    // at the origin, so stored points can serve directly as vertex positions.
    Node::setPosition(Vec2());
    setAnchorPoint(Vec2());
    _ignoreAnchorPointForPosition = true;
    _startingPositionInitialized = false;
    _positionR = Vec2();
    _fastMode = true;
    // A value of -1 asks for a fifth of the stroke: a stroke of 20 gives a spacing of 4, kept as
    // 16.
    _minSeg = (minSeg == -1.0f) ? stroke / 5.0f : minSeg;
    // Kept squared so that update() can compare squared lengths without a square root.
    _minSeg *= _minSeg;
    _stroke = std::fabs(stroke);
    // State lost per second: a fade of 2 seconds gives 0.5.
    _fadeDelta = 1.0f / fade;
    // The limit is tested on the double first, since casting a value too large for unsigned int is
    // undefined. A fade of 0.5 gives 32 points.
    _maxPoints = points > MAX_POINTS ? MAX_POINTS : static_cast<unsigned int>(points);
    _points.clear();
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setTexture(texture);
    setColor(color);
    return true;
}

void MotionStreak::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    // The streak holds its own reference to the texture; null is allowed and only drops the old
    // one.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

void MotionStreak::setPosition(const Vec2& position) {
    _startingPositionInitialized = true;
    _positionR = position;
}

void MotionStreak::tintWithColor(const Color3B& colors) { setColor(colors); }

// The head position is kept, so the next update starts a new trail there.
void MotionStreak::reset() { _points.clear(); }

void MotionStreak::onEnter() {
    Node::onEnter();
    // Without this, update() would not be called each frame and the trail would neither grow nor
    // fade.
    scheduleUpdate();
}

void MotionStreak::update(float delta) {
    Node::update(delta);
    if (!_startingPositionInitialized) return;
    // With a 2 second fade, a step of 0.1 seconds takes 0.05 off each point's state, which starts
    // at 1.
    float fade = delta * _fadeDelta;
    for (auto it = _points.begin(); it != _points.end();) {
        it->state -= fade;
        if (it->state <= 0.0f)
            it = _points.erase(it);
        else
            ++it;
    }
    // Checked after the ageing, so a trail that has faded out starts again at the head even if it
    // has not moved.
    bool append = _points.empty();
    if (!append) {
        Vec2 d = _points.back().position - _positionR;
        append = d.lengthSquared() >= _minSeg;
    }
    if (append && _maxPoints > 0) {
        // At the limit the oldest point, at the front, makes room for the new one.
        if (_points.size() >= _maxPoints) _points.erase(_points.begin());
        _points.push_back({_positionR, 1.0f});
    }
}

}  // namespace engine

namespace engine {

void MotionStreak::getTriangles(std::vector<V3F_C4B_T2F>* vertices, std::vector<uint32_t>* indices) const {
    vertices->clear();
    indices->clear();
    const size_t n = _points.size();
    // A single point has no direction, so there is no strip to build.
    if (n < 2) return;
    const float half = _stroke / 2.0f;
    const Color3B& c = _displayedColor;
    for (size_t i = 0; i < n; ++i) {
        // Across the strip: perpendicular to the segment through this point.
        const Vec2& p = _points[i].position;
        // The direction runs from the previous point to the next, which smooths corners; at either
        // end the point itself replaces the missing neighbour.
        const Vec2 a = i > 0 ? _points[i - 1].position : p;
        const Vec2 b = i + 1 < n ? _points[i + 1].position : p;
        Vec2 d = b - a;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Neighbours at the same place give no direction, so a fixed normal avoids dividing by
        // zero.
        Vec2 normal = len > 0.0f ? Vec2(-d.y / len, d.x / len) : Vec2(0.0f, 1.0f);
        // The point's state scales the node's opacity: a state of 0.5 at opacity 255 gives 127.5,
        // rounded to 128.
        const uint8_t alpha =
            static_cast<uint8_t>(std::lround(std::max(0.0f, std::min(1.0f, _points[i].state)) * _displayedOpacity));
        // Runs from 0 at the oldest point to 1 at the newest, stretching the texture once along
        // the trail. The early return ensures that n - 1 is not zero.
        const float v = static_cast<float>(i) / static_cast<float>(n - 1);
        V3F_C4B_T2F left, right;
        left.vertices = Vec3(p.x + normal.x * half, p.y + normal.y * half, 0.0f);
        right.vertices = Vec3(p.x - normal.x * half, p.y - normal.y * half, 0.0f);
        left.colors = right.colors = Color4B(c.r, c.g, c.b, alpha);
        left.texCoords = Tex2F(0.0f, v);
        right.texCoords = Tex2F(1.0f, v);
        vertices->push_back(left);
        vertices->push_back(right);
    }
    for (uint32_t i = 0; i + 1 < n; ++i) {
        // Point i owns vertices 2i and 2i + 1, so each pair of neighbours forms two triangles: the
        // first uses 0, 1, 2 and 1, 3, 2.
        const uint32_t k = 2 * i;
        for (uint32_t j : {k, k + 1, k + 2, k + 1, k + 3, k + 2}) indices->push_back(j);
    }
}

void MotionStreak::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) return;
    std::vector<V3F_C4B_T2F> vertices;
    std::vector<uint32_t> indices;
    getTriangles(&vertices, &indices);
    // Fewer than two points give no triangles, and nothing is sent to the renderer.
    if (indices.empty()) return;
    DrawState state;
    state.texture = _texture;
    state.blend = _blendFunc;
    renderer->addTriangles(state, transform, vertices.data(), vertices.size(), indices.data(), indices.size(),
                           _globalZOrder);
}

}  // namespace engine
