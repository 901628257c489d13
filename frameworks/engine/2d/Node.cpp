/*
 * Runs a tree of scene nodes: children kept in drawing order, a cached transform, colour and
 * opacity passed down, and the enter, exit and cleanup calls that start and stop a node's actions,
 * schedules and event listeners. Transform setters store a value and mark the matrix dirty; it is
 * rebuilt when next asked for, often by visit, which combines it with the parent's, hands change
 * flags down and draws children below z 0, then the node, then the rest. A child is linked before
 * it is entered, and exited and cleaned up before it is unlinked.
 */
#include "2d/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>

#include "2d/ActionManager.h"
#include "2d/Camera.h"
#include "2d/Component.h"
#include "2d/ComponentContainer.h"
#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "2d/PhysicsBody.h"
#include "2d/Scene.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/ScriptEventData.h"
#include "base/ScriptSupport.h"
#include "base/Touch.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"

namespace engine {
namespace {

// True when a script handler took the event; a handler that calls back into the native method
// sets the in-script-call flag, which lets the native part run.
bool sendNodeEventToScript(Node* node, int action) {
    ScriptEngineProtocol* se = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!se) return false;
    // The flag is cleared as it is read, so it lets one native callback through; the next event
    // goes to the script engine again.
    if (se->isInScriptCall()) {
        se->setInScriptCall(false);
        return false;
    }
    // The data points at this call's own parameter and the event points at the data, so both are
    // valid only until deliverEvent returns.
    BasicScriptData data(node, &action);
    ScriptEvent event(kNodeEvent, &data);
    return se->deliverEvent(&event) != 0;
}

// Pi / 180 and its inverse: 90 degrees become about 1.5708 radians. Angles are stored in degrees
// and converted only where a sine, cosine or tangent is taken.
constexpr float kDegToRad = 0.01745329252f;
constexpr float kRadToDeg = 57.29577951f;

// Runs a life-cycle callback through a copy: the callback may replace itself (and with it what it
// holds) while it runs.
void runCallback(const std::function<void()>& callback) {
    if (!callback) return;
    std::function<void()> running(callback);
    running();
}

// Swaps one counted reference for another. The new value is retained before the old one is
// released, because the old object may hold the last other reference to the new one. Null empties
// the slot, and setting the same value leaves its count unchanged.
template <class T>
void assignRetained(T*& slot, T* value) {
    if (slot == value) return;
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

}  // namespace

unsigned int Node::s_globalOrderOfArrival = 0;
// Changed only where _running flips in onEnter and onExit, so entering a node that is already
// running does not count it twice.
int Node::s_attachedNodeCount = 0;

// The returned node is autoreleased: a caller that wants to keep it must retain it or add it to a
// parent. When init fails, the node is deleted and null is returned.
Node* Node::create() {
    Node* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

int Node::getAttachedNodeCount() { return s_attachedNodeCount; }

// The director must already have a scheduler, which is used without a null test throughout. The
// action manager and the event dispatcher may be null, so code that uses them tests first.
Node::Node() {
    Director* director = Director::getInstance();
    _scheduler = director->getScheduler();
    _scheduler->retain();
    _actionManager = director->getActionManager();
    if (_actionManager) _actionManager->retain();
    _eventDispatcher = director->getEventDispatcher();
    if (_eventDispatcher) _eventDispatcher->retain();
}

Node::~Node() {
    GLProgramState::forgetNode(this);  // program states bound to this node no longer point at it
    // A child can outlive this node when something else retains it, so its back link is cleared
    // before the list lets go of it. A child that setParent has since pointed at another node
    // keeps that link.
    for (Node* child : _children)
        if (child->_parent == this) child->_parent = nullptr;
    _children.clear();
    // Nodes that named this one their parent without being its children keep no dangling link.
    for (Node* loose : _looseChildren) loose->_parent = nullptr;
    _looseChildren.clear();
    // Takes this node off its parent's list of loose children, which would otherwise keep a
    // pointer to freed memory.
    relinkParent(nullptr, false);
    if (_scheduler) {
        // The callback made by scheduleUpdateWithPriority captures this, so it has to be gone from
        // the scheduler before the node's memory is.
        _scheduler->unscheduleAllForTarget(this);
        _scheduler->release();
    }
    if (_actionManager) {
        _actionManager->removeAllActionsFromTarget(this);
        _actionManager->release();
    }
    if (_eventDispatcher) {
        _eventDispatcher->removeEventListenersForTarget(this, false);
        _eventDispatcher->release();
    }
    delete _componentContainer;
    _componentContainer = nullptr;
    if (_userObject) _userObject->release();
    if (_glProgram) _glProgram->release();
    if (_glProgramState) _glProgramState->release();
    if (_physicsBody) _physicsBody->release();
}

// ---- children ----

void Node::addChild(Node* child) {
    // The null tests only let a null child get as far as addChildHelper, which logs it and
    // returns.
    addChild(child, child ? child->_localZOrder : 0, child ? child->_tag : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->_tag : INVALID_TAG); }

void Node::addChild(Node* child, int localZOrder, int tag) { addChildHelper(child, localZOrder, tag, "", true); }

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    // The tag passed here is not used: with setTag false the helper writes the name and leaves the
    // child's tag as it was.
    addChildHelper(child, localZOrder, INVALID_TAG, name, false);
}

// The common end of the addChild overloads. The checks come before the first change, so a refused
// child is left untouched, with its old tag, name and z.
void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag) {
    if (!child) {
        log("Node::addChild: the child is null");
        return;
    }
    if (child == this) {
        log("Node::addChild: a node cannot be its own child");
        return;
    }
    if (child->_parent) {
        log("Node::addChild: the child already has a parent");
        return;
    }
    // A cycle would make the walks up the parent chain, such as getScene, run forever. With A the
    // parent of B, adding A to B is refused here.
    for (Node* p = _parent; p; p = p->_parent) {
        if (p == child) {
            log("Node::addChild: the child is an ancestor of this node");
            return;
        }
    }
    if (setTag)
        child->_tag = tag;
    else
        child->_name = name;
    // The list position depends on z alone, so the child can be inserted before it gets its
    // arrival number. That number has to be renewed at every insertion, since childIndex searches
    // by z and then by arrival.
    insertChild(child, localZOrder);
    child->relinkParent(this, false);
    child->updateOrderOfArrival();
    // Recomputes this node's displayed colour and passes it down, which is how the new child
    // receives it. The opacity below works the same way.
    if (_cascadeColorEnabled) updateCascadeColor();
    if (_cascadeOpacityEnabled) updateCascadeOpacity();
    // In a running tree the child is entered at once, with no transition to wait for. Otherwise
    // nothing is called now: this node's own onEnter reaches the child later.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->_localZOrder = z;
    // After every child of a lower or equal z: children stay sorted by z, ties by arrival. Most
    // children come last.
    if (_children.empty() || _children.back()->_localZOrder <= z) {
        _children.pushBack(child);
        return;
    }
    // With children at z 0, 0 and 2, a new child at z 0 or 1 goes to index 2, just before the one
    // at 2.
    auto at = std::upper_bound(_children.begin(), _children.end(), z,
                               [](int value, const Node* c) { return value < c->_localZOrder; });
    _children.insert(static_cast<size_t>(at - _children.begin()), child);
}

