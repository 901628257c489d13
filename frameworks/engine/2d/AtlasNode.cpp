/*
 * Turns a texture into a drawable batch of equally sized tiles. Creation runs from the file name
 * through the texture cache to initWithTexture, which builds the TextureAtlas and then derives the
 * tile counts. Drawing copies quads out of that atlas, tints the copies and hands them to the
 * renderer, so positions and texture coordinates must already be in the atlas. The node holds one
 * reference to its atlas.
 */
#include "2d/AtlasNode.h"

#include <algorithm>
#include <vector>

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "renderer/TextureCache.h"

namespace engine {

AtlasNode* AtlasNode::create(const std::string& filename, int tileWidth, int tileHeight, int itemsToRender) {
    ENGINE_CREATE_WITH(AtlasNode, initWithTileFile(filename, tileWidth, tileHeight, itemsToRender))
}

AtlasNode::~AtlasNode() {
    if (_textureAtlas) _textureAtlas->release();
}

bool AtlasNode::initWithTileFile(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(tile);
    if (!texture) {
        log("AtlasNode: cannot load %s", tile.c_str());
        return false;
    }
    return initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool AtlasNode::initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender) {
    if (tileWidth <= 0 || tileHeight <= 0 || itemsToRender < 0) {
        log("AtlasNode: invalid tile size or item count");
        return false;
    }
    // The tile size has to be stored before calculateMaxItems runs below, since that divides by
    // it.
    _itemWidth = tileWidth;
    _itemHeight = tileHeight;
    _blendFunc = texture && !texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_NON_PREMULTIPLIED
                                                              : BlendFunc::ALPHA_PREMULTIPLIED;
    TextureAtlas* atlas = new TextureAtlas();
    atlas->initWithTexture(texture, itemsToRender);
    // A repeated init drops the earlier atlas here; the new one keeps the reference it got from
    // new.
    if (_textureAtlas) _textureAtlas->release();
    _textureAtlas = atlas;
    calculateMaxItems();
    _quadsToDraw = itemsToRender;
    return true;
}

void AtlasNode::calculateMaxItems() {
    Texture2D* texture = getTexture();
    if (!texture || _itemWidth <= 0 || _itemHeight <= 0) return;
    Size s = texture->getContentSize();
    // Partial tiles are cut off: a height of 100 with tiles of 32 gives 3.
    _itemsPerColumn = static_cast<int>(s.height / _itemHeight);
    _itemsPerRow = static_cast<int>(s.width / _itemWidth);
}

void AtlasNode::setTextureAtlas(TextureAtlas* textureAtlas) {
    if (textureAtlas == _textureAtlas) return;
    if (textureAtlas) textureAtlas->retain();
    if (_textureAtlas) _textureAtlas->release();
    _textureAtlas = textureAtlas;
}

void AtlasNode::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer || !_textureAtlas || _quadsToDraw <= 0) return;
    // Keeps the copy below inside the atlas: asking for 10 quads of an atlas with 4 draws 4.
    const size_t count =
        std::min(static_cast<size_t>(_quadsToDraw), static_cast<size_t>(_textureAtlas->getTotalQuads()));
    if (count == 0) return;
    Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (_blendFunc.src == BlendFunc::ALPHA_PREMULTIPLIED.src) {
        // Scales by the opacity, rounding down: red 200 at opacity 128 becomes 200 * 128 / 255 =
        // 100.
        color.r = static_cast<GLubyte>(color.r * color.a / 255);
        color.g = static_cast<GLubyte>(color.g * color.a / 255);
        color.b = static_cast<GLubyte>(color.b * color.a / 255);
    }
    // Tinting a copy leaves the atlas's own vertex colours as they were.
    std::vector<V3F_C4B_T2F_Quad> quads(_textureAtlas->getQuads(), _textureAtlas->getQuads() + count);
    for (V3F_C4B_T2F_Quad& q : quads) q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = color;
    DrawState state;
    state.texture = _textureAtlas->getTexture();
    state.blend = _blendFunc;
    renderer->addQuads(state, transform, quads.data(), quads.size(), _globalZOrder);
}

Texture2D* AtlasNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

void AtlasNode::setTexture(Texture2D* texture) {
    if (_textureAtlas) _textureAtlas->setTexture(texture);
    calculateMaxItems();
}

}  // namespace engine
