/** @file MenuStillFrames_test.cpp The main menu left alone: once its entrance is over the stage draws
 * nothing, frame after frame, until a touch, a new window size or a new texture comes. */
#include <gtest/gtest.h>

#include "engine/render/TextureCache.h"
#include "engine/stage/Stage.h"
#include "game/mainPageLayer.h"
#include "tests/game/GamePageTest.h"

using namespace moonfable::test;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
/// Every picture button has popped up and the menu stands still by then.
constexpr float kEntranceSeconds = 4.0f;
constexpr int kStillFrames = 120;
const engine::Color4B kSentinel(255, 0, 255, 255);

class MenuStillFramesTest : public GamePageTest {
protected:
    void SetUp() override {
        setWindowSize(kWidth, kHeight);
        GamePageTest::SetUp();
    }
    void TearDown() override {
        stage().reset();
        TestStage::start(kWidth, kHeight);
        GamePageTest::TearDown();
    }
    /// Whether the screen still holds the sentinel everywhere we look: the corners and the middle.
    bool screenUntouched() {
        const int xs[] = {2, stage().width() / 2, stage().width() - 3};
        const int ys[] = {2, stage().height() / 2, stage().height() - 3};
        for (const int x : xs)
            for (const int y : ys)
                if (stage().pixelAt(x, y) != kSentinel) return false;
        return true;
    }
    /// The screen covered behind the stage's back, then one frame: true when that frame drew the menu.
    bool nextFrameDraws() {
        stage().paintScreen(kSentinel);
        stage().step();
        const bool drawn = engine::Stage::sharedInstance().isFrameDrawn();
        EXPECT_NE(drawn, screenUntouched()) << "the screen shows whether the frame drew";
        return drawn;
    }
};

}  // namespace

TEST_F(MenuStillFramesTest, LeftAloneItDrawsNothingAndDrawsAgainAfterATouchAResizeOrANewTexture) {
    ASSERT_NE(runPage<mainPageLayer>(SceneMainMenu), nullptr);
    stepSeconds(kEntranceSeconds);

    engine::Stage& stage = engine::Stage::sharedInstance();
    const uint64_t skipped = stage.getSkippedFrameCount();
    this->stage().paintScreen(kSentinel);
    for (int frame = 0; frame < kStillFrames; ++frame) {
        this->stage().step();
        ASSERT_FALSE(stage.isFrameDrawn()) << "frame " << frame << " of the still menu drew";
    }
    EXPECT_TRUE(screenUntouched()) << "nothing reached the screen in " << kStillFrames << " frames";
    EXPECT_EQ(stage.getSkippedFrameCount(), skipped + kStillFrames);

    // A finger down and up on the page's corner, where no button is.
    this->stage().tap(engine::Vec2(3.0f, 3.0f));
    EXPECT_TRUE(nextFrameDraws()) << "after a touch";
    EXPECT_FALSE(nextFrameDraws()) << "the frame after that";

    // The window's drawable takes a new size, as a resize or a turn of the phone gives it.
    TestStage::start(kWidth + 100, kHeight);
    EXPECT_TRUE(nextFrameDraws()) << "after a resize";
    EXPECT_FALSE(nextFrameDraws()) << "the frame after that";

    // A picture arrives in the texture cache (a promotion picture, a page's next image).
    ASSERT_NE(stage.getTextureCache().addImage("pen_1.png"), nullptr);
    EXPECT_TRUE(nextFrameDraws()) << "after a new texture";
    EXPECT_FALSE(nextFrameDraws()) << "the frame after that";
}
