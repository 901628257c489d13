#include "network/ZipUtils.h"

#include <zlib.h>

#include <cstdlib>

#include "base/Log.h"

namespace engine {

bool ZipUtils::isGZipBuffer(const unsigned char* buffer, ssize_t len) {
    return buffer && len >= 2 && buffer[0] == 0x1f && buffer[1] == 0x8b;
}

ssize_t ZipUtils::inflateMemory(const unsigned char* in, ssize_t inLength, unsigned char** out) {
    return inflateMemoryWithLimit(in, inLength, out, kMaxInflatedLength);
}

ssize_t ZipUtils::inflateMemoryWithLimit(const unsigned char* in, ssize_t inLength, unsigned char** out,
                                         ssize_t maxLength) {
    if (!out) return 0;
    *out = nullptr;
    if (!in || inLength <= 0 || maxLength <= 0) return 0;
    z_stream stream = {};
    // 15 window bits, +32: a gzip or a zlib header, found out from the data.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return 0;
    size_t capacity = static_cast<size_t>(inLength) * 4 + 256;
    if (capacity > static_cast<size_t>(maxLength)) capacity = static_cast<size_t>(maxLength);
    auto* buffer = static_cast<unsigned char*>(malloc(capacity));
    if (!buffer) {
        inflateEnd(&stream);
        return 0;
    }
    stream.next_in = const_cast<unsigned char*>(in);
    size_t remaining = static_cast<size_t>(inLength);
    size_t produced = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (produced == capacity) {
            if (capacity >= static_cast<size_t>(maxLength)) {
                log("ZipUtils: inflated data is larger than %zd bytes; refused", maxLength);
                status = Z_MEM_ERROR;
                break;
            }
            size_t bigger = capacity * 2;
            if (bigger > static_cast<size_t>(maxLength)) bigger = static_cast<size_t>(maxLength);
            auto* grown = static_cast<unsigned char*>(realloc(buffer, bigger));
            if (!grown) {
                status = Z_MEM_ERROR;
                break;
            }
            buffer = grown;
            capacity = bigger;
        }
        // zlib counts in 32 bits: feed it in slices.
        uInt inSlice = remaining > 0x40000000u ? 0x40000000u : static_cast<uInt>(remaining);
        uInt outSlice = capacity - produced > 0x40000000u ? 0x40000000u : static_cast<uInt>(capacity - produced);
        stream.avail_in = inSlice;
        stream.next_out = buffer + produced;
        stream.avail_out = outSlice;
        status = inflate(&stream, Z_NO_FLUSH);
        remaining -= inSlice - stream.avail_in;
        produced += outSlice - stream.avail_out;
        if (status == Z_STREAM_END) break;
        if (status != Z_OK) break;
        if (remaining == 0 && stream.avail_out != 0) {
            status = Z_DATA_ERROR;  // the stream ends early
            break;
        }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || produced == 0) {
        free(buffer);
        return 0;
    }
    *out = buffer;
    return static_cast<ssize_t>(produced);
}

}  // namespace engine
