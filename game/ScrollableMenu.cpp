/** @file ScrollableMenu.cpp Alignment, the drag along one axis, the spring-back and the clipping. */
#include "game/ScrollableMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "engine/action/Actions.h"
#include "engine/event/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/stage/Stage.h"

// A menu whose items form a column or a row that a finger drags along its axis, clipped to
// scissorRect. Aligning places the items and sets the pitch, total size and drag threshold that
// the touch code relies on; setStartPosition sets the place the menu rests at. On release
// springBack glides the menu to a resting place: a whole item when setItemsShown has turned paging
// on, else within the edges. The argument list here must end with a null pointer, which stops the
// loop.
ScrollableMenu* ScrollableMenu::create(engine::MenuItemImage* item, ...) {
    std::vector<engine::MenuItemImage*> items;
    va_list args;
    va_start(args, item);
    for (engine::MenuItemImage* next = item; next; next = va_arg(args, engine::MenuItemImage*))
        items.push_back(next);
    va_end(args);
    return createWithArray(items);
}

ScrollableMenu* ScrollableMenu::createWithArray(const std::vector<engine::MenuItemImage*>& items) {
    auto* menu = new ScrollableMenu();
    if (!menu->initWithArray(items)) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool ScrollableMenu::initWithArray(const std::vector<engine::MenuItemImage*>& items) {
    if (!engine::Menu::initWithArray(items)) return false;
    const engine::Size window = engine::Stage::sharedInstance().getWinSize();
    // The clip starts as the whole window; onTouchBegan also refuses touches outside it.
    scissorRect = engine::Rect(engine::Vec2::zero(), window);
    tapOnly = true;
    return true;
}

// ---- layout

void ScrollableMenu::alignVertically(float spacing) {
    vertical = true;
    setAnchorPoint(engine::Vec2::zero());
    size = engine::Size(0.0f, 0.0f);
    moveThreshold = kMoveThresholdOfWindow * engine::Stage::sharedInstance().getWinSize().height;
    const std::vector<engine::MenuItemImage*> all = items();
    // Walked backwards because y grows upwards: the last item lands at 0 and the first on top.
    // With three items and a spacing of 120 they stand at 240, 120 and 0, and the height becomes
    // 360.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const engine::Size item = (*it)->getBoundingBox().size;
        // A pitch from one item to the next, not the empty gap between them. Zero or less derives
        // it from the item's own height, and the last item visited leaves its value in
        // itemSpacing.
        itemSpacing = spacing > 0.0f ? spacing : kItemSpacingOfExtent * item.height;
        (*it)->setPosition(0.0f, size.height);
        size = engine::Size(item.width, size.height + itemSpacing);
    }
}

void ScrollableMenu::alignHorizontally(float spacing) {
    vertical = false;
    setAnchorPoint(engine::Vec2::zero());
    size = engine::Size(0.0f, 0.0f);
    moveThreshold = kMoveThresholdOfWindow * engine::Stage::sharedInstance().getWinSize().width;
    for (engine::MenuItemImage* entry : items()) {
        const engine::Size item = entry->getBoundingBox().size;
        itemSpacing = spacing > 0.0f ? spacing : kItemSpacingOfExtent * item.width;
        // Half a pitch in, the middle of the item's slot: a spacing of 120 gives 60, 180 and 300.
        entry->setPosition(size.width + itemSpacing / 2.0f, 0.0f);
        size = engine::Size(size.width + itemSpacing, item.height);
    }
}

void ScrollableMenu::setStartPosition(float x, float y) {
    startX = x;
    startY = y;
    setPosition(x, y);
}

void ScrollableMenu::setScale(float s) {
    size = engine::Size(size.width * s, size.height * s);
    engine::Menu::setScale(s);
}

// ---- drawing

void ScrollableMenu::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
                           uint64_t& drawCounter) {
    // Leaving before the push keeps pushScissor and popScissor paired.
    if (!isVisible()) return;
    renderer.pushScissor(scissorRect);
    engine::Menu::visit(renderer, parentTransform, drawCounter);
    renderer.popScissor();
}

// ---- touches

bool ScrollableMenu::onTouchBegan(engine::Touch* touch) {
    // One finger drives the menu; a second would make it jump between the two.
    if (m_touchId != -1 || !isEnabled() || !isVisibleInHierarchy()) return false;
    if (!scissorRect.containsPoint(touch->getLocation())) return false;
    m_touchId = touch->getId();
    tapOnly = true;
    stopActionByTag(kSpringBackActionTag);  // the finger catches a menu still bouncing back
    // Read after the glide is stopped, so the drag starts from where the menu really stands.
    touchStartMenuX = getPositionX();
    touchStartMenuY = getPositionY();
    touchStartX = touch->getLocation().x;
    touchStartY = touch->getLocation().y;
    // Its result is not used: the touch is claimed even when it lands on no item, so a drag can
    // start between items.
    engine::Menu::onTouchBegan(touch);
    return true;
}

void ScrollableMenu::onTouchMoved(engine::Touch* touch) {
    if (touch->getId() != m_touchId) return;
    const engine::Vec2& at = touch->getLocation();
    if (std::fabs(at.x - touchStartX) <= moveThreshold && std::fabs(at.y - touchStartY) <= moveThreshold)
        return;
    // Cleared even when the menu cannot scroll: a finger that went past the threshold no longer
    // counts as a tap.
    tapOnly = false;
    if (!scrollable) return;
    if (vertical) {
        // The menu's start plus the finger's whole travel: a menu at 50 touched at 300 stands at
        // 90 once the finger is at 340.
        setPosition(getPositionX(), at.y + (touchStartMenuY - touchStartY));
    } else {
        setPosition(at.x + (touchStartMenuX - touchStartX), getPositionY());
    }
}

