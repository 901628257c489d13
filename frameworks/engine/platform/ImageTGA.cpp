/*
 * Turns the bytes of a TGA file into packed RGB or RGBA rows, bottom row first. The header is read
 * and judged, then the data length is weighed against the pixel count, and only after that is the
 * pixel buffer allocated and filled, either straight or packet by packet. Both paths write through
 * one lambda that reorders the channels, and a last step flips images stored from the top. *out is
 * written only at the very end, so a failure leaves it as it was.
 */
#include "platform/ImageTGA.h"

#include <cstring>

namespace engine {

bool readTGA(const unsigned char* d, size_t size, TGAImage* out, std::string* error) {
    auto fail = [error](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (!d || size < 18) return fail("shorter than a TGA header");
    size_t idLength = d[0];
    unsigned colorMapType = d[1], type = d[2];
    // The 16-bit fields are little-endian and joined byte by byte, so neither alignment nor the
    // host's byte order matters: 2C 01 gives 44 + 256 = 300.
    size_t mapLength = static_cast<size_t>(d[5] | (d[6] << 8));
    size_t mapEntryBits = d[7];
    size_t width = static_cast<size_t>(d[12] | (d[13] << 8));
    size_t height = static_cast<size_t>(d[14] | (d[15] << 8));
    unsigned depth = d[16], descriptor = d[17];
    bool rle = type == 10 || type == 11;
    bool grey = type == 3 || type == 11;
    if (type != 2 && type != 3 && type != 10 && type != 11) return fail("not a true-colour or grey TGA image");
    if (grey ? depth != 8 : (depth != 24 && depth != 32)) return fail("an unsupported pixel depth");
    if (width == 0 || height == 0) return fail("an empty image");
    if (width * height > kTGAMaxPixels) return fail("more pixels than a map may have");
    // A colour map is skipped, not used. Its entry bits round up to whole bytes: 256 entries of 15
    // bits take 512 bytes, so without an id the pixels start at 530.
    size_t offset = 18 + idLength + (colorMapType ? mapLength * ((mapEntryBits + 7) / 8) : 0);
    if (offset > size) return fail("a header longer than the file");
    size_t inBpp = depth / 8, outBpp = depth == 32 ? 4 : 3;
    size_t count = width * height;
    size_t left = size - offset;
    // Checked before anything is allocated: raw data holds every pixel, and a run packet (a header
    // byte and one pixel) stands for at most 128 pixels.
    if (!rle && left / inBpp < count) return fail("fewer pixels than its size");
    if (rle && count > left / (1 + inBpp) * 128) return fail("run-length data ends early");
    std::vector<unsigned char> pixels(count * outBpp);
    // One stored pixel (BGR(A) or grey) into RGB(A).
    auto put = [&](size_t i, const unsigned char* p) {
        unsigned char* o = &pixels[i * outBpp];
        if (grey) {
            o[0] = o[1] = o[2] = p[0];
        } else {
            o[0] = p[2];
            o[1] = p[1];
            o[2] = p[0];
            if (outBpp == 4) o[3] = p[3];
        }
    };
    const unsigned char* p = d + offset;
    if (!rle) {
        for (size_t i = 0; i < count; ++i) put(i, p + i * inBpp);
    } else {
        size_t i = 0;
        while (i < count) {
            if (left < 1) return fail("run-length data ends early");
            unsigned header = *p++;
            --left;
            // The low seven bits hold the length less one: 0x83 repeats one stored pixel 4 times,
            // 0x03 is followed by 4 stored pixels.
            size_t run = (header & 0x7F) + 1;
            // Runs may cross from one row into the next, since i counts over the whole image, but
            // must not pass its end, where put would write outside the buffer.
            if (run > count - i) return fail("a run past the end of the image");
            if (header & 0x80) {
                if (left < inBpp) return fail("run-length data ends early");
                for (size_t k = 0; k < run; ++k) put(i + k, p);
                p += inBpp;
                left -= inBpp;
            } else {
                if (left / inBpp < run) return fail("run-length data ends early");
                for (size_t k = 0; k < run; ++k) put(i + k, p + k * inBpp);
                p += run * inBpp;
                left -= run * inBpp;
            }
            i += run;
        }
    }
    // Files that start at the top are turned so that row 0 is the bottom.
    if (descriptor & 0x20) {
        size_t row = width * outBpp;
        std::vector<unsigned char> tmp(row);
        // Stopping at half the height swaps each pair once; the middle row of an odd height stays
        // in place.
        for (size_t y = 0; y < height / 2; ++y) {
            unsigned char* a = &pixels[y * row];
            unsigned char* b = &pixels[(height - 1 - y) * row];
            std::memcpy(tmp.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, tmp.data(), row);
        }
    }
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->bytesPerPixel = static_cast<int>(outBpp);
    out->pixels = std::move(pixels);
    return true;
}

}  // namespace engine
