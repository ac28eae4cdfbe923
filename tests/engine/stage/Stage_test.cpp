/** @file Stage_test.cpp The frame loop, pausing, the design size and screen read-back. */
#include "engine/stage/Stage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/harness/TestStage.h"

using engine::Color4B;
using engine::Stage;
using namespace moonfable::test;

namespace {
// Adds nothing to StageTest; it gives the tests of the loop, the design size and the read-back a
// group name of their own.
class StageLoopTest : public StageTest {};
}  // namespace

TEST_F(StageLoopTest, FrameRunsTimersAndDrainsThePool) {
    engine::Scene* scene = engine::Scene::create();
    stage().runScene(scene);
    float elapsed = 0.0f;
    int calls = 0;
    // The timer has no interval, so it fires once a frame with that frame's time: three steps of
    // 0.25 add up to 0.75.
    scene->schedule(
        [&](float dt) {
            elapsed += dt;
            ++calls;
        },
        "count");
    engine::Node* loose = engine::Node::create();
    // create leaves one reference with the pool, and this adds the test's own, making two. Without
    // it the node would be gone once a frame drains the pool, and reading its count afterwards
    // would touch freed memory.
    loose->retain();
    EXPECT_EQ(loose->getReferenceCount(), 2);
    stage().step(3, 0.25f);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(elapsed, 0.75f);
    EXPECT_EQ(loose->getReferenceCount(), 1) << "the pool let go of its reference";
    loose->release();
}

