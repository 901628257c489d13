/*
 * Draws text as fixed-size tiles cut from one texture, one tile per byte of the string. The init
 * overloads set up the base atlas node from an image file, a texture or a property list that names
 * the image, then store the start character and set the text. Setting the text grows the atlas if
 * needed, rebuilds the quads, and updates the content size and the number of quads to draw.
 */
#include "2d/LabelAtlas.h"

#include "2d/ActionCreate.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"

namespace engine {

LabelAtlas* LabelAtlas::create() { ENGINE_CREATE_PLAIN(LabelAtlas) }

LabelAtlas* LabelAtlas::create(const std::string& string, const std::string& charMapFile, int itemWidth, int itemHeight,
                               int startCharMap) {
    ENGINE_CREATE_WITH(LabelAtlas, initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap))
}

LabelAtlas* LabelAtlas::create(const std::string& string, const std::string& fntFile) {
    ENGINE_CREATE_WITH(LabelAtlas, initWithString(string, fntFile))
}

LabelAtlas* LabelAtlas::create(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight,
                               int startCharMap) {
    ENGINE_CREATE_WITH(LabelAtlas, initWithString(string, texture, itemWidth, itemHeight, startCharMap))
}

bool LabelAtlas::initWithString(const std::string& string, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    if (!AtlasNode::initWithTileFile(charMapFile, itemWidth, itemHeight, static_cast<int>(string.size()))) return false;
    // Must precede setString, which works out each tile index relative to this value.
    _mapStartChar = startCharMap;
    setString(string);
    return true;
}

bool LabelAtlas::initWithString(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight,
                                int startCharMap) {
    if (!AtlasNode::initWithTexture(texture, itemWidth, itemHeight, static_cast<int>(string.size()))) return false;
    _mapStartChar = startCharMap;
    setString(string);
    return true;
}

bool LabelAtlas::initWithString(const std::string& string, const std::string& fntFile) {
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(fntFile);
    // A missing key reads as 0, so a list without a version fails the check below just as a wrong
    // version does.
    auto num = [&](const char* key) {
        auto it = dict.find(key);
        return it == dict.end() ? 0 : it->second.asInt();
    };
    if (dict.empty() || num("version") != 1) {
        log("LabelAtlas: cannot read the configuration %s", fntFile.c_str());
        return false;
    }
    auto tex = dict.find("textureFilename");
    if (tex == dict.end()) return false;
    // The image is looked up beside the configuration: "fonts/digits.plist" gives "fonts/".
    // Without a slash, npos + 1 wraps to 0 and the directory is empty.
    std::string dir = fntFile.substr(0, fntFile.find_last_of('/') + 1);
    float scale = 1.0f;
    return initWithString(string, dir + tex->second.asString(), static_cast<int>(num("itemWidth") / scale),
                          static_cast<int>(num("itemHeight") / scale), num("firstChar"));
}

void LabelAtlas::setString(const std::string& label) {
    size_t len = label.size();
    // Capacity only grows here; a shorter text keeps the larger atlas.
    if (_textureAtlas && static_cast<ssize_t>(len) > _textureAtlas->getCapacity())
        _textureAtlas->resizeCapacity(static_cast<ssize_t>(len));
    _string = label;
    updateAtlasValues();
    // Width counts bytes, so characters outside the map still take up a tile: three bytes at width
    // 10 give 30.
    setContentSize(Size(static_cast<float>(len * _itemWidth), static_cast<float>(_itemHeight)));
    _quadsToDraw = static_cast<ssize_t>(len);
}

// One cell per byte of the text: the character's cell of the map, counted from the start
// character along rows; characters outside the map draw nothing.
void LabelAtlas::updateAtlasValues() {
    if (!_textureAtlas) return;
    _textureAtlas->removeAllQuads();
    Texture2D* texture = _textureAtlas->getTexture();
    const float texW = texture ? static_cast<float>(texture->getPixelsWide()) : 0.0f;
    const float texH = texture ? static_cast<float>(texture->getPixelsHigh()) : 0.0f;
    const long cells = static_cast<long>(_itemsPerRow) * _itemsPerColumn;
    for (size_t i = 0; i < _string.size(); ++i) {
        V3F_C4B_T2F_Quad quad;
        // The cast keeps bytes above 127 positive. With start 48, byte 55 has index 7; at 5 tiles
        // per row that is column 2, row 1.
        long index = static_cast<long>(static_cast<unsigned char>(_string[i])) - _mapStartChar;
        if (index >= 0 && index < cells && texW > 0 && texH > 0 && _itemsPerRow > 0) {
            float left = static_cast<float>(i * _itemWidth);
            // For that tile, at 10 by 12 pixels on a 50 by 24 texture, u runs from 0.4 to 0.6 and
            // v from 0.5 to 1.
            float u0 = static_cast<float>((index % _itemsPerRow) * _itemWidth) / texW;
            float v0 = static_cast<float>((index / _itemsPerRow) * _itemHeight) / texH;
            float u1 = u0 + static_cast<float>(_itemWidth) / texW, v1 = v0 + static_cast<float>(_itemHeight) / texH;
            Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
            // Map rows count in the direction of growing v, from the tile's top edge down, so the
            // bottom corners take the larger v.
            quad.bl = {Vec3(left, 0, 0), color, Tex2F(u0, v1)};
            quad.br = {Vec3(left + _itemWidth, 0, 0), color, Tex2F(u1, v1)};
            quad.tl = {Vec3(left, static_cast<float>(_itemHeight), 0), color, Tex2F(u0, v0)};
            quad.tr = {Vec3(left + _itemWidth, static_cast<float>(_itemHeight), 0), color, Tex2F(u1, v0)};
        }
        // Slot i belongs to byte i even if the quad kept its default value, so slots and bytes
        // stay in step. Bytes beyond the capacity are skipped.
        if (static_cast<ssize_t>(i) < _textureAtlas->getCapacity())
            _textureAtlas->updateQuad(quad, static_cast<ssize_t>(i));
    }
}

std::string LabelAtlas::getDescription() const {
    return "<LabelAtlas | Tag = " + std::to_string(_tag) + ", Label = '" + _string + "'>";
}

}  // namespace engine
