/** @file TransitionSlideIn.h The new scene slides in from one edge of the window, pushing the old one out
 * of the opposite edge. */
#pragma once

#include "engine/scene/TransitionScene.h"

namespace engine {

enum class SlideEdge { Left, Right, Top, Bottom };

class TransitionSlideIn final : public TransitionScene {
public:
    /// Autoreleased; nullptr for a null scene or the running one.
    static TransitionSlideIn* create(float seconds, Scene* scene, SlideEdge from);
    SlideEdge getEdge() const { return m_edge; }

private:
    TransitionSlideIn() = default;
    bool init(float seconds, Scene* scene, SlideEdge from);
    void updateProgress(float progress) override;

    SlideEdge m_edge = SlideEdge::Left;
    Vec2 m_start;  ///< where the incoming scene begins, one window away
};

}  // namespace engine
