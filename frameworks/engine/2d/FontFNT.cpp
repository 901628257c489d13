/*
 * Turns the text of a bitmap font description into lookup tables for characters and kerning, and
 * loads the page images. get resolves the path, returns a font that is still in use or else runs
 * parse and then loadPages, and caches the result only when both succeed. parse works line by
 * line: splitLine cuts a line into pairs and number checks the range of a value. The common line
 * must come before page and character lines, whose checks depend on its sizes. The first line
 * refused ends the parse with null. The cache is weak, so the callers own the font.
 */
#include "2d/FontFNT.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "2d/Director.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace engine {
namespace {

constexpr long kMaxCoordinate = 16384;
constexpr long kMaxPages = 64;
constexpr size_t kMaxChars = 1 << 20;

// The fonts in use: a font is read again once no label holds it.
std::map<std::string, std::weak_ptr<BMFontConfiguration>>& configCache() {
    static auto* cache = new std::map<std::string, std::weak_ptr<BMFontConfiguration>>();
    return *cache;
}

// One line: its tag and its key=value pairs (values may be quoted and hold spaces).
bool splitLine(const std::string& line, std::string* tag, std::map<std::string, std::string>* values) {
    size_t i = 0, n = line.size();
    auto skip = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skip();
    size_t start = i;
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    *tag = line.substr(start, i - start);
    // The line char id=65 letter="a b" gives the tag char, id as 65 and letter as a b. Each round
    // uses up at least one character, and a repeated key keeps its last value.
    while (true) {
        skip();
        if (i >= n) return true;
        size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        // A key without an equals sign right behind it is stored empty, which number refuses: x =
        // 5 with spaces does not set x to 5.
        if (i >= n || line[i] != '=') {
            (*values)[key] = "";
            continue;
        }
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t valueStart = i;
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        (*values)[key] = value;
    }
}

// Reads a decimal number between low and high, both included. A missing optional key gives 0
// without a range check; on failure the output is left as it was.
bool number(const std::map<std::string, std::string>& values, const char* key, long low, long high, long* out,
            bool required = true) {
    auto it = values.find(key);
    if (it == values.end()) {
        if (required) return false;
        *out = 0;
        return true;
    }
    const std::string& text = it->second;
    if (text.empty() || text.size() > 12) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so an older error would look
    // like a bad number.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    // The end test refuses trailing text, so 12px and 1.5 both fail.
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    *out = v;
    return true;
}

// A page file names an image beside the font: relative, and never out of its folder.
bool safePageName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    // Only a whole part equal to two dots is refused: sub/a.png and a..b.png pass, ../a.png and
    // sub/../a.png do not.
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part == "..") return false;
    return true;
}

}  // namespace

std::shared_ptr<BMFontConfiguration> BMFontConfiguration::parse(const std::string& text, const std::string& pageDir,
                                                                const std::string& name) {
    auto config = std::shared_ptr<BMFontConfiguration>(new BMFontConfiguration());
    std::stringstream lines(text);
    std::string line;
    int lineNo = 0;
    // Stays -1 until a common line is read; the page, char and final checks use it to tell.
    long pages = -1;
    auto fail = [&](const char* why) {
        log("BMFont: %s: line %d: %s; the font is not used", name.c_str(), lineNo, why);
        return nullptr;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        std::string tag;
        std::map<std::string, std::string> v;
        if (!splitLine(line, &tag, &v)) return fail("an unclosed quote");
        if (tag.empty()) continue;
        long a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, p = 0;
        if (tag == "info") {
            if (!number(v, "size", -4096, 4096, &a)) return fail("no font size");
            config->_fontSize = static_cast<float>(a < 0 ? -a : a);
        } else if (tag == "common") {
            if (!number(v, "lineHeight", 1, kMaxCoordinate, &a) || !number(v, "base", 0, kMaxCoordinate, &b) ||
                !number(v, "scaleW", 1, kMaxCoordinate, &c) || !number(v, "scaleH", 1, kMaxCoordinate, &d) ||
                !number(v, "pages", 1, kMaxPages, &pages))
                return fail("a bad common line");
            config->_lineHeight = static_cast<float>(a);
            config->_base = static_cast<float>(b);
            config->_scaleW = static_cast<int>(c);
            config->_scaleH = static_cast<int>(d);
            // An empty name marks a page not yet given. The duplicate test and the check after the
            // loop rely on this, and safePageName refuses empty names.
            config->_pageFiles.assign(static_cast<size_t>(pages), "");
        } else if (tag == "page") {
            if (pages < 0) return fail("a page before the common line");
            if (!number(v, "id", 0, pages - 1, &a)) return fail("a page id out of range");
            auto file = v.find("file");
            if (file == v.end() || !safePageName(file->second)) return fail("a bad page file name");
            if (!config->_pageFiles[static_cast<size_t>(a)].empty()) return fail("a page given twice");
            // The two are simply joined, so pageDir must be empty or end in a slash, as get passes
            // it.
            config->_pageFiles[static_cast<size_t>(a)] = pageDir + file->second;
        } else if (tag == "char") {
            if (pages < 0) return fail("a character before the common line");
            // x and y must be read first, as they limit width and height: with scaleW 256 and x
            // 250 the width may be at most 6. A missing page means page 0.
            if (!number(v, "id", 0, 0x10FFFF, &a) || !number(v, "x", 0, config->_scaleW, &b) ||
                !number(v, "y", 0, config->_scaleH, &c) || !number(v, "width", 0, config->_scaleW - b, &d) ||
                !number(v, "height", 0, config->_scaleH - c, &e) ||
                !number(v, "xoffset", -kMaxCoordinate, kMaxCoordinate, &f) ||
                !number(v, "yoffset", -kMaxCoordinate, kMaxCoordinate, &g) ||
                !number(v, "page", 0, pages - 1, &p, false))
                return fail("a character out of range");
            long advance = 0;
            if (!number(v, "xadvance", -kMaxCoordinate, kMaxCoordinate, &advance)) return fail("a bad advance");
            if (config->_chars.size() >= kMaxChars) return fail("too many characters");
            Char ch;
            ch.rect = Rect(static_cast<float>(b), static_cast<float>(c), static_cast<float>(d), static_cast<float>(e));
            ch.xOffset = static_cast<float>(f);
            ch.yOffset = static_cast<float>(g);
            ch.xAdvance = static_cast<float>(advance);
            ch.page = static_cast<int>(p);
            config->_chars[static_cast<char32_t>(a)] = ch;
        } else if (tag == "kerning") {
            if (!number(v, "first", 0, 0x10FFFF, &a) || !number(v, "second", 0, 0x10FFFF, &b) ||
                !number(v, "amount", -kMaxCoordinate, kMaxCoordinate, &c))
                return fail("a kerning pair out of range");
            // The first code point fills the upper 32 bits: 65 and 86 give 0x4100000056, while 86
            // and 65 give another key. getKerning builds its key the same way.
            config->_kerning[(static_cast<uint64_t>(a) << 32) | static_cast<uint64_t>(b)] = static_cast<float>(c);
        }
        // chars / kernings counts and unknown tags carry nothing needed.
    }
    if (pages < 0) return fail("no common line");
    for (const std::string& page : config->_pageFiles)
        if (page.empty()) return fail("a page without a file");
    // Without an info line, or with size 0, the line height stands in, which is at least 1.
    if (config->_fontSize <= 0.0f) config->_fontSize = config->_lineHeight;
    return config;
}

