/** @file puzzlePageLayer_test.cpp The puzzle with real pictures: scatter, drag, snap, completion,
 * the celebration and the paint button, all through injected touches on the stepped stage. */
#include "game/puzzlePageLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/sound/KORVA_AudioEngine.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_SkeletonNode.h"
#include "KORVA/ui/KORVA_TouchObjectShadow.h"
#include "engine/event/Touch.h"
#include "engine/spine/SkeletonAnimationNode.h"
#include "game/PaintPageLayer.h"
#include "game/PuzzleProgress.h"
#include "game/mainPageLayer.h"
#include "tests/game/GamePageTest.h"

using engine::Size;
using engine::TouchPhase;
using engine::Vec2;
using namespace moonfable::test;

namespace {

class PuzzlePageTest : public GamePageTest {
protected:
    // The picture's number goes into the game manager before the page is built. By default the
    // pieces' opening flight is stepped to its end; passing false returns while they are still on
    // their way.
    puzzlePageLayer* runPuzzle(int picture, bool waitForFlight = true) {
        GameManager::sharedInstance()->setKey(picture);
        puzzlePageLayer* page = runPage<puzzlePageLayer>(ScenePuzzle);
        if (waitForFlight) stepSeconds(1.6f);
        return page;
    }
    /// Drags `piece` by its centre so that it ends at `to` (one move), then lifts the finger.
    void drag(KORVA_TouchObjectShadow* piece, const Vec2& to, int finger = 0, bool lift = true) {
        moonfable::test::Gesture gesture;
        gesture.finger = finger;
        gesture.movesPerLeg = 1;
        // No frames run between the touches, so the piece does not animate and no timer advances
        // in the middle of the drag.
        gesture.framesPerTouch = 0;
        // Without an end phase the finger stays down after the move, and the piece remains held.
        if (!lift) gesture.end.reset();
        // The drag starts at the piece's own position, so there is no offset between finger and
        // piece and the piece ends exactly at the target.
        stage().drag({piece->getPosition(), to}, gesture);
        stage().step();
    }
    /// Places every piece of `page` from `first` on.
    void solve(puzzlePageLayer* page, size_t first = 0) {
        const auto& pieces = page->getPieces();
        // Each piece is dropped right on its final place, so it is sure to be within snapping
        // distance. The last one locked completes the puzzle.
        for (size_t i = first; i < pieces.size(); ++i) drag(pieces[i], pieces[i]->getFinalPosition());
    }
};

TEST_F(PuzzlePageTest, PiecesScatterOnScreenClearOfTheButtons) {
    const Size shapes[] = {{1024, 768}, {1280, 800}, {1920, 1080}, {2340, 1080}};
    for (const Size& shape : shapes) {
        setWindow(shape.width, shape.height);
        for (const int picture : {0, 3, 7}) {
            SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height << " picture " << picture);
            puzzlePageLayer* page = runPuzzle(picture);
            ASSERT_NE(page, nullptr);
            // Without pieces the inner loop would check nothing and still pass.
            ASSERT_FALSE(page->getPieces().empty());
            const engine::Rect back = page->getBackButton()->getBoundingBox();
            const engine::Rect paint = page->getPaintButton()->getBoundingBox();
            for (KORVA_TouchObjectShadow* piece : page->getPieces()) {
                const engine::Rect box = piece->getBoundingBox();
                // Once the flight is over, each piece must rest at the initial position it was
                // given by the scatter.
                EXPECT_EQ(piece->getPosition(), piece->getInitialPosition());
                // The centre is truncated to whole points, so an edge may stand half a point out.
                EXPECT_GE(box.getMinX(), -0.5f);
                EXPECT_GE(box.getMinY(), -0.5f);
                EXPECT_LE(box.getMaxX(), shape.width + 0.5f);
                EXPECT_LE(box.getMaxY(), shape.height + 0.5f);
                EXPECT_FALSE(box.intersectsRect(back));
                EXPECT_FALSE(box.intersectsRect(paint));
            }
        }
    }
}

