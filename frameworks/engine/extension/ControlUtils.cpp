/*
 * Converts colours between RGB and HSV in doubles, with bytes only at the Color3B ends, and paints
 * small pictures from a function called for each pixel. The pictures go through the director's
 * texture cache, so a key is painted once and found again while the cache keeps it.
 */
#include "extension/ControlUtils.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "2d/Director.h"
#include "2d/Sprite.h"
#include "platform/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace engine {
namespace extension {

// The largest component picks a third of the colour circle and the other two give the offset in
// it. For (0, 0.5, 1) blue is largest: 4 + (0 - 0.5) / 1 = 3.5, times 60 is 210 degrees.
HSV ControlUtils::HSVfromRGB(RGBA in) {
    HSV out;
    const double minValue = std::min({in.r, in.g, in.b});
    const double maxValue = std::max({in.r, in.g, in.b});
    out.v = maxValue;
    const double delta = maxValue - minValue;
    // Black and greys have no hue, and the divisions below would be by zero.
    if (!(maxValue > 0.0) || delta <= 0.0) {
        out.s = 0.0;
        out.h = 0.0;
        return out;
    }
    out.s = delta / maxValue;
    if (in.r >= maxValue)
        out.h = (in.g - in.b) / delta;
    else if (in.g >= maxValue)
        out.h = 2.0 + (in.b - in.r) / delta;
    else
        out.h = 4.0 + (in.r - in.g) / delta;
    out.h *= 60.0;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -30, which becomes 330.
    if (out.h < 0.0) out.h += 360.0;
    return out;
}

RGBA ControlUtils::RGBfromHSV(HSV in) {
    RGBA out;
    // Returns the default black; a NaN or infinite hue could not be cast to a sector number.
    if (!std::isfinite(in.h) || !std::isfinite(in.s) || !std::isfinite(in.v)) return out;
    const double s = std::min(std::max(in.s, 0.0), 1.0), v = std::min(std::max(in.v, 0.0), 1.0);
    if (s <= 0.0) {
        out.r = out.g = out.b = v;
        return out;
    }
    double hh = std::fmod(in.h, 360.0);
    if (hh < 0) hh += 360.0;
    hh /= 60.0;
    // A tiny negative hue can round to exactly 360 after the addition above, which makes hh 6; the
    // remainder brings it back to sector 0.
    const int i = static_cast<int>(hh) % 6;
    const double ff = hh - static_cast<int>(hh);
    // p is the lowest component, q falls and t rises across the sector. Hue 210 with s and v at 1
    // gives sector 3, ff 0.5, p 0 and q 0.5, so (0, 0.5, 1).
    const double p = v * (1.0 - s), q = v * (1.0 - s * ff), t = v * (1.0 - s * (1.0 - ff));
    switch (i) {
    case 0:
        out.r = v, out.g = t, out.b = p;
        break;
    case 1:
        out.r = q, out.g = v, out.b = p;
        break;
    case 2:
        out.r = p, out.g = v, out.b = t;
        break;
    case 3:
        out.r = p, out.g = q, out.b = v;
        break;
    case 4:
        out.r = t, out.g = p, out.b = v;
        break;
    default:
        out.r = v, out.g = p, out.b = q;
        break;
    }
    return out;
}

Color3B ControlUtils::color3BFromHSV(HSV value) {
    const RGBA rgb = RGBfromHSV(value);
    // Rounds instead of cutting off, so a byte survives the way to HSV and back; 0.5 becomes 128.
    auto byte = [](double c) { return static_cast<uint8_t>(std::lround(std::min(std::max(c, 0.0), 1.0) * 255.0)); };
    return Color3B(byte(rgb.r), byte(rgb.g), byte(rgb.b));
}

HSV ControlUtils::HSVfromColor3B(const Color3B& color) {
    RGBA rgb;
    rgb.r = color.r / 255.0;
    rgb.g = color.g / 255.0;
    rgb.b = color.b / 255.0;
    return HSVfromRGB(rgb);
}

Texture2D* ControlUtils::generatedTexture(const std::string& key, int width, int height,
                                          const std::function<Color4B(int, int)>& pixel) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (!cache || width <= 0 || height <= 0) return nullptr;
    // A cached key wins whatever the size and pixel function, so a different picture needs a key
    // of its own.
    if (Texture2D* texture = cache->getTextureForKey(key)) return texture;
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color4B c = pixel(x, y);
            unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            // For example, 200 at alpha 128 is stored as 25600 / 255 = 100.
            p[0] = static_cast<unsigned char>(c.r * c.a / 255);
            p[1] = static_cast<unsigned char>(c.g * c.a / 255);
            p[2] = static_cast<unsigned char>(c.b * c.a / 255);
            p[3] = c.a;
        }
    }
    auto* image = new Image();
    Texture2D* texture = nullptr;
    if (image->initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), width, height, 8, true))
        texture = cache->addImage(image, key);
    image->release();
    return texture;
}

Sprite* ControlUtils::generatedSprite(const std::string& key, int width, int height,
                                      const std::function<Color4B(int, int)>& pixel) {
    Texture2D* texture = generatedTexture(key, width, height, pixel);
    return texture ? Sprite::createWithTexture(texture) : nullptr;
}

Sprite* ControlUtils::markerSprite() {
    return generatedSprite("__engine_extension_marker", 12, 12, [](int x, int y) {
        // 5.5 is the middle of pixels 0 to 11. Pixel (0, 5) is about 5.5 away and belongs to the
        // white rim; the corner (0, 0), about 7.8 away, stays transparent.
        const double dx = x - 5.5, dy = y - 5.5, d = std::sqrt(dx * dx + dy * dy);
        if (d > 6.0) return Color4B(0, 0, 0, 0);
        return d > 4.0 ? Color4B(255, 255, 255, 255) : Color4B(40, 40, 40, 255);
    });
}

}  // namespace extension
}  // namespace engine
