/*
 * Converts between UTF-8 and code points, and places glyphs in lines and in a box. layoutText
 * works in passes: it cuts the glyphs into line ranges, measures each line, derives the block and
 * box sizes, then aligns the lines and sets each letter's position and visibility. Letters keep
 * the index of their glyph throughout, so spaces and newlines have entries too. Coordinates grow
 * upwards from the bottom of the box.
 */
#include "platform/TextLayout.h"

#include <algorithm>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

// Scripts written without spaces: a line may break before or after any of their letters.
bool isUnspaced(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

}  // namespace

// Decodes strictly and does not fail: malformed bytes become replacement characters and decoding
// goes on after them. The lead byte sets the length and the first payload bits, and each
// continuation byte adds six more: E2 82 AC gives 0x2, 0x82, then 0x20AC.
std::u32string utf8ToCodePoints(const char* s, size_t n) {
    std::u32string out;
    if (!s) return out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        size_t len = 0;
        char32_t cp = 0;
        // Bounds for the second byte only. The lead bytes E0 and F0 narrow them to refuse overlong
        // forms, and F4 to stay within 0x10FFFF.
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        }
        size_t j = 1;
        for (; len && j < len; ++j) {
            if (i + j >= n) break;
            unsigned char d = static_cast<unsigned char>(s[i + j]);
            if (j == 1 ? (d < lo || d > hi) : (d < 0x80 || d > 0xBF)) break;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (len && j == len) {
            out.push_back(cp);
            i += len;
        } else {
            // The valid prefix of a broken sequence is one replacement character.
            out.push_back(kReplacement);
            // Skips only the bytes that were accepted, so the one that broke the sequence is read
            // again as a new start: E2 82 41 gives one replacement and then 'A'. The minimum of 1
            // keeps the loop moving on a bad lead byte.
            i += std::max<size_t>(1, len ? j : 1);
        }
    }
    return out;
}

std::u32string utf8ToCodePoints(const std::string& text) { return utf8ToCodePoints(text.data(), text.size()); }

size_t utf8Length(const std::string& text) { return utf8ToCodePoints(text).size(); }

std::string codePointsToUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Surrogates and values past 0x10FFFF have no UTF-8 form, so they are replaced to keep the
        // output well formed.
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

