/*
 * Animates a grid laid over a node, moving, shrinking or blanking its pieces as time runs. Most
 * effects work tile by tile: an update reads the tile's original corners, changes that copy and
 * writes it with setTile, so offsets never pile up from frame to frame. The shuffling and turn-off
 * effects also depend on a seeded tile order built in startWithTarget, so that has to run before
 * their updates. The row and column splits likewise take the window size there. The page turn
 * moves the grid's shared vertices instead of separate tiles.
 */
#include "2d/ActionTiledGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "2d/ActionCreate.h"
#include "2d/ActionPageTurn3D.h"
#include "2d/Director.h"
#include "2d/NodeGrid.h"
#include "base/Log.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

// Goes column by column, with j as the inner loop, so the running count of calls equals i * height
// + j. On a 3x2 grid the fifth call is (2, 0), index 4. ShuffleTiles relies on this order to pair
// its flat arrays with tiles.
template <class F>
void forEachTile(const Size& grid, F f) {
    for (int i = 0; i < static_cast<int>(grid.width); ++i)
        for (int j = 0; j < static_cast<int>(grid.height); ++j) f(static_cast<float>(i), static_cast<float>(j));
}

// All four corners get the same shift, so the tile keeps its shape and size.
void offsetQuad(Quad3& q, float dx, float dy, float dz) {
    for (Vec3* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        v->x += dx;
        v->y += dy;
        v->z += dz;
    }
}

// The same order for the same seed, on every run and every machine.
void seededShuffle(unsigned int* array, unsigned int len, unsigned int seed) {
    if (!array) return;
    // The standard fixes the numbers mt19937 yields for a seed, but not those of std::shuffle or
    // the distributions, hence the plain modulo below.
    std::mt19937 rng(seed);
    // The signed index matters for an empty array: len 0 starts at -1 and the loop is skipped.
    for (int i = static_cast<int>(len) - 1; i > 0; --i) {
        // The range includes i itself, so an entry may stay where it is.
        unsigned int j = static_cast<unsigned int>(rng() % static_cast<unsigned int>(i + 1));
        std::swap(array[i], array[j]);
    }
}
}  // namespace

// ---- ShakyTiles3D ----

ShakyTiles3D* ShakyTiles3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    ENGINE_CREATE_WITH(ShakyTiles3D, initWithDuration(duration, gridSize, range, shakeZ))
}

bool ShakyTiles3D::initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ) {
    if (!TiledGrid3DAction::initWithDuration(duration, gridSize)) return false;
    _randrange = range;
    _shakeZ = shakeZ;
    return true;
}

ShakyTiles3D* ShakyTiles3D::clone() const { return create(_duration, _gridSize, _randrange, _shakeZ); }

// Each call draws new offsets from the original corners, so tiles jitter around their places and
// do not drift away.
void ShakyTiles3D::update(float) {
    // A range of 2 gives a span of 5: rand() % 5 is 0 to 4, less 2 is -2 to 2. A negative range
    // gives a negative span, and the tiles are then written back unmoved.
    const int span = _randrange * 2 + 1;
    forEachTile(_gridSize, [&](float i, float j) {
        Quad3 q = getOriginalTile(Vec2(i, j));
        if (span > 0) {
            float dx = static_cast<float>((std::rand() % span) - _randrange);
            float dy = static_cast<float>((std::rand() % span) - _randrange);
            float dz = _shakeZ ? static_cast<float>((std::rand() % span) - _randrange) : 0.0f;
            offsetQuad(q, dx, dy, dz);
        }
        setTile(Vec2(i, j), q);
    });
}

// ---- ShatteredTiles3D ----

ShatteredTiles3D* ShatteredTiles3D::create(float duration, const Size& gridSize, int range, bool shatterZ) {
    ENGINE_CREATE_WITH(ShatteredTiles3D, initWithDuration(duration, gridSize, range, shatterZ))
}

bool ShatteredTiles3D::initWithDuration(float duration, const Size& gridSize, int range, bool shatterZ) {
    if (!TiledGrid3DAction::initWithDuration(duration, gridSize)) return false;
    // Cleared here, so a clone, which is built through create, scatters its own tiles on its first
    // update.
    _once = false;
    _randrange = range;
    _shatterZ = shatterZ;
    return true;
}

