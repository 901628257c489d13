// Test-only natives of the label, layer, menu, text-field and audio tests: what a label laid out,
// its quads composed into coverage, the colours of layers, typed text and the audio state.
#include <js/Array.h>
#include <js/PropertyAndElement.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "2d/FontAtlas.h"
#include "2d/Label.h"
#include "2d/LabelAtlas.h"
#include "2d/LabelBMFont.h"
#include "2d/LabelTTF.h"
#include "2d/Layer.h"
#include "2d/Node.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Log.h"
#include "jsb_generated_support.h"
#include "platform/IMEDispatcher.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "test_natives_parts.h"

namespace {

// Shows test scripts what labels, layers, text fields and the simple audio engine hold, and lets
// them type text and wait for time to pass. defineTextTestNatives hangs two groups, text and
// audio, on the test object. Label natives unwrap the argument with nodeArg and pass it to
// labelOf, so the older label classes work as well as Label itself. Typing goes through the shared
// input dispatcher, so a field has to be attached to it before typed text can reach it, and
// fieldState then shows the outcome. The audio natives query one shared engine, with effects named
// by numeric id.
template <typename T>
T* nodeArg(JSContext* cx, JS::HandleValue v) {
    // Null comes back for a missing or non-object argument, so callers test one pointer and need
    // no type check of their own.
    if (!v.isObject()) return nullptr;
    JS::RootedObject obj(cx, &v.toObject());
    return jsb_native_as<T>(cx, obj);
}

// Returns false when the property cannot be set, which lets callers chain it with || and give up
// at the first failure.
bool setNum(JSContext* cx, JS::HandleObject obj, const char* name, double value) {
    JS::RootedValue v(cx, JS::NumberValue(value));
    return JS_SetProperty(cx, obj, name, v);
}

// The label that draws a node's text (the node itself, or the label inside an older label class).
engine::Label* labelOf(engine::Node* node) {
    // dynamic_cast on a null pointer gives null, so a null node falls through to the last return.
    // Callers can therefore pass nodeArg's result straight in and check only the label.
    if (auto* l = dynamic_cast<engine::Label*>(node)) return l;
    if (auto* b = dynamic_cast<engine::LabelBMFont*>(node)) return b->getLabel();
    if (auto* t = dynamic_cast<engine::LabelTTF*>(node)) return t->getRenderLabel();
    return nullptr;
}

// __test.text.size(node): {width, height} of the node's content.
bool textSize(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* node = nodeArg<engine::Node>(cx, args.get(0));
    if (!node) {
        // Reporting an error and then returning false raises a script exception, so a test that
        // passes the wrong thing fails at the call instead of comparing against a made-up size.
        JS_ReportErrorUTF8(cx, "size: a node");
        return false;
    }
    engine::Size s = node->getContentSize();
    JS::RootedObject out(cx, JS_NewPlainObject(cx));
    if (!out || !setNum(cx, out, "width", s.width) || !setNum(cx, out, "height", s.height)) return false;
    args.rval().setObject(*out);
    return true;
}

// __test.text.layout(label): {width, height, lines, quads, batches, letters: [{visible, x, y, w, h,
// line}]} of a label (or the label inside a bitmap-font or TTF label).
bool textLayout(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Label* label = labelOf(nodeArg<engine::Node>(cx, args.get(0)));
    if (!label) {
        JS_ReportErrorUTF8(cx, "layout: a label");
        return false;
    }
    const auto& letters = label->getLetterInfos();
    engine::Size s = label->getContentSize();
    JS::RootedObject out(cx, JS_NewPlainObject(cx));
    JS::RootedObject arr(cx, JS::NewArrayObject(cx, 0));
    if (!out || !arr) return false;
    // Quads are summed over all batches, since a label can spread its glyphs over several
    // textures. The total can differ from the length of letters, which also lists letters whose
    // visible flag is false.
    size_t quads = 0;
    for (size_t i = 0; i < label->getBatchCount(); ++i)
        quads += static_cast<size_t>(label->getBatch(i)->getTotalQuads());
    if (!setNum(cx, out, "width", s.width) || !setNum(cx, out, "height", s.height) ||
        !setNum(cx, out, "lines", label->getStringNumLines()) ||
        !setNum(cx, out, "quads", static_cast<double>(quads)) ||
        !setNum(cx, out, "batches", static_cast<double>(label->getBatchCount())))
        return false;
    // Every letter gets an entry, hidden ones included, so index i in the script's array is index
    // i in the label's own list.
    for (size_t i = 0; i < letters.size(); ++i) {
        JS::RootedObject l(cx, JS_NewPlainObject(cx));
        if (!l) return false;
        JS::RootedValue visible(cx, JS::BooleanValue(letters[i].visible));
        if (!JS_SetProperty(cx, l, "visible", visible) || !setNum(cx, l, "x", letters[i].quad.origin.x) ||
            !setNum(cx, l, "y", letters[i].quad.origin.y) || !setNum(cx, l, "w", letters[i].quad.size.width) ||
            !setNum(cx, l, "h", letters[i].quad.size.height) || !setNum(cx, l, "line", letters[i].line))
            return false;
        // JS_SetElement takes a rooted value, so the object is wrapped in one first; the same is
        // done for the letters array below.
        JS::RootedValue lv(cx, JS::ObjectValue(*l));
        if (!JS_SetElement(cx, arr, static_cast<uint32_t>(i), lv)) return false;
    }
    JS::RootedValue av(cx, JS::ObjectValue(*arr));
    if (!JS_SetProperty(cx, out, "letters", av)) return false;
    args.rval().setObject(*out);
    return true;
}

// __test.text.coverage(label): the label's quads composed on the CPU as the renderer would draw
// them (nearest texel, glyph coverage only): {width, height, data} with data[y * width + x] in
// 0..255, row 0 at the bottom; decoded is false when a page's image holds no decoded pixels.
bool textCoverage(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Label* label = labelOf(nodeArg<engine::Node>(cx, args.get(0)));
    if (!label) {
        JS_ReportErrorUTF8(cx, "coverage: a label");
        return false;
    }
    engine::Size s = label->getContentSize();
    // Rounding up keeps a partly covered last column or row: a width of 10.2 gives 11 columns.
    int w = static_cast<int>(std::ceil(s.width)), h = static_cast<int>(std::ceil(s.height));
    // A negative size is raised to 0 before the conversion to size_t, which would otherwise turn
    // it into a huge count. An empty label thus gives an empty buffer, and the pixel loops below
    // do not run.
    std::vector<uint8_t> cov(static_cast<size_t>(std::max(0, w)) * std::max(0, h), 0);
    bool decoded = true;
    for (size_t b = 0; b < label->getBatchCount(); ++b) {
        engine::TextureAtlas* batch = label->getBatch(b);
        engine::Texture2D* tex = batch->getTexture();
        // A batch without a texture adds no coverage and does not clear decoded, which speaks only
        // of images that lack pixels.
        if (!tex) continue;
        const auto& data = tex->getData();
        int tw = tex->getPixelsWide(), th = tex->getPixelsHigh();
        // Bytes per texel follow from the format: one for A8, two for AI88. Any other format is
        // read as four bytes with alpha last.
        int bpp = tex->getPixelFormat() == engine::PixelFormat::A8     ? 1
                  : tex->getPixelFormat() == engine::PixelFormat::AI88 ? 2
                                                                       : 4;
        // This check is what keeps the texel reads below within the data. For a 4 by 2 image at 4
        // bytes it asks for 32 bytes, and the last texel starts at 28 with its alpha at 31. A
        // batch that fails it is skipped, and the others are still composed.
        if (data.size() < static_cast<size_t>(tw) * th * bpp) {
            decoded = false;  // an image whose pixels the platform has not decoded
            continue;
        }
        for (ssize_t q = 0; q < batch->getTotalQuads(); ++q) {
            const engine::V3F_C4B_T2F_Quad& quad = batch->getQuads()[q];
            // Two opposite corners are enough because the quad is taken as an upright rectangle; a
            // rotated or skewed one would not be followed.
            float x0 = quad.bl.vertices.x, y0 = quad.bl.vertices.y, x1 = quad.tr.vertices.x, y1 = quad.tr.vertices.y;
            // The range takes in every pixel row the quad touches and is cut to the label's box,
            // so writes stay inside cov. With y0 = 1.25 and y1 = 3.5 the rows are 1, 2 and 3.
            // Columns work the same way.
            for (int y = std::max(0, static_cast<int>(std::floor(y0)));
                 y < std::min(h, static_cast<int>(std::ceil(y1))); ++y)
                for (int x = std::max(0, static_cast<int>(std::floor(x0)));
                     x < std::min(w, static_cast<int>(std::ceil(x1))); ++x) {
                    // Sampling is done at the pixel's centre, hence the 0.5. For a quad from x0 =
                    // 2 to x1 = 6, pixel 2 gives 0.125 and pixel 5 gives 0.875.
                    float fu = (x + 0.5f - x0) / (x1 - x0), fv = (y + 0.5f - y0) / (y1 - y0);
                    // Texture coordinates are interpolated between the corners, u along the bottom
                    // edge and v along the left one. It does not matter which end is larger, so an
                    // image stored top row first still comes out upright.
                    float u = quad.bl.texCoords.u + (quad.br.texCoords.u - quad.bl.texCoords.u) * fu;
                    float v = quad.bl.texCoords.v + (quad.tl.texCoords.v - quad.bl.texCoords.v) * fv;
                    // Cutting off the fraction picks the texel that holds the point. With tw = 64,
                    // u = 0.5 gives 32, while u = 1 gives 64, which the clamp brings back to 63,
                    // the last column.
                    int tx = std::min(tw - 1, std::max(0, static_cast<int>(u * tw)));
                    int ty = std::min(th - 1, std::max(0, static_cast<int>(v * th)));
                    size_t at = (static_cast<size_t>(ty) * tw + tx) * bpp;
                    // Only the alpha byte counts: the fourth of four, the second of two, or the
                    // single byte of A8. The glyph's colour is left out.
                    uint8_t a = bpp == 4 ? data[at + 3] : data[at + (bpp == 2 ? 1 : 0)];
                    uint8_t& d = cov[static_cast<size_t>(y) * w + x];
                    // Where quads overlap the stronger coverage wins: 100 and 200 leave 200.
                    // Taking the maximum cannot overflow a byte and makes the result independent
                    // of the order of batches and quads.
                    d = std::max(d, a);
                }
        }
    }
    // The array is created at its full length and then filled row by row in the order of cov, so
    // the script finds a pixel at y * width + x, with the rounded-up width returned below.
    JS::RootedObject arr(cx, JS::NewArrayObject(cx, cov.size()));
    if (!arr) return false;
    for (size_t i = 0; i < cov.size(); ++i) {
        JS::RootedValue v(cx, JS::Int32Value(cov[i]));
        if (!JS_SetElement(cx, arr, static_cast<uint32_t>(i), v)) return false;
    }
    JS::RootedObject out(cx, JS_NewPlainObject(cx));
    JS::RootedValue av(cx, JS::ObjectValue(*arr));
    JS::RootedValue dv(cx, JS::BooleanValue(decoded));
    if (!out || !setNum(cx, out, "width", w) || !setNum(cx, out, "height", h) || !JS_SetProperty(cx, out, "data", av) ||
        !JS_SetProperty(cx, out, "decoded", dv))
        return false;
    args.rval().setObject(*out);
    return true;
}

// __test.text.atlasGlyphs(label): glyphs in the label's font atlas (-1 for labels without one).
bool textAtlasGlyphs(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Label* label = labelOf(nodeArg<engine::Node>(cx, args.get(0)));
    engine::FontAtlas* atlas = label ? label->getFontAtlas() : nullptr;
    // No error is raised here: something that is no label gives -1 just like a label without an
    // atlas, while 0 means an atlas that holds no glyphs.
    args.rval().setNumber(atlas ? static_cast<double>(atlas->getGlyphCount()) : -1.0);
    return true;
}

// __test.text.cornerColors(layer): the four corner colours of a colour or gradient layer
// (bottom-left, bottom-right, top-left, top-right) as [r, g, b, a] in 0..255.
bool textCornerColors(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* layer = nodeArg<engine::LayerColor>(cx, args.get(0));
    if (!layer) {
        JS_ReportErrorUTF8(cx, "cornerColors: a colour layer");
        return false;
    }
    JS::RootedObject arr(cx, JS::NewArrayObject(cx, 4));
    if (!arr) return false;
    for (uint32_t i = 0; i < 4; ++i) {
        // The index is passed on unchanged, so the corner order the script sees is the order in
        // which the layer keeps its colours.
        const engine::Color4F& c = layer->getSquareColors()[i];
        JS::RootedObject item(cx, JS::NewArrayObject(cx, 4));
        if (!item) return false;
        const float comps[4] = {c.r, c.g, c.b, c.a};
        for (uint32_t k = 0; k < 4; ++k) {
            // Rounding to the nearest whole number matters because a byte turned into a float and
            // back can land just below its value, and cutting the fraction would lose one. A
            // component of 0.5 gives 127.5 and so 128. Values are not clamped, so only components
            // in 0..1 end up in 0..255.
            JS::RootedValue v(cx, JS::Int32Value(static_cast<int32_t>(std::lround(comps[k] * 255.0f))));
            if (!JS_SetElement(cx, item, k, v)) return false;
        }
        JS::RootedValue iv(cx, JS::ObjectValue(*item));
        if (!JS_SetElement(cx, arr, i, iv)) return false;
    }
    args.rval().setObject(*arr);
    return true;
}

// __test.text.radialColorAt(layer, x, y): the radial gradient's colour at a point.
bool textRadialColorAt(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* layer = nodeArg<engine::LayerRadialGradient>(cx, args.get(0));
    double x = 0, y = 0;
    // The layer is tested first, so the coordinates are not converted for a wrong object. All
    // three failures share one message.
    if (!layer || !JS::ToNumber(cx, args.get(1), &x) || !JS::ToNumber(cx, args.get(2), &y)) {
        JS_ReportErrorUTF8(cx, "radialColorAt: a radial gradient layer, x, y");
        return false;
    }
    // Script numbers are doubles and are narrowed to float here, so the point can differ slightly
    // from the one the script wrote.
    args.rval().set(
        Color4B_to_jsval(cx, layer->getColorAt(engine::Vec2(static_cast<float>(x), static_cast<float>(y)))));
    return true;
}

// __test.text.type(text) / __test.text.backspace(): what the window's input method would deliver.
bool textType(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string text;
    if (!jsval_to_string(cx, args.get(0), &text)) return false;
    // The whole text goes out in one call, with its length in bytes rather than characters, so
    // text with several bytes per character is delivered complete.
    engine::IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
    // Asked after the text has been delivered, so the answer reflects what the text did: a field
    // that lets go of the input method in response already counts as detached.
    args.rval().setBoolean(engine::IMEDispatcher::sharedDispatcher()->isAnyDelegateAttachedWithIME());
    return true;
}

// Asks for one deletion per call and returns nothing, so a test reads fieldState afterwards to see
// what was removed.
bool textBackspace(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    args.rval().setUndefined();
    return true;
}

// __test.text.fieldState(field): {cursor, shown, attached} of a text field.
bool textFieldState(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* field = nodeArg<engine::TextFieldTTF>(cx, args.get(0));
    if (!field) {
        JS_ReportErrorUTF8(cx, "fieldState: a text field");
        return false;
    }
    JS::RootedObject out(cx, JS_NewPlainObject(cx));
    // Naming Label in the call picks that class's getString even if the text field overrides it,
    // so shown is the text held by the underlying label.
    JS::RootedValue shown(cx, string_to_jsval(cx, field->Label::getString()));
    JS::RootedValue attached(cx, JS::BooleanValue(field->isAttachedWithIME()));
    // Going through unsigned char keeps the result in 0..255; a byte such as 0xE2 would come out
    // negative where char is signed, but here gives 226. The script receives a number, so a '|'
    // cursor reads as 124.
    JS::RootedValue cursorChar(cx, JS::Int32Value(static_cast<unsigned char>(field->getCursorChar())));
    if (!out || !setNum(cx, out, "cursor", static_cast<double>(field->getCursorPosition())) ||
        !JS_SetProperty(cx, out, "shown", shown) || !JS_SetProperty(cx, out, "attached", attached) ||
        !JS_SetProperty(cx, out, "cursorChar", cursorChar))
        return false;
    args.rval().setObject(*out);
    return true;
}

// __test.audio.state(id): "none", "playing" or "paused"; duration(id): seconds; hasDevice();
// musicDuration(); effectCount().
bool audioState(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    uint32_t id = 0;
    if (!jsval_to_uint32_t(cx, args.get(0), &id)) return false;
    auto state = simpleaudio::SimpleAudioEngine::getInstance()->getEffectState(id);
    // Any state other than playing or paused is reported as "none", so the script always gets one
    // of three words.
    const char* name = state == simpleaudio::SimpleAudioEngine::State::PLAYING  ? "playing"
                       : state == simpleaudio::SimpleAudioEngine::State::PAUSED ? "paused"
                                                                                : "none";
    args.rval().set(string_to_jsval(cx, name));
    return true;
}

// The id is converted as in audioState, and a failed conversion ends the call before the engine is
// asked. The engine's figure is passed on without a check that the effect is still playing.
bool audioDuration(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    uint32_t id = 0;
    if (!jsval_to_uint32_t(cx, args.get(0), &id)) return false;
    args.rval().setNumber(simpleaudio::SimpleAudioEngine::getInstance()->getEffectDuration(id));
    return true;
}

// __test.audio.params(id): {loop, pitch, pan, gain} of a playing effect, or null.
bool audioParams(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    uint32_t id = 0;
    if (!jsval_to_uint32_t(cx, args.get(0), &id)) return false;
    bool loop = false;
    float pitch = 0, pan = 0, gain = 0;
    // The four variables are filled through pointers and mean something only when the call returns
    // true. Their starting zeros therefore do not reach the script, which gets null instead.
    if (!simpleaudio::SimpleAudioEngine::getInstance()->getEffectParameters(id, &loop, &pitch, &pan, &gain)) {
        args.rval().setNull();
        return true;
    }
    JS::RootedObject out(cx, JS_NewPlainObject(cx));
    JS::RootedValue l(cx, JS::BooleanValue(loop));
    if (!out || !JS_SetProperty(cx, out, "loop", l) || !setNum(cx, out, "pitch", pitch) ||
        !setNum(cx, out, "pan", pan) || !setNum(cx, out, "gain", gain))
        return false;
    args.rval().setObject(*out);
    return true;
}

// __test.text.parent(node): the node's parent object, or null; color(node): its colour.
bool textParent(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* node = nodeArg<engine::Node>(cx, args.get(0));
    // An argument that is no node and a node without a parent both lead to a null pointer, so a
    // script cannot tell the two apart by the result.
    engine::Node* parent = node ? node->getParent() : nullptr;
    args.rval().set(jsb_to_jsval(cx, parent));
    return true;
}

// The result has red, green and blue only, since it is built from a Color3B; opacity is not part
// of it.
bool textColor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* node = nodeArg<engine::Node>(cx, args.get(0));
    if (!node) return false;
    args.rval().set(Color3B_to_jsval(cx, node->getColor()));
    return true;
}

