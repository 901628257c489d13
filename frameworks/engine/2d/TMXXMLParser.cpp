#include "2d/TMXXMLParser.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "2d/ActionCreate.h"
#include "2d/TMXObjectGroup.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {
namespace {

std::string attr(const char** atts, const char* name) {
    if (!atts) return "";
    for (int i = 0; atts[i]; i += 2)
        if (std::strcmp(atts[i], name) == 0) return atts[i + 1] ? atts[i + 1] : "";
    return "";
}

ValueMap attrMap(const char** atts) {
    ValueMap m;
    if (!atts) return m;
    for (int i = 0; atts[i]; i += 2) m[atts[i]] = Value(std::string(atts[i + 1] ? atts[i + 1] : ""));
    return m;
}

int toInt(const std::string& s) { return std::atoi(s.c_str()); }
float toFloat(const std::string& s) { return static_cast<float>(std::atof(s.c_str())); }

bool base64Decode(const std::string& in, std::vector<unsigned char>& out) {
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    out.clear();
    unsigned int buffer = 0;
    int bits = 0;
    for (char c : in) {
        if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        size_t v = chars.find(c);
        if (v == std::string::npos) return false;
        buffer = (buffer << 6) | static_cast<unsigned int>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    return true;
}

// zlib or gzip data (windowBits 15 + 32 detects either); the output is bounded by `expected`.
bool inflateAll(const std::vector<unsigned char>& in, size_t expected, std::vector<unsigned char>& out) {
    out.assign(expected, 0);
    z_stream s{};
    s.next_in = const_cast<unsigned char*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    if (inflateInit2(&s, 15 + 32) != Z_OK) return false;
    int rc = inflate(&s, Z_FINISH);
    inflateEnd(&s);
    if (rc != Z_STREAM_END) return false;
    out.resize(s.total_out);
    return true;
}

}  // namespace

// ---- TMXTilesetInfo ----

Rect TMXTilesetInfo::getRectForGID(uint32_t gid) {
    Rect rect;
    rect.size = _tileSize;
    gid &= kTMXFlippedMask;
    gid = gid - static_cast<uint32_t>(_firstGid);
    int maxX = _tileSize.width + _spacing > 0
                   ? static_cast<int>((_imageSize.width - _margin * 2 + _spacing) / (_tileSize.width + _spacing))
                   : 0;
    if (maxX <= 0) return rect;
    rect.origin.x = (gid % maxX) * (_tileSize.width + _spacing) + _margin;
    rect.origin.y = (gid / maxX) * (_tileSize.height + _spacing) + _margin;
    return rect;
}

// ---- TMXMapInfo ----

TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile) { ENGINE_CREATE_WITH(TMXMapInfo, initWithTMXFile(tmxFile)) }

TMXMapInfo* TMXMapInfo::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    ENGINE_CREATE_WITH(TMXMapInfo, initWithXML(tmxString, resourcePath))
}

TMXMapInfo::TMXMapInfo() = default;
TMXMapInfo::~TMXMapInfo() = default;

void TMXMapInfo::internalInit(const std::string& tmxFileName, const std::string& resourcePath) {
    if (!tmxFileName.empty()) _TMXFileName = FileUtils::getInstance()->fullPathForFilename(tmxFileName);
    if (!resourcePath.empty()) _resources = resourcePath;
    _objectGroups.clear();
    _layers.clear();
    _tilesets.clear();
    _tileProperties.clear();
    _properties.clear();
    _currentString.clear();
    _storingCharacters = false;
    _layerAttribs = 0;
    _parentElement = TMXPropertyNone;
    _currentFirstGID = -1;
}

bool TMXMapInfo::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    internalInit("", resourcePath);
    return parseXMLString(tmxString);
}

bool TMXMapInfo::initWithTMXFile(const std::string& tmxFile) {
    internalInit(tmxFile, "");
    if (_TMXFileName.empty()) {
        log("TMXMapInfo: %s not found", tmxFile.c_str());
        return false;
    }
    return parseXMLFile(_TMXFileName);
}

bool TMXMapInfo::parseXMLString(const std::string& xmlString) {
    if (xmlString.empty()) return false;
    SAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(this);
    return parser.parse(xmlString.data(), xmlString.size());
}

bool TMXMapInfo::parseXMLFile(const std::string& xmlFilename) {
    SAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(this);
    return parser.parse(FileUtils::getInstance()->fullPathForFilename(xmlFilename));
}

