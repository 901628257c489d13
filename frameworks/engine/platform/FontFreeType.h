#pragma once
// TrueType and OpenType faces through FreeType: a face at one pixel size and style, its glyphs as
// coverage bitmaps (cached per code point), its line metrics and kerning. Faces are loaded from the
// bytes the file utilities give (so protected fonts load too); family names resolve to files
// through fontconfig, with DejaVu Sans as the fallback face and for glyphs a face lacks.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// One glyph: coverage rows top to bottom. With an outline, `outline` is the stroke's coverage and
// `fill` the glyph's own, both in the same box (the stroke's, which is larger).
struct GlyphBitmap {
    bool present = false;  // the face (or the fallback) has the glyph; a space is present and empty
    int width = 0;
    int height = 0;
    int left = 0;  // from the pen to the box's left edge
    int top = 0;   // from the baseline up to the box's top edge
    float advance = 0.0f;
    std::vector<uint8_t> fill;
    std::vector<uint8_t> outline;
};

struct FontStyle {
    float size = 12.0f;  // pixels per em
    int outline = 0;     // stroke radius in pixels
    bool bold = false;
    bool italics = false;
    bool operator==(const FontStyle& o) const {
        return size == o.size && outline == o.outline && bold == o.bold && italics == o.italics;
    }
};

class FontFreeType {
public:
    static constexpr float kMaxFontSize = 512.0f;

    // The face of the font file (a path the file utilities find) or family name, at the style's
    // size; shared while anyone holds it. Null (with a log line) for a size that is not positive or
    // a font that no face can be made of. Sizes above kMaxFontSize are clamped.
    static std::shared_ptr<FontFreeType> get(const std::string& fontNameOrFile, const FontStyle& style);
    // The file a font name stands for: a font file the file utilities find, else fontconfig's match
    // of the family, else DejaVu Sans. Empty when none can be found.
    static std::string resolveFontFile(const std::string& fontNameOrFile);
    // Whether the name names a font file (by its extension).
    static bool isFontFileName(const std::string& name);
    // Drops the cache of faces (those still held stay alive with their holders).
    static void purgeCache();
    static size_t cachedFaceCount();

    ~FontFreeType();

    const FontStyle& getStyle() const { return _style; }
    const std::string& getFile() const { return _file; }
    // Distance between baselines, ascender (up, positive) and descender (down, negative), pixels.
    float getLineHeight() const { return _lineHeight; }
    float getAscender() const { return _ascender; }
    float getDescender() const { return _descender; }
    // The glyph of a code point, rendered on first use. A code point no face has gives the
    // replacement glyph (or an empty, not present glyph).
    const GlyphBitmap& getGlyph(char32_t codePoint);
    // Kerning between two code points, pixels (0 when the face has none).
    float getKerning(char32_t left, char32_t right);
    size_t cachedGlyphCount() const { return _glyphs.size(); }

    struct Face;

private:
    FontFreeType() = default;
    bool init(const std::string& file, const FontStyle& style);
    bool renderGlyph(Face* face, unsigned int index, GlyphBitmap* out);

    std::string _file;
    FontStyle _style;
    std::unique_ptr<Face> _face;
    std::unique_ptr<Face> _fallback;  // DejaVu Sans for glyphs the face lacks; null when it is DejaVu
    float _lineHeight = 0.0f;
    float _ascender = 0.0f;
    float _descender = 0.0f;
    std::unordered_map<char32_t, GlyphBitmap> _glyphs;
};

}  // namespace engine
