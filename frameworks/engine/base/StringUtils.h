#pragma once
// Text helpers of the engine: UTF-8 inside the program, UTF-16 only where another
// interface wants it.
#include <string>

namespace engine {
namespace StringUtils {

// Strict UTF-8 to UTF-16. Rejects truncated or overlong sequences, encoded surrogates and
// code points above U+10FFFF; on failure `out` is left unchanged. Embedded NULs are kept.
bool UTF8ToUTF16(const std::string& utf8, std::u16string& out);
bool UTF8ToUTF16(const char* utf8, size_t length, std::u16string& out);

// UTF-8 to UTF-16 that never fails: each ill-formed sequence (its longest start that could still
// have been well formed, or one stray byte) becomes one U+FFFD, as web pages decode text.
std::u16string UTF8ToUTF16Lossy(const char* utf8, size_t length);

// UTF-16 to UTF-8. Rejects unpaired surrogates; on failure `out` is left unchanged.
bool UTF16ToUTF8(const std::u16string& utf16, std::string& out);

}  // namespace StringUtils
}  // namespace engine
