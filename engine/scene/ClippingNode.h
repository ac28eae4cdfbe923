/** @file ClippingNode.h Draws its children only where its stencil node has drawn (or, inverted, only where
 * not).
 *
 * Main thread. The stencil node is drawn in this node's space into the stencil buffer only; it is
 * never seen. With an alpha threshold below 1, stencil fragments whose alpha is not above it
 * leave no stencil (a mask picture's transparent parts let nothing through); at 1 (the default)
 * the whole shape counts. Clipping nodes nest (up to 8 deep) and work inside a render texture
 * made with a depth/stencil buffer. The clipping node retains its stencil.
 */
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();               ///< no stencil yet: children draw unclipped
    static ClippingNode* create(Node* stencil);  ///< autoreleased

    void setStencil(Node* stencil);
    Node* getStencil() const { return m_stencil.get(); }
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
    float getAlphaThreshold() const { return m_alphaThreshold; }
    void setInverted(bool inverted) { m_inverted = inverted; }
    bool isInverted() const { return m_inverted; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint64_t& drawCounter) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    ClippingNode() = default;

private:
    RefPtr<Node> m_stencil;
    float m_alphaThreshold = 1.0f;
    bool m_inverted = false;
};

}  // namespace engine
