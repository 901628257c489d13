/*
 * Holds one drawable part of a model, poses its vertices on the CPU when it has a skin, and queues
 * it with the renderer. MeshIndexData shares the model's vertex data and picks one index list from
 * it; MeshSkin turns bones into a matrix palette; Mesh joins the two with a texture, a colour and
 * a blend mode. Drawing has two stages: Mesh::draw copies the parameters and the posed vertices at
 * once, and a callback run later by the renderer fills in the projection and GL buffers and calls
 * draw3d::drawMesh. Changing the index data or the skin recomputes the bounding box.
 */
#include "3d/Mesh.h"

#include <GL/glew.h>

#include "3d/Skeleton3D.h"
#include "base/Log.h"
#include "renderer/GLProgramState.h"
#include "renderer/Material.h"
#include "renderer/RenderHost.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace engine {

namespace {
// getIndices() returns a reference, so an object without data needs an empty list that outlives
// the call.
const std::vector<uint32_t> kNoIndices;

// Swaps a retained pointer. The new value is retained before the old one is released, because the
// old object may hold the last other reference to the new one. Setting the same value again
// changes no counts, and null just empties the slot.
template <typename T>
void keep(T*& slot, T* value) {
    if (slot == value) return;
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}
}  // namespace

// ---- MeshIndexData ----

MeshIndexData* MeshIndexData::create(std::shared_ptr<const MeshData> data, size_t part) {
    // Checking the part here is what lets getIndices() index subMeshIndices with _part unchecked
    // later.
    if (!data || part >= data->subMeshIndices.size()) {
        log("MeshIndexData::create: no such mesh part");
        return nullptr;
    }
    auto* d = new MeshIndexData();
    d->_data = std::move(data);
    d->_part = part;
    d->_id = d->_data->subMeshIds[part];
    // The list of boxes may be shorter than the list of parts; a part without one gets a default
    // AABB.
    d->_aabb = part < d->_data->subMeshAABB.size() ? d->_data->subMeshAABB[part] : AABB();
    d->autorelease();
    return d;
}

const std::vector<uint32_t>& MeshIndexData::getIndices() const {
    return _data ? _data->subMeshIndices[_part] : kNoIndices;
}

unsigned int MeshIndexData::getVertexBuffer() {
    if (!_data) return 0;
    // Uploads the model's whole vertex array, not only the vertices this part uses, since the
    // part's indices count from the start of that array.
    return _vbo.upload(GL_ARRAY_BUFFER, _data->vertex.data(), _data->vertex.size() * sizeof(float));
}

unsigned int MeshIndexData::getIndexBuffer() {
    if (!_data) return 0;
    const auto& indices = getIndices();
    return _ibo.upload(GL_ELEMENT_ARRAY_BUFFER, indices.data(), indices.size() * sizeof(uint32_t));
}

// ---- MeshSkin ----

MeshSkin* MeshSkin::create(const std::vector<Bone3D*>& bones, const std::vector<Mat4>& invBindPoses) {
    // The palette pairs bone i with pose i, so lists of unequal length are refused.
    if (bones.size() != invBindPoses.size()) {
        log("MeshSkin::create: one bind pose per bone is needed");
        return nullptr;
    }
    auto* skin = new MeshSkin();
    for (Bone3D* bone : bones) {
        if (!bone) {
            // The skin is not in the autorelease pool yet, so it is deleted directly.
            delete skin;
            log("MeshSkin::create: a bone is missing");
            return nullptr;
        }
        skin->_bones.pushBack(bone);
    }
    skin->_invBindPoses = invBindPoses;
    skin->autorelease();
    return skin;
}

// Mesh.h only forward-declares Bone3D; here its full type is known when the bone list is
// destroyed.
MeshSkin::~MeshSkin() = default;

// The inverse bind pose takes a vertex from the model's space to the bone's, and the world matrix
// then places it by the bone's present pose. The result is valid for that moment only.
void MeshSkin::getMatrixPalette(std::vector<Mat4>* out) const {
    out->clear();
    for (size_t i = 0; i < _bones.size(); ++i) out->push_back(_bones.at(i)->getWorldMat() * _invBindPoses[i]);
}

// ---- Mesh ----

