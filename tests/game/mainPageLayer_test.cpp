/** @file mainPageLayer_test.cpp The main menu on the four window shapes, its entrance, and the way
 * into a puzzle, with the real button file and real touches. */
#include "game/mainPageLayer.h"

#include <gtest/gtest.h>

#include "KORVA/layers/KORVA_MessageBox.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_FingerSize.h"
#include "KORVA/ui/KORVA_LabelTTF.h"
#include "game/MenuButtonPosObj.h"
#include "game/PaperToysScene.h"
#include "game/PictureLoadMark.h"
#include "game/puzzlePageLayer.h"
#include "tests/game/GamePageTest.h"
#include "tests/harness/ScriptedContentSource.h"

using engine::KeyCode;
using engine::Size;
using engine::Vec2;
using namespace moonfable::test;

namespace {

class MainPageTest : public GamePageTest {
protected:
    // The end request and the scripted source live outside the fixture and would carry over into
    // the next test. Both are undone here before the base class tears down, also after tests that
    // used neither.
    void TearDown() override {
        engine::Stage::sharedInstance().withdrawEnd();
        ScriptedContentSource::uninstall();
        GamePageTest::TearDown();
    }
    // Buttons are found by tag, which holds the picture's number, and not by their place in the
    // list, which follows the button file. The result is null when no button has that number.
    static KORVA_Button* pictureButton(const mainPageLayer* menu, int picture) {
        for (KORVA_Button* button : menu->getPictureButtons()) {
            if (button->getTag() == picture) return button;
        }
        return nullptr;
    }
    // Null means that the tile carries no mark, which several tests check as a state of its own.
    static const PictureLoadMark* markOn(const engine::Node* tile) {
        return dynamic_cast<const PictureLoadMark*>(tile->getChildByTag(PictureLoadMark::kTag));
    }
    static Vec2 centreOf(const engine::Node* node) {
        const Size size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }
    // Boxes are counted by type over all the children, so a second box shows up even if both have
    // the same tag.
    static size_t boxesOn(const mainPageLayer* menu) {
        size_t boxes = 0;
        for (const engine::Node* child : menu->getChildren()) {
            boxes += dynamic_cast<const KORVA_MessageBox*>(child) != nullptr ? 1 : 0;
        }
        return boxes;
    }
};

struct Shape {
    Size window;
    float factor;
};
// The factor grows as the window gets wider for its height: 1024 x 768 is 1.33 to 1 and takes
// 0.23, while 2340 x 1080 is about 2.17 to 1 and takes 0.30.
const Shape kShapes[] = {
    {{1024, 768}, 0.23f}, {{1280, 800}, 0.25f}, {{1920, 1080}, 0.27f}, {{2340, 1080}, 0.30f}};

TEST_F(MainPageTest, ButtonsLandWhereTheFileSaysOnEveryShape) {
    MenuButtonPosObj::List file;
    // The file is read here apart from the page, so the expected places come from the data itself.
    // An empty list would let the loop below pass without checking a button, hence the assertion.
    ASSERT_GT(MenuButtonPosObj::loadFromFile("MenuButtonsPos.xml", file), 0u);
    const Size background(2048, 1536);  // "bg_main.jpg"
    for (const Shape& shape : kShapes) {
        setWindow(shape.window.width, shape.window.height);
        mainPageLayer* menu = runPage<mainPageLayer>(SceneMainMenu);
        ASSERT_NE(menu, nullptr);
        stepSeconds(3.0f);  // every button has grown to its size
        const auto& buttons = menu->getPictureButtons();
        // The loop uses one index for both lists, so their sizes must agree before it starts.
        ASSERT_EQ(buttons.size(), file.size());
        const float W = shape.window.width, H = shape.window.height;
        for (size_t i = 0; i < file.size(); ++i) {
            SCOPED_TRACE(testing::Message() << W << "x" << H << " button " << i);
            const Vec2 at = file[i]->getPosition();
            EXPECT_EQ(buttons[i]->getTag(), file[i]->getKey());
            EXPECT_NEAR(buttons[i]->getPositionX(), W * at.x / background.width, 0.01f);
            // The file measures y downwards from the top of the background, the stage upwards from
            // the bottom. In a window 768 high, a file y of 384 becomes 768 - 768 * 384 / 1536 =
            // 576.
            EXPECT_NEAR(buttons[i]->getPositionY(), H - H * at.y / background.height, 0.01f);
            const float height = buttons[i]->getBoundingBox().size.height;
            // The bounding box includes the button's scale, so this is the height seen on screen.
            // At 1024 x 768 a button with a file scale of 1 should be 768 * 0.23 = 176.6 high,
            // give or take 7.7.
            EXPECT_NEAR(height, H * shape.factor * file[i]->getScalatura(), 0.01f * H);
        }
        EXPECT_FLOAT_EQ(mainPageLayer::layoutFactorFor(shape.window), shape.factor);
        // Corner buttons come to rest at their places.
        EXPECT_NEAR(menu->getInfoButton()->getPositionX(), 0.06f * W, 0.5f);
        // The more-games button rests with its position exactly on the right edge of the window,
        // so the expected x is the full width.
        EXPECT_NEAR(menu->getMoreGamesButton()->getPositionX(), W, 0.5f);
    }
}

TEST_F(MainPageTest, EntrancePopsTheButtonsInTurnWithSounds) {
    mainPageLayer* menu = runPage<mainPageLayer>(SceneMainMenu);
    ASSERT_NE(menu, nullptr);
    const auto& buttons = menu->getPictureButtons();
    ASSERT_GE(buttons.size(), 2u);
    // This is read before any time is stepped: the last button's turn has not come, so it must
    // still be at scale zero.
    EXPECT_EQ(buttons.back()->getScale(), 0.0f);
    // The wait grows with the list, 0.15 seconds for each button and 1.2 more for the last to
    // finish: eight buttons would give 2.4 seconds.
    stepSeconds(0.15f * static_cast<float>(buttons.size()) + 1.2f);
    int pops = 0;
    // Searching backwards from position 0 can match at the very start alone, so this tests for a
    // prefix and accepts whichever numbered sound was chosen.
    for (const std::string& file : started()) pops += file.rfind("cunetta_up_", 0) == 0 ? 1 : 0;
    EXPECT_EQ(pops, static_cast<int>(buttons.size()));
    EXPECT_GT(buttons.back()->getScale(), 0.0f);
}

TEST_F(MainPageTest, ReleasingPictureThreeRunsItsPuzzle) {
    mainPageLayer* menu = runPage<mainPageLayer>(SceneMainMenu);
    stepSeconds(3.0f);
    KORVA_Button* three = nullptr;
    for (KORVA_Button* button : menu->getPictureButtons()) {
        if (button->getTag() == 3) three = button;
    }
    ASSERT_NE(three, nullptr);
    stage().tap(three->getPosition());
    stepSeconds(2.2f);  // curtains close and open again
    puzzlePageLayer* puzzle = current<puzzlePageLayer>();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->getPictureNumber(), 3);
    EXPECT_EQ(GameManager::sharedInstance()->getKey(), 3);
    // The expected number of pieces comes from the picture's own position data, so the test holds
    // if the cut is changed.
    EXPECT_EQ(puzzle->getPieces().size(), KORVA_PositionsObj(3).getPositions().size());
}

