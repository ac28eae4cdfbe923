/** @file KORVA_MaskedPaintNode_test.cpp The colouring surface, drawn for real: the painting in the
 * picture's own pixels at any scale, magic-mode clipping, free strokes, eraser and erase-all, and
 * the painting across a trip to the background. */
#include "KORVA/paint/KORVA_MaskedPaintNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/event/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "tests/harness/ScratchFolder.h"
#include "tests/harness/TestImages.h"
#include "tests/harness/TestStage.h"

using engine::Color4B;
using engine::TouchPhase;
using engine::Vec2;

namespace {

const Color4B kBlue{0, 0, 255, 255};
const Color4B kGreen{0, 200, 0, 255};
const Color4B kInk{0, 0, 0, 255};

// The fixture outline: a 200×150 transparent picture with a square frame of 4-pixel lines. Drawn
// at kPicture with scale 1, so its pixels are the screen's.
constexpr int kOutlineW = 200;
constexpr int kOutlineH = 150;
constexpr int kFrameLeft = 50, kFrameRight = 150;  // columns of the frame's outer edges
constexpr int kFrameTop = 40, kFrameBottom = 110;  // rows from the top
constexpr int kLine = 4;
const Vec2 kPicture(40.0f, 85.0f);

bool onFrame(int x, int row) {
    const bool inX = x >= kFrameLeft && x < kFrameRight;
    const bool inY = row >= kFrameTop && row < kFrameBottom;
    const bool innerX = x >= kFrameLeft + kLine && x < kFrameRight - kLine;
    const bool innerY = row >= kFrameTop + kLine && row < kFrameBottom - kLine;
    return inX && inY && !(innerX && innerY);
}

/// Screen point of an outline pixel (column, row from the top).
Vec2 screenOf(int x, int row) {
    return Vec2(kPicture.x + x + 0.5f, kPicture.y + (kOutlineH - 1 - row) + 0.5f);
}

// Places the tests look at, in screen points
const Vec2 kInside = screenOf(100, 75);         // the middle of the square
const Vec2 kBeyondRight = screenOf(185, 75);    // right of the square, still in the picture
const Vec2 kOutsidePicture(300.0f, kInside.y);  // right of the picture, level with the square
const Vec2 kBoardLow = screenOf(20, 135);       // the board below the square
const Vec2 kBoardLowRight = screenOf(180, 135);

class MaskedPaintNodeTest : public moonfable::test::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        engine::FileUtils::sharedInstance().addSearchPath(MOONFABLE_ASSETS_DIR);
        ASSERT_FALSE(m_scratch.path().empty());
        m_folder = m_scratch.path();
        engine::FileUtils::sharedInstance().setWritablePath(m_folder);
        engine::Image* outline = moonfable::test::paintedImage(kOutlineW, kOutlineH, [](int x, int row) {
            return onFrame(x, row) ? kInk : Color4B(0, 0, 0, 0);
        });
        m_outlineFile = m_folder + "frame_dc.png";
        ASSERT_TRUE(outline->saveToFile(m_outlineFile));
    }
    void TearDown() override { engine::FileUtils::sharedInstance().setWritablePath(""); }

    KORVA_MaskedPaintNode* show(enPaintModality mode, bool stencil = true) {
        return showPicture(m_outlineFile, mode, stencil);
    }
    /// A canvas with no outline: window-sized, its pixels the screen's.
    KORVA_MaskedPaintNode* showWithoutOutline() {
        KORVA_MaskedPaintNode* canvas = showPicture("", paintFree, true);
        canvas->setImagePosition(Vec2::zero());
        return canvas;
    }
    KORVA_MaskedPaintNode* showPicture(const std::string& outline, enPaintModality mode, bool stencil) {
        engine::Scene* scene = engine::Scene::create();
        KORVA_MaskedPaintNode* canvas = KORVA_MaskedPaintNode::create(stencil);
        EXPECT_NE(canvas, nullptr);
        if (!outline.empty()) canvas->setImageToPaint(outline);
        canvas->setImageScale(1.0f);
        canvas->setImagePosition(kPicture);
        canvas->setPaintModality(mode);
        canvas->setBrushPredefinedType(brushType1);
        canvas->setBrushDimension(20.0f);  // 25-pixel stamps: a line is easily crossed
        canvas->setBrushColor(kBlue);
        scene->addChild(canvas);
        stage().runScene(scene);
        stage().step();  // the brush takes moves once it has drawn
        return canvas;
    }

    /// A finger from `from` to `to` in small moves, one per frame, then lifted.
    void stroke(const Vec2& from, const Vec2& to, int id = 0) {
        moonfable::test::Gesture gesture;
        gesture.finger = id;
        gesture.movesPerLeg = 24;
        stage().drag({from, to}, gesture);
    }

    /// The painting under a screen point.
    Color4B paintAt(KORVA_MaskedPaintNode* canvas, const Vec2& point) {
        const Vec2 at = canvas->pictureOfScreen(point);
        return stage().pixelAt(canvas->getRenderTexture(), static_cast<int>(std::floor(at.x)),
                               static_cast<int>(std::floor(at.y)));
    }

    /// Pixels of the painting with any colour in them, inside or outside the square's inner area.
    struct Coverage {
        int inside = 0, outside = 0;
    };
    Coverage coverage(KORVA_MaskedPaintNode* canvas) {
        // The painting is the outline picture's own pixels: column and row are the outline's.
        engine::RefPtr<engine::Image> painting(canvas->getRenderTexture()->readImage());
        EXPECT_EQ(painting->getWidth(), kOutlineW);
        EXPECT_EQ(painting->getHeight(), kOutlineH);
        Coverage c;
        for (int row = 0; row < painting->getHeight(); ++row) {
            for (int col = 0; col < painting->getWidth(); ++col) {
                if (painting->getPixel(col, row).a == 0) continue;
                const bool inner = col >= kFrameLeft + kLine && col < kFrameRight - kLine &&
                                   row >= kFrameTop + kLine && row < kFrameBottom - kLine;
                ++(inner ? c.inside : c.outside);
            }
        }
        return c;
    }

    std::vector<uint8_t> pixelsOf(KORVA_MaskedPaintNode* canvas) {
        engine::RefPtr<engine::Image> painting(canvas->getRenderTexture()->readImage());
        return std::vector<uint8_t>(painting->getData(), painting->getData() + painting->getDataLen());
    }

    std::string savedFile() const { return m_folder + KORVA_MaskedPaintNode::kSavedPaintingFile; }

    ScratchFolder m_scratch;
    std::string m_folder;  ///< m_scratch.path(), ending with "/"
    std::string m_outlineFile;
};