ShatteredTiles3D* ShatteredTiles3D::clone() const { return create(_duration, _gridSize, _randrange, _shatterZ); }

// Only the first update moves tiles. Later ones return at once and leave the scattered grid as it
// was written, whatever the time.
void ShatteredTiles3D::update(float) {
    if (_once) return;
    const int span = _randrange * 2 + 1;
    forEachTile(_gridSize, [&](float i, float j) {
        Quad3 q = getOriginalTile(Vec2(i, j));
        if (span > 0) {
            float dx = static_cast<float>((std::rand() % span) - _randrange);
            float dy = static_cast<float>((std::rand() % span) - _randrange);
            float dz = _shatterZ ? static_cast<float>((std::rand() % span) - _randrange) : 0.0f;
            offsetQuad(q, dx, dy, dz);
        }
        setTile(Vec2(i, j), q);
    });
    _once = true;
}

// ---- ShuffleTiles ----

ShuffleTiles* ShuffleTiles::create(float duration, const Size& gridSize, unsigned int seed) {
    ENGINE_CREATE_WITH(ShuffleTiles, initWithDuration(duration, gridSize, seed))
}

bool ShuffleTiles::initWithDuration(float duration, const Size& gridSize, unsigned int seed) {
    if (!TiledGrid3DAction::initWithDuration(duration, gridSize)) return false;
    _seed = seed;
    return true;
}

ShuffleTiles* ShuffleTiles::clone() const { return create(_duration, _gridSize, _seed); }

void ShuffleTiles::shuffle(unsigned int* array, unsigned int len) { seededShuffle(array, len, _seed); }

// How far, in tiles, the tile at pos travels to its shuffled place. On a 3x2 grid, pos (1, 0) has
// index 2; if _tilesOrder[2] is 5, the destination is column 5 / 2 = 2, row 5 % 2 = 1, and the
// result is (1, 1).
Size ShuffleTiles::getDelta(const Size& pos) const {
    // A script may pass any size: outside the grid (NaN too) there is no tile.
    if (!(pos.width >= 0 && pos.height >= 0 && pos.width < _gridSize.width && pos.height < _gridSize.height))
        return Size();
    unsigned int idx = static_cast<unsigned int>(pos.width * _gridSize.height + pos.height);
    // A fractional position can pass the check above and still land beyond the order: on a 3x2
    // grid (2.9, 1) gives index 6 of 6 entries. The order is also empty until startWithTarget
    // fills it.
    if (idx >= _tilesOrder.size()) return Size();
    unsigned int target = _tilesOrder[idx];
    float x = static_cast<float>(target / static_cast<unsigned int>(_gridSize.height));
    float y = static_cast<float>(target % static_cast<unsigned int>(_gridSize.height));
    return Size(x - pos.width, y - pos.height);
}

// The tile's position counts in tiles and the grid's step turns it into grid units. With no grid
// the step is a default Vec2.
void ShuffleTiles::placeTile(const Vec2& pos, Tile* t) {
    if (!t) return;
    Quad3 coords = getOriginalTile(pos);
    NodeGrid* node = gridNode();
    Vec2 step = node && node->getGrid() ? node->getGrid()->getStep() : Vec2();
    offsetQuad(coords, t->position.x * step.x, t->position.y * step.y, 0.0f);
    setTile(pos, coords);
}

void ShuffleTiles::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    _tilesCount = static_cast<unsigned int>(_gridSize.width * _gridSize.height);
    _tilesOrder.resize(_tilesCount);
    for (unsigned int k = 0; k < _tilesCount; ++k) _tilesOrder[k] = k;
    // Must come before the loop below, since getDelta reads the shuffled order.
    shuffle(_tilesOrder.data(), _tilesCount);
    _tiles.assign(_tilesCount, Tile());
    unsigned int f = 0;
    forEachTile(_gridSize, [&](float i, float j) {
        Tile& t = _tiles[f++];
        t.position = Vec2(i, j);
        t.startPosition = Vec2(i, j);
        t.delta = getDelta(Size(i, j));
    });
}