TEST_F(StageLoopTest, PausedLoopRunsNoUpdatesButStillRendersOnDemand) {
    engine::Scene* scene = engine::Scene::create();
    stage().runScene(scene);
    int calls = 0;
    scene->schedule([&](float) { ++calls; }, "count");
    Stage& s = Stage::sharedInstance();
    // Read before the pause, so that the five steps below can be shown to leave the frame count
    // where it was.
    const uint64_t frames = s.getFrameCount();
    s.pause();
    stage().step(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(s.getFrameCount(), frames);
    scene->addChild(engine::LayerColor::create(Color4B(0, 255, 0, 255)));
    // The layer was added while the loop stood still, so the green pixel can only come from this
    // call, which draws without running timers.
    s.renderNow();
    EXPECT_EQ(stage().pixelAt(5, 5), Color4B(0, 255, 0, 255));
    s.resume();
    stage().step();
    // One call for the one step after resuming: the five paused steps are not made up for, and
    // renderNow did not count as an update.
    EXPECT_EQ(calls, 1);
}

TEST_F(StageLoopTest, AnimationIntervalDefaultsToSixtyPerSecond) {
    Stage& s = Stage::sharedInstance();
    EXPECT_DOUBLE_EQ(s.getAnimationInterval(), 1.0 / 60.0);
    s.setAnimationInterval(1.0 / 30.0);
    EXPECT_DOUBLE_EQ(s.getAnimationInterval(), 1.0 / 30.0);
    // Zero is not a usable interval and is ignored, leaving the thirtieth of a second set before.
    s.setAnimationInterval(0.0);
    EXPECT_DOUBLE_EQ(s.getAnimationInterval(), 1.0 / 30.0);
}

TEST_F(StageLoopTest, DesignSizeDefaultsToTheDrawable) {
    const engine::Size win = Stage::sharedInstance().getWinSize();
    EXPECT_EQ(win, engine::Size(static_cast<float>(stage().width()), static_cast<float>(stage().height())));
    // Window row 0 is the top edge while points count upwards from the bottom, so y = 0 becomes
    // the full height. With no design size set, a pixel is a point and x stays as it is.
    const engine::Vec2 p = Stage::sharedInstance().convertFramePixelToPoint(engine::Vec2(10.0f, 0.0f));
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_FLOAT_EQ(p.y, static_cast<float>(stage().height())) << "window rows count from the top";
}

TEST_F(StageLoopTest, NoBorderDesignCoversTheFrameAndCropsTheOverflow) {
    // A square design on a wide frame: scaled by the width, its top and bottom cut off evenly.
    Stage& s = Stage::sharedInstance();
    const float side = 240.0f;
    s.setDesignResolutionSize(side, side);
    // On the 480×320 test window the scale is 480 / 240 = 2. The design is then 480 pixels high,
    // 160 more than the window, so 80 are cut at each end.
    const float scale = stage().width() / side;
    EXPECT_FLOAT_EQ(s.getDesignScale(), scale);
    EXPECT_EQ(s.getWinSize(), engine::Size(side, side));
    const float cropped = (side * scale - stage().height()) / 2.0f;  // pixels cut at each end

    engine::Scene* scene = engine::Scene::create();
    engine::LayerColor* block = engine::LayerColor::create(Color4B(255, 0, 0, 255), 10.0f, 10.0f);
    block->setPosition(100.0f, 120.0f);
    scene->addChild(block);
    stage().runScene(scene);
    stage().step();
    // The middle of the block in window pixels. With scale 2 and 80 rows cut, (105, 125) becomes
    // (210, 250 - 80) = (210, 170).
    const int px = static_cast<int>(105.0f * scale);
    const int py = static_cast<int>(125.0f * scale - cropped);
    EXPECT_EQ(stage().pixelAt(px, py), Color4B(255, 0, 0, 255));
    // Point 95 lies left of the block, which starts at 100, so this pixel shows the background and
    // fixes the block's edge as well as its middle.
    EXPECT_EQ(stage().pixelAt(static_cast<int>(95.0f * scale), py), Color4B(0, 0, 0, 255));

    // The way back: pixelAt counts rows from the bottom and this call from the top, so the row is
    // flipped first. Row 150 from the top is 170 from the bottom, and (170 + 80) / 2 gives 125
    // again. The half point of slack covers the rounding to whole pixels.
    const engine::Vec2 point = s.convertFramePixelToPoint(
        engine::Vec2(static_cast<float>(px), static_cast<float>(stage().height() - py)));
    EXPECT_NEAR(point.x, 105.0f, 0.5f);
    EXPECT_NEAR(point.y, 125.0f, 0.5f);
}

TEST_F(StageLoopTest, ScreenCaptureIsTopRowFirst) {
    engine::Scene* scene = engine::Scene::create();
    // Wider than the window, so the strip reaches across its whole top edge, ten rows deep.
    engine::LayerColor* top = engine::LayerColor::create(Color4B(0, 0, 255, 255), 1000.0f, 10.0f);
    top->setPosition(0.0f, static_cast<float>(stage().height() - 10));
    scene->addChild(top);
    stage().runScene(scene);
    stage().step();
    const auto shot = stage().screenshot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->getWidth(), stage().width());
    // Row 0 of the picture is the window's top row, the opposite of pixelAt, which counts from the
    // bottom. A flipped read-back would swap these two colours.
    EXPECT_EQ(shot->getPixel(0, 0), Color4B(0, 0, 255, 255));
    EXPECT_EQ(shot->getPixel(0, shot->getHeight() - 1), Color4B(0, 0, 0, 255));
}

