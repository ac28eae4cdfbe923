/** @file TintBy.h Shifts the target's colour channels by signed amounts; each channel stays within 0..255.
 *
 * A shift that runs into a limit is clipped there, so darkening by 100 and brightening by 100 returns
 * a colour to where it started only when no channel was clipped.
 */
#pragma once

#include <cstdint>

#include "engine/action/IntervalAction.h"
#include "engine/base/Geometry.h"

namespace engine {

class TintBy final : public IntervalAction {
public:
    static TintBy* create(float duration, int16_t deltaR, int16_t deltaG, int16_t deltaB);  ///< autoreleased
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* clone() const override;
    TintBy* reverse() const override;  ///< the opposite shift

private:
    TintBy(float duration, int16_t r, int16_t g, int16_t b)
        : IntervalAction(duration), m_dr(r), m_dg(g), m_db(b) {}
    int16_t m_dr, m_dg, m_db;
    Color3B m_start;
};

}  // namespace engine
