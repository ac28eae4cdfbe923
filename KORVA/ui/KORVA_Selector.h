/** @file KORVA_Selector.h A callback to a member function of a target object, taking the sender.
 *
 * Every widget and panel of the kit reports its events this way: the owner hands over itself and
 * one of its members, `btn->setSelectorRelease(this, &MyPage::onPlay)`. The target is not
 * retained — it is the page or panel that owns the widget, so retaining it would make a cycle.
 * A selector counts as set when both the target and the member are there; calling one that is
 * not set does nothing. Main thread only.
 */
#pragma once

#include <functional>
#include <type_traits>

#include "engine/base/Ref.h"

class KORVA_Selector final {
public:
    KORVA_Selector() = default;

    /// (target, member taking the sender). The member may take any Ref-derived type: a sender of
    /// another type reaches it as nullptr. The member may be declared in a base of the target.
    template <typename Target, typename Owner, typename Arg>
    KORVA_Selector(Target* target, void (Owner::*method)(Arg*)) {
        static_assert(std::is_base_of_v<Owner, Target>, "the member must belong to the target");
        static_assert(std::is_base_of_v<engine::Ref, Target>, "a target is an engine object");
        static_assert(std::is_base_of_v<engine::Ref, Arg>, "the sender is an engine object");
        if (!target || !method) return;
        m_target = target;
        m_call = [target, method](engine::Ref* sender) { (target->*method)(asSender<Arg>(sender)); };
    }

    bool isSet() const { return m_target != nullptr && static_cast<bool>(m_call); }
    engine::Ref* getTarget() const { return m_target; }
    void reset() { *this = KORVA_Selector(); }

    /// Calls the member with `sender`; nothing when the selector is not set.
    void operator()(engine::Ref* sender) const {
        if (isSet()) m_call(sender);
    }

private:
    template <typename Arg>
    static Arg* asSender(engine::Ref* sender) {
        if constexpr (std::is_same_v<std::remove_cv_t<Arg>, engine::Ref>) {
            return sender;
        } else {
            return dynamic_cast<Arg*>(sender);
        }
    }

    engine::Ref* m_target = nullptr;
    std::function<void(engine::Ref*)> m_call;
};
