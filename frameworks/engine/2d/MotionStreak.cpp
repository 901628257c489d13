#include "2d/MotionStreak.h"

#include "2d/ActionCreate.h"
#include "2d/Director.h"
#include "base/Log.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace engine {

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& path) {
    ENGINE_CREATE_WITH(MotionStreak, initWithFade(fade, minSeg, stroke, color, path))
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    ENGINE_CREATE_WITH(MotionStreak, initWithFade(fade, minSeg, stroke, color, texture))
}

MotionStreak::~MotionStreak() {
    if (_texture) _texture->release();
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, const std::string& path) {
    if (path.empty()) {
        log("MotionStreak: the texture path is empty");
        return false;
    }
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(path);
    if (!texture) return false;
    return initWithFade(fade, minSeg, stroke, color, texture);
}

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture) {
    if (!(fade > 0.0f)) {
        log("MotionStreak: the fade time must be positive");
        return false;
    }
    Node::setPosition(Vec2());
    setAnchorPoint(Vec2());
    _ignoreAnchorPointForPosition = true;
    _startingPositionInitialized = false;
    _positionR = Vec2();
    _fastMode = true;
    _minSeg = (minSeg == -1.0f) ? stroke / 5.0f : minSeg;
    _minSeg *= _minSeg;
    _stroke = stroke;
    _fadeDelta = 1.0f / fade;
    _maxPoints = static_cast<unsigned int>(fade * 60.0f) + 2;
    _points.clear();
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setTexture(texture);
    setColor(color);
    return true;
}

void MotionStreak::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

void MotionStreak::setPosition(const Vec2& position) {
    _startingPositionInitialized = true;
    _positionR = position;
}

void MotionStreak::tintWithColor(const Color3B& colors) { setColor(colors); }

void MotionStreak::reset() { _points.clear(); }

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::update(float delta) {
    Node::update(delta);
    if (!_startingPositionInitialized) return;
    float fade = delta * _fadeDelta;
    for (auto it = _points.begin(); it != _points.end();) {
        it->state -= fade;
        if (it->state <= 0.0f)
            it = _points.erase(it);
        else
            ++it;
    }
    bool append = _points.empty();
    if (!append) {
        Vec2 d = _points.back().position - _positionR;
        append = d.lengthSquared() >= _minSeg;
    }
    if (append && _maxPoints > 0) {
        if (_points.size() >= _maxPoints) _points.erase(_points.begin());
        _points.push_back({_positionR, 1.0f});
    }
}

}  // namespace engine
