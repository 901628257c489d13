/*
 * Turns PNG and JPEG bytes, or raw RGBA pixels, into an image in memory and writes images back out
 * as PNG or JPEG. Loading runs from detectFormat through decode, which fills a DecodedImage
 * without touching any Image, to initWithDecoded, which moves the result in; the first part can
 * therefore run on a worker. Saving goes through getStraightPixels, then an encoder that writes to
 * memory, then the file utilities. Both libraries report errors by a long jump, so the state of
 * each run lives in a struct owned by the function that calls the one with setjmp.
 */
#include "platform/Image.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/Data.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/GLContext.h"

namespace engine {

// Atomic because decodePng reads it and decodes may run on workers. A change affects later
// decodes, not pixels already held.
std::atomic<bool> Image::s_pngPremultipliedAlpha{true};
bool Image::s_pvrPremultipliedAlpha = false;

// For block-compressed formats this is the average per pixel, so 4 and 2 stand for less than a
// byte and cannot be used to address a single pixel. Formats not listed give 0.
unsigned int bitsPerPixelOf(PixelFormat format) {
    switch (format) {
    case PixelFormat::BGRA8888:
    case PixelFormat::RGBA8888:
        return 32;
    case PixelFormat::RGB888:
        return 24;
    case PixelFormat::RGB565:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1:
    case PixelFormat::AI88:
        return 16;
    case PixelFormat::A8:
    case PixelFormat::I8:
    case PixelFormat::S3TC_DXT3:
    case PixelFormat::S3TC_DXT5:
    case PixelFormat::ATC_EXPLICIT_ALPHA:
    case PixelFormat::ATC_INTERPOLATED_ALPHA:
        return 8;
    case PixelFormat::PVRTC4:
    case PixelFormat::PVRTC4A:
    case PixelFormat::ETC:
    case PixelFormat::S3TC_DXT1:
    case PixelFormat::ATC_RGB:
        return 4;
    case PixelFormat::PVRTC2:
    case PixelFormat::PVRTC2A:
        return 2;
    default:
        return 0;
    }
}

bool isUncompressedPixelFormat(PixelFormat format) {
    switch (format) {
    case PixelFormat::BGRA8888:
    case PixelFormat::RGBA8888:
    case PixelFormat::RGB888:
    case PixelFormat::RGB565:
    case PixelFormat::A8:
    case PixelFormat::I8:
    case PixelFormat::AI88:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1:
        return true;
    default:
        return false;
    }
}

Image::Image() = default;
Image::~Image() = default;

// Looks at leading bytes only, so a match does not mean the file is whole or that decode supports
// it. The minimum of 4 bytes covers the short comparisons; those that reach further check the
// length themselves, such as 48 bytes for the mark at offset 44.
Image::Format Image::detectFormat(const unsigned char* data, ssize_t len) {
    if (!data || len < 4) return Format::UNKNOWN;
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (len >= 8 && std::memcmp(data, png, 8) == 0) return Format::PNG;
    if (data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::JPG;
    if ((data[0] == 'I' && data[1] == 'I') || (data[0] == 'M' && data[1] == 'M')) return Format::TIFF;
    if (len >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) return Format::WEBP;
    if (std::memcmp(data, "PKM", 3) == 0) return Format::ETC;
    if (std::memcmp(data, "DDS", 3) == 0) return Format::S3TC;
    if (len >= 48 && std::memcmp(data + 44, "PVR!", 4) == 0) return Format::PVR;
    if (std::memcmp(data, "PVR\3", 4) == 0) return Format::PVR;
    return Format::UNKNOWN;
}

// Leaves _filePath alone, which initWithDecoded relies on. clear() by itself would keep the
// vector's capacity, hence the request to shrink.
void Image::clearPixels() {
    _data.clear();
    _data.shrink_to_fit();
    _fileType = Format::UNKNOWN;
    _renderFormat = PixelFormat::NONE;
    _width = _height = 0;
    _numberOfMipmaps = 0;
    _hasPremultipliedAlpha = false;
}

bool Image::initWithImageFile(const std::string& path) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        log("Image::initWithImageFile: %s not found", path.c_str());
        clearPixels();
        return false;
    }
    Data data = FileUtils::getInstance()->getDataFromFile(full);
    if (data.isNull()) {
        log("Image::initWithImageFile: %s could not be read", path.c_str());
        clearPixels();
        return false;
    }
    // Must be set before the call below, which passes _filePath on as the path to keep and to name
    // in log lines.
    _filePath = full;
    return initWithImageData(data.getBytes(), data.getSize());
}

