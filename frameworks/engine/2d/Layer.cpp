/*
 * Implements window-sized layers and their filled variants, plus a container that swaps layers.
 * The colour layers keep four corner colours that updateColor derives from the node's displayed
 * colour and opacity; draw turns them into one quad. The linear gradient overrides only that
 * derivation, so it shares the base drawing path. The radial gradient caches no corners and
 * instead sends its fields to a shader program at each draw. The multiplexer keeps its layers in a
 * list and attaches the enabled one as a child.
 */
#include "2d/Layer.h"

#include <algorithm>
#include <cmath>

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"

namespace engine {
namespace {
Color4B byteColor(const Color4F& c) {
    auto channel = [](float v) {
        return static_cast<GLubyte>(std::lround(std::max(0.0f, std::min(1.0f, v)) * 255.0f));
    };
    return Color4B(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

// An untextured quad over the node's rectangle with one colour per corner (bottom-left,
// bottom-right, top-left, top-right).
V3F_C4B_T2F_Quad cornerQuad(float w, float h, const Color4B corners[4]) {
    V3F_C4B_T2F_Quad q;
    q.bl = {Vec3(0, 0, 0), corners[0], Tex2F(0, 0)};
    q.br = {Vec3(w, 0, 0), corners[1], Tex2F(1, 0)};
    q.tl = {Vec3(0, h, 0), corners[2], Tex2F(0, 1)};
    q.tr = {Vec3(w, h, 0), corners[3], Tex2F(1, 1)};
    return q;
}
}  // namespace
}  // namespace engine

namespace engine {

// ---- Layer ----

Layer* Layer::create() { ENGINE_CREATE_WITH(Layer, init()) }

Layer::Layer() {
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

// Gives the layer the window's size at this moment; subclasses that want another size set it after
// this call.
bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

std::string Layer::getDescription() const { return "<Layer | Tag = " + std::to_string(_tag) + ">"; }

__LayerRGBA* __LayerRGBA::create() { ENGINE_CREATE_WITH(__LayerRGBA, init()) }

__LayerRGBA::__LayerRGBA() {
    _cascadeOpacityEnabled = true;
    _cascadeColorEnabled = true;
}

__NodeRGBA::__NodeRGBA() {
    _cascadeOpacityEnabled = true;
    _cascadeColorEnabled = true;
}

// ---- LayerColor ----

LayerColor* LayerColor::create() { ENGINE_CREATE_WITH(LayerColor, init()) }

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    ENGINE_CREATE_WITH(LayerColor, initWithColor(color, width, height))
}

LayerColor* LayerColor::create(const Color4B& color) { ENGINE_CREATE_WITH(LayerColor, initWithColor(color)) }

// Starts fully transparent black at window size, so nothing shows until a colour and an opacity
// are set.
bool LayerColor::init() {
    Size s = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), s.width, s.height);
}

// Writes the real and displayed values together, without the setters, so the two agree from the
// start. updateColor is virtual, so a subclass's override runs here and the fields it reads must
// already be set. The size is set last because Layer::init has just set it to the window's.
bool LayerColor::initWithColor(const Color4B& color, float w, float h) {
    if (!Layer::init()) return false;
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    _displayedColor.r = _realColor.r = color.r;
    _displayedColor.g = _realColor.g = color.g;
    _displayedColor.b = _realColor.b = color.b;
    _displayedOpacity = _realOpacity = color.a;
    for (Color4F& c : _squareColors) c = Color4F(0, 0, 0, 1);
    updateColor();
    setContentSize(Size(w, h));
    return true;
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return initWithColor(color, s.width, s.height);
}

void LayerColor::changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

void LayerColor::changeWidth(float w) { setContentSize(Size(w, _contentSize.height)); }

void LayerColor::changeHeight(float h) { setContentSize(Size(_contentSize.width, h)); }

// Uses the displayed colour and opacity, not the real ones, so whatever the parent contributes
// reaches the corners. A byte of 51 becomes 0.2.
void LayerColor::updateColor() {
    Color4F c(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
              _displayedOpacity / 255.0f);
    for (Color4F& sc : _squareColors) sc = c;
}

// A layer with no area or no renderer submits nothing. Corner colours are converted to bytes at
// each draw, so a change to _squareColors shows at the next one without further steps.
void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer || _contentSize.width <= 0 || _contentSize.height <= 0) return;
    Color4B corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = byteColor(_squareColors[i]);
    V3F_C4B_T2F_Quad quad = cornerQuad(_contentSize.width, _contentSize.height, corners);
    DrawState state;
    state.blend = _blendFunc;
    renderer->addQuads(state, transform, &quad, 1, _globalZOrder);
}

