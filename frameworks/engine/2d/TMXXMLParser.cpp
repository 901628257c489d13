/*
 * Turns TMX text into descriptions of the map, its tilesets, layers and object groups, and looks
 * up group properties and objects. A SAX parser calls back into TMXMapInfo: startElement leads to
 * readElement, which checks attributes and adds to the last entry of a list, while _parentElement
 * says who receives a <property>. Encoded text inside <data> is gathered by textHandler and
 * decoded when endElement sees the closing tag. The first failure sets _failed, after which the
 * callbacks do nothing and the parse reports false. An external tileset is read by a nested parse
 * into the same object.
 */
#include "2d/TMXXMLParser.h"

#include <zlib.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "2d/ActionCreate.h"
#include "2d/TMXObjectGroup.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {
namespace {

// atts alternates names and values and ends with a null name. A missing attribute and an empty one
// both give the empty string.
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

// Reads a whole attribute as a finite number (blanks around it allowed); false otherwise.
bool parseNumber(const std::string& s, double* out) {
    const char* begin = s.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an older value would
    // make a good number look out of range.
    errno = 0;
    double v = std::strtod(begin, &end);
    // strtod also accepts words such as "inf" and "nan", so the result has to be tested for being
    // finite.
    if (end == begin || errno == ERANGE || !std::isfinite(v)) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // Anything left after the number refuses it, so "12px" does not pass as 12.
    if (*end) return false;
    *out = v;
    return true;
}

// An absent attribute is fallback; a present one must be a number from lo to hi (a whole one when
// whole is set).
bool readNumber(const char** atts, const char* name, double lo, double hi, bool whole, double fallback, double* out) {
    // attr does not tell an empty attribute from an absent one, so width="" takes the fallback as
    // well.
    std::string text = attr(atts, name);
    if (text.empty()) {
        *out = fallback;
        return true;
    }
    double v;
    // A whole number may be written with a fraction of zero: "3.0" passes and "3.5" does not.
    if (!parseNumber(text, &v) || v < lo || v > hi || (whole && v != std::floor(v))) return false;
    *out = v;
    return true;
}

// Each character adds 6 bits and each full 8 bits give a byte. "TQ==" brings 19 and 16, so buffer
// is 19 * 64 + 16 = 1232 with 12 bits; shifted right by 4 it gives 77, and the 4 bits left over
// are dropped. Padding and blanks are skipped; any other foreign character fails.
bool base64Decode(const std::string& in, std::vector<unsigned char>& out) {
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    out.clear();
    unsigned int buffer = 0;
    int bits = 0;
    for (char c : in) {
        if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        size_t v = chars.find(c);
        if (v == std::string::npos) return false;
        // Old bits run off the top of the unsigned buffer, which is harmless as at most the lowest
        // 12 bits are still needed.
        buffer = (buffer << 6) | static_cast<unsigned int>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    return true;
}

// zlib or gzip data (windowBits 15 + 32 detects either) of exactly `expected` bytes. Deflate
// expands at most about 1032 times, so an `expected` the input cannot hold fails before anything
// is allocated.
bool inflateAll(const std::vector<unsigned char>& in, size_t expected, std::vector<unsigned char>& out) {
    // zlib counts its input in an unsigned int, so a larger size would be cut short by the cast
    // below.
    if (in.size() > UINT_MAX || expected > in.size() * 1032 + 1024) return false;
    out.assign(expected + 1, 0);  // one byte more shows data longer than expected
    z_stream s{};
    s.next_in = const_cast<unsigned char*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    if (inflateInit2(&s, 15 + 32) != Z_OK) return false;
    // All input and all output space are given at once, so a complete stream ends in this single
    // call. Truncated data does not reach Z_STREAM_END, and longer data either fails to reach it
    // or fills the extra byte and misses the size test.
    int rc = inflate(&s, Z_FINISH);
    // Called before the result is judged, so zlib's state is freed on failure too.
    inflateEnd(&s);
    if (rc != Z_STREAM_END || s.total_out != expected) return false;
    out.resize(expected);
    return true;
}

}  // namespace

// ---- TMXTilesetInfo ----

Rect TMXTilesetInfo::getRectForGID(uint32_t gid) {
    // Tiles are numbered row by row from the top left. With first GID 1, tiles of 32, spacing 2,
    // margin 1 and an image 340 wide, there are (340 - 2 + 2) / 34 = 10 columns; GID 36 is tile
    // 35, so column 5, row 3, at (5 * 34 + 1, 3 * 34 + 1) = (171, 103).
    Rect rect;
    rect.size = _tileSize;
    gid &= kTMXFlippedMask;
    // The subtraction is unsigned, so the GID must not be below _firstGid.
    gid = gid - static_cast<uint32_t>(_firstGid);
    // One spacing is added to the width because no gap follows the last column.
    float columns =
        _tileSize.width + _spacing > 0 ? (_imageSize.width - _margin * 2 + _spacing) / (_tileSize.width + _spacing) : 0;
    // Sizes set by a script may be anything: no column, or not a number, gives the first place.
    if (!(columns >= 1)) return rect;
    // Converting a float beyond the range of uint32_t is undefined, so such a value is capped
    // first. The test above ensures a divisor of at least 1.
    uint32_t maxX = columns >= 4294967295.0f ? UINT32_MAX : static_cast<uint32_t>(columns);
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

// Clears the results and parse state of an earlier run, so that a new parse does not append to old
// lists. An empty argument leaves the stored file name or resource path as it was.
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
    // -1 means that no external tileset is being read; 0 could not serve, as it is an accepted
    // first GID.
    _currentFirstGID = -1;
    _failed = false;
    _inLayerData = false;
    _tilesInMap = 0;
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
    _failed = false;
    SAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(this);
    // Well-formed XML can still be refused by the callbacks, so both results count.
    return parser.parse(xmlString.data(), xmlString.size()) && !_failed;
}

// Also called from readElement in the middle of a map's parse. The nested call has a parser of its
// own but the same delegator, so the tileset's elements land in this object's lists.
bool TMXMapInfo::parseXMLFile(const std::string& xmlFilename) {
    if (_externalTilesetFilename.empty()) _failed = false;  // not the tileset file of a map being read
    SAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(this);
    return parser.parse(FileUtils::getInstance()->fullPathForFilename(xmlFilename)) && !_failed;
}

void TMXMapInfo::fail(const std::string& why) {
    // Only the first reason is logged. When a tileset file has already failed, the message of the
    // map that refers to it is therefore suppressed.
    if (_failed) return;
    _failed = true;
    std::string file = !_externalTilesetFilename.empty() ? _externalTilesetFilename
                       : !_TMXFileName.empty()           ? _TMXFileName
                                                         : std::string("TMX text");
    log("TMXMapInfo: %s refused: %s", file.c_str(), why.c_str());
}

void TMXMapInfo::startElement(void*, const char* name, const char** atts) {
    // The parser goes on after a failure, so later elements are ignored here instead of being
    // stored.
    if (!_failed) readElement(name, atts);
}

void TMXMapInfo::readElement(const std::string& element, const char** atts) {
    constexpr double kMaxCoordinate = 1e9;
    // A first GID or a tile id must leave the flip bits free, hence the mask as the upper limit.
    constexpr double kMaxGID = kTMXFlippedMask;
    // Reads one numeric attribute into out; a bad one refuses the map.
    auto number = [&](const char* attribute, double lo, double hi, bool whole, double fallback, double* out) {
        if (readNumber(atts, attribute, lo, hi, whole, fallback, out)) return true;
        fail("<" + element + "> " + attribute + "=\"" + attr(atts, attribute) + "\" is not a number from " +
             std::to_string(static_cast<long long>(lo)) + " to " + std::to_string(static_cast<long long>(hi)) +
             (whole ? " (whole)" : ""));
        return false;
    };
    auto pixels = [&](const char* attribute, double* out) {
        return number(attribute, 0, kTMXMaxPixels, false, 0, out);
    };
    auto coordinate = [&](const char* attribute, double* out) {
        return number(attribute, -kMaxCoordinate, kMaxCoordinate, false, 0, out);
    };
    // Width and height in tiles, at most kTMXMaxTiles together.
    auto tileCount = [&](Size* size) {
        double w, h;
        if (!number("width", 0, kTMXMaxTiles, true, 0, &w) || !number("height", 0, kTMXMaxTiles, true, 0, &h))
            return false;
        // Each side may be within its limit while the product is not. The product is taken in
        // double, so it cannot wrap as an integer could.
        if (w * h > static_cast<double>(kTMXMaxTiles)) {
            fail("<" + element + "> of " + attr(atts, "width") + " x " + attr(atts, "height") +
                 " tiles is larger than " + std::to_string(kTMXMaxTiles) + " tiles");
            return false;
        }
        *size = Size(static_cast<float>(w), static_cast<float>(h));
        return true;
    };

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
        // Any value other than "x" counts as the y axis and, below, any index other than "odd" as
        // even. An absent attribute leaves the member as it is.
        if (!axis.empty()) _staggerAxis = axis == "x" ? TMXStaggerAxis_X : TMXStaggerAxis_Y;
        std::string index = attr(atts, "staggerindex");
        if (!index.empty()) _staggerIndex = index == "odd" ? TMXStaggerIndex_Odd : TMXStaggerIndex_Even;
        // The sizes are read into locals and stored together, so a bad one does not leave the
        // others half updated.
        double side, tw, th;
        Size mapSize;
        if (!number("hexsidelength", 0, kTMXMaxPixels, true, 0, &side) || !tileCount(&mapSize) ||
            !pixels("tilewidth", &tw) || !pixels("tileheight", &th))
            return;
        _hexSideLength = static_cast<int>(side);
        _mapSize = mapSize;
        _tileSize = Size(static_cast<float>(tw), static_cast<float>(th));
        _parentElement = TMXPropertyMap;
    } else if (element == "tileset") {
        double firstGid;
        if (!number("firstgid", 0, kMaxGID, true, 0, &firstGid)) return;
        std::string externalFile = attr(atts, "source");
        // The second condition stops nesting: inside a tileset file, a further source attribute is
        // not followed and the element is read as an ordinary tileset.
        if (!externalFile.empty() && _externalTilesetFilename.empty()) {
            // An external tileset: its file is read in place, with this first GID.
            std::string dir =
                _TMXFileName.empty() ? _resources + "/" : _TMXFileName.substr(0, _TMXFileName.find_last_of('/') + 1);
            // Both members must be set before the nested parse: its <tileset> takes the first GID
            // from here, and its <image> resolves paths against the file name.
            _currentFirstGID = static_cast<int>(firstGid);
            _externalTilesetFilename = dir + externalFile;
            std::string saved = _externalTilesetFilename;
            if (!parseXMLFile(saved)) fail("its tileset " + saved + " cannot be read");
            // Cleared only after fail has had the chance to name the tileset file, and needed so
            // that the map's next external tileset is followed.
            _externalTilesetFilename.clear();
            _currentFirstGID = -1;
            return;
        }
        double spacing, margin, tw, th;
        if (!pixels("spacing", &spacing) || !pixels("margin", &margin) || !pixels("tilewidth", &tw) ||
            !pixels("tileheight", &th))
            return;
        TMXTilesetInfo* tileset = new TMXTilesetInfo();
        tileset->_name = attr(atts, "name");
        // The GID from the map takes precedence over the one in the tileset file.
        tileset->_firstGid = _currentFirstGID >= 0 ? _currentFirstGID : static_cast<int>(firstGid);
        tileset->_spacing = static_cast<int>(spacing);
        tileset->_margin = static_cast<int>(margin);
        tileset->_tileSize = Size(static_cast<float>(tw), static_cast<float>(th));
        _tilesets.pushBack(tileset);
        // The list holds its own reference, so the one from new is given back.
        tileset->release();
    } else if (element == "tileoffset") {
        double x, y;
        if (!coordinate("x", &x) || !coordinate("y", &y)) return;
        if (!_tilesets.empty()) _tilesets.back()->_tileOffset = Vec2(static_cast<float>(x), static_cast<float>(y));
    } else if (element == "tile") {
        // The same element name has two meanings: a GID inside layer data, or a tile description
        // within a tileset. _parentElement decides between them.
        if (_parentElement == TMXPropertyLayer) {
            // A tile of layer data written as XML elements.
            double gid;
            // The full 32-bit range is accepted because the flip bits are part of the stored
            // value.
            if (!number("gid", 0, UINT32_MAX, true, 0, &gid)) return;
            if (!_inLayerData || _layers.empty()) {
                fail("a <tile> of a layer outside its <data>");
                return;
            }
            TMXLayerInfo* layer = _layers.back();
            // Checked before each tile is added, so the list cannot outgrow the declared size; too
            // few tiles are noticed at the end of <data>.
            if (layer->_tiles.size() >=
                static_cast<size_t>(layer->_layerSize.width) * static_cast<size_t>(layer->_layerSize.height)) {
                fail("layer " + layer->_name + " has more tiles than its size");
                return;
            }
            layer->_tiles.push_back(static_cast<uint32_t>(gid));
        } else if (!_tilesets.empty()) {
            double id;
            int firstGid = _tilesets.back()->_firstGid;
            // The limit leaves room for the first GID, so the sum below stays within the mask.
            // With first GID 101, id 4 becomes GID 105.
            if (!number("id", 0, kMaxGID - firstGid, true, 0, &id)) return;
            _parentGID = firstGid + static_cast<int>(id);
            // An empty map is stored at once because the <property> elements that follow write
            // into it. A repeated id starts afresh.
            _tileProperties[_parentGID] = Value(ValueMap());
            _parentElement = TMXPropertyTile;
        }
    } else if (element == "layer") {
        // Tiles after it would go to the new layer and leave the open one short.
        if (_inLayerData) {
            fail("a <layer> inside a layer's <data>");
            return;
        }
        Size layerSize;
        double opacity, x, y;
        if (!tileCount(&layerSize) || !number("opacity", 0, 1, false, 1, &opacity) || !coordinate("x", &x) ||
            !coordinate("y", &y))
            return;
        size_t count = static_cast<size_t>(layerSize.width) * static_cast<size_t>(layerSize.height);
        // Comparing with what is left avoids a sum that could wrap. The subtraction cannot go
        // below zero, since _tilesInMap grows only after this test.
        if (count > kTMXMaxTiles - _tilesInMap) {
            fail("its layers hold more than " + std::to_string(kTMXMaxTiles) + " tiles together");
            return;
        }
        _tilesInMap += count;
        TMXLayerInfo* layer = new TMXLayerInfo();
        layer->_name = attr(atts, "name");
        layer->_layerSize = layerSize;
        // Only the exact text "0" hides a layer; an absent attribute means visible.
        layer->_visible = attr(atts, "visible") != "0";
        // Rounded to the nearest step: an opacity of 0.5 gives 127.5 and is stored as 128.
        layer->_opacity = static_cast<unsigned char>(std::lround(255 * opacity));
        layer->_offset = Vec2(static_cast<float>(x), static_cast<float>(y));
        _layers.pushBack(layer);
        layer->release();
        _parentElement = TMXPropertyLayer;
    } else if (element == "objectgroup") {
        double x, y;
        if (!coordinate("x", &x) || !coordinate("y", &y)) return;
        TMXObjectGroup* group = new TMXObjectGroup();
        group->setGroupName(attr(atts, "name"));
        // The group's offset is given in tiles and stored in pixels: x = 2 with tiles 32 wide
        // becomes 64. It relies on <map> having set _tileSize earlier.
        group->setPositionOffset(
            Vec2(static_cast<float>(x) * _tileSize.width, static_cast<float>(y) * _tileSize.height));
        _objectGroups.pushBack(group);
        group->release();
        _parentElement = TMXPropertyObjectGroup;
    } else if (element == "image") {
        double w, h;
        if (!number("width", 0, kMaxCoordinate, false, 0, &w) || !number("height", 0, kMaxCoordinate, false, 0, &h))
            return;
        if (!_tilesets.empty()) {
            TMXTilesetInfo* tileset = _tilesets.back();
            std::string source = attr(atts, "source");
            tileset->_originSourceImage = source;
            // An image path is relative to the file that names it. During a nested parse that is
            // the tileset file, so "a.png" named in "maps/tiles/t.tsx" becomes "maps/tiles/a.png".
            // The slash after _resources keeps its last directory from being cut off below.
            std::string base = !_externalTilesetFilename.empty() ? _externalTilesetFilename
                               : !_TMXFileName.empty()           ? _TMXFileName
                                                                 : _resources + "/";
            tileset->_sourceImage = base.substr(0, base.find_last_of('/') + 1) + source;
            tileset->_imageSize = Size(static_cast<float>(w), static_cast<float>(h));
        }
    } else if (element == "data") {
        if (_inLayerData) {
            fail("a <data> inside a layer's <data>");
            return;
        }
        if (_parentElement != TMXPropertyLayer || _layers.empty()) {
            fail("<data> outside a layer");
            return;
        }
        _dataEncoding = attr(atts, "encoding");
        _dataCompression = attr(atts, "compression");
        if (!_dataCompression.empty() && _dataCompression != "gzip" && _dataCompression != "zlib") {
            fail("unsupported compression " + _dataCompression);
            return;
        }
        _inLayerData = true;
        // A second <data> in one layer replaces the first instead of adding to it.
        _layers.back()->_tiles.clear();
        // Encoded data arrives as text and has to be gathered; with no encoding, the <tile>
        // elements fill the layer directly.
        if (_dataEncoding == "base64" || _dataEncoding == "csv") {
            _storingCharacters = true;
            _currentString.clear();
        } else if (!_dataEncoding.empty()) {
            fail("unsupported layer encoding " + _dataEncoding);
        }
    } else if (element == "object") {
        if (!_objectGroups.empty()) {
            double x, y, w, h;
            if (!coordinate("x", &x) || !coordinate("y", &y) || !number("width", 0, kMaxCoordinate, false, 0, &w) ||
                !number("height", 0, kMaxCoordinate, false, 0, &h))
                return;
            // Keeps all attributes as strings, including ones unknown here. The four below are
            // then overwritten with numbers and exist even when the file omits them.
            ValueMap obj = attrMap(atts);
            // Positions are turned from top-left to bottom-left origin.
            obj["x"] = Value(static_cast<float>(x));
            // The result is the object's lower edge: on a map 320 pixels high, y = 64 and height
            // 32 give 320 - 64 - 32 = 224.
            obj["y"] = Value(_mapSize.height * _tileSize.height - static_cast<float>(y) - static_cast<float>(h));
            obj["width"] = Value(static_cast<float>(w));
            obj["height"] = Value(static_cast<float>(h));
            _objectGroups.back()->getObjects().push_back(Value(obj));
            // Properties that follow belong to this object until endElement turns back to the
            // group.
            _parentElement = TMXPropertyObject;
        }
    } else if (element == "property") {
        std::string key = attr(atts, "name");
        Value value(attr(atts, "value"));
        // A property goes to the holder opened last; with no holder open it is ignored.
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

namespace {

// Comma-separated GIDs; blanks around each are allowed, and one comma after the last.
bool decodeCsv(const std::string& text, size_t count, std::vector<uint32_t>& tiles) {
    // Blank text counts as no tiles, which is right for an empty layer; for a larger one the count
    // test in endElement refuses it.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return true;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t comma = text.find(',', pos);
        size_t end = comma == std::string::npos ? text.size() : comma;
        size_t b = pos, e = end;
        while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
        while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
        if (b == e) {
            // Only the item after a last comma may be empty.
            if (comma != std::string::npos || tiles.empty()) return false;
            break;
        }
        uint64_t v = 0;
        for (size_t i = b; i < e; ++i) {
            char c = text[i];
            if (c < '0' || c > '9') return false;
            v = v * 10 + static_cast<uint64_t>(c - '0');
            // Tested after each digit, so v stays far below the 64-bit limit however long the
            // number is.
            if (v > UINT32_MAX) return false;
        }
        // Stops at the first GID too many, so an overlong list cannot use more memory than the
        // layer needs.
        if (tiles.size() >= count) return false;
        tiles.push_back(static_cast<uint32_t>(v));
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return true;
}

}  // namespace

// Decodes into a local list and hands it to the layer only on success. A CSV list that is too
// short passes here and is caught by the count test in endElement.
bool TMXMapInfo::decodeLayerData(const std::string& text) {
    if (_layers.empty()) return false;
    TMXLayerInfo* layer = _layers.back();
    size_t count = static_cast<size_t>(layer->_layerSize.width) * static_cast<size_t>(layer->_layerSize.height);
    std::vector<uint32_t> tiles;
    if (_dataEncoding == "csv") {
        if (!decodeCsv(text, count, tiles)) {
            fail("layer " + layer->_name + " has CSV data that is not " + std::to_string(count) + " GIDs");
            return false;
        }
    } else {
        std::vector<unsigned char> raw;
        if (!base64Decode(text, raw)) {
            fail("layer " + layer->_name + " has invalid base64 data");
            return false;
        }
        if (!_dataCompression.empty()) {
            std::vector<unsigned char> inflated;
            // Each GID takes 4 bytes, so the size is known before inflating.
            if (!inflateAll(raw, count * 4, inflated)) {
                fail("layer " + layer->_name + " has compressed data that does not inflate to " +
                     std::to_string(count) + " GIDs");
                return false;
            }
            raw.swap(inflated);
        }
        // Matters for uncompressed data, whose length nothing has tested yet.
        if (raw.size() != count * 4) {
            fail("layer " + layer->_name + " has " + std::to_string(raw.size()) + " bytes of data, " +
                 std::to_string(count * 4) + " expected");
            return false;
        }
        tiles.reserve(count);
        // Bytes are joined lowest first whatever the byte order of the machine: 05 00 00 80 gives
        // 0x80000005.
        for (size_t i = 0; i + 3 < raw.size(); i += 4)
            tiles.push_back(static_cast<uint32_t>(raw[i]) | (static_cast<uint32_t>(raw[i + 1]) << 8) |
                            (static_cast<uint32_t>(raw[i + 2]) << 16) | (static_cast<uint32_t>(raw[i + 3]) << 24));
    }
    layer->_tiles = std::move(tiles);
    return true;
}

void TMXMapInfo::endElement(void*, const char* name) {
    if (_failed) return;
    std::string element = name;
    if (element == "data") {
        if (_storingCharacters) {
            _storingCharacters = false;
            decodeLayerData(_currentString);
            _currentString.clear();
        }
        // Applies to all three forms of data. _failed is tested again because decodeLayerData may
        // have just set it, and its message should stand.
        if (_inLayerData && !_failed && !_layers.empty()) {
            TMXLayerInfo* layer = _layers.back();
            size_t count = static_cast<size_t>(layer->_layerSize.width) * static_cast<size_t>(layer->_layerSize.height);
            if (layer->_tiles.size() != count)
                fail("layer " + layer->_name + " has " + std::to_string(layer->_tiles.size()) + " tiles, " +
                     std::to_string(count) + " expected");
        }
        _inLayerData = false;
    } else if (element == "map" || element == "layer" || element == "objectgroup") {
        _parentElement = TMXPropertyNone;
    } else if (element == "object") {
        // Returns to the group rather than to nothing, so a <property> after an object still
        // reaches the group.
        _parentElement = TMXPropertyObjectGroup;
    } else if (element == "tile" && _parentElement == TMXPropertyTile) {
        // Applies to tiles of a tileset only. A tile in layer data leaves _parentElement at the
        // layer, which the next <tile> needs in order to be read as a GID.
        _parentElement = TMXPropertyNone;
    }
}

void TMXMapInfo::textHandler(void*, const char* ch, size_t len) {
    // A parser may deliver one run of text in several pieces, so they are appended and decoded
    // only at the closing tag.
    if (_storingCharacters && !_failed) _currentString.append(ch, len);
}

// ---- TMXObjectGroup ----

Value TMXObjectGroup::getProperty(const std::string& propertyName) const {
    auto it = _properties.find(propertyName);
    return it == _properties.end() ? Value() : it->second;
}

ValueMap TMXObjectGroup::getObject(const std::string& objectName) const {
    for (const Value& v : _objects) {
        // Entries that are not maps have no name to compare and are passed over. The match is
        // returned as a copy, so changing it does not change the group.
        if (v.getType() != Value::Type::MAP) continue;
        const ValueMap& m = v.asValueMap();
        auto it = m.find("name");
        if (it != m.end() && it->second.asString() == objectName) return m;
    }
    return ValueMap();
}

}  // namespace engine
