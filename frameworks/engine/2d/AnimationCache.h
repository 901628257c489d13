#pragma once
#include <map>
#include <string>

#include "base/Ref.h"
#include "base/Value.h"

namespace engine {
class Animation;

// Animations by name.
class AnimationCache : public Ref {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    AnimationCache();
    ~AnimationCache() override;
    bool init() { return true; }

    void addAnimation(Animation* animation, const std::string& name);
    void removeAnimation(const std::string& name);
    Animation* getAnimation(const std::string& name);
    // The "animations" of a property list whose frames are in the sprite-frame cache.
    void addAnimationsWithDictionary(const ValueMap& dictionary, const std::string& plist);
    void addAnimationsWithFile(const std::string& plist);

private:
    void parseVersion1(const ValueMap& animations);
    void parseVersion2(const ValueMap& animations);

    std::map<std::string, Animation*> _animations;  // retained
};

}  // namespace engine
