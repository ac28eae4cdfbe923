/** @file ScrollView.h A rectangle that shows part of a larger content node and lets a finger drag it.
 *
 * Main thread. The view rectangle is (0, 0) .. view size in the scroll view's own space, and what
 * the content draws is cut to it (scissor). The content offset is the content node's position:
 * (0, 0) puts the content's bottom-left corner at the view's; the lowest offset shows the content's
 * top-right end. Content shorter than the view keeps its top at the view's top, narrower content
 * its left edge at the view's left.
 *
 * A finger that goes down inside the view is followed (the listener does not swallow, so items
 * drawn above, such as buttons, hear their own touches first). With bouncing the content can be
 * pulled past its ends with resistance and springs back on release; without it, it stops there.
 * The pull past an end is held to a short way, so the last row stays in sight. A release while
 * moving lets the content glide on and slow down; a glide stops at the ends. The mouse wheel and a
 * touchpad's two-finger scroll over the view move the content too. An optional bar along the right
 * edge shows where the view is in a content longer than itself.
 *
 * getContentSize/setContentSize are the content's size, as callers build the content and grow it.
 */
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class LayerColor;
class OneByOneTouchListener;
class ScrollWheelListener;
class Touch;

enum class ScrollDirection { Vertical, Horizontal, Both };

class ScrollView : public Node {
public:
    /// A view of `viewSize` over `content` (nullptr: an empty node). Autoreleased.
    static ScrollView* create(const Size& viewSize, Node* content = nullptr);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    void setContentSize(const Size& size) override;  ///< the content's size; the offset is kept in range
    Node* getContainer() const { return m_container; }
    void setDirection(ScrollDirection direction) { m_direction = direction; }
    ScrollDirection getDirection() const { return m_direction; }
    void setBounceable(bool bounce) { m_bounceable = bounce; }
    bool isBounceable() const { return m_bounceable; }
    void setTouchEnabled(bool enabled);  ///< off: touches pass through; a drag under way stops
    bool isTouchEnabled() const { return m_touchEnabled; }
    bool isDragging() const { return m_dragging; }
    /// Shows the position bar in `color` (shown only while the content is longer than the view).
    void setIndicatorColor(const Color4B& color);
    LayerColor* getIndicator() const { return m_indicator; }  ///< nullptr until a colour is set

    /// Moves the content to `offset`, limited to the scrollable range; animated over a short ease-out.
    void setContentOffset(const Vec2& offset, bool animated = false);
    /// The same over `seconds`.
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint64_t& drawCounter) override;

protected:
    ScrollView() = default;
    bool init(const Size& viewSize, Node* content);
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    bool onScroll(const Vec2& location, const Vec2& notches);

private:
    Vec2 clamp(const Vec2& offset) const;
    Vec2 alongAxes(const Vec2& delta) const;  ///< the delta with the locked axis removed
    void startAnimation(const Vec2& to, float seconds);
    void springBackIfNeeded();
    void advance(float dt);  ///< the animation or the glide
    void placeIndicator();

    Node* m_container = nullptr;  ///< a child: owned by the node tree
    OneByOneTouchListener* m_listener = nullptr;
    ScrollWheelListener* m_wheel = nullptr;
    LayerColor* m_indicator = nullptr;  ///< a child: owned by the node tree
    Size m_viewSize;
    ScrollDirection m_direction = ScrollDirection::Vertical;
    bool m_bounceable = true;
    bool m_touchEnabled = true;
    bool m_dragging = false;  ///< a finger is following the content
    bool m_moved = false;     ///< this touch went past the drag threshold
    Vec2 m_velocity;          ///< points per second, for the glide after release
    Vec2 m_lastMove;          ///< the last drag step
    Vec2 m_dragStartOffset;   ///< the content's position when the finger went down
    bool m_gliding = false;
    bool m_animating = false;
    Vec2 m_animFrom;
    Vec2 m_animTo;
    float m_animTime = 0.0f;
    float m_animDuration = 0.0f;
};

}  // namespace engine
