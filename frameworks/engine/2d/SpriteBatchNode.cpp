/*
 * Gathers sprites that share a texture into one atlas and draws them with a single addQuads call.
 * _descendants lists the sprites of the batch, nested ones included, and reindexDescendants makes
 * a sprite's place in that list its slot in the atlas. Adding and removing update the list, the
 * atlas and the sprites' pointers at once. Before drawing, visit sorts its children, derives the
 * final order from the child tree, lets the sprites write their quads through updateTransform and
 * then calls draw.
 */
#include "2d/SpriteBatchNode.h"

#include <algorithm>
#include <unordered_set>

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "renderer/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& fileImage, ssize_t capacity) {
    ENGINE_CREATE_WITH(SpriteBatchNode, initWithFile(fileImage, capacity))
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* tex, ssize_t capacity) {
    ENGINE_CREATE_WITH(SpriteBatchNode, initWithTexture(tex, capacity))
}

SpriteBatchNode::SpriteBatchNode() = default;

// Sprites may outlive this node and hold unretained pointers to it and to its atlas, so they are
// detached before the atlas is released.
SpriteBatchNode::~SpriteBatchNode() {
    for (Sprite* s : _descendants) s->setBatchNode(nullptr);
    if (_textureAtlas) _textureAtlas->release();
}

bool SpriteBatchNode::init() { return initWithTexture(nullptr, DEFAULT_CAPACITY); }

// A capacity of zero or less means the default, and one above the maximum is refused before
// anything is allocated. The new atlas takes the old one's place after it has initialised, so a
// failed call leaves the old atlas in use.
bool SpriteBatchNode::initWithTexture(Texture2D* tex, ssize_t capacity) {
    if (capacity <= 0) capacity = DEFAULT_CAPACITY;
    if (capacity > MAX_CAPACITY) {
        log("SpriteBatchNode: capacity %zd refused (at most %zd)", static_cast<size_t>(capacity),
            static_cast<size_t>(MAX_CAPACITY));
        return false;
    }
    TextureAtlas* atlas = new TextureAtlas();
    if (!atlas->initWithTexture(tex, capacity)) {
        atlas->release();
        return false;
    }
    if (_textureAtlas) _textureAtlas->release();
    _textureAtlas = atlas;
    _blendFunc =
        tex && !tex->hasPremultipliedAlpha() ? BlendFunc::ALPHA_NON_PREMULTIPLIED : BlendFunc::ALPHA_PREMULTIPLIED;
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    return true;
}

bool SpriteBatchNode::initWithFile(const std::string& fileImage, ssize_t capacity) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(fileImage);
    if (!texture) return false;
    return initWithTexture(texture, capacity);
}

// The sprites hold their own copy of the atlas pointer, so setBatchNode is called on them again to
// refresh it. A null atlas detaches them and empties the list. The new atlas is retained before
// the old one is released.
void SpriteBatchNode::setTextureAtlas(TextureAtlas* textureAtlas) {
    if (textureAtlas == _textureAtlas) return;
    if (textureAtlas) textureAtlas->retain();
    if (_textureAtlas) _textureAtlas->release();
    _textureAtlas = textureAtlas;
    for (Sprite* s : _descendants) s->setBatchNode(_textureAtlas ? this : nullptr);
    if (!_textureAtlas) _descendants.clear();
}

Texture2D* SpriteBatchNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

// Replaces the blend function along with the texture, so a custom one has to be set again
// afterwards. No texture counts as premultiplied.
void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (!_textureAtlas) return;
    _textureAtlas->setTexture(texture);
    _blendFunc = texture && !texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_NON_PREMULTIPLIED
                                                              : BlendFunc::ALPHA_PREMULTIPLIED;
}

// Grows by about a third: a capacity of 29 becomes 30 * 4 / 3 = 40, and the added 1 lets even a
// capacity of 0 grow to 1. At the maximum nothing grows and no error is reported, so callers
// compare quads and capacity again afterwards.
void SpriteBatchNode::increaseAtlasCapacity() {
    if (!_textureAtlas) return;
    ssize_t quantity = (_textureAtlas->getCapacity() + 1) * 4 / 3;
    reserveCapacity(std::min<ssize_t>(quantity, MAX_CAPACITY));
}