TEST_F(MainPageTest, APictureStillOnItsWayShowsItsProgressThenOpens) {
    // The source must be in place before the menu runs, because the menu asks it to fetch the
    // remaining packs as soon as it shows.
    ScriptedContentSource& packs = ScriptedContentSource::install();
    packs.set("puzzle", ScriptedContentSource::State::Ready);
    mainPageLayer* menu = runPage<mainPageLayer>(SceneMainMenu);
    EXPECT_EQ(packs.restFetches, 1);  // the rest comes once the menu shows
    stepSeconds(3.0f);
    KORVA_Button* three = pictureButton(menu, 3);
    ASSERT_NE(three, nullptr);
    const Vec2 centre = centreOf(three);
    // The colour at the tile's centre is taken before the tap, as the measure for the darkening
    // that is checked once the mark is up.
    const engine::Color4B before = stage().pixelAt(static_cast<int>(centre.x), static_cast<int>(centre.y));

    stage().tap(three->getPosition());
    // The picture and the cut chosen on the menu (the usual one until another is chosen).
    EXPECT_EQ(packs.requests, (std::vector<std::string>{"picture-3", "picture-3-normal"}));
    packs.set("picture-3", ScriptedContentSource::State::Ready);
    packs.set("picture-3-normal", ScriptedContentSource::State::Loading, 0.25f);
    stepSeconds(1.0f);
    ASSERT_NE(markOn(three), nullptr);
    // The puzzle's scene and the picture are here, a quarter of the cut: three quarters in all.
    EXPECT_EQ(markOn(three)->getLitDots(), PictureLoadMark::kDots * 3 / 4);
    EXPECT_EQ(current<mainPageLayer>(), menu);
    // The veil darkens the picture where the mark is drawn, wherever the tile stands.
    const engine::Color4B veiled =
        stage().pixelAt(static_cast<int>(centre.x), static_cast<int>(centre.y + 2));
    // The three channels are added up and compared, so any darkening passes and the test does not
    // depend on the veil's exact strength.
    EXPECT_LT(veiled.r + veiled.g + veiled.b, before.r + before.g + before.b);

    // No second tap follows: the menu itself has to notice that the last pack is ready and open
    // the puzzle chosen earlier.
    packs.set("picture-3-normal", ScriptedContentSource::State::Ready);
    stepSeconds(2.4f);  // it opens by itself: curtains close and open again
    puzzlePageLayer* puzzle = current<puzzlePageLayer>();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->getPictureNumber(), 3);
}