void TMXMapInfo::startElement(void*, const char* name, const char** atts) {
    std::string element = name;
    if (element == "map") {
        std::string orientation = attr(atts, "orientation");
        if (orientation == "orthogonal")
            _orientation = TMXOrientationOrtho;
        else if (orientation == "isometric")
            _orientation = TMXOrientationIso;
        else if (orientation == "hexagonal")
            _orientation = TMXOrientationHex;
        else if (orientation == "staggered")
            _orientation = TMXOrientationStaggered;
        else
            log("TMXMapInfo: unsupported orientation %s", orientation.c_str());
        std::string axis = attr(atts, "staggeraxis");
        if (!axis.empty()) _staggerAxis = axis == "x" ? TMXStaggerAxis_X : TMXStaggerAxis_Y;
        std::string index = attr(atts, "staggerindex");
        if (!index.empty()) _staggerIndex = index == "odd" ? TMXStaggerIndex_Odd : TMXStaggerIndex_Even;
        _hexSideLength = toInt(attr(atts, "hexsidelength"));
        _mapSize = Size(toFloat(attr(atts, "width")), toFloat(attr(atts, "height")));
        _tileSize = Size(toFloat(attr(atts, "tilewidth")), toFloat(attr(atts, "tileheight")));
        _parentElement = TMXPropertyMap;
    } else if (element == "tileset") {
        std::string externalFile = attr(atts, "source");
        if (!externalFile.empty() && _externalTilesetFilename.empty()) {
            // An external tileset: its file is read in place, with this first GID.
            std::string dir =
                _TMXFileName.empty() ? _resources + "/" : _TMXFileName.substr(0, _TMXFileName.find_last_of('/') + 1);
            _currentFirstGID = toInt(attr(atts, "firstgid"));
            _externalTilesetFilename = dir + externalFile;
            std::string saved = _externalTilesetFilename;
            parseXMLFile(saved);
            _externalTilesetFilename.clear();
            _currentFirstGID = -1;
            return;
        }
        TMXTilesetInfo* tileset = new TMXTilesetInfo();
        tileset->_name = attr(atts, "name");
        tileset->_firstGid = _currentFirstGID >= 0 ? _currentFirstGID : toInt(attr(atts, "firstgid"));
        tileset->_spacing = toInt(attr(atts, "spacing"));
        tileset->_margin = toInt(attr(atts, "margin"));
        tileset->_tileSize = Size(toFloat(attr(atts, "tilewidth")), toFloat(attr(atts, "tileheight")));
        _tilesets.pushBack(tileset);
        tileset->release();
    } else if (element == "tileoffset") {
        if (!_tilesets.empty())
            _tilesets.back()->_tileOffset = Vec2(toFloat(attr(atts, "x")), toFloat(attr(atts, "y")));
    } else if (element == "tile") {
        if (_parentElement == TMXPropertyLayer) {
            // A tile of layer data written as XML elements.
            if (!_layers.empty())
                _layers.back()->_tiles.push_back(
                    static_cast<uint32_t>(std::strtoul(attr(atts, "gid").c_str(), nullptr, 10)));
        } else if (!_tilesets.empty()) {
            _parentGID = _tilesets.back()->_firstGid + toInt(attr(atts, "id"));
            _tileProperties[_parentGID] = Value(ValueMap());
            _parentElement = TMXPropertyTile;
        }
    } else if (element == "layer") {
        TMXLayerInfo* layer = new TMXLayerInfo();
        layer->_name = attr(atts, "name");
        layer->_layerSize = Size(toFloat(attr(atts, "width")), toFloat(attr(atts, "height")));
        layer->_visible = attr(atts, "visible") != "0";
        std::string opacity = attr(atts, "opacity");
        layer->_opacity = opacity.empty() ? 255 : static_cast<unsigned char>(255 * toFloat(opacity));
        layer->_offset = Vec2(toFloat(attr(atts, "x")), toFloat(attr(atts, "y")));
        _layers.pushBack(layer);
        layer->release();
        _parentElement = TMXPropertyLayer;
    } else if (element == "objectgroup") {
        TMXObjectGroup* group = new TMXObjectGroup();
        group->setGroupName(attr(atts, "name"));
        group->setPositionOffset(
            Vec2(toFloat(attr(atts, "x")) * _tileSize.width, toFloat(attr(atts, "y")) * _tileSize.height));
        _objectGroups.pushBack(group);
        group->release();
        _parentElement = TMXPropertyObjectGroup;
    } else if (element == "image") {
        if (!_tilesets.empty()) {
            TMXTilesetInfo* tileset = _tilesets.back();
            std::string source = attr(atts, "source");
            tileset->_originSourceImage = source;
            std::string base = !_externalTilesetFilename.empty() ? _externalTilesetFilename
                               : !_TMXFileName.empty()           ? _TMXFileName
                                                                 : _resources + "/";
            tileset->_sourceImage = base.substr(0, base.find_last_of('/') + 1) + source;
            tileset->_imageSize = Size(toFloat(attr(atts, "width")), toFloat(attr(atts, "height")));
        }
    } else if (element == "data") {
        _dataEncoding = attr(atts, "encoding");
        _dataCompression = attr(atts, "compression");
        if (_dataEncoding == "base64" || _dataEncoding == "csv") {
            _storingCharacters = true;
            _currentString.clear();
        }
    } else if (element == "object") {
        if (!_objectGroups.empty()) {
            ValueMap obj = attrMap(atts);
            // Positions are turned from top-left to bottom-left origin.
            float y = toFloat(attr(atts, "y")), h = toFloat(attr(atts, "height"));
            obj["x"] = Value(toFloat(attr(atts, "x")));
            obj["y"] = Value(_mapSize.height * _tileSize.height - y - h);
            obj["width"] = Value(toFloat(attr(atts, "width")));
            obj["height"] = Value(h);
            _objectGroups.back()->getObjects().push_back(Value(obj));
            _parentElement = TMXPropertyObject;
        }
    } else if (element == "property") {
        std::string key = attr(atts, "name");
        Value value(attr(atts, "value"));
        switch (_parentElement) {
        case TMXPropertyMap:
            _properties[key] = value;
            break;
        case TMXPropertyLayer:
            if (!_layers.empty()) _layers.back()->getProperties()[key] = value;
            break;
        case TMXPropertyObjectGroup:
            if (!_objectGroups.empty()) _objectGroups.back()->getProperties()[key] = value;
            break;
        case TMXPropertyObject:
            if (!_objectGroups.empty() && !_objectGroups.back()->getObjects().empty())
                _objectGroups.back()->getObjects().back().asValueMap()[key] = value;
            break;
        case TMXPropertyTile:
            _tileProperties[_parentGID].asValueMap()[key] = value;
            break;
        default:
            break;
        }
    }
}

