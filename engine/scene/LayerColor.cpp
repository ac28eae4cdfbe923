/** @file LayerColor.cpp */
#include "engine/scene/LayerColor.h"

#include "engine/render/Renderer.h"
#include "engine/render/Vertex.h"
#include "engine/stage/Stage.h"

namespace engine {

// Fills the node's content rectangle with one untextured quad. The create overloads all end in the
// one that takes a size, which stores the given colour as the node's own colour and opacity.
// Drawing reads the displayed values and the blend function afresh each time, so a change to any
// of them needs no further call.
LayerColor* LayerColor::create() {
    return create(Color4B(0, 0, 0, 0));
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size size = Stage::sharedInstance().getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    layer->initWithColor(color, Size(width, height));
    layer->autorelease();
    return layer;
}

void LayerColor::initWithColor(const Color4B& color, const Size& size) {
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(size);
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    if (m_contentSize.width <= 0.0f || m_contentSize.height <= 0.0f) return;
    const uint8_t alpha = m_displayedOpacity;
    Color4B color(m_displayedColor, alpha);
    // This blend function expects colour already multiplied by alpha: red 200 at alpha 128 goes
    // out as 100. Under any other blend function the colour is passed on unscaled, so switching
    // the function also changes what the vertices carry.
    if (m_blend == BlendFunc::alphaPremultiplied()) {
        color.r = static_cast<uint8_t>(color.r * alpha / 255);
        color.g = static_cast<uint8_t>(color.g * alpha / 255);
        color.b = static_cast<uint8_t>(color.b * alpha / 255);
    }
    const float w = m_contentSize.width;
    const float h = m_contentSize.height;
    const Vec2 corners[4] = {transform.apply({0.0f, 0.0f}), transform.apply({w, 0.0f}),
                             transform.apply({0.0f, h}), transform.apply({w, h})};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = Vertex{corners[i].x, corners[i].y, color, 0.0f, 0.0f};
    renderer.addQuad(nullptr, m_blend, quad);
}

}  // namespace engine
