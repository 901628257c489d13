/*
 * Gives a node a second list of children, kept apart from the ordinary ones so that code walking
 * those does not meet them. Adding and reordering insert by z, and visiting relies on that order
 * to merge both lists into one drawing sequence. Entering, exiting, cleanup, colour, opacity and
 * camera mask are passed on to the protected children after the base class has done its own part.
 */
#include "2d/ProtectedNode.h"

#include <algorithm>

#include "2d/ActionCreate.h"
#include "base/Log.h"

namespace engine {

ProtectedNode* ProtectedNode::create() { ENGINE_CREATE_WITH(ProtectedNode, init()) }

ProtectedNode::~ProtectedNode() {
    // A child may outlive this node if something else retains it, so its link back is cut; one
    // that has since moved to another parent is left alone.
    for (Node* child : _protectedChildren)
        if (child->_parent == this) child->_parent = nullptr;
    _protectedChildren.clear();
}

void ProtectedNode::addProtectedChild(Node* child) {
    addProtectedChild(child, child ? child->getLocalZOrder() : 0, child ? child->getTag() : INVALID_TAG);
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder) {
    addProtectedChild(child, localZOrder, child ? child->getTag() : INVALID_TAG);
}

void ProtectedNode::addProtectedChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log("ProtectedNode::addProtectedChild: the child is null");
        return;
    }
    if (child == this) {
        log("ProtectedNode::addProtectedChild: a node cannot be its own child");
        return;
    }
    // This also stops the same child from being added twice.
    if (child->getParent()) {
        log("ProtectedNode::addProtectedChild: the child already has a parent");
        return;
    }
    // A cycle would make visiting recurse without end. The walk starts at the parent, as the node
    // itself was ruled out above.
    for (Node* p = _parent; p; p = p->getParent()) {
        if (p == child) {
            log("ProtectedNode::addProtectedChild: the child is an ancestor of this node");
            return;
        }
    }
    child->_setLocalZOrder(zOrder);
    child->setTag(tag);
    // Goes after children of equal z, so later arrivals draw on top: into z values 0, 0, 2 a new 0
    // lands at index 2.
    size_t i = 0;
    while (i < _protectedChildren.size() && _protectedChildren.at(i)->getLocalZOrder() <= zOrder) ++i;
    _protectedChildren.insert(i, child);
    child->relinkParent(this, false);
    child->updateOrderOfArrival();
    // The callbacks come once the child is in the list and linked, so they can reach their parent.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    if (_cascadeColorEnabled) child->updateDisplayedColor(_displayedColor);
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(_displayedOpacity);
}

Node* ProtectedNode::getProtectedChildByTag(int tag) {
    for (Node* child : _protectedChildren)
        if (child->getTag() == tag) return child;
    return nullptr;
}

// The index must be valid. Exit callbacks and cleanup run while the child is still linked and
// listed; erasing comes last because the list may hold the final reference.
void ProtectedNode::detachProtected(size_t index, bool cleanup) {
    Node* child = _protectedChildren.at(index);
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    if (child->_parent == this) child->relinkParent(nullptr, false);
    _protectedChildren.erase(index);
}

// A null or a node that is not in the list is ignored without a log line, unlike an unknown tag in
// removeProtectedChildByTag.
void ProtectedNode::removeProtectedChild(Node* child, bool cleanup) {
    if (!child) return;
    ssize_t index = _protectedChildren.getIndex(child);
    if (index >= 0) detachProtected(static_cast<size_t>(index), cleanup);
}

void ProtectedNode::removeProtectedChildByTag(int tag, bool cleanup) {
    Node* child = getProtectedChildByTag(tag);
    if (!child)
        log("ProtectedNode::removeProtectedChildByTag: child with tag %d not found", tag);
    else
        removeProtectedChild(child, cleanup);
}

void ProtectedNode::removeAllProtectedChildren() { removeAllProtectedChildrenWithCleanup(true); }

// Works from the end, and tests the list afresh each time, so a child added by an exit callback is
// removed as well.
void ProtectedNode::removeAllProtectedChildrenWithCleanup(bool cleanup) {
    while (!_protectedChildren.empty()) detachProtected(_protectedChildren.size() - 1, cleanup);
}

