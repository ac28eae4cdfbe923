/** @file SpriteFrameCache_test.cpp Frames by name from a sheet: plain, turned and trimmed pictures drawn
 * right. */
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/SpriteFrame.h"
#include "engine/stage/Stage.h"
#include "tests/engine/scene/Widgets.h"

using engine::Color4B;
using engine::Sprite;
using engine::SpriteFrameCache;
using namespace widgets_test;

namespace {
const Color4B kWhite(255, 255, 255, 255);
const Color4B kYellow(255, 255, 0, 255);

const char* const kSheet = R"(
sheet.png
size: 16,8
format: RGBA8888
filter: Nearest,Nearest
repeat: none
plain
  rotate: false
  xy: 0, 0
  size: 4, 2
  orig: 4, 2
  offset: 0, 0
  index: -1
turned
  rotate: true
  xy: 8, 0
  size: 4, 2
  orig: 4, 2
  offset: 0, 0
  index: -1
trimmed
  rotate: false
  xy: 4, 4
  size: 2, 2
  orig: 6, 6
  offset: 1, 3
  index: -1
walk
  rotate: false
  xy: 12, 0
  size: 2, 2
  orig: 2, 2
  offset: 0, 0
  index: 3
)";

/// The 4×2 test picture: top row red | green, bottom row blue | white.
Color4B picture(int x, int y) {
    if (y == 0) return x < 2 ? kRed : kGreen;
    return x < 2 ? kBlue : kWhite;
}

/// The page: the picture as is at (0, 0), turned 90° counter-clockwise at (8, 0), yellow at (4, 4).
Color4B page(int x, int y) {
    if (x < 4 && y < 2) return picture(x, y);
    if (x >= 8 && x < 10 && y < 4) return picture(3 - y, x - 8);
    if (x >= 4 && x < 6 && y >= 4 && y < 6) return kYellow;
    return Color4B(0, 0, 0, 0);
}

class SpriteFrameCacheTest : public WidgetTest {
protected:
    static SpriteFrameCache& frames() { return engine::Stage::sharedInstance().getSpriteFrameCache(); }
    void SetUp() override {
        WidgetTest::SetUp();
        // ctest runs each test in its own process at the same time: one folder each, or one
        // test's clean-up deletes the sheet another is reading.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::path(::testing::TempDir()) /
                   ("sprite-sheet-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        ASSERT_TRUE(
            moonfable::test::paintedImage(16, 8, page)->saveToFile((m_folder / "sheet.png").string()));
        std::ofstream(m_folder / "sheet.atlas") << kSheet;
        frames().removeAllSpriteFrames();
        ASSERT_TRUE(frames().addSpriteFramesWithFile((m_folder / "sheet.atlas").string()));
    }
    void TearDown() override {
        frames().removeAllSpriteFrames();
        std::filesystem::remove_all(m_folder);
    }
    /// The frame's sprite, four times larger, bottom-left corner at (100, 100).
    Sprite* draw(const std::string& name) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(name);
        EXPECT_NE(sprite, nullptr) << name;
        if (!sprite) return nullptr;
        sprite->setAnchorPoint(engine::Vec2::zero());
        sprite->setPosition(100.0f, 100.0f);
        sprite->setScale(4.0f);
        scene()->addChild(sprite);
        stage().step();
        return sprite;
    }
    void expectPicture() {
        EXPECT_EQ(stage().pixelAt(101, 106), kRed);
        EXPECT_EQ(stage().pixelAt(114, 106), kGreen);
        EXPECT_EQ(stage().pixelAt(101, 101), kBlue);
        EXPECT_EQ(stage().pixelAt(114, 101), kWhite);
        EXPECT_EQ(stage().pixelAt(117, 101), kBlack);
        EXPECT_EQ(stage().pixelAt(101, 109), kBlack);
    }
    std::filesystem::path m_folder;
};
}  // namespace

TEST_F(SpriteFrameCacheTest, PlainFrameShowsItsRectangle) {
    Sprite* sprite = draw("plain");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(4.0f, 2.0f));
    expectPicture();
}

TEST_F(SpriteFrameCacheTest, TurnedFrameIsTurnedBack) {
    Sprite* sprite = draw("turned");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_EQ(sprite->getContentSize(), engine::Size(4.0f, 2.0f));
    expectPicture();
}

TEST_F(SpriteFrameCacheTest, TrimmedFrameKeepsItsOriginalBox) {
    Sprite* sprite = draw("trimmed");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(6.0f, 6.0f));
    // The 2×2 picture sits 1 point in from the left and 3 up from the bottom of the 6×6 box.
    EXPECT_EQ(stage().pixelAt(100 + 4 * 1 + 1, 100 + 4 * 3 + 1), kYellow);
    EXPECT_EQ(stage().pixelAt(100 + 4 * 3 - 1, 100 + 4 * 5 - 1), kYellow);
    EXPECT_EQ(stage().pixelAt(100 + 1, 100 + 1), kBlack);
    EXPECT_EQ(stage().pixelAt(100 + 4 * 3 + 1, 100 + 4 * 3 + 1), kBlack);
}

TEST_F(SpriteFrameCacheTest, NamesAndFailures) {
    SpriteFrameCache& cache = frames();
    EXPECT_EQ(cache.getSpriteFrameCount(), 4u);
    EXPECT_NE(cache.getSpriteFrameByName("walk_3"), nullptr);  // a sequence picture carries its index
    EXPECT_EQ(cache.getSpriteFrameByName("walk"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no-such-frame"), nullptr);
    EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded((m_folder / "sheet.atlas").string()));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("missing.atlas"));

    // A sheet whose page image is gone gives no frames and says so.
    std::filesystem::remove(m_folder / "sheet.png");
    std::ofstream(m_folder / "other.atlas") << std::string(kSheet).replace(1, 9, "gone.png");
    EXPECT_FALSE(cache.addSpriteFramesWithFile((m_folder / "other.atlas").string()));
    EXPECT_EQ(cache.getSpriteFrameCount(), 4u);
}

TEST_F(SpriteFrameCacheTest, SpriteCanSwitchFrames) {
    Sprite* sprite = draw("trimmed");
    ASSERT_NE(sprite, nullptr);
    sprite->setSpriteFrame("turned");
    stage().step();
    expectPicture();
}
