/*
 * Loads one image into a single Scale9Sprite child and keeps that child fitted to the widget. A
 * load, a change of texture part or a change of mode updates the renderer, then the widget's size
 * if it follows the image, and ends in onSizeChanged, which stretches and centres the renderer.
 * One of the init methods must run first, since the loading methods use the renderer without a
 * null check.
 */
#include "ui/ImageView.h"

#include "base/Log.h"
#include "ui/Helper.h"
#include "ui/Scale9Sprite.h"

namespace engine {
namespace ui {

ImageView* ImageView::create() {
    auto* w = new ImageView();
    // The widget joins the autorelease pool after init succeeds; before that, delete is what drops
    // it. A caller that keeps the result must retain it or add it to a parent.
    if (w->init()) {
        w->autorelease();
        return w;
    }
    delete w;
    return nullptr;
}

ImageView* ImageView::create(const std::string& file, TextureResType texType) {
    auto* w = new ImageView();
    if (w->init(file, texType)) {
        w->autorelease();
        return w;
    }
    delete w;
    return nullptr;
}

ImageView::ImageView() = default;

bool ImageView::init() {
    if (!Widget::init()) return false;
    if (_imageRenderer) return true;  // made by an earlier init
    _imageRenderer = Scale9Sprite::create();
    _imageRenderer->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    addProtectedChild(_imageRenderer, -1, -1);
    return true;
}

// True means that the renderer exists, not that an image was loaded: a name or type refused by
// loadTexture does not change the result.
bool ImageView::init(const std::string& file, TextureResType texType) {
    if (!init()) return false;
    loadTexture(file, texType);
    return true;
}

void ImageView::loadTexture(const std::string& fileName, TextureResType texType) {
    // An empty name keeps the current image instead of clearing it.
    if (fileName.empty()) return;
    if (!isValidEnum(texType, 0, 1)) {
        log("ImageView::loadTexture: unknown texture type %d refused", static_cast<int>(texType));
        return;
    }
    _textureFile = fileName;
    _imageTexType = texType;
    if (texType == TextureResType::LOCAL)
        _imageRenderer->initWithFile(fileName);
    else
        _imageRenderer->initWithSpriteFrameName(fileName);
    // Mode and flips are applied after the renderer's init call, so the widget's own flags decide
    // them, not whatever that call left.
    _imageRenderer->setRenderingType(_scale9Enabled ? Scale9Sprite::RenderingType::SLICE
                                                    : Scale9Sprite::RenderingType::SIMPLE);
    if (_scale9Enabled) setCapInsets(_capInsets);
    _imageTextureSize = _imageRenderer->getOriginalSize();
    updateFlippedX();
    updateFlippedY();
    if (_ignoreSize) ProtectedNode::setContentSize(_imageTextureSize);
    onSizeChanged();
}

void ImageView::setTextureRect(const Rect& rect) {
    // Only a plain image takes a part of its texture.
    if (_scale9Enabled) return;
    _imageRenderer->setTextureRect(rect);
    // The chosen part now counts as the whole image: a 32 by 16 rect makes a widget that follows
    // its image 32 by 16, whatever the texture's size.
    _imageTextureSize = rect.size;
    if (_ignoreSize) ProtectedNode::setContentSize(_imageTextureSize);
    onSizeChanged();
}

void ImageView::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    _imageRenderer->setRenderingType(enabled ? Scale9Sprite::RenderingType::SLICE
                                             : Scale9Sprite::RenderingType::SIMPLE);
    if (enabled) {
        // Saved first because ignoreContentAdaptWithSize(false) also overwrites _prevIgnoreSize
        // with false. If _ignoreSize was true, it becomes false here, and the saved true comes
        // back when nine-part drawing is turned off.
        const bool ignore = _ignoreSize;
        ignoreContentAdaptWithSize(false);
        _prevIgnoreSize = ignore;
        setCapInsets(_capInsets);
    } else {
        ignoreContentAdaptWithSize(_prevIgnoreSize);
    }
    onSizeChanged();
}

// While nine-part drawing is on, a request to follow the image's size is dropped silently; false
// is accepted in both modes.
void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    if (!_scale9Enabled || !ignore) {
        Widget::ignoreContentAdaptWithSize(ignore);
        _prevIgnoreSize = ignore;
    }
}

void ImageView::setCapInsets(const Rect& capInsets) {
    // The cut value is what gets stored, so load the image first: a larger image loaded later does
    // not bring back what was cut.
    _capInsets = Helper::restrictCapInsetRect(capInsets, _imageTextureSize);
    if (_scale9Enabled) _imageRenderer->setCapInsets(_capInsets);
}

void ImageView::setBlendFunc(const BlendFunc& blendFunc) { _imageRenderer->setBlendFunc(blendFunc); }

const BlendFunc& ImageView::getBlendFunc() const { return _imageRenderer->getBlendFunc(); }

ResourceData ImageView::getRenderFile() { return ResourceData(static_cast<int>(_imageTexType), _textureFile, ""); }

Node* ImageView::getVirtualRenderer() { return _imageRenderer; }

void ImageView::onSizeChanged() {
    Widget::onSizeChanged();
    adaptRenderers();
}

void ImageView::adaptRenderers() {
    // A size change can arrive before init has made the renderer.
    if (!_imageRenderer) return;
    _imageRenderer->setPreferredSize(_contentSize);
    _imageRenderer->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
}

void ImageView::updateFlippedX() {
    if (!_imageRenderer) return;
    _imageRenderer->setFlippedX(_flippedX);
}
void ImageView::updateFlippedY() {
    if (!_imageRenderer) return;
    _imageRenderer->setFlippedY(_flippedY);
}

void ImageView::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<ImageView*>(widget);
    if (!model) return;
    _prevIgnoreSize = model->_prevIgnoreSize;
    setScale9Enabled(model->_scale9Enabled);
    loadTexture(model->_textureFile, model->_imageTexType);
    // Comes after loadTexture, which records the image size that the insets are limited to.
    setCapInsets(model->_capInsets);
}

}  // namespace ui
}  // namespace engine
