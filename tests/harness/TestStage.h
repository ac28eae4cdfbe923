/** @file TestStage.h The headless engine for tests: one real GL context per test binary.
 *
 * How to use it:
 *
 *     #include "harness/TestStage.h"
 *
 *     class MyTest : public moonfable::test::StageTest {};   // starts the engine, resets it per test
 *
 *     TEST_F(MyTest, SpriteShowsUp) {
 *         auto* scene = engine::Scene::create();
 *         scene->addChild(...);
 *         stage().runScene(scene);          // replaces the running scene at once
 *         stage().step(3);                  // three frames of 1/60 s: timers, actions, drawing
 *         EXPECT_EQ(stage().pixelAt(10, 10), engine::Color4B(255, 0, 0, 255));
 *     }
 *
 * - The window (the offscreen drawable) is created by the first TestStage::start(width, height) of
 *   the process; a later start with another size gives it that size (the GL context and what it
 *   holds stay). StageTest starts it at kDefaultWidth × kDefaultHeight unless the fixture called
 *   setWindowSize before StageTest::SetUp. The design size equals it, so one point is one pixel
 *   and pixelAt takes the same coordinates as node positions (origin bottom-left, y up).
 * - step(n, dt) draws n frames through Stage::drawFrame with a fixed dt; the autorelease pool is
 *   drained at the end of each, so keep what you create in a scene or retained (RefPtr).
 * - touch(id, location, phase) and key(code, pressed) go straight to the stage's event
 *   dispatcher, as the host's mouse and keyboard do; tap() is Began then Ended.
 * - drag(path, gesture) is one finger along a polyline: down at the first point, evenly spaced
 *   moves along each leg, lifted (or cancelled, or kept down) at the last; by default a frame runs
 *   after every touch, as on a 60 Hz screen, which strokes on a canvas need (it draws per frame).
 * - clock() is a SteppedClock installed as engine::Clock::sharedInstance(); advance it by hand.
 * - screenshot() reads what the last frame drew (top row first); pixelAt reads one pixel of it.
 *   A frame the stage finds unchanged draws nothing and leaves the screen as it was; paintScreen()
 *   covers the screen with one colour behind the stage's back, so a test sees whether a frame drew.
 *   pixelAt(renderTexture, x, y) runs the queued drawing and reads one pixel of a render texture.
 * - reset() (run by StageTest before each test) runs an empty scene, resumes the loop, turns the
 *   dispatcher on, restores the clock to its start and drains the pool.
 * Main thread only; the SDL_VIDEODRIVER=offscreen set by ctest is also forced here.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Image.h"

namespace engine {
class RenderTexture;
class Scene;
}  // namespace engine
namespace platform {
class DesktopHost;
}

namespace moonfable::test {

/// How a finger travels in TestStage::drag.
struct Gesture {
    int finger = 0;
    int movesPerLeg = 16;    ///< evenly spaced moves along each leg; the last lands on its end
    int framesPerTouch = 1;  ///< frames stepped after each touch (0: touches only, the caller steps)
    /// How the finger leaves the last point: Ended, Cancelled, or nullopt to keep it down.
    std::optional<engine::TouchPhase> end = engine::TouchPhase::Ended;
};

class TestStage final {
public:
    static constexpr int kDefaultWidth = 480;
    static constexpr int kDefaultHeight = 320;
    static constexpr float kFrameDt = 1.0f / 60.0f;
    static constexpr double kClockStart = 1.7e9;  ///< seconds since 1970 when reset

    /// Starts the engine headless at `width`×`height` on first use; later calls return the same stage.
    static TestStage& start(int width = kDefaultWidth, int height = kDefaultHeight);

    void reset();
    void runScene(engine::Scene* scene);
    void step(int frames = 1, float dt = kFrameDt);

    void touch(int id, const engine::Vec2& location, engine::TouchPhase phase);
    void tap(const engine::Vec2& location, int id = 0);
    /// One finger along `path` (at least one point) as `gesture` says.
    void drag(const std::vector<engine::Vec2>& path, const Gesture& gesture = {});
    void key(engine::KeyCode code, bool pressed);
    void pressKey(engine::KeyCode code);  ///< down then up

    engine::SteppedClock& clock() { return m_clock; }

    engine::RefPtr<engine::Image> screenshot();  ///< what the screen shows, top row first
    /// Fills the screen with `color` straight through GL, unseen by the stage and its renderer.
    void paintScreen(const engine::Color4B& color);
    engine::Color4B pixelAt(int x, int y);  ///< (x, y) from the bottom-left, as points are
    /// One pixel of `texture`, (x, y) from its bottom-left, straight alpha; transparent black on failure.
    engine::Color4B pixelAt(engine::RenderTexture* texture, int x, int y);
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    TestStage() = default;
    bool open(int width, int height);

    platform::DesktopHost* m_host = nullptr;  ///< lives until the process ends, with the GL context
    engine::SteppedClock m_clock{kClockStart};
    int m_width = 0;
    int m_height = 0;
};

/// A fixture that starts the engine once and resets it before every test.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override;
    TestStage& stage() { return *m_stage; }
    /// The window size SetUp starts the stage at; call before StageTest::SetUp.
    void setWindowSize(int width, int height) {
        m_windowWidth = width;
        m_windowHeight = height;
    }

private:
    TestStage* m_stage = nullptr;
    int m_windowWidth = TestStage::kDefaultWidth;
    int m_windowHeight = TestStage::kDefaultHeight;
};

}  // namespace moonfable::test
