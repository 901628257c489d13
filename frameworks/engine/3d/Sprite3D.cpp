/*
 * Loads 3D models and draws them as nodes. Model data is read once per full path, kept in
 * Sprite3DCache and shared by the sprites made from it, while each sprite builds its own skeleton
 * and meshes in initFromData. _meshes, _meshNodes and _meshSkinned run in parallel, one entry per
 * mesh at the same index, so they must grow and be cleared together. Bounds and drawing use them
 * to place rigid meshes by their node's bone. Attach nodes are children that follow a bone.
 */
#include "3d/Sprite3D.h"

#include "3d/Animation3D.h"
#include "3d/SceneLights.h"

#include <algorithm>

#include "2d/ActionCreate.h"
#include "base/AsyncTaskPool.h"
#include "base/Log.h"
#include "base/ScriptSupport.h"
#include "platform/FileUtils.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Material.h"
#include "renderer/Texture2D.h"

namespace engine {

namespace {

std::shared_ptr<const Sprite3DData> makeData(ModelFileData&& file) {
    auto data = std::make_shared<Sprite3DData>();
    data->file = std::make_shared<ModelFileData>(std::move(file));
    // Each mesh pointer shares ownership of the whole file, so holding one mesh keeps all of the
    // file's data alive. The pointers lead into the file's mesh list, which must not be resized
    // afterwards.
    for (const MeshData& mesh : data->file->meshes) data->meshes.emplace_back(data->file, &mesh);
    return data;
}

// The cache key of a model path (its full path), or empty when there is no such file.
std::string modelKey(const std::string& path) {
    if (path.empty()) return std::string();
    return FileUtils::getInstance()->fullPathForFilename(path);
}

// Bounds all eight moved corners, as a rotation can push any of them outermost. A square from -1
// to 1 turned by 45 degrees grows to about -1.41 to 1.41. An empty box has no corners to move and
// is returned as it is.
AABB transformBox(const AABB& box, const Mat4& m) {
    if (box.isEmpty()) return box;
    Vec3 corners[8];
    box.getCorners(corners);
    AABB out;
    for (const Vec3& c : corners) {
        const Vec3 p = m.transformPoint(c);
        out.merge(AABB(p, p));
    }
    return out;
}

}  // namespace

// ---- Sprite3DCache ----

Sprite3DCache* Sprite3DCache::s_instance = nullptr;

Sprite3DCache* Sprite3DCache::getInstance() {
    if (!s_instance) s_instance = new Sprite3DCache();
    return s_instance;
}

void Sprite3DCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

Sprite3DCache::~Sprite3DCache() {
    // No script object may stay tied to the freed cache.
    if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine()) engine->detachProxy(this);
}

std::shared_ptr<const Sprite3DData> Sprite3DCache::getSpriteData(const std::string& key) const {
    auto it = _data.find(key);
    return it == _data.end() ? nullptr : it->second;
}

void Sprite3DCache::addSpriteData(const std::string& key, std::shared_ptr<const Sprite3DData> data) {
    if (key.empty() || !data) return;
    _data[key] = std::move(data);
}

// Takes a model path and resolves it, unlike getSpriteData and addSpriteData, which expect the
// resolved key. Sprites already built keep their own share of the data.
void Sprite3DCache::removeSprite3DData(const std::string& key) { _data.erase(modelKey(key)); }

void Sprite3DCache::removeAllSprite3DData() {
    _data.clear();
    // Animations are read from the same files: they go with the models.
    Animation3D::removeAllCachedAnimations();
}

// ---- AttachNode ----

AttachNode* AttachNode::create(Bone3D* attachBone) {
    auto* node = new AttachNode();
    node->_attachBone = attachBone;
    // The reference keeps the bone valid even after the sprite has dropped its skeleton.
    if (attachBone) attachBone->retain();
    node->autorelease();
    return node;
}

AttachNode::~AttachNode() {
    if (_attachBone) _attachBone->release();
}

const Mat4& AttachNode::getNodeToParentTransform() const {
    const Mat4& own = Node::getNodeToParentTransform();
    if (!_attachBone) return own;
    // The node's own transform applies first and acts as an offset within the bone's space. The
    // result sits in a member because a reference is returned; the next call overwrites it.
    _boneTransform = _attachBone->getWorldMat() * own;
    return _boneTransform;
}

void AttachNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // The bone moves without telling the node: its transform is taken again at every visit.
    _transformUpdated = true;
    // The dirty flag is passed on so that everything below the node recomputes its transform too.
    Node::visit(renderer, parentTransform, parentFlags | FLAGS_TRANSFORM_DIRTY);
}

// ---- Sprite3D ----

Sprite3D* Sprite3D::create() { ENGINE_CREATE_WITH(Sprite3D, init()) }

