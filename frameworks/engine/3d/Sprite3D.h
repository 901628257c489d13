#pragma once
// A node that draws a 3D model: its meshes (with depth test, through the renderer and the camera),
// its skeleton, and attach nodes that follow its bones.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "2d/Node.h"
#include "3d/Bundle3D.h"
#include "3d/Mesh.h"
#include "3d/Skeleton3D.h"
#include "base/Vector.h"
#include "math/AABB.h"

namespace engine {
class Material;
class Texture2D;

// A model file's contents as the sprites made from it share them.
struct Sprite3DData {
    std::shared_ptr<ModelFileData> file;
    std::vector<std::shared_ptr<const MeshData>> meshes;  // views into file->meshes
};

// The models read so far, by full path. One for the process.
class Sprite3DCache {
public:
    static Sprite3DCache* getInstance();
    // Frees the cache (a later getInstance makes a new, empty one).
    static void destroyInstance();

    Sprite3DCache() = default;
    ~Sprite3DCache();

    std::shared_ptr<const Sprite3DData> getSpriteData(const std::string& key) const;
    void addSpriteData(const std::string& key, std::shared_ptr<const Sprite3DData> data);
    void removeSprite3DData(const std::string& key);
    void removeAllSprite3DData();
    size_t getCount() const { return _data.size(); }

private:
    static Sprite3DCache* s_instance;
    std::unordered_map<std::string, std::shared_ptr<const Sprite3DData>> _data;
};

// A node that follows a bone of its sprite (its transform is the bone's, relative to the sprite).
class AttachNode : public Node {
public:
    static AttachNode* create(Bone3D* attachBone);
    AttachNode() = default;
    ~AttachNode() override;
    Bone3D* getAttachBone() const { return _attachBone; }
    const Mat4& getNodeToParentTransform() const override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

private:
    Bone3D* _attachBone = nullptr;  // retained
    mutable Mat4 _boneTransform;
};

class Sprite3D : public Node {
public:
    static Sprite3D* create();
    static Sprite3D* create(const std::string& modelPath);
    static Sprite3D* create(const std::string& modelPath, const std::string& texturePath);
    // Reads the model on the I/O worker and makes the sprite on the engine thread, where the
    // callback gets it (null when the model does not load) and the parameter.
    static void createAsync(const std::string& modelPath, const std::function<void(Sprite3D*, void*)>& callback,
                            void* callbackParam);
    static void createAsync(const std::string& modelPath, const std::string& texturePath,
                            const std::function<void(Sprite3D*, void*)>& callback, void* callbackParam);

    Sprite3D();
    ~Sprite3D() override;
    bool init() override;
    bool initWithFile(const std::string& path);
    // Builds the sprite from a model already in the cache; false when it is not there.
    bool loadFromCache(const std::string& path);
    bool initFromData(const std::shared_ptr<const Sprite3DData>& data);

    void setCullFaceEnabled(bool enabled) { _cullFaceEnabled = enabled; }
    bool isCullFaceEnabled() const { return _cullFaceEnabled; }
    // GL_FRONT, GL_BACK or GL_FRONT_AND_BACK; others are refused.
    void setCullFace(unsigned int cullFace);
    unsigned int getCullFace() const { return _cullFace; }
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& path);
    unsigned int getLightMask() const { return _lightMask; }
    void setLightMask(unsigned int mask) { _lightMask = mask; }
    Material* getMaterial(int meshIndex) const;
    void setMaterial(Material* material);
    void setMaterial(Material* material, int meshIndex);
    void genMaterial(bool useLight = false);
    const Vector<Mesh*>& getMeshes() const { return _meshes; }
    void addMesh(Mesh* mesh);
    Mesh* getMesh() const { return _meshes.at(0); }
    ssize_t getMeshCount() const { return static_cast<ssize_t>(_meshes.size()); }
    Mesh* getMeshByIndex(int index) const;
    Mesh* getMeshByName(const std::string& name) const;
    MeshIndexData* getMeshIndexData(const std::string& indexId) const;
    bool isForceDepthWrite() const { return _forceDepthWrite; }
    void setForceDepthWrite(bool force) { _forceDepthWrite = force; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    void setBlendFunc(const BlendFunc& blend);
    void setForce2DQueue(bool force);
    Skeleton3D* getSkeleton() const { return _skeleton; }
    AttachNode* getAttachNode(const std::string& boneName);
    void removeAttachNode(const std::string& boneName);
    void removeAllAttachNode();
    // The box around every mesh, in world space.
    const AABB& getAABB() const;
    void onAABBDirty() { _aabbDirty = true; }
    // Light direction of the meshes' shading (world space) while the scene has no enabled light node.
    void setLightDirection(const Vec3& dir) { _lightDir = dir; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    void buildMeshes(const NodeData* node);
    void clearModel();

    std::shared_ptr<const Sprite3DData> _data;
    Vector<Mesh*> _meshes;
    std::vector<std::string> _meshNodes;  // the model node of each mesh ("" for added meshes)
    std::vector<bool> _meshSkinned;
    Skeleton3D* _skeleton = nullptr;  // retained
    std::unordered_map<std::string, AttachNode*> _attachments;
    mutable AABB _aabb;
    mutable bool _aabbDirty = true;
    bool _cullFaceEnabled = true;
    unsigned int _cullFace = 0x0405;  // GL_BACK
    unsigned int _lightMask = 0xFFFFFFFFu;
    bool _forceDepthWrite = false;
    BlendFunc _blend = BlendFunc::DISABLE;
    Vec3 _lightDir{-1.0f, -1.0f, -1.0f};
};

}  // namespace engine
