/*
 * Plays keyframed actions on a tree of UI nodes. The manager turns parsed JSON into action objects
 * stored under their file name, and each object's action nodes are tied to scene nodes by tag once
 * all of them have been added. Playing an action poses frame 0 at once and registers a scheduler
 * callback; each tick adds the elapsed time, converts it to a fractional frame number and lets
 * every action node interpolate its own keys. The scheduler callback holds a raw pointer to its
 * action object, so stopping and destruction both unregister it.
 */
#include "studio/ActionManagerEx.h"

#include <algorithm>
#include <cmath>

#include "2d/ActionCreate.h"
#include "base/FrameHost.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "studio/TweenFunction.h"

namespace studio {

using engine::Node;

namespace {

// Depth-first search that tests a node before its children, so when several nodes share a tag the
// first in that order wins. The root itself can match.
Node* findByTag(Node* root, int tag) {
    if (!root) return nullptr;
    if (root->getTag() == tag) return root;
    for (Node* child : root->getChildren())
        if (Node* found = findByTag(child, tag)) return found;
    return nullptr;
}

// Shared by all action objects; the scheduler entry is told apart by the object passed as its
// target together with this key.
const char* kScheduleKey = "studio.ActionObject";

}  // namespace

// ---- ActionNode ----

ActionNode* ActionNode::create() { ENGINE_CREATE_PLAIN(ActionNode) }

ActionNode::~ActionNode() {
    if (_object) _object->release();
}

// The new node is retained before the old one is released, so setting the same node again cannot
// free it in between. Null unties the action node, after which updateToFrame does nothing.
void ActionNode::setObject(Node* node) {
    if (node) node->retain();
    if (_object) _object->release();
    _object = node;
}

// Keeps _frames sorted by frameId, which the early break in updateToFrame depends on. upper_bound
// puts a frame after those with an equal id, so of two frames with the same id that key the same
// property, the one added later takes effect.
void ActionNode::addFrame(const Frame& frame) {
    auto at = std::upper_bound(_frames.begin(), _frames.end(), frame.frameId,
                               [](int id, const Frame& f) { return id < f.frameId; });
    _frames.insert(at, frame);
}

// Each property is interpolated on its own, because a frame may key only some of them. With
// positions keyed at frames 0 and 10 and a scale keyed at frame 5 only, frame 4 takes the position
// 0.4 of the way (before tweening) and the scale from frame 5.
void ActionNode::updateToFrame(float frame) {
    if (!_object || _frames.empty()) return;
    // For each property: the last frame naming it at or before `frame`, and the next one after.
    auto around = [&](bool Frame::*has, const Frame** from, const Frame** to) {
        *from = *to = nullptr;
        for (const Frame& f : _frames) {
            if (!(f.*has)) continue;
            if (static_cast<float>(f.frameId) <= frame)
                *from = &f;
            else {
                *to = &f;
                break;
            }
        }
        // Before the first key of a property, that key's value is held rather than blended from
        // the node's present value.
        if (!*from && *to) {
            *from = *to;
            *to = nullptr;
        }
    };
    // The curve is that of the frame being left, not the one being approached. Without a following
    // key the result is 0, which holds the value of `a`.
    auto percent = [&](const Frame* a, const Frame* b) {
        if (!b || b->frameId == a->frameId) return 0.0f;
        const float p = std::clamp(
            (frame - static_cast<float>(a->frameId)) / static_cast<float>(b->frameId - a->frameId), 0.0f, 1.0f);
        return tweenTo(p, a->tweenType);
    };
    const Frame *a, *b;
    around(&Frame::hasPosition, &a, &b);
    if (a) {
        const float p = percent(a, b);
        const engine::Vec2 to = b ? b->position : a->position;
        _object->setPosition(
            engine::Vec2(a->position.x + (to.x - a->position.x) * p, a->position.y + (to.y - a->position.y) * p));
    }
    around(&Frame::hasScale, &a, &b);
    if (a) {
        const float p = percent(a, b);
        _object->setScaleX(a->scaleX + ((b ? b->scaleX : a->scaleX) - a->scaleX) * p);
        _object->setScaleY(a->scaleY + ((b ? b->scaleY : a->scaleY) - a->scaleY) * p);
    }
    around(&Frame::hasRotation, &a, &b);
    if (a) _object->setRotation(a->rotation + ((b ? b->rotation : a->rotation) - a->rotation) * percent(a, b));
    around(&Frame::hasOpacity, &a, &b);
    if (a) {
        // The difference is taken in int, so fading down gives a negative step. The result is
        // clamped because converting a float outside 0..255 to uint8_t is undefined, and then
        // truncated: 0 to 255 at 0.5 gives 127.
        const float v = static_cast<float>(a->opacity) +
                        static_cast<float>((b ? b->opacity : a->opacity) - a->opacity) * percent(a, b);
        _object->setOpacity(static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)));
    }
    around(&Frame::hasColor, &a, &b);
    if (a) {
        const float p = percent(a, b);
        const engine::Color3B to = b ? b->color : a->color;
        auto mix = [p](int x, int y) {
            return static_cast<uint8_t>(
                std::clamp(static_cast<float>(x) + static_cast<float>(y - x) * p, 0.0f, 255.0f));
        };
        _object->setColor(engine::Color3B(mix(a->color.r, to.r), mix(a->color.g, to.g), mix(a->color.b, to.b)));
    }
    around(&Frame::hasVisible, &a, &b);
    // Visibility is stepped: it switches when its next key is reached and is never blended.
    if (a) _object->setVisible(a->visible);
}

