#include "platform/Image.h"

#include <cstring>
#include <fstream>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {

bool Image::s_pngPremultipliedAlpha = true;
bool Image::s_pvrPremultipliedAlpha = false;

Image::Image() = default;
Image::~Image() = default;

Image::Format Image::detectFormat(const unsigned char* data, ssize_t len) {
    if (!data || len < 4) return Format::UNKNOWN;
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (len >= 8 && std::memcmp(data, png, 8) == 0) return Format::PNG;
    if (data[0] == 0xFF && data[1] == 0xD8) return Format::JPG;
    if ((data[0] == 'I' && data[1] == 'I') || (data[0] == 'M' && data[1] == 'M')) return Format::TIFF;
    if (len >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) return Format::WEBP;
    if (std::memcmp(data, "PKM", 3) == 0) return Format::ETC;
    if (std::memcmp(data, "DDS", 3) == 0) return Format::S3TC;
    if (len >= 48 && std::memcmp(data + 44, "PVR!", 4) == 0) return Format::PVR;
    if (std::memcmp(data, "PVR\3", 4) == 0) return Format::PVR;
    return Format::UNKNOWN;
}

bool Image::initWithImageFile(const std::string& path) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        log("Image::initWithImageFile: %s not found", path.c_str());
        return false;
    }
    Data data = FileUtils::getInstance()->getDataFromFile(full);
    if (data.isNull()) {
        log("Image::initWithImageFile: %s could not be read", path.c_str());
        return false;
    }
    _filePath = full;
    return initWithImageData(data.getBytes(), data.getSize());
}

bool Image::initWithImageData(const unsigned char* data, ssize_t dataLen) {
    if (!data || dataLen <= 0) return false;
    _data.assign(data, data + dataLen);
    _fileType = detectFormat(data, dataLen);
    if (_fileType == Format::UNKNOWN) {
        log("Image: unknown image format");
        return false;
    }
    return readHeader();
}

namespace {
unsigned int be32(const unsigned char* p) {
    return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | unsigned(p[3]);
}
unsigned int be16(const unsigned char* p) { return (unsigned(p[0]) << 8) | unsigned(p[1]); }
}  // namespace

bool Image::readHeader() {
    const unsigned char* d = _data.data();
    const size_t len = _data.size();
    _numberOfMipmaps = 1;
    if (_fileType == Format::PNG) {
        if (len < 26 || std::memcmp(d + 12, "IHDR", 4) != 0) {
            log("Image: damaged PNG header");
            return false;
        }
        _width = static_cast<int>(be32(d + 16));
        _height = static_cast<int>(be32(d + 20));
        const int colorType = d[25];
        _hasAlpha = colorType == 4 || colorType == 6;
        _renderFormat = _hasAlpha ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
        if (colorType == 0) _renderFormat = PixelFormat::I8;
        if (colorType == 4) _renderFormat = PixelFormat::AI88;
        _hasPremultipliedAlpha = _hasAlpha && s_pngPremultipliedAlpha;
        return _width > 0 && _height > 0;
    }
    if (_fileType == Format::JPG) {
        // Walk the markers to the frame header.
        size_t i = 2;
        while (i + 9 < len) {
            if (d[i] != 0xFF) return false;
            const unsigned char marker = d[i + 1];
            const size_t segLen = be16(d + i + 2);
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                _height = static_cast<int>(be16(d + i + 5));
                _width = static_cast<int>(be16(d + i + 7));
                _hasAlpha = false;
                _renderFormat = PixelFormat::RGB888;
                return _width > 0 && _height > 0;
            }
            i += 2 + segLen;
        }
        log("Image: damaged JPEG header");
        return false;
    }
    // Other formats keep their bytes; their sizes come from their own decoders.
    _renderFormat = PixelFormat::RGBA8888;
    _hasAlpha = true;
    _hasPremultipliedAlpha = _fileType == Format::PVR && s_pvrPremultipliedAlpha;
    return true;
}

bool Image::initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height, int bitsPerComponent,
                            bool preMulti) {
    if (!data || width <= 0 || height <= 0 || bitsPerComponent != 8) return false;
    const ssize_t need = static_cast<ssize_t>(width) * height * 4;
    if (dataLen < need) {
        log("Image::initWithRawData: %zd bytes given, %zd needed", static_cast<size_t>(dataLen),
            static_cast<size_t>(need));
        return false;
    }
    _data.assign(data, data + need);
    _width = width;
    _height = height;
    _fileType = Format::RAW_DATA;
    _renderFormat = PixelFormat::RGBA8888;
    _hasAlpha = true;
    _hasPremultipliedAlpha = preMulti;
    _numberOfMipmaps = 1;
    return true;
}

int Image::getBitPerPixel() const {
    switch (_renderFormat) {
    case PixelFormat::RGB888:
        return 24;
    case PixelFormat::I8:
    case PixelFormat::A8:
        return 8;
    case PixelFormat::AI88:
    case PixelFormat::RGB565:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1:
        return 16;
    case PixelFormat::NONE:
        return 0;
    default:
        return 32;
    }
}

bool Image::hasAlpha() const { return _hasAlpha; }

bool Image::isCompressed() const {
    return _fileType == Format::PVR || _fileType == Format::ETC || _fileType == Format::S3TC ||
           _fileType == Format::ATITC;
}

bool Image::saveToFile(const std::string& filename, bool) {
    if (_data.empty()) return false;
    if (_fileType == Format::RAW_DATA) {
        // Encoding raw pixels needs an image codec, which this layer does not carry yet.
        log("Image::saveToFile: encoding raw pixels is not supported");
        return false;
    }
    std::ofstream out(filename, std::ios::binary);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(_data.data()), static_cast<std::streamsize>(_data.size()));
    return static_cast<bool>(out);
}

}  // namespace engine
