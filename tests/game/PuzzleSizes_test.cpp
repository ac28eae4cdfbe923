/** @file PuzzleSizes_test.cpp The three puzzle sizes: chosen on the menu's cards, played with real
 * drags, remembered as stars on the picture's button until the info panel's reset; and the scatter
 * of every size on every screen shape, measured on the pieces' own pixels. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "KORVA/panels/KORVA_InfoLayer.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_TouchObjectShadow.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "game/PuzzleProgress.h"
#include "game/PuzzleSizeChooser.h"
#include "game/content/KORVA_PuzzleSizes.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"
#include "tests/game/GamePageTest.h"
#include "tests/harness/PuzzlePlayer.h"
#include "tests/harness/ScratchFolder.h"

using engine::Size;
using engine::Vec2;
using namespace moonfable::test;

namespace {

// Checks the three puzzle sizes from the menu card to the finished picture, and measures how the
// loose pieces are scattered. The play tests go through the real menu and page and read the result
// twice, from the stored progress and from the badges on the picture's button. One test counts the
// stars in a screenshot, so that what is drawn is tested as well as the node tree. The scatter
// tests set the clock before they open a page, because the clock decides the scatter, and then
// work on the pieces' starting positions and image pixels.
constexpr int kPicture = 5;
/// Hard pieces that start wholly beside the picture on a 2340x1080 screen, of 24: the room there
/// holds about sixteen between the corner buttons, a scatter over the whole screen leaves few.
constexpr int kBesideAtLeast = 12;

class PuzzleSizesTest : public GamePageTest {
protected:
    static Vec2 centreOf(const engine::Node* node) { return PuzzlePlayer::centreOf(node); }
    // Buttons are found by tag, which equals the picture's number, and not by their place in the
    // list. The result is null when the menu has no button for the picture.
    static KORVA_Button* pictureButton(const mainPageLayer* menu, int picture) {
        for (KORVA_Button* button : menu->getPictureButtons()) {
            if (button->getTag() == picture) return button;
        }
        return nullptr;
    }
    /// The completed sizes a picture's button shows: one badge each.
    static int sizesShownOn(const KORVA_Button* button) {
        // A button without a row of badges counts as zero, so a picture with nothing finished
        // needs no special case in the tests.
        const engine::Node* row = button->getChildByTag(PuzzleProgress::kStarsTag);
        return row == nullptr ? 0 : static_cast<int>(row->getChildren().size());
    }

    PuzzlePlayer player() { return PuzzlePlayer(stage()); }

    /// Gold stars the screen shows inside `area` (points): blobs of the stars' yellow, each big
    /// enough to be a star rather than a speck of the picture.
    int goldStarsIn(const engine::Rect& area) {
        // A frame is stepped first so that the screenshot shows the menu as it is now.
        stage().step();
        const engine::RefPtr<engine::Image> shot(stage().screenshot());
        // Points to the picture's pixels (the design size is fitted to the window): the points
        // of its top-left and bottom-right corners give the map.
        const engine::Stage& st = engine::Stage::sharedInstance();
        const Vec2 topLeft = st.convertFramePixelToPoint(Vec2(0.0f, 0.0f));
        const Vec2 bottomRight = st.convertFramePixelToPoint(
            Vec2(static_cast<float>(shot->getWidth()), static_cast<float>(shot->getHeight())));
        const auto column = [&](float x) {
            return static_cast<int>((x - topLeft.x) / (bottomRight.x - topLeft.x) * shot->getWidth());
        };
        // Points count upwards and picture rows downwards, so both differences are negative and
        // their quotient is the share of the way down from the top. With 768 points shown on 768
        // rows, y = 600 gives (600 - 768) / (0 - 768) * 768, which is row 168.
        const auto rowOf = [&](float y) {
            return static_cast<int>((y - topLeft.y) / (bottomRight.y - topLeft.y) * shot->getHeight());
        };
        const int x0 = std::max(0, column(area.getMinX()));
        const int x1 = std::min(shot->getWidth(), column(area.getMaxX()));
        // The upper edge of the area has the larger y but the smaller row, so the first row comes
        // from getMaxY and the last from getMinY. All four limits are clamped to the picture,
        // which keeps getPixel within its bounds.
        const int r0 = std::max(0, rowOf(area.getMaxY()));
        const int r1 = std::min(shot->getHeight(), rowOf(area.getMinY()));
        const auto gold = [&](int x, int row) {
            const engine::Color4B c = shot->getPixel(x, row);
            // Strong red and green with much less blue. A colour such as (255, 210, 60) passes,
            // white fails on its blue, and a pale tan such as (210, 160, 120) fails because red
            // exceeds blue by just 90.
            return c.r > 200 && c.g > 150 && c.b < 150 && c.r - c.b > 100;
        };
        std::vector<bool> seen(static_cast<size_t>(shot->getWidth()) * shot->getHeight(), false);
        // The least size of a star grows with the square of the area's height, so the test does
        // not depend on the screen's resolution. An area 50 rows high asks for 50 * 50 * 0.02 = 50
        // pixels.
        const int smallest = static_cast<int>((r1 - r0) * (r1 - r0) * 0.02f);
        int stars = 0;
        for (int row = r0; row < r1; ++row) {
            for (int x = x0; x < x1; ++x) {
                if (seen[row * shot->getWidth() + x] || !gold(x, row)) continue;
                int size = 0;
                // A flood fill with its own stack collects one connected blob. Pixels are marked
                // as seen when they are pushed, not when they are taken off, so a pixel reached
                // from two neighbours is counted once.
                std::vector<std::pair<int, int>> todo{{x, row}};
                seen[row * shot->getWidth() + x] = true;
                while (!todo.empty()) {
                    const auto [px, pr] = todo.back();
                    todo.pop_back();
                    ++size;
                    for (const auto& [dx, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                        const int nx = px + dx, nr = pr + dr;
                        // The fill stays inside the area, so gold parts of the menu that touch its
                        // border neither enlarge a blob nor join two stars together. Two stars
                        // that touched each other inside the area would count as one, as
                        // neighbours are joined in four directions.
                        if (nx < x0 || nx >= x1 || nr < r0 || nr >= r1) continue;
                        if (seen[nr * shot->getWidth() + nx] || !gold(nx, nr)) continue;
                        seen[nr * shot->getWidth() + nx] = true;
                        todo.push_back({nx, nr});
                    }
                }
                stars += size >= smallest ? 1 : 0;
            }
        }
        return stars;
    }
};

TEST_F(PuzzleSizesTest, EachSizeChosenOnTheMenuIsPlayedToTheEndAndLeavesAStar) {
    setWindow(1024, 768);
    struct Case {
        KORVA_PuzzleSize size;
        size_t pieces;
    };
    const Case cases[] = {
        {KORVA_PuzzleSize::Easy, 6}, {KORVA_PuzzleSize::Normal, 12}, {KORVA_PuzzleSize::Hard, 24}};
    stage().runScene(GameManager::sharedInstance()->getScene(SceneMainMenu, false));
    mainPageLayer* menu = player().settledMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->getSizeChooser(), nullptr);
    EXPECT_EQ(sizesShownOn(pictureButton(menu, kPicture)), 0);
    // Progress is not cleared between the sizes, so the button must show one badge more after each
    // round: 1, 2 and then 3.
    int earned = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(puzzle_sizes::nameOf(c.size));
        KORVA_Button* card = menu->getSizeChooser()->getButton(c.size);
        ASSERT_NE(card, nullptr);
        stage().tap(centreOf(card));
        EXPECT_EQ(PuzzleProgress::chosenSize(), c.size);
        for (const KORVA_PuzzleSize other : puzzle_sizes::kAll) {
            const KORVA_Button* button = menu->getSizeChooser()->getButton(other);
            // The comparison has to agree both ways: the chosen card is pure white, and the other
            // cards must have some other tint.
            EXPECT_EQ(button->getColor() == engine::Color3B(255, 255, 255), other == c.size)
                << "only the chosen card is lit";
        }

        puzzlePageLayer* page = player().openPuzzle(*menu, kPicture);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getPuzzleSize(), c.size);
        ASSERT_EQ(page->getPieces().size(), c.pieces);
        for (const KORVA_TouchObjectShadow* piece : page->getPieces()) {
            ASSERT_NE(puzzlePageLayer::getHalo(piece), nullptr);
            EXPECT_TRUE(puzzlePageLayer::getHalo(piece)->isVisible()) << "loose pieces carry their outline";
        }
        player().solve(*page);
        ASSERT_TRUE(page->isCompleted());
        for (const KORVA_TouchObjectShadow* piece : page->getPieces()) {
            EXPECT_FALSE(puzzlePageLayer::getHalo(piece)->isVisible()) << "a placed piece lies flush";
        }
        EXPECT_TRUE(PuzzleProgress::isCompleted(kPicture, c.size));
        ++earned;

        // Leaves time for what follows the last piece before the back button is tapped.
        stepSeconds(3.0f);
        player().tapBack(*page);
        // The menu is fetched anew, since the pointer from before the puzzle belongs to a scene
        // that has been left. The next round picks its card on this one.
        menu = player().settledMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(sizesShownOn(pictureButton(menu, kPicture)), earned);
        EXPECT_EQ(sizesShownOn(pictureButton(menu, kPicture + 1)), 0) << "other pictures earn nothing";
    }
    // A new menu, as after a relaunch, still shows the stars and the last size chosen.
    stage().runScene(GameManager::sharedInstance()->getScene(SceneMainMenu, false));
    menu = player().settledMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(sizesShownOn(pictureButton(menu, kPicture)), 3);
    // Hard is the last entry of the cases above, so its card is the one that must be lit on the
    // new menu.
    EXPECT_EQ(menu->getSizeChooser()->getButton(KORVA_PuzzleSize::Hard)->getColor(),
              engine::Color3B(255, 255, 255));
}

// A finished size shows on the picture's button as that size's card does: after the three-star
// size three gold stars, never one; with several sizes done, each one's own.
TEST_F(PuzzleSizesTest, TheMenuShowsEachFinishedSizeWithItsCardsOwnStars) {
    setWindow(1024, 768);
    // The expected stars are the sum over the finished sizes, with 1 for Easy, 2 for Normal and 3
    // for Hard. Easy and Hard together make 4, although the row then holds just two badges.
    const struct {
        std::vector<KORVA_PuzzleSize> done;
        int stars;
    } cases[] = {{{KORVA_PuzzleSize::Hard}, 3},
                 {{KORVA_PuzzleSize::Easy}, 1},
                 {{KORVA_PuzzleSize::Normal}, 2},
                 {{KORVA_PuzzleSize::Easy, KORVA_PuzzleSize::Hard}, 4},
                 {{KORVA_PuzzleSize::Easy, KORVA_PuzzleSize::Normal, KORVA_PuzzleSize::Hard}, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stars << " stars");
        // Completed sizes add up in the stored progress, so each case must start by removing those
        // of the case before. The menu is run after the marks are set, so it is built with them.
        PuzzleProgress::clear({kPicture});
        for (const KORVA_PuzzleSize size : c.done) PuzzleProgress::markCompleted(kPicture, size);
        stage().runScene(GameManager::sharedInstance()->getScene(SceneMainMenu, false));
        mainPageLayer* menu = player().settledMenu();
        ASSERT_NE(menu, nullptr);
        const KORVA_Button* button = pictureButton(menu, kPicture);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(sizesShownOn(button), static_cast<int>(c.done.size()));
        const engine::Node* row = button->getChildByTag(PuzzleProgress::kStarsTag);
        ASSERT_NE(row, nullptr);
        engine::Rect area;
        for (const engine::Node* badge : row->getChildren()) {
            const engine::Size size = badge->getContentSize();
            // Both corners are converted to world space, so the box includes the scale of the
            // badge and of the nodes above it. The screenshot count needs screen points, not the
            // badge's own units.
            const Vec2 low = badge->convertToWorldSpace(Vec2::zero());
            const Vec2 high = badge->convertToWorldSpace(Vec2(size.width, size.height));
            const engine::Rect box(low.x, low.y, high.x - low.x, high.y - low.y);
            // A width of zero means that no badge has been added yet. The first box replaces the
            // empty rectangle, because a union with a rectangle at the origin would stretch the
            // area to the corner of the screen.
            area = area.size.width == 0.0f ? box : area.unionWithRect(box);
        }
        EXPECT_EQ(goldStarsIn(area), c.stars);
        EXPECT_LE(area.size.width, button->getBoundingBox().size.width) << "the row stays on its button";
    }
}

TEST_F(PuzzleSizesTest, InfoPanelResetClearsEveryStarButKeepsTheChosenSize) {
    setWindow(1024, 768);
    // Two pictures get a star each, so a reset that cleared a single picture would be noticed. The
    // chosen size is set to Easy, which differs from the fallback, so keeping it can be told apart
    // from falling back to Normal.
    PuzzleProgress::markCompleted(kPicture, KORVA_PuzzleSize::Easy);
    PuzzleProgress::markCompleted(2, KORVA_PuzzleSize::Hard);
    PuzzleProgress::chooseSize(KORVA_PuzzleSize::Easy);
    stage().runScene(GameManager::sharedInstance()->getScene(SceneMainMenu, false));
    mainPageLayer* menu = player().settledMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(sizesShownOn(pictureButton(menu, kPicture)), 1);
    EXPECT_EQ(sizesShownOn(pictureButton(menu, 2)), 1);

    menu->infoButtonPressed(nullptr);
    auto* info = dynamic_cast<KORVA_InfoLayer*>(menu->getChildByTag(KORVA_PageLayer::kInfoLayerTag));
    ASSERT_NE(info, nullptr);
    info->messageBox_ResetMap_result(nullptr);  // the confirmation's yes
    // The same menu is still open here, so the badges must leave its buttons at once and not just
    // when a menu is next built.
    EXPECT_EQ(sizesShownOn(pictureButton(menu, kPicture)), 0);
    EXPECT_EQ(sizesShownOn(pictureButton(menu, 2)), 0);
    EXPECT_EQ(PuzzleProgress::completedCount(kPicture), 0);
    EXPECT_EQ(PuzzleProgress::completedCount(2), 0);
    EXPECT_EQ(PuzzleProgress::chosenSize(), KORVA_PuzzleSize::Easy);
}

TEST_F(PuzzleSizesTest, AStoredSizeOutOfRangeOrACutMissingFallsBackToTheUsualOne) {
    setWindow(1024, 768);
    // Written straight to the setting, because chooseSize takes one of the sizes and could not
    // plainly store a 7.
    settings_keys::writeSetting(settings_keys::kPuzzleSize, 7);
    EXPECT_EQ(PuzzleProgress::chosenSize(), KORVA_PuzzleSize::Normal);

    // A picture whose content has only the usual cut (made before there were sizes).
    ScratchFolder assets;
    // Picture 2's files are copied under the number 9 by replacing their first character, so
    // "2-ipad-normal.xml" becomes "9-ipad-normal.xml". The cuts for the other sizes are left out
    // on purpose, which makes 9 a picture with the Normal cut alone.
    for (const std::string& file : {std::string("2.png"), std::string("2-ipad-normal.xml")}) {
        std::filesystem::copy_file(std::string(MOONFABLE_ASSETS_DIR) + "/" + file,
                                   assets.file("9" + file.substr(1)));
    }
    for (int k = 1; k <= 12; ++k) {
        std::filesystem::copy_file(std::string(MOONFABLE_ASSETS_DIR) + "/2_" + std::to_string(k) + ".png",
                                   assets.file("9_" + std::to_string(k) + ".png"));
    }
    // The scratch folder supplies picture 9, while everything else the page loads still comes from
    // the usual assets.
    engine::FileUtils::sharedInstance().setSearchPaths({assets.path(), MOONFABLE_ASSETS_DIR});
    PuzzleProgress::chooseSize(KORVA_PuzzleSize::Hard);
    GameManager::sharedInstance()->setKey(9);
    puzzlePageLayer* page = runPage<puzzlePageLayer>(ScenePuzzle);
    ASSERT_NE(page, nullptr);
    // The stored choice is Hard, so Normal here shows that the page itself falls back when the cut
    // is missing.
    EXPECT_EQ(page->getPuzzleSize(), KORVA_PuzzleSize::Normal);
    EXPECT_EQ(page->getPieces().size(), 12u);
}

/// Where each piece starts, measured on its own image's pixels: how much of it lies under the
/// pieces drawn after it or under the buttons, and whether it is wholly inside the window.
class ScatterMeasure {
public:
    static constexpr float kStep = 3.0f;  ///< screen points between two samples

    // Lays a grid of samples over each piece's starting box and counts the opaque ones as hidden
    // or shown. The result is the share for the worst piece, from 0 to 1: a piece with 30 samples
    // hidden and 70 shown gives 0.3. It relies on the list being in drawing order, later pieces on
    // top.
    float worstHiddenShare(const puzzlePageLayer* page) {
        const auto& pieces = page->getPieces();
        const engine::Rect buttons[] = {page->getBackButton()->getBoundingBox(),
                                        page->getPaintButton()->getBoundingBox()};
        float worst = 0.0f;
        for (size_t j = 0; j < pieces.size(); ++j) {
            const engine::Rect box = startBox(pieces[j]);
            int shown = 0, hidden = 0;
            // Samples sit in the middle of their cells. A box 30 points high is sampled at 1.5,
            // 4.5 and so on up to 28.5, ten rows that all lie inside it.
            for (float y = box.getMinY() + kStep / 2; y < box.getMaxY(); y += kStep) {
                for (float x = box.getMinX() + kStep / 2; x < box.getMaxX(); x += kStep) {
                    const Vec2 at(x, y);
                    // The clear margin of a piece's image is neither shown nor hidden, so it does
                    // not dilute the share.
                    if (!opaqueAt(pieces[j], at)) continue;
                    bool under = std::any_of(std::begin(buttons), std::end(buttons),
                                             [&at](const engine::Rect& b) { return b.containsPoint(at); });
                    // Starts at j + 1, as pieces earlier in the list lie below this one and cannot
                    // cover it. The search stops at the first cover, so a sample under several
                    // pieces counts once.
                    for (size_t k = j + 1; k < pieces.size() && !under; ++k) under = opaqueAt(pieces[k], at);
                    (under ? hidden : shown) += 1;
                }
            }
            // A piece without a single opaque sample is passed over, which avoids dividing by
            // zero.
            if (hidden + shown > 0) worst = std::max(worst, static_cast<float>(hidden) / (hidden + shown));
        }
        return worst;
    }
    // Uses the initial position and not the current one, so the measurement does not depend on how
    // far the entrance has run. The position is the piece's centre: an image of 200 by 100 at
    // scale 0.5 placed at (300, 200) gives a box from (250, 175), 100 wide and 50 high.
    static engine::Rect startBox(const KORVA_TouchObjectShadow* piece) {
        const Size size(piece->getContentSize().width * piece->getScaleX(),
                        piece->getContentSize().height * piece->getScaleY());
        const Vec2 at = piece->getInitialPosition();
        return engine::Rect(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
    }

private:
    bool opaqueAt(const KORVA_TouchObjectShadow* piece, const Vec2& at) {
        const engine::Rect box = startBox(piece);
        // The cheap box test comes first, since most pieces are nowhere near a given sample and
        // need no image lookup.
        if (!box.containsPoint(at)) return false;
        const engine::Image* image = imageOf(piece->getfilename());
        const int x = static_cast<int>((at.x - box.getMinX()) / piece->getScaleX());
        // Dividing by the scale turns screen points back into image pixels, counted from the
        // bottom edge. The range check below is still needed, because rounding at the box's far
        // edge can land one pixel outside the image.
        const int yUp = static_cast<int>((at.y - box.getMinY()) / piece->getScaleY());
        if (image == nullptr || x < 0 || yUp < 0 || x >= image->getWidth() || yUp >= image->getHeight())
            return false;
        // Image data starts with the top row, so the height is flipped: in an image of 100 rows,
        // yUp = 0 reads row 99.
        const int row = image->getHeight() - 1 - yUp;
        // Four bytes make a pixel and the fourth is its alpha. Half opaque or more counts as part
        // of the piece, so the soft edge is split about evenly.
        return image->getData()[(static_cast<size_t>(row) * image->getWidth() + x) * 4 + 3] >= 128;
    }
    // Images are kept by file name after the first load, because the sampling asks for the same
    // few thousands of times. The map holds a reference, so the returned pointer stays valid as
    // long as the measure does.
    const engine::Image* imageOf(const std::string& file) {
        auto it = m_images.find(file);
        if (it == m_images.end()) {
            engine::RefPtr<engine::Image> image(engine::Image::createWithImageFile(
                engine::FileUtils::sharedInstance().fullPathForFilename(file)));
            it = m_images.emplace(file, image).first;
        }
        return it->second.get();
    }
    std::map<std::string, engine::RefPtr<engine::Image>> m_images;
};

TEST_F(PuzzleSizesTest, ScatterKeepsEveryPieceOnScreenAndAtMostAThirdHidden) {
    const Size shapes[] = {{1024, 768}, {1280, 800}, {1920, 1080}, {2340, 1080}};
    constexpr int kSeeds = 12;
    // Shared by all shapes and sizes, so a piece's image is loaded once for the whole test.
    ScatterMeasure measure;
    for (const Size& shape : shapes) {
        setWindow(shape.width, shape.height);
        for (const KORVA_PuzzleSize size : puzzle_sizes::kAll) {
            PuzzleProgress::chooseSize(size);
            float worst = 0.0f;
            for (int seed = 0; seed < kSeeds; ++seed) {
                const int picture = seed % 8;  // every picture, some twice, per shape and size
                SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height << " "
                                                << puzzle_sizes::nameOf(size) << " seed " << seed);
                // The scatter seeds its generator from the clock: each second is another scatter.
                stage().clock().setSeconds(TestStage::kClockStart + 977.0 * seed);
                GameManager::sharedInstance()->setKey(picture);
                puzzlePageLayer* page = runPage<puzzlePageLayer>(ScenePuzzle);
                ASSERT_NE(page, nullptr);
                ASSERT_FALSE(page->getPieces().empty());
                for (const KORVA_TouchObjectShadow* piece : page->getPieces()) {
                    const engine::Rect box = ScatterMeasure::startBox(piece);
                    // The hundredth of a point allows for rounding in the box arithmetic, so a
                    // piece exactly on the edge passes.
                    EXPECT_GE(box.getMinX(), -0.01f);
                    EXPECT_GE(box.getMinY(), -0.01f);
                    EXPECT_LE(box.getMaxX(), shape.width + 0.01f);
                    EXPECT_LE(box.getMaxY(), shape.height + 0.01f);
                }
                const float hidden = measure.worstHiddenShare(page);
                EXPECT_LE(hidden, 1.0f / 3.0f);
                worst = std::max(worst, hidden);
            }
            // The worst share of each shape and size goes into the test report and the output
            // below. It helps when tuning the scatter but decides nothing; the limit is checked
            // for each page above.
            RecordProperty(std::to_string(static_cast<int>(shape.width)) + "x" +
                               std::to_string(static_cast<int>(shape.height)) + "-" +
                               puzzle_sizes::nameOf(size),
                           std::to_string(worst));
            std::printf("%gx%g %s: the most hidden piece is %.0f%% covered\n", shape.width, shape.height,
                        puzzle_sizes::nameOf(size), worst * 100.0f);
        }
    }
}

// On a wide screen the room beside the picture takes the pieces first: many start there, clear
// of the picture the child is filling, where a scatter over the whole screen would leave few.
TEST_F(PuzzleSizesTest, OnAWideScreenPiecesFillTheRoomBesideThePictureFirst) {
    setWindow(2340, 1080);
    PuzzleProgress::chooseSize(KORVA_PuzzleSize::Hard);
    for (int seed = 0; seed < 4; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        stage().clock().setSeconds(TestStage::kClockStart + 977.0 * seed);
        GameManager::sharedInstance()->setKey(kPicture);
        puzzlePageLayer* page = runPage<puzzlePageLayer>(ScenePuzzle);
        ASSERT_NE(page, nullptr);
        const engine::Rect picture = page->getBaseImage()->getBoundingBox();
        int beside = 0;
        for (const KORVA_TouchObjectShadow* piece : page->getPieces()) {
            // A piece counts when its whole starting box is clear of the picture. The box includes
            // the image's transparent margin, so a piece whose margin alone overlaps the picture
            // is not counted, and the number errs on the low side.
            beside += ScatterMeasure::startBox(piece).intersectsRect(picture) ? 0 : 1;
        }
        std::printf("seed %d: %d of %zu pieces beside the picture\n", seed, beside, page->getPieces().size());
        EXPECT_GE(beside, kBesideAtLeast);
    }
}

}  // namespace
