// The launcher's own icon images, which the game's windows are given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostrel {

struct EmbeddedImage {
    const unsigned char* data;  // PNG file
    std::size_t size;
};

// Compiled in by the build from the PNG files beside the sources.
extern const EmbeddedImage kEmbeddedIcons[];
extern const std::size_t kEmbeddedIconCount;

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // row by row, alpha in the top byte, not premultiplied
};

// Decodes one PNG image; false when it is not a PNG file libpng can read.
bool decodePngIcon(const unsigned char* data, std::size_t size, IconImage& image);

// Every embedded image that decodes, smallest first; empty when none does.
std::vector<IconImage> loadLauncherIcons();

// The value of _NET_WM_ICON for the images: for each image its width, its height and its pixels,
// one 32-bit value in each element (the element type Xlib uses for 32-bit property data).
std::vector<unsigned long> makeNetWmIcon(const std::vector<IconImage>& images);

}  // namespace ostrel
