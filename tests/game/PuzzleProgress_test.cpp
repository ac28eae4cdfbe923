/** @file PuzzleProgress_test.cpp A half-done puzzle waits for the child: the pieces placed stay in
 * place, per picture and per size, whichever way the page was left (the back button, the pause
 * panel, the app going away and a new launch), and finishing the puzzle forgets them. */
#include "game/PuzzleProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "KORVA/layers/KORVA_PauseBox.h"
#include "KORVA/platform/KORVA_NotificationNames.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_TouchObjectShadow.h"
#include "engine/event/NotificationCenter.h"
#include "engine/event/Touch.h"
#include "engine/platform/KeyValueStore.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"
#include "tests/game/GamePageTest.h"
#include "tests/harness/PuzzlePlayer.h"

using engine::TouchPhase;
using engine::Vec2;
using namespace moonfable::test;

namespace {

// Plays a puzzle part of the way with simulated touches, leaves the page, opens it again and
// compares which pieces are locked. The link between the two visits is the stored progress, not
// the page object: a list of piece indices is taken before leaving and held against the new page.
// The helpers are meant to be used in that order, opening the page, placing pieces, noting the
// placed indices, and then leaving or reopening. The last test skips the playing and writes
// records straight into the progress store to see which ones a page refuses.
constexpr int kPicture = 1;
constexpr size_t kPlaced = 3;

class PuzzleProgressTest : public GamePageTest {
protected:
    void SetUp() override {
        GamePageTest::SetUp();
        setWindow(1024, 768);
    }
    // The key has to be set before the page runs, since that is how the page learns which picture
    // to show. The entrance time is stepped through before returning, so callers can touch the
    // pieces straight away.
    puzzlePageLayer* openPuzzle(int picture = kPicture) {
        GameManager::sharedInstance()->setKey(picture);
        puzzlePageLayer* page = runPage<puzzlePageLayer>(ScenePuzzle);
        stepSeconds(PuzzlePlayer::kPuzzleEntranceSeconds);
        return page;
    }
    /// Carries loose pieces home with real touches until `count` of them are placed.
    void place(puzzlePageLayer& page, size_t count) {
        // Each pass carries one loose piece and then counts again, so the pass ends with a break.
        // The limit of 40 passes keeps a page that refuses every drop from looping forever; the
        // function then returns with fewer pieces placed, so a caller that needs the exact number
        // must check it.
        for (int tries = 0; placedOf(page).size() < count && tries < 40; ++tries) {
            for (KORVA_TouchObjectShadow* piece : page.getPieces()) {
                if (piece->getLocked()) continue;
                const Vec2 from = piece->getPosition();
                stage().touch(0, from, TouchPhase::Began);
                const KORVA_TouchObjectShadow* lifted = page.getDraggedPiece();
                // The finger travels by the distance the lifted piece still has to go, not to the
                // piece's home itself, because the piece may have shifted under the finger when it
                // was picked up. With the touch at (100, 100), the lifted piece at (100, 130) and
                // its home at (300, 330), the finger ends at (300, 300). If nothing was lifted the
                // touch stays where it began and the next pass tries again.
                const Vec2 to = lifted ? from + (lifted->getFinalPosition() - lifted->getPosition()) : from;
                stage().touch(0, (from + to) * 0.5f, TouchPhase::Moved);
                stage().touch(0, to, TouchPhase::Moved);
                stage().touch(0, to, TouchPhase::Ended);
                stage().step();
                break;
            }
        }
    }
    // Indices come out in ascending order, so two results can be compared directly as vectors.
    static std::vector<size_t> placedOf(const puzzlePageLayer& page) {
        std::vector<size_t> placed;
        for (size_t i = 0; i < page.getPieces().size(); ++i) {
            if (page.getPieces()[i]->getLocked()) placed.push_back(i);
        }
        return placed;
    }
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        stage().tap(PuzzlePlayer::centreOf(node));
        stage().step();
    }
    /// The pieces of `placed` lie in their places, locked, under the loose ones; the others are loose
    /// and away from theirs.
    static void expectInPlace(const puzzlePageLayer& page, const std::vector<size_t>& placed) {
        EXPECT_EQ(placedOf(page), placed);
        for (size_t i = 0; i < page.getPieces().size(); ++i) {
            const KORVA_TouchObjectShadow* piece = page.getPieces()[i];
            const bool wasPlaced = std::find(placed.begin(), placed.end(), i) != placed.end();
            if (wasPlaced) {
                EXPECT_EQ(piece->getPosition(), piece->getFinalPosition()) << "piece " << i;
                EXPECT_EQ(piece->getLocalZOrder(), puzzlePageLayer::kPlacedPieceZOrder) << "piece " << i;
            } else {
                EXPECT_NE(piece->getPosition(), piece->getFinalPosition())
                    << "piece " << i << " is scattered";
            }
        }
    }
};

}  // namespace

