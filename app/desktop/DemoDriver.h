/** @file DemoDriver.h What a demo plays the game with: frames, touches, keys and screenshots.
 *
 * Every call that lets time pass draws real frames of exactly one animation interval each, so a
 * demo plays the same way on every machine; in a window they are also paced to the clock, so a
 * player can watch. Positions are stage points (the design size, origin bottom-left, y up), the
 * same coordinates nodes use. Calls that draw return false once the window was closed; a demo
 * should then stop and return false. Main thread only.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/event/EventDispatcher.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class puzzlePageLayer;

namespace platform {
class DesktopHost;
}

namespace app {

class DemoDriver final {
public:
    /// Touch moves a drag makes per second: one each frame at 60 frames a second.
    static constexpr float kDragMovesPerSecond = 60.0f;

    static constexpr const char* kFramesFolder = "frames";

    /// Screenshots go into `screenshotDir`; "" saves none (a demo watched in a window). With
    /// `recordEvery` positive, every recordEvery-th frame is also saved as frames/frame-NNNNN.png there.
    DemoDriver(platform::DesktopHost& host, std::string screenshotDir, int recordEvery = 0);

    bool step(int frames = 1);        ///< draws `frames` frames
    bool waitSeconds(float seconds);  ///< draws frames for `seconds` of game time
    /// Draws frames until `done` answers true; false when `timeoutSeconds` pass first (logged).
    bool waitUntil(const std::function<bool()>& done, float timeoutSeconds);

    /// One finger event, as the host's mouse would send it; draws nothing.
    void touch(int id, const engine::Vec2& point, engine::TouchPhase phase);
    /// A finger down at `point`, one frame, up, one frame.
    bool tap(const engine::Vec2& point, int id = 0);
    /// A finger down at `from`, moved in a straight line to `to` over `seconds`, then up.
    bool drag(const engine::Vec2& from, const engine::Vec2& to, float seconds, int id = 0);
    /// A key down then up, with one frame after each.
    bool pressKey(engine::KeyCode code);
    /// Carries each loose piece of `page` straight home, one frame a piece, until the puzzle is done;
    /// false when it is not done after a few tries for every piece or the window closed.
    bool solvePuzzle(puzzlePageLayer& page);
    /// Waits for the parental gate to come up and taps its right answer, as a parent would; false
    /// when no gate came within `timeoutSeconds` or the window closed.
    bool answerParentalGate(float timeoutSeconds = 3.0f);

    /// Draws the scene as it is now and writes it to `<screenshot dir>/<name>.png`.
    /// True when written, or when no folder was given; false when it could not be written (logged).
    bool screenshot(const std::string& name);
    const std::string& screenshotDir() const { return m_screenshotDir; }
    /// Path a screenshot called `name` is written to; "" without a folder.
    std::string screenshotPath(const std::string& name) const;

    engine::Scene* runningScene() const;
    /// Whether a scene change is playing (its transition is the running scene).
    bool isChangingScene() const;
    /// The first node of type T in the running scene, depth first in drawing order; nullptr when none.
    template <typename T>
    T* find() const {
        T* found = nullptr;
        visitRunningScene([&found](engine::Node* node) {
            if (found == nullptr) found = dynamic_cast<T*>(node);
            return found == nullptr;
        });
        return found;
    }
    /// Draws frames until a node of type T is in a settled running scene; nullptr after `timeoutSeconds`.
    template <typename T>
    T* waitFor(float timeoutSeconds) {
        T* found = nullptr;
        waitUntil([&] { return !isChangingScene() && (found = find<T>()) != nullptr; }, timeoutSeconds);
        return found;
    }
    /// Where the centre of `node`'s content is on the stage, in points: the place to tap it.
    static engine::Vec2 centreOf(const engine::Node* node);
    engine::Size winSize() const;  ///< the design size in points
    int framesDrawn() const { return m_frames; }
    float elapsedSeconds() const;  ///< game time the demo has let pass

private:
    /// Calls `visit` on every node of the running scene until it answers false.
    void visitRunningScene(const std::function<bool(engine::Node*)>& visit) const;
    static bool writeScreen(const std::string& path);  ///< false when it could not be written (logged)

    platform::DesktopHost& m_host;
    std::string m_screenshotDir;
    int m_frames = 0;
    int m_recordEvery = 0;
    int m_recorded = 0;
};

}  // namespace app
