#include "platform/TextRasterizer.h"

#include "base/Log.h"

namespace engine {

bool rasterizeText(const std::string& text, const FontDefinition& definition, TextBitmap* out) {
    if (out) *out = TextBitmap();
    log("rasterizeText: no font rasterizer in this build");
    return false;
}

}  // namespace engine