// Never shrinks: a request at or below the present capacity succeeds without a change.
bool SpriteBatchNode::reserveCapacity(ssize_t newCapacity) {
    if (newCapacity <= 0 || newCapacity > MAX_CAPACITY) {
        log("SpriteBatchNode::reserveCapacity: capacity %zd refused (1 to %zd)", static_cast<size_t>(newCapacity),
            static_cast<size_t>(MAX_CAPACITY));
        return false;
    }
    if (!_textureAtlas) return false;
    if (newCapacity <= _textureAtlas->getCapacity()) return true;
    return _textureAtlas->resizeCapacity(newCapacity);
}

// A null child fails the cast and is refused like a node of another type. Textures are compared
// when both sides have one, so a sprite without a texture is accepted.
bool SpriteBatchNode::acceptsChild(Node* child) const {
    Sprite* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log("SpriteBatchNode::addChild: only sprites can be added");
        return false;
    }
    if (!_textureAtlas) {
        log("SpriteBatchNode::addChild: the batch node has no atlas");
        return false;
    }
    if (sprite->getTexture() && getTexture() && sprite->getTexture() != getTexture()) {
        log("SpriteBatchNode::addChild: the sprite uses another texture");
        return false;
    }
    return true;
}

// acceptsChild comes first in the condition and rejects null, so the parent test after it has a
// valid pointer. The test inside the block needs its own null check.
void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    if (!acceptsChild(child) || child->getParent()) {
        if (child && child->getParent()) log("SpriteBatchNode::addChild: the child already has a parent");
        return;
    }
    Node::addChild(child, zOrder, tag);
    // The sprite enters the atlas after Node::addChild and if it really became a child here, so a
    // refused child takes no slot.
    if (child->getParent() == this) appendWithChildren(static_cast<Sprite*>(child));
}

void SpriteBatchNode::addChild(Node* child, int zOrder, const std::string& name) {
    if (!acceptsChild(child) || child->getParent()) {
        if (child && child->getParent()) log("SpriteBatchNode::addChild: the child already has a parent");
        return;
    }
    Node::addChild(child, zOrder, name);
    if (child->getParent() == this) appendWithChildren(static_cast<Sprite*>(child));
}

// Appends a sprite before its children, whatever their z order; reindexDescendants sorts that out
// at the next visit. The descent stops at a child that is not a sprite.
void SpriteBatchNode::appendWithChildren(Sprite* sprite) {
    appendChild(sprite);
    for (Node* child : sprite->getChildren())
        if (Sprite* s = dynamic_cast<Sprite*>(child)) appendWithChildren(s);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    Sprite* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite || sprite->getParent() != this) return;
    // The atlas part goes first, while the sprite and its children are still in the tree and can
    // be walked.
    removeSpriteFromAtlas(sprite);
    Node::removeChild(child, cleanup);
}

// Sprites are detached before the children are removed, so none keeps a pointer to this node, and
// the nested ones are covered because _descendants lists them too.
void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    for (Sprite* s : _descendants) s->setBatchNode(nullptr);
    Node::removeAllChildrenWithCleanup(cleanup);
    _descendants.clear();
    if (_textureAtlas) _textureAtlas->removeAllQuads();
}

void SpriteBatchNode::removeChildAtIndex(ssize_t index, bool doCleanup) {
    if (index < 0 || static_cast<size_t>(index) >= _children.size()) {
        log("SpriteBatchNode::removeChildAtIndex: index %zd out of range", static_cast<size_t>(index));
        return;
    }
    removeChild(_children.at(static_cast<size_t>(index)), doCleanup);
}

