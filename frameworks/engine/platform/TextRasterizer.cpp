/*
 * Turns text into a premultiplied RGBA bitmap in four stages: font and glyph metrics, layout,
 * coverage masks, then colour. The layout stage knows only metrics, so the glyph bitmaps are kept
 * in a parallel array and matched to the placed letters by index. Letters are first gathered into
 * masks of 0 to 1 coverage, one for the fill and one for the stroke, and colour is applied only at
 * the end, in the order shadow, stroke, fill, because each covers the one before. Layout runs y up
 * while bitmap rows run down, so vertical values are flipped where the two meet.
 */
#include "platform/TextRasterizer.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "platform/Configuration.h"
#include "platform/FontFreeType.h"
#include "platform/TextLayout.h"

namespace engine {
namespace {

struct Layer {
    std::vector<float> coverage;  // 0..1 per pixel
};

// Premultiplied "over" of a colour at a coverage.
void over(uint8_t* px, const Color3B& c, float alpha) {
    if (alpha <= 0.0f) return;
    alpha = std::min(alpha, 1.0f);
    float keep = 1.0f - alpha;
    // The colour is straight and the pixel already premultiplied, so only the colour is scaled by
    // alpha: 200 at alpha 0.5 over a stored 100 gives 100 + 50 = 150.
    px[0] = static_cast<uint8_t>(std::lround(c.r * alpha + px[0] * keep));
    px[1] = static_cast<uint8_t>(std::lround(c.g * alpha + px[1] * keep));
    px[2] = static_cast<uint8_t>(std::lround(c.b * alpha + px[2] * keep));
    px[3] = static_cast<uint8_t>(std::lround(255.0f * alpha + px[3] * keep));
}

// Blurs in two passes, rows into tmp and then columns back into cov, which equals a square average
// at a much lower cost. With radius 1 a lone pixel of 1 becomes 1/9 over a 3x3 block. Pixels
// beyond the edge count as 0 while the divisor stays the same, so coverage fades towards the
// borders.
void boxBlur(std::vector<float>* cov, int w, int h, int radius) {
    if (radius <= 0) return;
    std::vector<float> tmp(cov->size());
    float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0.0f;
            for (int k = -radius; k <= radius; ++k) {
                int xx = x + k;
                if (xx >= 0 && xx < w) sum += (*cov)[static_cast<size_t>(y) * w + xx];
            }
            tmp[static_cast<size_t>(y) * w + x] = sum * norm;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0.0f;
            for (int k = -radius; k <= radius; ++k) {
                int yy = y + k;
                if (yy >= 0 && yy < h) sum += tmp[static_cast<size_t>(yy) * w + x];
            }
            (*cov)[static_cast<size_t>(y) * w + x] = sum * norm;
        }
}

}  // namespace