TEST_F(MainPageTest, APictureOnTheDeviceIsUnpackedBehindCurtainsThatCloseAtOnce) {
    ScriptedContentSource& packs = ScriptedContentSource::install();
    packs.set("puzzle", ScriptedContentSource::State::Ready);
    // Kept from an earlier visit: only unpacking remains, which a tap starts.
    packs.set("picture-4", ScriptedContentSource::State::Missing, 0.0f, true);
    packs.set("picture-4-normal", ScriptedContentSource::State::Missing, 0.0f, true);
    // Its last bytes just arrived and it is being unpacked.
    packs.set("picture-6", ScriptedContentSource::State::Loading, 0.9f, true);
    packs.set("picture-6-normal", ScriptedContentSource::State::Ready);
    // Picture 4 has both packs missing from memory, so the tap must request both. Picture 6 has
    // one pack already loading and the other ready, so the tap must request nothing.
    const struct {
        int picture;
        std::vector<std::string> asked;
    } cases[] = {{4, {"picture-4", "picture-4-normal"}}, {6, {}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.picture);
        mainPageLayer* menu = runPage<mainPageLayer>(SceneMainMenu);
        stepSeconds(3.0f);
        // The second pass uses the same source, so earlier requests are dropped and the list holds
        // those made by this tap.
        packs.requests.clear();
        KORVA_Button* tile = pictureButton(menu, each.picture);
        ASSERT_NE(tile, nullptr);
        stage().tap(tile->getPosition());
        stage().step();
        EXPECT_EQ(packs.requests, each.asked);
        EXPECT_EQ(markOn(tile), nullptr) << "no mark: the curtains are closing";
        ASSERT_NE(menu->getUpperCurtain(), nullptr);
        EXPECT_EQ(menu->getUpperCurtain()->getParent(), menu);
        // This is long enough for an ordinary change of page to be nearly over, yet the menu must
        // still be current, because the packs have not been set ready.
        stepSeconds(2.0f);  // closed long since, and held closed
        EXPECT_EQ(current<mainPageLayer>(), menu);
        EXPECT_EQ(menu->getUpperCurtain()->getParent(), menu);
        const std::string pack = "picture-" + std::to_string(each.picture);
        packs.set(pack, ScriptedContentSource::State::Ready);
        packs.set(pack + "-normal", ScriptedContentSource::State::Ready);
        // The curtains are closed already, so half the change remains: 1.2 seconds do here where a
        // tap on a ready picture is given 2.2 or more.
        stepSeconds(1.2f);  // built at once, the curtains opening
        puzzlePageLayer* puzzle = current<puzzlePageLayer>();
        ASSERT_NE(puzzle, nullptr);
        EXPECT_EQ(puzzle->getPictureNumber(), each.picture);
    }
}

