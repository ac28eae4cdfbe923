/** @file FadeOut.h Fades the target to fully transparent; the reverse is a FadeIn of the same length. */
#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

class FadeOut final : public FadeTo {
public:
    static FadeOut* create(float duration);  ///< autoreleased
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace engine