Mesh* Mesh::create(MeshIndexData* indexData, MeshSkin* skin) {
    auto* mesh = new Mesh();
    mesh->setMeshIndexData(indexData);
    mesh->setSkin(skin);
    if (indexData) mesh->_name = indexData->getId();
    mesh->autorelease();
    return mesh;
}

Mesh::Mesh() = default;

Mesh::~Mesh() {
    // Null in the slot releases the object. The type is spelled out because T cannot be deduced
    // from nullptr.
    keep<MeshIndexData>(_indexData, nullptr);
    keep<MeshSkin>(_skin, nullptr);
    keep<Material>(_material, nullptr);
    keep<GLProgramState>(_programState, nullptr);
    keep<Texture2D>(_texture, nullptr);
}

void Mesh::setSkin(MeshSkin* skin) {
    keep(_skin, skin);
    calculateAABB();
}

void Mesh::setMaterial(Material* material) { keep(_material, material); }

void Mesh::setGLProgramState(GLProgramState* state) { keep(_programState, state); }

void Mesh::setMeshIndexData(MeshIndexData* indexData) {
    keep(_indexData, indexData);
    calculateAABB();
}

void Mesh::setTexture(Texture2D* texture) { keep(_texture, texture); }

// An empty path removes the texture. A path that fails to load is logged and removes it too, so
// the old texture does not remain.
void Mesh::setTexture(const std::string& path) {
    Texture2D* texture = nullptr;
    if (!path.empty()) {
        RenderHost* host = RenderHost::get();
        TextureCache* cache = host ? host->getTextureCache() : nullptr;
        texture = cache ? cache->addImage(path) : nullptr;
        if (!texture) log("Mesh::setTexture: no texture %s", path.c_str());
    }
    setTexture(texture);
}

int Mesh::getVertexSizeInBytes() const {
    const MeshData* d = _indexData ? _indexData->getMeshData() : nullptr;
    return d ? d->vertexSizeInFloat * 4 : 0;
}

unsigned int Mesh::getVertexBuffer() const { return _indexData ? _indexData->getVertexBuffer() : 0; }

unsigned int Mesh::getIndexBuffer() const { return _indexData ? _indexData->getIndexBuffer() : 0; }

bool Mesh::hasVertexAttrib(int attrib) const {
    const MeshData* d = _indexData ? _indexData->getMeshData() : nullptr;
    if (!d) return false;
    for (const MeshVertexAttrib& a : d->attribs)
        if (a.vertexAttrib == attrib) return true;
    return false;
}

int Mesh::getIndexCount() const { return _indexData ? static_cast<int>(_indexData->getIndices().size()) : 0; }

int Mesh::getMeshVertexAttribCount() const {
    const MeshData* d = _indexData ? _indexData->getMeshData() : nullptr;
    return d ? static_cast<int>(d->attribs.size()) : 0;
}

MeshVertexAttrib Mesh::getMeshVertexAttribute(int index) const {
    const MeshData* d = _indexData ? _indexData->getMeshData() : nullptr;
    if (!d || index < 0 || index >= static_cast<int>(d->attribs.size())) {
        log("Mesh::getMeshVertexAttribute: no attribute %d", index);
        return MeshVertexAttrib();
    }
    return d->attribs[static_cast<size_t>(index)];
}

// Poses every vertex of the shared data, not just this part's, so that the result can be indexed
// with the part's indices. Skinning needs a skin and both blend attributes; lacking one of them,
// the stored positions come back unchanged.
std::vector<Vec3> Mesh::getPosedPositions() const {
    std::vector<Vec3> out;
    const MeshData* d = _indexData ? _indexData->getMeshData() : nullptr;
    if (!d) return out;
    const int pos = d->attribOffset(MeshAttribute::POSITION);
    const int bw = d->attribOffset(MeshAttribute::BLEND_WEIGHT), bi = d->attribOffset(MeshAttribute::BLEND_INDEX);
    std::vector<Mat4> palette;
    const bool skinned = _skin && bw >= 0 && bi >= 0;
    if (skinned) _skin->getMatrixPalette(&palette);
    const size_t n = d->vertexCount();
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const float* v = d->vertex.data() + i * d->vertexSizeInFloat;
        const Vec3 p(v[pos], v[pos + 1], v[pos + 2]);
        if (!skinned) {
            out.push_back(p);
            continue;
        }
        Vec3 sum;
        float total = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const float w = v[bw + k];
            const size_t b = static_cast<size_t>(v[bi + k]);
            // Unused influences and bone numbers past the palette are left out of both the sum and
            // the total.
            if (w <= 0.0f || b >= palette.size()) continue;
            sum += palette[b].transformPoint(p) * w;
            total += w;
        }
        // Dividing by the total makes up for weights that do not add up to 1: with 0.5 and 0.25
        // the sum is divided by 0.75. A vertex that no bone moves keeps its stored position and
        // does not collapse to the origin.
        out.push_back(total > 0.0f ? sum / total : p);
    }
    return out;
}