void ScrollableMenu::onTouchEnded(engine::Touch* touch) {
    if (touch->getId() != m_touchId) return;
    // Back to -1, the mark for no finger, or onTouchBegan would refuse every later touch.
    m_touchId = -1;
    if (scrollable) springBack(false);
    engine::Menu::onTouchEnded(touch);
}

void ScrollableMenu::onTouchCancelled(engine::Touch* touch) {
    if (touch->getId() != m_touchId) return;
    m_touchId = -1;
    if (scrollable) springBack(true);
    engine::Menu::onTouchCancelled(touch);
}

// ---- pages

void ScrollableMenu::setItemsShown(int count) {
    // Zero turns paging off: scrollPages and showPageOf then do nothing, and springBack uses the
    // edge rules.
    m_itemsShown = std::max(0, count);
}

int ScrollableMenu::lastFirst() const {
    // The last page stays full: 10 items with 4 shown give 6, and fewer items than are shown give
    // 0.
    return std::max(0, static_cast<int>(items().size()) - m_itemsShown);
}

engine::Vec2 ScrollableMenu::restFor(int first) const {
    // A column shows later items as it moves up, a row as it moves left.
    const float along = scaledPitch() * static_cast<float>(first);
    return vertical ? engine::Vec2(startX, startY + along) : engine::Vec2(startX - along, startY);
}

int ScrollableMenu::getFirstShown() const {
    const float pitch = scaledPitch();
    // Without a pitch there is nothing to divide by.
    if (pitch <= 0.0f) return 0;
    const float moved = vertical ? getPositionY() - startY : startX - getPositionX();
    // Rounds to the nearest item: a row moved 250 at a pitch of 120 gives 2. The clamp covers a
    // menu dragged past either end.
    return std::clamp(static_cast<int>(std::lround(moved / pitch)), 0, lastFirst());
}

bool ScrollableMenu::hasMore(bool forward) const {
    if (m_itemsShown <= 0) return false;
    return forward ? getFirstShown() < lastFirst() : getFirstShown() > 0;
}

bool ScrollableMenu::scrollPages(int pages) {
    if (m_itemsShown <= 0 || pages == 0) return false;
    // From where the last glide is headed, so quick taps add up.
    const bool gliding = m_headedFor >= 0 && getActionByTag(kSpringBackActionTag) != nullptr;
    const int from = gliding ? m_headedFor : getFirstShown();
    // Steps from the current item, not from fixed page starts: with 10 items and 4 shown, forward
    // from 4 stops at 6, and back from 6 goes to 2.
    const int to = std::clamp(from + pages * m_itemsShown, 0, lastFirst());
    if (to == from) return false;
    bounceTo(restFor(to));
    m_headedFor = to;
    return true;
}

void ScrollableMenu::showPageOf(int index) {
    if (m_itemsShown <= 0) return;
    // A glide still running would move the menu away from the place set below.
    stopActionByTag(kSpringBackActionTag);
    // The integer division finds the start of the item's page: index 9 with 4 shown gives 8, which
    // the clamp lowers to 6 when there are 10 items.
    m_headedFor = std::clamp(std::max(0, index) / m_itemsShown * m_itemsShown, 0, lastFirst());
    const engine::Vec2 rest = restFor(m_headedFor);
    setPosition(rest.x, rest.y);
}

void ScrollableMenu::springBack(bool cancelled) {
    if (m_itemsShown > 0) {
        // Paged: whole items at rest, as near as the finger left them.
        m_headedFor = getFirstShown();
        bounceTo(restFor(m_headedFor));
        return;
    }
    // Both rules look at where the finger left the menu; the later one wins when both apply.
    const float x = getPositionX();
    const float y = getPositionY();
    if (vertical) {
        if (y < startY) bounceTo(engine::Vec2(startX, startY));
        const float top = scissorRect.getMinY() + itemSpacing;
        if (y > top) bounceTo(engine::Vec2(x, top));
        return;
    }
    if (cancelled) {
        if (x < startX) bounceTo(engine::Vec2(startX, startY));
        const float left = scissorRect.getMinX() + itemSpacing;
        if (x > left) bounceTo(engine::Vec2(left, y));
        return;
    }
    // The row's right end came inside the clip: a row 900 wide released at -700 with a right edge
    // of 300 ends at 200, so it glides to -600.
    if (x + size.width < scissorRect.getMaxX())
        bounceTo(engine::Vec2(scissorRect.getMaxX() - size.width, startY));
    if (x > scissorRect.getMinX()) bounceTo(engine::Vec2(scissorRect.getMinX() + itemSpacing / 2.0f, y));
}

void ScrollableMenu::bounceTo(const engine::Vec2& position) {
    // Only one glide runs at a time, which is also why the later of two calls in springBack wins.
    stopActionByTag(kSpringBackActionTag);
    engine::EaseBounceInOut* move =
        engine::EaseBounceInOut::create(engine::MoveTo::create(kSpringBackSeconds, position));
    // The tag lets a new touch stop the glide and tells scrollPages that m_headedFor still counts.
    move->setTag(kSpringBackActionTag);
    runAction(move);
}