TEST_F(StageLoopTest, NarrowestAspectGivesABandAndKeepsTheRestDrawableAndTouchable) {
    // The 480×320 test window (1.5) with pages wanting at least 2:1: a 480×240 band across the
    // middle, 40 points of screen below it (negative y) and 40 above it.
    Stage& s = Stage::sharedInstance();
    s.setNarrowestAspect(2.0f);
    const float w = static_cast<float>(stage().width());
    const float h = static_cast<float>(stage().height());
    const float band = w / 2.0f;
    const float below = std::floor((h - band) / 2.0f);
    // The window size that pages are laid out in is the band alone, while the visible rectangle
    // still covers the whole window. Its origin is negative because point (0, 0) sits at the
    // band's lower left corner.
    EXPECT_EQ(s.getWinSize(), engine::Size(w, band));
    EXPECT_EQ(s.getVisibleRect().origin, engine::Vec2(0.0f, -below));
    EXPECT_EQ(s.getVisibleRect().size, engine::Size(w, h));

    engine::Scene* scene = engine::Scene::create();
    // Fills the 40 points under the band exactly, from y = -40 to 0. The space above is left
    // empty, so that the three pixel checks tell the three zones apart.
    engine::LayerColor* under = engine::LayerColor::create(Color4B(255, 0, 0, 255), w, below);
    under->setPosition(0.0f, -below);
    engine::LayerColor* page = engine::LayerColor::create(Color4B(0, 255, 0, 255), w, band);
    scene->addChild(under);
    scene->addChild(page);
    stage().runScene(scene);
    stage().step();
    EXPECT_EQ(stage().pixelAt(5, 1), Color4B(255, 0, 0, 255)) << "the point (5, -39) is drawn at the bottom";
    EXPECT_EQ(stage().pixelAt(5, static_cast<int>(below) + 1), Color4B(0, 255, 0, 255))
        << "the band starts above it";
    EXPECT_EQ(stage().pixelAt(5, static_cast<int>(below + band) + 1), Color4B(0, 0, 0, 255))
        << "nothing above";

    // The mouse at the bottom row of the window is below the band, in the same points as nodes.
    const engine::Vec2 point = s.convertFramePixelToPoint(engine::Vec2(5.0f, h - 1.0f));
    // Window row 319 is one row above the bottom edge, and 1 - 40 gives -39.
    EXPECT_NEAR(point.y, -below + 1.0f, 0.01f);

    // The window's 1.5 already meets this limit, so no band is needed and the origin returns to
    // zero.
    s.setNarrowestAspect(1.0f);  // the window is wide enough: the whole of it again
    EXPECT_EQ(s.getWinSize(), engine::Size(w, h));
    EXPECT_EQ(s.getVisibleRect().origin, engine::Vec2());
}

TEST_F(StageLoopTest, TheHeadlessWindowChangesSizeAndKeepsWhatTheContextHolds) {
    // A texture made at the first size must still draw at the next: the context is kept.
    engine::Image* pixels = engine::Image::create();
    // No pixel data is handed in: the image is made at its size and the loop below fills all 16
    // pixels.
    pixels->initWithRawData(nullptr, 4, 4, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pixels->setPixel(x, y, Color4B(0, 255, 0, 255));
    // Held by a counted pointer, because the frames stepped in the loop drain the pool, which
    // would otherwise drop the texture before the second size.
    const engine::RefPtr<engine::Texture2D> texture(engine::Texture2D::createWithImage(pixels));
    ASSERT_TRUE(texture);

    // One size larger than the default each way, then a narrow upright one, and the default last,
    // so that the stage is left as other tests expect it.
    for (const auto& [w, h] :
         {std::pair<int, int>{640, 480}, {300, 500}, {TestStage::kDefaultWidth, TestStage::kDefaultHeight}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        TestStage& resized = TestStage::start(w, h);
        ASSERT_EQ(resized.width(), w);
        ASSERT_EQ(Stage::sharedInstance().getWinSize(),
                  engine::Size(static_cast<float>(w), static_cast<float>(h)));
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(Color4B(255, 0, 0, 255)));
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture.get());
        // Near the far corner, the sprite is in sight only if the drawing area really took on the
        // new size in both directions.
        sprite->setPosition(static_cast<float>(w) - 2.0f, static_cast<float>(h) - 2.0f);  // the far corner
        scene->addChild(sprite);
        resized.runScene(scene);
        resized.step();
        const auto shot = resized.screenshot();
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->getWidth(), w);
        EXPECT_EQ(shot->getHeight(), h);
        EXPECT_EQ(resized.pixelAt(1, 1), Color4B(255, 0, 0, 255));
        EXPECT_EQ(resized.pixelAt(w - 2, h - 2), Color4B(0, 255, 0, 255));
    }
}