/// Blue paint, allowing for the soft brush's last step of alpha.
bool isBlue(const Color4B& c) {
    return c.r == 0 && c.g == 0 && c.b == 255 && c.a >= 250;
}

bool isEmpty(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 0) return false;
    }
    return true;
}

}  // namespace

// ---- clipping

TEST_F(MaskedPaintNodeTest, MagicStrokeFromInsideARegionLeavesNoColourOutsideIt) {
    KORVA_MaskedPaintNode* canvas = show(paintMaskedRegion);
    stroke(kInside, kBeyondRight);
    const Coverage c = coverage(canvas);
    EXPECT_GT(c.inside, 500);
    EXPECT_EQ(c.outside, 0);
    EXPECT_EQ(paintAt(canvas, kBeyondRight).a, 0);
    EXPECT_FALSE(canvas->isStencilInverted());
}

TEST_F(MaskedPaintNodeTest, FreeStrokeCrossesTheLine) {
    KORVA_MaskedPaintNode* canvas = show(paintFree);
    stroke(kInside, kBeyondRight);
    const Coverage c = coverage(canvas);
    EXPECT_GT(c.inside, 500);
    EXPECT_GT(c.outside, 500);
    EXPECT_TRUE(isBlue(paintAt(canvas, kBeyondRight)));
}

TEST_F(MaskedPaintNodeTest, MagicStrokeFromOutsideThePicturePaintsTheBoardButNeverTheDrawing) {
    KORVA_MaskedPaintNode* canvas = show(paintMaskedRegion);
    stroke(kOutsidePicture, kInside);
    const Coverage c = coverage(canvas);
    EXPECT_GT(c.outside, 500);
    EXPECT_EQ(c.inside, 0);
    EXPECT_TRUE(isBlue(paintAt(canvas, kBeyondRight)));
    EXPECT_TRUE(canvas->isStencilInverted());  // the board's mask lets paint through around it
}

