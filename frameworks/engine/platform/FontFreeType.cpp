/*
 * Turns a font name or file plus a style into a FreeType face, and characters into 8-bit coverage
 * bitmaps with their metrics. FontFreeType::get resolves the name to a file, then finds the face
 * in a shared cache or has init open it; getGlyph renders a character on first use and keeps it in
 * the object. When something is missing, DejaVu Sans steps in, for the whole face or for one
 * glyph. File bytes, resolved names and faces are shared by the process under one recursive mutex,
 * which must be held when openFace and fileBytes run.
 */
#include "platform/FontFreeType.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {
namespace {

constexpr const char* kFallbackFamily = "DejaVu Sans";
// Used when fontconfig doesn't answer with DejaVuSans.ttf itself.
constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// A soft limit: at 64 faces get removes those used by no one else, so the cache grows beyond it
// while more are in use.
constexpr size_t kFaceCacheLimit = 64;

// The library outlives every face: each face holds it.
struct Library {
    // Stays null when FreeType can't start; openFace tests this and then opens nothing.
    FT_Library lib = nullptr;
    Library() {
        if (FT_Init_FreeType(&lib) != 0) {
            lib = nullptr;
            log("FontFreeType: FreeType cannot be started");
        }
    }
    ~Library() {
        if (lib) FT_Done_FreeType(lib);
    }
};

using Bytes = std::vector<uint8_t>;

// The mutex is recursive because get calls resolveFontFile, and getGlyph calls itself, with the
// lock already taken.
struct Shared {
    std::recursive_mutex mutex;
    std::shared_ptr<Library> library = std::make_shared<Library>();
    // One copy of a font file serves all its sizes and styles.
    std::map<std::string, std::shared_ptr<const Bytes>> files;   // resolved path -> bytes
    std::map<std::string, std::string> resolved;                 // name -> path
    // The key is the file followed by the style, as in "/f/A.ttf|24.000|2|0|1" for size 24,
    // outline 2, not bold, italic.
    std::map<std::string, std::shared_ptr<FontFreeType>> faces;  // key -> face
};

Shared& shared() {
    static Shared* s = new Shared();  // never destroyed: faces may outlive static destruction
    return *s;
}

std::string lowerExtension(const std::string& name) {
    size_t dot = name.find_last_of('.');
    // A dot in a folder name is no extension: for "fonts/v1.2/Arial" a '/' follows the last dot,
    // so the result is empty. "Arial.TTF" gives "ttf".
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return "";
    std::string ext = name.substr(dot + 1);
    // tolower is undefined for negative values, which a plain char may hold for non-ASCII bytes,
    // hence the cast.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::string fontconfigMatch(const std::string& family) {
    // Initialised once, on the first call; a failure is remembered and makes later calls return an
    // empty string.
    static bool ready = FcInit() == FcTrue;
    if (!ready || family.empty()) return "";
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return "";
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects a pattern that has been through both substitutions: the first applies
    // the configured aliases, the second fills in defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // This finds the nearest font, not an exact one: an unknown family usually still yields some
    // file.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

std::string fallbackFile() {
    static const std::string file = [] {
        std::string f = fontconfigMatch(kFallbackFamily);
        // If DejaVu Sans isn't installed, fontconfig offers some other font, so the file name is
        // checked before the answer is accepted.
        if (f.find("DejaVuSans.ttf") != std::string::npos) return f;
        return std::string(kFallbackFile);
    }();
    return file;
}

std::shared_ptr<const Bytes> fileBytes(const std::string& path) {
    Shared& s = shared();
    auto it = s.files.find(path);
    if (it != s.files.end()) return it->second;
    Data data = FileUtils::getInstance()->getDataFromFile(path);
    // A failed read isn't stored, so the next request tries the file again.
    if (data.isNull()) return nullptr;
    auto bytes = std::make_shared<Bytes>(data.getBytes(), data.getBytes() + data.getSize());
    s.files[path] = bytes;
    return bytes;
}

}  // namespace

// Owns a FreeType face and its stroker. Members are destroyed after the destructor body, so the
// bytes and the library are still there when FreeType releases the face.
struct FontFreeType::Face {
    std::shared_ptr<Library> library;
    std::shared_ptr<const Bytes> bytes;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    ~Face() {
        if (stroker) FT_Stroker_Done(stroker);
        if (face) FT_Done_Face(face);
    }
};

namespace {

std::unique_ptr<FontFreeType::Face> openFace(const std::string& path, const FontStyle& style) {
    Shared& s = shared();
    // A face that gets past this point is held by a unique_ptr, so the early returns below release
    // what was already created.
    if (!s.library->lib) return nullptr;
    auto bytes = fileBytes(path);
    if (!bytes || bytes->empty()) {
        log("FontFreeType: cannot read the font %s", path.c_str());
        return nullptr;
    }
    auto face = std::make_unique<FontFreeType::Face>();
    face->library = s.library;
    face->bytes = bytes;
    // FreeType doesn't copy the buffer but reads from it as long as the face lives, which is why
    // Face holds bytes. Index 0 takes the first font of a collection.
    if (FT_New_Memory_Face(s.library->lib, bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &face->face) != 0) {
        face->face = nullptr;
        log("FontFreeType: %s is not a font FreeType can read", path.c_str());
        return nullptr;
    }
    // A font without a Unicode table, such as some symbol fonts, uses its first table, so that its
    // characters can still be looked up.
    if (FT_Select_Charmap(face->face, FT_ENCODING_UNICODE) != 0 && face->face->num_charmaps > 0)
        FT_Set_Charmap(face->face, face->face->charmaps[0]);
    // Sizes are in 1/64 point, and at 72 dpi a point is a pixel: size 20.5 becomes 1312, which is
    // 20.5 pixels. The width of 0 means the same as the height.
    if (FT_Set_Char_Size(face->face, 0, static_cast<FT_F26Dot6>(std::lround(style.size * 64.0f)), 72, 72) != 0) {
        log("FontFreeType: %s has no size %g", path.c_str(), static_cast<double>(style.size));
        return nullptr;
    }
    if (style.outline > 0) {
        if (FT_Stroker_New(s.library->lib, &face->stroker) != 0) return nullptr;
        // The radius is in 1/64 pixel: an outline of 2 gives 128, two pixels on each side of the
        // contour.
        FT_Stroker_Set(face->stroker, static_cast<FT_Fixed>(style.outline) * 64, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
    }
    return face;
}

// Copies a rendered glyph's coverage into a box at (dx, dy) from the box's top-left.
void blit(const FT_Bitmap& bm, std::vector<uint8_t>* box, int boxW, int boxH, int dx, int dy) {
    for (unsigned int row = 0; row < bm.rows; ++row) {
        int y = dy + static_cast<int>(row);
        // Pixels outside the box are skipped, so a glyph reaching over its edge is clipped and
        // doesn't write out of bounds.
        if (y < 0 || y >= boxH) continue;
        // The cast keeps the product signed: row is unsigned, while pitch may be negative.
        const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        for (unsigned int col = 0; col < bm.width; ++col) {
            int x = dx + static_cast<int>(col);
            if (x < 0 || x >= boxW) continue;
            // In a mono bitmap the leftmost pixel is the highest bit: column 10 is bit 5 of byte
            // 1. The bit is widened to 0 or 255 to match grey coverage.
            uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[col >> 3] >> (7 - (col & 7))) & 1) * 255 : src[col];
            uint8_t& d = (*box)[static_cast<size_t>(y) * boxW + x];
            d = std::max(d, v);
        }
    }
}

}  // namespace

