/*
 * Draws a node's children, or one target node besides them, through a grid: visit captures what
 * they draw and then draws the grid's mesh in its place. The grid and the target are each retained
 * by their setter and released by the destructor.
 */
#include "2d/NodeGrid.h"

#include "2d/ActionCreate.h"
#include "2d/Grid.h"
#include "base/Log.h"

namespace engine {

NodeGrid* NodeGrid::create() { ENGINE_CREATE_WITH(NodeGrid, init()) }

NodeGrid* NodeGrid::create(const Rect& rect) {
    NodeGrid* node = create();
    if (node) node->setGridRect(rect);
    return node;
}

NodeGrid::~NodeGrid() {
    if (_nodeGrid) _nodeGrid->release();
    if (_gridTarget) _gridTarget->release();
}

// The new grid is retained before the old one is released, and setting the same pointer again
// changes nothing. Null leaves the node without a grid, so it draws plainly.
void NodeGrid::setGrid(GridBase* grid) {
    if (grid == _nodeGrid) return;
    if (grid) grid->retain();
    if (_nodeGrid) _nodeGrid->release();
    _nodeGrid = grid;
}

void NodeGrid::setTarget(Node* target) {
    if (target == _gridTarget) return;
    if (target) target->retain();
    if (_gridTarget) _gridTarget->release();
    _gridTarget = target;
}

void NodeGrid::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    if (_visiting) {
        if (!_loopLogged) log("NodeGrid: its target holds the node grid itself; drawn once");
        _loopLogged = true;
        return;
    }
    _visiting = true;
    // Held for the visit: what is drawn may run scripts that change or drop the grid.
    GridBase* grid = _nodeGrid && _nodeGrid->isActive() ? _nodeGrid : nullptr;
    if (grid) {
        grid->retain();
        grid->beforeDraw();
    }
    const bool captured = grid && grid->beginCapture(renderer);
    Node::visit(renderer, parentTransform, parentFlags);
    // A target that is also a child was already drawn by Node::visit just above, so it is skipped
    // here.
    if (_gridTarget && _gridTarget->getParent() != this) _gridTarget->visit(renderer, getNodeToWorldTransform(), 0);
    if (grid) {
        // endCapture is paired only with a beginCapture that returned true.
        if (captured) grid->endCapture(renderer);
        grid->afterDraw(this);
        // Without a capture the node was drawn plainly: only the mesh follows the actions.
        if (captured)
            grid->blitTo(renderer);
        else
            grid->blit();
        grid->release();
    }
    _visiting = false;
}

}  // namespace engine
