/** @file TransitionFade.cpp */
#include "engine/scene/TransitionFade.h"

#include <cmath>

#include "engine/scene/LayerColor.h"

namespace engine {

TransitionFade* TransitionFade::create(float seconds, Scene* scene, const Color3B& color) {
    auto* transition = new TransitionFade();
    return finishCreate(transition, transition->init(seconds, scene, color));
}

bool TransitionFade::init(float seconds, Scene* scene, const Color3B& color) {
    if (!initWithDuration(seconds, scene)) return false;
    m_veil = LayerColor::create(Color4B(color, 0));
    addChild(m_veil);
    return true;
}

void TransitionFade::updateProgress(float progress) {
    // The colour covers everything at the half-way point, where one scene gives way to the other.
    const bool firstHalf = progress < 0.5f;
    if (getOutScene()) getOutScene()->setVisible(firstHalf);
    getInScene()->setVisible(!firstHalf);
    const float cover = firstHalf ? progress * 2.0f : (1.0f - progress) * 2.0f;
    m_veil->setOpacity(static_cast<uint8_t>(std::lround(cover * 255.0f)));
}

}  // namespace engine
