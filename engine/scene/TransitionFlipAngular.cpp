/** @file TransitionFlipAngular.cpp */
#include "engine/scene/TransitionFlipAngular.h"

namespace engine {
namespace {
/// Lean of a scene seen edge-on, in degrees: enough to read as a turn about a slanted axis.
constexpr float kEdgeOnShear = 20.0f;
}  // namespace

TransitionFlipAngular* TransitionFlipAngular::create(float seconds, Scene* scene,
                                                     FlipOrientation orientation) {
    auto* transition = new TransitionFlipAngular();
    return finishCreate(transition, transition->init(seconds, scene, orientation));
}

bool TransitionFlipAngular::init(float seconds, Scene* scene, FlipOrientation orientation) {
    if (!initWithDuration(seconds, scene)) return false;
    m_orientation = orientation;
    return true;
}

void TransitionFlipAngular::updateProgress(float progress) {
    const float lean = m_orientation == FlipOrientation::RightOver ? kEdgeOnShear : -kEdgeOnShear;
    const bool firstHalf = progress < 0.5f;
    Scene* out = getOutScene();
    Scene* in = getInScene();
    if (out) out->setVisible(firstHalf);
    in->setVisible(!firstHalf);
    if (firstHalf) {
        const float turned = progress * 2.0f;  // 0 facing the player .. 1 edge-on
        if (out) {
            out->setScaleX(1.0f - turned);
            out->setSkewY(lean * turned);
        }
    } else {
        const float facing = (progress - 0.5f) * 2.0f;  // 0 edge-on .. 1 facing the player
        in->setScaleX(facing);
        in->setSkewY(-lean * (1.0f - facing));
    }
}

}  // namespace engine
