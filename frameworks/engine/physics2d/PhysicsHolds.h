#pragma once
// Engine nodes that follow a physics body or draw a physics space hold it. Whoever owns physics
// objects (the script bindings) listens, so that nothing is freed under a node that still uses it.
struct cpBody;
struct cpSpace;

namespace engine {
namespace extension {

class PhysicsHoldListener {
public:
    virtual ~PhysicsHoldListener() = default;
    virtual void holdBody(cpBody* body) = 0;
    virtual void releaseBody(cpBody* body) = 0;
    virtual void holdSpace(cpSpace* space) = 0;
    virtual void releaseSpace(cpSpace* space) = 0;
};

// The listener (none by default: the engine's user then keeps its objects alive itself).
void setPhysicsHoldListener(PhysicsHoldListener* listener);
PhysicsHoldListener* getPhysicsHoldListener();

void holdPhysicsBody(cpBody* body);
void releasePhysicsBody(cpBody* body);
void holdPhysicsSpace(cpSpace* space);
void releasePhysicsSpace(cpSpace* space);

}  // namespace extension
}  // namespace engine