// Missing input is turned into a decode error, so it takes the same route as damaged data: the old
// picture is dropped and one line is logged.
bool Image::initWithImageData(const unsigned char* data, ssize_t dataLen) {
    DecodedImage decoded;
    if (!data || dataLen <= 0) {
        decoded.error = "no image data";
    } else {
        decode(data, static_cast<size_t>(dataLen), &decoded);
    }
    return initWithDecoded(std::move(decoded), _filePath);
}

// The previous picture is gone even when this fails. The path may be a reference to this image's
// own _filePath, so nothing may clear that field before the assignment.
bool Image::initWithDecoded(DecodedImage&& decoded, const std::string& path) {
    clearPixels();
    _filePath = path;
    if (!decoded.error.empty() || decoded.pixels.empty()) {
        log("Image: %s: %s", path.empty() ? "(data)" : path.c_str(),
            decoded.error.empty() ? "no pixels" : decoded.error.c_str());
        return false;
    }
    _data = std::move(decoded.pixels);
    _width = decoded.width;
    _height = decoded.height;
    _renderFormat = decoded.format;
    _hasPremultipliedAlpha = decoded.premultiplied;
    _fileType = static_cast<Format>(decoded.fileType);
    _numberOfMipmaps = 1;
    return true;
}

// ---- PNG ----

namespace {

// The read position in the caller's bytes, which are not copied and must outlive the decode. pos
// never exceeds len, so len - pos cannot wrap.
struct PngInput {
    const unsigned char* data;
    size_t len;
    size_t pos;
};

void pngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    // Compares with what is left rather than adding to pos, which could overflow. With 100 bytes,
    // pos 90 and a request for 20, 20 > 10 ends the decode.
    if (count > in->len - in->pos) png_error(png, "truncated data");
    std::memcpy(out, in->data + in->pos, count);
    in->pos += count;
}

// libpng's errors end in the error text of the decode (never logged from here: workers decode).
void pngError(png_structp png, png_const_charp message) {
    if (auto* error = static_cast<std::string*>(png_get_error_ptr(png))) *error = message ? message : "PNG error";
    // libpng does not allow an error handler to return. The jump lands at the setjmp in readPng or
    // writePng, which destroys the libpng structs and returns false.
    png_longjmp(png, 1);
}

// Warnings are dropped; without this handler libpng would print them to stderr.
void pngWarning(png_structp, png_const_charp) {}

// What a decode fills in; owned by the caller so that nothing in the frame of setjmp changes
// after it.
struct PngDecode {
    DecodedImage* out = nullptr;
    std::vector<png_bytep> rows;
    int channels = 0;
};

