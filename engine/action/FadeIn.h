/** @file FadeIn.h Fades the target to fully opaque; the reverse is a FadeOut of the same length. */
#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

class FadeIn final : public FadeTo {
public:
    static FadeIn* create(float duration);  ///< autoreleased
    FadeIn* clone() const override;
    FadeTo* reverse() const override;

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

}  // namespace engine
