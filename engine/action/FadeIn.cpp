/** @file FadeIn.cpp */
#include "engine/action/FadeIn.h"

#include "engine/action/FadeOut.h"

namespace engine {

// Builds fades that end at opacity 255 and leaves the blending to FadeTo.
FadeIn* FadeIn::create(float duration) {
    FadeIn* action = new FadeIn(duration);
    action->autorelease();
    return action;
}

FadeIn* FadeIn::clone() const {
    return create(m_duration);
}
// The FadeOut runs to 0, not back to the opacity held before this fade.
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(m_duration);
}

}  // namespace engine