TEST_F(MainPageTest, APictureThatFailsToUnpackBehindTheCurtainsGivesTheMenuBack) {
    ScriptedContentSource& packs = ScriptedContentSource::install();
    packs.set("puzzle", ScriptedContentSource::State::Ready);
    packs.set("picture-1", ScriptedContentSource::State::Ready);
    // The cut is missing but kept on the device, so the tap closes the curtains at once, as in the
    // test above. The picture itself is ready, which leaves the cut as the one thing that can
    // fail.
    packs.set("picture-1-normal", ScriptedContentSource::State::Missing, 0.0f, true);
    mainPageLayer* menu = runPage<mainPageLayer>(SceneMainMenu);
    stepSeconds(3.0f);
    stage().tap(pictureButton(menu, 1)->getPosition());
    stepSeconds(1.5f);
    // The failure comes 1.5 seconds after the tap, when the curtains are already shut, so the menu
    // has to be given back from behind them.
    packs.set("picture-1-normal", ScriptedContentSource::State::Failed);
    stepSeconds(2.5f);
    EXPECT_EQ(current<puzzlePageLayer>(), nullptr);
    // The page is asked for anew, since the menu that comes back need not be the same object as
    // the one tapped before.
    mainPageLayer* again = current<mainPageLayer>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(engine::Stage::sharedInstance().getEventDispatcher().isEnabled()) << "it takes touches";
    // A tap there asks for the picture again.
    stepSeconds(2.0f);
    packs.requests.clear();
    stage().tap(pictureButton(again, 1)->getPosition());
    // The picture's pack was ready throughout, so the new tap requests the failed cut and nothing
    // else.
    EXPECT_EQ(packs.requests, (std::vector<std::string>{"picture-1-normal"}));
}

TEST_F(MainPageTest, AFailedPictureSaysSoAndATapAsksAgain) {
    ScriptedContentSource& packs = ScriptedContentSource::install();
    packs.set("puzzle", ScriptedContentSource::State::Ready);
    mainPageLayer* menu = runPage<mainPageLayer>(SceneMainMenu);
    stepSeconds(3.0f);
    KORVA_Button* five = pictureButton(menu, 5);
    ASSERT_NE(five, nullptr);
    // With the cut ready, the outcome depends on the picture's pack alone, and that is also the
    // one name expected in the requests.
    packs.set("picture-5-normal", ScriptedContentSource::State::Ready);
    stage().tap(five->getPosition());
    packs.set("picture-5", ScriptedContentSource::State::Failed);
    stepSeconds(0.5f);
    ASSERT_NE(markOn(five), nullptr);
    EXPECT_TRUE(markOn(five)->isFailed());
    EXPECT_EQ(current<mainPageLayer>(), menu);

    // Another picture meanwhile: the first one's mark goes, the game goes on.
    packs.set("picture-2", ScriptedContentSource::State::Ready);
    packs.set("picture-2-normal", ScriptedContentSource::State::Ready);
    stage().tap(five->getPosition());
    // One entry for each tap: the first asked for the picture, the second asked again after the
    // failure.
    EXPECT_EQ(packs.requests, (std::vector<std::string>{"picture-5", "picture-5"}));
    EXPECT_FALSE(markOn(five)->isFailed());
    stage().tap(pictureButton(menu, 2)->getPosition());
    // Choosing another picture gives up waiting for the first, so its mark must be gone before the
    // puzzle opens.
    EXPECT_EQ(markOn(five), nullptr);
    stepSeconds(2.4f);
    ASSERT_NE(current<puzzlePageLayer>(), nullptr);
    EXPECT_EQ(current<puzzlePageLayer>()->getPictureNumber(), 2);
}

