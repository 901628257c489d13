#pragma once
#include <string>
#include <vector>

#include "2d/AutoPolygon.h"
#include "2d/Node.h"
#include "base/Types.h"
#include "math/Rect.h"

namespace engine {
class GLProgramState;
class SpriteBatchNode;
class SpriteFrame;
class Texture2D;
class TextureAtlas;

// A textured quad: a texture (or a frame of one, rotated in its sheet or not), a texture rectangle
// in points, flips, colour and opacity, a blend function, and an optional nine-slice centre
// rectangle that stretches the middle and keeps the corners. A sprite without a texture draws its
// rectangle in its colour. In a batch node it draws nothing itself: it keeps its quad in the
// batch node's atlas, in the batch node's space, and the batch node draws them all at once.
class Sprite : public Node {
public:
    static constexpr int INDEX_NOT_INITIALIZED = -1;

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
    // The image of the info's file, its rectangle, drawn as the info's triangles.
    virtual bool initWithPolygon(const PolygonInfo& info);
    // Draws the info's triangles (an empty info: the rectangle again). A new texture rectangle or
    // frame goes back to the rectangle.
    void setPolygonInfo(const PolygonInfo& info);
    const PolygonInfo& getPolygonInfo() const { return _polygonInfo; }

    virtual void setTexture(const std::string& filename);
    virtual void setTexture(Texture2D* texture);
    virtual Texture2D* getTexture() const { return _texture; }
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    virtual void setVertexRect(const Rect& rect);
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
    // -1 (none) or an index inside the batch node's atlas; anything else is refused (log line).
    virtual void setAtlasIndex(ssize_t atlasIndex);
    virtual bool isDirty() const { return _dirty; }
    virtual void setDirty(bool dirty) { _dirty = dirty; }
    // The quad in the sprite's own space (the first of a nine-slice).
    const V3F_C4B_T2F_Quad& getQuad() const;
    // The quads the sprite draws in its own space: one, or nine when sliced.
    const std::vector<V3F_C4B_T2F_Quad>& getQuads() const;
    // Writes the quad, in the batch node's space, into the atlas (sprites in a batch node); then
    // the children's.
    void updateTransform() override;

    bool isFlippedX() const { return _flippedX; }
    void setFlippedX(bool flippedX);
    bool isFlippedY() const { return _flippedY; }
    void setFlippedY(bool flippedY);
    bool isStretchEnabled() const { return _stretchEnabled; }
    void setStretchEnabled(bool enabled);
    // The centre rectangle of a nine-slice, as fractions of the texture rectangle ((0, 0, 1, 1):
    // not sliced). Values are clamped into the rectangle.
    void setCenterRectNormalized(const Rect& rect);
    Rect getCenterRectNormalized() const { return _centerRectNormalized; }
    // The same in points of the texture rectangle.
    void setCenterRect(const Rect& rect);
    Rect getCenterRect() const;

    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // 0 for a sprite made from a file, 1 from a frame name, -1 otherwise.
    int getResourceType() const { return _fileType; }
    const std::string& getResourceName() const { return _fileName; }

    void setContentSize(const Size& size) override;
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }
    void setOpacityModifyRGB(bool modify) override;
    void setRotationSkewX(float rotationX) override { Node::setRotationSkewX(rotationX); }
    void setRotationSkewY(float rotationY) override { Node::setRotationSkewY(rotationY); }
    void removeAllChildrenWithCleanup(bool cleanup) override { Node::removeAllChildrenWithCleanup(cleanup); }
    std::string getDescription() const override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // The program state a draw uses (null: the renderer's default for the texture).
    GLProgramState* getDrawingProgramState() const;

protected:
    void updateBlendFunc();
    void updateOffset();
    void rebuildQuads() const;
    // Texture coordinates of (u, v) across the rectangle as shown (0, 0 top-left), with flips and
    // rotation in the sheet.
    Tex2F texCoordAt(float u, float v) const;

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
    Size _originalContentSize;
    bool _flippedX = false;
    bool _flippedY = false;
    bool _stretchEnabled = true;
    bool _opacityModifyRGB = false;
    Rect _centerRectNormalized = Rect(0, 0, 1, 1);
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::string _fileName;
    int _fileType = -1;
    // Quads in the sprite's space (positions and texture coordinates; colours at draw time).
    mutable std::vector<V3F_C4B_T2F_Quad> _quads = std::vector<V3F_C4B_T2F_Quad>(1);
    mutable bool _quadsDirty = true;
    PolygonInfo _polygonInfo;
};

}  // namespace engine
