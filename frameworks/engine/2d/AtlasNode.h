#pragma once
#include <string>
#include <vector>

#include "2d/Node.h"
#include "base/Types.h"

namespace engine {
class Texture2D;
class TextureAtlas;

// A node drawn as quads of equal size cut from one texture.
class AtlasNode : public Node {
public:
    static AtlasNode* create(const std::string& filename, int tileWidth, int tileHeight, int itemsToRender);
    AtlasNode() = default;
    ~AtlasNode() override;
    bool initWithTileFile(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender);
    bool initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender);

    virtual void updateAtlasValues() {}
    void setTextureAtlas(TextureAtlas* textureAtlas);
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setQuadsToDraw(ssize_t quadsToDraw) { _quadsToDraw = quadsToDraw; }
    ssize_t getQuadsToDraw() const { return _quadsToDraw; }
    Texture2D* getTexture() const;
    void setTexture(Texture2D* texture);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }
    int getItemsPerRow() const { return _itemsPerRow; }
    int getItemsPerColumn() const { return _itemsPerColumn; }
    // The first getQuadsToDraw() quads of the atlas in one command, in the node's displayed colour
    // and opacity (premultiplied when the blend function takes premultiplied colour).
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    void calculateMaxItems();

    int _itemsPerRow = 0;
    int _itemsPerColumn = 0;
    int _itemWidth = 0;
    int _itemHeight = 0;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    TextureAtlas* _textureAtlas = nullptr;  // retained
    ssize_t _quadsToDraw = 0;
};

}  // namespace engine
