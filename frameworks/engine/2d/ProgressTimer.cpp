/*
 * Cuts a sprite's quad into the triangles that show a percentage of it, and animates that
 * percentage with two actions. Drawing asks for the triangles; the type picks a fan around the
 * midpoint or up to two rectangles, and their corners are mapped from the unit square onto the
 * sprite's quad. The sprite is not visited here: it lends its geometry, colours, texture and
 * blending, so a timer without one draws nothing. The actions find their timer by a cast at each
 * update and write through the clamping setter.
 */
#include "2d/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "renderer/Renderer.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sp) { ENGINE_CREATE_WITH(ProgressTimer, initWithSprite(sp)) }

ProgressTimer::~ProgressTimer() {
    if (_sprite) _sprite->release();
}

// A null sprite is accepted: the timer then has zero size and draws nothing until setSprite gives
// it one.
bool ProgressTimer::initWithSprite(Sprite* sp) {
    setPercentage(0.0f);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _type = Type::RADIAL;
    _reverseDirection = false;
    setMidpoint(Vec2(0.5f, 0.5f));
    setBarChangeRate(Vec2(1, 1));
    setSprite(sp);
    return true;
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN needs its own test: std::min(100, NaN) yields 100, so the clamp alone would show the
    // whole sprite.
    _percentage = std::isnan(percentage) ? 0.0f : std::max(0.0f, std::min(100.0f, percentage));
}

void ProgressTimer::setType(Type type) {
    // A value cast from an integer can be outside the enumeration, and getTriangles would treat it
    // as a bar.
    if (type != Type::RADIAL && type != Type::BAR) {
        log("ProgressTimer::setType: unknown type %d", static_cast<int>(type));
        return;
    }
    _type = type;
}

V3F_C4B_T2F ProgressTimer::vertexAt(float u, float v) const {
    const V3F_C4B_T2F_Quad& q = _sprite->getQuad();
    auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
    V3F_C4B_T2F out;
    // Bilinear across the quad: bottom edge bl-br, top edge tl-tr.
    out.vertices.x = mix(mix(q.bl.vertices.x, q.br.vertices.x, u), mix(q.tl.vertices.x, q.tr.vertices.x, u), v);
    out.vertices.y = mix(mix(q.bl.vertices.y, q.br.vertices.y, u), mix(q.tl.vertices.y, q.tr.vertices.y, u), v);
    out.vertices.z = 0.0f;
    out.texCoords.u = mix(mix(q.bl.texCoords.u, q.br.texCoords.u, u), mix(q.tl.texCoords.u, q.tr.texCoords.u, u), v);
    out.texCoords.v = mix(mix(q.bl.texCoords.v, q.br.texCoords.v, u), mix(q.tl.texCoords.v, q.tr.texCoords.v, u), v);
    // Colour is not interpolated: the bottom-left corner's colour serves for the whole shape.
    out.colors = q.bl.colors;
    return out;
}

