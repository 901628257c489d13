#pragma once
// Base classes of the grid actions, and the instant actions that stop or reuse a grid.
#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/Grid.h"

namespace engine {
class NodeGrid;

// Runs on a NodeGrid: installs its grid on the node and deforms it over the duration.
class GridAction : public ActionInterval {
public:
    virtual GridBase* getGrid() { return nullptr; }
    bool initWithDuration(float duration, const Size& gridSize);
    const Size& getGridSize() const { return _gridSize; }

    void startWithTarget(Node* target) override;
    GridAction* clone() const override { return static_cast<GridAction*>(Action::clone()); }
    // The reversed run, as a ReverseTime of a copy.
    ActionInterval* reverse() const override;

protected:
    GridAction() = default;
    void cacheTargetAsGridNode(Node* target);
    // The grid node the action started on while the action still holds it as its target or
    // original target (scripts can change both), else null.
    NodeGrid* gridNode() const;

    Size _gridSize;

private:
    NodeGrid* _gridNodeTarget = nullptr;  // read through gridNode()
};

class Grid3DAction : public GridAction {
public:
    GridBase* getGrid() override;
    Vec3 getVertex(const Vec2& position) const;
    Vec3 getOriginalVertex(const Vec2& position) const;
    void setVertex(const Vec2& position, const Vec3& vertex);
    Rect getGridRect() const;
    Grid3DAction* clone() const override { return static_cast<Grid3DAction*>(Action::clone()); }

protected:
    Grid3DAction() = default;
};

class TiledGrid3DAction : public GridAction {
public:
    GridBase* getGrid() override;
    Quad3 getTile(const Vec2& position) const;
    Quad3 getOriginalTile(const Vec2& position) const;
    void setTile(const Vec2& position, const Quad3& coords);
    TiledGrid3DAction* clone() const override { return static_cast<TiledGrid3DAction*>(Action::clone()); }

protected:
    TiledGrid3DAction() = default;
};

// Deactivates the grid of its NodeGrid target.
class StopGrid : public ActionInstant {
public:
    static StopGrid* create();
    StopGrid() = default;
    void startWithTarget(Node* target) override;
    StopGrid* clone() const override;
    StopGrid* reverse() const override;

protected:
    NodeGrid* _gridNodeTarget = nullptr;
};

// Lets the next grid actions reuse the target's grid the given number of times.
class ReuseGrid : public ActionInstant {
public:
    static ReuseGrid* create(int times);
    ReuseGrid() = default;
    bool initWithTimes(int times);
    void startWithTarget(Node* target) override;
    ReuseGrid* clone() const override;
    ReuseGrid* reverse() const override;

protected:
    NodeGrid* _gridNodeTarget = nullptr;
    int _times = 0;
};

}  // namespace engine
