/*
 * Computes the vertex positions of a Grid3D for each 3D grid effect. An init passes duration and
 * size to the base class first and stores its own settings only if that succeeds; each update then
 * reads original vertices, displaces them and writes them back, so offsets never build up from
 * frame to frame. Progress drives the phase or angle in most effects, but Lens3D and Shaky3D
 * ignore it: the lens is recomputed only when marked dirty, and the shake draws new random offsets
 * on each update.
 */
#include "2d/ActionGrid3D.h"

#include <cmath>
#include <cstdlib>

#include "2d/ActionCreate.h"
#include "base/Log.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

// Calls f(x, y) for every vertex position of the grid.
template <class F>
void forEachVertex(const Size& grid, F f) {
    // Both bounds are inclusive because a row of n cells has n + 1 vertices: a 4 x 3 grid gives 5
    // * 4 = 20 calls.
    for (int i = 0; i <= static_cast<int>(grid.width); ++i)
        for (int j = 0; j <= static_cast<int>(grid.height); ++j) f(static_cast<float>(i), static_cast<float>(j));
}
}  // namespace

// ---- Waves3D ----

Waves3D* Waves3D::create(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    ENGINE_CREATE_WITH(Waves3D, initWithDuration(duration, gridSize, waves, amplitude))
}

bool Waves3D::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    if (!Grid3DAction::initWithDuration(duration, gridSize)) return false;
    _waves = waves;
    _amplitude = amplitude;
    _amplitudeRate = 1.0f;
    return true;
}

// _amplitudeRate is not passed on, so the copy starts at the 1.0 set by init.
Waves3D* Waves3D::clone() const { return create(_duration, _gridSize, _waves, _amplitude); }

void Waves3D::update(float time) {
    forEachVertex(_gridSize, [&](float i, float j) {
        Vec3 v = getOriginalVertex(Vec2(i, j));
        // The time part makes _waves full cycles over the run: with 2 waves and time 0.125 it is
        // pi / 2, a full crest where x + y is 0. The x + y part shifts the phase across the grid,
        // so crests lie diagonally, about 628 units of x + y apart.
        v.z += std::sin(kPi * time * _waves * 2 + (v.y + v.x) * 0.01f) * _amplitude * _amplitudeRate;
        setVertex(Vec2(i, j), v);
    });
}

// ---- FlipX3D / FlipY3D ----

FlipX3D* FlipX3D::create(float duration) { ENGINE_CREATE_WITH(FlipX3D, initWithDuration(duration)) }

// One cell is enough, as the flip only moves the four corners of a single quad.
bool FlipX3D::initWithDuration(float duration) { return Grid3DAction::initWithDuration(duration, Size(1, 1)); }

bool FlipX3D::initWithSize(const Size& gridSize, float duration) {
    // flipQuad reads positions 0 and 1 only, so any other grid size would leave vertices behind.
    if (gridSize.width != 1 || gridSize.height != 1) {
        log("FlipX3D: the grid size must be (1, 1)");
        return false;
    }
    return Grid3DAction::initWithDuration(duration, gridSize);
}

FlipX3D* FlipX3D::clone() const { return create(_duration); }

namespace {
// Turns the single quad of the grid about a vertical (x) or horizontal (y) middle axis.
void flipQuad(Grid3DAction* action, float time, bool aboutY) {
    // Half a turn over the run: at time 1 the cosine is -1 and the quad is mirrored.
    float angle = kPi * time;
    float c = std::cos(angle), s = std::sin(angle);
    Vec3 v0 = action->getOriginalVertex(Vec2(0, 0));
    Vec3 v1 = action->getOriginalVertex(Vec2(1, 1));
    // The axis runs through the middle of two opposite corners, so the quad turns in place
    // wherever it lies.
    float mid = aboutY ? (v0.x + v1.x) / 2 : (v0.y + v1.y) / 2;
    // Float counters are exact for 0 and 1 and can go into Vec2 without a cast.
    for (float i = 0; i <= 1; ++i) {
        for (float j = 0; j <= 1; ++j) {
            Vec3 v = action->getOriginalVertex(Vec2(i, j));
            if (aboutY) {
                // For a quad from x = 0 to 100, mid is 50 and the right edge has dx = 50. At time
                // 0.5 it stands at x = 50, z = 50 and the left edge at z = -50; at time 1 the two
                // have changed places and z is back near 0.
                float dx = v.x - mid;
                v.x = mid + dx * c;
                v.z = dx * s;
            } else {
                float dy = v.y - mid;
                v.y = mid + dy * c;
                // z is replaced here, not added to, so depth in the original vertex is dropped.
                v.z = dy * s;
            }
            action->setVertex(Vec2(i, j), v);
        }
    }
}
}  // namespace