// __test.text.atlasStart(labelAtlas): the first character of its map.
bool textAtlasStart(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* atlas = nodeArg<engine::LabelAtlas>(cx, args.get(0));
    // LabelAtlas is unwrapped directly because labelOf does not handle that class. The character
    // comes back as its code, for example 48 for '0', and -1 stands for an argument of another
    // kind.
    args.rval().setNumber(atlas ? atlas->getMapStartChar() : -1);
    return true;
}

// Asks the simple audio engine, which is separate from the ID-based one behind audioEngineDevice.
// Tests can use it to tell whether sound goes to a real device.
bool audioHasDevice(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setBoolean(simpleaudio::SimpleAudioEngine::getInstance()->hasDevice());
    return true;
}

// Takes no id, unlike audioDuration, because the engine is asked for its background music as such.
bool audioMusicDuration(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setNumber(
        simpleaudio::SimpleAudioEngine::getInstance()->getBackgroundMusicDuration());
    return true;
}

// The count is converted to double, as setNumber needs one definite number type. Together with
// sleep it lets a test watch effects come to an end.
bool audioEffectCount(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setNumber(
        static_cast<double>(simpleaudio::SimpleAudioEngine::getInstance()->getEffectCount()));
    return true;
}

// __test.audio.sleep(ms): lets the clock run (the silent back end follows it).
bool audioSleep(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    double ms = 0;
    if (!JS::ToNumber(cx, args.get(0), &ms)) return false;
    // The wait is held to 0..5000 ms so that a wrong argument cannot stall the run: -20 gives 0,
    // 12.7 gives 12 and 9000 gives 5000. The order of arguments to max matters too: for NaN, which
    // a missing argument converts to, it returns its first one, 0. The calling thread is blocked
    // throughout, so scripts do not run meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(std::min(5000.0, std::max(0.0, ms)))));
    args.rval().setUndefined();
    return true;
}

