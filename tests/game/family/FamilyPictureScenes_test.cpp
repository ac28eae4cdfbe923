/** @file FamilyPictureScenes_test.cpp The family's pictures in the game, with real taps: found on the
 * menu's next page, played to the end as a jigsaw at each size, a line drawing coloured with the
 * colour kept inside each shape, and adding (a dropped file) and removing behind the gate. */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/gate/KORVA_KidsControlPopUp.h"
#include "KORVA/layers/KORVA_MessageBox.h"
#include "KORVA/paint/KORVA_MaskedPaintNode.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_TouchObjectShadow.h"
#include "engine/event/Touch.h"
#include "engine/render/Image.h"
#include "engine/stage/Stage.h"
#include "game/FamilyShelf.h"
#include "game/GameManager.h"
#include "game/PaintPageLayer.h"
#include "game/PuzzleProgress.h"
#include "game/PuzzleSizeChooser.h"
#include "game/family/FamilyPictureIntake.h"
#include "game/family/FamilyPictures.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"
#include "tests/game/GamePageTest.h"
#include "tests/harness/GateAnswer.h"
#include "tests/harness/LineArtDrawing.h"
#include "tests/harness/PhotoFiles.h"
#include "tests/harness/PuzzlePlayer.h"

using engine::TouchPhase;
using engine::Vec2;
using namespace moonfable::test;

namespace {

// The tests drive the game through its own menu and pages and look nodes up again by tag or
// through the shelf, because each call of menu() starts another menu scene. A picture meant to be
// on the shelf from the start is added before menu() is called.
class FamilyScenesTest : public GamePageTest {
protected:
    // Set in the constructor because the window must have its size before SetUp starts the stage.
    // A derived fixture's constructor runs after this one and can still replace the size.
    FamilyScenesTest() { setWindowSize(1024, 768); }