TEST_F(StageLoopTest, AWindowShapeIsHeardAtOnceAndAgainAsSettledOnceNoNewOneCame) {
    Stage& engineStage = Stage::sharedInstance();
    engineStage.frameResized(640, 480, false);
    EXPECT_EQ(engineStage.getFrameSize(), engine::Size(640.0f, 480.0f))
        << "with no handler, the frame follows";

    std::vector<std::string> heard;
    // From here on the handler is told of a new shape and the stage no longer changes its frame
    // size by itself. This handler just writes down what it hears, which is why the frame is still
    // 640×480 at the end.
    engineStage.setResizeHandler([&heard](int w, int h, bool settled) {
        heard.push_back(std::to_string(w) + "x" + std::to_string(h) + (settled ? " settled" : ""));
    });
    engineStage.frameResized(800, 600, false);
    engineStage.frameResized(900, 600, false);
    EXPECT_FALSE(engineStage.takeSettledResize()) << "the drag may still go on";
    // A size counts as settled once kResizeSettleSeconds have passed with no newer one. Waiting a
    // fifth longer keeps the check off the exact limit.
    std::this_thread::sleep_for(std::chrono::duration<double>(Stage::kResizeSettleSeconds * 1.2));
    ASSERT_TRUE(engineStage.takeSettledResize());
    // takeSettledResize tells its caller that the size has settled but does not call the handler,
    // so the caller reports the size once more, marked as settled.
    engineStage.frameResized(900, 600, true);
    EXPECT_FALSE(engineStage.takeSettledResize()) << "a settled size is heard once";
    EXPECT_EQ(heard, (std::vector<std::string>{"800x600", "900x600", "900x600 settled"}));
    EXPECT_EQ(engineStage.getFrameSize(), engine::Size(640.0f, 480.0f)) << "the handler decides";
    // The handler refers to the local `heard`, so it has to be taken off the shared stage before
    // this function returns.
    engineStage.setResizeHandler(nullptr);
    engineStage.setFrameSize(TestStage::kDefaultWidth, TestStage::kDefaultHeight);
}

// ---- frames that would look like the last one

namespace {
// A colour that the scene below does not draw at the pixel checked, so finding it there means that
// nothing was drawn over it.
const Color4B kSentinel(255, 0, 255, 255);

/// A node that runs a custom command every frame: what it draws lies outside the queue.
class CustomDrawer final : public engine::Node {
public:
    static CustomDrawer* create() {
        auto* node = new CustomDrawer();
        // The pool holds the one reference, so the node has to be given a parent before the next
        // frame drains the pool.
        node->autorelease();
        return node;
    }
    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform) override {
        // The command does nothing when run. That it is there is enough, since the renderer cannot
        // tell from the queue whether its output would differ from the last frame's.
        renderer.addCustom(transform, [](const engine::Mat4&, const engine::Mat4&) {});
    }
};

// The tests start from a scene that has come to rest: a layer over the whole screen, one small
// sprite, and two frames taken so that the next has nothing new to show. The raw pointers stay
// valid as long as the scene is running; the texture is held by its own reference.
class StageRedrawTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        m_scene = engine::Scene::create();
        m_layer = engine::LayerColor::create(Color4B(20, 40, 60, 255));
        m_scene->addChild(m_layer);
        auto* image = engine::Image::create();
        image->initWithRawData(nullptr, 8, 8, true);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) image->setPixel(x, y, Color4B(200, 200, 0, 255));
        m_texture = engine::Texture2D::createWithImage(image);
        m_sprite = engine::Sprite::createWithTexture(m_texture.get());
        m_sprite->setPosition(40.0f, 40.0f);
        m_scene->addChild(m_sprite);
        stage().runScene(m_scene);
        stage().step(2);
    }
    /// Covers the screen behind the stage's back, takes one frame and tells whether it drew over it.
    bool nextFrameDraws() {
        // The screen is painted before the step, so a skipped frame leaves this colour and a drawn
        // one covers it. Comparing the pixel with isFrameDrawn checks the stage's own answer
        // against what is really on the screen.
        stage().paintScreen(kSentinel);
        stage().step();
        const bool drawn = Stage::sharedInstance().isFrameDrawn();
        EXPECT_EQ(drawn, stage().pixelAt(5, 5) != kSentinel) << "the screen shows what the frame did";
        return drawn;
    }

    engine::Scene* m_scene = nullptr;
    engine::LayerColor* m_layer = nullptr;
    engine::Sprite* m_sprite = nullptr;
    engine::RefPtr<engine::Texture2D> m_texture;
};
}  // namespace

