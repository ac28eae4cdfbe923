/** @file PageRelayout_test.cpp A new window size lays the menu out again, builds a puzzle again with
 * its placed pieces in place, and leaves a painting in progress as it is, shown whole, with the real
 * pages and real assets. */
#include "app/PageRelayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/paint/KORVA_MaskedPaintNode.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_TouchObjectShadow.h"
#include "app/desktop/DemoDriver.h"
#include "engine/scene/LayerColor.h"
#include "game/PaintPageLayer.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"
#include "tests/game/GamePageTest.h"

using engine::Size;
using namespace moonfable::test;

namespace {

class PageRelayoutTest : public GamePageTest {
protected:
    void SetUp() override {
        GamePageTest::SetUp();
        m_relayout.install();
    }
    void TearDown() override {
        // The harness keeps one drawable for the whole binary: give it back its size.
        engine::Stage::sharedInstance().setFrameSize(stage().width(), stage().height());
        GamePageTest::TearDown();
    }
    static bool hasCover(engine::Scene* scene) {
        for (engine::Node* child : scene->getChildren()) {
            if (child->getLocalZOrder() == app::PageRelayout::kCoverZOrder &&
                dynamic_cast<engine::LayerColor*>(child) != nullptr)
                return true;
        }
        return false;
    }

    app::PageRelayout m_relayout;
};

}  // namespace

TEST_F(PageRelayoutTest, TheMenuIsBuiltAgainForTheNewShapeBehindACover) {
    mainPageLayer* before = runPage<mainPageLayer>(SceneMainMenu);
    ASSERT_NE(before, nullptr);
    stepSeconds(3.0f);
    const int tall = stage().height();
    const int narrow = stage().width();

    app::PageRelayout::follow(tall, narrow);  // dragging: the old layout, scaled
    EXPECT_EQ(engine::Stage::sharedInstance().getWinSize(), Size(stage().width(), stage().height()));
    EXPECT_EQ(current<mainPageLayer>(), before);

    m_relayout.apply(tall, narrow);  // the window settled in portrait
    EXPECT_EQ(engine::Stage::sharedInstance().getWinSize(), Size(tall, narrow));
    mainPageLayer* after = current<mainPageLayer>();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_TRUE(hasCover(engine::Stage::sharedInstance().getRunningScene()));
    stepSeconds(3.0f);
    EXPECT_FALSE(hasCover(engine::Stage::sharedInstance().getRunningScene()));
    for (KORVA_Button* button : after->getPictureButtons()) {
        const engine::Vec2 centre = app::DemoDriver::centreOf(button);
        EXPECT_GE(centre.x, 0.0f);
        EXPECT_LE(centre.x, static_cast<float>(tall));
        EXPECT_GE(centre.y, 0.0f);
        EXPECT_LE(centre.y, static_cast<float>(narrow));
    }
}

TEST_F(PageRelayoutTest, APuzzleTurnedMidwayIsLaidOutAgainWithItsPlacedPiecesInPlace) {
    GameManager::sharedInstance()->setKey(1);
    puzzlePageLayer* before = runPage<puzzlePageLayer>(ScenePuzzle);
    ASSERT_NE(before, nullptr);
    stepSeconds(2.0f);  // the pieces have flown out
    // Two pieces dragged home with a finger, as a child does.
    std::vector<bool> placed(before->getPieces().size(), false);
    for (int dragged = 0; dragged < 2; ++dragged) {
        for (size_t i = 0; i < before->getPieces().size(); ++i) {
            KORVA_TouchObjectShadow* piece = before->getPieces()[i];
            if (piece->getLocked()) continue;
            engine::Vec2 at = piece->getPosition();
            stage().touch(0, at, engine::TouchPhase::Began);
            KORVA_TouchObjectShadow* lifted = before->getDraggedPiece();
            if (lifted == nullptr) {
                stage().touch(0, at, engine::TouchPhase::Ended);
                continue;
            }
            const engine::Vec2 step = (lifted->getFinalPosition() - lifted->getPosition()) * 0.25f;
            for (int k = 0; k < 4 && !lifted->getLocked(); ++k) {
                at = at + step;
                stage().touch(0, at, engine::TouchPhase::Moved);
            }
            stage().touch(0, at, engine::TouchPhase::Ended);
            stage().step();
            break;
        }
    }
    for (size_t i = 0; i < placed.size(); ++i) placed[i] = before->getPieces()[i]->getLocked();
    ASSERT_EQ(std::count(placed.begin(), placed.end(), true), 2);

    // Turned upright, and back: each time built again for the shape, the same pieces placed.
    const int wide = stage().width();
    const int high = stage().height();
    for (const Size& shape : {Size(high, wide), Size(wide, high)}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        puzzlePageLayer* was = current<puzzlePageLayer>();
        m_relayout.apply(static_cast<int>(shape.width), static_cast<int>(shape.height));
        EXPECT_EQ(engine::Stage::sharedInstance().getWinSize(), shape);
        puzzlePageLayer* after = current<puzzlePageLayer>();
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after, was);
        stepSeconds(0.5f);
        ASSERT_EQ(after->getPieces().size(), placed.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            const KORVA_TouchObjectShadow* piece = after->getPieces()[i];
            EXPECT_EQ(piece->getLocked(), placed[i]) << "piece " << i;
            if (placed[i]) {
                EXPECT_EQ(piece->getPosition(), piece->getFinalPosition()) << "piece " << i;
                continue;
            }
            // Its own rectangle, unturned: a loose piece may be wiggling as a hint.
            const Size size(piece->getContentSize().width * piece->getScaleX(),
                            piece->getContentSize().height * piece->getScaleY());
            const engine::Vec2 at = piece->getPosition();
            EXPECT_GE(at.x - size.width / 2.0f, -0.5f) << "piece " << i;
            EXPECT_GE(at.y - size.height / 2.0f, -0.5f) << "piece " << i;
            EXPECT_LE(at.x + size.width / 2.0f, shape.width + 0.5f) << "piece " << i;
            EXPECT_LE(at.y + size.height / 2.0f, shape.height + 0.5f) << "piece " << i;
        }
        EXPECT_TRUE(after->isInputReady()) << "the next drag may start at once";
        if (shape.width < shape.height) {
            EXPECT_GE(after->getBaseImage()->getBoundingBox().size.width, 0.9f * shape.width)
                << "across the width";
        }
    }
}

