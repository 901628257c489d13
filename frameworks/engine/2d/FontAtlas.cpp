/*
 * Packs glyph bitmaps into pages kept in memory and copies them to textures only on request.
 * getLetter fetches a glyph from the face at its first use, places it at the pen position in the
 * last page and widens that page's dirty rectangle; getPageTexture then uploads the rectangle and
 * empties it. Text must therefore ask for its letters before it asks for the page textures. The
 * cache holds plain pointers without a reference, and the destructor takes the atlas out of it.
 */
#include "2d/FontAtlas.h"

#include <algorithm>
#include <cstdio>

#include "base/Log.h"
#include "renderer/Texture2D.h"

namespace engine {
namespace {

constexpr int kPadding = 2;  // texels between glyphs, so linear filtering never bleeds
constexpr size_t kMaxPages = 64;

// The atlases in use, by font and style; an atlas leaves when its last label lets it go (its face's
// rendered glyphs stay cached in the face).
std::map<std::string, FontAtlas*>& atlasCache() {
    // Never freed, so an atlas destroyed during program exit still finds a live map.
    static auto* cache = new std::map<std::string, FontAtlas*>();
    return *cache;
}

}  // namespace

FontAtlas* FontAtlas::getOrCreate(const std::string& fontNameOrFile, const FontStyle& style) {
    std::shared_ptr<FontFreeType> font = FontFreeType::get(fontNameOrFile, style);
    if (!font) return nullptr;
    const FontStyle& s = font->getStyle();
    char key[96];
    snprintf(key, sizeof key, "|%.3f|%d|%d|%d", static_cast<double>(s.size), s.outline, s.bold ? 1 : 0,
             s.italics ? 1 : 0);
    // The key uses the face's own file and style, not the arguments, so names that lead to the
    // same file share one atlas. Size 24 with outline 2 and bold gives the file followed by
    // |24.000|2|1|0.
    std::string cacheKey = font->getFile() + key;
    auto& cache = atlasCache();
    auto it = cache.find(cacheKey);
    if (it != cache.end()) return it->second;
    auto* atlas = new FontAtlas(std::move(font));
    atlas->_cacheKey = cacheKey;
    atlas->autorelease();
    cache[cacheKey] = atlas;
    return atlas;
}

size_t FontAtlas::cachedAtlasCount() { return atlasCache().size(); }

FontAtlas::FontAtlas(std::shared_ptr<FontFreeType> font) : _font(std::move(font)) {
    addPage();
    // The solid block for decoration quads.
    const int bpp = getBytesPerPixel();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            for (int b = 0; b < bpp; ++b) _pages[0].pixels[(static_cast<size_t>(y) * kPageSize + x) * bpp + b] = 255;
    // The pen starts at 4, past the solid block and its padding, so no glyph overwrites the block.
    _penX = 2 + kPadding;
    _rowHeight = 2;
}

FontAtlas::~FontAtlas() {
    auto& cache = atlasCache();
    auto it = cache.find(_cacheKey);
    if (it != cache.end() && it->second == this) cache.erase(it);
    for (Page& p : _pages)
        if (p.texture) p.texture->release();
}

// Packing goes on only in the newest page; room left in older ones stays unused.
void FontAtlas::addPage() {
    Page page;
    page.pixels.assign(static_cast<size_t>(kPageSize) * kPageSize * getBytesPerPixel(), 0);
    _pages.push_back(std::move(page));
    _penX = 0;
    _penY = 0;
    _rowHeight = 0;
}

const FontAtlas::Letter& FontAtlas::getLetter(char32_t codePoint) {
    auto it = _letters.find(codePoint);
    if (it != _letters.end()) return it->second;
    const GlyphBitmap& g = _font->getGlyph(codePoint);
    Letter letter;
    letter.present = g.present;
    letter.advance = g.advance;
    letter.left = static_cast<float>(g.left);
    letter.top = static_cast<float>(g.top);
    // Larger glyphs are cropped to 510 pixels a side, so one always fits an empty page.
    int w = std::min(g.width, kPageSize - kPadding), h = std::min(g.height, kPageSize - kPadding);
    letter.width = static_cast<float>(w);
    letter.height = static_cast<float>(h);
    // A glyph without pixels, such as a space, takes no room but keeps its advance.
    if (g.present && w > 0 && h > 0) {
        // With the pen at x 500, a glyph 20 wide would end at 520, past 512, so it opens a new row
        // below the tallest glyph of this one.
        if (_penX + w > kPageSize) {
            _penX = 0;
            _penY += _rowHeight + kPadding;
            _rowHeight = 0;
        }
        if (_penY + h > kPageSize) {
            if (_pages.size() >= kMaxPages) {
                log("FontAtlas: %s is full; glyph U+%04X is not shown", _font->getFile().c_str(),
                    static_cast<unsigned>(codePoint));
                // The failure is stored like a letter, so it is logged once per code point and not
                // tried again.
                letter.present = false;
                return _letters.emplace(codePoint, letter).first->second;
            }
            addPage();
        }
        // Fetched after addPage, whose push_back may move the pages in memory.
        Page& page = _pages.back();
        const int bpp = getBytesPerPixel();
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                // The source rows keep the uncropped width, so g.width is the step here and not w.
                size_t src = static_cast<size_t>(row) * g.width + col;
                size_t dst = (static_cast<size_t>(_penY + row) * kPageSize + _penX + col) * bpp;
                page.pixels[dst] = g.fill[src];
                if (bpp == 2) page.pixels[dst + 1] = g.outline.empty() ? g.fill[src] : g.outline[src];
            }
        markDirty(page, _penX, _penY, w, h);
        letter.page = static_cast<int>(_pages.size() - 1);
        letter.rect =
            Rect(static_cast<float>(_penX), static_cast<float>(_penY), static_cast<float>(w), static_cast<float>(h));
        _penX += w + kPadding;
        _rowHeight = std::max(_rowHeight, h);
    }
    return _letters.emplace(codePoint, letter).first->second;
}