// The base call must come first: it refreshes the displayed colour that updateColor then copies
// into the corners. The opacity version below depends on the same order.
void LayerColor::updateDisplayedColor(const Color3B& parentColor) {
    Layer::updateDisplayedColor(parentColor);
    updateColor();
}

void LayerColor::updateDisplayedOpacity(uint8_t parentOpacity) {
    Layer::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

// ---- LayerGradient ----

LayerGradient* LayerGradient::create() { ENGINE_CREATE_WITH(LayerGradient, init()) }

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    ENGINE_CREATE_WITH(LayerGradient, initWithColor(start, end))
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& v) {
    ENGINE_CREATE_WITH(LayerGradient, initWithColor(start, end, v))
}

bool LayerGradient::init() { return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255)); }

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end) {
    return initWithColor(start, end, Vec2(0, -1));
}

// The end colour, opacities and vector are stored before the base call, because that call runs
// this class's updateColor, which reads them. The start alpha goes into _startOpacity and the
// layer itself gets 255; passing it on as well would multiply it in twice.
bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& v) {
    _endColor = Color3B(end.r, end.g, end.b);
    _endOpacity = end.a;
    _startOpacity = start.a;
    _alongVector = v;
    _compressedInterpolation = true;
    return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

// Gives each corner a share t of the start colour, from 0 (all end) to 1 (all start), by how far
// the corner lies against the vector. With the default (0, -1) and compression on, u becomes (0,
// -1.414) and c is 1.414: the bottom corners get t = 0 and the top ones t = 1, so the start colour
// is at the top.
void LayerGradient::updateColor() {
    LayerColor::updateColor();
    float h = _alongVector.length();
    // A zero vector has no direction and can't be normalized; the corners keep the single colour
    // the base call has just filled in.
    if (h == 0) return;
    float c = std::sqrt(2.0f);
    Vec2 u(_alongVector.x / h, _alongVector.y / h);
    // Stretches u until |x| + |y| equals c, so that the extreme corners reach the pure colours.
    // Without it, (0, -1) gives t of about 0.146 at the bottom and 0.854 at the top. A 45-degree
    // diagonal already has that sum and is unchanged. The divisor can't be zero, as u has length
    // 1.
    if (_compressedInterpolation) {
        float h2 = 1 / (std::fabs(u.x) + std::fabs(u.y));
        u = u * (h2 * c);
    }
    // The layer's opacity scales both ends: a start opacity of 128 under a displayed opacity of
    // 128 gives an alpha of about 0.25.
    float opacityf = _displayedOpacity / 255.0f;
    Color4F S(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
              _startOpacity * opacityf / 255.0f);
    Color4F E(_endColor.r / 255.0f, _endColor.g / 255.0f, _endColor.b / 255.0f, _endOpacity * opacityf / 255.0f);
    auto mix = [&](float t) {
        return Color4F(E.r + (S.r - E.r) * t, E.g + (S.g - E.g) * t, E.b + (S.b - E.b) * t, E.a + (S.a - E.a) * t);
    };
    _squareColors[0] = mix((c + u.x + u.y) / (2.0f * c));
    _squareColors[1] = mix((c - u.x + u.y) / (2.0f * c));
    _squareColors[2] = mix((c + u.x - u.y) / (2.0f * c));
    _squareColors[3] = mix((c - u.x - u.y) / (2.0f * c));
}

// The start colour is the node's own colour, which is why getStartColor returns _realColor. The
// end colour is a separate field, so a displayed colour tinted by the parent alters the start side
// alone.
void LayerGradient::setStartColor(const Color3B& color) { setColor(color); }

void LayerGradient::setEndColor(const Color3B& color) {
    _endColor = color;
    updateColor();
}

void LayerGradient::setStartOpacity(GLubyte o) {
    _startOpacity = o;
    updateColor();
}

void LayerGradient::setEndOpacity(GLubyte o) {
    _endOpacity = o;
    updateColor();
}

// The length of the vector doesn't matter, since updateColor normalizes it; (0, -1) and (0, -50)
// give the same corners.
void LayerGradient::setVector(const Vec2& var) {
    _alongVector = var;
    updateColor();
}

void LayerGradient::setCompressedInterpolation(bool compress) {
    _compressedInterpolation = compress;
    updateColor();
}

// ---- LayerRadialGradient ----

LayerRadialGradient* LayerRadialGradient::create() { ENGINE_CREATE_WITH(LayerRadialGradient, init()) }

LayerRadialGradient* LayerRadialGradient::create(const Color4B& startColor, const Color4B& endColor, float radius,
                                                 const Vec2& center, float expand) {
    ENGINE_CREATE_WITH(LayerRadialGradient, initWithColor(startColor, endColor, radius, center, expand))
}

// Radius and centre are in the layer's own units, and the layer keeps the window size from
// Layer::init. No derived colours are stored, so the setters can change fields alone and draw
// picks them up.
bool LayerRadialGradient::initWithColor(const Color4B& startColor, const Color4B& endColor, float radius,
                                        const Vec2& center, float expand) {
    if (!Layer::init()) return false;
    _startColor = startColor;
    _endColor = endColor;
    _radius = radius;
    _center = center;
    _expand = expand;
    return true;
}

// Takes the distance as a fraction of the radius, then rescales the part beyond expand to 0..1.
// With radius 100, expand 0.5 and distance 75, t is 0.75 and then (0.75 - 0.5) / 0.5 = 0.5, an
// even mix; at distance 40 it is clamped to 0, the start colour.
Color4B LayerRadialGradient::getColorAt(const Vec2& point) const {
    float d = point.distance(_center);
    // A radius of zero or less counts as being past the edge, which also avoids dividing by it.
    float t = _radius > 0 ? std::min(1.0f, d / _radius) : 1.0f;
    float e = std::max(0.0f, std::min(1.0f, _expand));
    // An expand of 1 or more would make the divisor zero, so it is handled apart and gives the
    // start colour at every point.
    t = e >= 1.0f ? 0.0f : std::max(0.0f, (t - e) / (1.0f - e));
    auto mix = [t](GLubyte a, GLubyte b) { return static_cast<GLubyte>(std::lround(a + (b - a) * t)); };
    return Color4B(mix(_startColor.r, _endColor.r), mix(_startColor.g, _endColor.g), mix(_startColor.b, _endColor.b),
                   mix(_startColor.a, _endColor.a));
}

// Balances the retain in draw; the pointer is still null if no draw ever obtained a state.
LayerRadialGradient::~LayerRadialGradient() {
    if (_gradientState) _gradientState->release();
}

void LayerRadialGradient::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer || _contentSize.width <= 0 || _contentSize.height <= 0) return;
    // The program state is made on the first draw that needs it and kept for later ones. If the
    // program or the state can't be had, nothing is drawn and the next draw tries again.
    if (!_gradientState) {
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_LAYER_RADIAL_GRADIENT);
        _gradientState = program ? GLProgramState::create(program) : nullptr;
        if (!_gradientState) return;
        _gradientState->retain();
    }
    // Uniforms are rewritten at each draw, so changes to colours, radius, centre or opacity need
    // no invalidation. A colour alpha of 255 at displayed opacity 51 is sent as 0.2.
    const float opacity = _displayedOpacity / 255.0f;
    auto colour = [opacity](const Color4B& c) {
        return Vec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f * opacity);
    };
    _gradientState->setUniformVec4("u_startColor", colour(_startColor));
    _gradientState->setUniformVec4("u_endColor", colour(_endColor));
    _gradientState->setUniformVec2("u_center", _center);
    _gradientState->setUniformFloat("u_radius", _radius);
    _gradientState->setUniformFloat("u_expand", _expand);
    // The texture coordinates carry the positions in the layer's space, where the centre is.
    const float w = _contentSize.width, h = _contentSize.height;
    V3F_C4B_T2F_Quad quad;
    quad.bl = {Vec3(0, 0, 0), Color4B::WHITE, Tex2F(0, 0)};
    quad.br = {Vec3(w, 0, 0), Color4B::WHITE, Tex2F(w, 0)};
    quad.tl = {Vec3(0, h, 0), Color4B::WHITE, Tex2F(0, h)};
    quad.tr = {Vec3(w, h, 0), Color4B::WHITE, Tex2F(w, h)};
    DrawState state;
    state.programState = _gradientState;
    state.blend = _blendFunc;
    renderer->addQuads(state, transform, &quad, 1, _globalZOrder);
}

