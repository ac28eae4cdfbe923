/** @file KORVA_ScrollTouchGuard.h Keeps the touch objects inside a scroll view honest: only what
 * the view shows can be tapped, and a finger that drags the content presses nothing.
 *
 * The view cuts its content's drawing to its rectangle but not its touches, so a button scrolled
 * out of sight would still answer under the panel's frame; and a drag that starts on a button
 * would end as a tap on it. The owner adds the items (children of the view's content) and calls
 * update() every frame. Items are not retained: they live as long as the view's content, which
 * lives as long as the owner. Main thread only.
 */
#pragma once

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class ScrollView;
}
class KORVA_TouchObject;

class KORVA_ScrollTouchGuard final {
public:
    explicit KORVA_ScrollTouchGuard(engine::ScrollView* view) : m_view(view) {}

    /// Lets `item` share its touches with the view (so a drag can start on it) and watches it.
    void add(KORVA_TouchObject* item);
    /// Enables exactly the items whose centre the view shows, and drops the press under way once the
    /// content has moved further than a tap wanders.
    void update();

private:
    bool showsCentreOf(KORVA_TouchObject* item) const;

    engine::ScrollView* m_view;  // the owner's child
    std::vector<KORVA_TouchObject*> m_items;
    bool m_wasDragging = false;
    bool m_dropped = false;
    engine::Vec2 m_dragStart;
};
