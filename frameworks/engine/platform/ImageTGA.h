#pragma once
// A small reader of TGA images: true-colour (24 or 32 bits) and grey (8 bits), raw or run-length
// encoded. Every size is checked against the data before anything is read or allocated.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// The most pixels a TGA image may have: 16,777,216 (64 MiB as RGBA).
constexpr size_t kTGAMaxPixels = size_t(1) << 24;

struct TGAImage {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;  // of `pixels`: 3 (RGB) or 4 (RGBA); grey images become RGB
    // Rows from the bottom of the picture up, left to right, whatever order the file stored.
    std::vector<unsigned char> pixels;
};

// false, with the reason in *error, for anything but a whole image of the supported kinds.
bool readTGA(const unsigned char* data, size_t size, TGAImage* out, std::string* error);

}  // namespace engine
