#pragma once
// A texture atlas: pages (images) and named regions on them, read from the atlas text of
// docs/formats/atlas.md. Reading makes no textures; the renderer node loads each page's
// image through the texture cache and keeps it in the page.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Ref;
}

namespace spine {

struct spAtlasPage {
    std::string name;  // the image file, relative to the atlas file
    int width = 0, height = 0;
    bool linear = true;              // linear filtering, else nearest
    bool premultiplied = false;      // the image's colours are premultiplied by alpha
    engine::Ref* texture = nullptr;  // the page's engine::Texture2D once loaded (retained)
};

struct spAtlasRegion {
    std::string name;
    const spAtlasPage* page = nullptr;
    int x = 0, y = 0, width = 0, height = 0;         // the rectangle in the page, in pixels
    bool rotate = false;                             // stored a quarter turn clockwise
    float u = 0.0f, v = 0.0f, u2 = 0.0f, v2 = 0.0f;  // the rectangle in texture coordinates (v down)
    // The picture's size before whitespace was stripped and where the stored part sits in it.
    float offsetX = 0.0f, offsetY = 0.0f;
    int originalWidth = 0, originalHeight = 0;

    // The picture's own size (the rectangle's, turned back when stored rotated).
    int pictureWidth() const { return rotate ? height : width; }
    int pictureHeight() const { return rotate ? width : height; }
};

struct spAtlas {
    std::vector<std::unique_ptr<spAtlasPage>> pages;
    std::vector<std::unique_ptr<spAtlasRegion>> regions;

    spAtlas() = default;
    spAtlas(const spAtlas&) = delete;
    spAtlas& operator=(const spAtlas&) = delete;
    // Releases the page textures it holds.
    ~spAtlas();

    const spAtlasRegion* findRegion(const std::string& name) const;

    // Reads an atlas text; null with a message in *error when the text is not a whole valid atlas.
    static std::unique_ptr<spAtlas> parse(const std::string& text, std::string* error);
};

}  // namespace spine