bool rasterizeText(const std::string& text, const FontDefinition& definition, TextBitmap* out) {
    if (!out) {
        log("rasterizeText: no bitmap to draw into");
        return false;
    }
    *out = TextBitmap();
    // At least 1, so the clamping below never works with a zero or negative limit.
    const int maxSize = std::max(1, Configuration::getInstance()->getMaxTextureSize());
    const int outline =
        definition.stroke.strokeEnabled ? std::max(0, static_cast<int>(std::lround(definition.stroke.strokeSize))) : 0;
    FontStyle style;
    style.size = static_cast<float>(definition.fontSize);
    style.outline = outline;
    std::shared_ptr<FontFreeType> font = FontFreeType::get(definition.fontName, style);
    if (!font) {
        log("rasterizeText: no font for '%s' at size %d", definition.fontName.c_str(), definition.fontSize);
        return false;
    }
    // The outline width the font really has, which is used from here on instead of the one asked
    // for, so that margins and masks match its glyph bitmaps.
    const int stroke = font->getStyle().outline;

    std::u32string codes = utf8ToCodePoints(text);
    std::vector<TextLayoutGlyph> glyphs(codes.size());
    std::vector<float> kerning(codes.size(), 0.0f);
    // These pointers are read after all glyphs have been fetched, so references from getGlyph must
    // stay valid while later glyphs load, and font must stay alive until drawing is done.
    std::vector<const GlyphBitmap*> bitmaps(codes.size(), nullptr);
    for (size_t i = 0; i < codes.size(); ++i) {
        glyphs[i].codePoint = codes[i];
        // A newline keeps zero metrics and a null bitmap; its entry must still exist, since
        // letters, glyphs and codes share one index.
        if (codes[i] == '\n') continue;
        const GlyphBitmap& g = font->getGlyph(codes[i]);
        bitmaps[i] = &g;
        glyphs[i].advance = g.advance;
        glyphs[i].left = static_cast<float>(g.left);
        glyphs[i].top = static_cast<float>(g.top);
        glyphs[i].width = static_cast<float>(g.width);
        glyphs[i].height = static_cast<float>(g.height);
        glyphs[i].present = g.present;
        if (i > 0) kerning[i] = font->getKerning(codes[i - 1], codes[i]);
    }

    Size dims = definition.dimensions;
    if (dims.width > maxSize || dims.height > maxSize) {
        log("rasterizeText: dimensions %gx%g clamped to %d", static_cast<double>(dims.width),
            static_cast<double>(dims.height), maxSize);
        dims.width = std::min(dims.width, static_cast<float>(maxSize));
        dims.height = std::min(dims.height, static_cast<float>(maxSize));
    }
    TextLayoutOptions o;
    auto hAlign = static_cast<int>(definition.alignment);
    auto vAlign = static_cast<int>(definition.vertAlignment);
    // Values outside the three known alignments fall back to left and top.
    o.hAlignment = hAlign >= 0 && hAlign <= 2 ? definition.alignment : TextHAlignment::LEFT;
    o.vAlignment = vAlign >= 0 && vAlign <= 2 ? definition.vertAlignment : TextVAlignment::TOP;
    o.lineHeight = font->getLineHeight();
    o.baseline = font->getAscender();
    o.wrap = definition.enableWrap;
    // Zero or negative dimensions become 0, which lets the layout size itself by the text.
    // clampToBox stays off, so letters that stick out of the box are cut pixel by pixel while
    // drawing, not dropped whole.
    o.maxLineWidth = dims.width > 0 ? dims.width : 0.0f;
    o.boxWidth = std::max(0.0f, dims.width);
    o.boxHeight = std::max(0.0f, dims.height);
    TextLayoutResult layout = layoutText(glyphs, kerning, o);

    const bool shadow = definition.shadow.shadowEnabled;
    const float sx = shadow ? definition.shadow.shadowOffset.width : 0.0f;
    const float sy = shadow ? definition.shadow.shadowOffset.height : 0.0f;
    const int blur =
        shadow ? std::max(0, std::min(16, static_cast<int>(std::lround(definition.shadow.shadowBlur)))) : 0;
    // With both dimensions given the bitmap has just that size and stroke or shadow may be cut at
    // its edges. Otherwise margins are added on all sides, also along the one dimension that was
    // given.
    const bool fixedBox = dims.width > 0 && dims.height > 0;
    float left = 0, right = 0, top = 0, bottom = 0;
    if (!fixedBox) {
        // A positive shadow offset goes right and up. Stroke 1, blur 2 and offset (3, -2) give
        // left 3, right 6, top 3 and bottom 5.
        left = static_cast<float>(stroke + blur) + std::max(0.0f, -sx);
        right = static_cast<float>(stroke + blur) + std::max(0.0f, sx);
        top = static_cast<float>(stroke + blur) + std::max(0.0f, sy);
        bottom = static_cast<float>(stroke + blur) + std::max(0.0f, -sy);
    }
    double w = std::ceil(layout.width + left + right);
    double h = std::ceil(layout.height + top + bottom);
    if (w < 1 || h < 1) {
        // Empty text: a transparent pixel, so a texture can still be made.
        w = std::max(w, 1.0);
        h = std::max(h, 1.0);
    }
    // Checked while the sizes are still doubles, before the conversion to int and the allocations
    // that depend on it.
    if (w > maxSize || h > maxSize) {
        log("rasterizeText: a %gx%g bitmap is beyond the maximum texture size %d", w, h, maxSize);
        return false;
    }
    const int W = static_cast<int>(w), H = static_cast<int>(h);
    std::vector<float> fill(static_cast<size_t>(W) * H, 0.0f);
    // Left empty without a stroke, so each access must stay behind a test of stroke > 0.
    std::vector<float> strokeCov(stroke > 0 ? fill.size() : 0, 0.0f);
    for (size_t i = 0; i < codes.size(); ++i) {
        const TextLayoutLetter& letter = layout.letters[i];
        if (!letter.visible || !bitmaps[i]) continue;
        const GlyphBitmap& g = *bitmaps[i];
        int x0 = static_cast<int>(std::lround(left + letter.x));
        // Flips the letter's top edge into a row: with H 40, bottom 5, letter.y 10 and height 12
        // the glyph starts at row 40 - 5 - 22 = 13.
        int y0 = static_cast<int>(std::lround(static_cast<float>(H) - bottom - (letter.y + letter.height)));
        for (int row = 0; row < g.height; ++row) {
            int y = y0 + row;
            if (y < 0 || y >= H) continue;
            for (int col = 0; col < g.width; ++col) {
                int x = x0 + col;
                if (x < 0 || x >= W) continue;
                size_t src = static_cast<size_t>(row) * g.width + col;
                size_t dst = static_cast<size_t>(y) * W + x;
                // The maximum, not the sum, keeps coverage within 1 where neighbouring glyphs
                // overlap. The outline is read at the same index as the fill, so both must have
                // the glyph's width and height.
                fill[dst] = std::max(fill[dst], g.fill[src] / 255.0f);
                if (stroke > 0 && !g.outline.empty())
                    strokeCov[dst] = std::max(strokeCov[dst], g.outline[src] / 255.0f);
            }
        }
    }

    out->width = W;
    out->height = H;
    out->pixels.assign(static_cast<size_t>(W) * H * 4, 0);
    const float alpha = definition.fontAlpha / 255.0f;
    if (shadow) {
        // A stroked text casts the shadow of its outline shape. The copy is needed because the
        // blur works in place and the stroke mask is drawn later.
        std::vector<float> cov = stroke > 0 ? strokeCov : fill;
        boxBlur(&cov, W, H, blur);
        const int dx = static_cast<int>(std::lround(sx)), dy = -static_cast<int>(std::lround(sy));
        const float opacity = std::max(0.0f, std::min(1.0f, definition.shadow.shadowOpacity)) * alpha;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Looks back from the target pixel to its source: an offset of -2 makes dy 2, so
                // row 10 takes the coverage of row 8.
                int fx = x - dx, fy = y - dy;
                if (fx < 0 || fx >= W || fy < 0 || fy >= H) continue;
                over(&out->pixels[(static_cast<size_t>(y) * W + x) * 4], Color3B::BLACK,
                     cov[static_cast<size_t>(fy) * W + fx] * opacity);
            }
    }
    // The font's alpha also scales stroke and shadow, so fading the text fades all of it together.
    const float strokeAlpha = definition.stroke.strokeAlpha / 255.0f * alpha;
    for (size_t p = 0; p < fill.size(); ++p) {
        uint8_t* px = &out->pixels[p * 4];
        if (stroke > 0) over(px, definition.stroke.strokeColor, strokeCov[p] * strokeAlpha);
        over(px, definition.fontFillColor, fill[p] * alpha);
    }
    return true;
}

}  // namespace engine
