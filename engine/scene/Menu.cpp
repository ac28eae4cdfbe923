/** @file Menu.cpp */
#include "engine/scene/Menu.h"

#include <cstdarg>

#include "engine/event/OneByOneTouchListener.h"
#include "engine/event/Touch.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/stage/Stage.h"

namespace engine {

// Keeps its items as child nodes and leads one touch at a time through them. Began picks an item
// and sets the tracking flag, moved shifts the selection to whatever item is under the finger, and
// ended or cancelled clears both; the later handlers do nothing unless began claimed the touch.
// The item list is read from the children on each use, so it follows additions and removals. Both
// align methods place items around the menu's origin.
Menu* Menu::create(MenuItemImage* item, ...) {
    std::vector<MenuItemImage*> items;
    va_list args;
    va_start(args, item);
    // Reading stops at the first nullptr, so the caller has to end the list with one, and items
    // after an earlier nullptr are dropped.
    for (MenuItemImage* next = item; next; next = va_arg(args, MenuItemImage*)) items.push_back(next);
    va_end(args);
    return createWithArray(items);
}

Menu* Menu::createWithArray(const std::vector<MenuItemImage*>& items) {
    auto* menu = new Menu();
    menu->initWithArray(items);
    menu->autorelease();
    return menu;
}

bool Menu::initWithArray(const std::vector<MenuItemImage*>& items) {
    setAnchorPoint(Vec2::zero());
    for (MenuItemImage* item : items) {
        if (item) addChild(item);
    }
    m_listener = OneByOneTouchListener::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    m_listener->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    m_listener->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    m_listener->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    // Removed by the node's destructor together with every listener bound to it.
    Stage::sharedInstance().getEventDispatcher().addListenerWithSceneGraphPriority(m_listener, this);
    return true;
}

void Menu::addItem(MenuItemImage* item) {
    if (item) addChild(item);
}

std::vector<MenuItemImage*> Menu::items() const {
    std::vector<MenuItemImage*> out;
    for (Node* child : getChildren()) {
        if (auto* item = dynamic_cast<MenuItemImage*>(child)) out.push_back(item);
    }
    return out;
}

MenuItemImage* Menu::itemForTouch(const Touch* touch) const {
    const std::vector<MenuItemImage*> all = items();
    // Later children count as lying on top, so the search runs backwards and the first hit wins
    // where items overlap.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        MenuItemImage* item = *it;
        if (item->isVisible() && item->isEnabled() && item->containsWorldPoint(touch->getLocation()))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is turned away while one is tracked, so the selection belongs to a single
    // touch.
    if (m_tracking || !m_enabled || !isVisibleInHierarchy()) return false;
    m_selectedItem = itemForTouch(touch);
    if (!m_selectedItem) return false;
    m_tracking = true;
    m_selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!m_tracking) return;
    MenuItemImage* under = itemForTouch(touch);
    // Staying on the same item changes nothing. Leaving it for empty space makes the selection
    // nullptr while tracking goes on, so the finger can return or slide onto another item.
    if (under == m_selectedItem) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = under;
    if (m_selectedItem) m_selectedItem->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!m_tracking) return;
    // Tracking and selection are reset before activate runs the item's handler, which may change
    // the page. Nothing in the menu is used after that call.
    m_tracking = false;
    MenuItemImage* item = m_selectedItem;
    m_selectedItem = nullptr;
    if (!item) return;
    item->unselected();
    item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
    if (!m_tracking) return;
    m_tracking = false;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = nullptr;
}

void Menu::alignItemsVertically(float padding) {
    const std::vector<MenuItemImage*> all = items();
    // Starts one padding short because each item adds one. Heights 40 and 60 with padding 10 give
    // 110, so y starts at 55 and the items are centred at 35 and -25.
    float height = -padding;
    for (const MenuItemImage* item : all)
        height += item->getContentSize().height * item->getScaleY() + padding;
    float y = height / 2.0f;
    for (MenuItemImage* item : all) {
        const float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(0.0f, y - h / 2.0f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    const std::vector<MenuItemImage*> all = items();
    float width = -padding;
    for (const MenuItemImage* item : all) width += item->getContentSize().width * item->getScaleX() + padding;
    float x = -width / 2.0f;
    for (MenuItemImage* item : all) {
        const float w = item->getContentSize().width * item->getScaleX();
        // Places the item's middle, which matches the centred anchor that image items are given.
        // Widths 40 and 60 with padding 10 start at x = -55 and are centred at -35 and 25.
        item->setPosition(x + w / 2.0f, 0.0f);
        x += w + padding;
    }
}

}  // namespace engine
