#pragma once
#include <sys/types.h>

namespace engine {

// Compressed buffers (zlib).
class ZipUtils {
public:
    // The most inflateMemory gives (a small hostile stream must not fill the memory).
    static constexpr ssize_t kMaxInflatedLength = 256L * 1024 * 1024;

    // Whether the buffer starts like a gzip stream.
    static bool isGZipBuffer(const unsigned char* buffer, ssize_t len);
    // Inflates a gzip or zlib stream into a malloc'd buffer (*out, the caller frees it) and gives its
    // length; 0 (and *out null) when the data does not inflate, or would inflate past maxLength.
    static ssize_t inflateMemory(const unsigned char* in, ssize_t inLength, unsigned char** out);
    static ssize_t inflateMemoryWithLimit(const unsigned char* in, ssize_t inLength, unsigned char** out,
                                          ssize_t maxLength);

    // As inflateMemoryWithLimit, telling why nothing came: a stream of nothing is OK with length 0
    // (and *out null); one that would pass maxLength is TOO_LARGE; any other failure is BROKEN.
    enum class InflateResult { OK, TOO_LARGE, BROKEN };
    static InflateResult inflateMemoryChecked(const unsigned char* in, ssize_t inLength, unsigned char** out,
                                              ssize_t* outLength, ssize_t maxLength = kMaxInflatedLength);
};

}  // namespace engine