Sprite3D* Sprite3D::create(const std::string& modelPath) { ENGINE_CREATE_WITH(Sprite3D, initWithFile(modelPath)) }

Sprite3D* Sprite3D::create(const std::string& modelPath, const std::string& texturePath) {
    Sprite3D* sprite = create(modelPath);
    if (sprite) sprite->setTexture(texturePath);
    return sprite;
}

void Sprite3D::createAsync(const std::string& modelPath, const std::function<void(Sprite3D*, void*)>& callback,
                           void* callbackParam) {
    createAsync(modelPath, std::string(), callback, callbackParam);
}

void Sprite3D::createAsync(const std::string& modelPath, const std::string& texturePath,
                           const std::function<void(Sprite3D*, void*)>& callback, void* callbackParam) {
    const std::string key = modelKey(modelPath);
    struct Load {
        std::string key;
        std::string texture;
        std::function<void(Sprite3D*, void*)> callback;
        ModelFileData file;
        bool ok = false;
    };
    // Both lambdas hold this record, so it lives until the worker and the completion step are
    // finished with it.
    auto load = std::make_shared<Load>();
    load->key = key;
    load->texture = texturePath;
    load->callback = callback;
    // The cache is asked here, before the task is queued, so the worker never touches it.
    const bool cached = Sprite3DCache::getInstance()->getSpriteData(key) != nullptr;
    AsyncTaskPool::getInstance()->enqueue(
        AsyncTaskPool::TaskType::TASK_IO,
        [load](void* param) {
            // Engine thread: the sprite from the cache or from what the worker read.
            Sprite3D* sprite = nullptr;
            // Asked again because another load of the same model may have finished meanwhile; its
            // data is then used and the worker's copy is dropped.
            std::shared_ptr<const Sprite3DData> data = Sprite3DCache::getInstance()->getSpriteData(load->key);
            if (!data && load->ok) {
                data = makeData(std::move(load->file));
                Sprite3DCache::getInstance()->addSpriteData(load->key, data);
            }
            if (data) {
                sprite = new Sprite3D();
                if (sprite->initFromData(data)) {
                    sprite->autorelease();
                    if (!load->texture.empty()) sprite->setTexture(load->texture);
                } else {
                    delete sprite;
                    sprite = nullptr;
                }
            }
            // The callback runs on failure too, with a null sprite.
            if (load->callback) load->callback(sprite, param);
        },
        callbackParam,
        [load, modelPath, cached]() {
            if (cached) return;
            Bundle3D bundle;
            if (!bundle.load(modelPath)) return;
            // Moving avoids a copy of the whole model. The bundle is local and is not read again
            // after this.
            load->file = std::move(const_cast<ModelFileData&>(bundle.getData()));
            load->ok = true;
        });
}

Sprite3D::Sprite3D() = default;

Sprite3D::~Sprite3D() { clearModel(); }

bool Sprite3D::init() { return Node::init(); }

void Sprite3D::clearModel() {
    // Attach nodes go first, while the skeleton they were made from still exists.
    removeAllAttachNode();
    _meshes.clear();
    _meshNodes.clear();
    _meshSkinned.clear();
    if (_skeleton) _skeleton->release();
    _skeleton = nullptr;
    _data.reset();
    _aabbDirty = true;
}

bool Sprite3D::initWithFile(const std::string& path) {
    const std::string key = modelKey(path);
    if (key.empty()) {
        log("Sprite3D: no model file %s", path.c_str());
        return false;
    }
    // Only the first sprite of a model reads the file; later ones start from the cached data.
    std::shared_ptr<const Sprite3DData> data = Sprite3DCache::getInstance()->getSpriteData(key);
    if (!data) {
        Bundle3D bundle;
        if (!bundle.load(path)) return false;
        data = makeData(std::move(const_cast<ModelFileData&>(bundle.getData())));
        Sprite3DCache::getInstance()->addSpriteData(key, data);
    }
    return initFromData(data);
}

// Never reads a file: a model that is not cached yet gives false and leaves the sprite unchanged.
bool Sprite3D::loadFromCache(const std::string& path) {
    std::shared_ptr<const Sprite3DData> data = Sprite3DCache::getInstance()->getSpriteData(modelKey(path));
    return data && initFromData(data);
}

bool Sprite3D::initFromData(const std::shared_ptr<const Sprite3DData>& data) {
    if (!data || !data->file) return false;
    // Comes after the check above, so a call with missing data keeps the current model.
    clearModel();
    _data = data;
    std::vector<const NodeData*> roots;
    for (const auto& n : data->file->nodes) roots.push_back(n.get());
    _skeleton = Skeleton3D::create(roots);
    // create returns an autoreleased skeleton; this reference is the one clearModel releases.
    _skeleton->retain();
    // The skeleton has to exist by now, because buildMeshes looks up skin bones in it by name.
    for (const NodeData* root : roots) buildMeshes(root);
    _aabbDirty = true;
    return true;
}