TEST_F(PuzzlePageTest, SnapsWithinThreePercentOfTheScreenHeight) {
    setWindow(1024, 768);
    struct Case {
        float share;
        bool snaps;
    };
    // The two shares lie just on either side of the limit. At a height of 768 three percent is
    // 23.04 points; the cases are off by 22.27 and 23.81.
    for (const Case c : {Case{0.029f, true}, Case{0.031f, false}}) {
        PuzzleProgress::clear({3});  // a fresh puzzle each time: a snapped piece would wait in place
        puzzlePageLayer* page = runPuzzle(3);
        KORVA_TouchObjectShadow* piece = page->getPieces().front();
        m_silent->clearCalls();
        const float off = 768.0f * c.share;
        // The offset is applied to x and y alike. The first case is then about 31.5 points away
        // along the diagonal and must still snap, so the limit holds for each axis and not for the
        // straight distance.
        drag(piece, piece->getFinalPosition() + Vec2(off, -off));
        EXPECT_EQ(piece->getLocked(), c.snaps) << c.share;
        if (c.snaps) {
            EXPECT_EQ(piece->getPosition(), piece->getFinalPosition());
            EXPECT_EQ(piece->getLocalZOrder(), puzzlePageLayer::kPlacedPieceZOrder);
            // The calls were cleared before the drag and the whole list is compared, so a snap
            // must play the bell and no tap sound beside it.
            EXPECT_EQ(started(), std::vector<std::string>{"servicebell.mp3"});
        } else {
            // Out of range, the piece stays where it was let go; the tolerance allows just for
            // rounding in the coordinates.
            EXPECT_NEAR(piece->getPositionX(), piece->getFinalPosition().x + off, 0.01f);
            EXPECT_NEAR(piece->getPositionY(), piece->getFinalPosition().y - off, 0.01f);
            EXPECT_EQ(started(), std::vector<std::string>{"piecetap.mp3"});
        }
    }
}

TEST_F(PuzzlePageTest, SecondFingerNeverMovesASecondPiece) {
    puzzlePageLayer* page = runPuzzle(3);
    KORVA_TouchObjectShadow* first = page->getPieces()[0];
    KORVA_TouchObjectShadow* second = page->getPieces()[1];
    const Vec2 secondAt = second->getPosition();
    stage().touch(0, first->getPosition(), TouchPhase::Began);
    EXPECT_EQ(page->getDraggedPiece(), first);
    // The second finger lands on another piece, one that could be dragged if the first finger were
    // not already holding one.
    stage().touch(1, secondAt, TouchPhase::Began);
    stage().touch(1, secondAt + Vec2(40, 40), TouchPhase::Moved);
    EXPECT_EQ(second->getPosition(), secondAt);
    EXPECT_EQ(page->getDraggedPiece(), first);
    // The second finger is lifted while the first is still down, so the page has to tell the
    // fingers apart when a touch ends.
    stage().touch(1, secondAt + Vec2(40, 40), TouchPhase::Ended);
    EXPECT_EQ(page->getDraggedPiece(), first) << "the second finger's lift ends nothing";
    stage().touch(0, first->getPosition(), TouchPhase::Ended);
    EXPECT_EQ(page->getDraggedPiece(), nullptr);
}

TEST_F(PuzzlePageTest, TouchDuringTheOpeningFlightFreezesThePieceWithoutDrag) {
    puzzlePageLayer* page = runPuzzle(3, false);
    stepSeconds(0.5f);
    KORVA_TouchObjectShadow* piece = page->getPieces().front();
    // The position is read in mid-flight, so the touch lands on the piece where it is at that
    // moment.
    const Vec2 frozen = piece->getPosition();
    stage().touch(0, frozen, TouchPhase::Began);
    EXPECT_EQ(page->getDraggedPiece(), nullptr);
    stage().touch(0, frozen, TouchPhase::Ended);
    // Together with the half second above this passes the 1.6 seconds given to the whole flight.
    // The piece has not moved, so its flight was stopped and not just paused.
    stepSeconds(1.5f);
    EXPECT_EQ(piece->getPosition(), frozen);
    EXPECT_TRUE(page->isInputReady());
}

