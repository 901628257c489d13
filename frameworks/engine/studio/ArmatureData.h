/*
 * Holds a tree of reference-counted records that playback reads: an armature maps names to bones,
 * each with a list of displays, while an animation maps names to movements, each mapping bone
 * names to key frame lists. Bones and key frames share one pose type, so the same copy and
 * difference code serves both. The two trees are joined only by bone name, not by pointers. RefMap
 * keeps its values alive and iterates in key order, which is why separate name lists record the
 * order of adding.
 */
#pragma once
// The data of armature files (docs/formats/studio.md): armatures of bones with displays, their
// animations (movements of per-bone key frames) and the texture data with collision contours.
#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "base/Vector.h"
#include "math/Vec2.h"

namespace studio {

// A string-keyed map that retains its values.
template <class T>
class RefMap {
public:
    RefMap() = default;
    // Copies the pointers, not the objects: both maps then share each value, and each map holds
    // its own reference.
    RefMap(const RefMap& other) : _data(other._data) {
        for (auto& e : _data) e.second->retain();
    }
    RefMap& operator=(const RefMap& other) {
        if (this != &other) {
            // The old values end up in the temporary and are released when it goes out of scope,
            // after this map already holds the new ones.
            RefMap copy(other);
            _data.swap(copy._data);
        }
        return *this;
    }
    ~RefMap() { clear(); }
    void insert(const std::string& key, T object) {
        // Null is never stored, so a null from at() always means the key is absent.
        if (!object) return;
        // Retained before the old value is released: if the same object is inserted again under
        // its key and the map holds the last reference, the other order would destroy it.
        object->retain();
        auto it = _data.find(key);
        if (it != _data.end()) {
            it->second->release();
            it->second = object;
        } else {
            _data.emplace(key, object);
        }
    }
    // The returned pointer carries no extra reference; a caller that keeps it past an erase or
    // replacement must retain it.
    T at(const std::string& key) const {
        auto it = _data.find(key);
        return it == _data.end() ? nullptr : it->second;
    }
    void erase(const std::string& key) {
        auto it = _data.find(key);
        if (it == _data.end()) return;
        T object = it->second;
        // The entry goes before the release, so a destructor that reaches back into this map no
        // longer finds the dying object.
        _data.erase(it);
        object->release();
    }
    void clear() {
        std::map<std::string, T> old;
        // Emptied by swap first, so the map is already consistent while the releases run
        // destructors.
        old.swap(_data);
        for (auto& e : old) e.second->release();
    }
    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    // A snapshot in sorted order, which stays valid while the caller inserts or erases.
    std::vector<std::string> keys() const {
        std::vector<std::string> k;
        for (auto& e : _data) k.push_back(e.first);
        return k;
    }
    typename std::map<std::string, T>::const_iterator begin() const { return _data.begin(); }
    typename std::map<std::string, T>::const_iterator end() const { return _data.end(); }

private:
    std::map<std::string, T> _data;
};

// A transform and colour: a bone's setup pose, a key frame, a tween's current values. Rotations
// (skewX, skewY) are in degrees.
class BaseData : public engine::Ref {
public:
    static BaseData* create();
    BaseData() = default;
    // A Ref is never copied (its count and script object are its own): use copy().
    BaseData(const BaseData&) = delete;
    BaseData& operator=(const BaseData&) = delete;
    void copy(const BaseData* other);
    // The difference to, for tweening from `from` to `to`; with limit the rotation takes the short
    // way round.
    void subtract(const BaseData* from, const BaseData* to, bool limit);
    void setColor(const engine::Color4B& color);
    engine::Color4B getColor() const;

