#include "2d/Sprite.h"

#include "2d/ActionCreate.h"
#include "2d/Animation.h"
#include "2d/AnimationCache.h"
#include "2d/Director.h"
#include "2d/SpriteBatchNode.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Log.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace engine {

Sprite* Sprite::create() { ENGINE_CREATE_WITH(Sprite, init()) }
Sprite* Sprite::create(const std::string& filename) { ENGINE_CREATE_WITH(Sprite, initWithFile(filename)) }
Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    ENGINE_CREATE_WITH(Sprite, initWithFile(filename, rect))
}
Sprite* Sprite::createWithTexture(Texture2D* texture) { ENGINE_CREATE_WITH(Sprite, initWithTexture(texture)) }
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    ENGINE_CREATE_WITH(Sprite, initWithTexture(texture, rect, rotated))
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
    ENGINE_CREATE_WITH(Sprite, initWithSpriteFrame(spriteFrame))
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& spriteFrameName) {
    ENGINE_CREATE_WITH(Sprite, initWithSpriteFrameName(spriteFrameName))
}

Sprite::Sprite() = default;

Sprite::~Sprite() {
    if (_texture) _texture->release();
    if (_spriteFrame) _spriteFrame->release();
}

bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO, false); }

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) {
        log("Sprite::initWithTexture: the texture is null");
        return false;
    }
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    _batchNode = nullptr;
    _textureAtlas = nullptr;
    _atlasIndex = INDEX_NOT_INITIALIZED;
    _dirty = false;
    _flippedX = _flippedY = false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _offsetPosition = Vec2();
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame) {
        log("Sprite::initWithSpriteFrame: the frame is null");
        return false;
    }
    bool ok = initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect(), spriteFrame->isRotated());
    setSpriteFrame(spriteFrame);
    return ok;
}

bool Sprite::initWithSpriteFrameName(const std::string& spriteFrameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (!frame) return false;
    _fileName = spriteFrameName;
    _fileType = 1;
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithFile(const std::string& filename) {
    if (filename.empty()) {
        log("Sprite::initWithFile: empty file name");
        return false;
    }
    _fileName = filename;
    _fileType = 0;
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    if (filename.empty()) {
        log("Sprite::initWithFile: empty file name");
        return false;
    }
    _fileName = filename;
    _fileType = 0;
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture, rect);
}

void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) return;
    setTexture(texture);
    _fileName = filename;
    _fileType = 0;
    setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    updateBlendFunc();
}

void Sprite::updateBlendFunc() {
    if (!_texture || !_texture->hasPremultipliedAlpha())
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    else
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    Vec2 relativeOffset = _unflippedOffsetPositionFromCenter;
    if (_flippedX) relativeOffset.x = -relativeOffset.x;
    if (_flippedY) relativeOffset.y = -relativeOffset.y;
    _offsetPosition.x = relativeOffset.x + (_contentSize.width - _rect.size.width) / 2;
    _offsetPosition.y = relativeOffset.y + (_contentSize.height - _rect.size.height) / 2;
    // The quad holds the vertex rectangle.
    _quad.bl.vertices = Vec3(_offsetPosition.x, _offsetPosition.y, 0);
    _quad.br.vertices = Vec3(_offsetPosition.x + _rect.size.width, _offsetPosition.y, 0);
    _quad.tl.vertices = Vec3(_offsetPosition.x, _offsetPosition.y + _rect.size.height, 0);
    _quad.tr.vertices = Vec3(_offsetPosition.x + _rect.size.width, _offsetPosition.y + _rect.size.height, 0);
}

void Sprite::setSpriteFrame(const std::string& spriteFrameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (!frame) return;
    _fileName = spriteFrameName;
    _fileType = 1;
    setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* newFrame) {
    if (!newFrame) {
        log("Sprite::setSpriteFrame: the frame is null");
        return;
    }
    if (newFrame != _spriteFrame) {
        newFrame->retain();
        if (_spriteFrame) _spriteFrame->release();
        _spriteFrame = newFrame;
    }
    _unflippedOffsetPositionFromCenter = newFrame->getOffset();
    Texture2D* texture = newFrame->getTexture();
    if (texture != _texture) setTexture(texture);
    _rectRotated = newFrame->isRotated();
    setTextureRect(newFrame->getRect(), _rectRotated, newFrame->getOriginalSize());
    if (newFrame->hasAnchorPoint()) setAnchorPoint(newFrame->getAnchorPoint());
}

SpriteFrame* Sprite::getSpriteFrame() const { return _spriteFrame; }

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    Rect r = frame->getRect();
    return r == _rect && frame->getTexture() == _texture && frame->getOffset() == _unflippedOffsetPositionFromCenter;
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, ssize_t frameIndex) {
    Animation* animation = AnimationCache::getInstance()->getAnimation(animationName);
    if (!animation) {
        log("Sprite::setDisplayFrameWithAnimationName: no animation named %s", animationName.c_str());
        return;
    }
    const auto& frames = animation->getFrames();
    if (frameIndex < 0 || static_cast<size_t>(frameIndex) >= frames.size()) {
        log("Sprite::setDisplayFrameWithAnimationName: frame index %zd out of range", static_cast<size_t>(frameIndex));
        return;
    }
    setSpriteFrame(frames.at(static_cast<size_t>(frameIndex))->getSpriteFrame());
}

void Sprite::setBatchNode(SpriteBatchNode* spriteBatchNode) {
    _batchNode = spriteBatchNode;
    if (!_batchNode) {
        _atlasIndex = INDEX_NOT_INITIALIZED;
        _textureAtlas = nullptr;
    } else {
        _textureAtlas = _batchNode->getTextureAtlas();
    }
}

void Sprite::setCenterRect(const Rect& rect) {
    if (_rect.size.width <= 0 || _rect.size.height <= 0) return;
    _centerRectNormalized = Rect(rect.origin.x / _rect.size.width, rect.origin.y / _rect.size.height,
                                 rect.size.width / _rect.size.width, rect.size.height / _rect.size.height);
}

Rect Sprite::getCenterRect() const {
    return Rect(_centerRectNormalized.origin.x * _rect.size.width, _centerRectNormalized.origin.y * _rect.size.height,
                _centerRectNormalized.size.width * _rect.size.width,
                _centerRectNormalized.size.height * _rect.size.height);
}

std::string Sprite::getDescription() const {
    return "<Sprite | Tag = " + std::to_string(_tag) +
           ", TextureID = " + std::to_string(_texture ? _texture->getName() : 0) + ">";
}

}  // namespace engine
