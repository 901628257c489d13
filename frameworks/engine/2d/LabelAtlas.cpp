#include "2d/LabelAtlas.h"

#include "2d/ActionCreate.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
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
    std::string dir = fntFile.substr(0, fntFile.find_last_of('/') + 1);
    float scale = 1.0f;
    return initWithString(string, dir + tex->second.asString(), static_cast<int>(num("itemWidth") / scale),
                          static_cast<int>(num("itemHeight") / scale), num("firstChar"));
}

void LabelAtlas::setString(const std::string& label) {
    size_t len = label.size();
    if (_textureAtlas && static_cast<ssize_t>(len) > _textureAtlas->getCapacity())
        _textureAtlas->resizeCapacity(static_cast<ssize_t>(len));
    _string = label;
    updateAtlasValues();
    setContentSize(Size(static_cast<float>(len * _itemWidth), static_cast<float>(_itemHeight)));
    _quadsToDraw = static_cast<ssize_t>(len);
}

void LabelAtlas::updateAtlasValues() {
    if (!_textureAtlas) return;
    _textureAtlas->removeAllQuads();
    for (size_t i = 0; i < _string.size(); ++i) {
        V3F_C4B_T2F_Quad quad;
        float left = static_cast<float>(i * _itemWidth);
        quad.bl.vertices = Vec3(left, 0, 0);
        quad.br.vertices = Vec3(left + _itemWidth, 0, 0);
        quad.tl.vertices = Vec3(left, static_cast<float>(_itemHeight), 0);
        quad.tr.vertices = Vec3(left + _itemWidth, static_cast<float>(_itemHeight), 0);
        if (static_cast<ssize_t>(i) < _textureAtlas->getCapacity())
            _textureAtlas->updateQuad(quad, static_cast<ssize_t>(i));
    }
}

std::string LabelAtlas::getDescription() const {
    return "<LabelAtlas | Tag = " + std::to_string(_tag) + ", Label = '" + _string + "'>";
}

}  // namespace engine