TEST_F(PuzzlePageTest, LastPieceCelebratesOnceWithDuckedMusic) {
    KORVA_AudioEngine::sharedInstance()->playBackgroundMusic("maintheme.mp3", true);
    KORVA_AudioEngine::sharedInstance()->setBackgroundMusicVolume(0.2f);
    // The music's id is kept so that the silent player can be asked how loud this one sound is
    // while others play.
    const int music = KORVA_AudioEngine::sharedInstance()->getMusicId();
    puzzlePageLayer* page = runPuzzle(0);
    const size_t count = page->getPieces().size();
    solve(page, 0);
    ASSERT_TRUE(page->isCompleted());
    EXPECT_EQ(startTimes("wow.mp3").size(), 1u);
    ASSERT_EQ(startTimes("applausi.mp3").size(), 1u);
    EXPECT_DOUBLE_EQ(startTimes("wow.mp3")[0], startTimes("applausi.mp3")[0]) << "played together";
    EXPECT_EQ(startTimes("happy_win_long.mp3").size(), 1u);
    // The music is turned down to nothing under the tune, but it is not stopped, so it can come
    // back at its old level.
    EXPECT_LT(m_silent->volumeOf(music), 0.001f);
    EXPECT_EQ(page->getBalloons().size(), 15u);
    EXPECT_EQ(count, page->getPieces().size());

    stepSeconds(1.1f);
    EXPECT_EQ(startTimes("0.mp3").size(), 1u) << "the picture's sound follows after a second";
    // Touching the finished picture replays its sound but never celebrates twice.
    KORVA_TouchObjectShadow* placed = page->getPieces().front();
    // A placed piece is pulled five points each way. It must not move, yet the touch counts as one
    // on the finished picture and plays its sound a second time.
    drag(placed, placed->getPosition() + Vec2(5, 5));
    EXPECT_EQ(placed->getPosition(), placed->getFinalPosition());
    EXPECT_EQ(startTimes("wow.mp3").size(), 1u);
    EXPECT_EQ(startTimes("0.mp3").size(), 2u);

    // The tune ends with applause and the music comes back; the pulse starts two seconds later.
    stepSeconds(18.0f);
    // An id of -1 means that no tune is playing.
    EXPECT_EQ(page->getHappyMusicId(), -1);
    EXPECT_EQ(startTimes("applausi.mp3").size(), 2u);
    // The level set and the level played are not the same number, so the expected value goes
    // through the same conversion as the engine's.
    EXPECT_FLOAT_EQ(m_silent->volumeOf(music), KORVA_AudioEngine::sharedInstance()->heardMusicVolume(0.2f));
}

TEST_F(PuzzlePageTest, WithTheMusicSwitchedOffTheCelebrationPlaysNoTune) {
    // The setting is written before the page is built, so it is in force for the whole
    // celebration.
    settings_keys::writeSetting(settings_keys::kMusicDisabled, true);
    KORVA_AudioEngine::sharedInstance()->setBackgroundMusicVolume(0.2f);
    puzzlePageLayer* page = runPuzzle(0);
    solve(page);
    ASSERT_TRUE(page->isCompleted());
    EXPECT_EQ(startTimes("wow.mp3").size(), 1u) << "the effects still cheer";
    EXPECT_EQ(page->getBalloons().size(), 15u);
    EXPECT_TRUE(startTimes("happy_win_long.mp3").empty());
    EXPECT_EQ(page->getHappyMusicId(), -1);
    // With no tune there is nothing to make room for, so the music's level must be left as it was
    // set above.
    EXPECT_FLOAT_EQ(KORVA_AudioEngine::sharedInstance()->getMusicVolume(), 0.2f) << "nothing to duck for";
}

