#pragma once
// Glyphs of one FreeType face at one size and style, packed into texture pages as they are first
// used: what TrueType and system-font labels draw from. Atlases in use are shared through a cache
// keyed by font file and style, so 200 labels of one font pack each glyph once.
//
// Page formats: A8 (coverage) for plain faces; AI88 for outlined faces, with the glyph's own
// coverage in the first byte and the outline's in the second, so one page serves any text and
// outline colour (the label's program mixes them). Page 0 starts with a 2x2 fully covered block,
// the texels of underline and strikethrough quads.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "math/Rect.h"
#include "platform/FontFreeType.h"

namespace engine {
class Texture2D;

class FontAtlas : public Ref {
public:
    static constexpr int kPageSize = 512;

    struct Letter {
        bool present = false;
        int page = 0;
        Rect rect;  // pixels in the page, origin top-left
        float left = 0.0f;
        float top = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        float advance = 0.0f;
    };

    // The shared atlas of a font (file or family name) in a style (a new one is autoreleased: its
    // users retain it); null when no face can be made.
    static FontAtlas* getOrCreate(const std::string& fontNameOrFile, const FontStyle& style);
    static size_t cachedAtlasCount();

    ~FontAtlas() override;

    const Letter& getLetter(char32_t codePoint);
    float getKerning(char32_t left, char32_t right) { return _font->getKerning(left, right); }
    float getLineHeight() const { return _font->getLineHeight(); }
    float getAscender() const { return _font->getAscender(); }
    const FontStyle& getStyle() const { return _font->getStyle(); }
    const std::string& getFontFile() const { return _font->getFile(); }
    bool hasOutline() const { return _font->getStyle().outline > 0; }
    // The rectangle of the fully covered block of page 0.
    Rect getSolidRect() const { return Rect(0, 0, 2, 2); }

    size_t getPageCount() const { return _pages.size(); }
    // The page's texture, brought up to date with the glyphs added since it was last asked for:
    // made whole the first time, then only the rectangle around the new glyphs is replaced.
    Texture2D* getPageTexture(size_t page);
    const std::vector<uint8_t>& getPagePixels(size_t page) const { return _pages[page].pixels; }
    int getBytesPerPixel() const { return hasOutline() ? 2 : 1; }
    size_t getGlyphCount() const { return _letters.size(); }

private:
    explicit FontAtlas(std::shared_ptr<FontFreeType> font);
    void addPage();

    struct Page {
        std::vector<uint8_t> pixels;
        Texture2D* texture = nullptr;  // retained
        // Pixels written since the texture last took them (empty when dirtyRight <= dirtyLeft).
        int dirtyLeft = 0;
        int dirtyTop = 0;
        int dirtyRight = 0;
        int dirtyBottom = 0;
    };
    static void markDirty(Page& page, int x, int y, int w, int h);
    std::shared_ptr<FontFreeType> _font;
    std::string _cacheKey;
    std::vector<Page> _pages;
    std::unordered_map<char32_t, Letter> _letters;
    int _penX = 0;
    int _penY = 0;
    int _rowHeight = 0;
};

}  // namespace engine