bool TMXMapInfo::decodeLayerData(const std::string& text) {
    if (_layers.empty()) return false;
    TMXLayerInfo* layer = _layers.back();
    size_t count = static_cast<size_t>(layer->_layerSize.width) * static_cast<size_t>(layer->_layerSize.height);
    std::vector<uint32_t> tiles;
    if (_dataEncoding == "csv") {
        std::stringstream ss(text);
        std::string item;
        while (std::getline(ss, item, ','))
            tiles.push_back(static_cast<uint32_t>(std::strtoul(item.c_str(), nullptr, 10)));
    } else {
        std::vector<unsigned char> raw;
        if (!base64Decode(text, raw)) {
            log("TMXMapInfo: invalid base64 layer data");
            return false;
        }
        if (_dataCompression == "gzip" || _dataCompression == "zlib") {
            std::vector<unsigned char> inflated;
            if (!inflateAll(raw, count * 4, inflated)) {
                log("TMXMapInfo: cannot inflate layer data");
                return false;
            }
            raw.swap(inflated);
        } else if (!_dataCompression.empty()) {
            log("TMXMapInfo: unsupported compression %s", _dataCompression.c_str());
            return false;
        }
        for (size_t i = 0; i + 3 < raw.size(); i += 4)
            tiles.push_back(static_cast<uint32_t>(raw[i]) | (static_cast<uint32_t>(raw[i + 1]) << 8) |
                            (static_cast<uint32_t>(raw[i + 2]) << 16) | (static_cast<uint32_t>(raw[i + 3]) << 24));
    }
    if (tiles.size() < count) {
        log("TMXMapInfo: layer %s has %zu tiles, %zu expected", layer->_name.c_str(), tiles.size(), count);
        tiles.resize(count, 0);
    }
    tiles.resize(count);
    layer->_tiles = std::move(tiles);
    return true;
}

void TMXMapInfo::endElement(void*, const char* name) {
    std::string element = name;
    if (element == "data") {
        if (_storingCharacters) {
            _storingCharacters = false;
            decodeLayerData(_currentString);
            _currentString.clear();
        }
    } else if (element == "map" || element == "layer" || element == "objectgroup") {
        _parentElement = TMXPropertyNone;
    } else if (element == "object") {
        _parentElement = TMXPropertyObjectGroup;
    } else if (element == "tile" && _parentElement == TMXPropertyTile) {
        _parentElement = TMXPropertyNone;
    }
}

void TMXMapInfo::textHandler(void*, const char* ch, size_t len) {
    if (_storingCharacters) _currentString.append(ch, len);
}

// ---- TMXObjectGroup ----

Value TMXObjectGroup::getProperty(const std::string& propertyName) const {
    auto it = _properties.find(propertyName);
    return it == _properties.end() ? Value() : it->second;
}

ValueMap TMXObjectGroup::getObject(const std::string& objectName) const {
    for (const Value& v : _objects) {
        if (v.getType() != Value::Type::MAP) continue;
        const ValueMap& m = v.asValueMap();
        auto it = m.find("name");
        if (it != m.end() && it->second.asString() == objectName) return m;
    }
    return ValueMap();
}

}  // namespace engine