// Gives the child's place in _children, or a negative number when it is not there. The result goes
// stale as soon as the list changes.
ssize_t Node::childIndex(const Node* child) const {
    // Children are sorted by z, ties by arrival: a binary search finds the place; anything else
    // (a node that is no child here, an order changed behind our back) is looked for in full.
    if (child->_parent == this) {
        // Finds the first child that does not sort before the one sought. The pointer comparison
        // after it confirms the hit, so a list out of order costs a full search and not a wrong
        // index.
        auto at = std::lower_bound(_children.begin(), _children.end(), child, [](const Node* a, const Node* b) {
            return a->_localZOrder < b->_localZOrder ||
                   (a->_localZOrder == b->_localZOrder && a->_orderOfArrival < b->_orderOfArrival);
        });
        if (at != _children.end() && *at == child) return at - _children.begin();
    }
    return _children.getIndex(const_cast<Node*>(child));
}

// Looks at direct children only. When several share the tag, the first in z order is returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    // Children without a name have an empty one, so an empty search would otherwise return the
    // first unnamed child.
    if (name.empty()) return nullptr;
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

namespace {
// Calls back for the children of `node` whose name matches the first part of `path` ("a/b/c"),
// walking down the rest of the path; true when a callback answered true.
bool enumeratePath(const Node* node, const std::string& path, const std::function<bool(Node*)>& callback) {
    size_t slash = path.find('/');
    std::regex pattern;
    try {
        // With no slash in the path, npos makes substr take the whole string. The constructor
        // throws on a malformed pattern, hence the try block.
        pattern = std::regex(path.substr(0, slash));
    } catch (const std::regex_error&) {
        log("Node::enumerateChildren: '%s' is not a valid name pattern", path.substr(0, slash).c_str());
        return true;  // stops the walk
    }
    // For "a/b/c" the pattern is "a" and the rest is "b/c"; the next level down splits the rest in
    // the same way.
    const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    // A copy: the callback may change the children.
    for (Node* child : Vector<Node*>(node->getChildren())) {
        // The pattern has to match the whole name: "item" does not accept "item2", while
        // "item[0-9]" does.
        if (!std::regex_match(child->getName(), pattern)) continue;
        // At the last part of the path the callback decides whether to stop; before that the
        // search goes on among the matching child's children. A true result travels up and ends
        // the whole walk.
        if (slash == std::string::npos ? callback(child) : enumeratePath(child, rest, callback)) return true;
    }
    return false;
}

// Tries the path from this node and then from its descendants, so a match can start at any depth.
// The starting node's own name is not tested. A malformed pattern also answers true, so it is
// logged once and not again for every node.
bool enumerateRecursive(const Node* node, const std::string& path, const std::function<bool(Node*)>& callback) {
    if (enumeratePath(node, path, callback)) return true;
    for (Node* child : Vector<Node*>(node->getChildren()))
        if (enumerateRecursive(child, path, callback)) return true;
    return false;
}
}  // namespace

// Reads two markers off the name before the search: a leading "//" searches at any depth, and a
// trailing "/.." starts from the parent. "//item/.." has 9 characters: the prefix moves the start
// to 2 and leaves 7, the suffix leaves 4, and the path is "item", looked for at any depth under
// the parent.
void Node::enumerateChildren(const std::string& name, std::function<bool(Node*)> callback) const {
    if (name.empty() || !callback) {
        log("Node::enumerateChildren: a name and a callback are needed");
        return;
    }
    size_t start = 0;
    size_t length = name.size();
    const bool recursive = length > 2 && name[0] == '/' && name[1] == '/';
    if (recursive) {
        start = 2;
        length -= 2;
    }
    const bool fromParent = name.size() > 3 && name.compare(name.size() - 3, 3, "/..") == 0;
    if (fromParent) length -= 3;
    const std::string path = name.substr(start, length);
    const Node* from = this;
    if (fromParent) {
        // Without a parent there is nothing to search, and the call ends without a log entry.
        if (!_parent) return;
        from = _parent;
    }
    if (recursive)
        enumerateRecursive(from, path, callback);
    else
        enumeratePath(from, path, callback);
}

