/*
 * Declares tile-grid actions that share one shape: a static create taking the duration and the
 * effect's parameters, an update override that receives the time, and a clone that returns the
 * concrete type. Parameters sit in protected fields with defaults, so a default-constructed action
 * has to go through initWithDuration before it is run. The shuffling, turning-off and splitting
 * actions also override startWithTarget for work that needs the target. The fade-out actions form
 * a small hierarchy whose subclasses replace hook methods and inherit update.
 */
#pragma once
// Grid actions that move the tiles of a TiledGrid3D.
#include <vector>

#include "2d/ActionGrid.h"

namespace engine {

class ShakyTiles3D : public TiledGrid3DAction {
public:
    static ShakyTiles3D* create(float duration, const Size& gridSize, int range, bool shakeZ);
    ShakyTiles3D() = default;
    // Declaring this overload hides any base-class initWithDuration from calls made on a
    // ShakyTiles3D, so callers have to pass all four arguments.
    bool initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ);
    ShakyTiles3D* clone() const override;
    void update(float time) override;

protected:
    int _randrange = 0;
    bool _shakeZ = false;
};

class ShatteredTiles3D : public TiledGrid3DAction {
public:
    static ShatteredTiles3D* create(float duration, const Size& gridSize, int range, bool shatterZ);
    ShatteredTiles3D() = default;
    bool initWithDuration(float duration, const Size& gridSize, int range, bool shatterZ);
    ShatteredTiles3D* clone() const override;
    void update(float time) override;

protected:
    int _randrange = 0;
    // Running state and not a parameter: no argument of create or initWithDuration supplies it, so
    // a newly constructed action starts with false.
    bool _once = false;
    bool _shatterZ = false;
};

// Moves every tile to a shuffled place.
class ShuffleTiles : public TiledGrid3DAction {
public:
    struct Tile {
        Vec2 position;
        Vec2 startPosition;
        Size delta;
    };

    static ShuffleTiles* create(float duration, const Size& gridSize, unsigned int seed);
    ShuffleTiles() = default;
    bool initWithDuration(float duration, const Size& gridSize, unsigned int seed);
    // Shuffles the first len entries of array in place (the seed decides the order).
    void shuffle(unsigned int* array, unsigned int len);
    // Being const, it can read _tilesOrder but not change it. The result has the same type as
    // Tile::delta.
    Size getDelta(const Size& pos) const;
    void placeTile(const Vec2& pos, Tile* t);
    void startWithTarget(Node* target) override;
    ShuffleTiles* clone() const override;
    void update(float time) override;

protected:
    unsigned int _seed = 0;
    unsigned int _tilesCount = 0;
    std::vector<unsigned int> _tilesOrder;
    std::vector<Tile> _tiles;
};

// Fades tiles out from the bottom-left to the top-right.
class FadeOutTRTiles : public TiledGrid3DAction {
public:
    static FadeOutTRTiles* create(float duration, const Size& gridSize);
    FadeOutTRTiles() = default;
    // Hook that sets the direction of the fade. The three subclasses override it but not update,
    // so they all run FadeOutTRTiles::update; a change to the meaning of the result there affects
    // all four actions.
    virtual float testFunc(const Size& pos, float time);
    // Not virtual, like turnOffTile: a subclass that redeclares it would not be reached from code
    // in this class.
    void turnOnTile(const Vec2& pos);
    void turnOffTile(const Vec2& pos);
    // Second hook, for what happens to a single tile. FadeOutBLTiles keeps this version, while
    // FadeOutUpTiles replaces it.
    virtual void transformTile(const Vec2& pos, float distance);
    FadeOutTRTiles* clone() const override;
    void update(float time) override;
};

class FadeOutBLTiles : public FadeOutTRTiles {
public:
    static FadeOutBLTiles* create(float duration, const Size& gridSize);
    FadeOutBLTiles() = default;
    float testFunc(const Size& pos, float time) override;
    // Each subclass needs its own clone. With the inherited one, copying a FadeOutBLTiles would go
    // through the parent's clone and lose the testFunc override.
    FadeOutBLTiles* clone() const override;
};

