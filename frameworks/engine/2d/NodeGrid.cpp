#include "2d/NodeGrid.h"

#include "2d/ActionCreate.h"
#include "2d/Grid.h"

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
    bool gridded = _nodeGrid && _nodeGrid->isActive();
    if (gridded) _nodeGrid->beforeDraw();
    Node::visit(renderer, parentTransform, parentFlags);
    if (_gridTarget && _gridTarget->getParent() != this) _gridTarget->visit(renderer, getNodeToWorldTransform(), 0);
    if (gridded) {
        _nodeGrid->afterDraw(this);
        _nodeGrid->blitTo(renderer);
    }
}

}  // namespace engine