bool FontFreeType::isFontFileName(const std::string& name) {
    std::string ext = lowerExtension(name);
    return ext == "ttf" || ext == "otf" || ext == "ttc" || ext == "pfb" || ext == "woff";
}

// Tries the file through the search paths, then fontconfig with the family name, then the
// fallback, so the result is never empty. A plain family name goes straight to fontconfig.
std::string FontFreeType::resolveFontFile(const std::string& fontNameOrFile) {
    Shared& s = shared();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    auto it = s.resolved.find(fontNameOrFile);
    if (it != s.resolved.end()) return it->second;
    std::string file;
    std::string family = fontNameOrFile;
    // Stays true for a family name, so its answer is stored even when it came from a substitute.
    bool found = true;
    if (isFontFileName(fontNameOrFile)) {
        FileUtils* fu = FileUtils::getInstance();
        std::string full = fu->fullPathForFilename(fontNameOrFile);
        if (!full.empty() && fu->isFileExist(full)) file = full;
        found = !file.empty();
        // A missing file falls back to its family name ("fonts/Marker Felt.ttf" -> "Marker Felt").
        size_t slash = family.find_last_of('/');
        if (slash != std::string::npos) family = family.substr(slash + 1);
        family = family.substr(0, family.find_last_of('.'));
    }
    if (file.empty()) file = fontconfigMatch(family);
    if (file.empty()) file = fallbackFile();
    // A font file not found now may be found once the search paths change: only answers stay.
    if (found) s.resolved[fontNameOrFile] = file;
    return file;
}

