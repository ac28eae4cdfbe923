/** @file PuzzlePlayer.h Plays the game on the test stage as a child does: waits for a page to
 * arrive, opens a picture's puzzle from the menu, drags every loose piece home with real touches and
 * taps the back button once no balloon covers it.
 *
 *     PuzzlePlayer player(stage());  // after StageTest::SetUp
 *     puzzlePageLayer* page = player.openPuzzle(*player.settledMenu(), 3);
 *     player.solve(*page);
 *
 * The pages are the game's own, built through GameManager; the player only steps frames and
 * touches the screen. Main thread only.
 */
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "tests/harness/TestStage.h"

class mainPageLayer;
class puzzlePageLayer;

namespace engine {
class Node;
}

namespace moonfable::test {

class PuzzlePlayer final {
public:
    /// Long enough for any page change (curtains close and open) or the splash, in seconds.
    static constexpr float kPageTimeoutSeconds = 15.0f;
    /// From the menu's arrival until every picture button has popped up and stands still.
    static constexpr float kMenuEntranceSeconds = 4.0f;
    /// From the puzzle's arrival until its curtains are open and its pieces have flown out.
    static constexpr float kPuzzleEntranceSeconds = 1.7f;

    explicit PuzzlePlayer(TestStage& stage) : m_stage(stage) {}

    static engine::Vec2 centreOf(const engine::Node* node);  ///< in world points
    /// The running page of type Page, or nullptr.
    template <typename Page>
    static Page* current() {
        engine::Scene* scene = engine::Stage::sharedInstance().getRunningScene();
        if (scene == nullptr || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<Page*>(scene->getChildren().front());
    }
    /// Steps until a page of type Page runs; nullptr after kPageTimeoutSeconds.
    template <typename Page>
    Page* waitFor() {
        for (int frame = 0; frame < secondsToFrames(kPageTimeoutSeconds); ++frame) {
            if (Page* page = current<Page>()) return page;
            m_stage.step();
        }
        return current<Page>();
    }
    /// The menu once its entrance has finished; nullptr when none arrives.
    mainPageLayer* settledMenu();
    /// Taps picture `picture` on `menu` and waits for its puzzle, pieces scattered; nullptr when none.
    puzzlePageLayer* openPuzzle(const mainPageLayer& menu, int picture);
    /// Drags loose pieces home until the puzzle is complete or the tries run out. A piece lying over
    /// the touched one may be the one lifted, so the finger always carries whichever the page took.
    void solve(puzzlePageLayer& page);
    /// Balloons drift over the buttons now and then and take their taps, as they would a child's;
    /// waits (at most ten seconds) for a moment when none covers `at`.
    void waitUntilNoBalloonOver(const puzzlePageLayer& page, const engine::Vec2& at);
    void tapBack(const puzzlePageLayer& page);  ///< once no balloon covers the back button

private:
    static int secondsToFrames(float seconds) {
        return static_cast<int>(seconds / TestStage::kFrameDt + 0.5f);
    }

    TestStage& m_stage;
};

}  // namespace moonfable::test
