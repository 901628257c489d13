#pragma once
#include <vector>

#include "2d/Node.h"

namespace engine {

// Moves each child by a ratio of its own position: children further away move slower.
class ParallaxNode : public Node {
public:
    // One child's ratio and offset.
    struct PointObject {
        Vec2 ratio;
        Vec2 offset;
        Node* child;  // held by the node's children
    };

    static ParallaxNode* create();
    ParallaxNode() = default;
    ~ParallaxNode() override = default;

    using Node::addChild;
    void addChild(Node* child, int z, const Vec2& parallaxRatio, const Vec2& positionOffset);
    // Children need a ratio and an offset: the plain forms are refused.
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void setParallaxArray(std::vector<PointObject>* parallaxArray);
    std::vector<PointObject>* getParallaxArray() { return &_parallaxArray; }
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    Vec2 absolutePosition() const;

    Vec2 _lastPosition = Vec2(-100, -100);
    std::vector<PointObject> _parallaxArray;
};

}  // namespace engine
