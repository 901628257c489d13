/*
 * Declares grid effects that bend, flip or shake a picture by moving vertices while the action
 * runs. Each is built by a static create and set up by its own initWithDuration; update then does
 * the work through the vertex accessors of Grid3DAction. Setters may be called during a run, and
 * most take effect at the next update, since the whole shape is computed afresh there. Lens3D is
 * the exception: it keeps its shape until its dirty flag is set. The wave effects, the ripple and
 * the twirl share an amplitude and a rate that scales it.
 */
#pragma once
// Grid actions that move the vertices of a Grid3D.
#include "2d/ActionGrid.h"

namespace engine {

// Moves vertices in z only, so x and y keep their original values.
class Waves3D : public Grid3DAction {
public:
    static Waves3D* create(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    Waves3D() = default;
    bool initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float amplitude) { _amplitude = amplitude; }
    // Overrides a virtual of a base class, so code holding only a base pointer can fade the
    // effect. A rate of 0 gives the original vertices, 0.5 half the displacement.
    float getAmplitudeRate() override { return _amplitudeRate; }
    void setAmplitudeRate(float amplitudeRate) override { _amplitudeRate = amplitudeRate; }
    Waves3D* clone() const override;
    void update(float time) override;

protected:
    // A whole number of cycles for the run, so the phase at time 1 matches the one at time 0.
    unsigned int _waves = 0;
    float _amplitude = 0.0f;
    float _amplitudeRate = 1.0f;
};

class FlipX3D : public Grid3DAction {
public:
    static FlipX3D* create(float duration);
    FlipX3D() = default;
    // Hides the inherited version with a grid size; the size is fixed at 1 x 1.
    bool initWithDuration(float duration);
    // Accepts a grid size but fails for anything except 1 x 1.
    virtual bool initWithSize(const Size& gridSize, float duration);
    FlipX3D* clone() const override;
    void update(float time) override;
};

// Takes its setup from FlipX3D and replaces clone and update, so that a copy also turns about the
// horizontal axis.
class FlipY3D : public FlipX3D {
public:
    static FlipY3D* create(float duration);
    FlipY3D() = default;
    FlipY3D* clone() const override;
    void update(float time) override;
};

// Raises the vertices within a radius of a point, or lowers them if concave.
class Lens3D : public Grid3DAction {
public:
    static Lens3D* create(float duration, const Size& gridSize, const Vec2& position, float radius);
    Lens3D() = default;
    bool initWithDuration(float duration, const Size& gridSize, const Vec2& position, float radius);
    float getLensEffect() const { return _lensEffect; }
    // Doesn't mark the lens dirty: the value is read at the next recomputation, which an init or a
    // changed position brings about. setConcave works the same way.
    void setLensEffect(float lensEffect) { _lensEffect = lensEffect; }
    void setConcave(bool concave) { _concave = concave; }
    const Vec2& getPosition() const { return _position; }
    void setPosition(const Vec2& position);
    Lens3D* clone() const override;
    void update(float time) override;

protected:
    // Compared with the x and y of the vertices, so it is in their units and not in grid cells.
    Vec2 _position;
    float _radius = 0.0f;
    float _lensEffect = 0.7f;
    bool _concave = false;
    // Starts true so that the first update computes the lens; update clears it after a full pass.
    bool _dirty = true;
};

// Sends rings outward from a point and leaves vertices at or beyond the radius where they were.
class Ripple3D : public Grid3DAction {
public:
    static Ripple3D* create(float duration, const Size& gridSize, const Vec2& position, float radius,
                            unsigned int waves, float amplitude);
    Ripple3D() = default;
    bool initWithDuration(float duration, const Size& gridSize, const Vec2& position, float radius, unsigned int waves,
                          float amplitude);
    const Vec2& getPosition() const { return _position; }
    // Needs no dirty flag, unlike Lens3D, because update recomputes every vertex each time.
    void setPosition(const Vec2& position) { _position = position; }
    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float fAmplitude) { _amplitude = fAmplitude; }
    float getAmplitudeRate() override { return _amplitudeRate; }
    void setAmplitudeRate(float fAmplitudeRate) override { _amplitudeRate = fAmplitudeRate; }
    Ripple3D* clone() const override;
    void update(float time) override;

protected:
    Vec2 _position;
    float _radius = 0.0f;
    unsigned int _waves = 0;
    float _amplitude = 0.0f;
    float _amplitudeRate = 1.0f;
};