// Builds a triangle fan: the midpoint, then the outline points the sweep has passed, then the
// point where it stops. At 25% around (0.5, 0.5) the sweep is 90 degrees, so the fan runs (0.5,
// 1), (1, 1), (1, 0.5) and gives two triangles.
void ProgressTimer::radialTriangles(std::vector<V3F_C4B_T2F>* vertices, std::vector<uint32_t>* indices) const {
    const float alpha = _percentage / 100.0f;
    if (alpha <= 0.0f) return;
    const Vec2 m = _midpoint;
    // Directions are measured from twelve o'clock, clockwise (anticlockwise when reversed); the
    // sign turns x around for the reversed sweep.
    const float sx = _reverseDirection ? -1.0f : 1.0f;
    auto angleOf = [&](const Vec2& p) {
        float a = std::atan2(sx * (p.x - m.x), p.y - m.y);
        // atan2 gives -180 to 180 degrees; negative angles are moved up a turn so they compare
        // with the sweep, which runs from 0 to 360.
        if (a < 0.0f) a += 2.0f * static_cast<float>(M_PI);
        return a;
    };
    // The square's outline in sweep order, from the top edge above the midpoint.
    std::vector<Vec2> outline = {Vec2(m.x, 1.0f)};
    const Vec2 corners[4] = {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)};
    if (_reverseDirection) {
        for (int i = 3; i >= 0; --i) outline.push_back(corners[i]);
    } else {
        for (const Vec2& c : corners) outline.push_back(c);
    }
    const float sweep = alpha * 2.0f * static_cast<float>(M_PI);
    std::vector<Vec2> fan = {outline[0]};
    for (size_t i = 1; i < outline.size(); ++i) {
        const Vec2& c = outline[i];
        // A midpoint set on a corner has no direction to that corner; atan2(0, 0) would count it
        // as already passed.
        if (c == m) continue;
        if (angleOf(c) < sweep) fan.push_back(c);
    }
    if (alpha >= 1.0f) {
        // A full sweep has passed the corners, so the fan closes on its starting point and no ray
        // is needed.
        fan.push_back(outline[0]);
    } else {
        // Where the ray at the sweep angle leaves the square.
        const Vec2 dir(sx * std::sin(sweep), std::cos(sweep));
        float t = 1e9f;
        // The nearest edge in the ray's direction wins. Components close to zero are skipped, as
        // dividing by them would give huge or infinite distances. With the midpoint at 0.5 and the
        // ray pointing right, t is 0.5 and the ray ends at x = 1.
        if (dir.x > 1e-6f) t = std::min(t, (1.0f - m.x) / dir.x);
        if (dir.x < -1e-6f) t = std::min(t, -m.x / dir.x);
        if (dir.y > 1e-6f) t = std::min(t, (1.0f - m.y) / dir.y);
        if (dir.y < -1e-6f) t = std::min(t, -m.y / dir.y);
        if (t > 1e8f) t = 0.0f;
        fan.push_back(Vec2(m.x + dir.x * t, m.y + dir.y * t));
    }
    vertices->push_back(vertexAt(m.x, m.y));
    for (const Vec2& p : fan) vertices->push_back(vertexAt(p.x, p.y));
    // Index 0 is the midpoint. This relies on getTriangles having emptied the vertices first.
    for (uint32_t i = 1; i + 1 < vertices->size(); ++i) {
        indices->push_back(0);
        indices->push_back(i);
        indices->push_back(i + 1);
    }
}

void ProgressTimer::barTriangles(std::vector<V3F_C4B_T2F>* vertices, std::vector<uint32_t>* indices) const {
    const float alpha = _percentage / 100.0f;
    const Vec2 r(std::min(1.0f, std::max(0.0f, _barChangeRate.x)), std::min(1.0f, std::max(0.0f, _barChangeRate.y)));
    // Half the bar's extent on each axis: a rate of 0 keeps the full extent, a rate of 1 follows
    // the percentage. With rate (1, 0), midpoint (0, 0) and 50%, half is (0.25, 0.5); sliding then
    // turns x from -0.25..0.25 into 0..0.5, the left half.
    const Vec2 half((1.0f - r.x + alpha * r.x) * 0.5f, (1.0f - r.y + alpha * r.y) * 0.5f);
    Vec2 lo = _midpoint - half, hi = _midpoint + half;
    // Kept inside the sprite, sliding rather than shrinking.
    if (lo.x < 0.0f) hi.x -= lo.x, lo.x = 0.0f;
    if (hi.x > 1.0f) lo.x -= hi.x - 1.0f, hi.x = 1.0f;
    if (lo.y < 0.0f) hi.y -= lo.y, lo.y = 0.0f;
    if (hi.y > 1.0f) lo.y -= hi.y - 1.0f, hi.y = 1.0f;
    auto quad = [&](float x1, float y1, float x2, float y2) {
        // Empty rectangles add nothing, so 0% can leave the index list empty and draw stops there.
        if (x2 <= x1 || y2 <= y1) return;
        const uint32_t b = static_cast<uint32_t>(vertices->size());
        vertices->push_back(vertexAt(x1, y1));
        vertices->push_back(vertexAt(x2, y1));
        vertices->push_back(vertexAt(x1, y2));
        vertices->push_back(vertexAt(x2, y2));
        for (uint32_t i : {0u, 1u, 2u, 3u, 2u, 1u}) indices->push_back(b + i);
    };
    if (!_reverseDirection) {
        quad(lo.x, lo.y, hi.x, hi.y);
    } else if (r.x > 0.0f) {
        // Reversed: what the bar leaves out shows.
        quad(0.0f, 0.0f, lo.x, 1.0f);
        // With rate (1, 0), midpoint (0, 0) and 25%, the left strip is empty and this one covers x
        // from 0.25 to 1.
        quad(hi.x, 0.0f, 1.0f, 1.0f);
    } else {
        quad(0.0f, 0.0f, 1.0f, lo.y);
        quad(0.0f, hi.y, 1.0f, 1.0f);
    }
}

