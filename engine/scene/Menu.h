/** @file Menu.h A group of image items that follows one finger at a time and activates the item the
 * finger is lifted on.
 *
 * Main thread. The menu listens with a swallowing one-by-one touch listener bound to itself
 * (drawing order). A touch that begins on an enabled, visible item is claimed; the item under the
 * finger is selected while it stays there, and on release that item is activated. A cancelled
 * touch activates nothing. Subclasses (scrolling menus) override the four touch handlers and call
 * these to keep the item tracking.
 */
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class MenuItemImage;
class OneByOneTouchListener;
class Touch;

class Menu : public Node {
public:
    /// The items, first to last, until a nullptr entry. Autoreleased.
    static Menu* create(MenuItemImage* item, ...);
    static Menu* createWithArray(const std::vector<MenuItemImage*>& items);  ///< nullptr entries skipped

    void addItem(MenuItemImage* item);  ///< nullptr ignored
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    /// The item a touch began on and the finger is over now; nullptr when none is tracked.
    MenuItemImage* getSelectedItem() const { return m_selectedItem; }
    bool isTrackingTouch() const { return m_tracking; }
    /// Stacks the items top to bottom, centred on x = 0, `padding` points apart.
    void alignItemsVertically(float padding);
    void alignItemsHorizontally(float padding);  ///< left to right, centred on y = 0

    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

protected:
    Menu() = default;
    bool initWithArray(const std::vector<MenuItemImage*>& items);
    MenuItemImage* itemForTouch(const Touch* touch) const;  ///< the topmost enabled, visible item under it
    std::vector<MenuItemImage*> items() const;

private:
    OneByOneTouchListener* m_listener = nullptr;  ///< retained by the dispatcher while registered
    MenuItemImage* m_selectedItem = nullptr;
    bool m_tracking = false;
    bool m_enabled = true;
};

}  // namespace engine
