#include "2d/SpriteBatchNode.h"

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "2d/Sprite.h"
#include "base/Log.h"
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

SpriteBatchNode::~SpriteBatchNode() {
    if (_textureAtlas) _textureAtlas->release();
}

bool SpriteBatchNode::init() {
    Texture2D* texture = new Texture2D();
    texture->autorelease();
    return initWithTexture(texture, 0);
}

bool SpriteBatchNode::initWithTexture(Texture2D* tex, ssize_t capacity) {
    if (capacity < 0) capacity = DEFAULT_CAPACITY;
    TextureAtlas* atlas = new TextureAtlas();
    atlas->initWithTexture(tex, capacity == 0 ? DEFAULT_CAPACITY : capacity);
    if (_textureAtlas) _textureAtlas->release();
    _textureAtlas = atlas;
    if (tex && !tex->hasPremultipliedAlpha()) _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    return true;
}

bool SpriteBatchNode::initWithFile(const std::string& fileImage, ssize_t capacity) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(fileImage);
    if (!texture) return false;
    return initWithTexture(texture, capacity);
}

void SpriteBatchNode::setTextureAtlas(TextureAtlas* textureAtlas) {
    if (textureAtlas == _textureAtlas) return;
    if (textureAtlas) textureAtlas->retain();
    if (_textureAtlas) _textureAtlas->release();
    _textureAtlas = textureAtlas;
}

Texture2D* SpriteBatchNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (_textureAtlas) _textureAtlas->setTexture(texture);
}

void SpriteBatchNode::increaseAtlasCapacity() {
    if (!_textureAtlas) return;
    ssize_t quantity = (_textureAtlas->getCapacity() + 1) * 4 / 3;
    _textureAtlas->resizeCapacity(quantity);
}

bool SpriteBatchNode::reserveCapacity(ssize_t newCapacity) {
    if (!_textureAtlas || newCapacity <= _textureAtlas->getCapacity()) return true;
    return _textureAtlas->resizeCapacity(newCapacity);
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    Sprite* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log("SpriteBatchNode::addChild: only sprites can be added");
        return;
    }
    if (sprite->getTexture() && getTexture() && sprite->getTexture()->getName() != getTexture()->getName())
        log("SpriteBatchNode::addChild: the sprite uses another texture");
    Node::addChild(child, zOrder, tag);
    appendChild(sprite);
}

void SpriteBatchNode::addChild(Node* child, int zOrder, const std::string& name) {
    Sprite* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log("SpriteBatchNode::addChild: only sprites can be added");
        return;
    }
    Node::addChild(child, zOrder, name);
    appendChild(sprite);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    Sprite* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite || sprite->getParent() != this) return;
    removeSpriteFromAtlas(sprite);
    Node::removeChild(child, cleanup);
}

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

void SpriteBatchNode::appendChild(Sprite* sprite) {
    if (!sprite) return;
    if (_textureAtlas && _textureAtlas->getTotalQuads() == _textureAtlas->getCapacity()) increaseAtlasCapacity();
    _descendants.pushBack(sprite);
    ssize_t index = static_cast<ssize_t>(_descendants.size()) - 1;
    sprite->setAtlasIndex(index);
    sprite->setBatchNode(this);
    if (_textureAtlas) _textureAtlas->insertQuad(sprite->getQuad(), index);
}

void SpriteBatchNode::removeSpriteFromAtlas(Sprite* sprite) {
    if (!sprite) return;
    ssize_t index = _descendants.getIndex(sprite);
    if (index < 0) return;
    if (_textureAtlas) _textureAtlas->removeQuadAtIndex(index);
    sprite->setBatchNode(nullptr);
    _descendants.erase(static_cast<size_t>(index));
    for (size_t i = static_cast<size_t>(index); i < _descendants.size(); ++i)
        _descendants.at(i)->setAtlasIndex(static_cast<ssize_t>(i));
}

ssize_t SpriteBatchNode::rebuildIndexInOrder(Sprite* parent, ssize_t index) {
    if (!parent) return index;
    for (Node* child : parent->getChildren())
        if (Sprite* s = dynamic_cast<Sprite*>(child))
            if (s->getLocalZOrder() < 0) index = rebuildIndexInOrder(s, index);
    if (parent != static_cast<Node*>(this)) {
        parent->setAtlasIndex(index);
        ++index;
    }
    for (Node* child : parent->getChildren())
        if (Sprite* s = dynamic_cast<Sprite*>(child))
            if (s->getLocalZOrder() >= 0) index = rebuildIndexInOrder(s, index);
    return index;
}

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

ssize_t SpriteBatchNode::atlasIndexForChild(Sprite* sprite, int z) {
    if (!sprite) return 0;
    Node* parent = sprite->getParent();
    if (!parent) return 0;
    const auto& siblings = parent->getChildren();
    ssize_t childIndex = siblings.getIndex(sprite);
    Sprite* prev = childIndex > 0 ? dynamic_cast<Sprite*>(siblings.at(static_cast<size_t>(childIndex - 1))) : nullptr;
    if (childIndex == 0 || !prev) {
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

void SpriteBatchNode::insertQuadFromSprite(Sprite* sprite, ssize_t index) {
    if (!sprite) {
        log("SpriteBatchNode::insertQuadFromSprite: the sprite is null");
        return;
    }
    if (_textureAtlas) {
        while (index >= _textureAtlas->getCapacity() || _textureAtlas->getCapacity() == _textureAtlas->getTotalQuads())
            increaseAtlasCapacity();
        _textureAtlas->insertQuad(sprite->getQuad(), index);
    }
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
}

SpriteBatchNode* SpriteBatchNode::addSpriteWithoutQuad(Sprite* child, int z, int aTag) {
    if (!child) {
        log("SpriteBatchNode::addSpriteWithoutQuad: the sprite is null");
        return this;
    }
    child->setAtlasIndex(z);
    size_t i = 0;
    while (i < _descendants.size() && _descendants.at(i)->getAtlasIndex() < z) ++i;
    _descendants.insert(i, child);
    Node::addChild(child, z, aTag);
    return this;
}

}  // namespace engine
