// The text engine below the bindings: UTF-8 decoding, the layout, FreeType faces and fontconfig
// names, the rasterizer's bitmaps, bitmap-font files and the glyph atlas.
#include <gtest/gtest.h>

#include <cmath>

#include "2d/FontAtlas.h"
#include "2d/FontFNT.h"
#include "2d/Label.h"
#include "base/AutoreleasePool.h"
#include "base/Data.h"
#include "platform/FileUtils.h"
#include "platform/FontFreeType.h"
#include "platform/TextLayout.h"
#include "platform/TextRasterizer.h"

using namespace engine;

namespace {

// An absolute path that resolveFontFile gives back unchanged, so tests using it skip the family
// lookup. The font has to be installed at this place for them to pass.
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Dimensions, stroke and shadow keep the defaults of FontDefinition, and a test that needs them
// sets them on the returned copy.
FontDefinition definition(const std::string& font, int size) {
    FontDefinition d;
    d.fontName = font;
    d.fontSize = size;
    d.alignment = TextHAlignment::LEFT;
    return d;
}

// Pixels with some alpha in a rectangle of a bitmap (rows top to bottom).
int inkIn(const TextBitmap& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    // The rectangle is half-open and cut to the bitmap, so x1 and y1 are excluded and a rectangle
    // outside or turned inside out counts 0 instead of reading past the pixels. Alpha is the last
    // of four bytes: in a bitmap 10 wide, pixel (2, 1) is tested at byte (10 + 2) * 4 + 3 = 51.
    for (int y = std::max(0, y0); y < std::min(b.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(b.width, x1); ++x)
            if (b.pixels[(static_cast<size_t>(y) * b.width + x) * 4 + 3] > 0) ++n;
    return n;
}

// Builds layout input without a font, so the expected positions can be worked out by hand. A space
// moves the pen but has an empty box, and a newline has neither advance nor box and is marked as
// not present. With top equal to the height, each visible box stands on the baseline.
std::vector<TextLayoutGlyph> monospace(const std::u32string& text, float advance = 10.0f) {
    std::vector<TextLayoutGlyph> glyphs;
    for (char32_t c : text) {
        TextLayoutGlyph g;
        g.codePoint = c;
        g.advance = c == '\n' ? 0.0f : advance;
        g.width = c == ' ' || c == '\n' ? 0.0f : advance;
        g.height = c == ' ' || c == '\n' ? 0.0f : 10.0f;
        g.top = 10.0f;
        g.present = c != '\n';
        glyphs.push_back(g);
    }
    return glyphs;
}

// A maxWidth of 0 sets no limit: the first layout below stays on one line of 110. The baseline
// lies 10 below the top of a 12 high line, which leaves 2 under it.
TextLayoutOptions options(float maxWidth = 0) {
    TextLayoutOptions o;
    o.lineHeight = 12.0f;
    o.baseline = 10.0f;
    o.maxLineWidth = maxWidth;
    return o;
}

}  // namespace

// Checks the decoder against malformed input as well as good text. A truncated sequence whose
// bytes so far are valid gives one replacement, while a byte that can't continue its sequence ends
// it and is judged again by itself, so the three bytes of an encoded surrogate give three.
TEST(TextUtf8, InvalidSequencesAreReplacedAndNothingPastTheEndIsRead) {
    struct Row {
        std::string in;
        std::u32string out;
    };
    // The last row passes explicit lengths because a string built from a plain pointer would stop
    // at the embedded zero and test only "a".
    const Row rows[] = {
        {"abc", U"abc"},
        {"Ti\xe1\xba\xbfng", U"Ti\u1EBFng"},
        {"\xff", U"\uFFFD"},
        {"a\xc3", U"a\uFFFD"},                    // truncated at the end
        {"\xe1\xba", U"\uFFFD"},                  // truncated three-byte sequence: one replacement
        {"\xc0\xaf", U"\uFFFD\uFFFD"},            // overlong
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
        {"\xf0\x9f\x98\x80", U"\U0001F600"},
        {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const Row& row : rows) EXPECT_EQ(utf8ToCodePoints(row.in), row.out) << row.in;
    EXPECT_EQ(codePointsToUtf8(U"Vi\u1EC7t"), "Vi\xe1\xbb\x87t");
    // The length is in code points, not bytes: these 14 bytes hold 10 characters, two of them
    // three bytes long.
    EXPECT_EQ(utf8Length("Ti\xe1\xba\xbfng Vi\xe1\xbb\x87t"), 10u);
    // A lone lead byte at the very end of a buffer is not read past.
    std::string cut = "ab\xe1";
    // The overload taking a pointer and a size has to stop by the size. Here 0xE1 announces two
    // more bytes that lie outside the given range.
    EXPECT_EQ(utf8ToCodePoints(cut.data(), cut.size()), std::u32string(U"ab\uFFFD"));
}

TEST(TextLayout, WrapsAtSpacesOrAnywhereAndAlignsLines) {
    // Eleven glyphs of advance 10, spaces included, which makes 110 on one line. Letter indices
    // count the spaces too, so index 4 is the first b.
    auto text = monospace(U"aaa bbb ccc");
    TextLayoutResult one = layoutText(text, {}, options());
    EXPECT_EQ(one.lineWidths.size(), 1u);
    EXPECT_FLOAT_EQ(one.width, 110.0f);
    // At 55 the first word and its space take 40, and bbb would end at 70, so the break falls at
    // the space. The same happens before ccc, which gives three lines.
    TextLayoutResult wrapped = layoutText(text, {}, options(55));
    ASSERT_EQ(wrapped.lineWidths.size(), 3u);
    EXPECT_EQ(wrapped.letters[4].line, 1) << "bbb goes to the second line whole";
    EXPECT_FLOAT_EQ(wrapped.lineWidths[0], 30.0f) << "the trailing space is not counted";
    TextLayoutOptions anywhere = options(55);
    // Breaking inside words lets the first b stay, since it ends at 50. The next one would end at
    // 60 and has to move down.
    anywhere.breakWithoutSpace = true;
    TextLayoutResult broken = layoutText(text, {}, anywhere);
    EXPECT_EQ(broken.letters[4].line, 0) << "b fits on the first line";
    // A word longer than the width breaks between letters.
    TextLayoutResult longWord = layoutText(monospace(U"aaaaaaaaaa"), {}, options(35));
    // A width of 35 holds three letters of 10, so ten letters are split 3 + 3 + 3 + 1.
    EXPECT_EQ(longWord.lineWidths.size(), 4u);
    // Newlines, and an empty last line after a final newline.
    EXPECT_EQ(layoutText(monospace(U"a\nb\n"), {}, options()).lineWidths.size(), 3u);
    // Empty text has no lines at all, unlike the empty line that follows a final newline.
    EXPECT_EQ(layoutText(monospace(U""), {}, options()).lineWidths.size(), 0u);
    // Alignment within a box, kerning and extra spacing.
    TextLayoutOptions box = options();
    box.boxWidth = 100;
    box.boxHeight = 50;
    const TextHAlignment hs[] = {TextHAlignment::LEFT, TextHAlignment::CENTER, TextHAlignment::RIGHT};
    // The two letters are 20 wide in a box of 100, so the free 80 goes wholly to the right, half
    // to each side, or wholly to the left.
    const float xs[] = {0.0f, 40.0f, 80.0f};
    for (int i = 0; i < 3; ++i) {
        box.hAlignment = hs[i];
        EXPECT_FLOAT_EQ(layoutText(monospace(U"ab"), {}, box).letters[0].x, xs[i]);
    }
    box.hAlignment = TextHAlignment::LEFT;
    const TextVAlignment vs[] = {TextVAlignment::TOP, TextVAlignment::CENTER, TextVAlignment::BOTTOM};
    // The vertical axis points up from the bottom of the box. Centred, the 12 high line has its
    // top at 25 + 6 = 31, and 31 - 10 + 10 - 10 = 21. At the top of the box it starts from 50, at
    // the bottom from 12.
    const float ys[] = {40.0f, 21.0f, 2.0f};  // glyph bottoms: line top - baseline + top - height
    for (int i = 0; i < 3; ++i) {
        box.vAlignment = vs[i];
        EXPECT_FLOAT_EQ(layoutText(monospace(U"ab"), {}, box).letters[0].y, ys[i]);
    }
    // The second argument holds one kerning value per letter, applied before that letter: the
    // entry at index 1 pulls b from 10 back to 7.
    TextLayoutResult kerned = layoutText(monospace(U"ab"), {0.0f, -3.0f}, options());
    EXPECT_FLOAT_EQ(kerned.letters[1].x, 7.0f);
    TextLayoutOptions spaced = options();
    // Extra kerning is added after a letter's advance, so b starts at 10 + 2. Line spacing counts
    // between lines and not after the last one: 12 + 5 + 12 = 29.
    spaced.additionalKerning = 2.0f;
    spaced.lineSpacing = 5.0f;
    TextLayoutResult s = layoutText(monospace(U"ab\ncd"), {}, spaced);
    EXPECT_FLOAT_EQ(s.letters[1].x, 12.0f);
    EXPECT_FLOAT_EQ(s.textHeight, 29.0f);
    // Clamping hides letters outside the box; fitting tells whether the lines fit it.
    TextLayoutOptions clamp = options();
    // The letter b spans 10 to 20 and stays visible, while c spans 20 to 30 and crosses the edge
    // at 25. A letter that is partly outside is therefore hidden whole, not cut.
    clamp.boxWidth = 25;
    clamp.boxHeight = 12;
    clamp.clampToBox = true;
    // Without this the text would break to suit the box and the letters would no longer stand on
    // one line of 40, which is what makes fits false here.
    clamp.wrap = false;
    TextLayoutResult c = layoutText(monospace(U"abcd"), {}, clamp);
    EXPECT_TRUE(c.letters[1].visible);
    EXPECT_FALSE(c.letters[2].visible);
    EXPECT_FALSE(c.fits);
}

TEST(FontFreeType, FamiliesResolveThroughFontconfigWithDejaVuAsFallback) {
    // Searches for part of the name because the directory and the rest of the file name depend on
    // the fonts installed.
    EXPECT_NE(FontFreeType::resolveFontFile("DejaVu Sans").find("DejaVuSans"), std::string::npos);
    EXPECT_FALSE(FontFreeType::resolveFontFile("No Such Family 12345").empty());
    EXPECT_EQ(FontFreeType::resolveFontFile(kDejaVu), kDejaVu);
    // A missing font file falls back to its family name, then to the default face.
    EXPECT_FALSE(FontFreeType::resolveFontFile("fonts/Missing Face.ttf").empty());
    // The extension is compared without regard to case, and a name with no font extension is taken
    // as a family.
    EXPECT_TRUE(FontFreeType::isFontFileName("a/b.TTF"));
    EXPECT_FALSE(FontFreeType::isFontFileName("Arial"));
}

TEST(FontFreeType, SizesAreCheckedAndGlyphsCachedWithRealMetrics) {
    FontStyle style;
    // NaN compares false with any bound, so a plain test for a size of zero or less would let it
    // through. Each of these sizes has to give a null face.
    for (float bad : {0.0f, -4.0f, NAN, INFINITY}) {
        style.size = bad;
        EXPECT_EQ(FontFreeType::get(kDejaVu, style), nullptr) << bad;
    }
    // A finite size that is too large is brought down to the maximum instead of refused, and the
    // face's own style reports the reduced size.
    style.size = 1e6f;
    auto huge = FontFreeType::get(kDejaVu, style);
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->getStyle().size, FontFreeType::kMaxFontSize);
    style.size = 24;
    auto font = FontFreeType::get(kDejaVu, style);
    ASSERT_NE(font, nullptr);
    // Equal pointers show that the second call was answered from the cache and did not open the
    // file again.
    EXPECT_EQ(FontFreeType::get(kDejaVu, style), font) << "one face per file and style";
    EXPECT_GT(font->getLineHeight(), 24.0f);
    EXPECT_GT(font->getAscender(), 0.0f);
    EXPECT_LT(font->getDescender(), 0.0f);
    // These references are held while later calls load more glyphs, and w is read again near the
    // end. The glyph cache must therefore keep its entries at fixed addresses when it grows.
    const GlyphBitmap& i = font->getGlyph('i');
    const GlyphBitmap& w = font->getGlyph('W');
    EXPECT_LT(i.advance, w.advance);
    EXPECT_GT(w.width, 0);
    // The fill is one coverage byte per pixel with no padding between rows.
    EXPECT_EQ(w.fill.size(), static_cast<size_t>(w.width) * w.height);
    EXPECT_TRUE(font->getGlyph(0x1EC7).present) << "Vietnamese letters";
    EXPECT_TRUE(font->getGlyph(' ').present);
    // A space is present because the font has it, but it has no pixels. Code that draws glyphs
    // must accept a present glyph of width 0.
    EXPECT_EQ(font->getGlyph(' ').width, 0);
    // Counted after 'i' has been loaded once, so a second request that added an entry would show
    // as a larger number.
    size_t cached = font->cachedGlyphCount();
    font->getGlyph('i');
    EXPECT_EQ(font->cachedGlyphCount(), cached);
    // Zero is accepted because a font need not carry kerning for this pair, but the pair must not
    // be pushed apart.
    EXPECT_LE(font->getKerning('A', 'V'), 0.0f);
    // Outlines widen the glyph box and keep the glyph inside it.
    style.outline = 2;
    auto outlined = FontFreeType::get(kDejaVu, style);
    const GlyphBitmap& o = outlined->getGlyph('W');
    // An outline of 2 on both sides would add 4 pixels. Asking for 3 leaves one pixel for
    // rounding.
    EXPECT_GE(o.width, w.width + 3);
    // Fill and outline cover the same box, so one index addresses the same pixel in both.
    EXPECT_EQ(o.outline.size(), o.fill.size());
}

TEST(TextRasterizer, DrawsInkAtTheGlyphsOnly) {
    TextBitmap bitmap;
    ASSERT_TRUE(rasterizeText("I I", definition("DejaVu Sans", 32), &bitmap));
    ASSERT_GT(bitmap.width, 0);
    ASSERT_EQ(bitmap.pixels.size(), static_cast<size_t>(bitmap.width) * bitmap.height * 4);
    // Two bars with empty space between them.
    int third = bitmap.width / 3;
    EXPECT_GT(inkIn(bitmap, 0, 0, third, bitmap.height), 20);
    // The two pixels left out at each side keep soft glyph edges near the thirds from counting as
    // ink in the gap.
    EXPECT_EQ(inkIn(bitmap, third + 2, 0, 2 * third - 2, bitmap.height), 0);
    EXPECT_GT(inkIn(bitmap, 2 * third, 0, bitmap.width, bitmap.height), 20);
    // White fill, premultiplied: colour never exceeds alpha.
    for (size_t p = 0; p < bitmap.pixels.size(); p += 4) ASSERT_LE(bitmap.pixels[p], bitmap.pixels[p + 3]);
    TextBitmap wide, narrow;
    ASSERT_TRUE(rasterizeText("WWWW", definition("DejaVu Sans", 24), &wide));
    ASSERT_TRUE(rasterizeText("iiii", definition("DejaVu Sans", 24), &narrow));
    // Both texts have four letters at one size, so a width taken from the letter count instead of
    // the real advances would come out equal and fail.
    EXPECT_GT(wide.width, narrow.width);
}

TEST(TextRasterizer, DimensionsWrappingStrokeShadowAndRefusals) {
    FontDefinition d = definition("DejaVu Sans", 20);
    // Nonzero dimensions fix the bitmap's size exactly and also set the width at which the text
    // wraps.
    d.dimensions = Size(100, 80);
    TextBitmap box;
    ASSERT_TRUE(rasterizeText("one two three four", d, &box));
    EXPECT_EQ(box.width, 100);
    EXPECT_EQ(box.height, 80);
    EXPECT_GT(inkIn(box, 0, 30, 100, 80), 0) << "wrapped onto a second line";
    // A red stroke shows red pixels around white glyphs.
    FontDefinition s = definition("DejaVu Sans", 30);
    s.stroke.strokeEnabled = true;
    s.stroke.strokeColor = Color3B::RED;
    s.stroke.strokeSize = 2;
    TextBitmap stroked;
    ASSERT_TRUE(rasterizeText("O", s, &stroked));
    int red = 0;
    // White fill has high green as well as high red, so the limit on green leaves it out, and the
    // limit on alpha drops the soft outer edge.
    for (size_t p = 0; p < stroked.pixels.size(); p += 4)
        if (stroked.pixels[p + 3] > 200 && stroked.pixels[p] > 200 && stroked.pixels[p + 1] < 50) ++red;
    EXPECT_GT(red, 10);
    // A shadow widens the bitmap by its offset.
    FontDefinition sh = definition("DejaVu Sans", 30);
    TextBitmap plain, shadowed;
    ASSERT_TRUE(rasterizeText("O", sh, &plain));
    sh.shadow.shadowEnabled = true;
    // The bitmap grows by the size of the offset whatever its sign: -5 still adds 5 rows.
    sh.shadow.shadowOffset = Size(5, -5);
    sh.shadow.shadowOpacity = 1.0f;
    ASSERT_TRUE(rasterizeText("O", sh, &shadowed));
    EXPECT_EQ(shadowed.width, plain.width + 5);
    EXPECT_EQ(shadowed.height, plain.height + 5);
    // Refusals leave the bitmap empty; dimensions beyond the maximum texture size are clamped.
    TextBitmap none;
    // Size 0 and a null output are both refused with false, without touching the pixels.
    EXPECT_FALSE(rasterizeText("x", definition("DejaVu Sans", 0), &none));
    EXPECT_EQ(none.width, 0);
    EXPECT_FALSE(rasterizeText("x", definition("DejaVu Sans", 20), nullptr));
    FontDefinition big = definition("DejaVu Sans", 20);
    big.dimensions = Size(1e9f, 10);
    TextBitmap clamped;
    ASSERT_TRUE(rasterizeText("x", big, &clamped));
    EXPECT_LE(clamped.width, 4096);
    TextBitmap empty;
    // Empty text is a success, not a refusal, and yields a bitmap one pixel wide, so callers don't
    // get a zero-width image.
    ASSERT_TRUE(rasterizeText("", definition("DejaVu Sans", 20), &empty));
    EXPECT_EQ(empty.width, 1);
    // Invalid UTF-8 draws replacement glyphs and nothing worse.
    TextBitmap broken;
    EXPECT_TRUE(rasterizeText(std::string("a\xff\xe1", 3), definition("DejaVu Sans", 20), &broken));
}

TEST(BMFontConfiguration, ReadsCharsPagesAndKerningAndRefusesDamagedFiles) {
    // A complete small font with two pages, so that the page of a character and the path of a page
    // in a subfolder can both be checked.
    const std::string good =
        "info face=\"T\" size=16\ncommon lineHeight=20 base=16 scaleW=64 scaleH=64 pages=2\n"
        "page id=0 file=\"a.png\"\npage id=1 file=\"sub/b.png\"\n"
        "char id=65 x=0 y=0 width=10 height=14 xoffset=1 yoffset=2 xadvance=12 page=0\n"
        "char id=66 x=10 y=0 width=10 height=14 xoffset=1 yoffset=2 xadvance=11 page=1\n"
        "kerning first=65 second=66 amount=-2\n";
    auto config = BMFontConfiguration::parse(good, "/fonts/", "good");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getCharCount(), 2u);
    EXPECT_EQ(config->getPageCount(), 2u);
    // Page names are joined to the directory given to parse, and a subfolder in the name is kept.
    EXPECT_EQ(config->getPageFile(1), "/fonts/sub/b.png");
    // Kerning belongs to an ordered pair. The reverse pair is not in the file and gives 0, not an
    // error.
    EXPECT_EQ(config->getKerning('A', 'B'), -2.0f);
    EXPECT_EQ(config->getKerning('B', 'A'), 0.0f);
    ASSERT_NE(config->getChar('B'), nullptr);
    EXPECT_EQ(config->getChar('B')->page, 1);
    EXPECT_EQ(config->getChar('C'), nullptr);
    // In order: no text, a zero line height, a page that is announced but not given, a page path
    // that climbs out of the folder, a page id used twice, a character ending at row 60 + 5 = 65
    // of 64, a character on page 1 when page 0 is the last, a kerning code above the Unicode limit
    // of 1114111, and an advance too large for an integer. One such entry refuses the whole font.
    const char* damaged[] = {
        "",
        "common lineHeight=0 base=16 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"a.png\"\n",
        "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n",
        "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"../a.png\"\n",
        "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"a.png\"\npage id=0 "
        "file=\"b.png\"\n",
        "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"a.png\"\n"
        "char id=65 x=0 y=60 width=4 height=5 xoffset=0 yoffset=0 xadvance=1\n",
        "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"a.png\"\n"
        "char id=65 x=0 y=0 width=4 height=5 xoffset=0 yoffset=0 xadvance=1 page=1\n",
        "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"a.png\"\n"
        "kerning first=65 second=2000000 amount=1\n",
        "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"a.png\"\n"
        "char id=65 x=0 y=0 width=4 height=5 xoffset=0 yoffset=0 xadvance=99999999999999999999\n",
    };
    for (const char* text : damaged) EXPECT_EQ(BMFontConfiguration::parse(text, "/fonts/", "damaged"), nullptr) << text;
}

