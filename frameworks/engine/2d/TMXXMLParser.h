#pragma once
// Descriptions of a TMX tile map and the parser that fills them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "math/Rect.h"
#include "platform/SAXParser.h"

namespace engine {
class TMXObjectGroup;

// Tile flags kept in the top bits of a GID.
enum TMXTileFlags_ : uint32_t {
    kTMXTileHorizontalFlag = 0x80000000,
    kTMXTileVerticalFlag = 0x40000000,
    kTMXTileDiagonalFlag = 0x20000000,
    kTMXFlipedAll = (kTMXTileHorizontalFlag | kTMXTileVerticalFlag | kTMXTileDiagonalFlag),
    kTMXFlippedMask = ~(kTMXFlipedAll)
};
using TMXTileFlags = TMXTileFlags_;

// Limits of what a TMX map may describe; a map beyond them is refused as a whole. Tiles: of all
// layers together, at most 16,777,216 GIDs (64 MiB). Sides of the map and of a layer are whole
// numbers of tiles from 0 up; tile and image sizes, spacing and margin at most 65,536 pixels;
// opacity from 0 to 1; a GID (first GID plus tile id) at most kTMXFlippedMask.
constexpr size_t kTMXMaxTiles = size_t(1) << 24;
constexpr double kTMXMaxPixels = 65536;

enum {
    TMXOrientationOrtho = 0,
    TMXOrientationHex = 1,
    TMXOrientationIso = 2,
    TMXOrientationStaggered = 3,
};

enum { TMXStaggerAxis_X = 0, TMXStaggerAxis_Y = 1 };
enum { TMXStaggerIndex_Odd = 0, TMXStaggerIndex_Even = 1 };

enum {
    TMXPropertyNone = 0,
    TMXPropertyMap,
    TMXPropertyLayer,
    TMXPropertyObjectGroup,
    TMXPropertyObject,
    TMXPropertyTile
};

// One layer: its size and its GIDs.
class TMXLayerInfo : public Ref {
public:
    TMXLayerInfo() = default;
    ~TMXLayerInfo() override = default;
    void setProperties(ValueMap properties) { _properties = std::move(properties); }
    ValueMap& getProperties() { return _properties; }

    ValueMap _properties;
    std::string _name;
    Size _layerSize;
    std::vector<uint32_t> _tiles;
    bool _visible = true;
    unsigned char _opacity = 255;
    bool _ownTiles = true;
    Vec2 _offset;
};

// One tileset: where each GID's image lies in the tileset image.
class TMXTilesetInfo : public Ref {
public:
    TMXTilesetInfo() = default;
    ~TMXTilesetInfo() override = default;
    Rect getRectForGID(uint32_t gid);

    std::string _name;
    int _firstGid = 0;
    Size _tileSize;
    int _spacing = 0;
    int _margin = 0;
    Vec2 _tileOffset;
    std::string _sourceImage;
    std::string _originSourceImage;
    Size _imageSize;
};

// A whole map as read from TMX text: size, orientation, tilesets, layers, object groups and
// properties.
class TMXMapInfo : public Ref, public SAXDelegator {
public:
    static TMXMapInfo* create(const std::string& tmxFile);
    static TMXMapInfo* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    TMXMapInfo();
    ~TMXMapInfo() override;
    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);
    bool parseXMLFile(const std::string& xmlFilename);
    bool parseXMLString(const std::string& xmlString);

    ValueMapIntKey& getTileProperties() { return _tileProperties; }
    void setTileProperties(const ValueMapIntKey& tileProperties) { _tileProperties = tileProperties; }
    int getOrientation() const { return _orientation; }
    void setOrientation(int orientation) { _orientation = orientation; }
    int getStaggerAxis() const { return _staggerAxis; }
    void setStaggerAxis(int staggerAxis) { _staggerAxis = staggerAxis; }
    int getStaggerIndex() const { return _staggerIndex; }
    void setStaggerIndex(int staggerIndex) { _staggerIndex = staggerIndex; }
    int getHexSideLength() const { return _hexSideLength; }
    void setHexSideLength(int hexSideLength) { _hexSideLength = hexSideLength; }
    const Size& getMapSize() const { return _mapSize; }
    void setMapSize(const Size& mapSize) { _mapSize = mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    void setTileSize(const Size& tileSize) { _tileSize = tileSize; }
    const Vector<TMXLayerInfo*>& getLayers() const { return _layers; }
    Vector<TMXLayerInfo*>& getLayers() { return _layers; }
    void setLayers(const Vector<TMXLayerInfo*>& layers) { _layers = layers; }
    const Vector<TMXTilesetInfo*>& getTilesets() const { return _tilesets; }
    Vector<TMXTilesetInfo*>& getTilesets() { return _tilesets; }
    void setTilesets(const Vector<TMXTilesetInfo*>& tilesets) { _tilesets = tilesets; }
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    Vector<TMXObjectGroup*>& getObjectGroups() { return _objectGroups; }
    void setObjectGroups(const Vector<TMXObjectGroup*>& groups) { _objectGroups = groups; }
    int getParentElement() const { return _parentElement; }
    void setParentElement(int element) { _parentElement = element; }
    int getParentGID() const { return _parentGID; }
    void setParentGID(int gid) { _parentGID = gid; }
    int getLayerAttribs() const { return _layerAttribs; }
    void setLayerAttribs(int layerAttribs) { _layerAttribs = layerAttribs; }
    bool isStoringCharacters() const { return _storingCharacters; }
    void setStoringCharacters(bool storingCharacters) { _storingCharacters = storingCharacters; }
    const ValueMap& getProperties() const { return _properties; }
    ValueMap& getProperties() { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }
    const std::string& getCurrentString() const { return _currentString; }
    void setCurrentString(const std::string& currentString) { _currentString = currentString; }
    const std::string& getTMXFileName() const { return _TMXFileName; }
    void setTMXFileName(const std::string& fileName) { _TMXFileName = fileName; }
    const std::string& getExternalTilesetFileName() const { return _externalTilesetFilename; }

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* ch, size_t len) override;

protected:
    void internalInit(const std::string& tmxFileName, const std::string& resourcePath);
    bool decodeLayerData(const std::string& text);
    // Marks the map as refused, with one log line; every later element is ignored.
    void fail(const std::string& why);
    void readElement(const std::string& element, const char** atts);

    int _orientation = TMXOrientationOrtho;
    int _staggerAxis = TMXStaggerAxis_Y;
    int _staggerIndex = TMXStaggerIndex_Even;
    int _hexSideLength = 0;
    Size _mapSize;
    Size _tileSize;
    Vector<TMXLayerInfo*> _layers;
    Vector<TMXTilesetInfo*> _tilesets;
    Vector<TMXObjectGroup*> _objectGroups;
    int _parentElement = TMXPropertyNone;
    int _parentGID = 0;
    int _layerAttribs = 0;
    bool _storingCharacters = false;
    ValueMap _properties;
    std::string _TMXFileName;
    std::string _resources;
    std::string _currentString;
    ValueMapIntKey _tileProperties;
    int _currentFirstGID = -1;
    bool _recordFirstGID = true;
    std::string _externalTilesetFilename;
    std::string _dataEncoding;
    std::string _dataCompression;
    int _objectDepth = 0;
    bool _failed = false;
    bool _inLayerData = false;  // between <data> and </data> of a layer
    size_t _tilesInMap = 0;     // of all layers so far, against kTMXMaxTiles
};

}  // namespace engine
