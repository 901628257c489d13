/*
 * Declares a node that keeps a second child list beside the one it has from Node, with its own set
 * of add, remove, reorder and sort calls. It overrides the calls that run through a tree, such as
 * visiting, entering, leaving, cleanup, colour, opacity and camera mask, since a node has to pass
 * these on to its children.
 */
#pragma once
#include "2d/Node.h"

namespace engine {

// A node with a second list of children that the ordinary child functions do not reach.
class ProtectedNode : public Node {
public:
    static ProtectedNode* create();
    ProtectedNode() = default;
    ~ProtectedNode() override;

    virtual void addProtectedChild(Node* child);
    virtual void addProtectedChild(Node* child, int localZOrder);
    virtual void addProtectedChild(Node* child, int localZOrder, int tag);
    virtual Node* getProtectedChildByTag(int tag);
    virtual void removeProtectedChild(Node* child, bool cleanup = true);
    virtual void removeProtectedChildByTag(int tag, bool cleanup = true);
    virtual void removeAllProtectedChildren();
    virtual void removeAllProtectedChildrenWithCleanup(bool cleanup);
    virtual void reorderProtectedChild(Node* child, int localZOrder);
    virtual void sortAllProtectedChildren();
    // Hands out the list itself, not a copy: it changes as protected children come and go, so copy
    // it before a loop that may add or remove them.
    const Vector<Node*>& getProtectedChildren() const { return _protectedChildren; }

    // Both kinds of children, merged in z order.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    void cleanup() override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void disableCascadeColor() override;
    void disableCascadeOpacity() override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;

protected:
    void detachProtected(size_t index, bool cleanup);

    Vector<Node*> _protectedChildren;
};

}  // namespace engine
