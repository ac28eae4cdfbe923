/** @file Scale9Sprite.cpp */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Vertex.h"
#include "engine/stage/Stage.h"

namespace engine {
namespace {
/// Splits a length into its three parts, shrinking both caps evenly when they do not fit.
void splitSpan(float total, float lowCap, float highCap, float out[4]) {
    const float caps = lowCap + highCap;
    // Both caps get the same factor, so their ratio survives: caps of 20 and 40 in a total of 30
    // give 0.5, and the cuts fall at 0, 10, 10 and 30, leaving no middle. The test for caps above
    // zero keeps the division defined.
    const float shrink = caps > total && caps > 0.0f ? total / caps : 1.0f;
    out[0] = 0.0f;
    out[1] = lowCap * shrink;
    out[2] = total - highCap * shrink;
    out[3] = total;
}
}  // namespace

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& capInsets) {
    Texture2D* texture = Stage::sharedInstance().getTextureCache().addImage(filename);
    return texture ? createWithTexture(texture, Rect::zero(), capInsets) : nullptr;
}

Scale9Sprite* Scale9Sprite::createWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets) {
    if (!texture) return nullptr;
    auto* sprite = new Scale9Sprite();
    sprite->initWithTexture(texture, rect, capInsets);
    sprite->autorelease();
    return sprite;
}

bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets) {
    m_texture = texture;
    // Only the size is tested, so a rectangle with an origin but no size also selects the whole
    // texture.
    m_rect = rect.size == Size::zero() ? Rect(Vec2::zero(), texture->getContentSize()) : rect;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Must come after m_rect is set, because the default insets are thirds of its size.
    setCapInsets(capInsets);
    setContentSize(m_rect.size);
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    const Size& size = m_rect.size;
    // A 90×60 picture without insets gets (30, 20, 30, 20). The insets are only stored here; draw
    // reads them afresh each time, so a change needs no other update.
    m_capInsets = insets.size == Size::zero()
                      ? Rect(size.width / 3.0f, size.height / 3.0f, size.width / 3.0f, size.height / 3.0f)
                      : insets;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    const Texture2D* texture = m_texture.get();
    if (!texture || m_contentSize.width <= 0.0f || m_contentSize.height <= 0.0f) return;
    // Rectangles are in the picture's points; a picture kept at fewer pixels still spans them all.
    const float texW = texture->getContentSize().width;
    const float texH = texture->getContentSize().height;
    const Rect& c = m_capInsets;
    // The far caps are what remains beyond the centre part: with a width of 90 and insets from 30
    // to 60, left and right are both 30.
    const float left = c.getMinX(), right = m_rect.size.width - c.getMaxX();
    const float top = c.getMinY(), bottom = m_rect.size.height - c.getMaxY();

    float xs[4], ys[4];  // node space, y up
    splitSpan(m_contentSize.width, left, right, xs);
    // The bottom cap goes first because ys grows upwards, while the insets count from the top.
    splitSpan(m_contentSize.height, bottom, top, ys);
    // Texture cuts use the unshrunk insets, so corners squeezed by splitSpan are scaled down, not
    // cropped.
    const float us[4] = {m_rect.getMinX() / texW, (m_rect.getMinX() + c.getMinX()) / texW,
                         (m_rect.getMinX() + c.getMaxX()) / texW, m_rect.getMaxX() / texW};
    // v runs down the picture, so the bottom row of the node samples the largest v.
    const float vs[4] = {m_rect.getMaxY() / texH, (m_rect.getMinY() + c.getMaxY()) / texH,
                         (m_rect.getMinY() + c.getMinY()) / texH, m_rect.getMinY() / texH};

    const uint8_t alpha = m_displayedOpacity;
    Color4B color(m_displayedColor, alpha);
    // Premultiplied texels need a tint scaled by the opacity as well: 200 at alpha 128 becomes
    // 100. The product is computed as int, so it does not wrap at 255.
    if (texture->hasPremultipliedAlpha()) {
        color.r = static_cast<uint8_t>(color.r * alpha / 255);
        color.g = static_cast<uint8_t>(color.g * alpha / 255);
        color.b = static_cast<uint8_t>(color.b * alpha / 255);
    }
    const BlendFunc blend = texture->hasPremultipliedAlpha() ? BlendFunc::alphaPremultiplied()
                                                             : BlendFunc::alphaNonPremultiplied();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Parts without area are skipped, such as the middle once the caps have used up the
            // whole length.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            // Each corner is transformed on its own, so rotation and skew carry through. The order
            // is bottom-left, bottom-right, top-left, top-right, and quad must pair its texture
            // coordinates in the same order.
            const Vec2 p[4] = {transform.apply({xs[col], ys[row]}), transform.apply({xs[col + 1], ys[row]}),
                               transform.apply({xs[col], ys[row + 1]}),
                               transform.apply({xs[col + 1], ys[row + 1]})};
            Vertex quad[4];
            quad[0] = Vertex{p[0].x, p[0].y, color, us[col], vs[row]};
            quad[1] = Vertex{p[1].x, p[1].y, color, us[col + 1], vs[row]};
            quad[2] = Vertex{p[2].x, p[2].y, color, us[col], vs[row + 1]};
            quad[3] = Vertex{p[3].x, p[3].y, color, us[col + 1], vs[row + 1]};
            renderer.addQuad(texture, blend, quad);
        }
    }
}

}  // namespace engine
