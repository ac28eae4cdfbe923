/** @file TesterOverlay.h The tester's overlay (F3): frame time, draw calls, live nodes, textures and
 * texture memory, drawn over the game in the top-left corner.
 *
 * Off by default. It is drawn after the frame, outside the running scene, so it never appears in the
 * game's screenshots or in the draw calls it reports, and no page can touch it. The text changes a
 * few times a second so it stays readable and costs nothing worth measuring. Main thread only; needs
 * the GL context.
 */
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {
class Label;
class LayerColor;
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
    /// Counts one drawn frame that took `seconds` of work (events to the end of drawing).
    void frameDrawn(double seconds);
    /// Draws the overlay over what the stage drew; nothing while hidden.
    void draw();
    /// The text as it reads now (tests).
    const std::string& getText() const { return m_text; }

private:
    void refreshText();
    bool build();

    bool m_visible = false;
    int m_frames = 0;
    double m_sumSeconds = 0.0;
    double m_worstSeconds = 0.0;
    double m_sinceRefresh = kRefreshSeconds;  // the first shown frame refreshes at once
    std::string m_text;
    engine::RefPtr<engine::LayerColor> m_backdrop;
    engine::RefPtr<engine::Label> m_label;
};

}  // namespace platform
