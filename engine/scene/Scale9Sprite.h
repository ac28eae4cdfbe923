/** @file Scale9Sprite.h A picture cut into nine parts so that it stretches to any size: the corners
 * keep their size, the edges stretch along one axis and the centre along both.
 *
 * Main thread. Cap insets are the centre part's rectangle in picture pixels, origin at the
 * picture's top-left corner (as image editors count); a zero rectangle means the middle third
 * of each side. When the size is smaller than two corners, the corners shrink evenly.
 */
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

class Scale9Sprite : public Node {
public:
    /// Through the texture cache; autoreleased; nullptr when the picture cannot be loaded.
    static Scale9Sprite* create(const std::string& filename, const Rect& capInsets = Rect::zero());
    /// A rectangle of `texture` (texture pixels, top-left origin; zero: the whole texture).
    static Scale9Sprite* createWithTexture(Texture2D* texture, const Rect& rect = Rect::zero(),
                                           const Rect& capInsets = Rect::zero());

    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return m_capInsets; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getOriginalSize() const { return m_rect.size; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Scale9Sprite() = default;
    bool initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets);

private:
    RefPtr<Texture2D> m_texture;
    Rect m_rect;       ///< the picture inside the texture
    Rect m_capInsets;  ///< relative to m_rect
};

}  // namespace engine
