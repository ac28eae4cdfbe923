/** @file SpriteFrame.cpp */
#include "engine/scene/SpriteFrame.h"

#include "engine/render/Texture2D.h"

namespace engine {

// Builds immutable, autoreleased frame descriptions after rejecting null textures and empty
// rectangles; the short overload passes through the same checks.
SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    if (!texture || rect.size.width <= 0.0f || rect.size.height <= 0.0f) return nullptr;
    auto* frame = new SpriteFrame();
    frame->m_texture = texture;
    frame->m_rect = rect;
    frame->m_rotated = rotated;
    frame->m_offset = offset;
    // If either original dimension is zero or negative, the whole given size is dropped and the
    // frame counts as untrimmed.
    frame->m_originalSize =
        originalSize.width > 0.0f && originalSize.height > 0.0f ? originalSize : rect.size;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return create(texture, rect, false, Vec2::zero(), rect.size);
}

}  // namespace engine
