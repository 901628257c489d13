#include "2d/TMXLayer.h"

#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "2d/Sprite.h"
#include "2d/TMXObjectGroup.h"
#include "base/Log.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace engine {
namespace {
// Whether the whole part of v is a positive odd number; any float a script passes is safe here.
bool isOddColumn(float v) { return std::isfinite(v) && std::fmod(std::trunc(v), 2.0f) == 1.0f; }

// The number of tiles of a layer size within the limits of a map file; false for any other size.
bool tileCountOf(const Size& size, size_t* count) {
    if (!(size.width >= 0 && size.height >= 0 && size.width == std::floor(size.width) &&
          size.height == std::floor(size.height) &&
          static_cast<double>(size.width) * size.height <= static_cast<double>(kTMXMaxTiles)))
        return false;
    *count = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
    return true;
}
}  // namespace

// ---- TMXLayer ----

TMXLayer* TMXLayer::create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    ENGINE_CREATE_WITH(TMXLayer, initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo))
}

TMXLayer::~TMXLayer() {
    for (auto& kv : _tileSprites) kv.second->release();
    if (_tileSet) _tileSet->release();
}

bool TMXLayer::initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    if (!layerInfo || !mapInfo) {
        log("TMXLayer: the layer and map descriptions are needed");
        return false;
    }
    // Layer descriptions made by a script are held to the limits of a map file.
    size_t count;
    if (!tileCountOf(layerInfo->_layerSize, &count)) {
        log("TMXLayer: a layer of %g x %g tiles is refused", layerInfo->_layerSize.width, layerInfo->_layerSize.height);
        return false;
    }
    Texture2D* texture = nullptr;
    if (tilesetInfo && !tilesetInfo->_sourceImage.empty())
        texture = Director::getInstance()->getTextureCache()->addImage(tilesetInfo->_sourceImage);
    size_t total = layerInfo->_tiles.size();
    if (texture) {
        if (!SpriteBatchNode::initWithTexture(texture, static_cast<ssize_t>(total * 0.35f + 1))) return false;
    } else if (!SpriteBatchNode::init()) {
        return false;
    }
    _layerName = layerInfo->_name;
    _layerSize = layerInfo->_layerSize;
    _tiles = layerInfo->_tiles;
    _opacity = layerInfo->_opacity;
    setProperties(layerInfo->getProperties());
    setTileSet(tilesetInfo);
    _mapTileSize = mapInfo->getTileSize();
    _layerOrientation = mapInfo->getOrientation();
    Vec2 offset = layerInfo->_offset;
    setPosition(offset);
    setContentSize(Size(_layerSize.width * _mapTileSize.width, _layerSize.height * _mapTileSize.height));
    return true;
}

void TMXLayer::setTileSet(TMXTilesetInfo* info) {
    if (info == _tileSet) return;
    if (info) info->retain();
    if (_tileSet) _tileSet->release();
    _tileSet = info;
}

void TMXLayer::setTiles(uint32_t* tiles) {
    if (!tiles) {
        log("TMXLayer::setTiles: no tiles");
        return;
    }
    size_t count;
    if (!tileCountOf(_layerSize, &count)) {
        log("TMXLayer::setTiles: a layer of %g x %g tiles is refused", _layerSize.width, _layerSize.height);
        return;
    }
    _tiles.assign(tiles, tiles + count);
}

bool TMXLayer::indexOf(const Vec2& pos, size_t& index) const {
    if (pos.x < 0 || pos.y < 0 || pos.x >= _layerSize.width || pos.y >= _layerSize.height) return false;
    // In doubles: a layer size set from outside may be anything.
    double i = std::floor(pos.x) + std::floor(pos.y) * std::floor(_layerSize.width);
    if (!(i < static_cast<double>(_tiles.size()))) return false;
    index = static_cast<size_t>(i);
    return true;
}

