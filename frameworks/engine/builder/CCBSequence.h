#pragma once
// The timed parts of a node graph: a sequence (a named span of time with an id) with its callback
// and sound channels, and the keyed properties of nodes within a sequence.
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Value.h"

namespace builder {

// One key of a property or channel: its time in the sequence and its value. Property values are
// numbers ([x, y] vectors as a ValueVector); a callback key is [selector, target] with target
// 1 (document) or 2 (owner); a sound key is [file, pitch, pan, gain].
struct CCBKeyframe {
    float time = 0.0f;
    engine::Value value;
};

class CCBSequenceProperty : public engine::Ref {
public:
    static CCBSequenceProperty* create();

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    const std::vector<CCBKeyframe>& getKeyframes() const { return _keyframes; }
    std::vector<CCBKeyframe>& getKeyframes() { return _keyframes; }
    void addKeyframe(float time, const engine::Value& value) { _keyframes.push_back({time, value}); }

private:
    std::string _name;
    std::vector<CCBKeyframe> _keyframes;  // in time order
};

class CCBSequence : public engine::Ref {
public:
    static CCBSequence* create();
    ~CCBSequence() override;

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int getSequenceId() const { return _sequenceId; }
    void setSequenceId(int id) { _sequenceId = id; }
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    // The sequence run when this one completes; -1 for none.
    int getChainedSequenceId() const { return _chainedSequenceId; }
    void setChainedSequenceId(int id) { _chainedSequenceId = id; }
    CCBSequenceProperty* getCallbackChannel() const { return _callbackChannel; }
    void setCallbackChannel(CCBSequenceProperty* channel);
    CCBSequenceProperty* getSoundChannel() const { return _soundChannel; }
    void setSoundChannel(CCBSequenceProperty* channel);

private:
    std::string _name;
    int _sequenceId = 0;
    float _duration = 0.0f;
    int _chainedSequenceId = -1;
    CCBSequenceProperty* _callbackChannel = nullptr;
    CCBSequenceProperty* _soundChannel = nullptr;
};

}  // namespace builder