// Climbs to the top of the parent chain and returns it if it is a Scene. The result is null for a
// tree that is not attached to one, so callers must test it.
Scene* Node::getScene() const {
    const Node* node = this;
    while (node->_parent) node = node->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// Changes the parent link alone: the node is not added to the parent's children, so the parent
// neither visits it nor sends it life-cycle calls.
void Node::setParent(Node* parent) {
    if (parent == _parent) return;
    for (const Node* p = parent; p; p = p->_parent) {
        if (p == this) {
            log("Node::setParent: a node cannot be its own parent or the parent of an ancestor");
            return;
        }
    }
    // A real child is reached through the parent's _children when the parent dies. Any other node
    // has to go on the loose list, so that the parent's destructor can clear its link.
    relinkParent(parent, parent && parent->_children.getIndex(this) < 0);
}

// Apart from the destructor's loops, changes of _parent go through here, which keeps the loose
// lists in step with the links. The old list is reached through _parent, so the node is taken off
// it before _parent is overwritten.
void Node::relinkParent(Node* parent, bool loose) {
    if (_parent && !_parent->_looseChildren.empty()) {
        auto& list = _parent->_looseChildren;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    _parent = parent;
    if (parent && loose) parent->_looseChildren.push_back(this);
    // A normalized position is a fraction of the parent's size, so a new parent means a new
    // position in points.
    if (_usingNormalizedPosition) _normalizedPositionDirty = true;
    markTransformDirty();
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    // A node that only names this one as its parent is not in _children; its index is negative and
    // the call changes nothing.
    ssize_t index = childIndex(child);
    if (index >= 0) detachChild(child, index, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (tag == INVALID_TAG) {
        log("Node::removeChildByTag: invalid tag");
        return;
    }
    Node* child = getChildByTag(tag);
    if (!child)
        log("Node::removeChildByTag: child with tag %d not found", tag);
    else
        removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    Node* child = getChildByName(name);
    if (!child)
        log("Node::removeChildByName: child with name %s not found", name.c_str());
    else
        removeChild(child, cleanup);
}

// The child gets its exit calls and its cleanup while it is still linked, so its callbacks can
// still reach the parent and the scene. The erase comes last because it may drop the final
// reference to the child.
void Node::detachChild(Node* child, ssize_t index, bool doCleanup) {
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child's actions and schedules stay registered, paused by onExit, and
    // carry on when it is added to a running node again. With cleanup they are removed for good.
    if (doCleanup) child->cleanup();
    if (child->_parent == this) child->relinkParent(nullptr, false);
    _children.erase(static_cast<size_t>(index));
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Takes children from the back, so an erase moves no others, and looks at the list afresh each
// round. Children therefore exit in reverse z order.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!_children.empty()) detachChild(_children.back(), static_cast<ssize_t>(_children.size() - 1), cleanup);
}

// Takes the child out and inserts it again with a new arrival number. Called with the z it already
// has, it still moves the child behind its equals: among A, B and C at z 0, reordering A to 0
// gives B, C, A.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node::reorderChild: the child is null");
        return;
    }
    ssize_t index = childIndex(child);
    if (index < 0) {
        log("Node::reorderChild: not a child of this node");
        return;
    }
    // The list may hold the only reference, and erasing would then free the child before it is
    // inserted again.
    child->retain();
    _children.erase(static_cast<size_t>(index));
    child->updateOrderOfArrival();
    insertChild(child, localZOrder);
    child->release();
}

void Node::sortAllChildren() {
    // Children are kept in z order as they are inserted; a stable sort keeps arrival order.
    std::stable_sort(_children.begin(), _children.end(),
                     [](Node* a, Node* b) { return a->_localZOrder < b->_localZOrder; });
    _reorderChildDirty = false;
}

// The parent has to move the child as its z changes, since insertion and lookup rely on the sorted
// list. Only a node without a parent may have the field written directly.
void Node::setLocalZOrder(int z) {
    if (_localZOrder == z) return;
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

// Tag 3 and the name "hero" give "<Node | Tag = 3 | Name = hero>"; an empty name leaves that part
// out.
std::string Node::getDescription() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "<Node | Tag = %d", _tag);
    return std::string(buf) + (_name.empty() ? "" : " | Name = " + _name) + ">";
}

// ---- transform state ----

void Node::getPosition(float* x, float* y) const {
    if (x) *x = _position.x;
    if (y) *y = _position.y;
}

void Node::setPosition(const Vec2& position) {
    // Cleared before the comparison, so that setting the position the node already has still ends
    // normalized positioning.
    _usingNormalizedPosition = false;
    if (_position == position) return;
    _position = position;
    markTransformDirty();
}

void Node::setPositionZ(float z) {
    if (_positionZ == z) return;
    _positionZ = z;
    markTransformDirty();
}

// Goes through the virtual setPosition, so a subclass that overrides it, such as MotionStreak,
// receives the x and y here too.
void Node::setPosition3D(const Vec3& position) {
    setPositionZ(position.z);
    setPosition(Vec2(position.x, position.y));
}

