#pragma once
#include <memory>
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

// An uncompressed TGA image: the cell values of a tile map atlas.
struct sImageTGA {
    int status = 0;
    unsigned char type = 0;
    unsigned char pixelDepth = 0;
    short width = 0;
    short height = 0;
    std::vector<unsigned char> imageData;
    int flipped = 0;
};

// A tile map read from a TGA image: each pixel's red value picks the tile of its cell.
class TileMapAtlas : public AtlasNode {
public:
    static TileMapAtlas* create(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight);
    TileMapAtlas() = default;
    ~TileMapAtlas() override = default;
    bool initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight);

    // Out-of-map cells give black.
    Color3B getTileAt(const Vec2& position) const;
    void setTile(const Color3B& tile, const Vec2& position);
    void releaseMap() { _TGAInfo.reset(); }
    sImageTGA* getTGAInfo() const { return _TGAInfo.get(); }
    void setTGAInfo(sImageTGA* TGAInfo);

protected:
    bool loadTGAfile(const std::string& file);

    std::unique_ptr<sImageTGA> _TGAInfo;
    int _itemsToRender = 0;
};

}  // namespace engine