TEST_F(PuzzleProgressTest, PlacedPiecesWaitInTheirPlacesWhicheverWayThePuzzleWasLeft) {
    struct Exit {
        const char* what;
        // An ASSERT inside one of these functions returns from that function alone, so the loop
        // has to ask for fatal failures after calling it.
        std::function<void(puzzlePageLayer&)> leave;
    };
    const std::vector<Exit> exits = {
        {"the back button",
         [this](puzzlePageLayer& page) {
             tapNode(page.getBackButton());
             // The menu becomes the current page after a transition, so time must pass before the
             // next line looks for it.
             stepSeconds(2.5f);
             ASSERT_NE(current<mainPageLayer>(), nullptr);
         }},
        {"the pause panel's way back",
         [this](puzzlePageLayer& page) {
             stage().pressKey(engine::KeyCode::Back);
             auto* pause = dynamic_cast<KORVA_PauseBox*>(page.getChildByTag(KORVA_Layer::kPausePanelTag));
             ASSERT_NE(pause, nullptr);
             stepSeconds(1.2f);
             tapNode(pause->getBackButton());
             stepSeconds(2.5f);
             ASSERT_NE(current<mainPageLayer>(), nullptr);
         }},
        {"the app going away and a new launch",
         [this](puzzlePageLayer&) {
             // Pausing and the background notification stand for the system putting the app away,
             // and both must come before the reset. After it the settings are loaded again from
             // the default file, so this way out passes if the placed pieces had reached the disk
             // by then.
             engine::Stage::sharedInstance().pause();
             engine::NotificationCenter::sharedInstance().postNotification(
                 notification_names::kEnterBackground);
             // The process ends; the next launch reads the settings from the disk.
             stage().reset();
             engine::KeyValueStore::sharedInstance().load(engine::KeyValueStore::defaultFilePath());
             setWindow(1024, 768);
         }},
    };
    for (const Exit& exit : exits) {
        SCOPED_TRACE(exit.what);
        puzzlePageLayer* page = openPuzzle();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(placedOf(*page).empty()) << "a fresh start for each way out";
        place(*page, kPlaced);
        // Taken before leaving, because the page may be gone afterwards and the pointer is reused
        // for the second visit.
        const std::vector<size_t> placed = placedOf(*page);
        ASSERT_EQ(placed.size(), kPlaced);
        exit.leave(*page);
        if (HasFatalFailure()) return;

        page = openPuzzle();
        ASSERT_NE(page, nullptr);
        expectInPlace(*page, placed);
        // Finishing it forgets them: the next visit starts afresh, and the star stays.
        PuzzlePlayer(stage()).solve(*page);
        ASSERT_TRUE(page->isCompleted());
        EXPECT_TRUE(PuzzleProgress::isCompleted(kPicture, page->getPuzzleSize()));
        EXPECT_TRUE(
            PuzzleProgress::placedPieces(kPicture, page->getPuzzleSize(), page->getPieces().size()).empty());
        // Removes what this round earned for the picture, so the next way out begins without a
        // completed size or placed pieces.
        PuzzleProgress::clear({kPicture});
    }
}

TEST_F(PuzzleProgressTest, EachPictureAndEachSizeKeepsItsOwnPlacedPieces) {
    puzzlePageLayer* page = openPuzzle();
    ASSERT_NE(page, nullptr);
    place(*page, 2);
    const std::vector<size_t> placed = placedOf(*page);

    // The first page is left here by running another puzzle in its place, without the back button
    // or the pause panel.
    page = openPuzzle(kPicture + 1);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(placedOf(*page).empty()) << "another picture";
    PuzzleProgress::chooseSize(KORVA_PuzzleSize::Easy);
    page = openPuzzle();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getPuzzleSize(), KORVA_PuzzleSize::Easy);
    EXPECT_TRUE(placedOf(*page).empty()) << "another size of the same picture";
    // Returning to the first size must bring back the same indices, which shows that visiting the
    // other picture and the other size did not overwrite them.
    PuzzleProgress::chooseSize(KORVA_PuzzleSize::Normal);
    page = openPuzzle();
    ASSERT_NE(page, nullptr);
    expectInPlace(*page, placed);
}

TEST_F(PuzzleProgressTest, AKeptRecordThatDoesNotFitThePuzzleIsIgnored) {
    // A record for another cut (a content update changed the piece count), or of every piece placed
    // (a finished puzzle is forgotten, not shown finished).
    const KORVA_PuzzleSize size = PuzzleProgress::chosenSize();
    // Opened just to learn the piece count, from which the wrong records below are built.
    puzzlePageLayer* first = openPuzzle();
    ASSERT_NE(first, nullptr);
    const size_t pieces = first->getPieces().size();
    // With 12 pieces the records hold 2, 13 and 12 flags: too short, too long, and the right
    // length with every piece placed. The first also has a placed piece in it, so a page that
    // applied it partly would show one locked piece.
    for (const std::vector<bool>& record :
         {std::vector<bool>{true, false}, std::vector<bool>(pieces + 1, true),
          std::vector<bool>(pieces, true)}) {
        PuzzleProgress::keepPlaced(kPicture, size, record);
        puzzlePageLayer* page = openPuzzle();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(placedOf(*page).empty()) << record.size() << " flags";
        EXPECT_FALSE(page->isCompleted());
    }
}
