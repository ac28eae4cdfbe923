/** @file KORVA_ScrollTouchGuard.cpp Which scrolled items may be tapped, and dropping a press that became a
 * drag. */
#include "KORVA/ui/KORVA_ScrollTouchGuard.h"

#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_TouchObject.h"
#include "engine/scene/ScrollView.h"

namespace {
/// Movement of the content below this is still a tap: small fingers wander. Fraction of the view height.
constexpr float kTapSlopOfView = 0.03f;
}  // namespace

void KORVA_ScrollTouchGuard::add(KORVA_TouchObject* item) {
    if (item == nullptr) return;
    item->setNotPassThrough(false);
    m_items.push_back(item);
}

bool KORVA_ScrollTouchGuard::showsCentreOf(KORVA_TouchObject* item) const {
    const engine::Size size = item->getContentSize();
    const engine::Vec2 centre =
        item->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    const engine::Vec2 inView = m_view->convertToNodeSpace(centre);
    return engine::Rect(engine::Vec2::zero(), m_view->getViewSize()).containsPoint(inView);
}

void KORVA_ScrollTouchGuard::update() {
    if (m_view == nullptr) return;
    for (KORVA_TouchObject* item : m_items) item->setEnabled(showsCentreOf(item));

    const bool dragging = m_view->isDragging();
    if (dragging && !m_wasDragging) {
        m_dragStart = m_view->getContentOffset();
        m_dropped = false;
    }
    m_wasDragging = dragging;
    if (!dragging || m_dropped) return;
    const float slop = kTapSlopOfView * m_view->getViewSize().height;
    if ((m_view->getContentOffset() - m_dragStart).length() < slop) return;
    m_dropped = true;
    for (KORVA_TouchObject* item : m_items) {
        // Held, not only shown pressed: a finger that slid off the item and back would still fire it.
        if (item->getCurrTouchId() == -1) continue;
        item->disablePropagateEvent(nullptr);
        if (auto* button = dynamic_cast<KORVA_Button*>(item)) button->animReleased();
    }
}