// Replaces the colour but keeps the alpha, which setStartOpacity controls; the Color4B overload
// replaces both.
void LayerRadialGradient::setStartColor(const Color3B& color) {
    _startColor = Color4B(color.r, color.g, color.b, _startColor.a);
}

void LayerRadialGradient::setEndColor(const Color3B& color) {
    _endColor = Color4B(color.r, color.g, color.b, _endColor.a);
}

// ---- LayerMultiplex ----

LayerMultiplex* LayerMultiplex::create() { ENGINE_CREATE_WITH(LayerMultiplex, init()) }

LayerMultiplex* LayerMultiplex::createWithArray(const Vector<Layer*>& arrayOfLayers) {
    ENGINE_CREATE_WITH(LayerMultiplex, initWithArray(arrayOfLayers))
}

LayerMultiplex* LayerMultiplex::createWithLayer(Layer* layer) {
    Vector<Layer*> layers;
    layers.pushBack(layer);
    return createWithArray(layers);
}

LayerMultiplex::~LayerMultiplex() = default;

bool LayerMultiplex::init() {
    if (!Layer::init()) return false;
    _enabledLayer = 0;
    return true;
}

// Attaches the first layer, if there is one; the others wait in the list, outside the node tree,
// until a switch selects them.
bool LayerMultiplex::initWithArray(const Vector<Layer*>& arrayOfLayers) {
    if (!Layer::init()) return false;
    _layers = arrayOfLayers;
    _enabledLayer = 0;
    if (!_layers.empty()) addChild(_layers.at(0));
    return true;
}

