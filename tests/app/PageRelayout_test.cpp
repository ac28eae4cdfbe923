/** @file PageRelayout_test.cpp A new window size lays the menu out again, builds a puzzle again with
 * its placed pieces in place and a colouring page with its painting and pen, with the real pages and
 * real assets. */
#include "app/PageRelayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/paint/KORVA_MaskedPaintNode.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_TouchObjectShadow.h"
#include "app/desktop/DemoDriver.h"
#include "engine/render/Image.h"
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
    // Looks at the scene's direct children only, and asks for both the cover's z-order and a
    // colour layer, so another kind of node at that height is not mistaken for the cover.
    static bool hasCover(engine::Scene* scene) {
        for (engine::Node* child : scene->getChildren()) {
            if (child->getLocalZOrder() == app::PageRelayout::kCoverZOrder &&
                dynamic_cast<engine::LayerColor*>(child) != nullptr)
                return true;
        }
        return false;
    }

    // One per test. As a member it lives on through TearDown, while the frame size is being put
    // back.
    app::PageRelayout m_relayout;
};

}  // namespace

TEST_F(PageRelayoutTest, TheMenuIsBuiltAgainForTheNewShapeBehindACover) {
    mainPageLayer* before = runPage<mainPageLayer>(SceneMainMenu);
    ASSERT_NE(before, nullptr);
    stepSeconds(3.0f);
    // The two measures swap roles: the old height becomes the new width. A 1024 by 768 stage turns
    // into 768 by 1024, which is why the buttons' x is later held against tall and their y against
    // narrow.
    const int tall = stage().height();
    const int narrow = stage().width();

    // While the window is being dragged only the frame follows. The layout size and the page
    // object must both stay as they were, which the next two checks confirm.
    app::PageRelayout::follow(tall, narrow);  // dragging: the old layout, scaled
    EXPECT_EQ(engine::Stage::sharedInstance().getWinSize(), Size(stage().width(), stage().height()));
    EXPECT_EQ(current<mainPageLayer>(), before);

    m_relayout.apply(tall, narrow);  // the window settled in portrait
    EXPECT_EQ(engine::Stage::sharedInstance().getWinSize(), Size(tall, narrow));
    mainPageLayer* after = current<mainPageLayer>();
    ASSERT_NE(after, nullptr);
    // A different address shows that the layer was built again and not just moved or scaled.
    EXPECT_NE(after, before);
    // The cover must be there straight after apply, before any frame has run, and must have
    // removed itself once three seconds have been played.
    EXPECT_TRUE(hasCover(engine::Stage::sharedInstance().getRunningScene()));
    stepSeconds(3.0f);
    EXPECT_FALSE(hasCover(engine::Stage::sharedInstance().getRunningScene()));
    // Only the centres are checked, so a button may reach past the edge, but its middle stays
    // where a finger can touch it.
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
    // Each round places one piece. The inner loop skips pieces already locked, tries the others in
    // turn until one can be lifted, and leaves after its drag.
    for (int dragged = 0; dragged < 2; ++dragged) {
        for (size_t i = 0; i < before->getPieces().size(); ++i) {
            KORVA_TouchObjectShadow* piece = before->getPieces()[i];
            if (piece->getLocked()) continue;
            engine::Vec2 at = piece->getPosition();
            stage().touch(0, at, engine::TouchPhase::Began);
            // Pieces can overlap, so the touch may pick up another piece than the one aimed at.
            // The drag goes on with whichever piece the page says it holds.
            KORVA_TouchObjectShadow* lifted = before->getDraggedPiece();
            if (lifted == nullptr) {
                // Nothing was lifted here. The finger must still go up before the next try, which
                // begins a new touch with the same id 0.
                stage().touch(0, at, engine::TouchPhase::Ended);
                continue;
            }
            // A quarter of the way from the piece to its final place. The finger moves by the same
            // steps from where it touched, so a piece 200 points away gets four moves of 50. The
            // loop ends sooner if the piece locks on the way.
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
    // Taken from the old page before the first new layout. The count of 2 makes sure that both
    // drags worked; otherwise the comparisons below would prove little.
    for (size_t i = 0; i < placed.size(); ++i) placed[i] = before->getPieces()[i]->getLocked();
    ASSERT_EQ(std::count(placed.begin(), placed.end(), true), 2);

    // Turned upright, and back: each time built again for the shape, the same pieces placed.
    const int wide = stage().width();
    const int high = stage().height();
    // The second round starts from a page that was itself rebuilt, so the placed pieces have to
    // survive being carried over twice, not just once.
    for (const Size& shape : {Size(high, wide), Size(wide, high)}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        puzzlePageLayer* was = current<puzzlePageLayer>();
        m_relayout.apply(static_cast<int>(shape.width), static_cast<int>(shape.height));
        EXPECT_EQ(engine::Stage::sharedInstance().getWinSize(), shape);
        puzzlePageLayer* after = current<puzzlePageLayer>();
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after, was);
        // Half a second is much less than the two seconds allowed for the first entrance. By then
        // the loose pieces must lie inside the screen and input must be open again.
        stepSeconds(0.5f);
        ASSERT_EQ(after->getPieces().size(), placed.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            // Pieces are matched by index, so the rebuilt page has to create them in the same
            // order as the old one.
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
            // The position is taken as the piece's centre, with half its scaled size on either
            // side. Half a point of slack allows for rounding: a piece 100 wide at x 49.6 has its
            // left edge at -0.4 and passes.
            EXPECT_GE(at.x - size.width / 2.0f, -0.5f) << "piece " << i;
            EXPECT_GE(at.y - size.height / 2.0f, -0.5f) << "piece " << i;
            EXPECT_LE(at.x + size.width / 2.0f, shape.width + 0.5f) << "piece " << i;
            EXPECT_LE(at.y + size.height / 2.0f, shape.height + 0.5f) << "piece " << i;
        }
        EXPECT_TRUE(after->isInputReady()) << "the next drag may start at once";
        // Asked of the upright shape only, where the picture has to fill at least nine tenths of
        // the width.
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
    // The same pointer means that the page was left alone, and the next check that no new layout
    // is waiting to happen either.
    EXPECT_EQ(current<mainPageLayer>(), menu);
    EXPECT_FALSE(m_relayout.isLayoutPending());
}

TEST_F(PageRelayoutTest, TheColouringPageTurnedMidwayIsLaidOutAgainWithItsPaintingAndPen) {
    GameManager::sharedInstance()->setKey(1);
    PaintPageLayer* page = runPage<PaintPageLayer>(ScenePaint);
    ASSERT_NE(page, nullptr);
    stepSeconds(PaintPageLayer::kPenEntranceSeconds + 0.2f);
    // A stroke of the red pen across the middle of the picture.
    page->selectedPen(page->getPen(10), false);
    // The ends are given in pixels of the picture and mapped to the screen by the page, so the
    // stroke crosses the same part of the picture at any stage size: 500 pixels along row 600.
    const engine::Vec2 from = page->screenPointOfPicturePixel(500.0f, 600.0f);
    const engine::Vec2 to = page->screenPointOfPicturePixel(1000.0f, 600.0f);
    stage().touch(0, from, engine::TouchPhase::Began);
    // Ten equal moves with a frame after each, so the page sees a drag and not a jump. At i = 10
    // the finger is exactly at the end point.
    for (int i = 1; i <= 10; ++i) {
        stage().touch(0, from + (to - from) * (i / 10.0f), engine::TouchPhase::Moved);
        stage().step();
    }
    stage().touch(0, to, engine::TouchPhase::Ended);
    stage().step();
    // The pixels before any turn. Both rounds are compared with this one copy, so a small loss in
    // each rebuild would also be noticed.
    const engine::RefPtr<engine::Image> painted(page->getCanvas()->readPainting());
    ASSERT_TRUE(painted);

    // Turned upright, and back: each time the page is built for the shape with the same painting.
    const int wide = stage().width();
    const int high = stage().height();
    for (const Size& shape : {Size(high, wide), Size(wide, high)}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        PaintPageLayer* was = current<PaintPageLayer>();
        m_relayout.apply(static_cast<int>(shape.width), static_cast<int>(shape.height));
        PaintPageLayer* after = current<PaintPageLayer>();
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after, was);
        EXPECT_EQ(engine::Stage::sharedInstance().getWinSize(), shape);
        stepSeconds(0.5f);
        const engine::RefPtr<engine::Image> again(after->getCanvas()->readPainting());
        ASSERT_TRUE(again);
        // The lengths must match before the bytes are compared: std::equal reads as many bytes
        // from the second buffer as the first one has and would run past a shorter one.
        ASSERT_EQ(again->getDataLen(), painted->getDataLen());
        EXPECT_TRUE(
            std::equal(painted->getData(), painted->getData() + painted->getDataLen(), again->getData()))
            << "the painting, pixel for pixel";
        EXPECT_EQ(after->getCurrentPen(), 10) << "the pen in use";
        EXPECT_TRUE(after->getCanvas()->canUndoPaint()) << "the stroke can still be undone";
        // Every control on the new screen.
        for (const engine::Node* control : {static_cast<const engine::Node*>(after->getBackButton()),
                                            static_cast<const engine::Node*>(after->getSaveButton()),
                                            static_cast<const engine::Node*>(after->getEraseButton())}) {
            ASSERT_NE(control, nullptr);
            // The control's own rectangle carried through all its parents' transforms. Its
            // bounding box alone would be in the parent's coordinates and could not be held
            // against the screen's edges.
            const engine::Rect box = control->getNodeToWorldTransform().applyToRect(
                engine::Rect(engine::Vec2::zero(), control->getContentSize()));
            EXPECT_GE(box.getMinX(), -0.5f);
            EXPECT_GE(box.getMinY(), -0.5f);
            EXPECT_LE(box.getMaxX(), shape.width + 0.5f);
            EXPECT_LE(box.getMaxY(), shape.height + 0.5f);
        }
    }
}
