#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "2d/SpriteBatchNode.h"
#include "2d/TMXXMLParser.h"
#include "base/Value.h"

namespace engine {
class TMXMapInfo;
class TMXLayerInfo;
class TMXTilesetInfo;
class Sprite;

// One layer of a tile map: a grid of GIDs drawn from one tileset.
class TMXLayer : public SpriteBatchNode {
public:
    static TMXLayer* create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    TMXLayer() = default;
    ~TMXLayer() override;
    bool initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    void releaseMap() {
        _tiles.clear();
        _quadsDirty = true;
    }
    // The tile's sprite (made on first request); null for an empty cell or one outside the layer.
    Sprite* getTileAt(const Vec2& tileCoordinate);
    // 0 for a cell outside the layer; flags (when asked for) receive the flip bits.
    uint32_t getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags = nullptr);
    void setTileGID(uint32_t gid, const Vec2& tileCoordinate);
    void setTileGID(uint32_t gid, const Vec2& tileCoordinate, TMXTileFlags flags);
    void removeTileAt(const Vec2& tileCoordinate);
    Vec2 getPositionAt(const Vec2& tileCoordinate);
    Value getProperty(const std::string& propertyName) const;
    void setupTiles();
    // One quad per non-empty tile without a sprite of its own, flips applied, back to front; all
    // of a layer's tiles come from one tileset and are drawn in one batch, the tile sprites after.
    const std::vector<V3F_C4B_T2F_Quad>& getTileQuads();
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    const std::string& getLayerName() const { return _layerName; }
    void setLayerName(const std::string& layerName) { _layerName = layerName; }
    const Size& getLayerSize() const { return _layerSize; }
    void setLayerSize(const Size& size) {
        _layerSize = size;
        _quadsDirty = true;
    }
    const Size& getMapTileSize() const { return _mapTileSize; }
    void setMapTileSize(const Size& size) {
        _mapTileSize = size;
        _quadsDirty = true;
    }
    uint32_t* getTiles() { return _tiles.empty() ? nullptr : _tiles.data(); }
    // The number of GIDs held (0 once released).
    size_t getTileCount() const { return _tiles.size(); }
    // Copies layerSize.width * layerSize.height GIDs.
    void setTiles(uint32_t* tiles);
    TMXTilesetInfo* getTileSet() const { return _tileSet; }
    void setTileSet(TMXTilesetInfo* info);
    int getLayerOrientation() const { return _layerOrientation; }
    void setLayerOrientation(int orientation) {
        _layerOrientation = orientation;
        _quadsDirty = true;
    }
    const ValueMap& getProperties() const { return _properties; }
    ValueMap& getProperties() { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }
    std::string getDescription() const override;

protected:
    bool indexOf(const Vec2& pos, size_t& index) const;
    // The sprite of a tile turned and flipped as its flag bits say.
    void applyFlags(Sprite* sprite, uint32_t gidWithFlags, const Vec2& pos);
    V3F_C4B_T2F_Quad tileQuad(uint32_t gidWithFlags, const Vec2& pos) const;

    std::string _layerName;
    unsigned char _opacity = 255;
    std::vector<uint32_t> _tiles;
    std::map<size_t, Sprite*> _tileSprites;  // retained
    TMXTilesetInfo* _tileSet = nullptr;      // retained
    Size _layerSize;
    Size _mapTileSize;
    int _layerOrientation = 0;
    ValueMap _properties;
    std::vector<V3F_C4B_T2F_Quad> _quads;
    bool _quadsDirty = true;
    Color4B _quadsColor;  // the colour the quads hold
};

// A tile map read from a TMX file: layers as children, object groups and properties.
class TMXTiledMap : public Node {
public:
    static TMXTiledMap* create(const std::string& tmxFile);
    static TMXTiledMap* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    TMXTiledMap() = default;
    ~TMXTiledMap() override = default;
    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);

    TMXLayer* getLayer(const std::string& layerName) const;
    TMXObjectGroup* getObjectGroup(const std::string& groupName) const;
    Value getProperty(const std::string& propertyName) const;
    Value getPropertiesForGID(int GID) const;
    bool getPropertiesForGID(int GID, Value** value);
    const Size& getMapSize() const { return _mapSize; }
    void setMapSize(const Size& mapSize) { _mapSize = mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    void setTileSize(const Size& tileSize) { _tileSize = tileSize; }
    int getMapOrientation() const { return _mapOrientation; }
    void setMapOrientation(int mapOrientation) { _mapOrientation = mapOrientation; }
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    Vector<TMXObjectGroup*>& getObjectGroups() { return _objectGroups; }
    void setObjectGroups(const Vector<TMXObjectGroup*>& groups) { _objectGroups = groups; }
    const ValueMap& getProperties() const { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }
    int getLayerNum() const { return _layerCount; }
    const std::string& getResourceFile() const { return _tmxFile; }
    std::string getDescription() const override;

protected:
    void buildWithMapInfo(TMXMapInfo* mapInfo);

    Size _mapSize;
    Size _tileSize;
    int _mapOrientation = 0;
    Vector<TMXObjectGroup*> _objectGroups;
    ValueMap _properties;
    ValueMapIntKey _tileProperties;
    std::string _tmxFile;
    int _layerCount = 0;
};

}  // namespace engine
