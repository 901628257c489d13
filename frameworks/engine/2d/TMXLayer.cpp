/*
 * Builds a scene node from a parsed tile map, with a child node for each visible layer, and draws
 * each layer's grid of GIDs. The map copies the parsed description in buildWithMapInfo, picks a
 * tileset per layer and hands both to TMXLayer::create. A layer keeps the GIDs in _tiles, and
 * getTileQuads turns them into quads only while _quadsDirty is set, so code that changes what the
 * quads depend on must set that flag. A cell requested through getTileAt becomes a sprite in
 * _tileSprites and leaves the quads; setTileGID updates the GID and any such sprite together.
 */
#include "2d/TMXLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "2d/Sprite.h"
#include "2d/TMXObjectGroup.h"
#include "base/Log.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace engine {
namespace {
// Whether the whole part of v is a positive odd number; any float a script passes is safe here.
bool isOddColumn(float v) { return std::isfinite(v) && std::fmod(std::trunc(v), 2.0f) == 1.0f; }

// The number of tiles of a layer size within the limits of a map file; false for any other size.
bool tileCountOf(const Size& size, size_t* count) {
    // Written as a negated conjunction so that NaN, which makes these comparisons false, is
    // refused too. The product is taken in double, where large sides are not rounded as they would
    // be in float.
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
    // These are the references getTileAt took for _tileSprites, apart from any that the child list
    // holds.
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
    // The batch capacity is a first estimate of about a third of the cells, plus one so that it is
    // never zero: 200 tiles give 71.
    size_t total = layerInfo->_tiles.size();
    if (texture) {
        if (!SpriteBatchNode::initWithTexture(texture, static_cast<ssize_t>(total * 0.35f + 1))) return false;
    } else if (!SpriteBatchNode::init()) {
        return false;
    }
    _layerName = layerInfo->_name;
    _layerSize = layerInfo->_layerSize;
    // The GIDs are copied without comparing their number to the layer size, which is why indexOf
    // checks a position against both.
    _tiles = layerInfo->_tiles;
    _quadsDirty = true;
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
    // The new tileset is retained before the old one is released, so an object reachable only
    // through the old one survives the exchange.
    if (info) info->retain();
    if (_tileSet) _tileSet->release();
    _tileSet = info;
    _quadsDirty = true;
}

// The array's length cannot be checked here, so the caller must supply at least width * height
// values; they are copied and the array stays the caller's.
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
    _quadsDirty = true;
}

// Turns a cell position into an index into _tiles, row by row, dropping fractions: (2.5, 1) in a
// layer 10 wide gives 12. The index is written only when the result is true.
bool TMXLayer::indexOf(const Vec2& pos, size_t& index) const {
    if (pos.x < 0 || pos.y < 0 || pos.x >= _layerSize.width || pos.y >= _layerSize.height) return false;
    // In doubles: a layer size set from outside may be anything.
    double i = std::floor(pos.x) + std::floor(pos.y) * std::floor(_layerSize.width);
    // Also catches a NaN coordinate, which passes the range test above, and a layer whose tiles
    // were dropped by releaseMap.
    if (!(i < static_cast<double>(_tiles.size()))) return false;
    index = static_cast<size_t>(i);
    return true;
}

// The stored value is split into its flip bits and the plain GID. For a cell outside the layer,
// flags is left untouched.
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

// A second request for the same cell returns the sprite made by the first. The layer owns it, and
// setting the cell to GID 0 detaches it and gives up the layer's reference.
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
    // A layer without a texture still gets a plain sprite, so the caller has a node to work with.
    Sprite* tile = getTexture() ? Sprite::createWithTexture(getTexture(), rect) : Sprite::create();
    if (!tile) return nullptr;
    tile->setOpacity(_opacity);
    applyFlags(tile, _tiles[i], pos);
    // This reference belongs to the _tileSprites entry; setTileGID or the destructor gives it
    // back.
    tile->retain();
    _tileSprites[i] = tile;
    // The sprite is a child from now on (scripts move and tint it); the layer's quads skip its cell.
    Node::addChild(tile, static_cast<int>(std::min<size_t>(i, INT32_MAX)),
                   static_cast<int>(std::min<size_t>(i, INT32_MAX)));
    _quadsDirty = true;
    return tile;
}