void Node::setNormalizedPosition(const Vec2& position) {
    _normalizedPosition = position;
    _usingNormalizedPosition = true;
    _normalizedPositionDirty = true;
    applyNormalizedPosition();
}

void Node::applyNormalizedPosition() {
    // Without a parent the position stays marked dirty, and it is worked out later, when the
    // transform is asked for or the node is visited.
    if (!_usingNormalizedPosition || !_normalizedPositionDirty || !_parent) return;
    const Size& s = _parent->getContentSize();
    // (0.5, 0.5) in a parent of 400 by 300 gives (200, 150). The field is written directly because
    // setPosition would switch normalized positioning off.
    _position = Vec2(s.width * _normalizedPosition.x, s.height * _normalizedPosition.y);
    _normalizedPositionDirty = false;
    markTransformDirty();
}

// ---- rotation: the X, Y and Z angles and the quaternion, each derived from the other ----

void Node::updateRotationQuat() {
    // With equal Z angles the quaternion is Z * Y * X; with differing ones (a rotational skew) only
    // Y * X, the Z part applied to the axes apart when the transform is built.
    const float halfX = _rotationX * 0.5f * kDegToRad;
    const float halfY = _rotationY * 0.5f * kDegToRad;
    // The Z angles are negated because a positive one turns the node clockwise when y points up,
    // against the quaternion's sense. 90 degrees give a half angle of -45, so z is about -0.7071
    // and w about 0.7071.
    const float halfZ = _rotationZ_X == _rotationZ_Y ? -_rotationZ_X * 0.5f * kDegToRad : 0.0f;
    const float cx = std::cos(halfX), sx = std::sin(halfX);
    const float cy = std::cos(halfY), sy = std::sin(halfY);
    const float cz = std::cos(halfZ), sz = std::sin(halfZ);
    _rotationQuat.x = sx * cy * cz - cx * sy * sz;
    _rotationQuat.y = cx * sy * cz + sx * cy * sz;
    _rotationQuat.z = cx * cy * sz - sx * sy * cz;
    _rotationQuat.w = cx * cy * cz + sx * sy * sz;
}