TEST_F(PuzzlePageTest, TappedBalloonExplodesOnceAndIsRemoved) {
    puzzlePageLayer* page = runPuzzle(0);
    solve(page);
    ASSERT_TRUE(page->isCompleted());
    // This is a copy of the list, so balloons that leave the page later do not change what the
    // test walks over.
    std::vector<KORVA_SkeletonNode*> balloons = page->getBalloons();
    ASSERT_EQ(balloons.size(), 15u);
    // The balloons rise in turn, and the last of them cannot be popped while it waits.
    EXPECT_FALSE(balloons.back()->getEnabled()) << "not poppable before its ascent";
    stepSeconds(2.0f);  // the first balloon has risen into the screen
    KORVA_SkeletonNode* first = balloons.front();
    ASSERT_TRUE(first->getEnabled());
    const engine::Rect bounds = first->getSkeleton()->getSkeletonBounds();
    // The bounds are in the skeleton's own space, so their middle is converted to a screen point
    // before it is tapped.
    const Vec2 centre = first->getSkeleton()->convertToWorldSpace(Vec2(bounds.getMidX(), bounds.getMidY()));
    ASSERT_GT(centre.y, 0.0f);
    // These references keep the balloons alive after the page removes them. Without them, asking
    // the popped one for its parent at the end could read freed memory.
    std::vector<engine::RefPtr<KORVA_SkeletonNode>> kept(balloons.begin(), balloons.end());
    m_silent->clearCalls();
    stage().tap(centre);
    // Whichever balloon is on top there takes the tap: exactly one pops, with one sound.
    std::vector<KORVA_SkeletonNode*> popped;
    for (KORVA_SkeletonNode* balloon : balloons) {
        // Track 2 is taken as the sign of a pop: a balloon with an animation running there has
        // been hit.
        if (balloon->getSkeleton()->getCurrent(2) != nullptr) popped.push_back(balloon);
    }
    ASSERT_EQ(popped.size(), 1u);
    EXPECT_FALSE(popped[0]->getEnabled()) << "it can be popped once only";
    ASSERT_EQ(started().size(), 1u);
    EXPECT_EQ(started()[0].rfind("balloon_", 0), 0u) << started()[0];
    stepSeconds(6.0f);
    // The popped balloon is still held by the test, so having no parent shows that it was taken
    // off the page.
    EXPECT_EQ(popped[0]->getParent(), nullptr);
}

TEST_F(PuzzlePageTest, PaintButtonPulsesAndOpensTheColouringPage) {
    puzzlePageLayer* page = runPuzzle(2);
    solve(page);
    KORVA_Button* paint = page->getPaintButton();
    // The scale is read before the pulse begins and serves as the measure for its peak.
    const float rest = paint->getScale();
    stepSeconds(20.0f);  // the tune ends and the pulse begins
    EXPECT_GT(paint->getNumberOfRunningActions(), 0u);
    float largest = 0.0f;
    // The scale is read after each of 540 single frames; one reading after a long step could miss
    // the moment when the button is largest.
    for (int frame = 0; frame < 9 * 60; ++frame) {
        stage().step();
        largest = std::max(largest, paint->getScale());
    }
    EXPECT_EQ(startTimes("ding.mp3").size(), 1u);
    EXPECT_EQ(startTimes("ding2.mp3").size(), 1u);
    EXPECT_NEAR(largest, rest * 1.2f, rest * 0.01f);
    stage().tap(paint->getPosition());
    stepSeconds(2.2f);
    ASSERT_NE(current<PaintPageLayer>(), nullptr);
    // The colouring page must be for the same picture, so the number in the game manager has to
    // survive the change of page.
    EXPECT_EQ(GameManager::sharedInstance()->getKey(), 2);
}