// Reads the header, sets the conversions, sizes the buffers and then reads all rows. On false,
// d->out may hold partial pixels, which decodePng clears.
bool readPng(const unsigned char* data, size_t len, PngDecode* d) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d->out->error, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngInput input{data, len, 0};
    // Any libpng error from here on comes back to this branch. The pixel and row vectors belong to
    // the caller, so the jump skips no destructor of theirs.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const png_uint_32 limit = static_cast<png_uint_32>(GLContext::getMaxTextureSize());
    // Has to come before png_read_info, so that an oversized header is refused there, before any
    // pixel memory is reserved.
    png_set_user_limits(png, limit, limit);
    png_set_read_fn(png, &input, pngRead);
    png_read_info(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);
    // Everything becomes 8-bit grey, grey and alpha, RGB or RGBA.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    // Transparency stored outside the pixels becomes a real alpha channel: grey grows to 2
    // channels, and RGB or palette images to 4.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (bitDepth < 8) png_set_packing(png);
    png_set_interlace_handling(png);
    // Applies the conversions chosen above to the info struct. The channel count and row size read
    // below would otherwise describe the file's layout, not the rows that are delivered.
    png_read_update_info(png, info);
    d->out->width = static_cast<int>(png_get_image_width(png, info));
    d->out->height = static_cast<int>(png_get_image_height(png, info));
    d->channels = png_get_channels(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    // Confirms one byte per channel and no row padding: 100 pixels of RGBA must give 400 bytes.
    // The 1 to 4 range also keeps the table index in decodePng within bounds.
    if (d->out->width <= 0 || d->out->height <= 0 || d->channels < 1 || d->channels > 4 ||
        rowBytes != static_cast<size_t>(d->out->width) * d->channels) {
        d->out->error = "unexpected PNG layout";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    d->out->pixels.resize(rowBytes * static_cast<size_t>(d->out->height));
    d->rows.resize(static_cast<size_t>(d->out->height));
    // The row pointers point into pixels, so that vector must not be resized again until the image
    // is read.
    for (size_t y = 0; y < d->rows.size(); ++y) d->rows[y] = d->out->pixels.data() + y * rowBytes;
    png_read_image(png, d->rows.data());
    // Reads on to the end of the file's chunks, so data cut off after the last row still counts as
    // damaged.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool decodePng(const unsigned char* data, size_t len, DecodedImage* out) {
    PngDecode d;
    d.out = out;
    if (!readPng(data, len, &d)) {
        out->pixels.clear();
        out->error = "damaged PNG (or larger than " + std::to_string(GLContext::getMaxTextureSize()) +
                     " pixels a side): " + out->error;
        return false;
    }
    // Indexed by channel count minus one: 1 is grey, 2 grey with alpha, 3 RGB and 4 RGBA.
    static const PixelFormat formats[] = {PixelFormat::I8, PixelFormat::AI88, PixelFormat::RGB888,
                                          PixelFormat::RGBA8888};
    out->format = formats[d.channels - 1];
    if ((d.channels == 2 || d.channels == 4) && Image::isPNGPremultipliedAlphaEnabled()) {
        const size_t step = static_cast<size_t>(d.channels);
        const size_t colours = step - 1;
        std::vector<unsigned char>& p = out->pixels;
        // Alpha is the last byte of each pixel. The 127 rounds to nearest: colour 200 at alpha 128
        // gives (25600 + 127) / 255 = 100. Alpha 255 leaves a colour as it was, and alpha 0 makes
        // it black, so the original colour is lost.
        for (size_t i = 0; i + step <= p.size(); i += step) {
            const unsigned a = p[i + colours];
            for (size_t c = 0; c < colours; ++c) p[i + c] = static_cast<unsigned char>((p[i + c] * a + 127) / 255);
        }
        out->premultiplied = true;
    }
    return true;
}

// ---- JPEG ----

struct JpegError {
    // Must stay the first member: jpegError gets a pointer to this base and casts it back to the
    // whole JpegError.
    jpeg_error_mgr base;
    jmp_buf jump;
    std::string* text = nullptr;
};

// Replaces libjpeg's default handler, which ends the process. It must not return either; the
// message is copied out before the jump because the buffer is on this stack frame.
void jpegError(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    auto* error = reinterpret_cast<JpegError*>(info->err);
    if (error->text) *error->text = message;
    longjmp(error->jump, 1);
}

void jpegMessage(j_common_ptr) {}

// Everything that has to survive the jump out of libjpeg, kept outside readJpeg's own frame.
struct JpegDecode {
    DecodedImage* out = nullptr;
    jpeg_decompress_struct info{};
    JpegError error{};
    int components = 0;
};

bool readJpeg(const unsigned char* data, size_t len, JpegDecode* d) {
    d->info.err = jpeg_std_error(&d->error.base);
    // The overrides must follow jpeg_std_error, which fills in every handler with its default.
    d->error.base.error_exit = jpegError;
    d->error.base.output_message = jpegMessage;
    d->error.text = &d->out->error;
    // Set before the decompressor is created, since creation can itself report an error. info
    // starts zeroed, so destroying it that early finds nothing to release.
    if (setjmp(d->error.jump)) {
        jpeg_destroy_decompress(&d->info);
        return false;
    }
    jpeg_create_decompress(&d->info);
    jpeg_mem_src(&d->info, data, static_cast<unsigned long>(len));
    jpeg_read_header(&d->info, TRUE);
    const JDIMENSION limit = static_cast<JDIMENSION>(GLContext::getMaxTextureSize());
    // Only the header has been read here, so a refused size costs no pixel memory. A side exactly
    // at the limit passes.
    if (d->info.image_width == 0 || d->info.image_height == 0 || d->info.image_width > limit ||
        d->info.image_height > limit) {
        d->out->error =
            "size " + std::to_string(d->info.image_width) + "x" + std::to_string(d->info.image_height) + " refused";
        jpeg_destroy_decompress(&d->info);
        return false;
    }
    // Has to be chosen between reading the header and starting the decompression. Grey files stay
    // at one byte per pixel; the rest are asked for as RGB, and a conversion libjpeg cannot make
    // ends in jpegError.
    d->info.out_color_space = d->info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&d->info);
    d->out->width = static_cast<int>(d->info.output_width);
    d->out->height = static_cast<int>(d->info.output_height);
    d->components = d->info.output_components;
    const size_t rowBytes = static_cast<size_t>(d->out->width) * static_cast<size_t>(d->components);
    d->out->pixels.resize(rowBytes * static_cast<size_t>(d->out->height));
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
    // row: with 300-byte rows, scanline 2 is written at offset 600.
    while (d->info.output_scanline < d->info.output_height) {
        JSAMPROW row = d->out->pixels.data() + d->info.output_scanline * rowBytes;
        jpeg_read_scanlines(&d->info, &row, 1);
    }
    jpeg_finish_decompress(&d->info);
    jpeg_destroy_decompress(&d->info);
    return true;
}