// A sprite already in the batch is ignored, so it cannot take two slots. The capacity is tested a
// second time because increaseAtlasCapacity may have been unable to grow.
void SpriteBatchNode::appendChild(Sprite* sprite) {
    if (!sprite || !_textureAtlas) return;
    if (_descendants.contains(sprite)) return;
    if (_textureAtlas->getTotalQuads() >= _textureAtlas->getCapacity()) increaseAtlasCapacity();
    if (_textureAtlas->getTotalQuads() >= _textureAtlas->getCapacity()) {
        log("SpriteBatchNode::appendChild: the atlas is full");
        return;
    }
    _descendants.pushBack(sprite);
    const ssize_t index = static_cast<ssize_t>(_descendants.size()) - 1;
    // setBatchNode gives the sprite its atlas, which setAtlasIndex needs for its range check.
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    // The atlas can hold fewer quads than the list has sprites, as after addSpriteWithoutQuad.
    // With five listed sprites and three quads, index 4 is cut to 3, so that no gap arises.
    _textureAtlas->insertQuad(sprite->getQuad(), std::min(index, _textureAtlas->getTotalQuads()));
}

// Takes the sprite and its nested sprites out of the atlas and the list but leaves the child tree
// untouched.
void SpriteBatchNode::removeSpriteFromAtlas(Sprite* sprite) {
    if (!sprite) return;
    for (Node* child : sprite->getChildren())
        if (Sprite* s = dynamic_cast<Sprite*>(child)) removeSpriteFromAtlas(s);
    // Looked up after the children are gone, since removing them shifts the entries behind them. A
    // sprite that is not in the batch ends here.
    ssize_t index = _descendants.getIndex(sprite);
    if (index < 0) return;
    if (_textureAtlas && index < _textureAtlas->getTotalQuads()) _textureAtlas->removeQuadAtIndex(index);
    sprite->setBatchNode(nullptr);
    _descendants.erase(static_cast<size_t>(index));
    // Later sprites move down one slot: removing index 2 of five turns 3 and 4 into 2 and 3.
    for (size_t i = static_cast<size_t>(index); i < _descendants.size(); ++i)
        _descendants.at(i)->setAtlasIndex(static_cast<ssize_t>(i));
}

// Numbers a subtree in drawing order, children with negative z, then the sprite, then the rest,
// and returns the next free index. A sprite with children at z -1 and z 2, started at 4, gives
// them 4 and 6, takes 5 itself and returns 7. It sets indices in the sprites and moves neither
// quads nor list entries.
ssize_t SpriteBatchNode::rebuildIndexInOrder(Sprite* parent, ssize_t index) {
    if (index < 0) {
        log("SpriteBatchNode::rebuildIndexInOrder: index %zd refused", static_cast<size_t>(index));
        return 0;
    }
    if (!parent) return index;
    for (Node* child : parent->getChildren())
        if (Sprite* s = dynamic_cast<Sprite*>(child))
            if (s->getLocalZOrder() < 0) index = rebuildIndexInOrder(s, index);
    if (parent != static_cast<Node*>(this)) {
        if (!_textureAtlas || index >= _textureAtlas->getCapacity()) {
            log("SpriteBatchNode::rebuildIndexInOrder: index %zd is outside the atlas", static_cast<size_t>(index));
            return index;
        }
        parent->setAtlasIndex(index);
        ++index;
    }
    for (Node* child : parent->getChildren())
        if (Sprite* s = dynamic_cast<Sprite*>(child))
            if (s->getLocalZOrder() >= 0) index = rebuildIndexInOrder(s, index);
    return index;
}

// Follows the last child at each level down to a sprite that has no children or whose last child
// is not a sprite, and returns that sprite's index. Null gives 0.
ssize_t SpriteBatchNode::highestAtlasIndexInChild(Sprite* sprite) {
    if (!sprite) return 0;
    const auto& children = sprite->getChildren();
    if (children.empty()) return sprite->getAtlasIndex();
    Sprite* last = dynamic_cast<Sprite*>(children.back());
    return last ? highestAtlasIndexInChild(last) : sprite->getAtlasIndex();
}

ssize_t SpriteBatchNode::lowestAtlasIndexInChild(Sprite* sprite) {
    if (!sprite) return 0;
    const auto& children = sprite->getChildren();
    if (children.empty()) return sprite->getAtlasIndex();
    Sprite* first = dynamic_cast<Sprite*>(children.front());
    return first ? lowestAtlasIndexInChild(first) : sprite->getAtlasIndex();
}

