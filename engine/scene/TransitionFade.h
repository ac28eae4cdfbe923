/** @file TransitionFade.h The old scene fades into a colour, then the new one fades out of it. */
#pragma once

#include "engine/scene/TransitionScene.h"

namespace engine {

class LayerColor;

class TransitionFade final : public TransitionScene {
public:
    /// Autoreleased; nullptr for a null scene or the running one.
    static TransitionFade* create(float seconds, Scene* scene, const Color3B& color = Color3B::black());

private:
    TransitionFade() = default;
    bool init(float seconds, Scene* scene, const Color3B& color);
    void updateProgress(float progress) override;

    LayerColor* m_veil = nullptr;  ///< a child: owned by the node tree
};

}  // namespace engine