// Gives each vertex its own random offset, so neighbouring cells are pulled apart or squeezed
// rather than moved together.
class Shaky3D : public Grid3DAction {
public:
    // The first argument, initWithDuration, is the duration of the run.
    static Shaky3D* create(float initWithDuration, const Size& gridSize, int range, bool shakeZ);
    Shaky3D() = default;
    bool initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ);
    Shaky3D* clone() const override;
    void update(float time) override;

protected:
    // Largest offset in either direction, in whole units; 0 leaves the vertices in place.
    int _randrange = 0;
    bool _shakeZ = false;
};

// Moves inner vertices in x and y only; the border of the grid stays still.
class Liquid : public Grid3DAction {
public:
    static Liquid* create(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    Liquid() = default;
    bool initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float amplitude) { _amplitude = amplitude; }
    float getAmplitudeRate() override { return _amplitudeRate; }
    void setAmplitudeRate(float amplitudeRate) override { _amplitudeRate = amplitudeRate; }
    Liquid* clone() const override;
    void update(float time) override;

protected:
    unsigned int _waves = 0;
    float _amplitude = 0.0f;
    float _amplitudeRate = 1.0f;
};

class Waves : public Grid3DAction {
public:
    // The flags come as horizontal, then vertical. Both are bool, so swapped arguments compile
    // without an error.
    static Waves* create(float duration, const Size& gridSize, unsigned int waves, float amplitude, bool horizontal,
                         bool vertical);
    Waves() = default;
    bool initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude, bool horizontal,
                          bool vertical);
    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float amplitude) { _amplitude = amplitude; }
    float getAmplitudeRate() override { return _amplitudeRate; }
    void setAmplitudeRate(float amplitudeRate) override { _amplitudeRate = amplitudeRate; }
    Waves* clone() const override;
    void update(float time) override;

protected:
    unsigned int _waves = 0;
    float _amplitude = 0.0f;
    float _amplitudeRate = 1.0f;
    // Shifts x by a wave that runs along y; _horizontal shifts y by a wave along x. With both
    // false the vertices stay at their original places.
    bool _vertical = false;
    bool _horizontal = false;
};

// Swings the vertices back and forth around a point, further the more cells they lie from the
// middle of the grid.
class Twirl : public Grid3DAction {
public:
    static Twirl* create(float duration, const Size& gridSize, const Vec2& position, unsigned int twirls,
                         float amplitude);
    Twirl() = default;
    bool initWithDuration(float duration, const Size& gridSize, const Vec2& position, unsigned int twirls,
                          float amplitude);
    const Vec2& getPosition() const { return _position; }
    // Moves the centre of rotation only; how far a vertex turns still depends on its distance from
    // the middle of the grid.
    void setPosition(const Vec2& position) { _position = position; }
    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float amplitude) { _amplitude = amplitude; }
    float getAmplitudeRate() override { return _amplitudeRate; }
    void setAmplitudeRate(float amplitudeRate) override { _amplitudeRate = amplitudeRate; }
    Twirl* clone() const override;
    void update(float time) override;

protected:
    Vec2 _position;
    // Number of full swings in the run; with 0 the angle stays at practically zero.
    unsigned int _twirls = 0;
    float _amplitude = 0.0f;
    float _amplitudeRate = 1.0f;
};

}  // namespace engine
