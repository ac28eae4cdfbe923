/** @file Sprite.h A node that draws a rectangle of a texture, tinted by its colour and opacity.
 *
 * Main thread. The texture rectangle is in texture pixels with its origin at the picture's top-left
 * corner (as image editors and sprite sheets count); the content size follows it. Flipping mirrors
 * the picture inside the node without moving it. A sprite retains its texture.
 */
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create();  ///< no texture: draws nothing until one is set; autoreleased
    /// The picture at `filename` through the texture cache; nullptr when unreadable (logged once).
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);  ///< nullptr for a null texture
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);  ///< nullptr for a null frame
    /// The frame of that name in the sprite-frame cache; nullptr when there is none (logged once).
    static Sprite* createWithSpriteFrameName(const std::string& name);

    /// Shows the whole of `texture` (nullptr: nothing); keeps an explicit blend function.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture.get(); }
    virtual void setTextureRect(const Rect& rect);  ///< also sets the content size to the rectangle's
    /// Shows the frame: its texture and rectangle, turned back if packed turned, inside its untrimmed
    /// size (the content size). nullptr is ignored.
    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);  ///< from the sprite-frame cache; unknown names ignored
    bool isTextureRectRotated() const { return m_rectRotated; }
    const Rect& getTextureRect() const { return m_textureRect; }

    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }
    /// From now on this blend function wins over the texture's default.
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Sprite() = default;
    bool initWithTexture(Texture2D* texture, const Rect& rect);

private:
    RefPtr<Texture2D> m_texture;
    Rect m_textureRect;
    BlendFunc m_blend = BlendFunc::alphaPremultiplied();
    bool m_blendSetByUser = false;
    bool m_flippedX = false;
    bool m_flippedY = false;
    // Set by a sprite frame: the picture may be turned on its page and trimmed inside the content box.
    bool m_fromFrame = false;
    bool m_rectRotated = false;
    Vec2 m_quadOffset;
    Size m_quadSize;
};

}  // namespace engine
