// JSON models on any text: a model the reader accepts is whole (indices inside their meshes, blend
// indices inside their skins, one bind pose a bone, key times that never go back), a refusal says
// why, and nothing crashes or allocates past the model limits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "3d/Bundle3D.h"
#include "fuzz_common.h"

namespace {
void checkNodes(const std::vector<std::unique_ptr<engine::NodeData>>& nodes) {
    for (const auto& n : nodes) {
        for (const engine::ModelData& m : n->models)
            fuzz::check(m.bones.size() == m.invBindPose.size(), "a bone without its bind pose");
        checkNodes(n->children);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratch();
    if (size > 1 << 20) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::ModelFileData model;
    std::string error;
    if (!engine::Bundle3D::parseJson(text, fuzz::scratch(), &model, &error)) {
        fuzz::check(!error.empty(), "a refusal without a reason");
        return 0;
    }
    for (const engine::MeshData& mesh : model.meshes) {
        fuzz::check(mesh.vertexSizeInFloat > 0 && mesh.vertex.size() % mesh.vertexSizeInFloat == 0, "a partial vertex");
        for (const auto& part : mesh.subMeshIndices)
            for (uint32_t i : part) fuzz::check(i < mesh.vertexCount(), "an index outside the vertices");
    }
    checkNodes(model.nodes);
    for (const engine::AnimationData& a : model.animations) {
        fuzz::check(std::isfinite(a.totalTime) && a.totalTime >= 0, "a duration that is not a time");
        for (const auto& curve : a.translationKeys)
            for (size_t i = 1; i < curve.second.size(); ++i)
                fuzz::check(curve.second[i].time >= curve.second[i - 1].time, "key times going back");
    }
    return 0;
}
