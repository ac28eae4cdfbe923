/** @file Sprite.cpp */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Vertex.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/stage/Stage.h"

namespace engine {
namespace {
// Builds sprites from image files, textures or sprite frames, and turns each one into a single
// textured quad when drawn. The factories funnel into initWithTexture or setSpriteFrame, which
// fill the texture, source rectangle and content size that draw later reads. A plain rectangle and
// a sprite frame are two modes told apart by m_fromFrame: the last of setTextureRect and
// setSpriteFrame to be called decides which applies. Sprites come back autoreleased, so a caller
// that keeps one must retain it or add it to a parent.
Sprite* finish(Sprite* sprite, bool ok) {
    if (!ok) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// A null texture gives an empty rectangle, so createWithTexture can pass its argument through here
// before the overload it calls tests for null.
Rect wholeTexture(const Texture2D* texture) {
    return texture ? Rect(Vec2::zero(), texture->getContentSize()) : Rect();
}
}  // namespace

// No init step runs here, so the anchor point stays as Node sets it, unlike in the other
// factories, which centre it.
Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& filename) {
    Texture2D* texture = Stage::sharedInstance().getTextureCache().addImage(filename);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = Stage::sharedInstance().getTextureCache().addImage(filename);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createWithTexture(texture, wholeTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return nullptr;
    auto* sprite = new Sprite();
    return finish(sprite, sprite->initWithTexture(texture, rect));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto* sprite = new Sprite();
    // This path bypasses initWithTexture, so the anchor has to be centred here as well.
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setSpriteFrame(frame);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(Stage::sharedInstance().getSpriteFrameCache().getSpriteFrameByName(name));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTexture(texture);
    // Comes after setTexture, which may select the whole texture on its own; the caller's
    // rectangle must be the one that stays.
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    // Read before the assignment below, which would hide whether a texture was already set.
    const bool first = !m_texture;
    m_texture = texture;
    if (!m_blendSetByUser && texture) {
        m_blend = texture->hasPremultipliedAlpha() ? BlendFunc::alphaPremultiplied()
                                                   : BlendFunc::alphaNonPremultiplied();
    }
    // Only a sprite that had no texture and still has an empty rectangle takes the whole picture;
    // a rectangle chosen earlier survives a change of texture.
    if (first && texture && m_textureRect.size == Size::zero()) setTextureRect(wholeTexture(texture));
}

void Sprite::setTextureRect(const Rect& rect) {
    m_textureRect = rect;
    m_rectRotated = false;
    // Returns draw to the content size and a zero offset, so the quad values left by an earlier
    // frame no longer count.
    m_fromFrame = false;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Must come first: for a first texture it can call setTextureRect, which clears the frame
    // flags and sets another content size. The lines below then overwrite all of that.
    setTexture(frame->getTexture());
    m_textureRect = frame->getRect();
    m_rectRotated = frame->isRotated();
    m_fromFrame = true;
    m_quadOffset = frame->getOffset();
    m_quadSize = frame->getRect().size;
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(Stage::sharedInstance().getSpriteFrameCache().getSpriteFrameByName(name));
}

void Sprite::setBlendFunc(const BlendFunc& blend) {
    m_blend = blend;
    m_blendSetByUser = true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    const Texture2D* texture = m_texture.get();
    if (!texture || texture->getPixelsWide() == 0 || m_contentSize.width <= 0.0f ||
        m_contentSize.height <= 0.0f) {
        return;
    }
    // Rectangles are in the picture's points; a picture kept at fewer pixels still spans them all.
    const float texW = texture->getContentSize().width;
    const float texH = texture->getContentSize().height;
    // Fractions of the picture (fx from the left, fy from the top) for the four corners.
    float fxs[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    // Corners run bottom-left, bottom-right, top-left, top-right. Node y grows upwards while fy
    // grows downwards, so the bottom corners have fy 1.
    float fys[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    if (m_flippedX)
        for (float& fx : fxs) fx = 1.0f - fx;
    if (m_flippedY)
        for (float& fy : fys) fy = 1.0f - fy;
    float us[4], vs[4];
    const Rect& r = m_textureRect;
    for (int i = 0; i < 4; ++i) {
        // Texture row 0 is the picture's top row. A turned frame lies on the page turned 90°
        // counter-clockwise: its top edge runs up the left side of the packed rectangle.
        if (m_rectRotated) {
            // For a 30 by 50 picture packed at (10, 20), the top-left corner (fx 0, fy 0) reads
            // page point (10, 50) and the top-right (fx 1, fy 0) reads (10, 20).
            us[i] = (r.getMinX() + fys[i] * r.size.height) / texW;
            vs[i] = (r.getMinY() + (1.0f - fxs[i]) * r.size.width) / texH;
        } else {
            us[i] = (r.getMinX() + fxs[i] * r.size.width) / texW;
            vs[i] = (r.getMinY() + fys[i] * r.size.height) / texH;
        }
    }

    const uint8_t alpha = m_displayedOpacity;
    Color4B color(m_displayedColor, alpha);
    if (texture->hasPremultipliedAlpha()) {
        // Premultiplied texels need a tint scaled by the same opacity. Red 200 at alpha 128
        // becomes 200 * 128 / 255 = 100; the product is computed as int, so it does not overflow a
        // byte.
        color.r = static_cast<uint8_t>(color.r * alpha / 255);
        color.g = static_cast<uint8_t>(color.g * alpha / 255);
        color.b = static_cast<uint8_t>(color.b * alpha / 255);
    }
    // A frame's trimmed picture sits at its place in the untrimmed box; otherwise it fills the box.
    const Vec2 offset = m_fromFrame ? m_quadOffset : Vec2::zero();
    const Size size = m_fromFrame ? m_quadSize : m_contentSize;
    const float x0 = offset.x, y0 = offset.y;
    const float x1 = x0 + size.width, y1 = y0 + size.height;
    // The order must match that of fxs and fys, since corner i is paired with us[i] and vs[i].
    const Vec2 corners[4] = {transform.apply({x0, y0}), transform.apply({x1, y0}), transform.apply({x0, y1}),
                             transform.apply({x1, y1})};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = Vertex{corners[i].x, corners[i].y, color, us[i], vs[i]};
    renderer.addQuad(texture, m_blend, quad);
}

}  // namespace engine