std::shared_ptr<FontFreeType> FontFreeType::get(const std::string& fontNameOrFile, const FontStyle& requested) {
    FontStyle style = requested;
    // Written as a negation so that NaN, for which each comparison is false, is refused too.
    if (!(style.size > 0.0f) || !std::isfinite(style.size)) {
        log("FontFreeType: font size %g refused", static_cast<double>(style.size));
        return nullptr;
    }
    if (style.size > kMaxFontSize) {
        log("FontFreeType: font size %g clamped to %g", static_cast<double>(style.size),
            static_cast<double>(kMaxFontSize));
        style.size = kMaxFontSize;
    }
    // Done before the key is built, so requests that clamp to the same style share one face.
    style.outline = std::max(0, std::min(style.outline, static_cast<int>(kMaxFontSize / 4)));
    Shared& s = shared();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    std::string file = resolveFontFile(fontNameOrFile);
    char key[96];
    // Three decimals are kept, so sizes that print alike share a face. As the key starts with the
    // resolved file, two names for one file share it as well.
    snprintf(key, sizeof key, "|%.3f|%d|%d|%d", static_cast<double>(style.size), style.outline, style.bold ? 1 : 0,
             style.italics ? 1 : 0);
    std::string cacheKey = file + key;
    auto it = s.faces.find(cacheKey);
    if (it != s.faces.end()) return it->second;
    std::shared_ptr<FontFreeType> font(new FontFreeType());
    if (!font->init(file, style)) {
        // A file that is no font: the fallback face, so the text still shows.
        std::string fallback = fallbackFile();
        // The fallback is stored under the key of the requested file, so the unreadable file isn't
        // opened again while the entry lasts. A null result isn't stored.
        if (file == fallback || !font->init(fallback, style)) return nullptr;
    }
    if (s.faces.size() >= kFaceCacheLimit) {
        for (auto f = s.faces.begin(); f != s.faces.end();) {
            // A count of 1 means only the cache holds the face, so no caller loses it.
            if (f->second.use_count() == 1)
                f = s.faces.erase(f);
            else
                ++f;
        }
    }
    s.faces[cacheKey] = font;
    return font;
}

// Faces already handed out keep working, since they hold their own bytes and library. A later get
// for the same font makes a new object, and names are resolved afresh, which matters after a
// change of the search paths.
void FontFreeType::purgeCache() {
    Shared& s = shared();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.faces.clear();
    s.files.clear();
    s.resolved.clear();
}

size_t FontFreeType::cachedFaceCount() {
    Shared& s = shared();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.faces.size();
}

FontFreeType::~FontFreeType() = default;

bool FontFreeType::init(const std::string& file, const FontStyle& style) {
    _style = style;
    _face = openFace(file, style);
    if (!_face) return false;
    // Set only on success; getGlyph compares it with the fallback file to avoid opening the same
    // font a second time.
    _file = file;
    const FT_Size_Metrics& m = _face->face->size->metrics;
    // Metrics come in 1/64 pixel. The descender is normally negative, so an ascender of 18.5 and a
    // descender of -4.5 give 23 when the font states no line height.
    _ascender = static_cast<float>(m.ascender) / 64.0f;
    _descender = static_cast<float>(m.descender) / 64.0f;
    _lineHeight = static_cast<float>(m.height) / 64.0f;
    if (_lineHeight <= 0.0f) _lineHeight = _ascender - _descender;
    if (_lineHeight <= 0.0f) _lineHeight = style.size;
    return true;
}

