#pragma once
// 3D animation: keyed curves per bone read from a model file (translation and scale interpolated
// linearly, rotation by slerp), and the action that plays them on a 3D sprite.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "2d/ActionInterval.h"
#include "3d/Bundle3D.h"
#include "base/Ref.h"
#include "base/Value.h"

namespace engine {
class Sprite3D;

class Animation3D : public Ref {
public:
    // A bone's curves; a missing one leaves that part of the bone's pose alone.
    struct Curve {
        std::vector<AnimationData::Vec3Key> translation;
        std::vector<AnimationData::QuatKey> rotation;
        std::vector<AnimationData::Vec3Key> scale;
        // Values at a time (clamped to the keys); `interpolate` false takes the key at or before it.
        bool evalTranslation(float time, bool interpolate, Vec3* out) const;
        bool evalRotation(float time, bool interpolate, Quaternion* out) const;
        bool evalScale(float time, bool interpolate, Vec3* out) const;
    };

    // The animation of that name in the model file (empty name: its first); null when none.
    // Cached by file and name (the cache holds a reference until removeAllCachedAnimations).
    static Animation3D* create(const std::string& filename, const std::string& animationName = "");
    static void removeAllCachedAnimations();

    Animation3D() = default;
    ~Animation3D() override = default;

    bool initWithFile(const std::string& filename, const std::string& animationName);
    bool init(const AnimationData& data);
    Curve* getBoneCurveByName(const std::string& name) const;
    const std::map<std::string, Curve>& getBoneCurves() const { return _curves; }
    float getDuration() const { return _duration; }

private:
    std::map<std::string, Curve> _curves;
    float _duration = 0.0f;
};

enum class Animate3DQuality {
    QUALITY_NONE = 0,  // the pose is not changed
    QUALITY_LOW = 1,   // the key at or before the time
    QUALITY_HIGH = 2,  // interpolated between keys
};

// What a key frame that has user info sends when it is shown (the user data of the custom event
// Animate3D::EVENT_KEYFRAME_DISPLAYED).
struct Animate3DDisplayedEventInfo {
    int frame = 0;
    Node* target = nullptr;
    const ValueMap* userInfo = nullptr;
};

class Animate3D : public ActionInterval {
public:
    static const char* const EVENT_KEYFRAME_DISPLAYED;

    static Animate3D* create(Animation3D* animation);
    static Animate3D* create(Animation3D* animation, float fromTime, float duration);
    static Animate3D* createWithFrames(Animation3D* animation, int startFrame, int endFrame, float frameRate = 30.0f);
    // Cross-fade time when an animation starts on a sprite that plays another.
    static float getTransitionTime() { return s_transitionTime; }
    static void setTransitionTime(float seconds);

    Animate3D() = default;
    ~Animate3D() override;

    bool init(Animation3D* animation);
    bool init(Animation3D* animation, float fromTime, float duration);
    bool initWithFrames(Animation3D* animation, int startFrame, int endFrame, float frameRate);

    void setKeyFrameUserInfo(int keyFrame, const ValueMap& userInfo);
    const ValueMap* getKeyFrameUserInfo(int keyFrame) const;

    // Speed scales the playing time (negative plays backwards); the duration follows.
    float getSpeed() const { return _speed; }
    void setSpeed(float speed);
    float getWeight() const { return _weight; }
    void setWeight(float weight);
    // The length of animation time played (before speed).
    float getOriginInterval() const { return _originInterval; }
    void setOriginInterval(float interval);
    void setQuality(Animate3DQuality quality);
    Animate3DQuality getQuality() const { return _quality; }
    // Leaves the sprite's list of playing animations (no cross-fade with it any more).
    void removeFromMap();
    Animation3D* getAnimation() const { return _animation; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    Animate3D* clone() const override;
    Animate3D* reverse() const override;

private:
    // The target as a 3D sprite while it is still the target (scripts can change it), else null.
    Sprite3D* sprite() const;
    void clearBones();
    void sendKeyFrames(float fromFrame, float toFrame);

    static float s_transitionTime;
    Animation3D* _animation = nullptr;  // retained
    float _fromTime = 0.0f;
    float _originInterval = 0.0f;
    float _frameRate = 30.0f;
    float _speed = 1.0f;
    float _weight = 1.0f;
    Animate3DQuality _quality = Animate3DQuality::QUALITY_HIGH;
    std::map<int, ValueMap> _keyFrameUserInfos;
    Sprite3D* _sprite = nullptr;  // read through sprite()
    float _lastFrame = -1.0f;
    // Cross-fade: fading in from 0 or out to 0 over the transition time.
    enum class Fade { NONE, IN, OUT } _fade = Fade::NONE;
    float _fadeElapsed = 0.0f;
};

}  // namespace engine