// Fills a new object with the functions before attaching it under the given name. If creating or
// filling it fails, the test object gets no such property, so scripts do not meet a half-filled
// group.
void defineGroup(JSContext* cx, JS::HandleObject test, const char* name, const JSFunctionSpec* fns) {
    JS::RootedObject group(cx, JS_NewPlainObject(cx));
    if (!group || !JS_DefineFunctions(cx, group, fns)) return;
    JS::RootedValue v(cx, JS::ObjectValue(*group));
    JS_SetProperty(cx, test, name, v);
}

}  // namespace

// Builds the two groups that scripts reach as test.text and test.audio. Splitting them lets short
// names such as size or state be used without clashing with functions placed directly on the test
// object. A new native needs an entry in one of these tables, ahead of the closing JS_FS_END.
void defineTextTestNatives(JSContext* cx, JS::HandleObject test) {
    static const JSFunctionSpec text[] = {JS_FN("size", textSize, 1, 0),
                                          JS_FN("layout", textLayout, 1, 0),
                                          JS_FN("coverage", textCoverage, 1, 0),
                                          JS_FN("atlasGlyphs", textAtlasGlyphs, 1, 0),
                                          JS_FN("cornerColors", textCornerColors, 1, 0),
                                          JS_FN("radialColorAt", textRadialColorAt, 3, 0),
                                          JS_FN("type", textType, 1, 0),
                                          JS_FN("backspace", textBackspace, 0, 0),
                                          JS_FN("fieldState", textFieldState, 1, 0),
                                          JS_FN("atlasStart", textAtlasStart, 1, 0),
                                          JS_FN("parent", textParent, 1, 0),
                                          JS_FN("color", textColor, 1, 0),
                                          JS_FS_END};
    // The names scripts use are the strings here, not the C++ names: audioParams is called as
    // params. The order of entries has no effect, as functions are found by name.
    static const JSFunctionSpec audio[] = {JS_FN("state", audioState, 1, 0),
                                           JS_FN("duration", audioDuration, 1, 0),
                                           JS_FN("hasDevice", audioHasDevice, 0, 0),
                                           JS_FN("musicDuration", audioMusicDuration, 0, 0),
                                           JS_FN("effectCount", audioEffectCount, 0, 0),
                                           JS_FN("sleep", audioSleep, 1, 0),
                                           JS_FN("params", audioParams, 1, 0),
                                           JS_FS_END};
    defineGroup(cx, test, "text", text);
    defineGroup(cx, test, "audio", audio);
}
