#pragma once
// The light nodes of a scene as the 3D draws use them: gathered once per frame in world space, then
// picked per draw by the mesh's light mask (a light lights a mesh when its flag & the mask != 0).
#include <cstdint>
#include <vector>

#include "3d/Draw3D.h"

namespace engine {
class BaseLight;
class Node;

namespace scenelights {

// One light of the scene in world space, with the flag that masks it.
struct SceneLight {
    unsigned int flag = 0;
    bool ambient = false;
    draw3d::LightParams params;
};

// The enabled lights under `root` (the node and its descendants), in tree order. Lights that
// cannot light anything (no range, non-finite values) are left out.
std::vector<SceneLight> collect(const Node* root);
// The lighting of a draw whose mesh has `mask`: `sceneLit` when the scene has any enabled light,
// ambient lights summed, the others up to the per-draw cap in tree order.
draw3d::Lighting select(const std::vector<SceneLight>& lights, unsigned int mask);
// What a node of the running frame sees: the lights of its scene, gathered once per frame and
// scene. A node outside any scene sees none.
draw3d::Lighting forNode(const Node* node, unsigned int mask);

}  // namespace scenelights
}  // namespace engine
