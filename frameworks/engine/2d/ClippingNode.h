/*
 * Declares a node that pairs its children with a stencil node, an alpha threshold and an inversion
 * flag. The stencil may be null.
 */
#pragma once
#include "2d/Node.h"

namespace engine {

// Shows its children only where its stencil node is drawn (or only outside it when inverted).
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    // A null stencil is accepted and gives the same node as create().
    static ClippingNode* create(Node* stencil);

    ClippingNode() = default;
    ~ClippingNode() override;
    bool init() override;
    virtual bool init(Node* stencil);

    Node* getStencil() const { return _stencil; }
    // Takes a reference to the new stencil and gives up the one on the old; null just removes the
    // stencil.
    void setStencil(Node* stencil);
    // Looks at the children only; a stencil does not count as content.
    bool hasContent() const { return !_children.empty(); }
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float alphaThreshold) { _alphaThreshold = alphaThreshold; }
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    // Overridden so that the stencil gets the same mask as the node and is seen by the same
    // cameras.
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;

protected:
    Node* _stencil = nullptr;  // retained
    float _alphaThreshold = 1.0f;
    bool _inverted = false;
};

}  // namespace engine