// Works from the previous sibling, so the sprite must already be in its parent's list. A first
// child under a sprite at index 4 gets 4 for a negative z and 5 otherwise. If the previous sibling
// has a z of the same sign and its subtree ends at 6, the result is 7.
ssize_t SpriteBatchNode::atlasIndexForChild(Sprite* sprite, int z) {
    if (!sprite) return 0;
    Node* parent = sprite->getParent();
    if (!parent) return 0;
    const auto& siblings = parent->getChildren();
    ssize_t childIndex = siblings.getIndex(sprite);
    Sprite* prev = childIndex > 0 ? dynamic_cast<Sprite*>(siblings.at(static_cast<size_t>(childIndex - 1))) : nullptr;
    if (childIndex <= 0 || !prev) {
        if (parent == this) return 0;
        Sprite* p = dynamic_cast<Sprite*>(parent);
        if (!p) return 0;
        return z < 0 ? p->getAtlasIndex() : p->getAtlasIndex() + 1;
    }
    if ((prev->getLocalZOrder() < 0 && z < 0) || (prev->getLocalZOrder() >= 0 && z >= 0))
        return highestAtlasIndexInChild(prev) + 1;
    Sprite* p = dynamic_cast<Sprite*>(parent);
    return p ? p->getAtlasIndex() + 1 : 0;
}

// The index is clamped to the present quads: with five quads, -3 becomes 0 and 9 becomes 5, the
// end. The slot is provisional, because reindexDescendants numbers the sprites anew from the child
// tree at the next visit.
void SpriteBatchNode::insertQuadFromSprite(Sprite* sprite, ssize_t index) {
    if (!sprite) {
        log("SpriteBatchNode::insertQuadFromSprite: the sprite is null");
        return;
    }
    if (!_textureAtlas) return;
    const ssize_t total = _textureAtlas->getTotalQuads();
    if (index < 0 || index > total) {
        log("SpriteBatchNode::insertQuadFromSprite: index %zd clamped to 0..%zd", static_cast<size_t>(index),
            static_cast<size_t>(total));
        index = std::max<ssize_t>(0, std::min(index, total));
    }
    if (total >= _textureAtlas->getCapacity()) increaseAtlasCapacity();
    if (_textureAtlas->getTotalQuads() >= _textureAtlas->getCapacity()) {
        log("SpriteBatchNode::insertQuadFromSprite: the atlas is full");
        return;
    }
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    _textureAtlas->insertQuad(sprite->getQuad(), index);
    // Known to this node, so that it leaves the batch again when it is not a child here.
    if (!_descendants.contains(sprite))
        _descendants.insert(std::min(static_cast<size_t>(index), _descendants.size()), sprite);
}

SpriteBatchNode* SpriteBatchNode::addSpriteWithoutQuad(Sprite* child, int z, int aTag) {
    if (!child) {
        log("SpriteBatchNode::addSpriteWithoutQuad: the sprite is null");
        return this;
    }
    if (!acceptsChild(child)) return this;
    // The z order is the sprite's atlas index here.
    child->setBatchNode(this);
    // Set after setBatchNode, so that the index is checked against this node's atlas.
    child->setAtlasIndex(z);
    // Keeps the list sorted by atlas index. With indices 0, 1, 2, 3 and z = 2 the loop stops at
    // place 2, so the new sprite goes in front of the one with the equal index.
    size_t i = 0;
    while (i < _descendants.size() && _descendants.at(i)->getAtlasIndex() < z) ++i;
    _descendants.insert(i, child);
    // Calls the base version, because this class's own addChild would append the sprite and insert
    // a quad.
    Node::addChild(child, z, aTag);
    return this;
}