void FontAtlas::markDirty(Page& page, int x, int y, int w, int h) {
    // An empty rectangle is replaced, not merged: merging with its zeros would stretch it to the
    // page's corner.
    if (page.dirtyRight <= page.dirtyLeft) {
        page.dirtyLeft = x, page.dirtyTop = y, page.dirtyRight = x + w, page.dirtyBottom = y + h;
        return;
    }
    page.dirtyLeft = std::min(page.dirtyLeft, x);
    page.dirtyTop = std::min(page.dirtyTop, y);
    page.dirtyRight = std::max(page.dirtyRight, x + w);
    page.dirtyBottom = std::max(page.dirtyBottom, y + h);
}

Texture2D* FontAtlas::getPageTexture(size_t index) {
    if (index >= _pages.size()) return nullptr;
    Page& page = _pages[index];
    if (!page.texture) {
        page.texture = new Texture2D();
        page.texture->initWithData(page.pixels.data(), static_cast<ssize_t>(page.pixels.size()),
                                   hasOutline() ? Texture2D::PixelFormat::AI88 : Texture2D::PixelFormat::A8, kPageSize,
                                   kPageSize, Size(kPageSize, kPageSize));
    } else if (page.dirtyRight > page.dirtyLeft) {
        // Glyphs are packed in rows: what was added since the last call is a band of the page.
        const int x = page.dirtyLeft, y = page.dirtyTop;
        page.texture->updateSubData(&page.pixels[(static_cast<size_t>(y) * kPageSize + x) * getBytesPerPixel()], x, y,
                                    page.dirtyRight - x, page.dirtyBottom - y, kPageSize);
    }
    // Cleared after the first upload too, since that took the whole page.
    page.dirtyLeft = page.dirtyTop = page.dirtyRight = page.dirtyBottom = 0;
    return page.texture;
}

}  // namespace engine
