/** @file ClippingNode.cpp */
#include "engine/scene/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

// Clips by drawing the stencil node first, between two renderer calls, and then this node's
// subtree before the clip is closed. The stencil is retained but is not a child, so entering,
// leaving, cleanup and drawing are passed on to it by hand. Without a stencil the node draws like
// a plain Node, even when inverted.
ClippingNode* ClippingNode::create() {
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == m_stencil.get()) return;
    // The stencil lives with this node: it runs (actions, timers) while this node runs.
    if (m_stencil && m_running) m_stencil->onExit();
    m_stencil = stencil;
    if (m_stencil && m_running) m_stencil->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (m_stencil) m_stencil->onEnter();
}

void ClippingNode::onExit() {
    if (m_stencil) m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    Node::cleanup();
    if (m_stencil) m_stencil->cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform, uint64_t& drawCounter) {
    if (!m_visible) return;
    if (!m_stencil) {
        Node::visit(renderer, parentTransform, drawCounter);
        return;
    }
    // The stencil needs this node's own transform applied here, while Node::visit below takes the
    // parent's and must not get it twice.
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    renderer.beginStencilClip(m_alphaThreshold, m_inverted);
    m_stencil->visit(renderer, transform, drawCounter);
    renderer.beginStencilContent();
    Node::visit(renderer, parentTransform, drawCounter);
    renderer.endStencilClip();
}

}  // namespace engine
