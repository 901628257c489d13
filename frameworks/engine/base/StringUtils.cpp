/*
 * Converts text between UTF-8 and UTF-16 by decoding one code point at a time and encoding it
 * again. The strict converters build a local result and hand it over only when the whole input has
 * passed, while the lossy one puts a replacement character where decoding broke and carries on.
 * Code points from U+10000 up take two UTF-16 units, a surrogate pair, and four UTF-8 bytes.
 */
#include "base/StringUtils.h"

#include <cstdint>

namespace engine {
namespace StringUtils {

bool UTF8ToUTF16(const char* utf8, size_t length, std::u16string& out) {
    if (!utf8 && length) return false;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    std::u16string result;
    // No sequence yields more UTF-16 units than it has bytes, so this reservation is enough for
    // the whole result.
    result.reserve(length);
    size_t i = 0;
    while (i < length) {
        const unsigned char lead = s[i];
        if (lead < 0x80) {
            result.push_back(static_cast<char16_t>(lead));
            ++i;
            continue;
        }
        size_t extra;
        uint32_t cp;
        uint32_t minimum;
        // The lead byte gives the number of continuation bytes and the top bits of the code point.
        // E2 82 AC starts with 0x02, becomes 0x82 after the second byte and 0x20AC after the
        // third.
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
            minimum = 0x10000;
        } else {
            return false;  // continuation byte or 0xF8..0xFF as a lead
        }
        // Written as a subtraction because i is below length here, so it cannot wrap. With extra =
        // 2, at least three bytes must be left.
        if (length - i <= extra) return false;  // truncated
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char c = s[i + k];
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // The minimum catches overlong forms: C0 80 decodes to 0, which is below 0x80 and should
        // have been one byte.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp >= 0x10000) {
            // Splits the 20 bits left after the subtraction: U+1F600 becomes 0xF600, giving 0xD83D
            // from the upper ten bits and 0xDE00 from the lower ten.
            cp -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            result.push_back(static_cast<char16_t>(cp));
        }
        i += extra + 1;
    }
    out.swap(result);
    return true;
}

bool UTF8ToUTF16(const std::string& utf8, std::u16string& out) { return UTF8ToUTF16(utf8.data(), utf8.size(), out); }

std::u16string UTF8ToUTF16Lossy(const char* utf8, size_t length) {
    std::u16string result;
    if (!utf8) return result;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    result.reserve(length);
    size_t i = 0;
    while (i < length) {
        const unsigned char lead = s[i];
        if (lead < 0x80) {
            result.push_back(static_cast<char16_t>(lead));
            ++i;
            continue;
        }
        size_t needed;
        uint32_t cp;
        // The range the second byte must be in: it rules out overlong forms, surrogates and
        // code points above U+10FFFF at the earliest byte.
        unsigned char low = 0x80, high = 0xBF;
        // C0 and C1 could only start overlong forms, so they fall to the last branch with stray
        // continuation bytes and F5 to FF.
        if (lead >= 0xC2 && lead <= 0xDF) {
            needed = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            needed = 2;
            cp = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            needed = 3;
            cp = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            result.push_back(u'\xFFFD');
            ++i;
            continue;
        }
        size_t next = i + 1;
        bool wellFormed = true;
        for (size_t k = 0; k < needed; ++k, ++next) {
            // E0 80 80 gives three replacement characters: 80 is below A0, so E0 ends alone, and
            // each 80 then counts as a stray byte.
            if (next >= length || s[next] < low || s[next] > high) {
                wellFormed = false;
                break;
            }
            cp = (cp << 6) | (s[next] & 0x3F);
            // Only the second byte has a narrowed range; later ones may be any continuation byte.
            low = 0x80;
            high = 0xBF;
        }
        // An ill-formed sequence ends before the byte that broke it; that byte starts what follows.
        i = next;
        if (!wellFormed) {
            result.push_back(u'\xFFFD');
        } else if (cp >= 0x10000) {
            cp -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            result.push_back(static_cast<char16_t>(cp));
        }
    }
    return result;
}

bool UTF16ToUTF8(const std::u16string& utf16, std::string& out) {
    std::string result;
    result.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        uint32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 >= utf16.size()) return false;
            const uint32_t low = utf16[i + 1];
            if (low < 0xDC00 || low > 0xDFFF) return false;
            // Reverses the split: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
            // step of i then skips the low surrogate, which would otherwise be rejected as
            // unpaired.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return false;
        }
        if (cp < 0x80) {
            result.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            result.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // Six bits go in each continuation byte and the rest in the lead: 0x20AC becomes E2 82
            // AC.
            result.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            result.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            result.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    // Reached only when all units were valid, which keeps the caller's string untouched on
    // failure.
    out.swap(result);
    return true;
}

}  // namespace StringUtils
}  // namespace engine
