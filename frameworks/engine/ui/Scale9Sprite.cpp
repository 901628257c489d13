#include "ui/Scale9Sprite.h"

#include <algorithm>
#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Log.h"

namespace engine {
namespace ui {

Scale9Sprite* Scale9Sprite::create() { ENGINE_CREATE_WITH(Scale9Sprite, init()) }

Scale9Sprite* Scale9Sprite::create(const std::string& file) { ENGINE_CREATE_WITH(Scale9Sprite, initWithFile(file)) }

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    ENGINE_CREATE_WITH(Scale9Sprite, initWithFile(file, rect, capInsets))
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    ENGINE_CREATE_WITH(Scale9Sprite, initWithSpriteFrame(frame, capInsets))
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Scale9Sprite: no sprite frame named %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite::Scale9Sprite() {
    _anchorPoint = Vec2(0.5f, 0.5f);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

Scale9Sprite::~Scale9Sprite() {
    if (_frame) _frame->release();
}

bool Scale9Sprite::init() { return true; }

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Sprite* sprite = rect.size.width > 0 && rect.size.height > 0 ? Sprite::create(file, rect) : Sprite::create(file);
    if (!sprite || !sprite->getTexture()) {
        log("Scale9Sprite: cannot read %s", file.c_str());
        return false;
    }
    return initWithSpriteFrame(sprite->getSpriteFrame(), capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame || !frame->getTexture()) {
        log("Scale9Sprite: the sprite frame is null or has no texture");
        return false;
    }
    frame->retain();
    if (_frame) _frame->release();
    _frame = frame;
    _originalSize = frame->getRect().size;
    _capInsets = capInsets;
    for (Sprite*& s : _slices) {
        if (s) removeProtectedChild(s, true);
        s = nullptr;
    }
    // Without a content size yet, the picture's own.
    if (_contentSize.width <= 0 && _contentSize.height <= 0) ProtectedNode::setContentSize(_originalSize);
    layoutSlices();
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    layoutSlices();
}

void Scale9Sprite::setContentSize(const Size& size) {
    ProtectedNode::setContentSize(size);
    layoutSlices();
}

void Scale9Sprite::layoutSlices() {
    if (!_frame) return;
    const Rect frameRect = _frame->getRect();
    const float w = frameRect.size.width, h = frameRect.size.height;
    if (!(w > 0) || !(h > 0)) return;
    // The centre slice within the frame (from its top-left), kept inside it.
    Rect center = _capInsets;
    if (!(center.size.width > 0) || !(center.size.height > 0)) center = Rect(w / 3, h / 3, w / 3, h / 3);
    center.origin.x = std::min(std::max(center.origin.x, 0.0f), w);
    center.origin.y = std::min(std::max(center.origin.y, 0.0f), h);
    center.size.width = std::min(std::max(center.size.width, 0.0f), w - center.origin.x);
    center.size.height = std::min(std::max(center.size.height, 0.0f), h - center.origin.y);
    const float srcCols[3] = {center.origin.x, center.size.width, w - center.origin.x - center.size.width};
    const float srcRows[3] = {center.origin.y, center.size.height, h - center.origin.y - center.size.height};
    // Corners keep their size unless the content is smaller than both of them together.
    const float target[2] = {std::max(_contentSize.width, 0.0f), std::max(_contentSize.height, 0.0f)};
    float cols[3], rows[3];
    const float fixedW = srcCols[0] + srcCols[2], fixedH = srcRows[0] + srcRows[2];
    const float shrinkW = fixedW > target[0] && fixedW > 0 ? target[0] / fixedW : 1.0f;
    const float shrinkH = fixedH > target[1] && fixedH > 0 ? target[1] / fixedH : 1.0f;
    cols[0] = srcCols[0] * shrinkW;
    cols[2] = srcCols[2] * shrinkW;
    cols[1] = std::max(0.0f, target[0] - cols[0] - cols[2]);
    rows[0] = srcRows[0] * shrinkH;
    rows[2] = srcRows[2] * shrinkH;
    rows[1] = std::max(0.0f, target[1] - rows[0] - rows[2]);

    Texture2D* texture = _frame->getTexture();
    float srcY = frameRect.origin.y;
    float dstTop = target[1];
    for (int r = 0; r < 3; ++r) {
        float srcX = frameRect.origin.x;
        float dstX = 0;
        for (int c = 0; c < 3; ++c) {
            Sprite*& slice = _slices[r * 3 + c];
            const Rect src(srcX, srcY, srcCols[c], srcRows[r]);
            if (src.size.width > 0 && src.size.height > 0 && cols[c] > 0 && rows[r] > 0) {
                if (!slice) {
                    slice = Sprite::createWithTexture(texture, src);
                    if (slice) addProtectedChild(slice);
                } else {
                    slice->setTextureRect(src);
                }
                if (slice) {
                    slice->setAnchorPoint(Vec2(0, 1));
                    slice->setPosition(Vec2(dstX, dstTop));
                    slice->setScaleX(cols[c] / src.size.width);
                    slice->setScaleY(rows[r] / src.size.height);
                    slice->setVisible(true);
                }
            } else if (slice) {
                slice->setVisible(false);
            }
            srcX += srcCols[c];
            dstX += cols[c];
        }
        srcY += srcRows[r];
        dstTop -= rows[r];
    }
}

}  // namespace ui
}  // namespace engine