// Accepts 1 or 3 components, which map to I8 and RGB888. JPEG has no alpha, so premultiplied keeps
// its default.
bool decodeJpeg(const unsigned char* data, size_t len, DecodedImage* out) {
    auto d = std::make_unique<JpegDecode>();
    d->out = out;
    if (!readJpeg(data, len, d.get()) || (d->components != 1 && d->components != 3)) {
        out->pixels.clear();
        out->error = "damaged JPEG (or larger than " + std::to_string(GLContext::getMaxTextureSize()) +
                     " pixels a side): " + out->error;
        return false;
    }
    out->format = d->components == 1 ? PixelFormat::I8 : PixelFormat::RGB888;
    return true;
}

}  // namespace

// Resets the result first, so a reused DecodedImage carries nothing over. fileType is filled in
// even when the format is recognised but not decoded, and stays readable beside the error.
bool Image::decode(const unsigned char* data, size_t len, DecodedImage* out) {
    *out = DecodedImage();
    const Format format = detectFormat(data, static_cast<ssize_t>(len));
    out->fileType = static_cast<int>(format);
    if (format == Format::PNG) return decodePng(data, len, out);
    if (format == Format::JPG) return decodeJpeg(data, len, out);
    out->error = "not a PNG or JPEG image";
    return false;
}

// ---- raw pixels ----

bool Image::initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height, int bitsPerComponent,
                            bool preMulti) {
    // All checks come before clearPixels, so refused input leaves the present picture as it was,
    // unlike a failed initWithDecoded.
    const int limit = GLContext::getMaxTextureSize();
    if (!data || width <= 0 || height <= 0 || width > limit || height > limit || bitsPerComponent != 8) {
        log("Image::initWithRawData: %dx%d at %d bits per component refused", width, height, bitsPerComponent);
        return false;
    }
    // The cast comes first so that the whole product is computed in the wider type. A 4096x4096
    // image needs 67,108,864 bytes; input beyond the needed size is ignored.
    const ssize_t need = static_cast<ssize_t>(width) * height * 4;
    if (dataLen < need) {
        log("Image::initWithRawData: %zd bytes given, %zd needed", static_cast<size_t>(dataLen),
            static_cast<size_t>(need));
        return false;
    }
    clearPixels();
    _data.assign(data, data + need);
    _width = width;
    _height = height;
    _fileType = Format::RAW_DATA;
    _renderFormat = PixelFormat::RGBA8888;
    _hasPremultipliedAlpha = preMulti;
    _numberOfMipmaps = 1;
    return true;
}

int Image::getBitPerPixel() const { return static_cast<int>(bitsPerPixelOf(_renderFormat)); }

bool Image::hasAlpha() const {
    return _renderFormat == PixelFormat::RGBA8888 || _renderFormat == PixelFormat::AI88 ||
           _renderFormat == PixelFormat::BGRA8888;
}

bool Image::isCompressed() const { return !_data.empty() && !isUncompressedPixelFormat(_renderFormat); }

