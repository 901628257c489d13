/*
 * Forwards hold and release requests to one process-wide listener, and drops them when the object
 * is null or no listener is set.
 */
#include "physics2d/PhysicsHolds.h"

namespace engine {
namespace extension {

namespace {
PhysicsHoldListener* g_listener = nullptr;
}

// Stored without ownership: the listener must stay alive while it is set, and null turns
// forwarding off.
void setPhysicsHoldListener(PhysicsHoldListener* listener) { g_listener = listener; }
PhysicsHoldListener* getPhysicsHoldListener() { return g_listener; }

void holdPhysicsBody(cpBody* body) {
    if (body && g_listener) g_listener->holdBody(body);
}
void releasePhysicsBody(cpBody* body) {
    if (body && g_listener) g_listener->releaseBody(body);
}
void holdPhysicsSpace(cpSpace* space) {
    if (space && g_listener) g_listener->holdSpace(space);
}
void releasePhysicsSpace(cpSpace* space) {
    if (space && g_listener) g_listener->releaseSpace(space);
}

}  // namespace extension
}  // namespace engine