// Runs the other way from updateRotationQuat: z -0.7071 and w 0.7071 give atan2(-1, 0), which is
// -90, and the negation returns the stored angle of 90.
void Node::updateRotation3D() {
    const float x = _rotationQuat.x, y = _rotationQuat.y, z = _rotationQuat.z, w = _rotationQuat.w;
    _rotationX = std::atan2(2.0f * (w * x + y * z), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
    // Rounding can push the sine slightly past 1 or -1, where asin would return NaN.
    const float sinY = std::max(-1.0f, std::min(1.0f, 2.0f * (w * y - z * x)));
    _rotationY = std::asin(sinY) * kRadToDeg;
    // A quaternion holds a single Z turn, so both Z angles get the same value and an earlier
    // rotational skew is gone.
    _rotationZ_X = _rotationZ_Y = -std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
}

void Node::setRotation(float degrees) {
    // Both angles are compared because setRotationSkewX and setRotationSkewY can set them apart.
    if (_rotationZ_X == degrees && _rotationZ_Y == degrees) return;
    _rotationZ_X = _rotationZ_Y = degrees;
    updateRotationQuat();
    markTransformDirty();
}

void Node::setRotationSkewX(float degrees) {
    if (_rotationZ_X == degrees) return;
    _rotationZ_X = degrees;
    // Needed even though the quaternion has no separate skew: once the two Z angles differ, the Z
    // part must leave it, and when they are equal again it must come back.
    updateRotationQuat();
    markTransformDirty();
}

void Node::setRotationSkewY(float degrees) {
    if (_rotationZ_Y == degrees) return;
    _rotationZ_Y = degrees;
    updateRotationQuat();
    markTransformDirty();
}

void Node::setRotation3D(const Vec3& rotation) {
    if (_rotationX == rotation.x && _rotationY == rotation.y && _rotationZ_X == rotation.z &&
        _rotationZ_Y == rotation.z)
        return;
    _rotationX = rotation.x;
    _rotationY = rotation.y;
    _rotationZ_X = _rotationZ_Y = rotation.z;
    updateRotationQuat();
    markTransformDirty();
}

// Expects a quaternion of unit length: it is stored as given, and the formulas that derive the
// angles hold only for that length.
void Node::setRotationQuat(const Quaternion& quat) {
    _rotationQuat = quat;
    updateRotation3D();
    markTransformDirty();
}

// ---- scale, skew, anchor, size ----

float Node::getScale() const {
    if (_scaleX != _scaleY) log("Node::getScale: scaleX and scaleY differ; returning scaleX");
    return _scaleX;
}

void Node::setScale(float scale) {
    if (_scaleX == scale && _scaleY == scale && _scaleZ == scale) return;
    _scaleX = _scaleY = _scaleZ = scale;
    markTransformDirty();
}

// Leaves the Z scale alone, unlike the one-argument form, which sets the three axes together.
void Node::setScale(float scaleX, float scaleY) {
    if (_scaleX == scaleX && _scaleY == scaleY) return;
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    if (_scaleX == scaleX) return;
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    if (_scaleY == scaleY) return;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleZ(float scaleZ) {
    if (_scaleZ == scaleZ) return;
    _scaleZ = scaleZ;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    if (_skewX == degrees) return;
    _skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    if (_skewY == degrees) return;
    _skewY = degrees;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    // The anchor is kept both as a fraction and in points: (0.5, 0.5) of a 100 by 40 node is (50,
    // 20). setContentSize works the points out again, so the two stay in step.
    _anchorPointInPoints = Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    _anchorPointInPoints = Vec2(size.width * _anchorPoint.x, size.height * _anchorPoint.y);
    // Passed down as a flag at the next visit, where children with normalized positions work
    // theirs out again.
    _contentSizeDirty = true;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (_ignoreAnchorPointForPosition == ignore) return;
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

// The box is in the parent's space and covers this node's own content size; children reaching
// outside it are not counted.
Rect Node::getBoundingBox() const {
    return RectApplyAffineTransform(Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height),
                                    getNodeToParentAffineTransform());
}

namespace {
// Matrices are stored by columns: 0 and 1 hold the X axis, 4 and 5 the Y axis, 12 and 13 the
// translation. Whatever involves z is dropped.
AffineTransform mat4ToAffine(const Mat4& m) {
    return AffineTransformMake(m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]);
}
}  // namespace

// Builds translation * rotation * scale * skew * anchor offset, so a point goes through them from
// right to left. The work is done only when something changed. The returned reference is to the
// cached matrix, whose contents change with a later rebuild; copy it to keep a value.
const Mat4& Node::getNodeToParentTransform() const {
    if (_usingNormalizedPosition && _normalizedPositionDirty) const_cast<Node*>(this)->applyNormalizedPosition();
    if (_transformDirty) {
        float x = _position.x;
        float y = _position.y;
        // Cancels the anchor offset subtracted at the end, while rotation and scale still turn
        // about the anchor. At position (10, 10) with an anchor of (50, 20) points, the
        // translation starts at (60, 30) and an unrotated, unscaled node has its corner at (10,
        // 10).
        if (_ignoreAnchorPointForPosition) {
            x += _anchorPointInPoints.x;
            y += _anchorPointInPoints.y;
        }
        Mat4 t = Mat4::createRotation(_rotationQuat);
        if (_rotationZ_X != _rotationZ_Y) {
            // The rotational skew: the X and Y axes turn by their own angles.
            const float radX = -_rotationZ_X * kDegToRad;
            const float radY = -_rotationZ_Y * kDegToRad;
            const float cx = std::cos(radX), sx = std::sin(radX);
            const float cy = std::cos(radY), sy = std::sin(radY);
            // The old values are copied first because the new x and y of a column both need them.
            // With Z angles 30 for X and 0 for Y and no other rotation, the Y axis becomes (0.5,
            // 0.866), leaning 30 degrees, and the X axis stays (1, 0).
            const float m0 = t.m[0], m1 = t.m[1], m4 = t.m[4], m5 = t.m[5], m8 = t.m[8], m9 = t.m[9];
            t.m[0] = cy * m0 - sx * m1;
            t.m[4] = cy * m4 - sx * m5;
            t.m[8] = cy * m8 - sx * m9;
            t.m[1] = sy * m0 + cx * m1;
            t.m[5] = sy * m4 + cx * m5;
            t.m[9] = sy * m8 + cx * m9;
        }
        // Translation times rotation: the rotation has none, so the translation is its last column.
        t.m[12] = x;
        t.m[13] = y;
        t.m[14] = _positionZ;
        // Multiplying the columns scales along the node's own axes, before the rotation. The
        // translation column is left out, so scale does not move the node's position.
        for (int i = 0; i < 3; ++i) {
            t.m[i] *= _scaleX;
            t.m[4 + i] *= _scaleY;
            t.m[8 + i] *= _scaleZ;
        }
        if (_skewX != 0.0f || _skewY != 0.0f) {
            // Times the skew matrix: x' = x + tan(skewX) * y, y' = tan(skewY) * x + y.
            const float tanX = std::tan(_skewX * kDegToRad);
            const float tanY = std::tan(_skewY * kDegToRad);
            // Both columns are read before either is written, as each result needs the two old
            // values. With skewX 45 the tangent is 1, and the point (0, 10) moves to (10, 10).
            for (int i = 0; i < 4; ++i) {
                const float c0 = t.m[i], c1 = t.m[4 + i];
                t.m[i] = c0 + c1 * tanY;
                t.m[4 + i] = c0 * tanX + c1;
            }
        }
        const Vec2& ap = _anchorPointInPoints;
        // Shifts the origin back along the finished axes so that the anchor lands on the position.
        // At (200, 100) with scale 2 and an anchor of (50, 20) points, the origin goes to (100,
        // 60) and the anchor sits at (200, 100).
        if (!ap.isZero()) {
            t.m[12] += t.m[0] * -ap.x + t.m[4] * -ap.y;
            t.m[13] += t.m[1] * -ap.x + t.m[5] * -ap.y;
            t.m[14] += t.m[2] * -ap.x + t.m[6] * -ap.y;
        }
        _transform = t;
        _transformDirty = false;
        // Element 0 is the matrix the caller gave and element 1 the finished product, so a rebuild
        // of the local part has to renew element 1.
        if (_additionalTransform) _additionalTransform[1] = _transform * _additionalTransform[0];
    }
    return _additionalTransform ? _additionalTransform[1] : _transform;
}

Mat4 Node::getNodeToParentTransform(Node* ancestor) const {
    Mat4 t = getNodeToParentTransform();
    // Multiplies parents on from the left and stops before the ancestor, so the result is in the
    // ancestor's space. Null, or a node that is not an ancestor, takes the walk to the root and
    // gives world space.
    for (Node* p = _parent; p && p != ancestor; p = p->getParent()) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getNodeToParentAffineTransform() const { return mat4ToAffine(getNodeToParentTransform()); }

AffineTransform Node::getNodeToParentAffineTransform(Node* ancestor) const {
    return mat4ToAffine(getNodeToParentTransform(ancestor));
}

// Puts a finished matrix in place without touching position, rotation or scale, so their getters
// do not reflect it. It lasts until the transform is marked dirty again, when it is rebuilt from
// those fields.
void Node::setNodeToParentTransform(const Mat4& transform) {
    _transform = transform;
    _transformDirty = false;
    _inverseDirty = true;
    _transformUpdated = true;
    if (_additionalTransform) _additionalTransform[1] = _transform * _additionalTransform[0];
}

AffineTransform Node::getNodeToWorldAffineTransform() const { return getNodeToParentAffineTransform(nullptr); }

Mat4 Node::getNodeToWorldTransform() const { return getNodeToParentTransform(nullptr); }

AffineTransform Node::getParentToNodeAffineTransform() const { return mat4ToAffine(getParentToNodeTransform()); }

const Mat4& Node::getParentToNodeTransform() const {
    // Asked for before the dirty test, since it brings the local transform up to date first. The
    // inverse is allocated at first use, and nodes that never need one do not carry it.
    const Mat4& local = getNodeToParentTransform();
    if (_inverseDirty || !_inverse) {
        if (!_inverse) _inverse = std::make_unique<Mat4>();
        *_inverse = local.getInversed();
        _inverseDirty = false;
    }
    return *_inverse;
}

AffineTransform Node::getWorldToNodeAffineTransform() const { return mat4ToAffine(getWorldToNodeTransform()); }

// Walks up the parents and inverts the product on every call; to convert many points, fetch the
// matrix once.
Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }

// Copies the matrix, so the caller's may go away afterwards. It multiplies from the right: a point
// goes through it first and then through the node's own transform. Null removes it.
void Node::setAdditionalTransform(const Mat4* additional) {
    if (!additional) {
        _additionalTransform.reset();
    } else {
        if (!_additionalTransform) _additionalTransform.reset(new Mat4[2]);
        _additionalTransform[0] = *additional;
        // _transform may be out of date here. That does no harm, because getNodeToParentTransform
        // renews this product whenever it rebuilds the local part.
        _additionalTransform[1] = _transform * *additional;
    }
    // The local part is kept; only what is built on it changes.
    _inverseDirty = true;
    _transformUpdated = true;
}

void Node::setAdditionalTransform(const AffineTransform& additional) {
    Mat4 m;
    m.m[0] = additional.a;
    m.m[1] = additional.b;
    m.m[4] = additional.c;
    m.m[5] = additional.d;
    m.m[12] = additional.tx;
    m.m[13] = additional.ty;
    setAdditionalTransform(&m);
}

// The point is taken at z 0 and the z of the result is dropped. For an unrotated, unscaled node
// without a parent, at (100, 50) with a zero anchor, the world point (120, 60) becomes (20, 10).
Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    Vec3 p = getWorldToNodeTransform().transformPoint(Vec3(worldPoint.x, worldPoint.y, 0.0f));
    return Vec2(p.x, p.y);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    Vec3 p = getNodeToWorldTransform().transformPoint(Vec3(nodePoint.x, nodePoint.y, 0.0f));
    return Vec2(p.x, p.y);
}

