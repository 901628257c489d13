#pragma once
// The animation manager of a loaded node graph: its sequences (by name or id), the keyed
// properties of its nodes per sequence, the document's outlets and callbacks as read, keyframe
// callbacks and the completion notice. A sequence runs as actions on the graph's nodes; its end
// is an action on the root node, so it advances with the scheduler like any action.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/Node.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "builder/CCBSequence.h"

namespace builder {

// Control events of the document's controls, as the file numbers them (a bit set).
enum class ControlEventType : int {};

class CCBAnimationManagerDelegate {
public:
    virtual ~CCBAnimationManagerDelegate() = default;
    virtual void completedAnimationSequenceNamed(const char* name) = 0;
};

class CCBAnimationManager : public engine::Ref {
public:
    // The tag of the actions a sequence runs (stopped when another sequence starts).
    static constexpr int kAnimationTag = 0x0CCB;

    CCBAnimationManager();
    ~CCBAnimationManager() override;
    virtual bool init() { return true; }

    const engine::Vector<CCBSequence*>& getSequences() const { return _sequences; }
    void setSequences(const engine::Vector<CCBSequence*>& sequences) { _sequences = sequences; }
    int getAutoPlaySequenceId() const { return _autoPlaySequenceId; }
    void setAutoPlaySequenceId(int id) { _autoPlaySequenceId = id; }
    engine::Node* getRootNode() const { return _rootNode; }
    void setRootNode(engine::Node* node);
    const engine::Size& getRootContainerSize() const { return _rootContainerSize; }
    void setRootContainerSize(const engine::Size& size) { _rootContainerSize = size; }
    // A node's content size; the root container's size without a node.
    engine::Size getContainerSize(engine::Node* node);
    CCBAnimationManagerDelegate* getDelegate() const { return _delegate; }
    void setDelegate(CCBAnimationManagerDelegate* delegate) { _delegate = delegate; }

    const std::string& getDocumentControllerName() const { return _documentControllerName; }
    void setDocumentControllerName(const std::string& name) { _documentControllerName = name; }
    void addDocumentCallbackNode(engine::Node* node);
    void addDocumentCallbackName(std::string name);
    void addDocumentCallbackControlEvents(ControlEventType events);
    void addDocumentOutletNode(engine::Node* node);
    void addDocumentOutletName(std::string name);
    const engine::Vector<engine::Node*>& getDocumentCallbackNodes() const { return _documentCallbackNodes; }
    engine::ValueVector& getDocumentCallbackNames() { return _documentCallbackNames; }
    engine::ValueVector& getDocumentCallbackControlEvents() { return _documentCallbackControlEvents; }
    const engine::Vector<engine::Node*>& getDocumentOutletNodes() const { return _documentOutletNodes; }
    engine::ValueVector& getDocumentOutletNames() { return _documentOutletNames; }

    // "target:selector" of every callback keyframe read (1 document, 2 owner).
    engine::ValueVector& getKeyframeCallbacks() { return _keyframeCallbacks; }
    void addKeyframeCallback(const std::string& key) { _keyframeCallbacks.push_back(engine::Value(key)); }
    // The action a callback keyframe named key ("target:selector") runs; replaces the last one.
    void setCallFunc(engine::CallFunc* callFunc, const std::string& key);

    // Keyed properties of a node in a sequence ("position", "rotation", "scale", "opacity",
    // "visible").
    void addNodeProperty(engine::Node* node, int sequenceId, CCBSequenceProperty* property);
    // The value a property returns to when a sequence does not key it.
    void setBaseValue(const engine::Value& value, engine::Node* node, const std::string& propName);
    // An object a property refers to (a frame, a font); kept with the node.
    void setObject(engine::Ref* object, engine::Node* node, const std::string& propName);
    engine::Ref* getObject(engine::Node* node, const std::string& propName) const;
    // Hands the keyed properties, base values and objects of one node to another.
    void moveAnimationsFromNode(engine::Node* fromNode, engine::Node* toNode);

    int getSequenceId(const char* sequenceName);
    float getSequenceDuration(const char* sequenceName);
    CCBSequence* getSequence(int sequenceId) const;
    // Runs a sequence (the nodes move to its first keys over the tween duration); an unknown
    // sequence or a manager without a root node runs nothing (a log line).
    void runAnimationsForSequenceIdTweenDuration(int sequenceId, float tweenDuration);
    void runAnimationsForSequenceNamedTweenDuration(const char* name, float tweenDuration);
    void runAnimationsForSequenceNamed(const char* name);
    // Null while no sequence runs.
    const char* getRunningSequenceName() const;
    const std::string& getLastCompletedSequenceName() const { return _lastCompletedSequenceName; }

    // The actions of a sequence's channels: delays and calls at the keys' times; null for none.
    engine::Sequence* actionForCallbackChannel(CCBSequenceProperty* channel);
    engine::Sequence* actionForSoundChannel(CCBSequenceProperty* channel);
    // Plays a sound key (file, pitch, pan, gain); without one set, the key is logged. New managers
    // start with the default player (the host installs one that reaches the audio engine).
    using SoundPlayer = std::function<void(const std::string&, float, float, float)>;
    void setSoundPlayer(SoundPlayer player) { _soundPlayer = std::move(player); }
    static void setDefaultSoundPlayer(SoundPlayer player);

    // Called when a sequence completes, after the delegate. The target is kept (retained) until
    // the callback is replaced or the manager goes.
    void setAnimationCompletedCallback(engine::Ref* target, std::function<void()> callback);

    void debug();

private:
    void sequenceCompleted(CCBSequence* sequence);
    void applyValue(engine::Node* node, const std::string& prop, const engine::Value& value);
    engine::FiniteTimeAction* actionToValue(engine::Node* node, const std::string& prop, float duration,
                                            const engine::Value& value);
    void stopAnimations(engine::Node* node);

    engine::Vector<CCBSequence*> _sequences;
    int _autoPlaySequenceId = -1;
    engine::Node* _rootNode = nullptr;  // not retained: the graph owns the manager's use of it
    engine::Size _rootContainerSize;
    CCBAnimationManagerDelegate* _delegate = nullptr;
    std::string _documentControllerName;
    engine::Vector<engine::Node*> _documentCallbackNodes, _documentOutletNodes;
    engine::ValueVector _documentCallbackNames, _documentCallbackControlEvents, _documentOutletNames;
    engine::ValueVector _keyframeCallbacks;
    std::map<std::string, engine::CallFunc*> _callFuncs;
    // Per node (retained in _animatedNodes): sequence id → keyed properties; base values; objects.
    engine::Vector<engine::Node*> _animatedNodes;
    std::map<engine::Node*, std::map<int, engine::Vector<CCBSequenceProperty*>>> _nodeSequences;
    std::map<engine::Node*, engine::ValueMap> _baseValues;
    std::map<engine::Node*, std::map<std::string, engine::Ref*>> _objects;
    CCBSequence* _runningSequence = nullptr;
    std::string _lastCompletedSequenceName;
    SoundPlayer _soundPlayer;
    engine::Ref* _completedTarget = nullptr;
    std::function<void()> _completedCallback;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);  // weak handles see the manager go
    // Sequences started by the chain since time last passed (a completed sequence of some length,
    // or a run not started by the chain).
    size_t _runsWithoutTime = 0;
    bool _chaining = false;
};

}  // namespace builder
