/** @file TesterOverlay.h The tester's overlay (F3): frame time, how many frames were drawn and how
 * many skipped as unchanged, draw calls and the pixels they covered (in screens: 2.0 is every pixel
 * drawn twice), live nodes, textures and texture memory, drawn over the game in the top-left corner.
 *
 * Off by default. The host hands it to the stage as its overlay (Stage::setOverlay): it is queued
 * after the running scene, outside it, so no page can touch it and the game's screenshots never hold
 * it; its own two draw calls are in the count it shows. The text changes a few times a second, so
 * it stays readable, costs nothing worth measuring and makes a still game draw only then. Main
 * thread only; needs the GL context.
 */
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {
class Label;
class LayerColor;
class Renderer;
}  // namespace engine

namespace platform {

class TesterOverlay final {
public:
    /// How often the figures change, in seconds.
    static constexpr double kRefreshSeconds = 0.25;

    TesterOverlay();
    ~TesterOverlay();
    TesterOverlay(const TesterOverlay&) = delete;
    TesterOverlay& operator=(const TesterOverlay&) = delete;

    void toggle();
    bool isVisible() const { return m_visible; }
    /// Counts one frame that took `seconds` of work (events to the end of drawing); `drawn` false when
    /// the stage found it unchanged and drew nothing.
    void frameDrawn(double seconds, bool drawn = true);
    /// Queues the overlay after what the stage queued; nothing while hidden.
    void queue(engine::Renderer& renderer);
    /// The text as it reads now (tests).
    const std::string& getText() const { return m_text; }

private:
    void refreshText();
    static double screensFilled();  ///< the last drawn frame's covered pixels, in screens
    bool build();

    bool m_visible = false;
    int m_frames = 0;
    int m_drawnFrames = 0;
    double m_sumSeconds = 0.0;
    double m_worstSeconds = 0.0;
    double m_sinceRefresh = kRefreshSeconds;  // the first shown frame refreshes at once
    std::string m_text;
    engine::RefPtr<engine::LayerColor> m_backdrop;
    engine::RefPtr<engine::Label> m_label;
};

}  // namespace platform
