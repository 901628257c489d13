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

}  // namespace engine