std::shared_ptr<BMFontConfiguration> BMFontConfiguration::get(const std::string& fntFile) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fntFile.empty() ? "" : fu->fullPathForFilename(fntFile);
    if (full.empty() || !fu->isFileExist(full)) {
        log("BMFont: %s not found", fntFile.c_str());
        return nullptr;
    }
    auto& cache = configCache();
    auto it = cache.find(full);
    if (it != cache.end()) {
        if (auto config = it->second.lock()) return config;
        cache.erase(it);
    }
    std::string text = fu->getStringFromFile(full);
    // fonts/a.fnt gives fonts/ with its slash; in a path without one, npos + 1 wraps to 0 and the
    // folder is empty.
    std::string dir = full.substr(0, full.find_last_of('/') + 1);
    auto config = parse(text, dir, fntFile);
    // A failure is not cached, so the next call tries again. Pages retained before the failure are
    // released by the destructor.
    if (!config || !config->loadPages()) return nullptr;
    cache[full] = config;
    return config;
}

// Fonts in use stay valid, but a later get reads the file anew and makes a second configuration
// beside them.
void BMFontConfiguration::purgeCache() { configCache().clear(); }

BMFontConfiguration::~BMFontConfiguration() {
    for (Texture2D* t : _pages)
        if (t) t->release();
}

bool BMFontConfiguration::loadPages() {
    for (const std::string& file : _pageFiles) {
        Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
        if (!texture) {
            log("BMFont: page %s cannot be loaded", file.c_str());
            return false;
        }
        texture->retain();
        // Added before the check below, so that the destructor releases it on failure and its
        // index equals the page number.
        _pages.push_back(texture);
        // Characters must lie inside the image they name.
        for (auto& kv : _chars) {
            if (kv.second.page != static_cast<int>(_pages.size() - 1)) continue;
            const Rect& r = kv.second.rect;
            // parse compared the rectangles with the declared scaleW and scaleH only; the real
            // image may be smaller.
            if (r.getMaxX() > texture->getPixelsWide() || r.getMaxY() > texture->getPixelsHigh()) {
                log("BMFont: character %u lies outside page %s", static_cast<unsigned>(kv.first), file.c_str());
                return false;
            }
        }
    }
    return true;
}

const BMFontConfiguration::Char* BMFontConfiguration::getChar(char32_t id) const {
    auto it = _chars.find(id);
    return it == _chars.end() ? nullptr : &it->second;
}

float BMFontConfiguration::getKerning(char32_t first, char32_t second) const {
    auto it = _kerning.find((static_cast<uint64_t>(first) << 32) | static_cast<uint64_t>(second));
    return it == _kerning.end() ? 0.0f : it->second;
}

// Null too for a font made by parse alone, which has page names but no textures.
Texture2D* BMFontConfiguration::getPageTexture(size_t page) const {
    return page < _pages.size() ? _pages[page] : nullptr;
}

}  // namespace engine
