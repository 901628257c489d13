/*
 * Keeps a stencil node in step with the clipping node that owns it. The stencil is not handled as
 * a child here, so enter, exit and camera mask calls are passed on to it by hand. setStencil makes
 * up for calls a stencil has missed when it is swapped while the node runs.
 */
#include "2d/ClippingNode.h"

#include "2d/ActionCreate.h"

namespace engine {

ClippingNode* ClippingNode::create() { ENGINE_CREATE_WITH(ClippingNode, init()) }

ClippingNode* ClippingNode::create(Node* stencil) { ENGINE_CREATE_WITH(ClippingNode, init(stencil)) }

ClippingNode::~ClippingNode() {
    if (_stencil) {
        // A stencil that is still running gets its exit before the reference is dropped, so it
        // does not go away in the running state.
        if (_stencil->isRunning()) _stencil->onExit();
        _stencil->release();
    }
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    _alphaThreshold = 1.0f;
    _inverted = false;
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    // Setting the same stencil again must stop here: the code below releases the old one before it
    // retains the new one.
    if (stencil == _stencil) return;
    // The stencil follows the clipping node's life cycle.
    if (_stencil) {
        if (_stencil->isRunning()) {
            _stencil->onExitTransitionDidStart();
            _stencil->onExit();
        }
        _stencil->release();
    }
    _stencil = stencil;
    if (_stencil) {
        _stencil->retain();
        // A running node has had its own enter calls already, so a new stencil would wait for them
        // in vain.
        if (isRunning()) {
            _stencil->onEnter();
            _stencil->onEnterTransitionDidFinish();
        }
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    // The node enters before its stencil and exits after it, so the stencil runs only inside the
    // node's own running time.
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    if (_stencil) _stencil->setCameraMask(mask, applyChildren);
}

}  // namespace engine
