#pragma once
// Pixel formats of images and textures. Images (platform) read them and textures (renderer) keep
// them, so they live here, below both; Texture2D::PixelFormat names the same enumeration.

namespace engine {

enum class PixelFormat {
    AUTO = 0,
    BGRA8888,
    RGBA8888,
    RGB888,
    RGB565,
    A8,
    I8,
    AI88,
    RGBA4444,
    RGB5A1,
    PVRTC4,
    PVRTC4A,
    PVRTC2,
    PVRTC2A,
    ETC,
    S3TC_DXT1,
    S3TC_DXT3,
    S3TC_DXT5,
    ATC_RGB,
    ATC_EXPLICIT_ALPHA,
    ATC_INTERPOLATED_ALPHA,
    DEFAULT = AUTO,
    NONE = -1
};

// Whether a value (scripts pass numbers) names a format of the enumeration, NONE included.
inline bool isKnownPixelFormat(PixelFormat format) {
    const int v = static_cast<int>(format);
    return v >= static_cast<int>(PixelFormat::NONE) && v <= static_cast<int>(PixelFormat::ATC_INTERPOLATED_ALPHA);
}

// Bits per pixel of a format; 0 for AUTO, NONE and values outside the enumeration.
unsigned int bitsPerPixelOf(PixelFormat format);

// Whether pixels of the format are kept and uploaded as they are (not compressed).
bool isUncompressedPixelFormat(PixelFormat format);

// One level of a mipmapped image or texture.
struct MipmapInfo {
    unsigned char* address = nullptr;
    int len = 0;
};

}  // namespace engine