TEST_F(MaskedPaintNodeTest, MagicStrokeFromALineKeepsThePreviousRegion) {
    KORVA_MaskedPaintNode* canvas = show(paintMaskedRegion);
    // Nothing touched since magic mode began: the empty stencil lets nothing through.
    stroke(screenOf(kFrameLeft + 1, 75), kBeyondRight);
    EXPECT_EQ(coverage(canvas).inside + coverage(canvas).outside, 0);

    stroke(kInside, screenOf(110, 70));
    canvas->clearPaint();
    stroke(screenOf(kFrameLeft + 1, 75), kBeyondRight);  // on the line: still the square's mask
    const Coverage c = coverage(canvas);
    EXPECT_GT(c.inside, 100);
    EXPECT_EQ(c.outside, 0);
}

TEST_F(MaskedPaintNodeTest, SwitchingModesKeepsThePainting) {
    KORVA_MaskedPaintNode* canvas = show(paintFree);
    stroke(kBoardLow, kBoardLowRight);
    const std::vector<uint8_t> before = pixelsOf(canvas);
    ASSERT_FALSE(isEmpty(before));
    canvas->setPaintModality(paintMaskedRegion);
    stage().step(2);
    canvas->setPaintModality(paintFree);
    stage().step(2);
    EXPECT_EQ(pixelsOf(canvas), before);
}

TEST_F(MaskedPaintNodeTest, WithoutAnOutlineOnlyFreePaintingWorks) {
    engine::Scene* scene = engine::Scene::create();
    KORVA_MaskedPaintNode* canvas = KORVA_MaskedPaintNode::create(true);
    ASSERT_NE(canvas, nullptr);
    canvas->setImageToPaint("no_such_outline_dc.png");
    canvas->setImageScale(1.0f);
    canvas->setImagePosition(kPicture);
    canvas->setPaintModality(paintMaskedRegion);
    canvas->setBrushColor(kBlue);
    scene->addChild(canvas);
    stage().runScene(scene);
    stage().step();
    EXPECT_EQ(canvas->getOutlineSprite(), nullptr);
    stroke(kInside, kBeyondRight);  // no region, no board: the empty stencil holds
    EXPECT_TRUE(isEmpty(pixelsOf(canvas)));
    canvas->setPaintModality(paintFree);
    stroke(kInside, kBeyondRight);
    EXPECT_TRUE(isBlue(paintAt(canvas, kBeyondRight)));
}

// ---- erasing

TEST_F(MaskedPaintNodeTest, EraserRestoresTheEmptyCanvas) {
    KORVA_MaskedPaintNode* canvas = show(paintFree);
    const Vec2 from = kBoardLow, to = kBoardLowRight + Vec2(0.0f, 10.0f);
    stroke(from, to);
    ASSERT_FALSE(isEmpty(pixelsOf(canvas)));
    canvas->setBrushRubber(true);
    canvas->setBrushDimension(60.0f);  // wider than the paint: the stamp's solid middle covers it
    stroke(from, to);
    stroke(to, from);
    EXPECT_TRUE(isEmpty(pixelsOf(canvas)));
}

TEST_F(MaskedPaintNodeTest, ClearPaintErasesEverything) {
    KORVA_MaskedPaintNode* canvas = show(paintFree);
    stroke(kInside, kBeyondRight);
    stroke(kOutsidePicture, kInside);
    canvas->clearPaint();
    EXPECT_TRUE(isEmpty(pixelsOf(canvas)));
    stroke(kInside, kBeyondRight);  // and painting goes on afterwards
    EXPECT_TRUE(isBlue(paintAt(canvas, kBeyondRight)));
}

