#pragma once
// Lines of text laid out from glyph metrics: wrapping (at spaces, or anywhere), alignment within a
// box, line height and spacing, extra kerning, and letters hidden outside the box. The font kind
// (FreeType face, bitmap font, character map) only supplies the metrics, so labels and the text
// rasterizer lay out alike.
#include <cstdint>
#include <string>
#include <vector>

#include "base/FontDefinition.h"

namespace engine {

// UTF-8 to code points. Invalid, truncated or overlong sequences and encoded surrogates each give
// U+FFFD; nothing past the end is read.
std::u32string utf8ToCodePoints(const std::string& text);
std::u32string utf8ToCodePoints(const char* text, size_t length);
std::string codePointsToUtf8(const std::u32string& text);
// Code points in UTF-8 text, counted as utf8ToCodePoints counts them.
size_t utf8Length(const std::string& text);

// One code point's metrics, in pixels: the pen moves by `advance`; the glyph's box starts `left`
// right of the pen and its top is `top` above the baseline.
struct TextLayoutGlyph {
    char32_t codePoint = 0;
    float advance = 0.0f;
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool present = false;  // false: nothing to draw (a space, a newline, a glyph no font has)
};

struct TextLayoutOptions {
    float maxLineWidth = 0.0f;  // wrap width; 0: lines end only at newlines
    bool wrap = true;
    bool breakWithoutSpace = false;  // break between any two letters, not only at spaces
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
    float lineHeight = 0.0f;   // baseline to baseline
    float baseline = 0.0f;     // from a line's top down to its baseline
    float lineSpacing = 0.0f;  // added between lines
    float additionalKerning = 0.0f;
    float boxWidth = 0.0f;    // 0: as wide as the longest line
    float boxHeight = 0.0f;   // 0: as tall as the lines
    bool clampToBox = false;  // letters outside the box are hidden
};

struct TextLayoutLetter {
    float x = 0.0f;  // the glyph box's bottom-left, y up, in the box's space
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int line = 0;
    bool visible = false;
};

struct TextLayoutResult {
    std::vector<TextLayoutLetter> letters;  // one per glyph given
    std::vector<float> lineWidths;
    float width = 0.0f;  // the box
    float height = 0.0f;
    float textWidth = 0.0f;  // the longest line
    float textHeight = 0.0f;
    bool fits = true;  // the lines fit the box (what shrinking asks)
};

// `kerning[i]` moves letter i relative to letter i - 1 (missing entries count 0).
TextLayoutResult layoutText(const std::vector<TextLayoutGlyph>& glyphs, const std::vector<float>& kerning,
                            const TextLayoutOptions& options);

}  // namespace engine
