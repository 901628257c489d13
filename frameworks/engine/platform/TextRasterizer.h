#pragma once
// Text drawn into pixels: what labels and text textures are made of. The platform layer owns it so
// that the renderer (text textures) and the scene graph (labels) share one rasterizer.
#include <cstdint>
#include <string>
#include <vector>

#include "base/FontDefinition.h"

namespace engine {

// A block of text as pixels: RGBA8888, premultiplied alpha, rows top to bottom.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes
};

// Lays out and draws text in the font of the definition (a font file path, or a family name the
// rasterizer resolves to a file), at its size, wrapped and aligned within its dimensions (0 = as
// wide and tall as the text), with its fill, stroke and shadow. False (and out cleared) when the
// text cannot be drawn: no usable font, a size out of range, or a bitmap beyond the maximum.
bool rasterizeText(const std::string& text, const FontDefinition& definition, TextBitmap* out);

}  // namespace engine
