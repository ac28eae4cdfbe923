/** @file FadeOut.cpp */
#include "engine/action/FadeOut.h"

#include "engine/action/FadeIn.h"

namespace engine {

// Builds fades that end at opacity 0 and leaves the blending to FadeTo.
FadeOut* FadeOut::create(float duration) {
    FadeOut* action = new FadeOut(duration);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::clone() const {
    return create(m_duration);
}
// The FadeIn runs to 255, even if the target was half transparent before.
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(m_duration);
}

}  // namespace engine
