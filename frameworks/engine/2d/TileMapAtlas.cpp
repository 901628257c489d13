/*
 * Turns a TGA map into one textured quad per non-empty cell, the red byte of a cell choosing the
 * tile and 0 meaning empty. Initialisation reads the map, counts its filled cells, sets up the
 * base node with that count and then builds the quads. The cell bytes in _TGAInfo are the source
 * for everything drawn: setTile edits them and rebuilds all quads, while setTGAInfo swaps the
 * record and leaves the rebuild to its caller.
 */
#include "2d/TileMapAtlas.h"

#include <cmath>

#include "2d/ActionCreate.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/ImageTGA.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"

namespace engine {

TileMapAtlas* TileMapAtlas::create(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight) {
    ENGINE_CREATE_WITH(TileMapAtlas, initWithTileFile(tile, mapFile, tileWidth, tileHeight))
}

bool TileMapAtlas::initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth,
                                    int tileHeight) {
    // The map comes first because the base initialiser needs the number of filled cells.
    if (!loadTGAfile(mapFile)) return false;
    int cells = 0;
    // 3 or 4 bytes per pixel, so each step of i lands on a red byte.
    size_t bpp = _TGAInfo->pixelDepth / 8;
    for (size_t i = 0; i < _TGAInfo->imageData.size(); i += bpp)
        if (_TGAInfo->imageData[i] != 0) ++cells;
    _itemsToRender = cells;
    if (!AtlasNode::initWithTileFile(tile, tileWidth, tileHeight, cells)) return false;
    // Has to follow the base initialiser: without a texture atlas the rebuild returns at once and
    // no quads appear.
    updateAtlasValues();
    return true;
}

bool TileMapAtlas::loadTGAfile(const std::string& file) {
    Data data = FileUtils::getInstance()->getDataFromFile(FileUtils::getInstance()->fullPathForFilename(file));
    if (data.isNull()) {
        log("TileMapAtlas: cannot read the map %s", file.c_str());
        return false;
    }
    TGAImage image;
    std::string error;
    if (!readTGA(data.getBytes(), static_cast<size_t>(data.getSize()), &image, &error)) {
        log("TileMapAtlas: the map %s is refused: %s", file.c_str(), error.c_str());
        return false;
    }
    // The record is built aside and moved in last, so a failed read leaves any earlier map in
    // place.
    auto info = std::make_unique<sImageTGA>();
    info->type = 2;
    info->pixelDepth = static_cast<unsigned char>(image.bytesPerPixel * 8);
    info->width = image.width;
    info->height = image.height;
    info->imageData = std::move(image.pixels);
    _TGAInfo = std::move(info);
    return true;
}

// The index is meaningful only when this returns true. NaN fails the comparisons and is refused
// too.
bool TileMapAtlas::cellIndex(const Vec2& position, size_t* index) const {
    if (!_TGAInfo) return false;
    // Compared as floats first: a script may pass any number.
    if (!(position.x >= 0 && position.y >= 0 && position.x < _TGAInfo->width && position.y < _TGAInfo->height))
        return false;
    // Fractions are cut off: (2.7, 1.2) is cell (2, 1), which in a 24-bit map 10 wide gives (2 + 1
    // * 10) * 3 = 36.
    size_t x = static_cast<size_t>(position.x), y = static_cast<size_t>(position.y);
    *index = (x + y * static_cast<size_t>(_TGAInfo->width)) * (_TGAInfo->pixelDepth / 8);
    // Callers touch three bytes from the index, so the last of them must exist as well.
    return *index + 2 < _TGAInfo->imageData.size();
}

Color3B TileMapAtlas::getTileAt(const Vec2& position) const {
    size_t i;
    if (!cellIndex(position, &i)) {
        // After releaseMap the result is black without a log line.
        if (_TGAInfo) log("TileMapAtlas::getTileAt: position (%g, %g) outside the map", position.x, position.y);
        return Color3B::BLACK;
    }
    const auto& p = _TGAInfo->imageData;
    return Color3B(p[i], p[i + 1], p[i + 2]);
}