TEST_F(PuzzlePageTest, ButtonsWaitWhileAPieceIsDragged) {
    puzzlePageLayer* page = runPuzzle(3);
    KORVA_TouchObjectShadow* piece = page->getPieces().front();
    stage().touch(0, piece->getPosition(), TouchPhase::Began);
    // Both handlers are called directly, since the point is that they refuse while a piece is
    // held, however the press reaches them.
    page->buttonIndietroCallback(nullptr);
    page->buttonPaintCallback(nullptr);
    // A change of page would be over in this time, so finding the puzzle still current shows that
    // the presses were dropped and not put off.
    stepSeconds(2.2f);
    EXPECT_EQ(current<puzzlePageLayer>(), page);
    stage().touch(0, piece->getPosition(), TouchPhase::Ended);
    // With the finger lifted the same button works at the first tap, so the refusal ends together
    // with the drag.
    stage().tap(page->getBackButton()->getPosition());
    stepSeconds(2.2f);
    EXPECT_NE(current<mainPageLayer>(), nullptr);
}

// A piece let go over a button or half off the screen glides, in a moment, to the nearest place
// where it lies whole on screen and off the buttons; the back button then goes back at a tap.
TEST_F(PuzzlePageTest, ADroppedPieceGlidesClearOfTheButtonsAndWhollyOnScreen) {
    // The window is fixed because the drop points on the edges and in the corner are written for
    // 1024 x 768.
    setWindow(1024, 768);
    puzzlePageLayer* page = runPuzzle(2);
    ASSERT_NE(page, nullptr);
    const engine::Rect back = page->getBackButton()->getBoundingBox();
    const engine::Rect paint = page->getPaintButton()->getBoundingBox();
    const struct {
        const char* where;
        Vec2 at;
    } drops[] = {{"on the back button", Vec2(back.getMidX(), back.getMidY())},
                 {"on the paint button", Vec2(paint.getMidX(), paint.getMidY())},
                 {"in the bottom-left corner", Vec2(0.0f, 0.0f)},
                 {"on the right edge", Vec2(1024.0f, 384.0f)},
                 {"on the top edge between the buttons", Vec2(512.0f, 768.0f)}};
    const auto& pieces = page->getPieces();
    // Each drop uses a piece of its own, so there must be at least as many pieces as drops.
    // Earlier pieces stay where they glided to while the next is dropped.
    ASSERT_GE(pieces.size(), std::size(drops));
    for (size_t i = 0; i < std::size(drops); ++i) {
        SCOPED_TRACE(drops[i].where);
        KORVA_TouchObjectShadow* piece = pieces[i];
        drag(piece, drops[i].at);
        // Had the piece snapped into its place, there would be no glide to look at, so the drop
        // must have left it free.
        ASSERT_FALSE(piece->getLocked());
        EXPECT_NE(piece->getPosition(), piece->getFinalPosition());
        // The place is noted before the glide has had its time, to measure afterwards how far the
        // piece was carried.
        const Vec2 dropped = piece->getPosition();
        stepSeconds(0.4f);
        const engine::Rect box = piece->getBoundingBox();
        EXPECT_GE(box.getMinX(), -0.01f);
        EXPECT_GE(box.getMinY(), -0.01f);
        EXPECT_LE(box.getMaxX(), 1024.01f);
        EXPECT_LE(box.getMaxY(), 768.01f);
        EXPECT_FALSE(box.intersectsRect(back));
        EXPECT_FALSE(box.intersectsRect(paint));
        // Only as far as it takes: never more than a piece and a button away from where it was let go.
        EXPECT_LT((piece->getPosition() - dropped).length(),
                  box.size.width + box.size.height + back.size.width + back.size.height);
    }
    // This is the point where the first piece was dropped, so the tap gets through to the button
    // only if the piece has moved off it.
    stage().tap(Vec2(back.getMidX(), back.getMidY()));
    stepSeconds(2.2f);
    EXPECT_NE(current<mainPageLayer>(), nullptr) << "the back button is not buried";
}

