/*
 * Inflates gzip or zlib data held in memory into a malloc'd buffer that grows as output arrives,
 * up to a caller's limit. The two simpler entry points funnel into inflateMemoryChecked and fold
 * each failure into length 0, so a caller that must tell an empty stream from a broken or
 * oversized one uses the checked form. Calls share no state: each sets up and ends its own zlib
 * stream.
 */
#include "network/ZipUtils.h"

#include <zlib.h>

#include <algorithm>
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
    ssize_t length = 0;
    return inflateMemoryChecked(in, inLength, out, &length, maxLength) == InflateResult::OK ? length : 0;
}

ZipUtils::InflateResult ZipUtils::inflateMemoryChecked(const unsigned char* in, ssize_t inLength, unsigned char** out,
                                                       ssize_t* outLength, ssize_t maxLength) {
    if (outLength) *outLength = 0;
    if (!out) return InflateResult::BROKEN;
    *out = nullptr;
    if (!in || inLength <= 0 || maxLength <= 0) return InflateResult::BROKEN;
    z_stream stream = {};
    // 15 window bits, +32: a gzip or a zlib header, found out from the data.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return InflateResult::BROKEN;
    const size_t limit = static_cast<size_t>(maxLength);
    // Guesses a fourfold expansion: 1000 bytes in give 4256 bytes of room, or the limit when that
    // is smaller.
    size_t capacity = std::min(static_cast<size_t>(inLength) * 4 + 256, limit);
    auto* buffer = static_cast<unsigned char*>(malloc(capacity));
    if (!buffer) {
        inflateEnd(&stream);
        return InflateResult::BROKEN;
    }
    stream.next_in = const_cast<unsigned char*>(in);
    size_t remaining = static_cast<size_t>(inLength);
    size_t produced = 0;
    InflateResult result = InflateResult::BROKEN;
    while (true) {
        // Grows only once the buffer is full, so 4256 becomes 8512. If realloc fails the old block
        // is still valid, and the cleanup below frees it.
        if (produced == capacity && capacity < limit) {
            size_t bigger = std::min(capacity * 2, limit);
            auto* grown = static_cast<unsigned char*>(realloc(buffer, bigger));
            if (!grown) break;
            buffer = grown;
            capacity = bigger;
        }
        // At the limit, one spare byte tells whether the stream has more to give.
        unsigned char spare = 0;
        const bool atLimit = produced == capacity;
        // zlib counts in 32 bits: feed it in slices.
        uInt inSlice = remaining > 0x40000000u ? 0x40000000u : static_cast<uInt>(remaining);
        uInt outSlice =
            atLimit ? 1u : (capacity - produced > 0x40000000u ? 0x40000000u : static_cast<uInt>(capacity - produced));
        stream.avail_in = inSlice;
        stream.next_out = atLimit ? &spare : buffer + produced;
        stream.avail_out = outSlice;
        int status = inflate(&stream, Z_NO_FLUSH);
        // zlib advances next_in itself and lowers avail_in by what it consumed, so only the total
        // left is tracked here.
        remaining -= inSlice - stream.avail_in;
        size_t got = outSlice - stream.avail_out;
        if (atLimit && got > 0) {
            log("ZipUtils: inflated data is larger than %zd bytes; refused", maxLength);
            result = InflateResult::TOO_LARGE;
            break;
        }
        if (!atLimit) produced += got;
        if (status == Z_STREAM_END) {
            result = InflateResult::OK;
            break;
        }
        if (status != Z_OK) break;
        // With the output slice full, zlib may still hold pending bytes even though the input is
        // used up, so the loop goes on in that case.
        if (remaining == 0 && stream.avail_out != 0) break;  // the stream ends early
    }
    inflateEnd(&stream);
    // An empty stream arrives here as OK with nothing produced: its buffer is freed and *out stays
    // null.
    if (result != InflateResult::OK || produced == 0) {
        free(buffer);
        return result;
    }
    *out = buffer;
    if (outLength) *outLength = static_cast<ssize_t>(produced);
    return result;
}

}  // namespace engine