// Moves each tile in a straight line: at time 0 it is in its own place, at time 1 at its full
// delta. With delta (1, 1), a step of 32 and time 0.5 it is 16 units off on both axes.
void ShuffleTiles::update(float time) {
    unsigned int f = 0;
    forEachTile(_gridSize, [&](float i, float j) {
        // Without this, an update on a grid with more tiles than were set up at the start would
        // read past _tiles.
        if (f >= _tiles.size()) return;
        Tile& t = _tiles[f++];
        // From here on position holds the offset from the tile's own place, no longer the grid
        // coordinates set at the start.
        t.position = Vec2(t.delta.width, t.delta.height) * time;
        placeTile(Vec2(i, j), &t);
    });
}

// ---- FadeOut*Tiles ----

FadeOutTRTiles* FadeOutTRTiles::create(float duration, const Size& gridSize) {
    ENGINE_CREATE_WITH(FadeOutTRTiles, initWithDuration(duration, gridSize))
}

FadeOutTRTiles* FadeOutTRTiles::clone() const { return create(_duration, _gridSize); }

float FadeOutTRTiles::testFunc(const Size& pos, float time) {
    Vec2 n = Vec2(_gridSize.width, _gridSize.height) * time;
    // At time 0 nothing has faded yet, and the division below would be by zero.
    if (n.x + n.y == 0.0f) return 1.0f;
    return std::pow((pos.width + pos.height) / (n.x + n.y), 6);
}

void FadeOutTRTiles::turnOnTile(const Vec2& pos) { setTile(pos, getOriginalTile(pos)); }

void FadeOutTRTiles::turnOffTile(const Vec2& pos) { setTile(pos, Quad3()); }

// Shrinks the tile towards its centre, each corner moving in by half of what is lost. With a step
// of 32 and distance 0.25 each side moves in 12, leaving 32 - 24 = 8, a quarter of the width.
void FadeOutTRTiles::transformTile(const Vec2& pos, float distance) {
    Quad3 coords = getOriginalTile(pos);
    NodeGrid* node = gridNode();
    Vec2 step = node && node->getGrid() ? node->getGrid()->getStep() : Vec2();
    coords.bl.x += (step.x / 2) * (1.0f - distance);
    coords.bl.y += (step.y / 2) * (1.0f - distance);
    coords.br.x -= (step.x / 2) * (1.0f - distance);
    coords.br.y += (step.y / 2) * (1.0f - distance);
    coords.tl.x += (step.x / 2) * (1.0f - distance);
    coords.tl.y -= (step.y / 2) * (1.0f - distance);
    coords.tr.x -= (step.x / 2) * (1.0f - distance);
    coords.tr.y -= (step.y / 2) * (1.0f - distance);
    setTile(pos, coords);
}

// Every tile is rewritten from its original on each call, so a tile that was off comes back if
// time runs backwards. A NaN distance fails both tests and shows the tile whole.
void FadeOutTRTiles::update(float time) {
    forEachTile(_gridSize, [&](float i, float j) {
        float distance = testFunc(Size(i, j), time);
        if (distance == 0)
            turnOffTile(Vec2(i, j));
        else if (distance < 1)
            transformTile(Vec2(i, j), distance);
        else
            turnOnTile(Vec2(i, j));
    });
}

FadeOutBLTiles* FadeOutBLTiles::create(float duration, const Size& gridSize) {
    ENGINE_CREATE_WITH(FadeOutBLTiles, initWithDuration(duration, gridSize))
}

FadeOutBLTiles* FadeOutBLTiles::clone() const { return create(_duration, _gridSize); }

// The reverse of the fade above, starting at the far corner. On a 10x10 grid at time 0.5 the sum
// of n is 10, so tile (9, 9) gets (10 / 18) to the sixth, about 0.03, while (5, 5) is still whole.
float FadeOutBLTiles::testFunc(const Size& pos, float time) {
    Vec2 n = Vec2(_gridSize.width, _gridSize.height) * (1.0f - time);
    // Here the tile's own coordinates are the divisor, so the one where they add up to zero is
    // answered apart.
    if (pos.width + pos.height == 0) return 1.0f;
    return std::pow((n.x + n.y) / (pos.width + pos.height), 6);
}

FadeOutUpTiles* FadeOutUpTiles::create(float duration, const Size& gridSize) {
    ENGINE_CREATE_WITH(FadeOutUpTiles, initWithDuration(duration, gridSize))
}

FadeOutUpTiles* FadeOutUpTiles::clone() const { return create(_duration, _gridSize); }