// Measures from the anchor instead of the origin: with an anchor of (50, 20) points, the
// node-space point (60, 30) becomes (10, 10).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    // The offset is added before the conversion, while the point is still in the node's own units.
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

// ---- colour and opacity ----

void Node::setOpacity(uint8_t opacity) {
    _displayedOpacity = _realOpacity = opacity;
    updateCascadeOpacity();
}

// Keeps the node's own opacity apart from the one it shows, so a parent that fades out and back
// brings its children back unchanged. The product is an int and the division rounds down: 128
// under a parent at 128 shows 64.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = parentOpacity == 255 ? _realOpacity : static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacityEnabled) cascadeDisplayedOpacity();
}

void Node::cascadeDisplayedOpacity() {
    for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::updateCascadeOpacity() {
    // Called on every fade step: the parent's fields are read directly.
    uint8_t parentOpacity = 255;
    // A parent that does not cascade counts as fully opaque, as does having no parent.
    if (_parent && _parent->_cascadeOpacityEnabled) parentOpacity = _parent->_displayedOpacity;
    updateDisplayedOpacity(parentOpacity);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    if (enabled)
        updateCascadeOpacity();
    else
        disableCascadeOpacity();
}

void Node::disableCascadeOpacity() {
    _displayedOpacity = _realOpacity;
    // 255 is the neutral value: it gives the children back their own opacity, and those that
    // cascade pass the change on.
    for (Node* child : _children) child->updateDisplayedOpacity(255);
}

void Node::setColor(const Color3B& color) {
    _displayedColor = _realColor = color;
    updateCascadeColor();
}

// Multiplies channel by channel, rounding down: 200 under a parent's 100 shows 78. White leaves
// the colour as it is, which is why it stands for a missing or non-cascading parent.
void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = Color3B(static_cast<GLubyte>(_realColor.r * parentColor.r / 255),
                              static_cast<GLubyte>(_realColor.g * parentColor.g / 255),
                              static_cast<GLubyte>(_realColor.b * parentColor.b / 255));
    if (_cascadeColorEnabled)
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

void Node::updateCascadeColor() {
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    if (enabled)
        updateCascadeColor();
    else
        disableCascadeColor();
}

void Node::disableCascadeColor() {
    _displayedColor = _realColor;
    for (Node* child : _children) child->updateDisplayedColor(Color3B::WHITE);
}

// With applyChildren the mask goes to the whole subtree as it stands now; a child added later
// keeps its own.
void Node::setCameraMask(unsigned short mask, bool applyChildren) {
    _cameraMask = mask;
    if (applyChildren)
        for (Node* child : _children) child->setCameraMask(mask, true);
}

void Node::setUserObject(Ref* object) { assignRetained(_userObject, object); }

void Node::setGLProgram(GLProgram* program) { assignRetained(_glProgram, program); }

void Node::setGLProgramState(GLProgramState* state) { assignRetained(_glProgramState, state); }

void Node::setPhysicsBody(PhysicsBody* body) { assignRetained(_physicsBody, body); }

// ---- drawing ----

void Node::draw(Renderer*, const Mat4&, uint32_t) {}

// Outside a frame (a script drawing into a render texture): the director's renderer and matrix.
void Node::draw() {
    Director* director = Director::getInstance();
    draw(director->getRenderer(), director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), 0);
}

