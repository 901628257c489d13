#pragma once
#include <memory>
#include <string>
#include <vector>

#include "2d/AtlasNode.h"

namespace engine {

// The cell values of a tile map atlas, as read from its TGA map (rows from the bottom up).
struct sImageTGA {
    int status = 0;
    unsigned char type = 0;
    unsigned char pixelDepth = 0;  // 24 or 32
    int width = 0;
    int height = 0;
    std::vector<unsigned char> imageData;  // RGB(A)
    int flipped = 0;
};

// A grid of tiles from a tile image: each cell of the TGA map whose red value is not 0 draws the
// tile of that number (counted left to right, top to bottom in the tile image).
class TileMapAtlas : public AtlasNode {
public:
    static TileMapAtlas* create(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight);
    TileMapAtlas() = default;
    ~TileMapAtlas() override = default;
    bool initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight);

    // Out-of-map cells give black.
    Color3B getTileAt(const Vec2& position) const;
    // Outside the map, without a map or with red 0 (the empty cell): refused with a log line.
    void setTile(const Color3B& tile, const Vec2& position);
    void releaseMap() { _TGAInfo.reset(); }
    sImageTGA* getTGAInfo() const { return _TGAInfo.get(); }
    void setTGAInfo(sImageTGA* TGAInfo);
    // One quad per non-empty cell (drawn by AtlasNode::draw).
    void updateAtlasValues() override;

protected:
    bool loadTGAfile(const std::string& file);
    bool cellIndex(const Vec2& position, size_t* index) const;

    std::unique_ptr<sImageTGA> _TGAInfo;
    int _itemsToRender = 0;
};

}  // namespace engine
