#pragma once
#include "2d/DrawNode.h"

struct cpSpace;

namespace engine {
namespace extension {

// A draw node that draws the shapes and joints of a physics space: on every draw it replaces its
// primitives with one per shape (dots for circles, segments, polygons) and one per drawn joint.
class PhysicsDebugNode : public DrawNode {
public:
    static PhysicsDebugNode* create(cpSpace* space);

    PhysicsDebugNode();
    ~PhysicsDebugNode() override;

    cpSpace* getSpace() const { return _space; }
    // Holds the space while it draws it (a null space lets go).
    void setSpace(cpSpace* space);

    using Node::draw;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // Replaces the primitives with the space's shapes and joints as they are now.
    void drawSpace();

private:
    cpSpace* _space = nullptr;
};

}  // namespace extension
}  // namespace engine
