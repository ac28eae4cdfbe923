/** @file PuzzlePlayer.cpp Real touches on the menu and the puzzle page. */
#include "tests/harness/PuzzlePlayer.h"

#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_SkeletonNode.h"
#include "KORVA/ui/KORVA_TouchObjectShadow.h"
#include "engine/event/Touch.h"
#include "engine/spine/SkeletonAnimationNode.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"

namespace moonfable::test {

namespace {
/// Rounds of drags per piece before solve() gives up: a dropped piece may land under another.
constexpr size_t kTriesPerPiece = 4;
// Bounds waitUntilNoBalloonOver, which returns when this time runs out even if a balloon still
// covers the point.
constexpr float kBalloonPatienceSeconds = 10.0f;
}  // namespace

// Halves the content size in the node's own space and converts that point, so the offsets and
// scales of its parents are included.
engine::Vec2 PuzzlePlayer::centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

mainPageLayer* PuzzlePlayer::settledMenu() {
    mainPageLayer* menu = waitFor<mainPageLayer>();
    if (menu != nullptr) m_stage.step(secondsToFrames(kMenuEntranceSeconds));
    return menu;
}

puzzlePageLayer* PuzzlePlayer::openPuzzle(const mainPageLayer& menu, int picture) {
    // A number that no button's tag carries taps nothing; waitFor then steps through its whole
    // timeout and gives nullptr unless a puzzle page comes to run anyway.
    for (KORVA_Button* button : menu.getPictureButtons()) {
        if (button->getTag() == picture) m_stage.tap(centreOf(button));
    }
    puzzlePageLayer* page = waitFor<puzzlePageLayer>();
    if (page != nullptr) m_stage.step(secondsToFrames(kPuzzleEntranceSeconds));
    return page;
}

void PuzzlePlayer::solve(puzzlePageLayer& page) {
    // Each round makes one drag, so a puzzle of 12 pieces gets at most 48.
    for (size_t tries = 0; !page.isCompleted() && tries < kTriesPerPiece * page.getPieces().size(); ++tries) {
        for (KORVA_TouchObjectShadow* piece : page.getPieces()) {
            if (piece->getLocked()) continue;
            const engine::Vec2 from = piece->getPosition();
            m_stage.touch(0, from, engine::TouchPhase::Began);
            // The finger moves by the lifted piece's distance from home, not to the home itself,
            // because it may hold the piece off centre. Touching (100, 100) and lifting a piece at
            // (110, 90) whose home is (300, 200) gives a target of (290, 210). With nothing lifted
            // the touch ends where it began.
            const KORVA_TouchObjectShadow* lifted = page.getDraggedPiece();
            const engine::Vec2 to =
                lifted ? from + (lifted->getFinalPosition() - lifted->getPosition()) : from;
            m_stage.touch(0, (from + to) * 0.5f, engine::TouchPhase::Moved);
            m_stage.touch(0, to, engine::TouchPhase::Moved);
            m_stage.touch(0, to, engine::TouchPhase::Ended);
            m_stage.step();
            // One drag per round: the outer loop then checks for completion and looks for the
            // first unlocked piece afresh.
            break;
        }
    }
}

void PuzzlePlayer::waitUntilNoBalloonOver(const puzzlePageLayer& page, const engine::Vec2& at) {
    auto covered = [&page, &at] {
        for (KORVA_SkeletonNode* balloon : page.getBalloons()) {
            const engine::Rect b = balloon->getSkeleton()->getSkeletonBounds();
            const engine::Vec2 lo =
                balloon->getSkeleton()->convertToWorldSpace(engine::Vec2(b.getMinX(), b.getMinY()));
            const engine::Vec2 hi =
                balloon->getSkeleton()->convertToWorldSpace(engine::Vec2(b.getMaxX(), b.getMaxY()));
            if (at.x >= lo.x && at.x <= hi.x && at.y >= lo.y && at.y <= hi.y) return true;
        }
        return false;
    };
    // The test runs before each step, so a clear point costs no frames.
    for (int frame = 0; frame < secondsToFrames(kBalloonPatienceSeconds) && covered(); ++frame)
        m_stage.step();
}

void PuzzlePlayer::tapBack(const puzzlePageLayer& page) {
    const engine::Vec2 back = centreOf(page.getBackButton());
    waitUntilNoBalloonOver(page, back);
    m_stage.tap(back);
}

}  // namespace moonfable::test
