/** @file TransitionRotateZoom.cpp */
#include "engine/scene/TransitionRotateZoom.h"

namespace engine {
namespace {
/// Degrees each scene turns while it shrinks to nothing or grows back: two full turns.
constexpr float kTurns = 720.0f;
}  // namespace

TransitionRotateZoom* TransitionRotateZoom::create(float seconds, Scene* scene) {
    auto* transition = new TransitionRotateZoom();
    return finishCreate(transition, transition->initWithDuration(seconds, scene));
}

void TransitionRotateZoom::updateProgress(float progress) {
    const bool firstHalf = progress < 0.5f;
    Scene* out = getOutScene();
    Scene* in = getInScene();
    if (out) out->setVisible(firstHalf);
    in->setVisible(!firstHalf);
    if (firstHalf) {
        const float gone = progress * 2.0f;
        if (out) {
            out->setScale(1.0f - gone);
            out->setRotation(kTurns * gone);
        }
    } else {
        const float back = (progress - 0.5f) * 2.0f;
        in->setScale(back);
        in->setRotation(-kTurns * (1.0f - back));
    }
}

}  // namespace engine