TEST_F(MaskedPaintNodeTest, EachBrushErasesCleanlyWhereItPasses) {
    // The brushes' grain and soft shoulders must not leave a speckled haze along the eraser's path.
    for (const int brush : {brushType1, brushType2, brushType3}) {
        SCOPED_TRACE(brush);
        KORVA_MaskedPaintNode* canvas = show(paintFree);
        canvas->setBrushPredefinedType(brush);
        canvas->setBrushDimension(30.0f);
        // Along the board below the square, in picture row 130 (25 pixels up from its foot).
        constexpr int kUp = 25;
        const Vec2 from = screenOf(5, kOutlineH - 1 - kUp), to = screenOf(195, kOutlineH - 1 - kUp);
        stroke(from, to);
        stroke(to, from);
        canvas->setBrushRubber(true);
        stroke(from, to);
        const engine::RefPtr<engine::Image> painting(canvas->getRenderTexture()->readImage());
        int left = 0;
        // The middle half of the eraser's band, well away from the stroke's ends.
        const int band = static_cast<int>(canvas->getBrushNode()->getStampPixels() / 4.0f);
        ASSERT_LT(band, kUp);
        for (int y = kUp - band; y <= kUp + band; ++y) {
            for (int x = 40; x < 160; ++x) {
                if (painting->getPixel(x, painting->getHeight() - 1 - y).a != 0) ++left;
            }
        }
        EXPECT_EQ(left, 0);
    }
}

// ---- history

TEST_F(MaskedPaintNodeTest, UndoTakesStrokesBackOneByOneAndRedoBringsThemBack) {
    KORVA_MaskedPaintNode* canvas = show(paintMaskedRegion);
    std::vector<std::vector<uint8_t>> states{pixelsOf(canvas)};
    stroke(kInside, kBeyondRight);
    states.push_back(pixelsOf(canvas));
    canvas->setBrushColor(kGreen);
    stroke(kBoardLow, kBoardLowRight);
    states.push_back(pixelsOf(canvas));
    canvas->setPaintModality(paintFree);
    stroke(kBeyondRight, kInside + Vec2(0.0f, 30.0f));
    states.push_back(pixelsOf(canvas));
    ASSERT_NE(states[1], states[0]);
    ASSERT_NE(states[2], states[1]);
    ASSERT_NE(states[3], states[2]);

    for (int i = 3; i > 0; --i) {
        ASSERT_TRUE(canvas->undoPaint()) << i;
        stage().step();
        EXPECT_EQ(pixelsOf(canvas), states[i - 1]) << "undo back to " << i - 1;
    }
    EXPECT_FALSE(canvas->undoPaint());
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(canvas->redoPaint()) << i;
        stage().step();
        EXPECT_EQ(pixelsOf(canvas), states[i]) << "redo to " << i;
    }
    EXPECT_FALSE(canvas->redoPaint());

    // A new stroke after an undo: what was undone cannot come back.
    canvas->undoPaint();
    stroke(kBoardLow, kBoardLow + Vec2(0.0f, 20.0f));
    EXPECT_FALSE(canvas->canRedoPaint());
    EXPECT_FALSE(canvas->redoPaint());
}

TEST_F(MaskedPaintNodeTest, UndoOfEraseAllBringsThePaintingBack) {
    KORVA_MaskedPaintNode* canvas = show(paintFree);
    stroke(kInside, kBeyondRight);
    stroke(kOutsidePicture, kInside);
    const std::vector<uint8_t> painted = pixelsOf(canvas);
    canvas->clearPaint();
    ASSERT_TRUE(isEmpty(pixelsOf(canvas)));
    ASSERT_TRUE(canvas->undoPaint());
    EXPECT_EQ(pixelsOf(canvas), painted);
    ASSERT_TRUE(canvas->redoPaint());
    EXPECT_TRUE(isEmpty(pixelsOf(canvas)));
}

TEST_F(MaskedPaintNodeTest, TwoFingersTogetherMakeOneStepEndedByTheLastLifted) {
    KORVA_MaskedPaintNode* canvas = show(paintFree);
    stage().touch(0, Vec2(50.0f, 100.0f), TouchPhase::Began);
    stage().touch(1, Vec2(50.0f, 220.0f), TouchPhase::Began);
    stage().step();
    for (int i = 1; i <= 10; ++i) {
        stage().touch(0, Vec2(50.0f + 18.0f * i, 100.0f), TouchPhase::Moved);
        stage().touch(1, Vec2(50.0f + 18.0f * i, 220.0f), TouchPhase::Moved);
        stage().step();
    }
    stage().touch(0, Vec2(230.0f, 100.0f), TouchPhase::Ended);
    stage().step();
    EXPECT_FALSE(canvas->undoPaint()) << "a finger is still down";
    stage().touch(1, Vec2(230.0f, 220.0f), TouchPhase::Ended);
    stage().step();
    ASSERT_TRUE(canvas->undoPaint());
    EXPECT_TRUE(isEmpty(pixelsOf(canvas)));
    EXPECT_FALSE(canvas->canUndoPaint());
}