// Only extends the list: the new layer isn't attached, even when it is the first one, until a
// switch selects it.
void LayerMultiplex::addLayer(Layer* layer) {
    if (!layer) {
        log("LayerMultiplex::addLayer: the layer is null");
        return;
    }
    _layers.pushBack(layer);
}

void LayerMultiplex::switchTo(int n) { switchTo(n, true); }

// An invalid index leaves the shown layer untouched. Passing the current index still removes that
// layer and adds it again, with the cleanup asked for.
void LayerMultiplex::switchTo(int n, bool cleanup) {
    if (n < 0 || static_cast<size_t>(n) >= _layers.size()) {
        log("LayerMultiplex::switchTo: invalid index %d", n);
        return;
    }
    if (_enabledLayer < _layers.size()) removeChild(_layers.at(_enabledLayer), cleanup);
    _enabledLayer = static_cast<unsigned int>(n);
    addChild(_layers.at(_enabledLayer));
}

// Puts an empty layer in the slot of the one it drops, so the other indices stay valid. With A, B,
// C showing A, switching to 2 leaves empty, B, C and shows C.
void LayerMultiplex::switchToAndReleaseMe(int n) {
    if (n < 0 || static_cast<size_t>(n) >= _layers.size()) {
        log("LayerMultiplex::switchToAndReleaseMe: invalid index %d", n);
        return;
    }
    if (_enabledLayer < _layers.size()) {
        Layer* old = _layers.at(_enabledLayer);
        // Holds the old layer across both its removal as a child and its erasure from the list, so
        // it can't be destroyed midway.
        old->retain();
        removeChild(old, true);
        // The slot keeps its place; the old layer is dropped for good.
        _layers.erase(_enabledLayer);
        _layers.insert(_enabledLayer, Layer::create());
        old->release();
        // Asking for the shown index drops that layer and shows its empty replacement.
        if (static_cast<unsigned int>(n) == _enabledLayer) {
            addChild(_layers.at(_enabledLayer));
            return;
        }
    }
    _enabledLayer = static_cast<unsigned int>(n);
    addChild(_layers.at(_enabledLayer));
}

}  // namespace engine
