#include "2d/AtlasNode.h"

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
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
    _itemWidth = tileWidth;
    _itemHeight = tileHeight;
    _blendFunc = texture && !texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_NON_PREMULTIPLIED
                                                              : BlendFunc::ALPHA_PREMULTIPLIED;
    TextureAtlas* atlas = new TextureAtlas();
    atlas->initWithTexture(texture, itemsToRender);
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
    _itemsPerColumn = static_cast<int>(s.height / _itemHeight);
    _itemsPerRow = static_cast<int>(s.width / _itemWidth);
}

void AtlasNode::setTextureAtlas(TextureAtlas* textureAtlas) {
    if (textureAtlas == _textureAtlas) return;
    if (textureAtlas) textureAtlas->retain();
    if (_textureAtlas) _textureAtlas->release();
    _textureAtlas = textureAtlas;
}

Texture2D* AtlasNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

void AtlasNode::setTexture(Texture2D* texture) {
    if (_textureAtlas) _textureAtlas->setTexture(texture);
    calculateMaxItems();
}

// ---- TileMapAtlas ----

TileMapAtlas* TileMapAtlas::create(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight) {
    ENGINE_CREATE_WITH(TileMapAtlas, initWithTileFile(tile, mapFile, tileWidth, tileHeight))
}

bool TileMapAtlas::initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth,
                                    int tileHeight) {
    if (!loadTGAfile(mapFile)) return false;
    int cells = 0;
    for (int x = 0; x < _TGAInfo->width; ++x)
        for (int y = 0; y < _TGAInfo->height; ++y)
            if (getTileAt(Vec2(static_cast<float>(x), static_cast<float>(y))).r != 0) ++cells;
    _itemsToRender = cells;
    return AtlasNode::initWithTileFile(tile, tileWidth, tileHeight, cells);
}

bool TileMapAtlas::loadTGAfile(const std::string& file) {
    Data data = FileUtils::getInstance()->getDataFromFile(FileUtils::getInstance()->fullPathForFilename(file));
    if (data.isNull() || data.getSize() < 18) {
        log("TileMapAtlas: cannot read the map %s", file.c_str());
        return false;
    }
    const unsigned char* d = data.getBytes();
    auto info = std::make_unique<sImageTGA>();
    unsigned char idLength = d[0];
    info->type = d[2];
    info->width = static_cast<short>(d[12] | (d[13] << 8));
    info->height = static_cast<short>(d[14] | (d[15] << 8));
    info->pixelDepth = d[16];
    unsigned char descriptor = d[17];
    if (info->type != 2 || (info->pixelDepth != 24 && info->pixelDepth != 32)) {
        log("TileMapAtlas: only uncompressed 24- and 32-bit TGA maps are read");
        return false;
    }
    size_t bpp = info->pixelDepth / 8;
    size_t total = static_cast<size_t>(info->width) * static_cast<size_t>(info->height) * bpp;
    size_t offset = 18 + idLength;
    if (info->width <= 0 || info->height <= 0 || data.getSize() < offset + total) {
        log("TileMapAtlas: the map %s is truncated", file.c_str());
        return false;
    }
    info->imageData.assign(d + offset, d + offset + total);
    // Stored as BGR(A): swap to RGB(A).
    for (size_t i = 0; i + 2 < total; i += bpp) std::swap(info->imageData[i], info->imageData[i + 2]);
    info->flipped = (descriptor & 0x20) ? 1 : 0;
    _TGAInfo = std::move(info);
    return true;
}

Color3B TileMapAtlas::getTileAt(const Vec2& position) const {
    if (!_TGAInfo) return Color3B::BLACK;
    int x = static_cast<int>(position.x), y = static_cast<int>(position.y);
    if (x < 0 || y < 0 || x >= _TGAInfo->width || y >= _TGAInfo->height) {
        log("TileMapAtlas::getTileAt: position (%d, %d) outside the map", x, y);
        return Color3B::BLACK;
    }
    size_t bpp = _TGAInfo->pixelDepth / 8;
    size_t i = (static_cast<size_t>(x) + static_cast<size_t>(y) * _TGAInfo->width) * bpp;
    const auto& p = _TGAInfo->imageData;
    return Color3B(p[i], p[i + 1], p[i + 2]);
}

void TileMapAtlas::setTile(const Color3B& tile, const Vec2& position) {
    if (!_TGAInfo) {
        log("TileMapAtlas::setTile: no map loaded");
        return;
    }
    int x = static_cast<int>(position.x), y = static_cast<int>(position.y);
    if (x < 0 || y < 0 || x >= _TGAInfo->width || y >= _TGAInfo->height) {
        log("TileMapAtlas::setTile: position (%d, %d) outside the map", x, y);
        return;
    }
    if (tile.r == 0) {
        log("TileMapAtlas::setTile: the value 0 is reserved for empty cells");
        return;
    }
    size_t bpp = _TGAInfo->pixelDepth / 8;
    size_t i = (static_cast<size_t>(x) + static_cast<size_t>(y) * _TGAInfo->width) * bpp;
    _TGAInfo->imageData[i] = tile.r;
    _TGAInfo->imageData[i + 1] = tile.g;
    _TGAInfo->imageData[i + 2] = tile.b;
}

void TileMapAtlas::setTGAInfo(sImageTGA* TGAInfo) {
    if (TGAInfo == _TGAInfo.get()) return;
    // A copy: the caller keeps its record.
    _TGAInfo = TGAInfo ? std::make_unique<sImageTGA>(*TGAInfo) : nullptr;
}

}  // namespace engine