TEST_F(MaskedPaintNodeTest, AHundredWideStrokesStayWithinTheBudgetAndTheOldestGoFirst) {
    constexpr size_t kBudget = 512 * 1024;  // a window this small needs a small budget to reach it
    KORVA_MaskedPaintNode* canvas = showWithoutOutline();
    canvas->setHistoryBudget(kBudget);
    canvas->setBrushPredefinedType(brushType2);  // grainy, turned stamps: the least compressible paint
    canvas->setBrushDimension(60.0f);
    const KORVA_PaintHistory* history = canvas->getHistory();
    std::vector<std::vector<uint8_t>> states{pixelsOf(canvas)};
    constexpr int kStrokes = 100;
    for (int i = 0; i < kStrokes; ++i) {
        canvas->setBrushColor(Color4B(static_cast<uint8_t>(i * 53), static_cast<uint8_t>(i * 97), 200, 255));
        const float y = static_cast<float>(20 + (i * 29) % 280);
        stroke(Vec2(10.0f, y), Vec2(470.0f, 300.0f - y));
        states.push_back(pixelsOf(canvas));
        ASSERT_LE(history->getStepBytes(), kBudget) << i;
    }
    const size_t kept = history->getUndoCount();
    EXPECT_GE(kept, 2u);
    EXPECT_LT(kept, static_cast<size_t>(kStrokes));
    while (canvas->undoPaint()) {
    }
    EXPECT_EQ(pixelsOf(canvas), states[kStrokes - kept]) << "the newest steps were kept";
}

// ---- drawing cost

TEST_F(MaskedPaintNodeTest, AThousandStampStrokeIsOneDrawCall) {
    KORVA_MaskedPaintNode* canvas = showWithoutOutline();
    KORVA_PaintNode* brush = canvas->getBrushNode();
    engine::Renderer& renderer = engine::Stage::sharedInstance().getRenderer();
    stage().step();
    const unsigned idleFrameCalls = renderer.getDrawCallsLastFrame();
    const unsigned brushCallsBefore = brush->getDrawCallCount();

    brush->createLine(Vec2(10.0f, 10.0f), Vec2(4010.0f, 10.0f));  // pixel step 4: 1,000 stamps
    ASSERT_EQ(brush->getPointCount(), 1000);
    stage().step();
    EXPECT_EQ(brush->getDrawCallCount(), brushCallsBefore + 1);
    EXPECT_EQ(renderer.getDrawCallsLastFrame(), idleFrameCalls);  // no per-stamp batch elsewhere
    EXPECT_TRUE(isBlue(paintAt(canvas, canvas->screenOfPicture(Vec2(400.0f, 10.0f)))));
}

// ---- background and foreground

TEST_F(MaskedPaintNodeTest, PaintingSurvivesABackgroundCycleByteForByte) {
    KORVA_MaskedPaintNode* canvas = show(paintMaskedRegion);
    stroke(kInside, kBeyondRight);
    canvas->setBrushColor(kGreen);
    canvas->setBrushPredefinedType(brushType2);  // soft, turned stamps: partial alpha everywhere
    stroke(kBoardLow, kBoardLowRight + Vec2(0.0f, 10.0f));
    const std::vector<uint8_t> before = pixelsOf(canvas);
    ASSERT_FALSE(isEmpty(before));

    ASSERT_TRUE(canvas->saveRenderTexture());
    EXPECT_TRUE(std::filesystem::exists(savedFile()));
    EXPECT_FALSE(std::filesystem::exists(savedFile() + ".tmp"));
    EXPECT_TRUE(isEmpty(pixelsOf(canvas)));

    canvas->loadRenderTexture();
    stage().step();
    EXPECT_EQ(pixelsOf(canvas), before);
}