// Depends on the row alone, so whole rows fade together from row 0 on. With 10 rows at time 0.5,
// row 4 gets about 0.26 and row 5 is whole.
float FadeOutUpTiles::testFunc(const Size& pos, float time) {
    float n = _gridSize.height * time;
    if (n == 0.0f) return 1.0f;
    return std::pow(pos.height / n, 6);
}

// Only y changes: the tile closes like a slat at its full width.
void FadeOutUpTiles::transformTile(const Vec2& pos, float distance) {
    Quad3 coords = getOriginalTile(pos);
    NodeGrid* node = gridNode();
    Vec2 step = node && node->getGrid() ? node->getGrid()->getStep() : Vec2();
    coords.bl.y += (step.y / 2) * (1.0f - distance);
    coords.br.y += (step.y / 2) * (1.0f - distance);
    coords.tl.y -= (step.y / 2) * (1.0f - distance);
    coords.tr.y -= (step.y / 2) * (1.0f - distance);
    setTile(pos, coords);
}

FadeOutDownTiles* FadeOutDownTiles::create(float duration, const Size& gridSize) {
    ENGINE_CREATE_WITH(FadeOutDownTiles, initWithDuration(duration, gridSize))
}

FadeOutDownTiles* FadeOutDownTiles::clone() const { return create(_duration, _gridSize); }

float FadeOutDownTiles::testFunc(const Size& pos, float time) {
    float n = _gridSize.height * (1.0f - time);
    if (pos.height == 0.0f) return 1.0f;
    return std::pow(n / pos.height, 6);
}

// ---- TurnOffTiles ----

TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize) {
    // Without a seed the seed is 0, so such actions on equal grids turn tiles off in the same
    // order.
    ENGINE_CREATE_WITH(TurnOffTiles, initWithDuration(duration, gridSize, 0))
}

TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize, unsigned int seed) {
    ENGINE_CREATE_WITH(TurnOffTiles, initWithDuration(duration, gridSize, seed))
}

bool TurnOffTiles::initWithDuration(float duration, const Size& gridSize, unsigned int seed) {
    if (!TiledGrid3DAction::initWithDuration(duration, gridSize)) return false;
    _seed = seed;
    return true;
}

TurnOffTiles* TurnOffTiles::clone() const { return create(_duration, _gridSize, _seed); }

void TurnOffTiles::shuffle(unsigned int* array, unsigned int len) { seededShuffle(array, len, _seed); }

void TurnOffTiles::turnOnTile(const Vec2& pos) { setTile(pos, getOriginalTile(pos)); }

void TurnOffTiles::turnOffTile(const Vec2& pos) { setTile(pos, Quad3()); }

// Builds the order once per start. Updates only move a boundary through it, so a tile does not
// flicker between frames.
void TurnOffTiles::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    _tilesCount = static_cast<unsigned int>(_gridSize.width * _gridSize.height);
    _tilesOrder.resize(_tilesCount);
    for (unsigned int i = 0; i < _tilesCount; ++i) _tilesOrder[i] = i;
    shuffle(_tilesOrder.data(), _tilesCount);
}

void TurnOffTiles::update(float time) {
    // A script may pass any number: NaN changes nothing, a time past either end is that end.
    if (std::isnan(time)) return;
    // Clamped before the cast below, because converting a negative float to unsigned is undefined.
    time = std::min(1.0f, std::max(0.0f, time));
    // The number of tiles now off: of 20 tiles at time 0.25, the first 5 in the shuffled order are
    // off and the other 15 are on.
    unsigned int l = static_cast<unsigned int>(time * static_cast<float>(_tilesCount));
    // A large count may round up when converted to float, which would put the product above it.
    if (l > _tilesCount) l = _tilesCount;
    unsigned int h = static_cast<unsigned int>(_gridSize.height);
    if (h == 0) return;
    for (unsigned int i = 0; i < _tilesCount; ++i) {
        unsigned int t = _tilesOrder[i];
        // Turns the flat index back into column and row: with h = 4, index 9 is column 2, row 1.
        Vec2 pos(static_cast<float>(t / h), static_cast<float>(t % h));
        if (i < l)
            turnOffTile(pos);
        else
            turnOnTile(pos);
    }
}

// ---- WavesTiles3D ----

WavesTiles3D* WavesTiles3D::create(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    ENGINE_CREATE_WITH(WavesTiles3D, initWithDuration(duration, gridSize, waves, amplitude))
}