void TMXLayer::applyFlags(Sprite* sprite, uint32_t gid, const Vec2& pos) {
    Vec2 at = getPositionAt(pos);
    // Flips and rotation are cleared first because the sprite may still carry those of the GID its
    // cell held before.
    sprite->setFlippedX(false);
    sprite->setFlippedY(false);
    sprite->setRotation(0);
    if (gid & kTMXTileDiagonalFlag) {
        // Turned about its middle: a quarter turn, mirrored where both or neither flip is set.
        Size size = sprite->getContentSize();
        // A quarter turn swaps the extents, so the middle is found from the swapped size: a 32 x
        // 64 tile covers 64 x 32 once turned, and its middle lies at (+32, +16) from the cell's
        // corner.
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        sprite->setPosition(at.x + size.height / 2, at.y + size.width / 2);
        // These four cases must show the same picture as the corner swaps in tileQuad, or a tile
        // would change its look when it becomes a sprite. With the horizontal flag alone, both
        // bring the image's top left corner to the top right.
        uint32_t hv = gid & (kTMXTileHorizontalFlag | kTMXTileVerticalFlag);
        if (hv == kTMXTileHorizontalFlag) {
            sprite->setRotation(90);
        } else if (hv == kTMXTileVerticalFlag) {
            sprite->setRotation(270);
        } else if (hv) {
            sprite->setRotation(90);
            sprite->setFlippedX(true);
        } else {
            sprite->setRotation(270);
            sprite->setFlippedX(true);
        }
    } else {
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setPosition(at);
        sprite->setFlippedX((gid & kTMXTileHorizontalFlag) != 0);
        sprite->setFlippedY((gid & kTMXTileVerticalFlag) != 0);
    }
}

// Computes the corners of one cell in layer space and the texture coordinates of its GID. Flips
// only exchange texture coordinates between corners; the positions stay as they are.
V3F_C4B_T2F_Quad TMXLayer::tileQuad(uint32_t gid, const Vec2& pos) const {
    uint32_t plain = gid & kTMXFlippedMask;
    // Without a tileset, or with one that has no tile width, the map's own tile size sets the
    // extent of the quad.
    Size tile = _tileSet && _tileSet->_tileSize.width > 0 ? _tileSet->_tileSize : _mapTileSize;
    Rect rect = _tileSet ? _tileSet->getRectForGID(plain) : Rect(Vec2(), tile);
    Texture2D* texture = getTexture();
    // A missing or empty texture counts as one pixel, which avoids a division by zero.
    float w = texture && texture->getPixelsWide() > 0 ? static_cast<float>(texture->getPixelsWide()) : 1.0f;
    float h = texture && texture->getPixelsHigh() > 0 ? static_cast<float>(texture->getPixelsHigh()) : 1.0f;
    float u0 = rect.origin.x / w, v0 = rect.origin.y / h;
    float u1 = (rect.origin.x + rect.size.width) / w, v1 = (rect.origin.y + rect.size.height) / h;
    Vec2 at = const_cast<TMXLayer*>(this)->getPositionAt(pos);
    // The tileset's offset counts y downwards while layer space counts it upwards, hence the
    // minus.
    if (_tileSet) at = at + Vec2(_tileSet->_tileOffset.x, -_tileSet->_tileOffset.y);
    Color4B color(255, 255, 255, _opacity);
    V3F_C4B_T2F_Quad q;
    // Image rows run from top to bottom, so the lower corners take v1, the larger coordinate, and
    // the upper ones v0.
    q.bl = {Vec3(at.x, at.y, 0), color, Tex2F(u0, v1)};
    q.br = {Vec3(at.x + tile.width, at.y, 0), color, Tex2F(u1, v1)};
    q.tl = {Vec3(at.x, at.y + tile.height, 0), color, Tex2F(u0, v0)};
    q.tr = {Vec3(at.x + tile.width, at.y + tile.height, 0), color, Tex2F(u1, v0)};
    // The flags of the tile format: swap the axes first, then mirror.
    if (gid & kTMXTileDiagonalFlag) std::swap(q.tr.texCoords, q.bl.texCoords);
    if (gid & kTMXTileHorizontalFlag) {
        std::swap(q.tl.texCoords, q.tr.texCoords);
        std::swap(q.bl.texCoords, q.br.texCoords);
    }
    if (gid & kTMXTileVerticalFlag) {
        std::swap(q.tl.texCoords, q.bl.texCoords);
        std::swap(q.tr.texCoords, q.br.texCoords);
    }
    return q;
}