void Sprite3D::buildMeshes(const NodeData* node) {
    for (const ModelData& model : node->models) {
        std::shared_ptr<const MeshData> meshData;
        // The search does not stop at a match, so among meshes with the same id the last one is
        // taken.
        for (const auto& m : _data->meshes)
            if (m->id == model.meshId) meshData = m;
        if (!meshData) continue;
        // An unknown sub-mesh id leaves part equal to the number of sub-meshes. A model for which
        // no index data comes back is skipped, and the rest are still built.
        size_t part = 0;
        while (part < meshData->subMeshIds.size() && meshData->subMeshIds[part] != model.subMeshId) ++part;
        MeshIndexData* indexData = MeshIndexData::create(meshData, part);
        if (!indexData) continue;
        MeshSkin* skin = nullptr;
        if (!model.bones.empty()) {
            std::vector<Bone3D*> bones;
            for (const std::string& name : model.bones) {
                Bone3D* bone = _skeleton->getBoneByName(name);
                if (!bone) {
                    log("Sprite3D: the skin of %s names the missing bone %s", node->id.c_str(), name.c_str());
                    // One missing bone drops the whole skin, and the mesh is then placed as a
                    // rigid one by its node.
                    bones.clear();
                    break;
                }
                // bones.size() is the position of the current name, as the list grows by one on
                // each pass. The model therefore needs an inverse bind pose for every bone name.
                bone->setInverseBindPose(model.invBindPose[bones.size()]);
                bones.push_back(bone);
            }
            if (!bones.empty()) skin = MeshSkin::create(bones, model.invBindPose);
        }
        Mesh* mesh = Mesh::create(indexData, skin);
        // Mesh "body" with a single part is named "body"; with several parts, part "arm" becomes
        // "body_arm". A mesh without an id takes the sub-mesh id alone.
        mesh->setName(meshData->id.empty()
                          ? model.subMeshId
                          : meshData->id + (meshData->subMeshIds.size() > 1 ? "_" + model.subMeshId : ""));
        // A material without a texture sets only the color, and a mesh whose material id is not
        // found keeps its defaults.
        for (const MaterialData& material : _data->file->materials) {
            if (material.id != model.materialId) continue;
            mesh->setColor(material.diffuseColor);
            if (!material.diffuseTexture.empty()) mesh->setTexture(material.diffuseTexture);
        }
        // A blend function set before the model was loaded reaches the new meshes here.
        mesh->setBlendFunc(_blend);
        _meshes.pushBack(mesh);
        _meshNodes.push_back(node->id);
        _meshSkinned.push_back(skin != nullptr);
    }
    for (const auto& child : node->children) buildMeshes(child.get());
}

void Sprite3D::setCullFace(unsigned int cullFace) {
    // Any other value is refused and the earlier setting stays.
    if (cullFace != 0x0404 && cullFace != 0x0405 && cullFace != 0x0408) {
        log("Sprite3D::setCullFace: 0x%x is not GL_FRONT, GL_BACK or GL_FRONT_AND_BACK", cullFace);
        return;
    }
    _cullFace = cullFace;
}

void Sprite3D::setTexture(Texture2D* texture) {
    for (Mesh* mesh : _meshes) mesh->setTexture(texture);
}

void Sprite3D::setTexture(const std::string& path) {
    for (Mesh* mesh : _meshes) mesh->setTexture(path);
}

Material* Sprite3D::getMaterial(int meshIndex) const {
    Mesh* mesh = getMeshByIndex(meshIndex);
    return mesh ? mesh->getMaterial() : nullptr;
}

void Sprite3D::setMaterial(Material* material) {
    for (Mesh* mesh : _meshes) mesh->setMaterial(material);
}

void Sprite3D::setMaterial(Material* material, int meshIndex) {
    // Index -1 means all meshes. It finds no mesh here, so it ends in the branch below, which
    // hands over to the other overload.
    Mesh* mesh = getMeshByIndex(meshIndex);
    if (!mesh) {
        if (meshIndex != -1) log("Sprite3D::setMaterial: no mesh %d", meshIndex);
        if (meshIndex == -1) setMaterial(material);
        return;
    }
    mesh->setMaterial(material);
}

void Sprite3D::genMaterial(bool useLight) {
    // One material a mesh, over the textured program (lit or not is the meshes' own shading).
    (void)useLight;
    for (Mesh* mesh : _meshes) {
        GLProgramState* state =
            GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
        // If no program state is available, the mesh's material is set to null.
        mesh->setMaterial(state ? Material::createWithGLStateProgram(state) : nullptr);
    }
}

