/** @file Sprite.cpp */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Vertex.h"
#include "engine/stage/Stage.h"

namespace engine {
namespace {
Sprite* finish(Sprite* sprite, bool ok) {
    if (!ok) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Rect wholeTexture(const Texture2D* texture) {
    return texture ? Rect(Vec2::zero(), texture->getContentSize()) : Rect();
}
}  // namespace

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& filename) {
    Texture2D* texture = Stage::instance().getTextureCache().addImage(filename);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = Stage::instance().getTextureCache().addImage(filename);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) { return createWithTexture(texture, wholeTexture(texture)); }

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return nullptr;
    auto* sprite = new Sprite();
    return finish(sprite, sprite->initWithTexture(texture, rect));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    const bool first = !m_texture;
    m_texture = texture;
    if (!m_blendSetByUser && texture) {
        m_blend = texture->hasPremultipliedAlpha() ? BlendFunc::alphaPremultiplied()
                                                   : BlendFunc::alphaNonPremultiplied();
    }
    if (first && texture && m_textureRect.size == Size::zero()) setTextureRect(wholeTexture(texture));
}

void Sprite::setTextureRect(const Rect& rect) {
    m_textureRect = rect;
    setContentSize(rect.size);
}

void Sprite::setBlendFunc(const BlendFunc& blend) {
    m_blend = blend;
    m_blendSetByUser = true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    const Texture2D* texture = m_texture.get();
    if (!texture || texture->getPixelsWide() == 0 || m_contentSize.width <= 0.0f || m_contentSize.height <= 0.0f) {
        return;
    }
    const float texW = static_cast<float>(texture->getPixelsWide());
    const float texH = static_cast<float>(texture->getPixelsHigh());
    float left = m_textureRect.getMinX() / texW;
    float right = m_textureRect.getMaxX() / texW;
    // Texture row 0 is the picture's top row, so the top edge of the node samples v = minY.
    float top = m_textureRect.getMinY() / texH;
    float bottom = m_textureRect.getMaxY() / texH;
    if (m_flippedX) std::swap(left, right);
    if (m_flippedY) std::swap(top, bottom);

    const uint8_t alpha = m_displayedOpacity;
    Color4B color(m_displayedColor, alpha);
    if (texture->hasPremultipliedAlpha()) {
        color.r = static_cast<uint8_t>(color.r * alpha / 255);
        color.g = static_cast<uint8_t>(color.g * alpha / 255);
        color.b = static_cast<uint8_t>(color.b * alpha / 255);
    }
    const float w = m_contentSize.width;
    const float h = m_contentSize.height;
    const Vec2 corners[4] = {transform.apply({0.0f, 0.0f}), transform.apply({w, 0.0f}), transform.apply({0.0f, h}),
                             transform.apply({w, h})};
    const float us[4] = {left, right, left, right};
    const float vs[4] = {bottom, bottom, top, top};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = Vertex{corners[i].x, corners[i].y, color, us[i], vs[i]};
    renderer.addQuad(texture, m_blend, quad);
}

}  // namespace engine