// Gives the stored values as they are, without undoing premultiplied alpha. Formats without alpha
// report 255. On false, rgba is left untouched.
bool Image::getPixel(int x, int y, unsigned char rgba[4]) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height || _data.empty()) return false;
    // The 4-bit and 2-bit formats come out as 0 bytes here and are refused; the 8-bit compressed
    // ones pass this test and fall to the default case below.
    const size_t bpp = bitsPerPixelOf(_renderFormat) / 8;
    if (bpp == 0) return false;
    // Rows are packed without padding: in a 10-pixel-wide RGBA image, x 3, y 2 is at (2 * 10 + 3)
    // * 4 = 92.
    const size_t i = (static_cast<size_t>(y) * _width + x) * bpp;
    if (i + bpp > _data.size()) return false;
    const unsigned char* p = _data.data() + i;
    switch (_renderFormat) {
    case PixelFormat::RGBA8888:
        rgba[0] = p[0], rgba[1] = p[1], rgba[2] = p[2], rgba[3] = p[3];
        return true;
    case PixelFormat::BGRA8888:
        rgba[0] = p[2], rgba[1] = p[1], rgba[2] = p[0], rgba[3] = p[3];
        return true;
    case PixelFormat::RGB888:
        rgba[0] = p[0], rgba[1] = p[1], rgba[2] = p[2], rgba[3] = 255;
        return true;
    case PixelFormat::I8:
        rgba[0] = rgba[1] = rgba[2] = p[0], rgba[3] = 255;
        return true;
    case PixelFormat::AI88:
        rgba[0] = rgba[1] = rgba[2] = p[0], rgba[3] = p[1];
        return true;
    default:
        return false;
    }
}

// Gives tightly packed rows of RGBA or RGB, the layout the two encoders expect. Leaving alpha out
// just drops the byte; colours are not blended over a background.
std::vector<unsigned char> Image::getStraightPixels(bool withAlpha) const {
    const size_t count = static_cast<size_t>(_width) * _height;
    const size_t step = withAlpha ? 4 : 3;
    std::vector<unsigned char> out(count * step);
    unsigned char px[4];
    for (size_t i = 0; i < count; ++i) {
        getPixel(static_cast<int>(i % _width), static_cast<int>(i / _width), px);
        // Alpha 0 would divide by zero and has no colour left to recover; alpha 255 needs no
        // change.
        if (_hasPremultipliedAlpha && px[3] != 0 && px[3] != 255) {
            for (int c = 0; c < 3; ++c) {
                // Rounds to nearest: a stored 100 at alpha 128 gives (25500 + 64) / 128 = 199, one
                // off the 200 it may have come from. A colour above its alpha, such as 200 at 100,
                // would give 510 and is held at 255.
                const unsigned v = (px[c] * 255u + px[3] / 2) / px[3];
                px[c] = static_cast<unsigned char>(v > 255 ? 255 : v);
            }
        }
        std::memcpy(out.data() + i * step, px, step);
    }
    return out;
}

// ---- saving ----

