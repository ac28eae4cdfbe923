/** @file TransitionRotateZoom.h The old scene spins away to a point, then the new one spins out of it. */
#pragma once

#include "engine/scene/TransitionScene.h"

namespace engine {

class TransitionRotateZoom final : public TransitionScene {
public:
    /// Autoreleased; nullptr for a null scene or the running one.
    static TransitionRotateZoom* create(float seconds, Scene* scene);

private:
    TransitionRotateZoom() = default;
    void updateProgress(float progress) override;
};

}  // namespace engine