void FlipX3D::update(float time) { flipQuad(this, time, true); }

FlipY3D* FlipY3D::create(float duration) { ENGINE_CREATE_WITH(FlipY3D, initWithDuration(duration)) }

FlipY3D* FlipY3D::clone() const { return create(_duration); }

// Differs from FlipX3D only in the axis; the 1 x 1 setup is inherited.
void FlipY3D::update(float time) { flipQuad(this, time, false); }

// ---- Lens3D ----

Lens3D* Lens3D::create(float duration, const Size& gridSize, const Vec2& position, float radius) {
    ENGINE_CREATE_WITH(Lens3D, initWithDuration(duration, gridSize, position, radius))
}

bool Lens3D::initWithDuration(float duration, const Size& gridSize, const Vec2& position, float radius) {
    if (!Grid3DAction::initWithDuration(duration, gridSize)) return false;
    // Gives setPosition a known old value to compare with. _dirty is set further down in any case,
    // so the first update computes the lens even for a position of (-1, -1).
    _position = Vec2(-1, -1);
    setPosition(position);
    _radius = radius;
    _lensEffect = 0.7f;
    _concave = false;
    _dirty = true;
    return true;
}

void Lens3D::setPosition(const Vec2& position) {
    // An unchanged position costs nothing; a new one makes the next update walk the whole grid
    // again.
    if (position != _position) {
        _position = position;
        _dirty = true;
    }
}

Lens3D* Lens3D::clone() const {
    // create() resets the lens effect and the concave flag to their defaults, so both are copied
    // afterwards. The new action is still dirty, so its first update uses the copied values.
    Lens3D* a = create(_duration, _gridSize, _position, _radius);
    if (a) {
        a->setLensEffect(_lensEffect);
        a->setConcave(_concave);
    }
    return a;
}

void Lens3D::update(float) {
    // The shape doesn't depend on progress, so it is computed once and then stays in the grid.
    if (!_dirty) return;
    forEachVertex(_gridSize, [&](float i, float j) {
        Vec3 v = getOriginalVertex(Vec2(i, j));
        Vec2 vect = _position - Vec2(v.x, v.y);
        float r = vect.length();
        // A radius of 0 or less fails this test for every vertex, which also keeps the division
        // below from a zero radius.
        if (r < _radius) {
            // From here r is the depth inside the lens, measured from the rim, not the distance
            // from the centre.
            r = _radius - r;
            float pre_log = r / _radius;
            // The logarithm of 0 is minus infinity.
            if (pre_log == 0) pre_log = 0.001f;
            float l = std::log(pre_log) * _lensEffect;
            // Together with the line above this raises pre_log to the power _lensEffect. With
            // radius 100, distance 50 and effect 0.7, pre_log is 0.5, new_r about 61.6 and the
            // lift about 61.6 * 0.7 = 43.1.
            float new_r = std::exp(l) * _radius;
            // A vertex exactly at the centre has no direction to normalize and keeps its original
            // z.
            if (vect.length() > 0) {
                vect.normalize();
                Vec2 new_vect = vect * new_r;
                v.z += (_concave ? -1.0f : 1.0f) * new_vect.length() * _lensEffect;
            }
        }
        // Vertices outside the radius are written too, which puts back those that an earlier lens
        // position had raised.
        setVertex(Vec2(i, j), v);
    });
    _dirty = false;
}