    /// Made on first use: the stage exists only once StageTest::SetUp has run.
    PuzzlePlayer& player() {
        // Built once per test; later calls return the same player.
        if (!m_player) m_player.emplace(stage());
        return *m_player;
    }
    /// The file `name` in the writable folder holding `bytes`.
    std::string fileOf(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = scratch().file(name);
        // A function that returns a value cannot use the ASSERT macros, so a failed write is
        // recorded here and the test goes on with the path.
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    // Puts a picture straight into the family's store, with no gate and no intake, for tests that
    // need one to be there already. The refusal check does not stop the test, so a caller that
    // cannot go on without the picture checks the key against 0 itself.
    int addFile(const std::string& path) {
        FamilyPictures::Refusal refusal = FamilyPictures::Refusal::None;
        const int key = FamilyPictures::addFile(path, refusal);
        EXPECT_EQ(refusal, FamilyPictures::Refusal::None) << path;
        return key;
    }
    // Runs another menu scene and waits until the player reports it settled. Pointers taken from
    // an earlier menu should not be used after this call.
    mainPageLayer* menu() {
        stage().runScene(GameManager::sharedInstance()->getScene(SceneMainMenu, false));
        return player().settledMenu();
    }
    void tapNode(const engine::Node* node) {
        // A fatal failure leaves just this helper, not the test that called it, so the test
        // carries on with its next line.
        ASSERT_NE(node, nullptr);
        stage().tap(PuzzlePlayer::centreOf(node));
        stage().step();
    }
    /// Slides the menu on to the page after the built-in pictures.
    void showFamilyPage(mainPageLayer* page) {
        ASSERT_NE(page->getFamilyShelf(), nullptr);
        tapNode(page->getFamilyShelf()->getNextButton());
        // The extra tenth of a second lets the slide finish, so positions measured afterwards are
        // final.
        stepSeconds(FamilyShelf::kPageSeconds + 0.1f);
    }
    // A card carries its picture's key as its tag. Null means that the shelf has no card for the
    // picture, which the removal test uses as its proof.
    KORVA_Button* cardOf(const mainPageLayer* page, int picture) const {
        for (KORVA_Button* card : page->getFamilyShelf()->getCards()) {
            if (card->getTag() == picture) return card;
        }
        return nullptr;
    }
    static KORVA_KidsControlPopUp* gateOn(engine::Node* page) {
        // Null both when no gate is open and when the child under that tag is of another type, so
        // callers can test for either with one check.
        return dynamic_cast<KORVA_KidsControlPopUp*>(page->getChildByTag(KORVA_KidsControlButton2::kGateTag));
    }
    static KORVA_MessageBox* messageOn(engine::Node* page) {
        return dynamic_cast<KORVA_MessageBox*>(page->getChildByTag(FamilyPictureIntake::kMessageTag));
    }
    /// Waits for the gate on `page` to stand still (it takes no answer while it moves), answers it.
    void answerGate(engine::Node* page) {
        stepSeconds(1.2f);
        // Looked up after the wait, so the pointer is fresh when the answer is tapped.
        KORVA_KidsControlPopUp* gate = gateOn(page);
        ASSERT_NE(gate, nullptr);
        tapGateAnswer(stage(), gate);
    }
    /// Steps until the intake is done: its work beside the main thread takes real time, however
    /// fast the frames are stepped (a minute at most, for a loaded machine).
    void waitForIntake() {
        // Measured on the steady clock and not in frames, since stepped frames can pass much
        // faster than the background work. Running out of time is not reported here; the caller's
        // next checks show it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (FamilyPictureIntake::isBusy() && std::chrono::steady_clock::now() < deadline) stage().step();
        stage().step();
    }
    // Pictures for a person to look at: the result of the write is not checked, so it does not
    // decide whether a test passes.
    void saveShot(const std::string& name) {
        const std::string folder = std::string(MOONFABLE_TEST_OUTPUT) + "/family";
        engine::FileUtils::createDirectories(folder);
        stage().screenshot()->saveToFile(folder + "/" + name + ".png");
    }

    // Empty until player() first runs, so use player() and not this field.
    std::optional<PuzzlePlayer> m_player;
};

TEST_F(FamilyScenesTest, AnAddedPhotoIsFoundOnTheNextPageAndPlaysToTheEndAtEverySize) {
    // Taken with the camera on its side: stored sideways, tagged to be turned.
    const Rgba stored = storedAsCamera(uprightMarkers(800, 600), 6);
    // The same orientation, 6, goes to both calls: the pixels are stored a quarter turn off and
    // the tag says how to turn them back. An 800x600 picture is thus stored as 600x800, and
    // reading it without the tag would give an upright base picture, which the width check below
    // catches.
    const int picture = addFile(fileOf("camera.jpg", withExifOrientation(jpegOf(stored), 6, true)));
    ASSERT_NE(picture, 0);

    for (const KORVA_PuzzleSize size : puzzle_sizes::kAll) {
        // Chosen before the puzzle opens, because the number of pieces depends on it.
        PuzzleProgress::chooseSize(size);
        mainPageLayer* page = menu();
        ASSERT_NE(page, nullptr);
        // The window is 1024 wide, so a centre beyond that lies past its right edge.
        EXPECT_GT(PuzzlePlayer::centreOf(cardOf(page, picture)).x, 1024.0f) << "waits on the next page";
        showFamilyPage(page);
        // Measured again, since the slide has moved the card.
        const Vec2 card = PuzzlePlayer::centreOf(cardOf(page, picture));
        ASSERT_GT(card.x, 0.0f);
        ASSERT_LT(card.x, 1024.0f) << "slid into view";
        if (size == KORVA_PuzzleSize::Normal) saveShot("menu-family-page-1024x768");
        stage().tap(card);
        puzzlePageLayer* puzzle = player().waitFor<puzzlePageLayer>();
        ASSERT_NE(puzzle, nullptr);
        // The entrance has to be over before the pieces are checked and moved.
        stepSeconds(PuzzlePlayer::kPuzzleEntranceSeconds);
        EXPECT_EQ(puzzle->getPictureNumber(), picture);
        const size_t expected = size == KORVA_PuzzleSize::Easy     ? 6u
                                : size == KORVA_PuzzleSize::Normal ? 12u
                                                                   : 24u;
        EXPECT_EQ(puzzle->getPieces().size(), expected);
        // Upright: the base picture is the landscape one the camera saw.
        EXPECT_GT(puzzle->getBaseImage()->getContentSize().width,
                  puzzle->getBaseImage()->getContentSize().height);
        EXPECT_EQ(puzzle->getPaintButton(), nullptr) << "a photo is no colouring page";
        player().solve(*puzzle);
        EXPECT_TRUE(puzzle->isCompleted()) << puzzle_sizes::nameOf(size);
        // Checked in the stored progress as well as on the page, because the stored progress is
        // what outlasts this puzzle page.
        EXPECT_TRUE(PuzzleProgress::isCompleted(picture, size));
        if (size == KORVA_PuzzleSize::Normal) {
            stepSeconds(1.5f);
            saveShot("family-puzzle-done-1024x768");
        }
    }
    mainPageLayer* page = menu();
    // Progress is kept per size, so the three rounds on the same picture add up to 3.
    EXPECT_EQ(PuzzleProgress::completedCount(picture), 3);
    ASSERT_NE(page->getFamilyShelf(), nullptr);
}

TEST_F(FamilyScenesTest, ALineDrawingColoursInMagicModeWithoutLeakingThroughItsGaps) {
    const LineArtDrawing drawing(1536, 1152, 4, 3, 3.0f, 90, {1, 2, 3, 4});
    const int drawn =
        addFile(fileOf("drawing.png", pngOf(Rgba{drawing.width(), drawing.height(), drawing.rgba()})));
    ASSERT_NE(drawn, 0);
    // Both pages below take their picture from this key, so it is set before either is run.
    GameManager::sharedInstance()->setKey(drawn);
    puzzlePageLayer* puzzle = runPage<puzzlePageLayer>(ScenePuzzle);
    ASSERT_NE(puzzle, nullptr);
    ASSERT_NE(puzzle->getPaintButton(), nullptr) << "a line drawing is also a colouring page";

    PaintPageLayer* paint = runPage<PaintPageLayer>(ScenePaint);
    ASSERT_NE(paint, nullptr);
    stepSeconds(PaintPageLayer::kPenEntranceSeconds + 0.2f);
    // Colouring inside one shape depends on the stencil, so without it the stroke would prove
    // nothing.
    ASSERT_TRUE(paint->isStencilUsable());
    // In this mode the shape where the stroke begins, here the first box, is the one that may take
    // colour.
    paint->getCanvas()->setPaintModality(paintMaskedRegion);
    // From the middle of the first box across its wall's 1 px gap into the next box and back.
    int cx = 0, cy = 0, nx = 0, ny = 0;
    drawing.centreOf(0, cx, cy);
    drawing.centreOf(1, nx, ny);
    // Two legs: over to the second centre, then back to a point 60 px along y from the first, so
    // the return does not just retrace the way out.
    const std::vector<Vec2> points = {Vec2(cx, cy), Vec2(nx, ny), Vec2(cx, cy + 60.0f)};
    // The points are in picture pixels and are converted for each touch, so the stroke follows the
    // drawing whatever the canvas's scale and place on the screen.
    stage().touch(0, paint->screenPointOfPicturePixel(points[0].x, points[0].y), TouchPhase::Began);
    stage().step();
    for (size_t leg = 1; leg < points.size(); ++leg) {
        // Each leg is cut into 16 moves with a frame after each, 32 in all. It starts at 1 because
        // the leg's first point has already been sent; i = 8 gives the point halfway between the
        // two ends, and i = 16 the end itself.
        for (int i = 1; i <= 16; ++i) {
            const Vec2 at = points[leg - 1] + (points[leg] - points[leg - 1]) * (i / 16.0f);
            stage().touch(0, paint->screenPointOfPicturePixel(at.x, at.y), TouchPhase::Moved);
            stage().step();
        }
    }
    stage().touch(0, paint->screenPointOfPicturePixel(points.back().x, points.back().y), TouchPhase::Ended);
    stage().step();
    saveShot("family-line-art-colouring-1024x768");

    const engine::RefPtr<engine::Image> painting(paint->getCanvas()->readPainting());
    int inFirst = 0, inSecond = 0;
    for (int row = 0; row < painting->getHeight(); ++row) {
        for (int x = 0; x < painting->getWidth(); ++x) {
            // Any alpha above 0 counts as paint, so even a faint edge in the second box would be a
            // leak.
            if (painting->getPixel(x, row).a == 0) continue;
            // The painting's own coordinates are used to ask the drawing, so the two must match
            // pixel for pixel. Paint that lies in neither of the two boxes is not counted.
            const int shape = drawing.shapeAt(x, row);
            inFirst += shape == 0 ? 1 : 0;
            inSecond += shape == 1 ? 1 : 0;
        }
    }
    // Shows that the stroke really painted; otherwise an empty canvas would pass the leak check
    // below.
    EXPECT_GT(inFirst, 1000);
    EXPECT_EQ(inSecond, 0) << "the colour leaked through the gap";
}

// Three offers to the same menu: gate closed, gate answered for a picture that is too large, gate
// answered for a good one. The order matters, because the checks on keys() expect an empty store
// until the last.
TEST_F(FamilyScenesTest, ADroppedPictureJoinsTheMenuOnlyPastTheGate) {
    const std::string photo = fileOf("dropped.jpg", jpegOf(uprightMarkers(640, 480)));
    // 10000 x 6000 is 60,000,000 pixels.
    const std::string huge = fileOf("huge.png", pngClaiming(10000, 6000));
    mainPageLayer* page = menu();
    ASSERT_NE(page, nullptr);

    // The gate closed unanswered: nothing is added.
    ASSERT_TRUE(FamilyPictureIntake::offerFile(photo));
    stepSeconds(1.2f);
    KORVA_KidsControlPopUp* gate = gateOn(page);
    ASSERT_NE(gate, nullptr);
    tapNode(gate->getCloseButton());
    stepSeconds(1.0f);
    EXPECT_FALSE(FamilyPictureIntake::isBusy());
    EXPECT_TRUE(FamilyPictures::keys().empty());

    // Answered, but 60 megapixels: told why, nothing kept.
    ASSERT_TRUE(FamilyPictureIntake::offerFile(huge));
    answerGate(page);
    waitForIntake();
    ASSERT_NE(messageOn(page), nullptr);
    // The expected text comes from the same lookup by key, so the check does not depend on the
    // language in use.
    EXPECT_EQ(messageOn(page)->getLabel()->getString(), KORVA_LocalizedString("family_too_large", ""));
    EXPECT_TRUE(FamilyPictures::keys().empty());
    // Waits for this message to go: messageOn() finds messages by tag and could otherwise pick up
    // the old one after the next offer.
    stepSeconds(FamilyPictureIntake::kMessageSeconds + 1.0f);

    // Answered: added, told, and its card on the menu at once.
    ASSERT_TRUE(FamilyPictureIntake::offerFile(photo));
    answerGate(page);
    waitForIntake();
    // Exactly one: neither the offer closed at the gate nor the refused picture left anything
    // behind.
    ASSERT_EQ(FamilyPictures::keys().size(), 1u);
    ASSERT_NE(messageOn(page), nullptr);
    EXPECT_EQ(messageOn(page)->getLabel()->getString(), KORVA_LocalizedString("family_added", ""));
    stage().step(2);
    // Looked for on the same page, without a new menu(), so the shelf must have taken up the
    // picture while running.
    EXPECT_NE(cardOf(page, FamilyPictures::keys().front()), nullptr);
}

TEST_F(FamilyScenesTest, RemovingAPictureIsBehindTheGate) {
    const int picture = addFile(fileOf("photo.jpg", jpegOf(uprightMarkers(640, 480))));
    mainPageLayer* page = menu();
    showFamilyPage(page);
    KORVA_KidsControlButton2* remove = page->getFamilyShelf()->getRemoveButton(picture);
    ASSERT_NE(remove, nullptr);
    tapNode(remove);
    stepSeconds(1.2f);
    ASSERT_NE(gateOn(page), nullptr);
    tapNode(gateOn(page)->getCloseButton());
    stepSeconds(1.0f);
    EXPECT_TRUE(FamilyPictures::contains(picture)) << "a child's tap removes nothing";

    // The button is asked for again, so the test does not rely on the earlier node still being
    // there.
    tapNode(page->getFamilyShelf()->getRemoveButton(picture));
    // The single frame inside tapNode() is enough for the gate to exist; answerGate() then waits
    // until it can be answered.
    ASSERT_NE(gateOn(page), nullptr);
    answerGate(page);
    stepSeconds(1.0f);
    EXPECT_FALSE(FamilyPictures::contains(picture));
    EXPECT_EQ(cardOf(page, picture), nullptr);
    EXPECT_NE(page->getFamilyShelf()->getAddButton(), nullptr) << "the add button is still there";
}

}  // namespace

namespace {

/// The shelf on every window shape: its controls inside the window and finger-sized.
class FamilyShelfShapesTest : public FamilyScenesTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    // Runs after the base fixture's constructor, so the shape under test replaces 1024x768 before
    // the stage starts.
    FamilyShelfShapesTest() {
        setWindowSize(static_cast<int>(GetParam().width), static_cast<int>(GetParam().height));
    }
};

// Built from two opposite corners of the node's content, so it holds for nodes that are moved or
// scaled but not turned. Transparent margins count as part of the box.
engine::Rect screenBox(const engine::Node* node) {
    const Vec2 low = node->convertToWorldSpace(Vec2::zero());
    const Vec2 high =
        node->convertToWorldSpace(Vec2(node->getContentSize().width, node->getContentSize().height));
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// The half point of tolerance absorbs rounding from scaled positions. The null check comes first
// because screenBox() reads the node at once.
void expectReachable(const engine::Node* node, const engine::Rect& window, const char* what) {
    ASSERT_NE(node, nullptr) << what;
    const engine::Rect box = screenBox(node);
    EXPECT_GE(box.size.width, FamilyShelf::kMinTarget - 0.5f) << what;
    EXPECT_GE(box.size.height, FamilyShelf::kMinTarget - 0.5f) << what;
    EXPECT_GE(box.getMinX(), window.getMinX() - 0.5f) << what;
    EXPECT_GE(box.getMinY(), window.getMinY() - 0.5f) << what;
    EXPECT_LE(box.getMaxX(), window.getMaxX() + 0.5f) << what;
    EXPECT_LE(box.getMaxY(), window.getMaxY() + 0.5f) << what;
}

TEST_P(FamilyShelfShapesTest,
       TheFamilysButtonsAreInsideTheWindowAndFingerSizedAndItsCardsTakeThePicturesPlaces) {
    const engine::Rect window = engine::Stage::sharedInstance().getVisibleRect();
    const int picture = addFile(fileOf("photo.jpg", jpegOf(uprightMarkers(800, 600))));
    mainPageLayer* page = menu();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->getPictureButtons().empty());
    // Measured before the page turns, since the slide carries the built-in pictures away.
    const engine::Rect firstPicture = screenBox(page->getPictureButtons().front());
    // Checked on the first page, because on the last one this button is hidden.
    expectReachable(page->getFamilyShelf()->getNextButton(), window, "next page");
    showFamilyPage(page);
    const engine::Rect card = screenBox(cardOf(page, picture));
    // Place and height must match to within a point; the width is not compared.
    EXPECT_NEAR(card.getMidX(), firstPicture.getMidX(), 1.0f) << "in the first picture's place";
    EXPECT_NEAR(card.getMidY(), firstPicture.getMidY(), 1.0f);
    EXPECT_NEAR(card.size.height, firstPicture.size.height, 1.0f);
    const engine::Rect remove = screenBox(page->getFamilyShelf()->getRemoveButton(picture));
    EXPECT_TRUE(remove.intersectsRect(card)) << "on its card";
    EXPECT_GE(std::min(remove.size.width, remove.size.height), FamilyShelf::kMinTarget - 0.5f);
    expectReachable(page->getFamilyShelf()->getAddButton(), window, "add");
    expectReachable(page->getFamilyShelf()->getPreviousButton(), window, "previous page");
    // One added picture does not fill more than one family page, so there is nothing further to
    // turn to.
    EXPECT_FALSE(page->getFamilyShelf()->getNextButton()->isVisible()) << "the last page";
    saveShot("menu-family-page-" + std::to_string(static_cast<int>(GetParam().width)) + "x" +
             std::to_string(static_cast<int>(GetParam().height)));
}

// Just the TEST_P above runs once per shape; the TEST_F cases of the base fixture are not
// repeated.
INSTANTIATE_TEST_SUITE_P(Shapes, FamilyShelfShapesTest,
                         ::testing::Values(engine::Size(1024, 768), engine::Size(768, 1024),
                                           engine::Size(390, 844), engine::Size(844, 390)),
                         [](const ::testing::TestParamInfo<engine::Size>& info) {
                             // The cast to int matters: test names allow letters, digits and
                             // underscores, while std::to_string of the float 1024 gives
                             // "1024.000000", with a dot.
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