// Collects sprites back to front: negative z, the parent itself, then the others. The first loop
// stops at the first child with z of 0 or more, so the children have to be sorted already. This
// node is not a sprite and is left out of the result.
void SpriteBatchNode::collectInOrder(Node* parent, std::vector<Sprite*>& out) const {
    const auto& children = parent->getChildren();
    size_t i = 0;
    for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i)
        if (Sprite* s = dynamic_cast<Sprite*>(children.at(i))) collectInOrder(s, out);
    if (parent != static_cast<const Node*>(this))
        if (Sprite* self = dynamic_cast<Sprite*>(parent)) out.push_back(self);
    for (; i < children.size(); ++i)
        if (Sprite* s = dynamic_cast<Sprite*>(children.at(i))) collectInOrder(s, out);
}

// Makes the child tree decide over list, indices and quad count. If the atlas cannot be made large
// enough, it returns before changing them.
void SpriteBatchNode::reindexDescendants() {
    if (!_textureAtlas) return;
    std::vector<Sprite*> ordered;
    ordered.reserve(_descendants.size());
    collectInOrder(this, ordered);
    if (static_cast<ssize_t>(ordered.size()) > _textureAtlas->getCapacity() &&
        !reserveCapacity(static_cast<ssize_t>(ordered.size())))
        return;
    bool same = ordered.size() == _descendants.size();
    // In most frames the order can stay the same, and this comparison then spares the rebuilding
    // of the list.
    for (size_t i = 0; same && i < ordered.size(); ++i) same = ordered[i] == _descendants.at(i);
    if (!same) {
        // Sprites that are no longer under this node (put in by a script's appendChild or
        // insertQuadFromSprite) leave the batch: they must not keep pointing at it.
        std::unordered_set<Sprite*> kept(ordered.begin(), ordered.end());
        for (Sprite* s : _descendants)
            if (!kept.count(s) && s->getBatchNode() == this) s->setBatchNode(nullptr);
        _descendants.clear();
        for (Sprite* s : ordered) _descendants.pushBack(s);
    }
    for (size_t i = 0; i < ordered.size(); ++i) {
        Sprite* s = ordered[i];
        // Sprites that came into the tree below another sprite have not passed through addChild
        // here, so they are attached now, before their index is checked against the atlas.
        if (s->getBatchNode() != this) s->setBatchNode(this);
        if (s->getAtlasIndex() != static_cast<ssize_t>(i)) s->setAtlasIndex(static_cast<ssize_t>(i));
    }
    // This sets the number of quads and not their contents; updateTransform has to fill the slots
    // before they are drawn.
    if (_textureAtlas->getTotalQuads() != static_cast<ssize_t>(ordered.size())) {
        _textureAtlas->removeAllQuads();
        _textureAtlas->increaseTotalQuadsWith(static_cast<ssize_t>(ordered.size()));
    }
}

// The order is fixed: sorting comes before reindexDescendants, which relies on sorted children,
// and the quads are written after the slots are settled. The children are not visited, so their
// own draw is not called from here.
void SpriteBatchNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    if (_reorderChildDirty) sortAllChildren();
    const Mat4 transform = parentTransform * getNodeToParentTransform();
    // The children draw through the atlas: their quads are brought up to date, then drawn at once.
    reindexDescendants();
    for (Node* child : _children) child->updateTransform();
    draw(renderer, transform, parentFlags);
}

// The vertices are already in this node's space, so its transform alone places the whole batch.
// With no quads nothing is submitted.
void SpriteBatchNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || !_textureAtlas || _textureAtlas->getTotalQuads() <= 0) return;
    DrawState state;
    state.texture = getTexture();
    state.programState = _glProgramState;
    // A program set directly on the node takes precedence over a state made for a different
    // program.
    if (_glProgram && (!state.programState || state.programState->getGLProgram() != _glProgram))
        state.programState = GLProgramState::getOrCreateWithGLProgram(_glProgram);
    // Without a texture a null state is passed whatever program was set, unlike a single sprite,
    // which keeps a custom program.
    if (!state.texture) state.programState = nullptr;
    state.blend = _blendFunc;
    renderer->addQuads(state, transform, _textureAtlas->getQuads(), static_cast<size_t>(_textureAtlas->getTotalQuads()),
                       _globalZOrder);
}

}  // namespace engine