// Writes *out only when each step has succeeded, so getGlyph can pass the same object on to the
// fallback face after a failure.
bool FontFreeType::renderGlyph(Face* face, unsigned int index, GlyphBitmap* out) {
    FT_Face f = face->face;
    // Embedded bitmaps are skipped because emboldening, slanting and stroking need an outline.
    if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = f->glyph;
    float advance = static_cast<float>(slot->advance.x) / 64.0f;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (_style.bold) {
            // A 24th of the size, at least one pixel: size 48 gives 2 pixels (128 units), size 12
            // gives 1. The advance grows by the same amount so that the thicker letters don't
            // touch.
            FT_Pos strength = static_cast<FT_Pos>(std::max(1.0f, _style.size / 24.0f) * 64.0f);
            FT_Outline_Embolden(&slot->outline, strength);
            advance += static_cast<float>(strength) / 64.0f;
        }
        if (_style.italics) {
            // A 16.16 matrix that adds 0x3400/0x10000, about 0.2, of y to x. A point 20 pixels
            // above the baseline moves about 4 pixels right, while the baseline stays.
            FT_Matrix shear = {0x10000, 0x3400, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) != 0) return false;
    FT_Glyph fillGlyph = nullptr;
    FT_Glyph strokeGlyph = nullptr;
    // The conversion to a bitmap replaces the glyph it is given, so fill and stroke each work on a
    // copy and the outline remains for the stroker.
    bool ok =
        FT_Glyph_Copy(glyph, &fillGlyph) == 0 && FT_Glyph_To_Bitmap(&fillGlyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
    if (ok && face->stroker && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The 0 selects the outer border. Rendered, it is the whole letter grown by the radius,
        // not a hollow ring.
        ok = FT_Glyph_Copy(glyph, &strokeGlyph) == 0 && FT_Glyph_StrokeBorder(&strokeGlyph, face->stroker, 0, 1) == 0 &&
             FT_Glyph_To_Bitmap(&strokeGlyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
    }
    if (ok) {
        auto* fill = reinterpret_cast<FT_BitmapGlyph>(fillGlyph);
        auto* stroke = reinterpret_cast<FT_BitmapGlyph>(strokeGlyph);
        // The stroke reaches further than the fill, so it sets the box, and both layers get the
        // same size and origin.
        const FT_BitmapGlyph box = stroke ? stroke : fill;
        out->present = true;
        out->advance = advance;
        out->left = box->left;
        out->top = box->top;
        out->width = static_cast<int>(box->bitmap.width);
        out->height = static_cast<int>(box->bitmap.rows);
        size_t n = static_cast<size_t>(out->width) * out->height;
        out->fill.assign(n, 0);
        // Moves the fill to its place in the box. With the fill at left 1, top 20 and the stroke
        // at left -1, top 22, it lands 2 right and 2 down. Without a stroke both offsets are 0.
        blit(fill->bitmap, &out->fill, out->width, out->height, fill->left - box->left, box->top - fill->top);
        if (stroke) {
            out->outline.assign(n, 0);
            blit(stroke->bitmap, &out->outline, out->width, out->height, 0, 0);
            // The stroke covers the glyph too: the outline shows wherever the fill does not cover.
            for (size_t i = 0; i < n; ++i) out->outline[i] = std::max(out->outline[i], out->fill[i]);
        }
    }
    // Reached after failure too, so partly made glyphs are freed as well.
    if (strokeGlyph) FT_Done_Glyph(strokeGlyph);
    if (fillGlyph) FT_Done_Glyph(fillGlyph);
    FT_Done_Glyph(glyph);
    return ok;
}

// Tries the own face, then the fallback face, then the replacement character U+FFFD, and stores
// whatever comes out under the requested code point.
const GlyphBitmap& FontFreeType::getGlyph(char32_t codePoint) {
    auto it = _glyphs.find(codePoint);
    if (it != _glyphs.end()) return it->second;
    std::lock_guard<std::recursive_mutex> lock(shared().mutex);
    GlyphBitmap glyph;
    unsigned int index = FT_Get_Char_Index(_face->face, codePoint);
    bool done = false;
    // Index 0 is the font's missing-glyph box, so it counts as not found.
    if (index != 0) done = renderGlyph(_face.get(), index, &glyph);
    if (!done && codePoint > 0x20) {
        // Glyphs the face lacks (Vietnamese letters in a Latin-only face...) come from DejaVu Sans.
        if (!_fallback && _file != fallbackFile()) _fallback = openFace(fallbackFile(), _style);
        if (_fallback) {
            unsigned int fallbackIndex = FT_Get_Char_Index(_fallback->face, codePoint);
            if (fallbackIndex != 0) done = renderGlyph(_fallback.get(), fallbackIndex, &glyph);
        }
        // The test for 0xFFFD ends the recursion when even that character is missing.
        if (!done && codePoint != 0xFFFD) {
            glyph = getGlyph(0xFFFD);
            done = glyph.present;
        }
    }
    if (!done) {
        glyph = GlyphBitmap();
        // A space without a glyph still moves the pen, by 6 pixels at size 24. Other characters
        // that can't be drawn take no room and aren't marked present.
        glyph.advance = codePoint == ' ' ? _style.size / 4.0f : 0.0f;
        glyph.present = codePoint == ' ';
    }
    // Failures are stored too, so the search isn't repeated each time the character appears.
    return _glyphs.emplace(codePoint, std::move(glyph)).first->second;
}

// Returns the adjustment in pixels, usually negative. Only the main face is asked, so a pair with
// a character it lacks gives 0 even if the fallback draws it.
float FontFreeType::getKerning(char32_t left, char32_t right) {
    FT_Face f = _face->face;
    if (!FT_HAS_KERNING(f)) return 0.0f;
    unsigned int l = FT_Get_Char_Index(f, left);
    unsigned int r = FT_Get_Char_Index(f, right);
    if (l == 0 || r == 0) return 0.0f;
    FT_Vector delta;
    // Unfitted values keep their fraction: -48 units give -0.75 pixels and not a whole step.
    if (FT_Get_Kerning(f, l, r, FT_KERNING_UNFITTED, &delta) != 0) return 0.0f;
    return static_cast<float>(delta.x) / 64.0f;
}

}  // namespace engine