// ---- ActionObject ----

ActionObject* ActionObject::create() { ENGINE_CREATE_PLAIN(ActionObject) }

ActionObject::~ActionObject() {
    if (_func) _func->release();
    if (_scheduled)
        if (auto* host = engine::FrameHost::get()) host->getScheduler()->unschedule(kScheduleKey, this);
}

// Only a finite time above zero is accepted, since updateToFrameByTime divides by it. The negated
// comparison also catches NaN. A refused value leaves the earlier one in place.
void ActionObject::setUnitTime(float time) {
    if (!(time > 0) || !std::isfinite(time)) {
        engine::log("studio: ActionObject::setUnitTime: %g refused", static_cast<double>(time));
        return;
    }
    _unitTime = time;
}

// Moves the clock only; the nodes keep their pose until the next update. The upper bound depends
// on the nodes and unit time set so far.
void ActionObject::setCurrentTime(float time) {
    if (!std::isfinite(time)) return;
    _currentTime = std::clamp(time, 0.0f, getTotalTime());
}

// The longest action node decides the length: a last frame of 40 at 0.1 per frame gives 4. With no
// nodes the total is 0.
float ActionObject::getTotalTime() const {
    int last = 0;
    for (ActionNode* n : _nodes) last = std::max(last, n->getLastFrameIndex());
    return static_cast<float>(last) * _unitTime;
}

void ActionObject::addActionNode(ActionNode* node) {
    if (!node) {
        engine::log("studio: ActionObject::addActionNode: no node");
        return;
    }
    _nodes.pushBack(node);
}

void ActionObject::removeActionNode(ActionNode* node) {
    if (node) _nodes.eraseObject(node);
}

void ActionObject::initWithDictionary(const rapidjson::Value& dic, Node* root) {
    // Ties every action node added so far, so nodes must be added before this call. A tag that is
    // not found, or a null root, leaves the action node without a target and it is then skipped
    // during playback.
    for (ActionNode* n : _nodes) n->setObject(findByTag(root, n->getActionTag()));
    (void)dic;
}

void ActionObject::initWithBinary(engine::Ref*, engine::Ref*, engine::Ref*) {
    engine::log("studio: ActionObject::initWithBinary: binary UI files are not read");
}

// Always restarts from frame 0, even when paused or already playing. An existing scheduler entry
// is reused, so replaying never makes the action advance twice per tick. A callback left from an
// earlier play(func) is kept.
void ActionObject::play() {
    _currentTime = 0;
    _playing = true;
    _paused = false;
    updateToFrameByTime(0);
    if (_scheduled) return;
    auto* host = engine::FrameHost::get();
    if (!host || !host->getScheduler()) return;
    _scheduled = true;
    host->getScheduler()->schedule([this](float dt) { simulationActionUpdate(dt); }, this, 0, false, kScheduleKey);
}

// Replaces a pending callback without running it, and null clears it. Retaining first keeps the
// callback alive when the same one is passed again.
void ActionObject::play(engine::CallFunc* func) {
    if (func) func->retain();
    if (_func) _func->release();
    _func = func;
    play();
}

// The scheduler entry stays registered and its ticks return early while this is set. play() clears
// it, but starts over from frame 0.
void ActionObject::pause() { _paused = true; }

// Leaves the nodes in their present pose and does not run the callback, which stays held for a
// later finish.
void ActionObject::stop() {
    _playing = false;
    _paused = false;
    if (_scheduled) {
        _scheduled = false;
        if (auto* host = engine::FrameHost::get()) host->getScheduler()->unschedule(kScheduleKey, this);
    }
}