void TileMapAtlas::setTile(const Color3B& tile, const Vec2& position) {
    if (!_TGAInfo) {
        log("TileMapAtlas::setTile: no map loaded");
        return;
    }
    size_t i;
    if (!cellIndex(position, &i)) {
        log("TileMapAtlas::setTile: position (%g, %g) outside the map", position.x, position.y);
        return;
    }
    if (tile.r == 0) {
        log("TileMapAtlas::setTile: the value 0 is reserved for empty cells");
        return;
    }
    // Must be read before the red byte is overwritten. Red 0 was refused above, so a cell can be
    // filled or changed here but not emptied, and the count only grows.
    bool wasEmpty = _TGAInfo->imageData[i] == 0;
    _TGAInfo->imageData[i] = tile.r;
    _TGAInfo->imageData[i + 1] = tile.g;
    _TGAInfo->imageData[i + 2] = tile.b;
    if (wasEmpty) ++_itemsToRender;
    updateAtlasValues();
}

// Null drops the map. The quads stay as they were, since updateAtlasValues does nothing without a
// map.
void TileMapAtlas::setTGAInfo(sImageTGA* TGAInfo) {
    if (TGAInfo == _TGAInfo.get()) return;
    // A copy: the caller keeps its record.
    _TGAInfo = TGAInfo ? std::make_unique<sImageTGA>(*TGAInfo) : nullptr;
}

void TileMapAtlas::updateAtlasValues() {
    if (!_TGAInfo || !_textureAtlas) return;
    size_t bpp = _TGAInfo->pixelDepth / 8;
    size_t cells = 0;
    for (size_t i = 0; i < _TGAInfo->imageData.size(); i += bpp)
        if (_TGAInfo->imageData[i] != 0) ++cells;
    // Grows the atlas before the old quads are removed; if that fails, the previous picture stays.
    if (static_cast<ssize_t>(cells) > _textureAtlas->getCapacity() &&
        !_textureAtlas->resizeCapacity(static_cast<ssize_t>(cells)))
        return;
    Texture2D* texture = getTexture();
    float texW = texture && texture->getPixelsWide() > 0 ? static_cast<float>(texture->getPixelsWide()) : 1.0f;
    float texH = texture && texture->getPixelsHigh() > 0 ? static_cast<float>(texture->getPixelsHigh()) : 1.0f;
    int perRow = _itemsPerRow > 0 ? _itemsPerRow : 1;
    _textureAtlas->removeAllQuads();
    ssize_t n = 0;
    for (int y = 0; y < _TGAInfo->height; ++y) {
        for (int x = 0; x < _TGAInfo->width; ++x) {
            size_t i = (static_cast<size_t>(x) + static_cast<size_t>(y) * _TGAInfo->width) * bpp;
            unsigned value = _TGAInfo->imageData[i];
            if (value == 0) continue;
            // With 8 tiles per row, value 10 is column 2, row 1. For 16-pixel tiles in a 128 by 64
            // texture, u runs from 0.25 to 0.375 and v from 0.25 to 0.5.
            float col = static_cast<float>(value % perRow), row = static_cast<float>(value / perRow);
            float u0 = col * _itemWidth / texW, v0 = row * _itemHeight / texH;
            float u1 = u0 + _itemWidth / texW, v1 = v0 + _itemHeight / texH;
            float x0 = static_cast<float>(x * _itemWidth), y0 = static_cast<float>(y * _itemHeight);
            float x1 = x0 + _itemWidth, y1 = y0 + _itemHeight;
            V3F_C4B_T2F_Quad q;
            // Bottom corners take the larger v, because v grows down the tile image while y grows
            // up the screen.
            q.bl = {Vec3(x0, y0, 0), Color4B(255, 255, 255, 255), Tex2F(u0, v1)};
            q.br = {Vec3(x1, y0, 0), Color4B(255, 255, 255, 255), Tex2F(u1, v1)};
            q.tl = {Vec3(x0, y1, 0), Color4B(255, 255, 255, 255), Tex2F(u0, v0)};
            q.tr = {Vec3(x1, y1, 0), Color4B(255, 255, 255, 255), Tex2F(u1, v0)};
            // Empty cells use no slot, so quads are packed from 0 and n ends as the number to
            // draw.
            _textureAtlas->updateQuad(q, n++);
        }
    }
    _quadsToDraw = n;
}

}  // namespace engine
