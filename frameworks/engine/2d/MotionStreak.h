#pragma once
#include <string>
#include <vector>

#include "2d/Node.h"
#include "base/Types.h"

namespace engine {
class Texture2D;

// A fading ribbon behind a moving point: positions set on the streak are where its head goes;
// points are added as the head moves at least the minimum segment, fade out over the fade time,
// and are drawn as a strip of the stroke's width with the texture across it.
class MotionStreak : public Node {
public:
    // The most points a streak keeps (its fade time at 60 points a second is clamped to it).
    static constexpr unsigned int MAX_POINTS = 100000;

    static MotionStreak* create(float timeToFade, float minSeg, float strokeWidth, const Color3B& strokeColor,
                                const std::string& path);
    static MotionStreak* create(float timeToFade, float minSeg, float strokeWidth, const Color3B& strokeColor,
                                Texture2D* texture);

    MotionStreak() = default;
    ~MotionStreak() override;
    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, const std::string& path);
    bool initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);

    void tintWithColor(const Color3B& colors);
    void reset();
    bool isFastMode() const { return _fastMode; }
    void setFastMode(bool bFastMode) { _fastMode = bFastMode; }
    float getStroke() const { return _stroke; }
    void setStroke(float stroke) { _stroke = stroke; }
    bool isStartingPositionInitialized() const { return _startingPositionInitialized; }
    void setStartingPositionInitialized(bool initialized) { _startingPositionInitialized = initialized; }
    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    size_t getNumberOfPoints() const { return _points.size(); }
    unsigned int getMaxPoints() const { return _maxPoints; }
    // The strip drawn now (two vertices a point, in the parent's space) and its triangles.
    void getTriangles(std::vector<V3F_C4B_T2F>* vertices, std::vector<uint32_t>* indices) const;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // The streak stays at the origin; positions set on it are where its head goes.
    void setPosition(const Vec2& position) override;
    void setPosition(float x, float y) override { setPosition(Vec2(x, y)); }
    void setPositionX(float x) override { setPosition(Vec2(x, _positionR.y)); }
    void setPositionY(float y) override { setPosition(Vec2(_positionR.x, y)); }
    const Vec2& getPosition() const override { return _positionR; }
    float getPositionX() const override { return _positionR.x; }
    float getPositionY() const override { return _positionR.y; }
    void update(float delta) override;
    void onEnter() override;

protected:
    struct TrailPoint {
        Vec2 position;
        float state;  // 1 when new, fading to 0
    };

    bool _fastMode = false;
    bool _startingPositionInitialized = false;
    Texture2D* _texture = nullptr;  // retained
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Vec2 _positionR;
    float _stroke = 0.0f;
    float _fadeDelta = 0.0f;
    float _minSeg = 0.0f;
    unsigned int _maxPoints = 0;
    std::vector<TrailPoint> _points;
};

}  // namespace engine