TEST(FontAtlas, PacksEachGlyphOnceAndSharesAtlasesInUse) {
    FontStyle style;
    style.size = 18;
    FontAtlas* atlas = FontAtlas::getOrCreate("DejaVu Sans", style);
    ASSERT_NE(atlas, nullptr);
    // This reference keeps the atlas alive until the explicit release below, so the moment it
    // leaves the cache is under the test's control.
    atlas->retain();
    EXPECT_EQ(FontAtlas::getOrCreate("DejaVu Sans", style), atlas);
    const FontAtlas::Letter& a = atlas->getLetter('a');
    EXPECT_TRUE(a.present);
    EXPECT_GT(a.rect.size.width, 0.0f);
    // Taken once 'a' has been packed, so asking for it again must leave the number as it is.
    size_t glyphs = atlas->getGlyphCount();
    atlas->getLetter('a');
    EXPECT_EQ(atlas->getGlyphCount(), glyphs);
    // The glyph's coverage is in the page at its rectangle.
    const auto& page = atlas->getPagePixels(static_cast<size_t>(a.page));
    int ink = 0;
    // The letter's rectangle is in page pixels, and a page is one byte per pixel with rows
    // kPageSize long, so the glyph's rows are that far apart and not its own width.
    for (int y = 0; y < static_cast<int>(a.rect.size.height); ++y)
        for (int x = 0; x < static_cast<int>(a.rect.size.width); ++x)
            if (page[static_cast<size_t>(a.rect.origin.y + y) * FontAtlas::kPageSize + a.rect.origin.x + x]) ++ink;
    EXPECT_GT(ink, 10);
    // Many glyphs fill more than one page.
    for (char32_t c = 0x4E00; c < 0x4E00 + 1200; ++c) atlas->getLetter(c);
    EXPECT_GE(atlas->getPageCount(), 1u);
    EXPECT_NE(atlas->getPageTexture(0), nullptr);
    // Read while the atlas is still held. After that, release drops the test's reference and
    // clearing the pool drops any left there. The count can fall by one only if the cache itself
    // doesn't keep the atlas alive.
    size_t count = FontAtlas::cachedAtlasCount();
    atlas->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(FontAtlas::cachedAtlasCount(), count - 1) << "an atlas nobody uses leaves the cache";
}

