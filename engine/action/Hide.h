/** @file Hide.h Makes the target invisible; the reverse is Show. */
#pragma once

#include "engine/action/InstantAction.h"

namespace engine {

class Hide final : public InstantAction {
public:
    static Hide* create();  ///< autoreleased
    void update(float t) override;
    Hide* clone() const override { return create(); }
    InstantAction* reverse() const override;

private:
    Hide() = default;
};

}  // namespace engine
