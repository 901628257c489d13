/*
 * Turns keyframe data into engine actions and runs one sequence at a time over the animated nodes.
 * The add and set methods fill maps per node; a run then stops the earlier tagged actions, builds
 * action chains for the keyed properties, puts the others back to their base values, and starts
 * the callback, sound and completion actions on the root node. The completion action leads to
 * sequenceCompleted, which clears the running sequence, gives notice and may start the chained
 * sequence. The sequences and the root node must be set before a run.
 */
#include "builder/CCBAnimationManager.h"

#include <algorithm>

#include "base/Log.h"

namespace builder {

using engine::Node;
using engine::Value;

namespace {

engine::Vec2 vec2Of(const Value& v) {
    // A single number serves for both axes: a scale of 2 becomes (2, 2), while the list [2, 3]
    // becomes (2, 3).
    if (v.getType() != Value::Type::VECTOR || v.asValueVector().size() < 2)
        return engine::Vec2(v.asFloat(), v.asFloat());
    const auto& xy = v.asValueVector();
    return engine::Vec2(xy[0].asFloat(), xy[1].asFloat());
}

}  // namespace

namespace {
CCBAnimationManager::SoundPlayer& defaultSoundPlayer() {
    // Created on first use and never destroyed, so it is ready for static initialisers and still
    // there during shutdown.
    static auto* player = new CCBAnimationManager::SoundPlayer();
    return *player;
}
}  // namespace

// Managers that already exist keep the player they copied when they were constructed.
void CCBAnimationManager::setDefaultSoundPlayer(SoundPlayer player) { defaultSoundPlayer() = std::move(player); }

CCBAnimationManager::CCBAnimationManager() : _soundPlayer(defaultSoundPlayer()) {}

CCBAnimationManager::~CCBAnimationManager() {
    // These containers hold raw pointers, so the references taken by setCallFunc and setObject are
    // given back by hand. The engine::Vector members release their own elements.
    for (auto& entry : _callFuncs) entry.second->release();
    for (auto& node : _objects)
        for (auto& object : node.second) object.second->release();
    if (_runningSequence) _runningSequence->release();
    if (_completedTarget) _completedTarget->release();
}

void CCBAnimationManager::setRootNode(Node* node) { _rootNode = node; }

engine::Size CCBAnimationManager::getContainerSize(Node* node) {
    return node ? node->getContentSize() : _rootContainerSize;
}

void CCBAnimationManager::addDocumentCallbackNode(Node* node) {
    if (node) _documentCallbackNodes.pushBack(node);
}
void CCBAnimationManager::addDocumentCallbackName(std::string name) { _documentCallbackNames.push_back(Value(name)); }
void CCBAnimationManager::addDocumentCallbackControlEvents(ControlEventType events) {
    _documentCallbackControlEvents.push_back(Value(static_cast<int>(events)));
}
void CCBAnimationManager::addDocumentOutletNode(Node* node) {
    if (node) _documentOutletNodes.pushBack(node);
}
void CCBAnimationManager::addDocumentOutletName(std::string name) { _documentOutletNames.push_back(Value(name)); }

void CCBAnimationManager::setCallFunc(engine::CallFunc* callFunc, const std::string& key) {
    if (!callFunc) {
        engine::log("builder: setCallFunc '%s' without an action, ignored", key.c_str());
        return;
    }
    // Retain comes before release so that registering the same action again under its key cannot
    // free it.
    callFunc->retain();
    auto it = _callFuncs.find(key);
    if (it != _callFuncs.end()) {
        it->second->release();
        it->second = callFunc;
    } else {
        _callFuncs[key] = callFunc;
    }
}

void CCBAnimationManager::addNodeProperty(Node* node, int sequenceId, CCBSequenceProperty* property) {
    if (!node || !property) return;
    // The list retains the node, which keeps the raw pointers used as map keys valid. The check
    // keeps a node listed once, however many properties it has.
    if (!_animatedNodes.contains(node)) _animatedNodes.pushBack(node);
    _nodeSequences[node][sequenceId].pushBack(property);
}

void CCBAnimationManager::setBaseValue(const Value& value, Node* node, const std::string& propName) {
    if (!node) {
        engine::log("builder: setBaseValue '%s' without a node, ignored", propName.c_str());
        return;
    }
    // A node with base values and no keyframes must be listed too, since a run visits only the
    // listed nodes when it restores values.
    if (!_animatedNodes.contains(node)) _animatedNodes.pushBack(node);
    _baseValues[node][propName] = value;
}

void CCBAnimationManager::setObject(engine::Ref* object, Node* node, const std::string& propName) {
    if (!node) {
        engine::log("builder: setObject '%s' without a node, ignored", propName.c_str());
        return;
    }
    if (!_animatedNodes.contains(node)) _animatedNodes.pushBack(node);
    engine::Ref*& slot = _objects[node][propName];
    // The new object is retained before the old one is released, as both may be the same object.
    if (object) object->retain();
    if (slot) slot->release();
    slot = object;
}

engine::Ref* CCBAnimationManager::getObject(Node* node, const std::string& propName) const {
    auto n = _objects.find(node);
    if (n == _objects.end()) return nullptr;
    auto o = n->second.find(propName);
    return o == n->second.end() ? nullptr : o->second;
}

// What is moved replaces the target's entries of that kind as a whole; nothing is merged. A kind
// for which the source has no entry leaves the target's own data in place. The source stays in
// _animatedNodes, but without data a run only stops its tagged actions.
void CCBAnimationManager::moveAnimationsFromNode(Node* fromNode, Node* toNode) {
    if (!fromNode || !toNode || fromNode == toNode) return;
    if (!_animatedNodes.contains(toNode)) _animatedNodes.pushBack(toNode);
    auto seqs = _nodeSequences.find(fromNode);
    if (seqs != _nodeSequences.end()) {
        _nodeSequences[toNode] = seqs->second;
        _nodeSequences.erase(fromNode);
    }
    auto base = _baseValues.find(fromNode);
    if (base != _baseValues.end()) {
        _baseValues[toNode] = base->second;
        _baseValues.erase(fromNode);
    }
    auto objects = _objects.find(fromNode);
    if (objects != _objects.end()) {
        // The target's old objects lose their references here. The moved pointers keep theirs:
        // they are copied and the source entry is erased, so no count changes.
        for (auto& o : _objects[toNode])
            if (o.second) o.second->release();
        _objects[toNode] = objects->second;
        _objects.erase(fromNode);
    }
}

CCBSequence* CCBAnimationManager::getSequence(int sequenceId) const {
    for (size_t i = 0; i < _sequences.size(); ++i)
        if (_sequences.at(i)->getSequenceId() == sequenceId) return _sequences.at(i);
    return nullptr;
}

int CCBAnimationManager::getSequenceId(const char* sequenceName) {
    // A null name is looked up as the empty string. When sequences share a name, the first one
    // wins.
    std::string name = sequenceName ? sequenceName : "";
    for (size_t i = 0; i < _sequences.size(); ++i)
        if (_sequences.at(i)->getName() == name) return _sequences.at(i)->getSequenceId();
    return -1;
}

float CCBAnimationManager::getSequenceDuration(const char* sequenceName) {
    CCBSequence* seq = getSequence(getSequenceId(sequenceName));
    return seq ? seq->getDuration() : 0.0f;
}

const char* CCBAnimationManager::getRunningSequenceName() const {
    return _runningSequence ? _runningSequence->getName().c_str() : nullptr;
}

void CCBAnimationManager::applyValue(Node* node, const std::string& prop, const Value& value) {
    if (prop == "position") {
        node->setPosition(vec2Of(value));
    } else if (prop == "rotation") {
        node->setRotation(value.asFloat());
    } else if (prop == "scale") {
        engine::Vec2 s = vec2Of(value);
        node->setScaleX(s.x);
        node->setScaleY(s.y);
    } else if (prop == "opacity") {
        // Clamping comes before the narrowing cast, which would wrap: 300 gives 255 here and not
        // 44.
        node->setOpacity(static_cast<uint8_t>(std::clamp(value.asInt(), 0, 255)));
    } else if (prop == "visible") {
        node->setVisible(value.asBool());
    }
}

// Builds the step that brings a property to the value over the duration. An unknown property name
// gives null, which callers must check before adding the step.
engine::FiniteTimeAction* CCBAnimationManager::actionToValue(Node* node, const std::string& prop, float duration,
                                                             const Value& value) {
    if (prop == "position") return engine::MoveTo::create(duration, vec2Of(value));
    if (prop == "rotation") return engine::RotateTo::create(duration, value.asFloat());
    if (prop == "scale") {
        engine::Vec2 s = vec2Of(value);
        return engine::ScaleTo::create(duration, s.x, s.y);
    }
    if (prop == "opacity")
        return engine::FadeTo::create(duration, static_cast<uint8_t>(std::clamp(value.asInt(), 0, 255)));
    if (prop == "visible") {
        // Visibility cannot be blended, so the old state is held for the whole duration and flips
        // at its end, which is the time of the key.
        engine::Vector<engine::FiniteTimeAction*> steps;
        steps.pushBack(engine::DelayTime::create(duration));
        if (value.asBool())
            steps.pushBack(engine::Show::create());
        else
            steps.pushBack(engine::Hide::create());
        return engine::Sequence::create(steps);
    }
    return nullptr;
}

void CCBAnimationManager::stopAnimations(Node* node) {
    if (!node) return;
    // Only actions with the manager's tag stop; other actions on the node go on.
    node->stopAllActionsByTag(kAnimationTag);
}

void CCBAnimationManager::runAnimationsForSequenceIdTweenDuration(int sequenceId, float tweenDuration) {
    CCBSequence* seq = getSequence(sequenceId);
    if (!seq) {
        engine::log("builder: no sequence %d to run", sequenceId);
        return;
    }
    if (!_rootNode) {
        engine::log("builder: sequence %d has no root node to run on", sequenceId);
        return;
    }
    // Written as a negation so that NaN becomes 0 as well as negative durations.
    if (!(tweenDuration >= 0)) tweenDuration = 0;
    // A run started from outside the chain begins a fresh count for the check in
    // sequenceCompleted.
    if (!_chaining) _runsWithoutTime = 0;
    // The root node may not be among the animated nodes, yet it carries the callback, sound and
    // completion actions of the last run. Stopping them keeps a replaced sequence from completing
    // later.
    stopAnimations(_rootNode);
    for (size_t i = 0; i < _animatedNodes.size(); ++i) {
        Node* node = _animatedNodes.at(i);
        stopAnimations(node);
        // Collects the names this sequence keys on this node, so that the base values below leave
        // them alone.
        engine::ValueMap keyed;
        auto seqs = _nodeSequences.find(node);
        if (seqs != _nodeSequences.end()) {
            auto props = seqs->second.find(sequenceId);
            if (props != seqs->second.end()) {
                for (size_t p = 0; p < props->second.size(); ++p) {
                    CCBSequenceProperty* prop = props->second.at(p);
                    const auto& keys = prop->getKeyframes();
                    if (keys.empty()) continue;
                    keyed[prop->getName()] = Value(true);
                    engine::Vector<engine::FiniteTimeAction*> steps;
                    // With a tween, the first step moves to the first key's value. Without one the
                    // value is set at once, and a property with a single key at time 0 then needs
                    // no action.
                    if (tweenDuration > 0) {
                        if (auto* a = actionToValue(node, prop->getName(), tweenDuration, keys.front().value))
                            steps.pushBack(a);
                    } else {
                        applyValue(node, prop->getName(), keys.front().value);
                    }
                    // The first value is held until its key's time. Keys at 0.5 and 2 with a tween
                    // of 0.25 give steps of 0.25, 0.5 and 1.5, which end at 2.25.
                    if (keys.front().time > 0) steps.pushBack(engine::DelayTime::create(keys.front().time));
                    for (size_t k = 1; k < keys.size(); ++k) {
                        if (auto* a =
                                actionToValue(node, prop->getName(), keys[k].time - keys[k - 1].time, keys[k].value))
                            steps.pushBack(a);
                    }
                    if (steps.size() == 0) continue;
                    engine::Action* action = engine::Sequence::create(steps);
                    action->setTag(kAnimationTag);
                    node->runAction(action);
                }
            }
        }
        // Properties this sequence does not key go back to their base values.
        auto base = _baseValues.find(node);
        // Base values are applied at once, even when the run has a tween duration.
        if (base != _baseValues.end())
            for (const auto& b : base->second)
                if (keyed.find(b.first) == keyed.end()) applyValue(node, b.first, b.second);
    }

    engine::Vector<engine::FiniteTimeAction*> end;
    // The tween is added because it shifts the property steps: a duration of 2 with a tween of
    // 0.25 completes at 2.25.
    end.pushBack(engine::DelayTime::create(seq->getDuration() + tweenDuration));
    // The completion action lives on the root node and may outlive the manager: it holds the
    // sequence and only a weak handle to the manager.
    seq->retain();
    // Copies of the lambda share this one reference, and the deleter gives it back when the last
    // copy goes, whether the action ran or was stopped.
    std::shared_ptr<CCBSequence> held(seq, [](CCBSequence* s) { s->release(); });
    std::weak_ptr<int> alive = _lifetime;
    end.pushBack(engine::CallFunc::create([this, alive, held]() {
        // Once the manager is destroyed its _lifetime is gone, so this must be tested before
        // anything is read through this.
        if (alive.expired()) return;
        // Completing may start the chained sequence, which stops (and frees) this very action:
        // what is needed is held in locals first.
        CCBAnimationManager* self = this;
        CCBSequence* completed = held.get();
        // The delegate or the callback may drop the last outside reference to the manager while it
        // is still working.
        self->retain();
        completed->retain();
        self->sequenceCompleted(completed);
        completed->release();
        self->release();
    }));
    engine::Action* completion = engine::Sequence::create(end);
    completion->setTag(kAnimationTag);
    // The channel actions carry the same tag on the root node, so the next run or a stop cancels
    // the calls still to come.
    if (engine::Sequence* callbacks = actionForCallbackChannel(seq->getCallbackChannel())) {
        callbacks->setTag(kAnimationTag);
        _rootNode->runAction(callbacks);
    }
    if (engine::Sequence* sounds = actionForSoundChannel(seq->getSoundChannel())) {
        sounds->setTag(kAnimationTag);
        _rootNode->runAction(sounds);
    }
    // Rerunning the current sequence makes seq and _runningSequence the same object, so retain
    // must come first. The field is set before the completion action starts, because
    // sequenceCompleted compares against it.
    seq->retain();
    if (_runningSequence) _runningSequence->release();
    _runningSequence = seq;
    _rootNode->runAction(completion);
}

void CCBAnimationManager::runAnimationsForSequenceNamedTweenDuration(const char* name, float tweenDuration) {
    // An unknown name arrives as id -1, which normally matches no sequence, so the run ends with a
    // log line.
    runAnimationsForSequenceIdTweenDuration(getSequenceId(name), tweenDuration);
}

void CCBAnimationManager::runAnimationsForSequenceNamed(const char* name) {
    runAnimationsForSequenceNamedTweenDuration(name, 0);
}

void CCBAnimationManager::sequenceCompleted(CCBSequence* seq) {
    if (_runningSequence != seq) return;  // replaced by another run
    std::string name = seq->getName();
    _lastCompletedSequenceName = name;
    // The caller holds its own reference to seq, which is still read after this release. The field
    // is cleared before the notices go out, so a delegate sees no running sequence and may start
    // one.
    _runningSequence->release();
    _runningSequence = nullptr;
    if (_delegate) _delegate->completedAnimationSequenceNamed(name.c_str());
    if (_completedCallback) {
        // The callback may replace itself: call a copy.
        auto callback = _completedCallback;
        engine::Ref* keep = _completedTarget;
        // The callback may install another one, which releases the stored target while its code is
        // still running.
        if (keep) keep->retain();
        callback();
        if (keep) keep->release();
    }
    const int chained = seq->getChainedSequenceId();
    if (chained < 0) return;
    // The actions a completion starts run in the same frame: sequences of no length chained in a
    // ring would run for ever without a frame ending. Once every sequence has run without time
    // passing, the chain stops.
    if (seq->getDuration() > 0) {
        _runsWithoutTime = 0;
    } else if (++_runsWithoutTime >= _sequences.size()) {
        engine::log("builder: sequence '%s' chains to %d in a ring that takes no time; the chain stops", name.c_str(),
                    chained);
        return;
    }
    // The flag makes the nested run keep _runsWithoutTime; without it the count would restart at
    // each link and a ring would never be noticed.
    _chaining = true;
    runAnimationsForSequenceIdTweenDuration(chained, 0);
    _chaining = false;
}

// Lays the channel's keys out as delays and calls. The actions are looked up while the sequence is
// being built, so one registered through setCallFunc after the start is used from the next run on.
engine::Sequence* CCBAnimationManager::actionForCallbackChannel(CCBSequenceProperty* channel) {
    if (!channel || channel->getKeyframes().empty()) return nullptr;
    engine::Vector<engine::FiniteTimeAction*> steps;
    float last = 0;
    for (const auto& key : channel->getKeyframes()) {
        // Delays are the gaps between keys: times 0.5, 0.5 and 2 give 0.5, none and 1.5. A key
        // earlier than the one before it adds no delay, and last never moves back.
        if (key.time > last) steps.pushBack(engine::DelayTime::create(key.time - last));
        last = std::max(last, key.time);
        // A malformed key makes no call, but its delay is already in place, so the later keys keep
        // their times.
        if (key.value.getType() != Value::Type::VECTOR || key.value.asValueVector().size() < 2) continue;
        const auto& kv = key.value.asValueVector();
        // The value holds the selector and then the target, while the map key has them the other
        // way round: ["onHit", 1] looks up "1:onHit".
        std::string callbackKey = std::to_string(kv[1].asInt()) + ":" + kv[0].asString();
        auto it = _callFuncs.find(callbackKey);
        if (it != _callFuncs.end()) {
            // Each key gets its own clone, so one registered action can serve several keys and
            // repeated runs.
            if (auto* copy = dynamic_cast<engine::FiniteTimeAction*>(it->second->clone())) steps.pushBack(copy);
        }
    }
    if (steps.size() == 0) return nullptr;
    return engine::Sequence::create(steps);
}

engine::Sequence* CCBAnimationManager::actionForSoundChannel(CCBSequenceProperty* channel) {
    if (!channel || channel->getKeyframes().empty()) return nullptr;
    engine::Vector<engine::FiniteTimeAction*> steps;
    float last = 0;
    for (const auto& key : channel->getKeyframes()) {
        if (key.time > last) steps.pushBack(engine::DelayTime::create(key.time - last));
        last = std::max(last, key.time);
        // Only the file is required; the missing trailing values take the defaults below, so
        // ["hit.wav", 2] plays with pitch 2, pan 0 and gain 1.
        if (key.value.getType() != Value::Type::VECTOR || key.value.asValueVector().empty()) continue;
        const auto& kv = key.value.asValueVector();
        std::string file = kv[0].asString();
        float pitch = kv.size() > 1 ? kv[1].asFloat() : 1.0f;
        float pan = kv.size() > 2 ? kv[2].asFloat() : 0.0f;
        float gain = kv.size() > 3 ? kv[3].asFloat() : 1.0f;
        // The lambda takes a copy of the player and not the manager, so a sound still pending does
        // not depend on the manager's lifetime. A player set later applies from the next run.
        auto player = _soundPlayer;
        steps.pushBack(engine::CallFunc::create([player, file, pitch, pan, gain]() {
            if (player)
                player(file, pitch, pan, gain);
            else
                engine::log("builder: sound key '%s' (pitch %.2f, pan %.2f, gain %.2f)", file.c_str(), pitch, pan,
                            gain);
        }));
    }
    if (steps.size() == 0) return nullptr;
    return engine::Sequence::create(steps);
}

void CCBAnimationManager::setAnimationCompletedCallback(engine::Ref* target, std::function<void()> callback) {
    // Retaining first keeps the target alive when the same one is set again with a new callback.
    if (target) target->retain();
    if (_completedTarget) _completedTarget->release();
    _completedTarget = target;
    _completedCallback = std::move(callback);
}

void CCBAnimationManager::debug() {
    engine::log("builder: animation manager %p: %zu sequences, auto play %d, running '%s', last completed '%s'",
                static_cast<void*>(this), _sequences.size(), _autoPlaySequenceId,
                _runningSequence ? _runningSequence->getName().c_str() : "", _lastCompletedSequenceName.c_str());
}

}  // namespace builder