    float x = 0, y = 0;
    int zOrder = 0;
    float skewX = 0, skewY = 0;
    // Defaults to 1, the neutral factor for a pose; an object filled by subtract holds a
    // difference here instead, where 0 means no change.
    float scaleX = 1, scaleY = 1;
    // Counted in whole turns, unlike the skews: subtract adds 360 degrees for each one, and a
    // negative value turns the other way.
    float tweenRotate = 0;
    bool isUseColorInfo = false;
    // Wider than a byte and signed so that they can also hold differences, such as -255 for a fade
    // from 255 to 0.
    int a = 255, r = 255, g = 255, b = 255;
};

// CS_DISPLAY_MAX is no kind of display; DisplayManager starts with it as its type. A new kind
// belongs before it.
enum DisplayType { CS_DISPLAY_SPRITE = 0, CS_DISPLAY_ARMATURE, CS_DISPLAY_PARTICLE, CS_DISPLAY_MAX };

class DisplayData : public engine::Ref {
public:
    static DisplayData* create();
    int displayType = CS_DISPLAY_SPRITE;
    std::string displayName;
    // Held by value, so it lives exactly as long as this object, whatever references are taken to
    // it. It cannot be assigned; fill it with copy() or field by field.
    BaseData skinData;
};

// The inherited pose is the bone's setup pose, to which the tween data is applied.
class BoneData : public BaseData {
public:
    static BoneData* create();
    void addDisplayData(DisplayData* displayData) { displayDataList.pushBack(displayData); }
    DisplayData* getDisplayData(int index) const;
    // Serves as the key when the bone is added to an ArmatureData; changing it afterwards does not
    // move the entry.
    std::string name;
    std::string parentName;
    engine::Vector<DisplayData*> displayDataList;
};

class ArmatureData : public engine::Ref {
public:
    static ArmatureData* create();
    void addBoneData(BoneData* boneData);
    BoneData* getBoneData(const std::string& name) const { return boneDataDic.at(name); }
    std::string name;
    RefMap<BoneData*> boneDataDic;
    // Filled by addBoneData in call order, with no sorting or checking of parents. Code that needs
    // parents first must walk this list, as boneDataDic iterates by name; inserting into the map
    // directly would leave a bone out of it.
    std::vector<std::string> boneOrder;  // file order: parents before children
    float dataVersion = 1.0f;
};

class FrameData : public BaseData {
public:
    static FrameData* create();
    int frameID = 0;
    int duration = 1;
    int tweenEasing = 0;
    std::vector<float> easingParams;
    bool isTween = true;
    int displayIndex = 0;
    std::string strEvent;
    std::string strMovement;
    std::string strSound;
    engine::BlendFunc blendFunc = engine::BlendFunc::ALPHA_PREMULTIPLIED;
};

class MovementBoneData : public engine::Ref {
public:
    static MovementBoneData* create();
    void addFrameData(FrameData* frameData) { frameList.pushBack(frameData); }
    // The index is a position in frameList, not a frameID or a time in frames; null outside the
    // list.
    FrameData* getFrameData(int index) const;
    float delay = 0;
    float scale = 1;
    float duration = 0;
    std::string name;
    engine::Vector<FrameData*> frameList;
};

class MovementData : public engine::Ref {
public:
    static MovementData* create();
    void addMovementBoneData(MovementBoneData* data);
    // Null when the movement has no data for that bone, a case in which Tween::play lets the bone
    // keep its pose.
    MovementBoneData* getMovementBoneData(const std::string& boneName) const { return movBoneDataDic.at(boneName); }
    std::string name;
    int duration = 0;
    float scale = 1;
    // Used when ArmatureAnimation::play is given a negative durationTo, as loop below is for a
    // negative loop argument.
    int durationTo = 0;
    int durationTween = 0;
    bool loop = true;
    int tweenEasing = 0;
    RefMap<MovementBoneData*> movBoneDataDic;
};

class AnimationData : public engine::Ref {
public:
    static AnimationData* create();
    void addMovement(MovementData* movementData);
    MovementData* getMovement(const std::string& name) const { return movementDataDic.at(name); }
    // Counts distinct names, so a movement that replaced another of its name counts once.
    ssize_t getMovementCount() const { return static_cast<ssize_t>(movementDataDic.size()); }
    std::string name;
    RefMap<MovementData*> movementDataDic;
    std::vector<std::string> movementNames;
};

class ContourData : public engine::Ref {
public:
    static ContourData* create();
    bool init() { return true; }
    void addVertex(const engine::Vec2& vertex) { vertexList.push_back(vertex); }
    std::vector<engine::Vec2> vertexList;
};

class TextureData : public engine::Ref {
public:
    static TextureData* create();
    virtual bool init() { return true; }
    void addContourData(ContourData* contourData) { contourDataList.pushBack(contourData); }
    // Null, with a log line, for an index outside the list.
    ContourData* getContourData(int index) const;
    float height = 0, width = 0;
    float pivotX = 0.5f, pivotY = 0.5f;
    std::string name;
    engine::Vector<ContourData*> contourDataList;
};

}  // namespace studio