TEST_F(MaskedPaintNodeTest, AMissingOrCorruptSavedPaintingLeavesAnEmptyCanvas) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;  // empty: no file at all
    };
    const std::vector<Case> cases = {
        {"missing", {}},
        {"not a picture", {'n', 'o', 't', ' ', 'p', 'n', 'g'}},
        {"cut-off PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0}},
    };
    KORVA_MaskedPaintNode* canvas = show(paintFree);
    for (const Case& c : cases) {
        stroke(kInside, kBeyondRight);
        ASSERT_TRUE(canvas->saveRenderTexture()) << c.what;
        std::filesystem::remove(savedFile());
        if (!c.bytes.empty()) {
            ASSERT_TRUE(engine::FileUtils::writeDataToFile(c.bytes, savedFile()));
        }
        canvas->loadRenderTexture();
        stage().step(2);
        EXPECT_TRUE(isEmpty(pixelsOf(canvas))) << c.what;
    }
}

TEST_F(MaskedPaintNodeTest, WithoutAWritableFolderTheSaveTouchesNothingWhereTheGameStarted) {
    // XDG_DATA_HOME naming a regular file leaves the game without a writable folder.
    const std::string blocker = m_folder + "not-a-folder";
    ASSERT_TRUE(engine::FileUtils::writeStringToFile("x", blocker));
    const std::string started = m_folder + "started-here/";
    ASSERT_TRUE(engine::FileUtils::createDirectories(started));
    const std::string bystander = started + KORVA_MaskedPaintNode::kSavedPaintingFile;
    ASSERT_TRUE(engine::FileUtils::writeStringToFile("someone else's file", bystander));
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg != nullptr ? oldXdg : "";
    const std::filesystem::path savedCwd = std::filesystem::current_path();
    std::filesystem::current_path(started);
    ::setenv("XDG_DATA_HOME", blocker.c_str(), 1);
    engine::FileUtils::sharedInstance().setWritablePath("");

    KORVA_MaskedPaintNode* canvas = show(paintFree);
    stroke(kInside, kBeyondRight);
    const std::vector<uint8_t> painting = pixelsOf(canvas);
    const bool saved = canvas->saveRenderTexture();
    canvas->loadRenderTexture();
    stage().step();

    std::filesystem::current_path(savedCwd);
    if (oldXdg != nullptr)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_FALSE(saved);
    EXPECT_EQ(pixelsOf(canvas), painting);
    EXPECT_EQ(engine::FileUtils::sharedInstance().getStringFromFile(bystander), "someone else's file");
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(started), std::filesystem::directory_iterator()),
        1);
}

TEST_F(MaskedPaintNodeTest, AFailedSaveKeepsThePaintingAndDropsAnOlderFile) {
    KORVA_MaskedPaintNode* canvas = show(paintFree);
    stroke(kBoardLow, kBoardLow + Vec2(50.0f, 0.0f));
    ASSERT_TRUE(canvas->saveRenderTexture());  // an older painting now waits in the file
    stroke(kInside, kBeyondRight);
    const std::vector<uint8_t> painting = pixelsOf(canvas);

    // A folder standing where the temp file must go makes the write fail.
    std::filesystem::create_directory(savedFile() + ".tmp");
    EXPECT_FALSE(canvas->saveRenderTexture());
    EXPECT_EQ(pixelsOf(canvas), painting);
    EXPECT_FALSE(std::filesystem::exists(savedFile()));
    canvas->loadRenderTexture();
    stage().step();
    EXPECT_EQ(pixelsOf(canvas), painting);
}

// ---- preparation beside the frames