namespace {

struct PngOutput {
    std::vector<unsigned char>* bytes;
};

// Appends each piece to the vector in the order libpng produces it, so the file is built in
// memory.
void pngWrite(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
    out->bytes->insert(out->bytes->end(), data, data + count);
}

// Nothing to flush, but it must be passed: with a null function libpng uses its own, which treats
// the output pointer as a FILE.
void pngFlush(png_structp) {}

struct PngEncode {
    const std::vector<unsigned char>* pixels = nullptr;
    std::vector<png_bytep> rows;
    std::vector<unsigned char>* file = nullptr;
    std::string errorText;
};

// The pixels must hold 4 bytes each when alpha is true and 3 when it is false, because the row
// offsets are computed from that. After a failure the output may hold part of a file.
bool writePng(int width, int height, bool alpha, PngEncode* e) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &e->errorText, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    PngOutput output{e->file};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &output, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t rowBytes = static_cast<size_t>(width) * (alpha ? 4 : 3);
    e->rows.resize(static_cast<size_t>(height));
    // The cast only satisfies libpng's row type, which is not const; the rows are read and not
    // changed.
    for (int y = 0; y < height; ++y)
        e->rows[static_cast<size_t>(y)] = const_cast<png_bytep>(e->pixels->data() + y * rowBytes);
    png_write_image(png, e->rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

struct JpegEncode {
    const std::vector<unsigned char>* pixels = nullptr;
    std::string errorText;
    jpeg_compress_struct info{};
    JpegError error{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

// Takes RGB rows of 3 bytes per pixel. The error handlers and the jump are set up in the same
// order as in readJpeg.
bool writeJpeg(int width, int height, JpegEncode* e) {
    e->info.err = jpeg_std_error(&e->error.base);
    e->error.base.error_exit = jpegError;
    e->error.base.output_message = jpegMessage;
    e->error.text = &e->errorText;
    if (setjmp(e->error.jump)) {
        jpeg_destroy_compress(&e->info);
        return false;
    }
    jpeg_create_compress(&e->info);
    jpeg_mem_dest(&e->info, &e->buffer, &e->size);
    e->info.image_width = static_cast<JDIMENSION>(width);
    e->info.image_height = static_cast<JDIMENSION>(height);
    e->info.input_components = 3;
    e->info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set above; they also reset the quality, so
    // the quality of 90 has to follow.
    jpeg_set_defaults(&e->info);
    jpeg_set_quality(&e->info, 90, TRUE);
    jpeg_start_compress(&e->info, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    while (e->info.next_scanline < e->info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(e->pixels->data() + e->info.next_scanline * rowBytes);
        jpeg_write_scanlines(&e->info, &row, 1);
    }
    // The buffer pointer and size hold the finished file only after this call.
    jpeg_finish_compress(&e->info);
    jpeg_destroy_compress(&e->info);
    return true;
}

// Gives the extension with its dot, in lower case: "Pic.PNG" gives ".png". A dot before the last
// slash belongs to a directory, so "a.b/pic" gives an empty string. Only ASCII letters are
// changed, whatever the locale.
std::string lowerExtension(const std::string& name) {
    size_t dot = name.find_last_of('.');
    size_t slash = name.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = name.substr(dot);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext;
}

}  // namespace

// Picks the format from the extension; the overload below takes the format as given and does not
// compare it with the name.
bool Image::saveToFile(const std::string& filename, bool isToRGB) {
    const std::string ext = lowerExtension(filename);
    if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") {
        log("Image::saveToFile: %s: only .png, .jpg and .jpeg files are written", filename.c_str());
        return false;
    }
    return saveToFile(filename, ext == ".png" ? Format::PNG : Format::JPG, isToRGB);
}

bool Image::saveToFile(const std::string& filename, Format format, bool isToRGB) {
    // Block-compressed data is refused because it has no separate bytes per pixel to read.
    if (_data.empty() || _width <= 0 || _height <= 0 || !isUncompressedPixelFormat(_renderFormat)) {
        log("Image::saveToFile: the image holds no pixels to save");
        return false;
    }
    if (format != Format::PNG && format != Format::JPG) {
        log("Image::saveToFile: %s: only PNG and JPEG are written", filename.c_str());
        return false;
    }
    const bool png = format == Format::PNG;
    FileUtils* fu = FileUtils::getInstance();
    // Relative names are placed under the writable directory; absolute ones are used unchanged.
    const std::string path = fu->isAbsolutePath(filename) ? filename : fu->getWritablePath() + filename;
    // Decides the pixel layout for both encoders. For JPEG it is false, which gives the 3 bytes
    // per pixel that writeJpeg counts on.
    const bool alpha = png && !isToRGB && hasAlpha();
    std::vector<unsigned char> pixels = getStraightPixels(alpha);
    std::vector<unsigned char> file;
    if (png) {
        auto e = std::make_unique<PngEncode>();
        e->pixels = &pixels;
        e->file = &file;
        if (!writePng(_width, _height, alpha, e.get())) {
            log("Image::saveToFile: PNG encoding failed: %s", e->errorText.c_str());
            return false;
        }
    } else {
        auto e = std::make_unique<JpegEncode>();
        e->pixels = &pixels;
        bool ok = writeJpeg(_width, _height, e.get());
        if (e->buffer) {
            // Copied out only after success, when the size is the final one. The buffer was
            // allocated by libjpeg with malloc, so it is released with free.
            if (ok) file.assign(e->buffer, e->buffer + e->size);
            free(e->buffer);
        }
        if (!ok) {
            log("Image::saveToFile: JPEG encoding failed: %s", e->errorText.c_str());
            return false;
        }
    }
    Data data;
    // The target is touched only once the whole file has been encoded, so an encoding failure
    // leaves an existing file as it was.
    data.copy(file.data(), file.size());
    if (!fu->writeDataToFile(data, path)) {
        log("Image::saveToFile: %s cannot be written", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