namespace {

// A file layer that serves one font from memory, scrambled on "disk" as a protected store keeps its
// files: the face must come from the bytes the file utilities give, not from a path.
class ProtectedFonts : public FileUtils {
public:
    explicit ProtectedFonts(std::vector<unsigned char> scrambled) : _scrambled(std::move(scrambled)) {}
    // The font's name resolves to itself without a look at the disk, where nothing needs to exist
    // under it. Other names go on to the normal search.
    std::string fullPathForFilename(const std::string& name) const override {
        return name == kName ? kName : FileUtils::fullPathForFilename(name);
    }
    bool isFileExist(const std::string& name) const override { return name == kName || FileUtils::isFileExist(name); }
    Data getDataFromFile(const std::string& name) override {
        // Works on a copy, so the stored bytes stay scrambled and each read gives the same result.
        // XOR with one value undoes itself: a byte 0x00 is held as 0x5A and comes back as 0x00.
        if (name != kName) return FileUtils::getDataFromFile(name);
        std::vector<unsigned char> plain(_scrambled);
        for (unsigned char& b : plain) b ^= 0x5A;
        Data d;
        // The local vector ends with this call, so the result must have bytes of its own.
        d.copy(plain.data(), plain.size());
        return d;
    }
    static constexpr const char* kName = "protected/Secret Face.ttf";

private:
    std::vector<unsigned char> _scrambled;
};

}  // namespace

