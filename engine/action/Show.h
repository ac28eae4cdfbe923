/** @file Show.h Makes the target visible; the reverse is Hide. */
#pragma once

#include "engine/action/InstantAction.h"

namespace engine {

class Show final : public InstantAction {
public:
    static Show* create();  ///< autoreleased
    void update(float t) override;
    Show* clone() const override { return create(); }
    InstantAction* reverse() const override;

private:
    Show() = default;
};

}  // namespace engine