// The returned reference is to the layer's own buffer, so its contents change at the next rebuild
// and when draw recolours them.
const std::vector<V3F_C4B_T2F_Quad>& TMXLayer::getTileQuads() {
    if (!_quadsDirty) return _quads;
    _quads.clear();
    const size_t width = static_cast<size_t>(_layerSize.width);
    // Holds the indices of the cells to draw. In an isometric layer 3 wide, cell 6 at (0, 2) is on
    // diagonal 2 and moves ahead of cell 5 at (2, 1) on diagonal 3; the stable sort keeps row
    // order within a diagonal.
    std::vector<size_t> order;
    // A width of zero yields no quads, which also keeps the divisions by width below from being
    // reached. A cell with flip bits but no GID counts as empty.
    for (size_t i = 0; i < _tiles.size() && width > 0; ++i)
        if ((_tiles[i] & kTMXFlippedMask) != 0 && !_tileSprites.count(i)) order.push_back(i);
    // Back to front: rows top down, and on an isometric map by diagonal (x + y), since a tile of
    // a later diagonal lies in front of (below) every tile of an earlier one.
    if (_layerOrientation == TMXOrientationIso && width > 0)
        std::stable_sort(order.begin(), order.end(),
                         [width](size_t a, size_t b) { return a % width + a / width < b % width + b / width; });
    _quads.reserve(order.size());
    for (size_t i : order)
        _quads.push_back(tileQuad(_tiles[i], Vec2(static_cast<float>(i % width), static_cast<float>(i / width))));
    _quadsDirty = false;
    // Records the colour tileQuad has just written, so that draw can tell whether the quads need
    // another one.
    _quadsColor = Color4B(255, 255, 255, _opacity);
    return _quads;
}

void TMXLayer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) return;
    // Must come before the colour comparison, because a rebuild resets both the quads' colours and
    // _quadsColor.
    getTileQuads();
    // The layer's opacity with the node's displayed colour and opacity, premultiplied for a blend
    // function that takes premultiplied colour; written into the quads only when it changes.
    const BlendFunc& blend = getBlendFunc();
    // Two opacities multiply: 128 and 128 give 128 * 128 / 255 = 64.
    Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b,
                  static_cast<GLubyte>(_opacity * _displayedOpacity / 255));
    if (blend.src == BlendFunc::ALPHA_PREMULTIPLIED.src) {
        // With alpha 64, a red of 200 becomes 200 * 64 / 255 = 50. The alpha must be final before
        // this step.
        color.r = static_cast<GLubyte>(color.r * color.a / 255);
        color.g = static_cast<GLubyte>(color.g * color.a / 255);
        color.b = static_cast<GLubyte>(color.b * color.a / 255);
    }
    if (!(color == _quadsColor)) {
        for (V3F_C4B_T2F_Quad& q : _quads) q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = color;
        _quadsColor = color;
    }
    if (!_quads.empty()) {
        DrawState state;
        state.texture = getTexture();
        state.blend = blend;
        renderer->addQuads(state, transform, _quads.data(), _quads.size(), _globalZOrder);
    }
    // The tiles asked for as sprites (and sprites a script added) draw through the batch's atlas.
    SpriteBatchNode::draw(renderer, transform, flags);
}

void TMXLayer::setTileGID(uint32_t gid, const Vec2& pos) { setTileGID(gid, pos, static_cast<TMXTileFlags>(0)); }

void TMXLayer::setTileGID(uint32_t gid, const Vec2& pos, TMXTileFlags flags) {
    size_t i;
    if (!indexOf(pos, i)) {
        log("TMXLayer::setTileGID: (%g, %g) outside the layer", pos.x, pos.y);
        return;
    }
    uint32_t plain = gid & kTMXFlippedMask;
    // Compared in 64 bits because one side is unsigned and the other signed. GID 0 is let through
    // since it empties the cell.
    if (_tileSet && plain != 0 && static_cast<int64_t>(plain) < _tileSet->_firstGid) {
        log("TMXLayer::setTileGID: invalid GID %u", gid);
        return;
    }
    // Only the three flip bits are flags; a GID brings its own.
    _tiles[i] = gid | (static_cast<uint32_t>(flags) & kTMXFlipedAll);
    _quadsDirty = true;
    auto it = _tileSprites.find(i);
    if (it != _tileSprites.end()) {
        if (plain == 0) {
            Sprite* sprite = it->second;
            // The entry is erased first so that no lookup finds the sprite while it is being
            // detached. The layer's reference is given up last, which keeps the sprite alive
            // through removeChild.
            _tileSprites.erase(it);
            Node::removeChild(sprite, true);
            sprite->release();
        } else {
            // An existing sprite is reused, so pointers handed out by getTileAt stay valid while
            // the cell changes to another non-zero GID.
            if (_tileSet) it->second->setTextureRect(_tileSet->getRectForGID(plain));
            applyFlags(it->second, _tiles[i], pos);
        }
    }
}

