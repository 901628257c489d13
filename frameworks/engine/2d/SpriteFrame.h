/*
 * Describes where an image lies inside a texture and how it was trimmed, as a reference-counted
 * object that can be shared. Rectangle, offset and original size are held both in pixels and in
 * points, and the setters for rectangle and offset update the two forms together. The texture is
 * either given directly or named by a file and fetched through getTexture. Anchor point and center
 * rectangle are optional, so their flags must be asked before their values are used.
 */
#pragma once
#include <string>

#include "base/Ref.h"
#include "math/Rect.h"
#include "math/Size.h"
#include "math/Vec2.h"

namespace engine {
class Texture2D;

// A rectangle of a texture, with the trim offset and untrimmed size of the original image.
class SpriteFrame : public Ref {
public:
    // The rectangle is in points here, but in pixels in the longer overload, as are the offset and
    // original size there.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    SpriteFrame();
    ~SpriteFrame() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);
    bool initWithTextureFilename(const std::string& filename, const Rect& rect);
    bool initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize);

    const Rect& getRectInPixels() const { return _rectInPixels; }
    void setRectInPixels(const Rect& rectInPixels);
    bool isRotated() const { return _rotated; }
    // Changes only the flag; the rectangle's width and height are not swapped.
    void setRotated(bool rotated) { _rotated = rotated; }
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect);
    // In points; after init it holds NaN until a center rectangle is set.
    const Rect& getCenterRect() const { return _centerRect; }
    void setCenterRectInPixels(const Rect& centerRect);
    bool hasCenterRect() const { return _hasCenterRect; }
    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    void setOffsetInPixels(const Vec2& offsetInPixels);
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }
    void setOriginalSizeInPixels(const Size& sizeInPixels) { _originalSizeInPixels = sizeInPixels; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& sizeInPixels) { _originalSize = sizeInPixels; }
    // The texture, loaded from the frame's file on first use.
    Texture2D* getTexture();
    void setTexture(Texture2D* texture);
    const std::string& getTextureFilename() const { return _textureFilename; }
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offsets);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    void setAnchorPoint(const Vec2& anchorPoint);
    bool hasAnchorPoint() const { return _hasAnchorPoint; }
    // The copy shares the texture and holds its own reference to it.
    SpriteFrame* clone() const;

protected:
    Vec2 _offset;
    Vec2 _anchorPoint;
    Size _originalSize;
    Rect _rectInPixels;
    bool _rotated = false;
    Rect _rect;
    Rect _centerRect;
    Vec2 _offsetInPixels;
    Size _originalSizeInPixels;
    Texture2D* _texture = nullptr;  // retained
    // Not changed by setTexture, so after setTexture(nullptr) a frame with a filename loads its
    // texture again on the next getTexture.
    std::string _textureFilename;
    bool _hasAnchorPoint = false;
    bool _hasCenterRect = false;
};

}  // namespace engine
