/*
 * Collects the quads of its particle-system children in one texture atlas and draws them with a
 * single command. Adding or removing a child lays the atlas out again, giving each system a
 * consecutive range as long as its total particle count. The node also lists the systems that
 * point at it, through attachSystem and detachSystem, so that its destructor can make them forget
 * it. The atlas may be null, so the methods that use it check for that first.
 */
#include "2d/ParticleBatchNode.h"

#include <algorithm>

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "2d/ParticleSystem.h"
#include "base/Log.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "renderer/TextureCache.h"

namespace engine {

ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture2D* tex, int capacity) {
    ENGINE_CREATE_WITH(ParticleBatchNode, initWithTexture(tex, capacity))
}

ParticleBatchNode* ParticleBatchNode::create(const std::string& fileImage, int capacity) {
    ENGINE_CREATE_WITH(ParticleBatchNode, initWithFile(fileImage, capacity))
}

ParticleBatchNode::~ParticleBatchNode() {
    // The loop walks _systems itself, so forgetBatchNode must not call detachSystem: that would
    // erase from the vector during the iteration.
    for (ParticleSystem* s : _systems) s->forgetBatchNode(this);
    if (_textureAtlas) _textureAtlas->release();
}

// Lists a system once however often it attaches, so the destructor notifies it once.
void ParticleBatchNode::attachSystem(ParticleSystem* system) {
    if (std::find(_systems.begin(), _systems.end(), system) == _systems.end()) _systems.push_back(system);
}

void ParticleBatchNode::detachSystem(ParticleSystem* system) {
    _systems.erase(std::remove(_systems.begin(), _systems.end(), system), _systems.end());
}

bool ParticleBatchNode::initWithTexture(Texture2D* tex, int capacity) {
    if (capacity <= 0 || capacity > MAX_CAPACITY) {
        log("ParticleBatchNode: a capacity of %d is outside 1..%d", capacity, MAX_CAPACITY);
        return false;
    }
    if (!Node::init()) return false;
    TextureAtlas* atlas = new TextureAtlas();
    atlas->initWithTexture(tex, capacity);
    if (_textureAtlas) _textureAtlas->release();
    // The reference from new becomes this node's own, so there is no retain here. Running init a
    // second time releases the atlas of the first.
    _textureAtlas = atlas;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    return true;
}

bool ParticleBatchNode::initWithFile(const std::string& fileImage, int capacity) {
    // Checked here as well as in initWithTexture, so that a bad capacity is refused before the
    // image is loaded.
    if (capacity <= 0 || capacity > MAX_CAPACITY) {
        log("ParticleBatchNode: a capacity of %d is outside 1..%d", capacity, MAX_CAPACITY);
        return false;
    }
    Texture2D* tex = Director::getInstance()->getTextureCache()->addImage(fileImage);
    if (!tex) return false;
    return initWithTexture(tex, capacity);
}

// Decides whether a child may join before anything is changed. Another type, an existing parent or
// too many quads refuses it, while a different texture is only logged. A null child fails the
// dynamic_cast and is refused as well.
bool ParticleBatchNode::acceptChild(Node* child) const {
    ParticleSystem* system = dynamic_cast<ParticleSystem*>(child);
    if (!system) {
        log("ParticleBatchNode::addChild: only particle systems can be added");
        return false;
    }
    if (system->getTexture() && getTexture() && system->getTexture() != getTexture())
        log("ParticleBatchNode::addChild: the system uses another texture");
    if (system->getParent()) {
        log("ParticleBatchNode::addChild: the system already has a parent");
        return false;
    }
    // Counts the particles of the present children, not the quads in the atlas. With 200,000
    // taken, a system of 62,144 just fits at 262,144 and one of 62,145 is refused.
    ssize_t used = 0;
    for (Node* child : _children)
        if (ParticleSystem* s = dynamic_cast<ParticleSystem*>(child)) used += s->getTotalParticles();
    if (used + system->getTotalParticles() > MAX_CAPACITY) {
        log("ParticleBatchNode::addChild: %zd quads would exceed %d",
            static_cast<size_t>(used + system->getTotalParticles()), MAX_CAPACITY);
        return false;
    }
    return true;
}

// Works in two passes: the first adds up the quads, so that the atlas grows at most once, and the
// second hands out the start indexes. Children with 100, 50 and 200 particles get indexes 0, 100
// and 150, with 350 quads in use. When it returns false, no child has been given a new index.
bool ParticleBatchNode::updateAllAtlasIndexes() {
    if (!_textureAtlas) return false;
    ssize_t index = 0;
    for (Node* child : _children)
        if (ParticleSystem* s = dynamic_cast<ParticleSystem*>(child)) index += s->getTotalParticles();
    if (index > MAX_CAPACITY) return false;
    if (index > _textureAtlas->getCapacity() && !_textureAtlas->resizeCapacity(index)) return false;
    // The total is rebuilt from zero so that it also goes down after a child has left.
    _textureAtlas->removeAllQuads();
    _textureAtlas->increaseTotalQuadsWith(index);
    index = 0;
    for (Node* child : _children)
        if (ParticleSystem* s = dynamic_cast<ParticleSystem*>(child)) {
            s->setAtlasIndex(static_cast<int>(index));
            index += s->getTotalParticles();
        }
    return true;
}

