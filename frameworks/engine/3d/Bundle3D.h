#pragma once
// Model files and what they hold. Two forms are read (docs/formats/model3d.md): Wavefront OBJ with
// its MTL materials, and the engine's own JSON model (meshes with attributes and indices,
// materials, a node tree, skins with bind poses, animations as keyed curves per bone). Every count
// and index is checked against the file; a file that does not check out loads nothing and says so
// in one log line.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "3d/MeshVertexAttrib.h"
#include "math/AABB.h"
#include "math/Mat4.h"
#include "math/Quaternion.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"

namespace engine {

// Attribute slots of mesh vertices (the GL attribute index each is drawn with).
enum class MeshAttribute : int {
    POSITION = 0,
    COLOR = 1,
    TEX_COORD = 2,
    NORMAL = 3,
    BLEND_WEIGHT = 4,
    BLEND_INDEX = 5,
};

// One mesh: interleaved float vertices described by its attributes, and index lists (parts).
struct MeshData {
    std::string id;
    std::vector<float> vertex;
    int vertexSizeInFloat = 0;
    std::vector<MeshVertexAttrib> attribs;
    std::vector<std::vector<uint32_t>> subMeshIndices;
    std::vector<std::string> subMeshIds;
    std::vector<AABB> subMeshAABB;

    // Offset in floats of an attribute in a vertex, or -1.
    int attribOffset(MeshAttribute attribute) const;
    size_t vertexCount() const { return vertexSizeInFloat > 0 ? vertex.size() / vertexSizeInFloat : 0; }
};

struct MaterialData {
    std::string id;
    std::string diffuseTexture;  // path, resolved against the model's folder
    Vec4 diffuseColor{1.0f, 1.0f, 1.0f, 1.0f};
};

// A part of a node: a mesh part drawn with a material, skinned by bones when it names some.
struct ModelData {
    std::string meshId;
    std::string subMeshId;
    std::string materialId;
    std::vector<std::string> bones;
    std::vector<Mat4> invBindPose;
};

struct NodeData {
    std::string id;
    Mat4 transform;
    std::vector<ModelData> models;
    std::vector<std::unique_ptr<NodeData>> children;
};

struct AnimationData {
    struct Vec3Key {
        float time;
        Vec3 value;
    };
    struct QuatKey {
        float time;
        Quaternion value;
    };
    std::string id;
    float totalTime = 0.0f;
    std::map<std::string, std::vector<Vec3Key>> translationKeys;
    std::map<std::string, std::vector<QuatKey>> rotationKeys;
    std::map<std::string, std::vector<Vec3Key>> scaleKeys;
};

// Everything a model file holds.
struct ModelFileData {
    std::vector<MeshData> meshes;
    std::vector<MaterialData> materials;
    std::vector<std::unique_ptr<NodeData>> nodes;
    std::vector<AnimationData> animations;
};

// Limits a model file is held to (counts past them are refused as a broken or hostile file).
constexpr size_t kModelMaxVertices = 1u << 22;
constexpr size_t kModelMaxIndices = 1u << 24;
constexpr size_t kModelMaxItems = 1u << 16;  // meshes, parts, materials, nodes, bones, keys per curve
constexpr int kModelMaxNodeDepth = 64;

// The model-file reader. Not reference counted: its owner deletes it (or destroyBundle does).
class Bundle3D {
public:
    static Bundle3D* createBundle();
    static void destroyBundle(Bundle3D* bundle);
    // The positions of every triangle of the model, three per triangle (empty when it does not load).
    static std::vector<Vec3> getTrianglesList(const std::string& path);

    Bundle3D() = default;
    virtual ~Bundle3D() = default;

    // Reads a model file (".obj" or ".json" by extension; anything else refused). False when it
    // cannot be read, with what was loaded before cleared.
    virtual bool load(const std::string& path);
    virtual void clear();

    bool isLoaded() const { return _loaded; }
    const std::string& getPath() const { return _path; }
    const ModelFileData& getData() const { return _data; }
    // The animation of that name (empty: the first), or null.
    const AnimationData* getAnimation(const std::string& name) const;

    // The readers, on text already read; `base` is the folder textures are relative to.
    static bool parseObj(const std::string& text, const std::string& mtlText, const std::string& base,
                         ModelFileData* out, std::string* error);
    static bool parseJson(const std::string& text, const std::string& base, ModelFileData* out, std::string* error);
    // The material library an OBJ text names (its first "mtllib"), or empty.
    static std::string objMaterialLibrary(const std::string& objText);

protected:
    bool _loaded = false;
    std::string _path;
    ModelFileData _data;
};

}  // namespace engine