void ProtectedNode::reorderProtectedChild(Node* child, int localZOrder) {
    if (!child) return;
    ssize_t index = _protectedChildren.getIndex(child);
    if (index < 0) {
        log("ProtectedNode::reorderProtectedChild: not a protected child");
        return;
    }
    // Keeps the child alive between the erase and the insert, when the list no longer holds it.
    child->retain();
    _protectedChildren.erase(static_cast<size_t>(index));
    child->_setLocalZOrder(localZOrder);
    size_t i = 0;
    while (i < _protectedChildren.size() && _protectedChildren.at(i)->getLocalZOrder() <= localZOrder) ++i;
    _protectedChildren.insert(i, child);
    child->release();
}

// Stable, so children of equal z keep their relative places.
void ProtectedNode::sortAllProtectedChildren() {
    std::stable_sort(_protectedChildren.begin(), _protectedChildren.end(),
                     [](Node* a, Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
}

void ProtectedNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    // Decides only this node's own drawing; the children are visited regardless and judge the
    // camera for themselves.
    const bool visible = isVisitableByVisitingCamera();
    if (_reorderChildDirty) sortAllChildren();
    // Both lists are in z order (ties by arrival): merged, so the two kinds of children interleave
    // by z, those below zero before the node's own drawing.
    auto before = [](const Node* a, const Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder() ||
               (a->getLocalZOrder() == b->getLocalZOrder() && a->getOrderOfArrival() < b->getOrderOfArrival());
    };
    size_t i = 0, j = 0;
    bool drawn = false;
    // Each pass takes the earlier head of the two lists. With ordinary children at z -1 and 2 and
    // a protected one at 0, the order is -1, this node, 0, 2.
    while (true) {
        Node* a = i < _children.size() ? _children.at(i) : nullptr;
        Node* b = j < _protectedChildren.size() ? _protectedChildren.at(j) : nullptr;
        Node* next = (a && (!b || !before(b, a))) ? a : b;
        // The node draws itself once, before the first child at z 0 or above, or at the end when
        // there is none.
        if (!drawn && (!next || next->getLocalZOrder() >= 0)) {
            drawn = true;
            if (visible) draw(renderer, _modelViewTransform, flags);
            continue;  // the draw may have changed the lists
        }
        if (!next) break;
        if (next == a)
            ++i;
        else
            ++j;
        // The child's visit could remove it from its list, so it is held until the call returns.
        next->retain();
        next->visit(renderer, _modelViewTransform, flags);
        next->release();
    }
}

void ProtectedNode::onEnter() {
    Node::onEnter();
    // Iterates over a copy, because a callback may add or remove protected children and so
    // invalidate the iterators. The other lifecycle methods do the same.
    for (Node* child : Vector<Node*>(_protectedChildren)) child->onEnter();
}

void ProtectedNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    for (Node* child : Vector<Node*>(_protectedChildren)) child->onEnterTransitionDidFinish();
}

void ProtectedNode::onExitTransitionDidStart() {
    Node::onExitTransitionDidStart();
    for (Node* child : Vector<Node*>(_protectedChildren)) child->onExitTransitionDidStart();
}

void ProtectedNode::onExit() {
    Node::onExit();
    for (Node* child : Vector<Node*>(_protectedChildren)) child->onExit();
}

void ProtectedNode::cleanup() {
    Node::cleanup();
    for (Node* child : Vector<Node*>(_protectedChildren)) child->cleanup();
}

// The base call comes first, so that the children receive this node's refreshed opacity.
void ProtectedNode::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    if (_cascadeOpacityEnabled)
        for (Node* child : _protectedChildren) child->updateDisplayedOpacity(_displayedOpacity);
}

void ProtectedNode::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    if (_cascadeColorEnabled)
        for (Node* child : _protectedChildren) child->updateDisplayedColor(_displayedColor);
}

void ProtectedNode::disableCascadeColor() {
    Node::disableCascadeColor();
    // White is the neutral parent colour: the children go back to showing their own.
    for (Node* child : _protectedChildren) child->updateDisplayedColor(Color3B::WHITE);
}

void ProtectedNode::disableCascadeOpacity() {
    Node::disableCascadeOpacity();
    // Full opacity from the parent leaves each child with just its own.
    for (Node* child : _protectedChildren) child->updateDisplayedOpacity(255);
}

// Without applyChildren the protected children keep their masks.
void ProtectedNode::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    if (applyChildren)
        for (Node* child : _protectedChildren) child->setCameraMask(mask, true);
}

}  // namespace engine