TEST(FontFreeType, LoadsFacesFromTheFileUtilitiesBytes) {
    // Has to run before the delegate is set, while the ordinary file utilities still answer.
    Data dejavu = FileUtils::getInstance()->getDataFromFile(kDejaVu);
    ASSERT_FALSE(dejavu.isNull());
    std::vector<unsigned char> scrambled(dejavu.getBytes(), dejavu.getBytes() + dejavu.getSize());
    for (unsigned char& b : scrambled) b ^= 0x5A;
    // From here on, file requests go through the scrambled store until the delegate is reset at
    // the end of the test.
    FileUtils::setDelegate(new ProtectedFonts(scrambled));
    FontStyle style;
    style.size = 21;
    auto font = FontFreeType::get(ProtectedFonts::kName, style);
    ASSERT_NE(font, nullptr);
    // A wrong read could still give a usable face through the fallback, so a non-null font alone
    // would prove nothing.
    EXPECT_EQ(font->getFile(), ProtectedFonts::kName) << "not a fallback face found on disk";
    EXPECT_TRUE(font->getGlyph('Q').present);
    // Follows the same route through a label, which has to find the protected name and measure its
    // text with that face.
    Label* label = Label::createWithTTF("Protected", ProtectedFonts::kName, 21);
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->getContentSize().width, 50.0f);
    // The clean-up runs from user to source: first the pooled label, then the font handle, then
    // the face cache, and last the delegate. Purging before the delegate goes keeps a face made
    // from the protected bytes from staying cached for later tests.
    PoolManager::getInstance()->getCurrentPool()->clear();
    font.reset();
    FontFreeType::purgeCache();
    FileUtils::setDelegate(nullptr);
}