void ParticleBatchNode::addChild(Node* child, int zOrder, int tag) {
    if (!acceptChild(child)) return;
    Node::addChild(child, zOrder, tag);
    // acceptChild has already proved the type, so static_cast is enough. The layout comes last
    // because it walks _children, which must hold the new system by then.
    static_cast<ParticleSystem*>(child)->setBatchNode(this);
    updateAllAtlasIndexes();
}

void ParticleBatchNode::addChild(Node* child, int zOrder, const std::string& name) {
    if (!acceptChild(child)) return;
    Node::addChild(child, zOrder, name);
    static_cast<ParticleSystem*>(child)->setBatchNode(this);
    updateAllAtlasIndexes();
}

// Gives the system a range in the atlas and this node as its batch, but does not add it to the
// children. All checks and the resize come first, so a refused system is left untouched.
void ParticleBatchNode::insertChild(ParticleSystem* system, int index) {
    if (!system) {
        log("ParticleBatchNode::insertChild: the system is null");
        return;
    }
    if (!_textureAtlas) {
        log("ParticleBatchNode::insertChild: the batch node has no atlas");
        return;
    }
    ssize_t inUse = _textureAtlas->getTotalQuads();
    if (index < 0 || index > inUse) {
        log("ParticleBatchNode::insertChild: index %d outside 0..%zd", index, static_cast<size_t>(inUse));
        return;
    }
    // Widened before adding, so that a large count cannot overflow an int. With 300 quads in use,
    // 100 particles at index 250 end at 350 and the total grows by 50; at index 100 they end at
    // 200 and the total stays.
    ssize_t end = static_cast<ssize_t>(index) + system->getTotalParticles();
    if (end > MAX_CAPACITY) {
        log("ParticleBatchNode::insertChild: %d quads from %d exceed %d", system->getTotalParticles(), index,
            MAX_CAPACITY);
        return;
    }
    if (end > _textureAtlas->getCapacity() && !_textureAtlas->resizeCapacity(end)) return;
    if (end > inUse) _textureAtlas->increaseTotalQuadsWith(end - inUse);
    system->setBatchNode(this);
    system->setAtlasIndex(index);
}

void ParticleBatchNode::removeChild(Node* child, bool cleanup) {
    ParticleSystem* system = dynamic_cast<ParticleSystem*>(child);
    if (!system || system->getParent() != this) return;
    // The system leaves the batch while it is certainly still alive, since the removal below may
    // give up its last reference. The remaining children are then packed together without a gap.
    system->setBatchNode(nullptr);
    Node::removeChild(child, cleanup);
    updateAllAtlasIndexes();
}

void ParticleBatchNode::removeChildAtIndex(int index, bool doCleanup) {
    if (index < 0 || static_cast<size_t>(index) >= _children.size()) {
        log("ParticleBatchNode::removeChildAtIndex: index %d out of range", index);
        return;
    }
    removeChild(_children.at(static_cast<size_t>(index)), doCleanup);
}

void ParticleBatchNode::removeAllChildrenWithCleanup(bool doCleanup) {
    // The systems are cut loose while _children still lists them. With no child left there is
    // nothing to lay out, so the atlas is just emptied.
    for (Node* child : _children)
        if (ParticleSystem* s = dynamic_cast<ParticleSystem*>(child)) s->setBatchNode(nullptr);
    Node::removeAllChildrenWithCleanup(doCleanup);
    if (_textureAtlas) _textureAtlas->removeAllQuads();
}

// The index counts from the start of the atlas, not from the start of one system's range. All four
// corners move to the same point, so the quad covers no area, yet it keeps its place and no other
// index shifts.
void ParticleBatchNode::disableParticle(int particleIndex) {
    if (!_textureAtlas || particleIndex < 0 || particleIndex >= _textureAtlas->getTotalQuads()) {
        log("ParticleBatchNode::disableParticle: index %d out of range", particleIndex);
        return;
    }
    V3F_C4B_T2F_Quad* quads = _textureAtlas->getQuads();
    quads[particleIndex].br.vertices = quads[particleIndex].tr.vertices = quads[particleIndex].tl.vertices =
        quads[particleIndex].bl.vertices = Vec3();
}

void ParticleBatchNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || !_textureAtlas || _textureAtlas->getTotalQuads() == 0) return;
    // Every emitter of the batch in one command: their quads are in the atlas.
    DrawState state;
    state.texture = _textureAtlas->getTexture();
    state.programState = getGLProgramState();
    state.blend = _blendFunc;
    renderer->addQuads(state, transform, _textureAtlas->getQuads(), static_cast<size_t>(_textureAtlas->getTotalQuads()),
                       _globalZOrder);
}

// Null is accepted and leaves the node without an atlas, in which case draw does nothing. The
// children's atlas indexes are not assigned again here.
void ParticleBatchNode::setTextureAtlas(TextureAtlas* atlas) {
    if (atlas == _textureAtlas) return;
    if (atlas) atlas->retain();
    if (_textureAtlas) _textureAtlas->release();
    _textureAtlas = atlas;
}

Texture2D* ParticleBatchNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

void ParticleBatchNode::setTexture(Texture2D* texture) {
    if (_textureAtlas) _textureAtlas->setTexture(texture);
    // Only the premultiplied blend is replaced, as it does not suit a texture with plain alpha; a
    // different blend set by the caller stays.
    if (texture && !texture->hasPremultipliedAlpha() && _blendFunc == BlendFunc::ALPHA_PREMULTIPLIED)
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

}  // namespace engine
