/*
 * Declares a node that shows text in one row from a grid of equal tiles; each init overload ends
 * in setString, which calls updateAtlasValues to fill the base class's atlas.
 */
#pragma once
#include <string>

#include "2d/AtlasNode.h"

namespace engine {

// Text drawn from a character map: one tile per character, from a start character on.
class LabelAtlas : public AtlasNode {
public:
    static LabelAtlas* create();
    static LabelAtlas* create(const std::string& string, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startCharMap);
    static LabelAtlas* create(const std::string& string, const std::string& fntFile);
    static LabelAtlas* create(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight,
                              int startCharMap);

    LabelAtlas() = default;
    ~LabelAtlas() override = default;
    bool initWithString(const std::string& string, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startCharMap);
    // A property-list configuration: version 1 with textureFilename, itemWidth, itemHeight, firstChar.
    bool initWithString(const std::string& string, const std::string& fntFile);
    // The tile size is in texture pixels, and the same numbers serve as the letter size in the
    // node's space.
    bool initWithString(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);

    virtual void setString(const std::string& label);
    virtual const std::string& getString() const { return _string; }
    // Rebuilds the quads from _string, the start character and the displayed colour; does nothing
    // without an atlas.
    void updateAtlasValues() override;
    int getMapStartChar() const { return _mapStartChar; }
    std::string getDescription() const override;

protected:
    std::string _string;
    // Character code of the map's first tile: with 48, byte 50 picks tile 2.
    int _mapStartChar = 0;
};

}  // namespace engine