uint32_t TMXLayer::getTileGIDAt(const Vec2& pos, TMXTileFlags* flags) {
    size_t i;
    if (!indexOf(pos, i)) {
        log("TMXLayer::getTileGIDAt: (%g, %g) outside the layer", pos.x, pos.y);
        return 0;
    }
    uint32_t tile = _tiles[i];
    if (flags) *flags = static_cast<TMXTileFlags>(tile & kTMXFlipedAll);
    return tile & kTMXFlippedMask;
}

Sprite* TMXLayer::getTileAt(const Vec2& pos) {
    size_t i;
    if (!indexOf(pos, i)) {
        log("TMXLayer::getTileAt: (%g, %g) outside the layer", pos.x, pos.y);
        return nullptr;
    }
    uint32_t gid = _tiles[i] & kTMXFlippedMask;
    if (gid == 0) return nullptr;
    auto it = _tileSprites.find(i);
    if (it != _tileSprites.end()) return it->second;
    Rect rect = _tileSet ? _tileSet->getRectForGID(gid) : Rect(Vec2(), _mapTileSize);
    Sprite* tile = getTexture() ? Sprite::createWithTexture(getTexture(), rect) : Sprite::create();
    if (!tile) return nullptr;
    tile->setPosition(getPositionAt(pos));
    tile->setAnchorPoint(Vec2::ZERO);
    tile->setOpacity(_opacity);
    tile->retain();
    _tileSprites[i] = tile;
    return tile;
}

void TMXLayer::setTileGID(uint32_t gid, const Vec2& pos) { setTileGID(gid, pos, static_cast<TMXTileFlags>(0)); }

void TMXLayer::setTileGID(uint32_t gid, const Vec2& pos, TMXTileFlags flags) {
    size_t i;
    if (!indexOf(pos, i)) {
        log("TMXLayer::setTileGID: (%g, %g) outside the layer", pos.x, pos.y);
        return;
    }
    uint32_t plain = gid & kTMXFlippedMask;
    if (_tileSet && plain != 0 && static_cast<int64_t>(plain) < _tileSet->_firstGid) {
        log("TMXLayer::setTileGID: invalid GID %u", gid);
        return;
    }
    _tiles[i] = gid | static_cast<uint32_t>(flags);
    auto it = _tileSprites.find(i);
    if (it != _tileSprites.end()) {
        if (plain == 0) {
            it->second->release();
            _tileSprites.erase(it);
        } else if (_tileSet) {
            it->second->setTextureRect(_tileSet->getRectForGID(plain));
        }
    }
}

void TMXLayer::removeTileAt(const Vec2& pos) { setTileGID(0, pos); }

Vec2 TMXLayer::getPositionAt(const Vec2& pos) {
    float w = _mapTileSize.width, h = _mapTileSize.height;
    switch (_layerOrientation) {
    case TMXOrientationIso:
        return Vec2(w / 2 * (_layerSize.width + pos.x - pos.y - 1),
                    h / 2 * ((_layerSize.height * 2 - pos.x - pos.y) - 2));
    case TMXOrientationHex: {
        float diffY = isOddColumn(pos.x) ? -h / 2 : 0;
        return Vec2(pos.x * w * 3 / 4, (_layerSize.height - pos.y - 1) * h + diffY);
    }
    case TMXOrientationStaggered: {
        float diffX = isOddColumn(pos.y) ? w / 2 : 0;
        return Vec2(pos.x * w + diffX, (_layerSize.height - pos.y - 1) * h / 2);
    }
    default:
        return Vec2(pos.x * w, (_layerSize.height - pos.y - 1) * h);
    }
}

Value TMXLayer::getProperty(const std::string& propertyName) const {
    auto it = _properties.find(propertyName);
    return it == _properties.end() ? Value() : it->second;
}

void TMXLayer::setupTiles() {
    for (float y = 0; y < _layerSize.height; ++y)
        for (float x = 0; x < _layerSize.width; ++x) getTileAt(Vec2(x, y));
}

std::string TMXLayer::getDescription() const {
    return "<TMXLayer | tag = " + std::to_string(_tag) +
           ", size = " + std::to_string(static_cast<int>(_layerSize.width)) + "," +
           std::to_string(static_cast<int>(_layerSize.height)) + ">";
}

