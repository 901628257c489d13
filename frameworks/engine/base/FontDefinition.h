#pragma once
// The text style of labels and text textures: font, size, alignment, colours, shadow and stroke.
#include <string>

#include "base/Types.h"
#include "math/Size.h"

namespace engine {

enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };

struct FontShadow {
    bool shadowEnabled = false;
    Size shadowOffset;
    float shadowBlur = 0.0f;
    float shadowOpacity = 0.0f;
};

struct FontStroke {
    bool strokeEnabled = false;
    Color3B strokeColor = Color3B::BLACK;
    GLubyte strokeAlpha = 255;
    float strokeSize = 0.0f;
};

struct FontDefinition {
    std::string fontName;
    int fontSize = 0;
    // Values outside the enumerations are kept as given: the label code clamps them.
    TextHAlignment alignment = TextHAlignment::CENTER;
    TextVAlignment vertAlignment = TextVAlignment::TOP;
    Size dimensions;
    Color3B fontFillColor = Color3B::WHITE;
    GLubyte fontAlpha = 255;
    FontShadow shadow;
    FontStroke stroke;
    bool enableWrap = true;
};

}  // namespace engine
