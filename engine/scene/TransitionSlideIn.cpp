/** @file TransitionSlideIn.cpp */
#include "engine/scene/TransitionSlideIn.h"

#include "engine/stage/Stage.h"

namespace engine {

// Moves both scenes by fractions of one offset, so the old scene leaves by the opposite edge just
// as the new one reaches the origin. The offset is taken from the window size once, in init, and
// is not updated afterwards.
TransitionSlideIn* TransitionSlideIn::create(float seconds, Scene* scene, SlideEdge from) {
    auto* transition = new TransitionSlideIn();
    return finishCreate(transition, transition->init(seconds, scene, from));
}

bool TransitionSlideIn::init(float seconds, Scene* scene, SlideEdge from) {
    if (!initWithDuration(seconds, scene)) return false;
    m_edge = from;
    const Size window = Stage::sharedInstance().getWinSize();
    switch (from) {
        case SlideEdge::Left:
            m_start = Vec2(-window.width, 0.0f);
            break;
        case SlideEdge::Right:
            m_start = Vec2(window.width, 0.0f);
            break;
        case SlideEdge::Bottom:
            m_start = Vec2(0.0f, -window.height);
            break;
        case SlideEdge::Top:
            m_start = Vec2(0.0f, window.height);
            break;
    }
    return true;
}

void TransitionSlideIn::updateProgress(float progress) {
    // From the right edge of a 960-wide window, progress 0.25 puts the new scene at x = 720 and
    // the old one at -240, still one window apart.
    getInScene()->setPosition(m_start * (1.0f - progress));
    if (getOutScene()) getOutScene()->setPosition(m_start * -progress);
}

}  // namespace engine
