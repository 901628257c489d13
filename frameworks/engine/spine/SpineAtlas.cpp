/*
 * Reads atlas text line by line into pages and regions and answers lookups by name. A page line
 * opens a page, and the region lines after it lie on that page, so their order matters. parse
 * checks each entry while it is still a local object and adds it to the atlas once it is whole;
 * the first bad line drops the atlas and reports that line. Regions point at pages by raw pointer,
 * which stays valid because the atlas holds each page in its own allocation.
 */
#include "spine/SpineAtlas.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "base/Ref.h"

namespace spine {

namespace {

// Bounds each whole number read here to -16384..16384, so x + width is at most 32768 and cannot
// overflow an int.
constexpr int kMaxPageSide = 16384;

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The whole text must be the number: "16384" passes, while "16385" and "12px" fail. On failure
// *out keeps its old value.
bool readInt(const std::string& text, int* out) {
    if (text.empty() || text.size() > 10) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < -kMaxPageSide || v > kMaxPageSide) return false;
    *out = static_cast<int>(v);
    return true;
}

bool readFloat(const std::string& text, float* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    // strtof also accepts "inf" and "nan" and turns an overflow into infinity, hence the finite
    // test.
    if (*end != '\0' || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// "a,b" as two numbers.
template <typename T, typename Read>
bool readPair(const std::string& text, T* a, T* b, Read read) {
    // Splits at the first comma, so "3,4,5" fails on the leftover "4,5" and "3," fails on the
    // empty half. *a may already be written when *b fails.
    size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    return read(text.substr(0, comma), a) && read(text.substr(comma + 1), b);
}

}  // namespace

spAtlas::~spAtlas() {
    for (auto& page : pages)
        if (page->texture) page->texture->release();
}

const spAtlasRegion* spAtlas::findRegion(const std::string& name) const {
    for (const auto& r : regions)
        if (r->name == name) return r.get();
    return nullptr;
}

std::unique_ptr<spAtlas> spAtlas::parse(const std::string& text, std::string* error) {
    auto atlas = std::make_unique<spAtlas>();
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
        return nullptr;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> w = words(line);
        // Blank and '#' lines are skipped after being counted, so error messages keep the text's
        // own numbering.
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] == "page") {
            if (w.size() < 4) return fail("a page needs an image and a size");
            auto page = std::make_unique<spAtlasPage>();
            page->name = w[1];
            if (!readInt(w[2], &page->width) || !readInt(w[3], &page->height) || page->width <= 0 || page->height <= 0)
                return fail("the page size is not two positive whole numbers");
            for (size_t i = 4; i < w.size(); ++i) {
                if (w[i] == "filter=linear")
                    page->linear = true;
                else if (w[i] == "filter=nearest")
                    page->linear = false;
                else if (w[i] == "premultiplied")
                    page->premultiplied = true;
                else
                    return fail("unknown page option '" + w[i] + "'");
            }
            atlas->pages.push_back(std::move(page));
        } else if (w[0] == "region") {
            if (atlas->pages.empty()) return fail("a region before any page");
            if (w.size() < 6) return fail("a region needs a name, a place and a size");
            const spAtlasPage* page = atlas->pages.back().get();
            auto region = std::make_unique<spAtlasRegion>();
            region->name = w[1];
            region->page = page;
            if (!readInt(w[2], &region->x) || !readInt(w[3], &region->y) || !readInt(w[4], &region->width) ||
                !readInt(w[5], &region->height))
                return fail("the region's place and size are not whole numbers");
            // Tests the rectangle as stored, before any turning back: x = 100 with width 30 ends
            // at 130 and is refused on a page 128 wide.
            if (region->x < 0 || region->y < 0 || region->width <= 0 || region->height <= 0 ||
                region->x + region->width > page->width || region->y + region->height > page->height)
                return fail("region '" + region->name + "' does not lie on its page");
            // Names must be unique across all pages, since findRegion takes a name alone. The new
            // region is not in the list yet, so it cannot match itself.
            if (atlas->findRegion(region->name)) return fail("region '" + region->name + "' is named twice");
            bool origSet = false;
            for (size_t i = 6; i < w.size(); ++i) {
                const std::string& opt = w[i];
                if (opt == "rotate") {
                    region->rotate = true;
                } else if (opt.rfind("offset=", 0) == 0) {
                    if (!readPair(opt.substr(7), &region->offsetX, &region->offsetY, readFloat))
                        return fail("offset is not two numbers");
                } else if (opt.rfind("orig=", 0) == 0) {
                    if (!readPair(opt.substr(5), &region->originalWidth, &region->originalHeight, readInt) ||
                        region->originalWidth <= 0 || region->originalHeight <= 0)
                        return fail("orig is not two positive whole numbers");
                    origSet = true;
                } else {
                    return fail("unknown region option '" + opt + "'");
                }
            }
            // Waits until all options are read, because "rotate" may come last and swaps the
            // picture's sides: a stored 40 by 20 rotated region gets an original size of 20 by 40.
            if (!origSet) {
                region->originalWidth = region->pictureWidth();
                region->originalHeight = region->pictureHeight();
            }
            // Pixel edges become fractions of the page: x = 64 and width = 32 on a page 128 wide
            // give u = 0.5 and u2 = 0.75.
            region->u = static_cast<float>(region->x) / page->width;
            region->v = static_cast<float>(region->y) / page->height;
            region->u2 = static_cast<float>(region->x + region->width) / page->width;
            region->v2 = static_cast<float>(region->y + region->height) / page->height;
            atlas->regions.push_back(std::move(region));
        } else {
            return fail("unknown entry '" + w[0] + "'");
        }
    }
    if (atlas->pages.empty()) return fail("no page");
    return atlas;
}

}  // namespace spine