// With a skin the box fits the pose at the time of this call. Nothing here follows the bones, so
// call it again after they move. Only vertices named by the part's indices count, and the node
// transform is not applied.
void Mesh::calculateAABB() {
    _aabb.reset();
    if (!_indexData) return;
    if (!_skin) {
        _aabb = _indexData->getAABB();
        return;
    }
    const std::vector<Vec3> posed = getPosedPositions();
    for (uint32_t i : _indexData->getIndices())
        if (i < posed.size()) _aabb.merge(AABB(posed[i], posed[i]));
}

void Mesh::draw(Renderer* renderer, float globalZ, const Mat4& transform, const Vec4& color, bool depthWrite,
                bool cullFace, unsigned int cullMode, const Vec3& lightDir, const draw3d::Lighting& lighting) {
    const MeshData* d = _indexData ? _indexData->getMeshData() : nullptr;
    if (!renderer || !d || !_visible || _indexData->getIndices().empty()) return;
    draw3d::MeshDraw params;
    params.vertexCount = d->vertexCount();
    params.layout.stride = d->vertexSizeInFloat;
    params.layout.position = d->attribOffset(MeshAttribute::POSITION);
    params.layout.normal = d->attribOffset(MeshAttribute::NORMAL);
    params.layout.texCoord = d->attribOffset(MeshAttribute::TEX_COORD);
    params.indexCount = _indexData->getIndices().size();
    // The node transform acts first, placing the mesh within its sprite, and the given transform
    // then takes it to the world.
    params.model = transform * _nodeTransform;
    params.color = Vec4(color.x * _color.x, color.y * _color.y, color.z * _color.z, color.w * _color.w);
    params.depthWrite = depthWrite;
    params.cullFace = cullFace;
    params.cullMode = cullMode;
    params.lightDir = lightDir;
    params.lighting = lighting;
    params.blend = _blend;
    // A skinned mesh draws its posed vertices, copied now: the pose may change before the frame is drawn.
    std::shared_ptr<std::vector<float>> posed;
    if (_skin && hasVertexAttrib(static_cast<int>(MeshAttribute::BLEND_INDEX))) {
        const std::vector<Vec3> positions = getPosedPositions();
        // Starts from a full copy, so normals, coordinates and stride stay as the layout describes
        // them; only the three position floats of each vertex are replaced. With a stride of 8 and
        // a position offset of 0, vertex 2 is written at floats 16 to 18.
        posed = std::make_shared<std::vector<float>>(d->vertex);
        for (size_t i = 0; i < positions.size(); ++i) {
            float* v = posed->data() + i * d->vertexSizeInFloat + params.layout.position;
            v[0] = positions[i].x;
            v[1] = positions[i].y;
            v[2] = positions[i].z;
        }
    }
    retain();
    if (_texture) _texture->retain();
    std::shared_ptr<Mesh> self(this, [](Mesh* m) {
        if (m->_texture) m->_texture->release();
        m->release();
    });
    // The callback owns copies of the parameters and a share of the posed vertices, so the
    // caller's arguments may be gone when it runs. The projection is asked for there because it
    // belongs to the moment of drawing.
    renderer->addCustom(
        [self, params, posed, renderer]() mutable {
            params.projection = renderer->getDrawingProjection();
            params.texture = self->_texture;
            if (posed) {
                params.vertices = posed->data();
            } else {
                params.vbo = self->_indexData->getVertexBuffer();
            }
            params.ibo = self->_indexData->getIndexBuffer();
            // Without an index buffer the indices are read from memory; self keeps them alive
            // during the call.
            if (!params.ibo) params.indices = self->_indexData->getIndices().data();
            draw3d::drawMesh(params);
        },
        globalZ);
}

}  // namespace engine
