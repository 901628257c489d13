/*
 * Positions each child from the node's summed position, the child's ratio and its offset. addChild
 * records the ratio and offset beside the child, visit applies them again whenever the summed
 * position has changed, and the remove methods drop the record with the child. The records hold
 * plain pointers, so none may outlast the child's place among the children.
 */
#include "2d/ParallaxNode.h"

#include <algorithm>

#include "2d/ActionCreate.h"
#include "base/Log.h"

namespace engine {

ParallaxNode* ParallaxNode::create() { ENGINE_CREATE_WITH(ParallaxNode, init()) }

void ParallaxNode::addChild(Node*, int, int) { log("ParallaxNode::addChild: use the form with a ratio and an offset"); }

void ParallaxNode::addChild(Node*, int, const std::string&) {
    log("ParallaxNode::addChild: use the form with a ratio and an offset");
}

void ParallaxNode::addChild(Node* child, int z, const Vec2& ratio, const Vec2& offset) {
    if (!child) {
        log("ParallaxNode::addChild: the child is null");
        return;
    }
    if (child->getParent()) {
        log("ParallaxNode::addChild: the child already has a parent");
        return;
    }
    _parallaxArray.push_back({ratio, offset, child});
    Vec2 pos = absolutePosition();
    child->setPosition(pos.x * ratio.x + offset.x, pos.y * ratio.y + offset.y);
    Node::addChild(child, z, child->getTag());
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    // The record goes before the child, because Node::removeChild may give up the last reference
    // to it.
    _parallaxArray.erase(std::remove_if(_parallaxArray.begin(), _parallaxArray.end(),
                                        [child](const PointObject& p) { return p.child == child; }),
                         _parallaxArray.end());
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    _parallaxArray.clear();
    Node::removeAllChildrenWithCleanup(cleanup);
}

void ParallaxNode::setParallaxArray(std::vector<PointObject>* parallaxArray) {
    if (!parallaxArray) {
        log("ParallaxNode::setParallaxArray: the array is null");
        return;
    }
    // Only records of actual children are kept.
    std::vector<PointObject> kept;
    for (const PointObject& p : *parallaxArray)
        if (p.child && p.child->getParent() == this) kept.push_back(p);
    _parallaxArray = std::move(kept);
}

// Adds up the positions of this node and its ancestors, leaving out scale and rotation: (10, 0)
// under a parent at (100, 50) gives (110, 50).
Vec2 ParallaxNode::absolutePosition() const {
    Vec2 ret = _position;
    for (const Node* cn = this; cn->getParent(); cn = cn->getParent()) ret = ret + cn->getParent()->getPosition();
    return ret;
}

void ParallaxNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    Vec2 pos = absolutePosition();
    if (pos != _lastPosition) {
        // Taking pos away cancels the movement the child inherits. With pos.x 100, ratio 0.5 and
        // offset 10, x becomes -100 + 50 + 10 = -40, which shows at 100 - 40 = 60.
        for (const PointObject& p : _parallaxArray)
            p.child->setPosition(-pos.x + pos.x * p.ratio.x + p.offset.x, -pos.y + pos.y * p.ratio.y + p.offset.y);
        _lastPosition = pos;
    }
    Node::visit(renderer, parentTransform, parentFlags);
}

}  // namespace engine
