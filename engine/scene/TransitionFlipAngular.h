/** @file TransitionFlipAngular.h The old scene turns away edge-on around a slanted axis and the new one
 * turns in from behind it, drawn as a horizontal squeeze with a shear that leans the way it turns. */
#pragma once

#include "engine/scene/TransitionScene.h"

namespace engine {

enum class FlipOrientation { RightOver, LeftOver };

class TransitionFlipAngular final : public TransitionScene {
public:
    /// Autoreleased; nullptr for a null scene or the running one.
    static TransitionFlipAngular* create(float seconds, Scene* scene,
                                         FlipOrientation orientation = FlipOrientation::RightOver);
    FlipOrientation getOrientation() const { return m_orientation; }

private:
    TransitionFlipAngular() = default;
    bool init(float seconds, Scene* scene, FlipOrientation orientation);
    void updateProgress(float progress) override;

    FlipOrientation m_orientation = FlipOrientation::RightOver;
};

}  // namespace engine
