/** @file ScrollableMenu.h A menu of image items that a finger drags along its axis, clipped to a rectangle.
 *
 * Align the items with alignVertically (a column) or alignHorizontally (a row), scale the menu,
 * put it at its rest point with setStartPosition and give it the clip rectangle in screen points.
 * Only touches that begin inside that rectangle are taken, one finger at a time. A finger that
 * wanders more than 2 % of the window (height for a column, width for a row) from where it went
 * down turns the touch into a drag: `tapOnly` clears and, when `scrollable`, the menu follows the
 * finger along its axis. On release a menu pulled past either end springs back with a bounce.
 *
 * The item the touch began on is still activated on release, also after a drag: an owner that
 * wants taps only reads getTapOnly() in the item's handler. Ownership as for any node: `create`
 * returns an autoreleased menu that keeps its items as children. Main thread only.
 */
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Menu.h"

namespace engine {
class MenuItemImage;
class Renderer;
class Touch;
}  // namespace engine

class ScrollableMenu : public engine::Menu {
public:
    static constexpr float kItemSpacingOfExtent = 1.1f;  ///< item pitch, a multiple of the item's extent
    /// Movement up to this is still a tap: small fingers wander. Fraction of the window along the axis.
    static constexpr float kMoveThresholdOfWindow = 0.02f;
    static constexpr float kSpringBackSeconds = 0.3f;
    static constexpr int kSpringBackActionTag = 7701;  ///< the bounce back after a release

    /// The items, first to last, until a nullptr entry. Autoreleased; nullptr when the menu cannot be built.
    static ScrollableMenu* create(engine::MenuItemImage* item, ...);
    static ScrollableMenu* createWithArray(const std::vector<engine::MenuItemImage*>& items);

    virtual const engine::Rect& getScissorRect() const { return scissorRect; }
    /// In screen points; a touch must begin inside it (edges included). The window until set.
    virtual void setScissorRect(const engine::Rect& rect) { scissorRect = rect; }
    virtual const engine::Size& getSize() const { return size; }  ///< the extent after alignment and scale
    virtual void setSize(const engine::Size& value) { size = value; }
    virtual bool getScrollable() const { return scrollable; }
    /// Off: drags never move the menu (they still clear tapOnly). On after creation.
    virtual void setScrollable(bool value) { scrollable = value; }

    /// True from the moment a touch begins until it moves past the threshold.
    bool getTapOnly() const { return tapOnly; }
    bool isVertical() const { return vertical; }
    float getItemSpacing() const { return itemSpacing; }
    float getMoveThreshold() const { return moveThreshold; }
    float getStartX() const { return startX; }
    float getStartY() const { return startY; }

    /// A column: the last item at y = 0, the first at the top, all centred on x = 0.
    void alignVertically();
    /// A row from x = 0 rightwards, the first item leftmost, all centred on y = 0.
    void alignHorizontally();
    void setStartPosition(float x, float y);  ///< the rest point; also moves the menu there
    /// Scales the node and multiplies getSize() by `s`: call it once, after aligning.
    void setScale(float s) override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
               uint64_t& drawCounter) override;

protected:
    ScrollableMenu() = default;
    bool initWithArray(const std::vector<engine::MenuItemImage*>& items);

private:
    /// The bounce back of a column, or of a row released normally (`cancelled` false) or cancelled.
    void springBack(bool cancelled);
    void bounceTo(const engine::Vec2& position);

    int m_touchId = -1;  ///< the finger being followed; -1 when none

protected:
    bool vertical = false;
    float touchStartMenuY = 0.0f;
    float touchStartMenuX = 0.0f;
    float touchStartY = 0.0f;
    float touchStartX = 0.0f;
    float itemSpacing = 0.0f;
    float moveThreshold = 0.0f;
    float startX = 0.0f;
    float startY = 0.0f;
    engine::Rect scissorRect;
    engine::Size size;
    bool scrollable = true;
    bool tapOnly = false;
};
