/*
 * Turns PNG images built into the program into the flat number list a window icon property takes.
 * loadLauncherIcons runs each embedded image through decodePngIcon and sorts the results, and
 * makeNetWmIcon joins them into one array. An image that fails to decode is left out and the
 * others still load.
 */
#include "launcher_icons.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace ostrel {

bool decodePngIcon(const unsigned char* data, std::size_t size, IconImage& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) return false;
    // Icons larger than this are not ours; refuse them rather than allocate for them.
    if (png.width == 0 || png.height == 0 || png.width > 1024 || png.height > 1024) {
        png_image_free(&png);
        return false;
    }
    // The bytes come out as A, R, G, B whatever the file's own colour type, which the packing
    // below relies on: 80 FF 00 10 becomes 0x80FF0010.
    png.format = PNG_FORMAT_ARGB;
    std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.argb.resize(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < image.argb.size(); ++i) {
        const unsigned char* p = &bytes[i * 4];
        image.argb[i] = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
                        std::uint32_t{p[3]};
    }
    return true;
}

std::vector<IconImage> loadLauncherIcons() {
    std::vector<IconImage> images;
    for (std::size_t i = 0; i < kEmbeddedIconCount; ++i) {
        IconImage image;
        if (decodePngIcon(kEmbeddedIcons[i].data, kEmbeddedIcons[i].size, image)) images.push_back(std::move(image));
    }
    // Images of equal width may end up in either order.
    std::sort(images.begin(), images.end(), [](const IconImage& a, const IconImage& b) { return a.width < b.width; });
    return images;
}

// Images follow each other without a separator, so a reader finds the next one from width times
// height: a 16x16 icon takes 2 + 256 = 258 elements.
std::vector<unsigned long> makeNetWmIcon(const std::vector<IconImage>& images) {
    std::vector<unsigned long> value;
    for (const auto& image : images) {
        value.push_back(static_cast<unsigned long>(image.width));
        value.push_back(static_cast<unsigned long>(image.height));
        value.insert(value.end(), image.argb.begin(), image.argb.end());
    }
    return value;
}

}  // namespace ostrel