TEST_F(MainPageTest, MoreGamesSwitchedOffHidesTheButton) {
    // The switch is stored before the menu is built. The button still exists afterwards and can be
    // queried, but it is hidden.
    engine::KeyValueStore::sharedInstance().setBoolForKey("MOREGAMES_DISABLED", true);
    mainPageLayer* menu = runPage<mainPageLayer>(SceneMainMenu);
    EXPECT_FALSE(menu->getMoreGamesButton()->isVisible());
}

TEST_F(MainPageTest, BackKeyAsksBeforeQuitting) {
    mainPageLayer* menu = runPage<mainPageLayer>(SceneMainMenu);
    stepSeconds(3.0f);
    stage().pressKey(KeyCode::Back);
    stage().pressKey(KeyCode::Back);  // while the box is still coming in
    stage().step();
    ASSERT_EQ(boxesOn(menu), 1u) << "pressing back twice shows one box";
    KORVA_MessageBox* box = menu->getExitBox();
    EXPECT_EQ(box->getLocalZOrder(), 103);
    EXPECT_EQ(box->getLabel()->getString(), KORVA_LocalizedString("exit", "Really sure to quit?"));
    // Landscape: 40 % of the width, or wider where its buttons would be smaller than a finger.
    const float width = box->getBoxSize().width * box->getBoxPanel()->getScaleX();
    // The box's size is multiplied by its panel's scale to get the width on screen. In a window
    // 1024 wide the least allowed is 409.6 less one point for rounding.
    EXPECT_GE(width, 0.4f * engine::Stage::sharedInstance().getWinSize().width - 1.0f) << "landscape: 40 %";
    const float button = box->getNoButton()->getContentSize().height * box->getBoxPanel()->getScaleY();
    EXPECT_GE(button, KORVA_FingerSize::kSmallestDip);
    stepSeconds(1.5f);

    // No: the box goes and the game goes on; back asks again.
    stage().tap(centreOf(box->getNoButton()));
    stepSeconds(1.5f);
    EXPECT_EQ(boxesOn(menu), 0u);
    EXPECT_FALSE(engine::Stage::sharedInstance().isEndRequested());
    stage().pressKey(KeyCode::Back);
    stepSeconds(1.5f);
    ASSERT_EQ(boxesOn(menu), 1u);

    // Yes: the application is asked to end (the host then closes the window).
    stage().tap(centreOf(menu->getExitBox()->getYesButton()));
    stage().step();
    EXPECT_TRUE(engine::Stage::sharedInstance().isEndRequested());
}

TEST_F(MainPageTest, BackKeyOnTheQuitBoxClosesIt) {
    mainPageLayer* menu = runPage<mainPageLayer>(SceneMainMenu);
    stage().pressKey(KeyCode::Back);
    stepSeconds(1.5f);
    ASSERT_EQ(boxesOn(menu), 1u);
    // With the box open, the back key belongs to the box: it neither adds a second box nor counts
    // as a yes, so no end is requested.
    stage().pressKey(KeyCode::Back);
    stepSeconds(1.5f);
    EXPECT_EQ(boxesOn(menu), 0u);
    EXPECT_FALSE(engine::Stage::sharedInstance().isEndRequested());
}

}  // namespace
