#pragma once
#include "2d/Node.h"

namespace engine {
class GridBase;

// A node whose children grid actions deform through its grid.
class NodeGrid : public Node {
public:
    static NodeGrid* create();
    static NodeGrid* create(const Rect& rect);

    NodeGrid() = default;
    ~NodeGrid() override;

    GridBase* getGrid() { return _nodeGrid; }
    const GridBase* getGrid() const { return _nodeGrid; }
    void setGrid(GridBase* grid);
    // The node drawn through the grid (retained); null draws the children.
    void setTarget(Node* target);
    Node* getTarget() const { return _gridTarget; }
    void setGridRect(const Rect& gridRect) { _gridRect = gridRect; }
    const Rect& getGridRect() const { return _gridRect; }
    // With an active grid: the children (or the target) are drawn into the grid's texture, then the
    // grid's mesh is drawn; otherwise the node draws as a plain node.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    Node* _gridTarget = nullptr;
    GridBase* _nodeGrid = nullptr;
    Rect _gridRect = Rect::ZERO;
    // A target that holds this node would draw it again from inside its own visit.
    bool _visiting = false;
    bool _loopLogged = false;
};

}  // namespace engine