// ---- Ripple3D ----

Ripple3D* Ripple3D::create(float duration, const Size& gridSize, const Vec2& position, float radius, unsigned int waves,
                           float amplitude) {
    ENGINE_CREATE_WITH(Ripple3D, initWithDuration(duration, gridSize, position, radius, waves, amplitude))
}

bool Ripple3D::initWithDuration(float duration, const Size& gridSize, const Vec2& position, float radius,
                                unsigned int waves, float amplitude) {
    if (!Grid3DAction::initWithDuration(duration, gridSize)) return false;
    _position = position;
    _radius = radius;
    _waves = waves;
    _amplitude = amplitude;
    _amplitudeRate = 1.0f;
    return true;
}

Ripple3D* Ripple3D::clone() const { return create(_duration, _gridSize, _position, _radius, _waves, _amplitude); }

void Ripple3D::update(float time) {
    forEachVertex(_gridSize, [&](float i, float j) {
        Vec3 v = getOriginalVertex(Vec2(i, j));
        Vec2 vect = _position - Vec2(v.x, v.y);
        float r = vect.length();
        if (r < _radius) {
            // r changes meaning to the distance inward from the rim, used for both the falloff and
            // the phase.
            r = _radius - r;
            // Quadratic falloff: with radius 100 it is 1 at the centre, 0.25 at distance 50 and
            // close to 0 at the rim, so the ripple has no step at its edge.
            float rate = std::pow(r / _radius, 2);
            // As time grows, a given phase is found at a smaller r, nearer the rim, so the rings
            // travel outward.
            v.z += std::sin(time * kPi * _waves * 2 + r * 0.1f) * _amplitude * _amplitudeRate * rate;
        }
        setVertex(Vec2(i, j), v);
    });
}

// ---- Shaky3D ----

Shaky3D* Shaky3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    ENGINE_CREATE_WITH(Shaky3D, initWithDuration(duration, gridSize, range, shakeZ))
}

bool Shaky3D::initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ) {
    if (!Grid3DAction::initWithDuration(duration, gridSize)) return false;
    _randrange = range;
    _shakeZ = shakeZ;
    return true;
}

Shaky3D* Shaky3D::clone() const { return create(_duration, _gridSize, _randrange, _shakeZ); }

void Shaky3D::update(float) {
    // Size of the range -_randrange to _randrange: a range of 3 gives 7, and rand() % 7 - 3 lies
    // between -3 and 3. A negative range makes span negative, and the test below then skips the
    // shake.
    const int span = _randrange * 2 + 1;
    forEachVertex(_gridSize, [&](float i, float j) {
        Vec3 v = getOriginalVertex(Vec2(i, j));
        if (span > 0) {
            v.x += (std::rand() % span) - _randrange;
            v.y += (std::rand() % span) - _randrange;
            // The third random number is drawn only with _shakeZ, so the flag also changes the
            // sequence that later vertices get.
            if (_shakeZ) v.z += (std::rand() % span) - _randrange;
        }
        setVertex(Vec2(i, j), v);
    });
}

// ---- Liquid ----

Liquid* Liquid::create(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    ENGINE_CREATE_WITH(Liquid, initWithDuration(duration, gridSize, waves, amplitude))
}

bool Liquid::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    if (!Grid3DAction::initWithDuration(duration, gridSize)) return false;
    _waves = waves;
    _amplitude = amplitude;
    _amplitudeRate = 1.0f;
    return true;
}

Liquid* Liquid::clone() const { return create(_duration, _gridSize, _waves, _amplitude); }

