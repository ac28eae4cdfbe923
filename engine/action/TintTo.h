/** @file TintTo.h Changes the target's colour to a value. Has no reverse. */
#pragma once

#include "engine/action/IntervalAction.h"
#include "engine/base/Geometry.h"

namespace engine {

class TintTo final : public IntervalAction {
public:
    static TintTo* create(float duration, const Color3B& color);  ///< autoreleased
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) {
        return create(duration, {r, g, b});
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

private:
    TintTo(float duration, const Color3B& color) : IntervalAction(duration), m_end(color) {}
    Color3B m_start;
    Color3B m_end;
};

}  // namespace engine