void Sprite3D::addMesh(Mesh* mesh) {
    if (!mesh || _meshes.contains(mesh)) {
        log("Sprite3D::addMesh: %s", mesh ? "the mesh is here already" : "no mesh");
        return;
    }
    _meshes.pushBack(mesh);
    // The empty name means that the mesh belongs to no model node, so it is placed by the sprite's
    // transform alone.
    _meshNodes.emplace_back();
    _meshSkinned.push_back(mesh->getSkin() != nullptr);
    _aabbDirty = true;
}

Mesh* Sprite3D::getMeshByIndex(int index) const {
    return index >= 0 ? _meshes.at(static_cast<size_t>(index)) : nullptr;
}

Mesh* Sprite3D::getMeshByName(const std::string& name) const {
    for (Mesh* mesh : _meshes)
        if (mesh->getName() == name) return mesh;
    return nullptr;
}

MeshIndexData* Sprite3D::getMeshIndexData(const std::string& indexId) const {
    for (Mesh* mesh : _meshes)
        if (mesh->getMeshIndexData() && mesh->getMeshIndexData()->getId() == indexId) return mesh->getMeshIndexData();
    return nullptr;
}

void Sprite3D::setBlendFunc(const BlendFunc& blend) {
    _blend = blend;
    // Meshes passed to addMesh later keep their own blend function until this is called again.
    for (Mesh* mesh : _meshes) mesh->setBlendFunc(blend);
}

void Sprite3D::setForce2DQueue(bool force) {
    // Reaches only the meshes present now; the choice is not stored for later ones.
    for (Mesh* mesh : _meshes) mesh->setForce2DQueue(force);
}

AttachNode* Sprite3D::getAttachNode(const std::string& boneName) {
    auto it = _attachments.find(boneName);
    // Asking again for the same bone returns the same node, so whatever hangs on it is shared.
    if (it != _attachments.end()) return it->second;
    Bone3D* bone = _skeleton ? _skeleton->getBoneByName(boneName) : nullptr;
    if (!bone) return nullptr;
    AttachNode* node = AttachNode::create(bone);
    addChild(node);
    _attachments[boneName] = node;
    return node;
}

void Sprite3D::removeAttachNode(const std::string& boneName) {
    auto it = _attachments.find(boneName);
    if (it == _attachments.end()) return;
    AttachNode* node = it->second;
    // The entry goes before the node does, so the map never holds a node that removeChild may have
    // freed.
    _attachments.erase(it);
    removeChild(node);
}

void Sprite3D::removeAllAttachNode() {
    auto attachments = std::move(_attachments);
    // A moved-from map is not guaranteed to be empty, so it is cleared explicitly before the nodes
    // are removed.
    _attachments.clear();
    for (auto& entry : attachments) removeChild(entry.second);
}

const AABB& Sprite3D::getAABB() const {
    AABB box;
    for (size_t i = 0; i < _meshes.size(); ++i) {
        Mesh* mesh = _meshes.at(i);
        // Recomputed on every call, because bones can move without telling the sprite.
        mesh->calculateAABB();
        Mat4 node;
        // A skinned mesh keeps the identity, since its bones place it; a rigid mesh follows the
        // bone of its node.
        if (!_meshSkinned[i] && _skeleton && !_meshNodes[i].empty())
            if (Bone3D* bone = _skeleton->getBoneByName(_meshNodes[i])) node = bone->getWorldMat();
        box.merge(transformBox(mesh->getAABB(), node));
    }
    // The boxes are merged in the sprite's space and the result is moved to the world once. As the
    // box of a turned box, it can be larger than the tightest fit.
    _aabb = transformBox(box, getNodeToWorldTransform());
    _aabbDirty = false;
    return _aabb;
}

void Sprite3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) return;
    const Vec4 color(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                     _displayedOpacity / 255.0f);
    // Either a displayed opacity below 255 or a blend function other than DISABLE makes the whole
    // sprite transparent.
    const bool transparent = color.w < 1.0f || !(_blend == BlendFunc::DISABLE);
    // Picked once for the sprite, so all of its meshes are lit by the same lights.
    const draw3d::Lighting lighting = scenelights::forNode(this, _lightMask);
    for (size_t i = 0; i < _meshes.size(); ++i) {
        Mesh* mesh = _meshes.at(i);
        Mat4 node;
        if (!_meshSkinned[i] && _skeleton && !_meshNodes[i].empty())
            if (Bone3D* bone = _skeleton->getBoneByName(_meshNodes[i])) node = bone->getWorldMat();
        mesh->setNodeTransform(node);
        // Opaque meshes write depth; transparent ones do so only when _forceDepthWrite is set, as
        // they would otherwise hide what is drawn behind them later.
        mesh->draw(renderer, _globalZOrder, transform, color, !transparent || _forceDepthWrite, _cullFaceEnabled,
                   _cullFace, _lightDir, lighting);
    }
}

}  // namespace engine