bool WavesTiles3D::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    if (!TiledGrid3DAction::initWithDuration(duration, gridSize)) return false;
    _waves = waves;
    _amplitude = amplitude;
    // A clone gets the amplitude but not this rate, which starts again at 1.
    _amplitudeRate = 1.0f;
    return true;
}

WavesTiles3D* WavesTiles3D::clone() const { return create(_duration, _gridSize, _waves, _amplitude); }

void WavesTiles3D::update(float time) {
    forEachTile(_gridSize, [&](float i, float j) {
        Quad3 coords = getOriginalTile(Vec2(i, j));
        // Over the whole action the sine runs through _waves full cycles. The corner's position
        // shifts the phase, so the wave travels across the grid: a tile whose bl.x + bl.y is 157
        // is 1.57 ahead, about a quarter of a cycle.
        float z = std::sin(time * kPi * _waves * 2 + (coords.bl.y + coords.bl.x) * 0.01f) * _amplitude * _amplitudeRate;
        // One height for all four corners keeps the tile flat. It replaces the original z, where
        // JumpTiles3D adds to it.
        coords.bl.z = coords.br.z = coords.tl.z = coords.tr.z = z;
        setTile(Vec2(i, j), coords);
    });
}

// ---- JumpTiles3D ----

JumpTiles3D* JumpTiles3D::create(float duration, const Size& gridSize, unsigned int numberOfJumps, float amplitude) {
    ENGINE_CREATE_WITH(JumpTiles3D, initWithDuration(duration, gridSize, numberOfJumps, amplitude))
}

bool JumpTiles3D::initWithDuration(float duration, const Size& gridSize, unsigned int numberOfJumps, float amplitude) {
    if (!TiledGrid3DAction::initWithDuration(duration, gridSize)) return false;
    _jumps = numberOfJumps;
    _amplitude = amplitude;
    _amplitudeRate = 1.0f;
    return true;
}

JumpTiles3D* JumpTiles3D::clone() const { return create(_duration, _gridSize, _jumps, _amplitude); }

void JumpTiles3D::update(float time) {
    float sinz = std::sin(kPi * time * _jumps * 2) * _amplitude * _amplitudeRate;
    // Adding 1 inside the factor of pi shifts the sine by half a cycle, so this is the opposite of
    // sinz. With 2 jumps at time 0.125, sinz is the full amplitude and sinz2 is minus that.
    float sinz2 = std::sin(kPi * (time * _jumps * 2 + 1)) * _amplitude * _amplitudeRate;
    forEachTile(_gridSize, [&](float i, float j) {
        Quad3 coords = getOriginalTile(Vec2(i, j));
        // Neighbours differ in the parity of i + j, so up and down alternate like the squares of a
        // chessboard.
        float z = (static_cast<int>(i + j) % 2 == 0) ? sinz : sinz2;
        coords.bl.z += z;
        coords.br.z += z;
        coords.tl.z += z;
        coords.tr.z += z;
        setTile(Vec2(i, j), coords);
    });
}

// ---- SplitRows / SplitCols ----

SplitRows* SplitRows::create(float duration, unsigned int rows) {
    ENGINE_CREATE_WITH(SplitRows, initWithDuration(duration, rows))
}

bool SplitRows::initWithDuration(float duration, unsigned int rows) {
    _rows = rows;
    // The grid is one tile wide, so each tile is a whole row.
    return TiledGrid3DAction::initWithDuration(duration, Size(1, static_cast<float>(rows)));
}

SplitRows* SplitRows::clone() const { return create(_duration, _rows); }

void SplitRows::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    // Read once per start: a window resized while the action runs does not change the distance.
    _winSize = Director::getInstance()->getWinSizeInPixels();
}

void SplitRows::update(float time) {
    for (unsigned int j = 0; j < static_cast<unsigned int>(_gridSize.height); ++j) {
        Vec2 pos(0, static_cast<float>(j));
        Quad3 coords = getOriginalTile(pos);
        float direction = (j % 2 == 0) ? 1.0f : -1.0f;
        // Even rows go towards +x and odd ones towards -x, by a full window width at time 1. With
        // a width of 960 at time 0.5, they are 480 off either way.
        offsetQuad(coords, direction * _winSize.width * time, 0, 0);
        setTile(pos, coords);
    }
}

