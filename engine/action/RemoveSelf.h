/** @file RemoveSelf.h Removes the target from its parent, by default with cleanup (its actions and timers
 * stop).
 *
 * The removal may delete the target; nothing in this action touches it afterwards. Has no reverse.
 */
#pragma once

#include "engine/action/InstantAction.h"

namespace engine {

class RemoveSelf final : public InstantAction {
public:
    static RemoveSelf* create(bool cleanup = true);  ///< autoreleased
    void update(float t) override;
    RemoveSelf* clone() const override { return create(m_cleanup); }

private:
    explicit RemoveSelf(bool cleanup) : m_cleanup(cleanup) {}
    bool m_cleanup;
};

}  // namespace engine