class FadeOutUpTiles : public FadeOutTRTiles {
public:
    static FadeOutUpTiles* create(float duration, const Size& gridSize);
    FadeOutUpTiles() = default;
    float testFunc(const Size& pos, float time) override;
    void transformTile(const Vec2& pos, float distance) override;
    FadeOutUpTiles* clone() const override;
};

// Derives from FadeOutUpTiles to reuse its transformTile and replaces only testFunc, so an edit to
// that transformTile changes both actions.
class FadeOutDownTiles : public FadeOutUpTiles {
public:
    static FadeOutDownTiles* create(float duration, const Size& gridSize);
    FadeOutDownTiles() = default;
    float testFunc(const Size& pos, float time) override;
    FadeOutDownTiles* clone() const override;
};

// Turns tiles off in a random order.
class TurnOffTiles : public TiledGrid3DAction {
public:
    static TurnOffTiles* create(float duration, const Size& gridSize);
    static TurnOffTiles* create(float duration, const Size& gridSize, unsigned int seed);
    TurnOffTiles() = default;
    bool initWithDuration(float duration, const Size& gridSize, unsigned int seed);
    // The pointer carries no size, so array must hold at least len entries. This is separate from
    // ShuffleTiles::shuffle; the two classes share no shuffling code through inheritance.
    void shuffle(unsigned int* array, unsigned int len);
    void turnOnTile(const Vec2& pos);
    void turnOffTile(const Vec2& pos);
    void startWithTarget(Node* target) override;
    TurnOffTiles* clone() const override;
    void update(float time) override;

protected:
    unsigned int _seed = 0;
    unsigned int _tilesCount = 0;
    std::vector<unsigned int> _tilesOrder;
};

class WavesTiles3D : public TiledGrid3DAction {
public:
    static WavesTiles3D* create(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    WavesTiles3D() = default;
    bool initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float amplitude) { _amplitude = amplitude; }
    // The rate pair overrides base-class virtuals, so code that holds only a base pointer can
    // drive it. The amplitude accessors above are plain members of this type.
    float getAmplitudeRate() override { return _amplitudeRate; }
    void setAmplitudeRate(float amplitudeRate) override { _amplitudeRate = amplitudeRate; }
    WavesTiles3D* clone() const override;
    void update(float time) override;

protected:
    unsigned int _waves = 0;
    float _amplitude = 0.0f;
    float _amplitudeRate = 1.0f;
};

class JumpTiles3D : public TiledGrid3DAction {
public:
    static JumpTiles3D* create(float duration, const Size& gridSize, unsigned int numberOfJumps, float amplitude);
    JumpTiles3D() = default;
    bool initWithDuration(float duration, const Size& gridSize, unsigned int numberOfJumps, float amplitude);
    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float amplitude) { _amplitude = amplitude; }
    float getAmplitudeRate() override { return _amplitudeRate; }
    void setAmplitudeRate(float amplitudeRate) override { _amplitudeRate = amplitudeRate; }
    JumpTiles3D* clone() const override;
    void update(float time) override;

protected:
    unsigned int _jumps = 0;
    float _amplitude = 0.0f;
    float _amplitudeRate = 1.0f;
};

class SplitRows : public TiledGrid3DAction {
public:
    // The row count is the only dimension the caller gives; the other actions here, apart from
    // SplitCols, take a full grid size.
    static SplitRows* create(float duration, unsigned int rows);
    SplitRows() = default;
    bool initWithDuration(float duration, unsigned int rows);
    void startWithTarget(Node* target) override;
    SplitRows* clone() const override;
    void update(float time) override;

protected:
    unsigned int _rows = 0;
    Size _winSize;
};

// Column counterpart of SplitRows. The two are independent classes, so a change to one has to be
// repeated in the other by hand.
class SplitCols : public TiledGrid3DAction {
public:
    static SplitCols* create(float duration, unsigned int cols);
    SplitCols() = default;
    bool initWithDuration(float duration, unsigned int cols);
    void startWithTarget(Node* target) override;
    SplitCols* clone() const override;
    void update(float time) override;

protected:
    unsigned int _cols = 0;
    Size _winSize;
};

}  // namespace engine
