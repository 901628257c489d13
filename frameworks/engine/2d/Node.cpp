#include "2d/Node.h"

#include "base/Director.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/ScriptEventData.h"
#include "base/ScriptSupport.h"

namespace engine {
namespace {

// True when a script handler took the event; a handler that calls back into the native method
// sets the in-script-call flag, which lets the native part run.
bool sendNodeEventToScript(Node* node, int action) {
    ScriptEngineProtocol* se = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!se) return false;
    if (se->isInScriptCall()) {
        se->setInScriptCall(false);
        return false;
    }
    BasicScriptData data(node, &action);
    ScriptEvent event(kNodeEvent, &data);
    return se->deliverEvent(&event) != 0;
}

}  // namespace

Node* Node::create() {
    Node* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

Node::Node() {
    _scheduler = Director::getInstance()->getScheduler();
    _scheduler->retain();
}

Node::~Node() {
    for (Node* child : _children) child->_parent = nullptr;
    _children.clear();
    if (_scheduler) {
        _scheduler->unscheduleAllForTarget(this);
        _scheduler->release();
    }
}

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0, child ? child->_tag : INVALID_TAG); }

void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->_tag : INVALID_TAG); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log("Node::addChild: the child is null");
        return;
    }
    if (child->_parent) {
        log("Node::addChild: the child already has a parent");
        return;
    }
    child->_tag = tag;
    insertChild(child, localZOrder);
    child->_parent = this;
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->_localZOrder = z;
    size_t i = 0;
    while (i < _children.size() && _children.at(i)->_localZOrder <= z) ++i;
    _children.insert(i, child);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    ssize_t index = _children.getIndex(child);
    if (index >= 0) detachChild(child, index, cleanup);
}

void Node::detachChild(Node* child, ssize_t index, bool doCleanup) {
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    child->_parent = nullptr;
    _children.erase(static_cast<size_t>(index));
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!_children.empty()) detachChild(_children.back(), static_cast<ssize_t>(_children.size() - 1), cleanup);
}

void Node::onEnter() {
    if (sendNodeEventToScript(this, kNodeOnEnter)) return;
    _running = true;
    for (Node* child : Vector<Node*>(_children)) child->onEnter();
    resume();
}

void Node::onEnterTransitionDidFinish() {
    if (sendNodeEventToScript(this, kNodeOnEnterTransitionDidFinish)) return;
    for (Node* child : Vector<Node*>(_children)) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    if (sendNodeEventToScript(this, kNodeOnExitTransitionDidStart)) return;
    for (Node* child : Vector<Node*>(_children)) child->onExitTransitionDidStart();
}

void Node::onExit() {
    if (sendNodeEventToScript(this, kNodeOnExit)) return;
    pause();
    _running = false;
    for (Node* child : Vector<Node*>(_children)) child->onExit();
}

void Node::cleanup() {
    if (sendNodeEventToScript(this, kNodeOnCleanup)) return;
    _scheduler->unscheduleAllForTarget(this);
    for (Node* child : Vector<Node*>(_children)) child->cleanup();
}

void Node::setScheduler(Scheduler* scheduler) {
    if (!scheduler || scheduler == _scheduler) return;
    _scheduler->unscheduleAllForTarget(this);
    scheduler->retain();
    _scheduler->release();
    _scheduler = scheduler;
}

void Node::pause() { _scheduler->pauseTarget(this); }

void Node::resume() { _scheduler->resumeTarget(this); }

}  // namespace engine