// The frame number may be fractional: 0.45 at a unit time of 0.1 is frame 4.5, halfway between
// keys at frames 4 and 5.
void ActionObject::updateToFrameByTime(float time) {
    if (!std::isfinite(time)) return;
    _currentTime = time;
    for (ActionNode* n : _nodes) n->updateToFrame(time / _unitTime);
}

void ActionObject::simulationActionUpdate(float dt) {
    if (!_playing || _paused || !(dt > 0)) return;
    const float total = getTotalTime();
    float t = _currentTime + dt;
    if (t >= total) {
        // A loop carries the excess over: with a total of 2, a time of 1.9 plus 0.3 continues at
        // 0.2. A total of 0 takes the finishing branch even when looping, because fmod by zero
        // gives NaN.
        if (_loop && total > 0) {
            t = std::fmod(t, total);
        } else {
            // Poses exactly the last frame, so a long tick cannot leave the action short of its
            // end.
            updateToFrameByTime(total);
            stop();
            // The action is already stopped and _func already cleared when the callback runs, so
            // the callback may play this action again, with a new callback, without that being
            // undone here. The local pointer takes over the reference and releases it.
            if (engine::CallFunc* func = _func) {
                _func = nullptr;
                func->execute();
                func->release();
            }
            return;
        }
    }
    updateToFrameByTime(t);
}

// ---- ActionManagerEx ----

namespace {
ActionManagerEx* s_manager = nullptr;
}

ActionManagerEx* ActionManagerEx::getInstance() {
    if (!s_manager) s_manager = new ActionManagerEx();
    return s_manager;
}

void ActionManagerEx::destroyInstance() {
    if (!s_manager) return;
    ActionManagerEx* old = s_manager;
    // Cleared before the release so that the destructor does not see itself as the current
    // instance; a manager created during the teardown would stay in place.
    s_manager = nullptr;
    old->release();
}

ActionManagerEx::~ActionManagerEx() {
    releaseActions();
    if (s_manager == this) s_manager = nullptr;
}

// Everything is built in a local list and stored only at the end, so any failure leaves the file's
// earlier actions and the version number as they were. Success replaces all actions stored under
// that file name.
bool ActionManagerEx::initWithDictionary(const char* jsonName, const rapidjson::Value& dic, engine::Ref* root,
                                         int version) {
    const std::string file = jsonName ? jsonName : "";
    auto fail = [&](const std::string& why) {
        engine::log("studio: ActionManagerEx: %s: %s; no actions read", file.c_str(), why.c_str());
        return false;
    };
    if (!dic.IsObject()) return fail("not a JSON object");
    auto list = dic.FindMember("actionlist");
    if (list == dic.MemberEnd()) return fail("no \"actionlist\"");
    if (!list->value.IsArray()) return fail("\"actionlist\" is not an array");
    // A root that is null or not a Node does not fail the read: the actions are stored, but their
    // action nodes have no targets.
    Node* rootNode = dynamic_cast<Node*>(root);
    engine::Vector<ActionObject*> objects;
    // Returns false without touching *out when the key is missing, is not a number or is not
    // finite, so optional fields keep their defaults.
    auto num = [](const rapidjson::Value& o, const char* key, float* out) {
        auto it = o.FindMember(key);
        if (it == o.MemberEnd()) return false;
        if (!it->value.IsNumber() || !std::isfinite(it->value.GetDouble())) return false;
        *out = static_cast<float>(it->value.GetDouble());
        return true;
    };
    for (auto& a : list->value.GetArray()) {
        if (!a.IsObject()) return fail("an action is not an object");
        auto* object = ActionObject::create();
        auto name = a.FindMember("name");
        if (name == a.MemberEnd() || !name->value.IsString()) return fail("an action has no \"name\"");
        object->setName(name->value.GetString());
        auto loop = a.FindMember("loop");
        if (loop != a.MemberEnd() && loop->value.IsBool()) object->setLoop(loop->value.GetBool());
        float unit = 0;
        if (num(a, "unittime", &unit)) object->setUnitTime(unit);
        auto nodes = a.FindMember("actionnodelist");
        if (nodes != a.MemberEnd()) {
            if (!nodes->value.IsArray()) return fail("\"actionnodelist\" is not an array");
            for (auto& n : nodes->value.GetArray()) {
                if (!n.IsObject()) return fail("an action node is not an object");
                auto* node = ActionNode::create();
                float tag = 0;
                if (!num(n, "ActionTag", &tag)) return fail("an action node has no \"ActionTag\"");
                node->setActionTag(static_cast<int>(tag));
                auto frames = n.FindMember("actionframelist");
                if (frames != n.MemberEnd()) {
                    if (!frames->value.IsArray()) return fail("\"actionframelist\" is not an array");
                    for (auto& f : frames->value.GetArray()) {
                        if (!f.IsObject()) return fail("a frame is not an object");
                        ActionNode::Frame frame;
                        float v = 0, w = 0;
                        // Negative ids and ids above 16777216 are refused with the same message as
                        // a missing one. Up to that bound a float holds every whole number
                        // exactly, so the conversion to int loses nothing.
                        if (!num(f, "frameid", &v) || v < 0 || v > (1 << 24)) return fail("a frame has no \"frameid\"");
                        frame.frameId = static_cast<int>(v);
                        if (num(f, "tweenType", &v)) frame.tweenType = static_cast<int>(v);
                        // Paired values count only when both are present; a frame with just
                        // "positionx" does not key the position. Scale and the three colour
                        // channels follow the same rule.
                        if (num(f, "positionx", &v) && num(f, "positiony", &w)) {
                            frame.hasPosition = true;
                            frame.position = engine::Vec2(v, w);
                        }
                        if (num(f, "scalex", &v) && num(f, "scaley", &w)) {
                            frame.hasScale = true;
                            frame.scaleX = v;
                            frame.scaleY = w;
                        }
                        if (num(f, "rotation", &v)) {
                            frame.hasRotation = true;
                            frame.rotation = v;
                        }
                        if (num(f, "opacity", &v)) {
                            frame.hasOpacity = true;
                            frame.opacity = static_cast<int>(std::clamp(v, 0.0f, 255.0f));
                        }
                        float r = 0, g = 0, b = 0;
                        if (num(f, "colorr", &r) && num(f, "colorg", &g) && num(f, "colorb", &b)) {
                            frame.hasColor = true;
                            frame.color = engine::Color3B(static_cast<uint8_t>(std::clamp(r, 0.0f, 255.0f)),
                                                          static_cast<uint8_t>(std::clamp(g, 0.0f, 255.0f)),
                                                          static_cast<uint8_t>(std::clamp(b, 0.0f, 255.0f)));
                        }
                        auto visible = f.FindMember("visible");
                        if (visible != f.MemberEnd() && visible->value.IsBool()) {
                            frame.hasVisible = true;
                            frame.visible = visible->value.GetBool();
                        }
                        node->addFrame(frame);
                    }
                }
                object->addActionNode(node);
            }
        }
        // Comes after the node loop because it ties only the action nodes already added.
        object->initWithDictionary(a, rootNode);
        objects.pushBack(object);
    }
    _actionDic[file] = objects;
    _studioVersionNumber = version;
    return true;
}

