#pragma once
#include <sys/types.h>

#include <atomic>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "platform/PixelFormat.h"

namespace engine {

// Pixels decoded from a file's bytes, apart from any Image: decoding is safe on a worker thread and
// logs nothing (the error is kept here).
struct DecodedImage {
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::NONE;
    bool premultiplied = false;
    int fileType = 0;  // Image::Format
    std::string error;
};

// A picture in memory: PNG (libpng) and JPEG (libjpeg) files decoded to pixels, or raw RGBA pixels.
// Files are read through the file utilities, so protected assets decode as plain ones do. Rows are
// kept top to bottom; PNG alpha is premultiplied when that is enabled (the default).
class Image : public Ref {
public:
    enum class Format { JPG, PNG, TIFF, WEBP, PVR, ETC, S3TC, ATITC, TGA, RAW_DATA, UNKNOWN };

    static void setPNGPremultipliedAlphaEnabled(bool enabled) { s_pngPremultipliedAlpha = enabled; }
    static bool isPNGPremultipliedAlphaEnabled() { return s_pngPremultipliedAlpha; }
    static void setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied) {
        s_pvrPremultipliedAlpha = haveAlphaPremultiplied;
    }

    Image();
    ~Image() override;

    // False (with one log line) for a missing file, a format that is not PNG or JPEG, a damaged
    // file, or a side beyond the maximum texture size; the image is then left empty.
    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const unsigned char* data, ssize_t dataLen);
    // Pixels decoded before (Image::decode); false, with its error logged, when decoding failed.
    bool initWithDecoded(DecodedImage&& decoded, const std::string& path);
    // Decodes PNG or JPEG bytes; any thread, no log line.
    static bool decode(const unsigned char* data, size_t dataLen, DecodedImage* out);
    // RGBA8888 pixels, 8 bits per component; dataLen must cover width * height * 4 bytes.
    bool initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height, int bitsPerComponent,
                         bool preMulti = false);

    unsigned char* getData() { return _data.empty() ? nullptr : _data.data(); }
    const unsigned char* getData() const { return _data.empty() ? nullptr : _data.data(); }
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
    // Encodes PNG or JPEG by the name's extension (.png, .jpg, .jpeg). A relative name is taken in
    // the writable folder. PNG keeps the alpha channel unless isToRGB; JPEG never has one.
    // Premultiplied pixels are written straight, as the file formats hold them.
    bool saveToFile(const std::string& filename, bool isToRGB = true);
    // The same in the given format (PNG or JPG), whatever the name's extension.
    bool saveToFile(const std::string& filename, Format format, bool isToRGB);

    // The pixel (x, y from the top-left) as RGBA bytes; false outside the image.
    bool getPixel(int x, int y, unsigned char rgba[4]) const;
    // The pixels as straight (not premultiplied) RGBA, or RGB when withAlpha is false.
    std::vector<unsigned char> getStraightPixels(bool withAlpha) const;

    static Format detectFormat(const unsigned char* data, ssize_t dataLen);

protected:
    void clearPixels();

    static std::atomic<bool> s_pngPremultipliedAlpha;  // read by decodes on workers
    static bool s_pvrPremultipliedAlpha;

    std::vector<unsigned char> _data;
    Format _fileType = Format::UNKNOWN;
    PixelFormat _renderFormat = PixelFormat::NONE;
    int _width = 0;
    int _height = 0;
    int _numberOfMipmaps = 0;
    bool _hasPremultipliedAlpha = false;
    std::string _filePath;
};

}  // namespace engine