// One shared bit is enough: a camera with flag 2 draws a node with mask 3, but not one with mask
// 1. When no camera is visiting, the mask is not consulted.
bool Node::isVisitableByVisitingCamera() const {
    const Camera* camera = Camera::getVisitingCamera();
    return !camera || (static_cast<unsigned short>(camera->getCameraFlag()) & _cameraMask) != 0;
}

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    // Runs before the flags are gathered, because a new position marks the transform dirty and
    // that has to be seen in this same visit. A change in the parent's size is reason enough to
    // work it out again.
    if (_usingNormalizedPosition && (_normalizedPositionDirty || (parentFlags & FLAGS_CONTENT_SIZE_DIRTY))) {
        _normalizedPositionDirty = true;
        applyNormalizedPosition();
    }
    uint32_t flags = parentFlags;
    if (_transformUpdated) flags |= FLAGS_TRANSFORM_DIRTY;
    if (_contentSizeDirty) flags |= FLAGS_CONTENT_SIZE_DIRTY;
    // Rebuilt when this node or something above it changed; otherwise the matrix of the last visit
    // still holds.
    if (flags & FLAGS_DIRTY_MASK) _modelViewTransform = parentTransform * getNodeToParentTransform();
    // Cleared only after they were read into the flags. The children learn of the change from the
    // returned flags, so clearing them earlier would lose it.
    _transformUpdated = false;
    _contentSizeDirty = false;
    return flags;
}

// A hidden node is skipped together with its subtree. One that the visiting camera's mask leaves
// out only skips its own draw, and its children are still visited.
void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    const bool visible = isVisitableByVisitingCamera();
    if (_reorderChildDirty) sortAllChildren();
    // By index, each child held while it is visited: a draw may change the children.
    size_t i = 0;
    // Relies on the list being sorted: it stops at the first child at z 0 or above, and the second
    // loop goes on from the same index. With z -1, 0 and 2 the order is -1, this node, 0, 2.
    for (; i < _children.size(); ++i) {
        Node* child = _children.at(i);
        if (child->_localZOrder >= 0) break;
        child->retain();
        child->visit(renderer, _modelViewTransform, flags);
        child->release();
    }
    if (visible) draw(renderer, _modelViewTransform, flags);
    for (; i < _children.size(); ++i) {
        Node* child = _children.at(i);
        child->retain();
        child->visit(renderer, _modelViewTransform, flags);
        child->release();
    }
}

void Node::visit() {
    Director* director = Director::getInstance();
    // The director's matrix may differ from the one used last time, so the flag makes the node and
    // its subtree rebuild their model-view matrices.
    visit(director->getRenderer(), director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW),
          FLAGS_TRANSFORM_DIRTY);
}

// ---- life cycle ----

const std::function<void()>& Node::callback(std::function<void()> LifeCallbacks::*which) const {
    static const std::function<void()> none;
    return _callbacks ? (*_callbacks).*which : none;
}

void Node::onEnter() {
    if (_callbacks) runCallback(_callbacks->onEnter);
    // When the script takes the event, the rest does not run: the node is not marked running and
    // its children are not entered, unless the handler calls back into the native method.
    if (sendNodeEventToScript(this, kNodeOnEnter)) return;
    if (!_running) ++s_attachedNodeCount;
    // Set before the children are entered. A child added during that loop is then entered by
    // addChildHelper and is not in the copy the loop walks, so it is entered once.
    _running = true;
    for (Node* child : Vector<Node*>(_children)) child->onEnter();
    if (_componentContainer) _componentContainer->onEnter();
    // Starts the actions, schedules and listeners that were added while the node was not running
    // and so were held paused.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    if (_callbacks) runCallback(_callbacks->onEnterTransitionDidFinish);
    if (sendNodeEventToScript(this, kNodeOnEnterTransitionDidFinish)) return;
    for (Node* child : Vector<Node*>(_children)) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    if (_callbacks) runCallback(_callbacks->onExitTransitionDidStart);
    if (sendNodeEventToScript(this, kNodeOnExitTransitionDidStart)) return;
    for (Node* child : Vector<Node*>(_children)) child->onExitTransitionDidStart();
}