TEST_F(PuzzlePageTest, WitchIgnoresTapsWhileFlying) {
    puzzlePageLayer* page = runPuzzle(1);
    KORVA_TouchObject* witch = page->getScenery("sanim7_monster.png");
    ASSERT_NE(witch, nullptr);
    // Her resting place is noted before the first tap; it is used for the later taps and to check
    // that the flight brings her back.
    const Vec2 home = witch->getPosition();
    // Pieces start in the room around the picture, where the witch lives: those lying on her
    // are put in their places first, as a child would.
    for (KORVA_TouchObjectShadow* piece : page->getPieces()) {
        if (piece->getBoundingBox().containsPoint(home)) drag(piece, piece->getFinalPosition());
    }
    stage().tap(home);
    stage().step();
    // The second tap comes one frame after the first, when she has hardly left, so she is still
    // under the finger and has to ignore it.
    stage().tap(home);
    EXPECT_EQ(startTimes("strega_volante.mp3").size(), 1u);
    // The flight is over by then. She must be back at exactly the same point, and the next tap
    // starts the sound a second time.
    stepSeconds(5.2f);
    EXPECT_EQ(witch->getPosition(), home);
    stage().tap(home);
    EXPECT_EQ(startTimes("strega_volante.mp3").size(), 2u);
}

TEST_F(PuzzlePageTest, LeavingDuringTheTuneRestoresTheMusic) {
    KORVA_AudioEngine::sharedInstance()->playBackgroundMusic("maintheme.mp3", true);
    const int music = KORVA_AudioEngine::sharedInstance()->getMusicId();
    puzzlePageLayer* page = runPuzzle(0);
    solve(page);
    const int tune = page->getHappyMusicId();
    // The tune must really be playing here, or leaving the page would have nothing to stop and the
    // test would prove nothing.
    ASSERT_NE(tune, -1);
    // Running an empty scene takes the puzzle off the stage in the middle of the tune, without
    // going through its back button.
    stage().runScene(engine::Scene::create());
    stage().step();
    EXPECT_FALSE(m_silent->isActive(tune));
    EXPECT_FLOAT_EQ(m_silent->volumeOf(music), KORVA_AudioEngine::sharedInstance()->heardMusicVolume(0.2f));
    // The one applause is from the completion itself. A tune cut short by leaving must not bring
    // the applause that follows one played to its end.
    EXPECT_EQ(startTimes("applausi.mp3").size(), 1u) << "no second applause";
}

TEST_F(PuzzlePageTest, APictureWithoutALayoutFileIsShownFittedToTheScreen) {
    setWindow(1024, 768);
    ScratchFolder assets;
    std::filesystem::copy_file(std::string(MOONFABLE_ASSETS_DIR) + "/2.png", assets.file("9.png"));
    // The scratch folder is searched first and the real assets after it, so the copied picture is
    // found as number 9 while all the other files still come from their usual place.
    engine::FileUtils::sharedInstance().setSearchPaths({assets.path(), MOONFABLE_ASSETS_DIR});
    puzzlePageLayer* page = runPuzzle(9);  // there is no "9-ipad-normal.xml"
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->getPieces().empty());
    KORVA_TouchObject* picture = page->getBaseImage();
    // At this scale of two thirds the picture is 1024 x 768 and fills the window both ways, which
    // the size and centre below confirm.
    EXPECT_FLOAT_EQ(picture->getScale(), 768.0f / 1152.0f);  // 1536 x 1152: as wide as the screen
    const engine::Rect box = picture->getBoundingBox();
    EXPECT_NEAR(box.getMidX(), 512.0f, 0.01f);
    EXPECT_NEAR(box.getMidY(), 384.0f, 0.01f);
    EXPECT_NEAR(box.size.width, 1024.0f, 0.01f);

    // And it is drawn: the middle of the screen changes when it is hidden.
    const int x = stage().width() / 2, y = stage().height() / 2;
    // A frame is stepped before each reading, so the pixel shows the present state of the page:
    // first with the picture, then without it.
    stage().step();
    const engine::Color4B shown = stage().pixelAt(x, y);
    picture->setVisible(false);
    stage().step();
    EXPECT_NE(stage().pixelAt(x, y), shown);
}

}  // namespace