SplitCols* SplitCols::create(float duration, unsigned int cols) {
    ENGINE_CREATE_WITH(SplitCols, initWithDuration(duration, cols))
}

bool SplitCols::initWithDuration(float duration, unsigned int cols) {
    _cols = cols;
    return TiledGrid3DAction::initWithDuration(duration, Size(static_cast<float>(cols), 1));
}

SplitCols* SplitCols::clone() const { return create(_duration, _cols); }

void SplitCols::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    _winSize = Director::getInstance()->getWinSizeInPixels();
}

void SplitCols::update(float time) {
    for (unsigned int i = 0; i < static_cast<unsigned int>(_gridSize.width); ++i) {
        Vec2 pos(static_cast<float>(i), 0);
        Quad3 coords = getOriginalTile(pos);
        float direction = (i % 2 == 0) ? 1.0f : -1.0f;
        // Even columns go towards +y and odd ones towards -y, by a full window height at time 1.
        offsetQuad(coords, 0, direction * _winSize.height * time, 0);
        setTile(pos, coords);
    }
}

// ---- PageTurn3D ----

PageTurn3D* PageTurn3D::create(float duration, const Size& gridSize) {
    ENGINE_CREATE_WITH(PageTurn3D, initWithDuration(duration, gridSize))
}

GridBase* PageTurn3D::getGrid() {
    GridBase* grid = Grid3DAction::getGrid();
    // The turned page lies over itself, so the depth test has to decide which part shows. The cast
    // leaves a null grid, or one that is not a Grid3D, as it is.
    if (Grid3D* g = dynamic_cast<Grid3D*>(grid)) g->setNeedDepthTestForBlit(true);
    return grid;
}

PageTurn3D* PageTurn3D::clone() const { return create(_duration, _gridSize); }

// Wraps the flat page around a cone with its tip at (0, ay) and swings it about the y axis. At
// time 0 theta is a right angle: the cone is flat, beta equals alpha, and x and y come out as they
// went in. At time 1 the cone is flat again, but the half turn has mirrored x.
void PageTurn3D::update(float time) {
    float tt = std::max(0.0f, time - 0.25f);
    float deltaAy = (tt * tt * 500);
    // The tip stays at -100 until time 0.25, then drops ever faster, to -100 - 0.5625 * 500 =
    // -381.25 at time 1.
    float ay = -100 - deltaAy;
    float deltaTheta = std::sqrt(time);
    // Theta falls from pi/2 to pi/4 by time 0.25, where the root is 0.5, then grows back to pi/2.
    // Both branches give pi/4 there, so the page does not jump.
    float theta = deltaTheta > 0.5f ? kPi / 2 * deltaTheta : kPi / 2 * (1 - deltaTheta);
    float rotateByYAxis = (2 - time) * kPi;
    float sinTheta = std::sin(theta), cosTheta = std::cos(theta);
    // The bounds are inclusive because vertices outnumber tiles by one each way: 15x10 tiles have
    // 16x11 vertices.
    for (int i = 0; i <= static_cast<int>(_gridSize.width); ++i) {
        for (int j = 0; j <= static_cast<int>(_gridSize.height); ++j) {
            Vec2 pos(static_cast<float>(i), static_cast<float>(j));
            Vec3 p = getOriginalVertex(pos);
            float R = std::sqrt((p.x * p.x) + ((p.y - ay) * (p.y - ay)));
            float r = R * sinTheta;
            float alpha = R != 0 ? std::asin(p.x / R) : 0.0f;
            // Keeps arc lengths when the page is rolled up: R * alpha on the flat page equals r *
            // beta around the cone.
            float beta = sinTheta != 0 ? alpha / sinTheta : 0.0f;
            float cosBeta = std::cos(beta);
            p.x = (beta <= kPi) ? (r * std::sin(beta)) : 0.0f;
            p.y = (R + ay - (r * (1 - cosBeta) * sinTheta));
            p.z = (r * (1 - cosBeta) * cosTheta);
            p.x = p.z * std::sin(rotateByYAxis) + p.x * std::cos(rotateByYAxis);
            p.z = p.z * std::cos(rotateByYAxis) - p.x * std::sin(rotateByYAxis);
            p.z /= 7;
            // Gives every vertex a depth of at least 0.5, including those of the flat page.
            if (p.z < 0.5f) p.z = 0.5f;
            setVertex(pos, p);
        }
    }
}

}  // namespace engine
