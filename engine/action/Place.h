/** @file Place.h Puts the target at a position at once. Has no reverse. */
#pragma once

#include "engine/action/InstantAction.h"
#include "engine/base/Geometry.h"

namespace engine {

class Place final : public InstantAction {
public:
    static Place* create(const Vec2& position);  ///< autoreleased
    void update(float t) override;
    Place* clone() const override { return create(m_position); }

private:
    explicit Place(const Vec2& position) : m_position(position) {}
    Vec2 m_position;
};

}  // namespace engine