// Going through setTileGID also drops the cell's sprite, if it has one.
void TMXLayer::removeTileAt(const Vec2& pos) { setTileGID(0, pos); }

// Gives the lower left corner of a cell in layer space. Rows count from the top while y grows
// upwards, so each case subtracts the row from the layer height.
Vec2 TMXLayer::getPositionAt(const Vec2& pos) {
    float w = _mapTileSize.width, h = _mapTileSize.height;
    switch (_layerOrientation) {
    case TMXOrientationIso:
        // In a 10 x 10 layer of 64 x 32 tiles, cell (0, 0) lands at (32 * 9, 16 * 18) = (288,
        // 288); each step in x moves right and down, each step in y left and down.
        return Vec2(w / 2 * (_layerSize.width + pos.x - pos.y - 1),
                    h / 2 * ((_layerSize.height * 2 - pos.x - pos.y) - 2));
    case TMXOrientationHex: {
        // Odd columns sit half a tile lower, and columns are three quarters of a tile apart so
        // that neighbours interlock.
        float diffY = isOddColumn(pos.x) ? -h / 2 : 0;
        return Vec2(pos.x * w * 3 / 4, (_layerSize.height - pos.y - 1) * h + diffY);
    }
    case TMXOrientationStaggered: {
        // Odd rows shift right by half a tile, and rows are half a tile apart: with 10 rows of
        // height 32, row 1 lies at y = 8 * 16 = 128.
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
    // The layer's quads; sprites are made only for the tiles asked for (a layer may hold millions).
    _quadsDirty = true;
    // Building the quads now spares the first draw that work.
    getTileQuads();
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
    // Starts from zero because buildWithMapInfo only ever enlarges the content size.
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
    // For a map made from text, the text itself is stored here and is what getResourceFile
    // returns.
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

// Copies the description into this node and creates the layers. Invisible layers get no node, so
// getLayer cannot find them.
void TMXTiledMap::buildWithMapInfo(TMXMapInfo* mapInfo) {
    _mapSize = mapInfo->getMapSize();
    _tileSize = mapInfo->getTileSize();
    _mapOrientation = mapInfo->getOrientation();
    _objectGroups = mapInfo->getObjectGroups();
    _properties = mapInfo->getProperties();
    _tileProperties = mapInfo->getTileProperties();
    // Serves as both z-order and tag, and advances only for layers that were created, so the
    // numbers have no gaps.
    int idx = 0;
    for (TMXLayerInfo* layerInfo : mapInfo->getLayers()) {
        if (!layerInfo->_visible) continue;
        // The tileset of the layer: the last one whose first GID is at or below a GID it uses.
        TMXTilesetInfo* tileset = nullptr;
        // With first GIDs 1 and 101, a layer holding GID 120 gets the second tileset, and one
        // whose GIDs end at 100 gets the first. Flip bits are masked off before comparing, since
        // they would make a GID look far too large.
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
        // A layer with no matching GID, such as an empty one, falls back to the first tileset so
        // that it can still be created and filled later.
        if (!tileset && !tilesets.empty()) tileset = tilesets.at(0);
        TMXLayer* layer = TMXLayer::create(tileset, layerInfo, mapInfo);
        if (!layer) continue;
        addChild(layer, idx, idx);
        Size s = layer->getContentSize();
        Size cur = getContentSize();
        // The map becomes as wide as its widest layer and as high as its highest.
        setContentSize(Size(std::max(cur.width, s.width), std::max(cur.height, s.height)));
        ++idx;
    }
    _layerCount = idx;
}

// The first match in child order wins. The cast skips children that are not layers, and an empty
// name finds nothing, even if a layer has no name.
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
    // Points into _tileProperties rather than at a copy, so writes through it change the map's
    // data and it must not outlive this map.
    if (value) *value = &it->second;
    return true;
}

std::string TMXTiledMap::getDescription() const {
    return "<TMXTiledMap | Tag = " + std::to_string(_tag) + ", Layers = " + std::to_string(_layerCount) + ">";
}

}  // namespace engine