TEST_F(StageRedrawTest, AStillSceneDrawsNothingWhileItsTimersAndActionsRunOn) {
    int ticks = 0;
    m_scene->schedule([&](float) { ++ticks; }, "ticks");
    m_sprite->runAction(engine::DelayTime::create(10.0f));  // runs, but moves nothing
    // The counter belongs to the stage and already includes earlier frames, so the test compares
    // the difference, 30.
    const uint64_t skipped = Stage::sharedInstance().getSkippedFrameCount();
    // Painted once for all 30 frames: a single drawn frame among them would wipe the colour out
    // for the check after the loop.
    stage().paintScreen(kSentinel);
    for (int frame = 0; frame < 30; ++frame) {
        stage().step();
        EXPECT_FALSE(Stage::sharedInstance().isFrameDrawn()) << "frame " << frame;
    }
    EXPECT_EQ(stage().pixelAt(5, 5), kSentinel) << "nothing was drawn over the screen";
    EXPECT_EQ(Stage::sharedInstance().getSkippedFrameCount(), skipped + 30);
    EXPECT_EQ(ticks, 30) << "time goes on while nothing is drawn";
}

TEST_F(StageRedrawTest, AnyChangeDrawsTheNextFrameAndOnlyThatOne) {
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes build on each other, as nothing is undone between them. Replacing the scene
    // comes after the entries that use m_scene, m_layer and m_sprite, because the old scene then
    // no longer runs and keeps them alive.
    const Change changes[] = {
        {"a touch", [this] { stage().tap(engine::Vec2(5.0f, 5.0f)); }},
        {"a key", [this] { stage().pressKey(engine::KeyCode::Enter); }},
        {"a node moved", [this] { m_sprite->setPosition(60.0f, 40.0f); }},
        {"a colour", [this] { m_layer->setColor(engine::Color3B(30, 40, 60)); }},
        {"a node hidden", [this] { m_sprite->setVisible(false); }},
        {"a sprite added", [this] { m_scene->addChild(engine::Sprite::createWithTexture(m_texture.get())); }},
        {"the clear colour",
         [] {
             Stage::sharedInstance().setClearColor({0.0f, 0.1f, 0.0f, 1.0f});
         }},
        {"a new texture",
         [] {
             const uint8_t pixel[4] = {1, 2, 3, 255};
             // The texture is not used by any node: creating it is enough to have the next frame
             // drawn.
             engine::Texture2D::createWithData(pixel, 1, 1, true);
         }},
        {"a texture's pixels",
         [this] {
             const uint8_t pixel[4] = {9, 9, 9, 255};
             m_texture->updateRegion(0, 0, 1, 1, pixel);
         }},
        {"the frame size",
         [this] { Stage::sharedInstance().setFrameSize(stage().width(), stage().height()); }},
        {"a scene replaced", [this] { stage().runScene(engine::Scene::create()); }},
        {"drawing outside a frame", [] { Stage::sharedInstance().renderNow(); }},
        {"a redraw asked for", [] { Stage::sharedInstance().requestRedraw(); }},
    };
    for (const Change& change : changes) {
        // An ASSERT, because a case proves something only when the scene is at rest before it. The
        // three checks then show rest, one drawn frame, and rest again.
        ASSERT_FALSE(nextFrameDraws()) << "before " << change.what;
        change.make();
        EXPECT_TRUE(nextFrameDraws()) << change.what;
        EXPECT_FALSE(nextFrameDraws()) << "the frame after " << change.what;
    }
}

TEST_F(StageRedrawTest, AMovingNodeDrawsEveryFrameUntilItStops) {
    m_sprite->runAction(engine::MoveBy::create(0.1f, engine::Vec2(30.0f, 0.0f)));
    // A tenth of a second is six frames at sixty a second, and in each of them the sprite has
    // moved.
    for (int frame = 0; frame < 6; ++frame) EXPECT_TRUE(nextFrameDraws()) << "frame " << frame;
    stage().step();  // the action's last step landed in the frame before
    EXPECT_FALSE(nextFrameDraws());
}

TEST_F(StageRedrawTest, ACustomCommandDrawsEveryFrame) {
    m_scene->addChild(CustomDrawer::create());
    // The first frame would be drawn anyway, because a node was added. The second and third are
    // the proof: nothing has changed since, yet they are drawn for the custom command.
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(nextFrameDraws()) << "custom, frame " << frame;
}
