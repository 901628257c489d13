#pragma once
#include <string>

#include "2d/Node.h"
#include "base/Types.h"
#include "math/Rect.h"

namespace engine {
class SpriteBatchNode;
class SpriteFrame;
class Texture2D;
class TextureAtlas;

// A textured quad: a texture (or a frame of one), a texture rectangle, flips and a blend function.
class Sprite : public Node {
public:
    static const int INDEX_NOT_INITIALIZED = -1;

    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    static Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);

    Sprite();
    ~Sprite() override;
    bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);

    virtual void setTexture(const std::string& filename);
    virtual void setTexture(Texture2D* texture);
    virtual Texture2D* getTexture() const { return _texture; }
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    virtual void setVertexRect(const Rect& rect) { _rect = rect; }
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    virtual void setSpriteFrame(const std::string& spriteFrameName);
    virtual void setSpriteFrame(SpriteFrame* newFrame);
    virtual SpriteFrame* getSpriteFrame() const;
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;
    virtual void setDisplayFrameWithAnimationName(const std::string& animationName, ssize_t frameIndex);

    virtual SpriteBatchNode* getBatchNode() const { return _batchNode; }
    virtual void setBatchNode(SpriteBatchNode* spriteBatchNode);
    virtual TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    virtual void setTextureAtlas(TextureAtlas* textureAtlas) { _textureAtlas = textureAtlas; }
    virtual ssize_t getAtlasIndex() const { return _atlasIndex; }
    virtual void setAtlasIndex(ssize_t atlasIndex) { _atlasIndex = atlasIndex; }
    virtual bool isDirty() const { return _dirty; }
    virtual void setDirty(bool dirty) { _dirty = dirty; }
    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }

    bool isFlippedX() const { return _flippedX; }
    void setFlippedX(bool flippedX) { _flippedX = flippedX; }
    bool isFlippedY() const { return _flippedY; }
    void setFlippedY(bool flippedY) { _flippedY = flippedY; }
    bool isStretchEnabled() const { return _stretchEnabled; }
    void setStretchEnabled(bool enabled) { _stretchEnabled = enabled; }
    void setCenterRectNormalized(const Rect& rect) { _centerRectNormalized = rect; }
    Rect getCenterRectNormalized() const { return _centerRectNormalized; }
    void setCenterRect(const Rect& rect);
    Rect getCenterRect() const;

    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // 0 for a sprite made from a file, 1 from a frame name, -1 otherwise.
    int getResourceType() const { return _fileType; }
    const std::string& getResourceName() const { return _fileName; }

    void setRotationSkewX(float rotationX) override { Node::setRotationSkewX(rotationX); }
    void setRotationSkewY(float rotationY) override { Node::setRotationSkewY(rotationY); }
    void removeAllChildrenWithCleanup(bool cleanup) override { Node::removeAllChildrenWithCleanup(cleanup); }
    std::string getDescription() const override;

protected:
    void updateBlendFunc();

    SpriteBatchNode* _batchNode = nullptr;
    TextureAtlas* _textureAtlas = nullptr;
    ssize_t _atlasIndex = INDEX_NOT_INITIALIZED;
    bool _dirty = false;
    Texture2D* _texture = nullptr;        // retained
    SpriteFrame* _spriteFrame = nullptr;  // retained
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _offsetPosition;
    Vec2 _unflippedOffsetPositionFromCenter;
    V3F_C4B_T2F_Quad _quad;
    bool _flippedX = false;
    bool _flippedY = false;
    bool _stretchEnabled = true;
    Rect _centerRectNormalized = Rect(0, 0, 1, 1);
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::string _fileName;
    int _fileType = -1;
};

}  // namespace engine
