#pragma once
#include "base/Ref.h"

namespace engine {

// A node's physics body. Scripts reach none (the physics module is separate); a node only holds
// one it is given.
class PhysicsBody : public Ref {
public:
    PhysicsBody() = default;
    ~PhysicsBody() override = default;
};

}  // namespace engine
