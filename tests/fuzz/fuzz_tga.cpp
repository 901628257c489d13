// TGA reader on any bytes: never reads past the data, never allocates past the documented maximum,
// and an image it accepts holds exactly width x height pixels.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_common.h"
#include "platform/ImageTGA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scratch();
    engine::TGAImage image;
    std::string error;
    if (engine::readTGA(data, size, &image, &error)) {
        fuzz::check(image.width > 0 && image.height > 0, "an empty image accepted");
        size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
        fuzz::check(pixels <= engine::kTGAMaxPixels, "more pixels than the maximum");
        fuzz::check(image.bytesPerPixel == 3 || image.bytesPerPixel == 4, "a pixel of another size");
        fuzz::check(image.pixels.size() == pixels * static_cast<size_t>(image.bytesPerPixel), "pixels half read");
    } else {
        fuzz::check(!error.empty(), "a refusal without a reason");
    }
    return 0;
}
