/*
 * Keeps animations under a name, with one shared cache created on first use, and fills it from
 * property lists. Loading runs from addAnimationsWithFile to addAnimationsWithDictionary, which
 * first loads the sprite sheets the list names and then picks a parser by format number. The
 * parsers look sprite frames up by name in SpriteFrameCache, so the sheets have to be in that
 * cache beforehand. Both store their results through addAnimation, where the cache takes its
 * reference.
 */
#include "2d/AnimationCache.h"

#include "2d/Animation.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {
namespace {
AnimationCache* g_animationCache = nullptr;

// Returns a pointer into the map, or null when the key is absent. It is valid only while the map
// lives and the entry is not erased.
const Value* findValue(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}
}  // namespace

AnimationCache* AnimationCache::getInstance() {
    if (!g_animationCache) {
        g_animationCache = new AnimationCache();
        g_animationCache->init();
    }
    return g_animationCache;
}

void AnimationCache::destroyInstance() {
    AnimationCache* cache = g_animationCache;
    // The global is cleared before the release, so it no longer points at the cache while that is
    // being destroyed.
    g_animationCache = nullptr;
    if (cache) cache->release();
}

AnimationCache::AnimationCache() = default;

AnimationCache::~AnimationCache() {
    for (auto& kv : _animations) kv.second->release();
    // The comparison keeps the destructor from clearing a global that already refers to another
    // instance.
    if (g_animationCache == this) g_animationCache = nullptr;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) {
        log("AnimationCache::addAnimation: the animation is null");
        return;
    }
    // Retaining comes before the release below because the same animation may be added again under
    // its own name. If the cache held the only reference, releasing first would destroy the object
    // about to be stored.
    animation->retain();
    auto it = _animations.find(name);
    if (it != _animations.end()) {
        it->second->release();
        it->second = animation;
    } else {
        _animations[name] = animation;
    }
}

void AnimationCache::removeAnimation(const std::string& name) {
    auto it = _animations.find(name);
    if (it == _animations.end()) return;
    it->second->release();
    _animations.erase(it);
}

// The caller gets no reference of its own: retain the result if it must survive removeAnimation, a
// replacement under the same name or the end of the cache.
Animation* AnimationCache::getAnimation(const std::string& name) {
    auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : it->second;
}

// In this format, frames is a plain list of sprite-frame names, each shown for one unit, so delay
// is the time per frame. With delay 0.2 and three names of which one is unknown, the animation
// gets 2 units and lasts 0.4.
void AnimationCache::parseVersion1(const ValueMap& animations) {
    SpriteFrameCache* frameCache = SpriteFrameCache::getInstance();
    for (const auto& kv : animations) {
        const ValueMap& def = kv.second.asValueMap();
        const Value* frameNames = findValue(def, "frames");
        if (!frameNames) {
            log("AnimationCache: animation %s has no frames", kv.first.c_str());
            continue;
        }
        float delay = findValue(def, "delay") ? findValue(def, "delay")->asFloat() : 0.0f;
        Vector<AnimationFrame*> frames;
        for (const Value& name : frameNames->asValueVector()) {
            SpriteFrame* sf = frameCache->getSpriteFrameByName(name.asString());
            if (!sf) {
                log("AnimationCache: frame %s of animation %s is not in the sprite-frame cache",
                    name.asString().c_str(), kv.first.c_str());
                continue;
            }
            frames.pushBack(AnimationFrame::create(sf, 1.0f, ValueMap()));
        }
        // When no name could be resolved nothing is added, and an animation already stored under
        // this name stays.
        if (frames.empty()) continue;
        if (Animation* animation = Animation::create(frames, delay, 1)) addAnimation(animation, kv.first);
    }
}

// Here each frame is a dictionary with its own length and optional user info. Entries without a
// known sprite frame are passed over without a log message. With delayPerUnit 0.1 and frames of 1
// and 3 units, the animation lasts 0.4.
void AnimationCache::parseVersion2(const ValueMap& animations) {
    SpriteFrameCache* frameCache = SpriteFrameCache::getInstance();
    for (const auto& kv : animations) {
        const ValueMap& def = kv.second.asValueMap();
        const Value* loopsValue = findValue(def, "loops");
        const Value* restoreValue = findValue(def, "restoreOriginalFrame");
        const Value* framesValue = findValue(def, "frames");
        if (!framesValue) continue;
        Vector<AnimationFrame*> frames;
        for (const Value& entry : framesValue->asValueVector()) {
            const ValueMap& frameDef = entry.asValueMap();
            const Value* nameValue = findValue(frameDef, "spriteframe");
            if (!nameValue) continue;
            SpriteFrame* sf = frameCache->getSpriteFrameByName(nameValue->asString());
            if (!sf) continue;
            const Value* unitsValue = findValue(frameDef, "delayUnits");
            const Value* infoValue = findValue(frameDef, "notification");
            frames.pushBack(AnimationFrame::create(sf, unitsValue ? unitsValue->asFloat() : 1.0f,
                                                   infoValue ? infoValue->asValueMap() : ValueMap()));
        }
        const Value* delayValue = findValue(def, "delayPerUnit");
        Animation* animation =
            Animation::create(frames, delayValue ? delayValue->asFloat() : 0.0f, loopsValue ? loopsValue->asInt() : 1);
        if (!animation) continue;
        // A missing key means true here, while a newly made Animation, and so one from
        // parseVersion1, has false.
        animation->setRestoreOriginalFrame(restoreValue ? restoreValue->asBool() : true);
        addAnimation(animation, kv.first);
    }
}

void AnimationCache::addAnimationsWithDictionary(const ValueMap& dictionary, const std::string& plist) {
    const Value* animations = findValue(dictionary, "animations");
    if (!animations) {
        log("AnimationCache: no animations found in the dictionary of %s", plist.c_str());
        return;
    }
    // Lists without a properties section or a format key are read as version 1.
    int version = 1;
    if (const Value* props = findValue(dictionary, "properties")) {
        const ValueMap& p = props->asValueMap();
        if (const Value* v = findValue(p, "format")) version = v->asInt();
        if (const Value* sheets = findValue(p, "spritesheets")) {
            // Sheet names are relative to the list's own folder. For "a/b.plist" the slash is at
            // index 1, so the first 2 characters, "a/", are kept. Without a slash, npos + 1 wraps
            // to 0 and the folder is empty.
            std::string dir = plist.substr(0, plist.find_last_of('/') + 1);
            for (const Value& sheet : sheets->asValueVector())
                SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir + sheet.asString());
        }
    }
    // Parsing has to follow the sheet loading above, or the frame names would not be found.
    if (version == 1)
        parseVersion1(animations->asValueMap());
    else if (version == 2)
        parseVersion2(animations->asValueMap());
    else
        log("AnimationCache: unsupported animation format %d", version);
}

void AnimationCache::addAnimationsWithFile(const std::string& plist) {
    if (plist.empty()) {
        log("AnimationCache::addAnimationsWithFile: empty file name");
        return;
    }
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(plist);
    // An empty dictionary counts as a failed read, so a list that is readable but has no entries
    // ends here too.
    if (dict.empty()) {
        log("AnimationCache::addAnimationsWithFile: cannot read %s", plist.c_str());
        return;
    }
    // The path is passed along because sheet names are resolved against its folder.
    addAnimationsWithDictionary(dict, plist);
}

}  // namespace engine