void Liquid::update(float time) {
    // Runs from 1 to below the size, so the border stays fixed: a 4 x 3 grid moves 3 * 2 = 6 of
    // its 20 vertices, and a grid one cell wide or high moves none.
    for (int i = 1; i < static_cast<int>(_gridSize.width); ++i) {
        for (int j = 1; j < static_cast<int>(_gridSize.height); ++j) {
            Vec2 pos(static_cast<float>(i), static_cast<float>(j));
            Vec3 v = getOriginalVertex(pos);
            // Each axis takes its phase from its own coordinate, which squeezes and stretches the
            // picture along that axis.
            v.x += std::sin(time * kPi * _waves * 2 + v.x * 0.01f) * _amplitude * _amplitudeRate;
            v.y += std::sin(time * kPi * _waves * 2 + v.y * 0.01f) * _amplitude * _amplitudeRate;
            setVertex(pos, v);
        }
    }
}

// ---- Waves ----

Waves* Waves::create(float duration, const Size& gridSize, unsigned int waves, float amplitude, bool horizontal,
                     bool vertical) {
    ENGINE_CREATE_WITH(Waves, initWithDuration(duration, gridSize, waves, amplitude, horizontal, vertical))
}

bool Waves::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude, bool horizontal,
                             bool vertical) {
    if (!Grid3DAction::initWithDuration(duration, gridSize)) return false;
    _waves = waves;
    _amplitude = amplitude;
    _amplitudeRate = 1.0f;
    _horizontal = horizontal;
    _vertical = vertical;
    return true;
}

Waves* Waves::clone() const { return create(_duration, _gridSize, _waves, _amplitude, _horizontal, _vertical); }

void Waves::update(float time) {
    forEachVertex(_gridSize, [&](float i, float j) {
        Vec3 v = getOriginalVertex(Vec2(i, j));
        if (_vertical) v.x += std::sin(time * kPi * _waves * 2 + v.y * 0.01f) * _amplitude * _amplitudeRate;
        // With both flags set, v.x already holds the shift from the line above, so swapping the
        // two lines would change the result.
        if (_horizontal) v.y += std::sin(time * kPi * _waves * 2 + v.x * 0.01f) * _amplitude * _amplitudeRate;
        setVertex(Vec2(i, j), v);
    });
}

// ---- Twirl ----

Twirl* Twirl::create(float duration, const Size& gridSize, const Vec2& position, unsigned int twirls, float amplitude) {
    ENGINE_CREATE_WITH(Twirl, initWithDuration(duration, gridSize, position, twirls, amplitude))
}

bool Twirl::initWithDuration(float duration, const Size& gridSize, const Vec2& position, unsigned int twirls,
                             float amplitude) {
    if (!Grid3DAction::initWithDuration(duration, gridSize)) return false;
    _position = position;
    _twirls = twirls;
    _amplitude = amplitude;
    _amplitudeRate = 1.0f;
    return true;
}

Twirl* Twirl::clone() const { return create(_duration, _gridSize, _position, _twirls, _amplitude); }

void Twirl::update(float time) {
    Vec2 c = _position;
    forEachVertex(_gridSize, [&](float i, float j) {
        Vec3 v = getOriginalVertex(Vec2(i, j));
        // Measured in cells from the middle of the grid, not from _position: in a 10 x 10 grid
        // vertex (5, 5) gets r = 0 and doesn't turn.
        Vec2 avg(i - _gridSize.width / 2.0f, j - _gridSize.height / 2.0f);
        float r = avg.length();
        float amp = 0.1f * _amplitude * _amplitudeRate;
        // The pi / 2 offset makes the angle start at 0 and, with whole twirls, return to 0 at the
        // end. With 1 twirl, amplitude 1, r = 5 and time 0.25 the cosine is -1 and the angle -0.5
        // radians.
        float a = r * std::cos(kPi / 2.0f + time * kPi * _twirls * 2) * amp;
        // Rotates the vertex about c by the angle a, which keeps its distance from c; outer
        // vertices turn further because a grows with r.
        Vec2 d(std::sin(a) * (v.y - c.y) + std::cos(a) * (v.x - c.x),
               std::cos(a) * (v.y - c.y) - std::sin(a) * (v.x - c.x));
        v.x = c.x + d.x;
        v.y = c.y + d.y;
        setVertex(Vec2(i, j), v);
    });
}

}  // namespace engine