TextLayoutResult layoutText(const std::vector<TextLayoutGlyph>& glyphs, const std::vector<float>& kerning,
                            const TextLayoutOptions& o) {
    TextLayoutResult r;
    const size_t n = glyphs.size();
    r.letters.resize(n);
    // kerning[i] is the gap before letter i, and missing entries count as 0. The first letter of a
    // line ignores it, as its neighbour is on another line.
    auto kern = [&](size_t i) { return i < kerning.size() ? kerning[i] : 0.0f; };
    const bool wrapping = o.wrap && o.maxLineWidth > 0.0f;

    // Lines as ranges of letters; a line's trailing spaces and its newline belong to it.
    struct Line {
        size_t begin, end;
    };
    std::vector<Line> lines;
    if (n > 0) {
        size_t begin = 0;
        while (true) {
            float pen = 0.0f;
            // The index just after the last letter where this line may be cut; equal to begin
            // while there is no such place.
            size_t lastBreak = begin;
            size_t end = n;
            bool newline = false;
            for (size_t i = begin; i < n; ++i) {
                const TextLayoutGlyph& g = glyphs[i];
                if (g.codePoint == '\n') {
                    end = i + 1;
                    newline = true;
                    break;
                }
                float x = pen + (i > begin ? kern(i) : 0.0f);
                float right = x + std::max(g.advance, g.left + g.width);
                // Requiring i > begin leaves at least one letter on every line, so a glyph wider
                // than the limit cannot stall the loop. Spaces may hang over the edge and never
                // cause a wrap.
                if (wrapping && !isSpace(g.codePoint) && i > begin && right > o.maxLineWidth + 0.01f) {
                    // With advances of 10 and a limit of 35, the 'c' of "ab cd" would end at 40,
                    // so the line is cut at 3, after the space. A word with no break place is cut
                    // before the letter that overflows.
                    end = lastBreak > begin ? lastBreak : i;
                    break;
                }
                pen = x + g.advance + o.additionalKerning;
                if (isSpace(g.codePoint) || o.breakWithoutSpace || isUnspaced(g.codePoint) ||
                    (i + 1 < n && isUnspaced(glyphs[i + 1].codePoint)))
                    lastBreak = i + 1;
            }
            lines.push_back({begin, end});
            // Ends the loop once the text is used up, except when its last letter is a newline,
            // which still needs the empty line added below.
            if (end >= n && !(newline && end == n)) break;
            begin = end;
            if (begin >= n) {
                // A newline at the very end opens an empty last line.
                lines.push_back({n, n});
                break;
            }
        }
    }

    // Positions within each line, and the line widths (trailing spaces not counted).
    std::vector<float> penX(n, 0.0f);
    for (const Line& line : lines) {
        float pen = 0.0f;
        float width = 0.0f;
        for (size_t i = line.begin; i < line.end; ++i) {
            const TextLayoutGlyph& g = glyphs[i];
            if (g.codePoint == '\n') continue;
            // Repeats the pen arithmetic of the wrapping pass; the two must change together, or
            // lines would measure differently from how they were cut.
            float x = pen + (i > line.begin ? kern(i) : 0.0f);
            penX[i] = x;
            pen = x + g.advance + o.additionalKerning;
            // The wider of advance and ink counts, so a glyph that leans past its advance still
            // fits inside the measured width.
            if (!isSpace(g.codePoint)) width = std::max(width, x + std::max(g.advance, g.left + g.width));
        }
        r.lineWidths.push_back(width);
        r.textWidth = std::max(r.textWidth, width);
    }
    size_t lineCount = lines.size();
    // Spacing lies only between lines: 3 lines of 20 with a spacing of 5 make 60 + 10 = 70.
    r.textHeight = lineCount == 0 ? 0.0f
                                  : static_cast<float>(lineCount) * o.lineHeight +
                                        static_cast<float>(lineCount - 1) * o.lineSpacing;
    r.width = o.boxWidth > 0.0f ? o.boxWidth : r.textWidth;
    r.height = o.boxHeight > 0.0f ? o.boxHeight : r.textHeight;
    r.fits = (o.boxHeight <= 0.0f || r.textHeight <= o.boxHeight + 0.01f) &&
             (o.boxWidth <= 0.0f || r.textWidth <= o.boxWidth + 0.01f);

    // The top edge of the text block, measured from the bottom of the box. For a box of 100 and
    // text of 70 it is 100 at the top, 85 centred and 70 at the bottom.
    float top = r.height;
    if (o.vAlignment == TextVAlignment::CENTER)
        top = (r.height + r.textHeight) / 2.0f;
    else if (o.vAlignment == TextVAlignment::BOTTOM)
        top = r.textHeight;
    for (size_t l = 0; l < lineCount; ++l) {
        float lineTop = top - static_cast<float>(l) * (o.lineHeight + o.lineSpacing);
        float baseline = lineTop - o.baseline;
        float offset = 0.0f;
        // The offset turns negative when a line is wider than the box, so centred text then
        // overhangs both sides equally.
        if (o.hAlignment == TextHAlignment::CENTER)
            offset = (r.width - r.lineWidths[l]) / 2.0f;
        else if (o.hAlignment == TextHAlignment::RIGHT)
            offset = r.width - r.lineWidths[l];
        for (size_t i = lines[l].begin; i < lines[l].end; ++i) {
            const TextLayoutGlyph& g = glyphs[i];
            TextLayoutLetter& letter = r.letters[i];
            letter.line = static_cast<int>(l);
            letter.x = offset + penX[i] + g.left;
            // The letter's bottom edge: g.top is the height of the ink's top above the baseline.
            letter.y = baseline + g.top - g.height;
            letter.width = g.width;
            letter.height = g.height;
            letter.visible = g.present && g.width > 0.0f && g.height > 0.0f && g.codePoint != '\n';
            if (letter.visible && o.clampToBox) {
                const float slack = 1.0f;
                // Sideways the test is made per letter, but vertically per line, so a line that
                // sticks out by more than the slack disappears whole.
                if (letter.x < -slack || letter.x + letter.width > r.width + slack || lineTop > r.height + slack ||
                    lineTop - o.lineHeight < -slack)
                    letter.visible = false;
            }
        }
    }
    return r;
}

}  // namespace engine
