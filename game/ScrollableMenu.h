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
 * wants taps only reads getTapOnly() in the item's handler. With setItemsShown the menu shows pages
 * of whole items: a release rests on whole items and scrollPages moves a page (the arrows beside a
 * column of pens). Ownership as for any node: `create`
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

    /// A column: the last item at y = 0, the first at the top, all centred on x = 0. `spacing` (in
    /// the items' own points) is the pitch from one item to the next; 0 takes 1.1 × an item's height.
    void alignVertically(float spacing = 0.0f);
    /// A row from x = 0 rightwards, the first item leftmost, all centred on y = 0. `spacing` as above,
    /// 0 taking 1.1 × an item's width.
    void alignHorizontally(float spacing = 0.0f);

    // Pages of whole items (off until setItemsShown)
    /// The clip shows `count` whole items: from then on a released drag comes to rest on whole items,
    /// the first shown at the start position's place, and scrollPages moves a page of them. The start
    /// position is the first page's rest. 0 returns to free scrolling.
    void setItemsShown(int count);
    int getItemsShown() const { return m_itemsShown; }
    /// Glides `pages` pages on (towards the last item; negative: back), stopping at either end.
    /// False when it is already at that end.
    bool scrollPages(int pages);
    /// Puts the menu at once (no glide) on the page that holds item `index` (0 for the first).
    void showPageOf(int index);
    /// Whether items lie beyond the clip before the first shown (`forward` false) or after the last.
    bool hasMore(bool forward) const;
    /// The index of the first item shown at rest, 0 for the first page.
    int getFirstShown() const;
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
    /// Paged: the rest of `first` shown first; the position of the start point moved that many items.
    engine::Vec2 restFor(int first) const;
    int lastFirst() const;  ///< the first item of the last page
    float scaledPitch() const { return itemSpacing * getScale(); }

    int m_touchId = -1;  ///< the finger being followed; -1 when none
    int m_itemsShown = 0;
    int m_headedFor = -1;  ///< the first item the last glide rests on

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