void ActionManagerEx::initWithBinary(const char* file, engine::Ref*, engine::Ref*, engine::Ref*) {
    engine::log("studio: ActionManagerEx: %s: binary UI files are not read", file ? file : "");
}

// A null file name looks under the empty name, and a null action name finds nothing. Among actions
// of the same name the first in file order is returned.
ActionObject* ActionManagerEx::getActionByName(const char* jsonName, const char* actionName) const {
    auto it = _actionDic.find(jsonName ? jsonName : "");
    if (it == _actionDic.end()) return nullptr;
    for (ActionObject* o : it->second)
        if (actionName && std::string(o->getName()) == actionName) return o;
    return nullptr;
}

ActionObject* ActionManagerEx::playActionByName(const char* jsonName, const char* actionName) {
    ActionObject* object = getActionByName(jsonName, actionName);
    if (!object) {
        engine::log("studio: ActionManagerEx: no action '%s' in '%s'", actionName ? actionName : "",
                    jsonName ? jsonName : "");
        return nullptr;
    }
    object->play();
    return object;
}

// When the action is not found, func is neither kept nor run, so a caller waiting for it must
// check for the null result.
ActionObject* ActionManagerEx::playActionByName(const char* jsonName, const char* actionName, engine::CallFunc* func) {
    ActionObject* object = getActionByName(jsonName, actionName);
    if (!object) {
        engine::log("studio: ActionManagerEx: no action '%s' in '%s'", actionName ? actionName : "",
                    jsonName ? jsonName : "");
        return nullptr;
    }
    object->play(func);
    return object;
}

// Returns the action whether or not it was playing; an unknown name gives null without a log line.
ActionObject* ActionManagerEx::stopActionByName(const char* jsonName, const char* actionName) {
    ActionObject* object = getActionByName(jsonName, actionName);
    if (object) object->stop();
    return object;
}

// Actions are stopped before the list is dropped, because one still retained elsewhere would
// otherwise go on ticking.
void ActionManagerEx::releaseActions() {
    for (auto& e : _actionDic)
        for (ActionObject* o : e.second) o->stop();
    _actionDic.clear();
}

}  // namespace studio