void ProgressTimer::getTriangles(std::vector<V3F_C4B_T2F>* vertices, std::vector<uint32_t>* indices) const {
    // Callers may reuse their vectors: earlier contents are dropped, not appended to.
    vertices->clear();
    indices->clear();
    if (!_sprite) return;
    if (_type == Type::RADIAL)
        radialTriangles(vertices, indices);
    else
        barTriangles(vertices, indices);
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || !_sprite) return;
    std::vector<V3F_C4B_T2F> vertices;
    std::vector<uint32_t> indices;
    getTriangles(&vertices, &indices);
    if (indices.empty()) return;
    DrawState state;
    state.texture = _sprite->getTexture();
    state.programState = _sprite->getDrawingProgramState();
    state.blend = _sprite->getBlendFunc();
    renderer->addTriangles(state, transform, vertices.data(), vertices.size(), indices.data(), indices.size(),
                           _globalZOrder);
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    // Retained before the old sprite is released, in case the old one holds the last reference to
    // the new one.
    if (sprite) sprite->retain();
    if (_sprite) _sprite->release();
    _sprite = sprite;
    setContentSize(_sprite ? _sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setMidpoint(const Vec2& point) {
    // Staying within the unit square keeps the distances to the edges in radialTriangles from
    // going negative.
    _midpoint = Vec2(std::max(0.0f, std::min(1.0f, point.x)), std::max(0.0f, std::min(1.0f, point.y)));
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    // The vertices take their colour from the sprite's quad, so colouring this node alone would
    // not change what is drawn.
    if (_sprite) _sprite->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (_sprite) _sprite->setOpacity(opacity);
}

ProgressTo* ProgressTo::create(float duration, float percent) {
    ENGINE_CREATE_WITH(ProgressTo, initWithDuration(duration, percent))
}

bool ProgressTo::initWithDuration(float duration, float percent) {
    ActionInterval::initWithDuration(duration);
    _to = percent;
    return true;
}

// The starting percentage is not copied; the clone reads its own when it starts.
ProgressTo* ProgressTo::clone() const { return create(_duration, _to); }

// Returns null because the starting percentage is unknown until the action runs; callers must
// allow for that.
ProgressTo* ProgressTo::reverse() const {
    log("ProgressTo::reverse: not supported");
    return nullptr;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ProgressTimer* timer = dynamic_cast<ProgressTimer*>(target);
    if (!timer) {
        log("ProgressTo: the target must be a ProgressTimer");
        return;
    }
    // Read at each start, so a second run continues from wherever the timer stands then.
    _from = timer->getPercentage();
}

// Linear between the two ends: from 20 to 80, a time of 0.5 sets 50. On a target of another class
// the cast fails and nothing happens.
void ProgressTo::update(float time) {
    if (ProgressTimer* timer = dynamic_cast<ProgressTimer*>(_target))
        timer->setPercentage(_from + (_to - _from) * time);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    ENGINE_CREATE_WITH(ProgressFromTo, initWithDuration(duration, fromPercentage, toPercentage))
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    ActionInterval::initWithDuration(duration);
    _to = toPercentage;
    _from = fromPercentage;
    return true;
}

ProgressFromTo* ProgressFromTo::clone() const { return create(_duration, _from, _to); }

// Both ends are known from the start, so reversing just swaps them.
ProgressFromTo* ProgressFromTo::reverse() const { return create(_duration, _to, _from); }

// Takes no reading from the timer: the first update moves it to the given start, whatever it
// showed before.
void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!dynamic_cast<ProgressTimer*>(target)) log("ProgressFromTo: the target must be a ProgressTimer");
}

void ProgressFromTo::update(float time) {
    if (ProgressTimer* timer = dynamic_cast<ProgressTimer*>(_target))
        timer->setPercentage(_from + (_to - _from) * time);
}

}  // namespace engine
