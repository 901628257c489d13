#pragma once
// A mesh of a 3D sprite: one part of a model's vertex data (shared with the model cache), its
// material or texture, its skin, and how it draws.
#include <memory>
#include <string>
#include <vector>

#include "3d/Bundle3D.h"
#include "3d/Draw3D.h"
#include "base/Ref.h"
#include "base/Types.h"
#include "base/Vector.h"
#include "math/AABB.h"
#include "math/Mat4.h"

namespace engine {
class Bone3D;
class GLProgramState;
class Material;
class Renderer;
class Texture2D;

// The vertices of a model's mesh and one of its index lists.
class MeshIndexData : public Ref {
public:
    static MeshIndexData* create(std::shared_ptr<const MeshData> data, size_t part);
    MeshIndexData() = default;
    ~MeshIndexData() override = default;

    const std::string& getId() const { return _id; }
    const MeshData* getMeshData() const { return _data.get(); }
    const std::vector<uint32_t>& getIndices() const;
    const AABB& getAABB() const { return _aabb; }
    // GL buffers of the current context (0 without GL).
    unsigned int getVertexBuffer();
    unsigned int getIndexBuffer();

private:
    std::shared_ptr<const MeshData> _data;
    size_t _part = 0;
    std::string _id;
    AABB _aabb;
    draw3d::Buffer _vbo;
    draw3d::Buffer _ibo;
};

// The bones a skinned mesh follows and their inverse bind poses.
class MeshSkin : public Ref {
public:
    static MeshSkin* create(const std::vector<Bone3D*>& bones, const std::vector<Mat4>& invBindPoses);
    MeshSkin() = default;
    ~MeshSkin() override;
    ssize_t getBoneCount() const { return static_cast<ssize_t>(_bones.size()); }
    Bone3D* getBoneByIndex(unsigned int index) const { return _bones.at(index); }
    // Skin matrices (bone world times inverse bind pose), one per bone.
    void getMatrixPalette(std::vector<Mat4>* out) const;

private:
    Vector<Bone3D*> _bones;
    std::vector<Mat4> _invBindPoses;
};

class Mesh : public Ref {
public:
    static Mesh* create(MeshIndexData* indexData, MeshSkin* skin = nullptr);

    Mesh();
    ~Mesh() override;

    MeshSkin* getSkin() const { return _skin; }
    void setSkin(MeshSkin* skin);
    Material* getMaterial() const { return _material; }
    void setMaterial(Material* material);
    int getVertexSizeInBytes() const;
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    unsigned int getIndexFormat() const { return 0x1405; }  // GL_UNSIGNED_INT
    GLProgramState* getGLProgramState() const { return _programState; }
    void setGLProgramState(GLProgramState* state);
    unsigned int getVertexBuffer() const;
    unsigned int getIndexBuffer() const;
    // The box of the mesh's vertices (in the model's space), posed by its skin when it has one.
    void calculateAABB();
    const AABB& getAABB() const { return _aabb; }
    bool hasVertexAttrib(int attrib) const;
    const BlendFunc& getBlendFunc() const { return _blend; }
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    MeshIndexData* getMeshIndexData() const { return _indexData; }
    void setMeshIndexData(MeshIndexData* indexData);
    int getIndexCount() const;
    int getMeshVertexAttribCount() const;
    // The attribute at that index; an empty one (and a log line) outside.
    MeshVertexAttrib getMeshVertexAttribute(int index) const;
    void setForce2DQueue(bool force) { _force2DQueue = force; }
    bool isForce2DQueue() const { return _force2DQueue; }
    unsigned int getPrimitiveType() const { return 0x0004; }  // GL_TRIANGLES
    bool isVisible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }
    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& path);
    const Vec4& getColor() const { return _color; }
    void setColor(const Vec4& color) { _color = color; }
    // The transform of the model node that draws the mesh, within its sprite.
    const Mat4& getNodeTransform() const { return _nodeTransform; }
    void setNodeTransform(const Mat4& m) { _nodeTransform = m; }

    // Queues the mesh with the renderer (a custom command drawn with depth test). Without scene
    // lights in `lighting` the fixed `lightDir` shades it.
    void draw(Renderer* renderer, float globalZ, const Mat4& transform, const Vec4& color, bool depthWrite,
              bool cullFace, unsigned int cullMode, const Vec3& lightDir,
              const draw3d::Lighting& lighting = draw3d::Lighting());
    // The positions posed by the skin (bind pose without one), in the model's space.
    std::vector<Vec3> getPosedPositions() const;

private:
    MeshIndexData* _indexData = nullptr;  // retained
    MeshSkin* _skin = nullptr;            // retained
    Material* _material = nullptr;        // retained
    GLProgramState* _programState = nullptr;
    Texture2D* _texture = nullptr;  // retained
    std::string _name;
    BlendFunc _blend = BlendFunc::DISABLE;
    bool _visible = true;
    bool _force2DQueue = false;
    Vec4 _color{1.0f, 1.0f, 1.0f, 1.0f};
    Mat4 _nodeTransform;
    AABB _aabb;
};

}  // namespace engine
