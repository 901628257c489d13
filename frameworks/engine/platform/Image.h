#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "base/Ref.h"
#include "platform/PixelFormat.h"

namespace engine {

// An image read from a file or from memory. The header of PNG and JPEG files is read (size, alpha);
// the pixels stay encoded until a decoder needs them.
class Image : public Ref {
public:
    enum class Format { JPG, PNG, TIFF, WEBP, PVR, ETC, S3TC, ATITC, TGA, RAW_DATA, UNKNOWN };

    static void setPNGPremultipliedAlphaEnabled(bool enabled) { s_pngPremultipliedAlpha = enabled; }
    static void setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied) {
        s_pvrPremultipliedAlpha = haveAlphaPremultiplied;
    }

    Image();
    ~Image() override;

    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const unsigned char* data, ssize_t dataLen);
    bool initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height, int bitsPerComponent,
                         bool preMulti = false);

    unsigned char* getData() { return _data.empty() ? nullptr : _data.data(); }
    ssize_t getDataLen() const { return static_cast<ssize_t>(_data.size()); }
    Format getFileType() const { return _fileType; }
    PixelFormat getRenderFormat() const { return _renderFormat; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    int getNumberOfMipmaps() const { return _numberOfMipmaps; }
    MipmapInfo* getMipmaps() { return nullptr; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    const std::string& getFilePath() const { return _filePath; }
    int getBitPerPixel() const;
    bool hasAlpha() const;
    bool isCompressed() const;
    // Encoded data is written as it was read; raw pixels would need an encoder, which this layer
    // does not carry, so saving them fails.
    bool saveToFile(const std::string& filename, bool isToRGB = true);

    static Format detectFormat(const unsigned char* data, ssize_t dataLen);

protected:
    bool readHeader();

    static bool s_pngPremultipliedAlpha;
    static bool s_pvrPremultipliedAlpha;

    std::vector<unsigned char> _data;
    Format _fileType = Format::UNKNOWN;
    PixelFormat _renderFormat = PixelFormat::NONE;
    int _width = 0;
    int _height = 0;
    int _numberOfMipmaps = 0;
    bool _hasPremultipliedAlpha = false;
    bool _hasAlpha = false;
    std::string _filePath;
};

}  // namespace engine