TEST_F(MaskedPaintNodeTest, ALargeOutlineIsPreparedBesideTheFramesAndItsMaskStillClips) {
    // 800×640 with a frame of 16-pixel lines around a region too large to build at a touch.
    constexpr int kW = 800, kH = 640, kLeft = 40, kRight = 760, kTop = 40, kBottom = 600, kThick = 16;
    constexpr float kScale = 0.25f;
    engine::Image* outline = moonfable::test::paintedImage(kW, kH, [](int x, int row) {
        const bool inBox = x >= kLeft && x < kRight && row >= kTop && row < kBottom;
        const bool inInner =
            x >= kLeft + kThick && x < kRight - kThick && row >= kTop + kThick && row < kBottom - kThick;
        return inBox && !inInner ? kInk : Color4B(0, 0, 0, 0);
    });
    const std::string file = m_folder + "large_dc.png";
    ASSERT_TRUE(outline->saveToFile(file));
    auto screen = [](int x, int row) {
        return Vec2(kPicture.x + x * kScale, kPicture.y + (kH - 1 - row) * kScale);
    };

    engine::Scene* scene = engine::Scene::create();
    KORVA_MaskedPaintNode* canvas = KORVA_MaskedPaintNode::create(true);
    ASSERT_NE(canvas, nullptr);
    canvas->setImageToPaint(file);
    canvas->setImageScale(kScale);
    canvas->setImagePosition(kPicture);
    canvas->setPaintModality(paintMaskedRegion);
    canvas->setBrushPredefinedType(brushType1);
    canvas->setBrushDimension(20.0f);
    canvas->setBrushColor(kBlue);
    canvas->prepareRegions();
    EXPECT_FALSE(canvas->isReadyToTouch()) << "the regions arrive through the scheduler, not at once";
    scene->addChild(canvas);
    stage().runScene(scene);
    for (int frame = 0; frame < 600 && !canvas->isReadyToTouch(); ++frame) stage().step();
    ASSERT_TRUE(canvas->isReadyToTouch());
    ASSERT_NE(canvas->getRegionFill(), nullptr);
    EXPECT_TRUE(canvas->getRegionFill()->isPrepared());
    EXPECT_EQ(canvas->getRegionFill()->getAreaCount(), 1) << "only the board is known before a touch";

    // From inside the frame out across its right line and beyond.
    stroke(screen(400, 320), screen(790, 320));
    EXPECT_TRUE(isBlue(paintAt(canvas, screen(600, 320))));
    EXPECT_EQ(paintAt(canvas, screen(785, 320)).a, 0);
    EXPECT_EQ(paintAt(canvas, screen(752, 320)).a, 0) << "the line itself stays clear";
    EXPECT_EQ(canvas->getRegionFill()->getAreaCount(), 2);
}

// ---- the picture's own pixels

TEST_F(MaskedPaintNodeTest, ThePaintingIsThePicturesPixelsWhereverAndHoweverLargeItShows) {
    KORVA_MaskedPaintNode* canvas = show(paintMaskedRegion);
    stroke(kInside, kBeyondRight);
    const std::vector<uint8_t> painted = pixelsOf(canvas);
    EXPECT_EQ(canvas->getRenderTexture()->getPixelsWide(), kOutlineW);
    EXPECT_EQ(canvas->getRenderTexture()->getPixelsHigh(), kOutlineH);

    // Shown larger and elsewhere, as on another window: the painting itself does not change, and
    // on screen it covers the square exactly where the outline now shows it.
    constexpr float kScale = 1.5f;
    const Vec2 corner(70.0f, 40.0f);
    canvas->setImageScale(kScale);
    canvas->setImagePosition(corner);
    stage().step();
    EXPECT_EQ(pixelsOf(canvas), painted);
    const auto onScreen = [&](int x, int row) {
        return stage().pixelAt(static_cast<int>(corner.x + (x + 0.5f) * kScale),
                               static_cast<int>(corner.y + (kOutlineH - row - 0.5f) * kScale));
    };
    EXPECT_TRUE(isBlue(onScreen(100, 75))) << "the square's middle";
    EXPECT_EQ(onScreen(185, 75), Color4B(0, 0, 0, 255))
        << "the sky beyond its line is bare (the stage's black)";
    EXPECT_EQ(onScreen(kFrameRight - 2, 75), kInk) << "the line over the paint";

    // A finger now lands in the picture where it touches the screen.
    canvas->clearPaint();
    const auto screenAt = [&](int x, int row) {
        return Vec2(corner.x + (x + 0.5f) * kScale, corner.y + (kOutlineH - row - 0.5f) * kScale);
    };
    stroke(screenAt(100, 75), screenAt(190, 75));
    const Coverage c = coverage(canvas);
    EXPECT_GT(c.inside, 500);
    EXPECT_EQ(c.outside, 0);
    EXPECT_TRUE(isBlue(stage().pixelAt(canvas->getRenderTexture(), 120, kOutlineH - 1 - 75)));
}
