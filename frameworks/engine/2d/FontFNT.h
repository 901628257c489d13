#pragma once
// Bitmap fonts in the text form of .fnt files: pages (images beside the file), characters
// (a rectangle of a page, offsets and advance) and kerning pairs. A .fnt file is outside input:
// every value is checked and a damaged file is refused whole, with a log line.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "math/Rect.h"

namespace engine {
class Texture2D;

class BMFontConfiguration {
public:
    struct Char {
        Rect rect;  // pixels in its page, origin top-left
        float xOffset = 0.0f;
        float yOffset = 0.0f;  // from the line's top down to the glyph's top
        float xAdvance = 0.0f;
        int page = 0;
    };

    // The configuration of a .fnt file (cached by its full path); null when it cannot be read.
    static std::shared_ptr<BMFontConfiguration> get(const std::string& fntFile);
    // Parses the text of a .fnt file; `pageDir` is the folder its pages are named from. The pages'
    // textures are not loaded. Null (with a log line naming `name`) for a damaged file.
    static std::shared_ptr<BMFontConfiguration> parse(const std::string& text, const std::string& pageDir,
                                                      const std::string& name);
    static void purgeCache();

    ~BMFontConfiguration();

    float getFontSize() const { return _fontSize; }
    float getLineHeight() const { return _lineHeight; }
    float getBase() const { return _base; }
    const Char* getChar(char32_t id) const;
    float getKerning(char32_t first, char32_t second) const;
    size_t getPageCount() const { return _pageFiles.size(); }
    const std::string& getPageFile(size_t page) const { return _pageFiles[page]; }
    Texture2D* getPageTexture(size_t page) const;
    size_t getCharCount() const { return _chars.size(); }
    size_t getKerningCount() const { return _kerning.size(); }

private:
    bool loadPages();

    float _fontSize = 0.0f;
    float _lineHeight = 0.0f;
    float _base = 0.0f;
    int _scaleW = 0;
    int _scaleH = 0;
    std::vector<std::string> _pageFiles;  // full paths
    std::vector<Texture2D*> _pages;       // retained
    std::unordered_map<char32_t, Char> _chars;
    std::unordered_map<uint64_t, float> _kerning;
};

}  // namespace engine