// ---- TMXTiledMap ----

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    ENGINE_CREATE_WITH(TMXTiledMap, initWithTMXFile(tmxFile))
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    ENGINE_CREATE_WITH(TMXTiledMap, initWithXML(tmxString, resourcePath))
}

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    if (tmxFile.empty()) {
        log("TMXTiledMap: empty file name");
        return false;
    }
    _tmxFile = tmxFile;
    setContentSize(Size::ZERO);
    TMXMapInfo* mapInfo = TMXMapInfo::create(tmxFile);
    if (!mapInfo) return false;
    if (mapInfo->getTilesets().empty()) {
        log("TMXTiledMap: the map has no tileset");
        return false;
    }
    buildWithMapInfo(mapInfo);
    return true;
}

bool TMXTiledMap::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    _tmxFile = tmxString;
    setContentSize(Size::ZERO);
    TMXMapInfo* mapInfo = TMXMapInfo::createWithXML(tmxString, resourcePath);
    if (!mapInfo) return false;
    if (mapInfo->getTilesets().empty()) {
        log("TMXTiledMap: the map has no tileset");
        return false;
    }
    buildWithMapInfo(mapInfo);
    return true;
}

void TMXTiledMap::buildWithMapInfo(TMXMapInfo* mapInfo) {
    _mapSize = mapInfo->getMapSize();
    _tileSize = mapInfo->getTileSize();
    _mapOrientation = mapInfo->getOrientation();
    _objectGroups = mapInfo->getObjectGroups();
    _properties = mapInfo->getProperties();
    _tileProperties = mapInfo->getTileProperties();
    int idx = 0;
    for (TMXLayerInfo* layerInfo : mapInfo->getLayers()) {
        if (!layerInfo->_visible) continue;
        // The tileset of the layer: the last one whose first GID is at or below a GID it uses.
        TMXTilesetInfo* tileset = nullptr;
        const auto& tilesets = mapInfo->getTilesets();
        for (size_t t = tilesets.size(); t > 0 && !tileset; --t) {
            TMXTilesetInfo* candidate = tilesets.at(t - 1);
            for (uint32_t gid : layerInfo->_tiles) {
                uint32_t g = gid & kTMXFlippedMask;
                if (g != 0 && static_cast<int>(g) >= candidate->_firstGid) {
                    tileset = candidate;
                    break;
                }
            }
        }
        if (!tileset && !tilesets.empty()) tileset = tilesets.at(0);
        TMXLayer* layer = TMXLayer::create(tileset, layerInfo, mapInfo);
        if (!layer) continue;
        addChild(layer, idx, idx);
        Size s = layer->getContentSize();
        Size cur = getContentSize();
        setContentSize(Size(std::max(cur.width, s.width), std::max(cur.height, s.height)));
        ++idx;
    }
    _layerCount = idx;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& layerName) const {
    if (layerName.empty()) return nullptr;
    for (Node* child : _children)
        if (TMXLayer* layer = dynamic_cast<TMXLayer*>(child))
            if (layer->getLayerName() == layerName) return layer;
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& groupName) const {
    if (groupName.empty()) return nullptr;
    for (TMXObjectGroup* g : _objectGroups)
        if (g->getGroupName() == groupName) return g;
    return nullptr;
}

Value TMXTiledMap::getProperty(const std::string& propertyName) const {
    auto it = _properties.find(propertyName);
    return it == _properties.end() ? Value() : it->second;
}

Value TMXTiledMap::getPropertiesForGID(int GID) const {
    auto it = _tileProperties.find(GID);
    return it == _tileProperties.end() ? Value() : it->second;
}

bool TMXTiledMap::getPropertiesForGID(int GID, Value** value) {
    auto it = _tileProperties.find(GID);
    if (it == _tileProperties.end()) return false;
    if (value) *value = &it->second;
    return true;
}

std::string TMXTiledMap::getDescription() const {
    return "<TMXTiledMap | Tag = " + std::to_string(_tag) + ", Layers = " + std::to_string(_layerCount) + ">";
}

}  // namespace engine
