#pragma once
#include "2d/ActionGrid.h"

namespace engine {

// Bends the grid like a page turned from the bottom-right corner.
class PageTurn3D : public Grid3DAction {
public:
    static PageTurn3D* create(float duration, const Size& gridSize);
    PageTurn3D() = default;
    GridBase* getGrid() override;
    PageTurn3D* clone() const override;
    void update(float time) override;
};

}  // namespace engine
