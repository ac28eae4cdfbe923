/** @file LayerColor.h A layer filled with one colour; opacity and colour come from the node's own. */
#pragma once

#include "engine/render/BlendFunc.h"
#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    static LayerColor* create();                      ///< transparent, window-sized
    static LayerColor* create(const Color4B& color);  ///< window-sized; autoreleased
    static LayerColor* create(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    LayerColor() = default;
    void initWithColor(const Color4B& color, const Size& size);

private:
    // Vertex colours are premultiplied, so render textures receive correct alpha.
    BlendFunc m_blend = BlendFunc::alphaPremultiplied();
};

}  // namespace engine
