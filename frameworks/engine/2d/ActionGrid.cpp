/*
 * Puts a deformable grid on a NodeGrid and gives subclasses access to its vertices or tiles. On
 * start, GridAction caches the node, then either takes up a pending reuse of the present grid or
 * installs a new one from the virtual getGrid(). Later reads and writes go through gridNode() and
 * a cast to the expected grid type; if either fails, reads give a zero value and writes do
 * nothing. StopGrid and ReuseGrid act on the same node between runs, and ReuseGrid raises the
 * count that the next start checks.
 */
#include "2d/ActionGrid.h"

#include "2d/ActionCreate.h"
#include "2d/NodeGrid.h"
#include "base/Log.h"

namespace engine {

bool GridAction::initWithDuration(float duration, const Size& gridSize) {
    // The actions walk their cells every frame: a size no grid can have is refused up front.
    if (!GridBase::isUsableSize(gridSize)) {
        log("GridAction: a grid of %g x %g cells cannot be made", gridSize.width, gridSize.height);
        return false;
    }
    // _gridSize is written only after both checks pass, so a failed init leaves the old size in
    // place.
    if (!ActionInterval::initWithDuration(duration)) return false;
    _gridSize = gridSize;
    return true;
}

void GridAction::cacheTargetAsGridNode(Node* target) {
    // The cast gives null for a null target too, but only a target of the wrong type is logged.
    _gridNodeTarget = dynamic_cast<NodeGrid*>(target);
    if (!_gridNodeTarget && target) log("GridAction: the target must be a NodeGrid");
}

NodeGrid* GridAction::gridNode() const {
    Node* node = _gridNodeTarget;
    // Compares addresses without calling into the cached node, as the target may have changed
    // since the start.
    return node && (node == _target || node == _originalTarget) ? _gridNodeTarget : nullptr;
}

void GridAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Has to come before getGrid() below, which asks gridNode() for the node's rectangle.
    cacheTargetAsGridNode(target);
    if (!_gridNodeTarget) return;
    GridBase* targetGrid = _gridNodeTarget->getGrid();
    // A pending reuse count always ends the start here, without a new grid. reuse() is called only
    // if the active grid has this action's size: after ReuseGrid adds 1, a 10 x 10 action takes up
    // an active 10 x 10 grid.
    if (targetGrid && targetGrid->getReuseGrid() > 0) {
        if (targetGrid->isActive() && targetGrid->getGridSize() == _gridSize) targetGrid->reuse();
        return;
    }
    if (targetGrid && targetGrid->isActive()) targetGrid->setActive(false);
    // Virtual: Grid3DAction and TiledGrid3DAction return their own grid type, and the null from
    // GridAction itself means nothing is installed.
    GridBase* newGrid = getGrid();
    if (!newGrid) return;
    _gridNodeTarget->setGrid(newGrid);
    newGrid->setActive(true);
}

ActionInterval* GridAction::reverse() const {
    // clone() is virtual, so the copy has the concrete class, and this object is not touched by
    // the reversed run.
    GridAction* copy = clone();
    return copy ? ReverseTime::create(copy) : nullptr;
}

GridBase* Grid3DAction::getGrid() {
    Rect rect = gridNode() ? gridNode()->getGridRect() : Rect::ZERO;
    // A rectangle with no area counts as unset, and the grid is then created from the cell count
    // alone.
    if (rect.size.width > 0 && rect.size.height > 0) return Grid3D::create(_gridSize, rect);
    return Grid3D::create(_gridSize);
}

namespace {
template <class G>
G* gridOf(NodeGrid* node) {
    // Cast on every access, because another action may have put a grid of a different type on the
    // node.
    return node ? dynamic_cast<G*>(node->getGrid()) : nullptr;
}
}  // namespace

Vec3 Grid3DAction::getVertex(const Vec2& position) const {
    Grid3D* g = gridOf<Grid3D>(gridNode());
    // The zero vector also stands for "no grid", so a caller can't tell it from a vertex at the
    // origin.
    return g ? g->getVertex(position) : Vec3();
}

Vec3 Grid3DAction::getOriginalVertex(const Vec2& position) const {
    Grid3D* g = gridOf<Grid3D>(gridNode());
    return g ? g->getOriginalVertex(position) : Vec3();
}

void Grid3DAction::setVertex(const Vec2& position, const Vec3& vertex) {
    if (Grid3D* g = gridOf<Grid3D>(gridNode())) g->setVertex(position, vertex);
}

Rect Grid3DAction::getGridRect() const {
    Grid3D* g = gridOf<Grid3D>(gridNode());
    return g ? g->getGridRect() : Rect::ZERO;
}

GridBase* TiledGrid3DAction::getGrid() {
    Rect rect = gridNode() ? gridNode()->getGridRect() : Rect::ZERO;
    if (rect.size.width > 0 && rect.size.height > 0) return TiledGrid3D::create(_gridSize, rect);
    return TiledGrid3D::create(_gridSize);
}

Quad3 TiledGrid3DAction::getTile(const Vec2& position) const {
    TiledGrid3D* g = gridOf<TiledGrid3D>(gridNode());
    return g ? g->getTile(position) : Quad3();
}

Quad3 TiledGrid3DAction::getOriginalTile(const Vec2& position) const {
    TiledGrid3D* g = gridOf<TiledGrid3D>(gridNode());
    return g ? g->getOriginalTile(position) : Quad3();
}

void TiledGrid3DAction::setTile(const Vec2& position, const Quad3& coords) {
    if (TiledGrid3D* g = gridOf<TiledGrid3D>(gridNode())) g->setTile(position, coords);
}

StopGrid* StopGrid::create() { ENGINE_CREATE_PLAIN(StopGrid) }

void StopGrid::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    _gridNodeTarget = dynamic_cast<NodeGrid*>(target);
    if (!_gridNodeTarget) {
        log("StopGrid: the target must be a NodeGrid");
        return;
    }
    if (GridBase* grid = _gridNodeTarget->getGrid())
        if (grid->isActive()) grid->setActive(false);
}

StopGrid* StopGrid::clone() const { return create(); }
StopGrid* StopGrid::reverse() const { return create(); }

ReuseGrid* ReuseGrid::create(int times) { ENGINE_CREATE_WITH(ReuseGrid, initWithTimes(times)) }

bool ReuseGrid::initWithTimes(int times) {
    _times = times;
    return true;
}

void ReuseGrid::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    _gridNodeTarget = dynamic_cast<NodeGrid*>(target);
    if (!_gridNodeTarget) {
        log("ReuseGrid: the target must be a NodeGrid");
        return;
    }
    // Counts add up: a grid with 1 reuse left and _times of 2 ends at 3. An inactive grid is left
    // alone.
    if (GridBase* grid = _gridNodeTarget->getGrid())
        if (grid->isActive()) grid->setReuseGrid(grid->getReuseGrid() + _times);
}

ReuseGrid* ReuseGrid::clone() const { return create(_times); }
ReuseGrid* ReuseGrid::reverse() const { return create(_times); }

}  // namespace engine
