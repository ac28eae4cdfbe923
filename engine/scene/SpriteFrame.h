/** @file SpriteFrame.h One picture inside a sprite sheet's page: which texture, where on it, whether it
 * was turned when packed, and how much transparent border was trimmed away.
 *
 * Main thread. A frame retains its texture. The rectangle is in texture pixels from the page's
 * top-left corner and has the picture's own (unturned) width and height; a rotated frame lies on
 * the page turned 90° counter-clockwise, so it covers height × width pixels there. The offset is
 * the trimmed picture's place inside its original size, from the original's bottom-left corner.
 */
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

class SpriteFrame final : public Ref {
public:
    /// Autoreleased; nullptr for a null texture or an empty rectangle.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);  ///< not rotated, not trimmed

    Texture2D* getTexture() const { return m_texture.get(); }
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    const Vec2& getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

}  // namespace engine