TEST_F(PageRelayoutTest, TheSameSizeAgainChangesNothing) {
    mainPageLayer* menu = runPage<mainPageLayer>(SceneMainMenu);
    ASSERT_NE(menu, nullptr);
    m_relayout.apply(stage().width(), stage().height());
    EXPECT_EQ(current<mainPageLayer>(), menu);
    EXPECT_FALSE(m_relayout.isLayoutPending());
}

TEST_F(PageRelayoutTest, ShrinkingTheWindowOnTheColouringPageKeepsThePaintingAndEveryControlOnScreen) {
    GameManager::sharedInstance()->setKey(1);
    PaintPageLayer* page = runPage<PaintPageLayer>(ScenePaint);
    ASSERT_NE(page, nullptr);
    stepSeconds(PaintPageLayer::kPenEntranceSeconds + 0.2f);
    KORVA_MaskedPaintNode* canvas = page->getCanvas();
    engine::Stage& s = engine::Stage::sharedInstance();
    // Narrower and then squarer than the page was laid out for, as a window dragged smaller.
    const Size shapes[] = {{stage().width() * 0.6f, static_cast<float>(stage().height())},
                           {static_cast<float>(stage().width()), stage().height() * 0.7f}};
    for (const Size& frame : shapes) {
        SCOPED_TRACE(std::to_string(frame.width) + "x" + std::to_string(frame.height));
        m_relayout.apply(static_cast<int>(frame.width), static_cast<int>(frame.height));
        stage().step(1);
        ASSERT_EQ(current<PaintPageLayer>(), page) << "the painting is kept";
        EXPECT_EQ(page->getCanvas(), canvas);
        // The whole page is shown: the pens, which stand at its very edge, with it.
        EXPECT_LE(s.getWinSize().width * s.getDesignScale(), frame.width + 0.5f);
        EXPECT_LE(s.getWinSize().height * s.getDesignScale(), frame.height + 0.5f);
        const std::pair<const char*, const engine::Node*> controls[] = {
            {"back", page->getBackButton()},
            {"save", page->getSaveButton()},
            {"erase all", page->getEraseButton()}};
        for (const auto& [name, control] : controls) {
            SCOPED_TRACE(name);
            ASSERT_NE(control, nullptr);
            const engine::Size size = control->getContentSize();
            // Where the button's corners land in the window, in pixels from its lower-left corner.
            const engine::Vec2 low = control->convertToWorldSpace(engine::Vec2(0, 0));
            const engine::Vec2 high = control->convertToWorldSpace(engine::Vec2(size.width, size.height));
            const engine::Vec2 origin((frame.width - s.getWinSize().width * s.getDesignScale()) / 2.0f,
                                      (frame.height - s.getWinSize().height * s.getDesignScale()) / 2.0f);
            for (const engine::Vec2& corner : {low, high}) {
                const float x = origin.x + corner.x * s.getDesignScale();
                const float y = origin.y + corner.y * s.getDesignScale();
                EXPECT_GE(x, -0.5f);
                EXPECT_LE(x, frame.width + 0.5f);
                EXPECT_GE(y, -0.5f);
                EXPECT_LE(y, frame.height + 0.5f);
            }
        }
    }
}
