#pragma once
// Colour conversions of the colour pickers, and the pictures the controls draw themselves.
#include <functional>
#include <string>

#include "base/Types.h"

namespace engine {
class Sprite;
class Texture2D;

namespace extension {

// Components from 0 to 1 (hue in degrees, 0 to 360).
struct RGBA {
    double r = 0, g = 0, b = 0, a = 1;
};
struct HSV {
    double h = 0, s = 0, v = 0;
};

class ControlUtils {
public:
    static HSV HSVfromRGB(RGBA value);
    static RGBA RGBfromHSV(HSV value);
    static Color3B color3BFromHSV(HSV value);
    static HSV HSVfromColor3B(const Color3B& color);

    // A picture made by the engine, kept in the director's texture cache under its key; each pixel
    // (x from the left, y from the top) from the function, premultiplied by its alpha.
    static Texture2D* generatedTexture(const std::string& key, int width, int height,
                                       const std::function<Color4B(int x, int y)>& pixel);
    // A sprite of such a picture.
    static Sprite* generatedSprite(const std::string& key, int width, int height,
                                   const std::function<Color4B(int x, int y)>& pixel);
    // A round marker (the pickers' thumbs).
    static Sprite* markerSprite();
};

}  // namespace extension
}  // namespace engine
