// OBJ models (with an MTL taken from the second half of the input) on any text: a model the reader
// accepts is whole (every index names a vertex of its mesh, every vertex is finite), a refusal says
// why, and nothing crashes or allocates past the model limits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "3d/Bundle3D.h"
#include "fuzz_common.h"

namespace {
void checkModel(const engine::ModelFileData& model) {
    for (const engine::MeshData& mesh : model.meshes) {
        fuzz::check(mesh.vertexSizeInFloat > 0 && mesh.vertex.size() % mesh.vertexSizeInFloat == 0, "a partial vertex");
        fuzz::check(mesh.vertexCount() <= engine::kModelMaxVertices, "too many vertices");
        for (float f : mesh.vertex) fuzz::check(std::isfinite(f), "a vertex value that is not finite");
        for (const auto& part : mesh.subMeshIndices) {
            fuzz::check(part.size() % 3 == 0, "a part of partial triangles");
            for (uint32_t i : part) fuzz::check(i < mesh.vertexCount(), "an index outside the vertices");
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratch();
    if (size > 1 << 20) return 0;
    const std::string all(reinterpret_cast<const char*>(data), size);
    const size_t split = all.find("\nnewmtl");
    const std::string obj = all.substr(0, split);
    const std::string mtl = split == std::string::npos ? std::string() : all.substr(split + 1);
    engine::ModelFileData model;
    std::string error;
    if (engine::Bundle3D::parseObj(obj, mtl, fuzz::scratch(), &model, &error))
        checkModel(model);
    else
        fuzz::check(!error.empty(), "a refusal without a reason");
    engine::Bundle3D::objMaterialLibrary(obj);
    return 0;
}