void Node::onExit() {
    if (_callbacks) runCallback(_callbacks->onExit);
    if (sendNodeEventToScript(this, kNodeOnExit)) return;
    pause();
    if (_running) --s_attachedNodeCount;
    // Cleared before the children exit. A child removed during the loop gets no exit call from
    // detachChild, but the copy still holds it and the loop gives it one.
    _running = false;
    if (_componentContainer) _componentContainer->onExit();
    for (Node* child : Vector<Node*>(_children)) child->onExit();
}

// Drops the actions and schedules of this node and, through the children, of the subtree. Event
// listeners are not removed here; the destructor does that.
void Node::cleanup() {
    if (sendNodeEventToScript(this, kNodeOnCleanup)) return;
    stopAllActions();
    _scheduler->unscheduleAllForTarget(this);
    for (Node* child : Vector<Node*>(_children)) child->cleanup();
}

// ---- schedules ----

void Node::setScheduler(Scheduler* scheduler) {
    if (!scheduler || scheduler == _scheduler) return;
    // Schedules made on the old scheduler are dropped, not moved, and have to be made again on the
    // new one.
    _scheduler->unscheduleAllForTarget(this);
    scheduler->retain();
    _scheduler->release();
    _scheduler = scheduler;
}

bool Node::isScheduled(const std::string& key) const { return _scheduler->isScheduled(key, this); }

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // Calls the virtual update, so a subclass gets its own version. The last argument starts the
    // schedule paused while the node is not running, and resume in onEnter sets it going; the
    // other schedule methods do the same.
    _scheduler->scheduleUpdate([this](float dt) { update(dt); }, this, priority, !_running);
}

void Node::unscheduleUpdate() { _scheduler->unscheduleUpdate(this); }

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    _scheduler->schedule(callback, this, interval, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // A repeat of 0 means one call, so the interval plays no part.
    _scheduler->schedule(callback, this, 0.0f, 0, delay, !_running, key);
}

void Node::unschedule(const std::string& key) { _scheduler->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { _scheduler->unscheduleAllForTarget(this); }

// Affects this node alone. In a tree that exits, the descendants are paused by their own onExit.
void Node::pause() {
    _scheduler->pauseTarget(this);
    if (_actionManager) _actionManager->pauseTarget(this);
    if (_eventDispatcher) _eventDispatcher->pauseEventListenersForTarget(this, false);
}

void Node::resume() {
    _scheduler->resumeTarget(this);
    if (_actionManager) _actionManager->resumeTarget(this);
    if (_eventDispatcher) _eventDispatcher->resumeEventListenersForTarget(this, false);
}

// ---- actions ----

void Node::setActionManager(ActionManager* actionManager) {
    if (!actionManager || actionManager == _actionManager) return;
    // The old manager would go on running these actions on the node; they are stopped, not carried
    // over.
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
    assignRetained(_actionManager, actionManager);
}

// On a node that is not running the action is added paused and starts in onEnter. Null comes back
// for a null action, and also when there is no action manager and nothing was started.
Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: the action is null");
        return nullptr;
    }
    if (!_actionManager) return nullptr;
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (_actionManager) _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (_actionManager) _actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (_actionManager) _actionManager->removeAllActionsByTag(tag, this);
}

void Node::stopActionsByFlags(unsigned int flags) {
    // Zero selects no flag, so the call is not passed on.
    if (_actionManager && flags > 0) _actionManager->removeActionsByFlags(flags, this);
}

Action* Node::getActionByTag(int tag) { return _actionManager ? _actionManager->getActionByTag(tag, this) : nullptr; }

ssize_t Node::getNumberOfRunningActions() const {
    return _actionManager ? _actionManager->getNumberOfRunningActionsInTarget(this) : 0;
}

ssize_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return _actionManager ? _actionManager->getNumberOfRunningActionsInTargetByTag(this, tag) : 0;
}

// ---- events ----

void Node::setEventDispatcher(EventDispatcher* dispatcher) {
    if (!dispatcher || dispatcher == _eventDispatcher) return;
    // Listeners registered through the old dispatcher are removed, not moved, and must be added
    // again on the new one.
    if (_eventDispatcher) _eventDispatcher->removeEventListenersForTarget(this, false);
    assignRetained(_eventDispatcher, dispatcher);
}

// ---- components ----

void Node::update(float delta) {
    if (_componentContainer && !_componentContainer->isEmpty()) _componentContainer->visit(delta);
}

// The container is made with the first component. A node that already has a frame update keeps it,
// and its priority, since scheduling happens only when none is found.
bool Node::addComponent(Component* component) {
    if (!_componentContainer) _componentContainer = new ComponentContainer(this);
    // Components receive the node's frame updates.
    if (!isScheduled(Scheduler::kUpdateKey)) scheduleUpdate();
    return _componentContainer->add(component);
}

Component* Node::getComponent(const std::string& name) {
    return _componentContainer ? _componentContainer->get(name) : nullptr;
}

// False both when there is no container yet and when the container does not remove anything.
bool Node::removeComponent(const std::string& name) { return _componentContainer && _componentContainer->remove(name); }

bool Node::removeComponent(Component* component) {
    return _componentContainer && _componentContainer->remove(component);
}

void Node::removeAllComponents() {
    if (_componentContainer) _componentContainer->removeAll();
}

// ---- touches ----

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const {
    if (!touch) {
        log("Node::convertTouchToNodeSpace: the touch is null");
        return Vec2();
    }
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const {
    if (!touch) {
        log("Node::convertTouchToNodeSpaceAR: the touch is null");
        return Vec2();
    }
    return convertToNodeSpaceAR(touch->getLocation());
}

}  // namespace engine
