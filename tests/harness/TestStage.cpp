/** @file TestStage.cpp */
#include "tests/harness/TestStage.h"

#include <GLES2/gl2.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "platform/desktop/DesktopHost.h"

namespace moonfable::test {

// Drives one headless engine for the whole test process. The first start opens the window through
// the host and later starts return the same object, resizing the window when the size differs.
// Scenes, frames, touches and keys are passed on to the shared engine::Stage, so a test's
// leftovers stay there until reset clears them. A failed first open aborts, as no test could go on
// without an engine; a failed resize is recorded as a test failure and the run continues.
TestStage& TestStage::start(int width, int height) {
    static TestStage* stage = nullptr;
    if (!stage) {
        stage =
            new TestStage();  // never deleted: the GL context must outlive every static that holds GL objects
        if (!stage->open(width, height)) {
            ADD_FAILURE() << "the headless engine did not start";
            std::abort();
        }
    } else if (width != stage->m_width || height != stage->m_height) {
        if (!stage->m_host->resizeHeadless(width, height)) {
            ADD_FAILURE() << "the headless window could not change to " << width << "x" << height;
        } else {
            // Noted once the host has agreed, so after a failed resize the next start with that
            // size tries again.
            stage->m_width = width;
            stage->m_height = height;
        }
    }
    return *stage;
}

bool TestStage::open(int width, int height) {
    // Both must be in place before the host opens, because SDL picks its drivers when it
    // initialises. The last argument differs: 1 overwrites the video driver, 0 keeps an audio
    // driver already chosen.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::setLogLevel(engine::LogLevel::Warning);
    platform::HostConfig config;
    config.width = width;
    config.height = height;
    config.headless = true;
    m_host = new platform::DesktopHost();
    if (!m_host->open(config)) return false;
    m_width = width;
    m_height = height;
    engine::Clock::setSharedInstance(&m_clock);
    reset();
    return true;
}

void TestStage::reset() {
    engine::Stage& stage = engine::Stage::sharedInstance();
    stage.setDesignResolutionSize(0.0f, 0.0f);
    stage.setNarrowestAspect(0.0f);
    stage.resume();
    stage.getEventDispatcher().setEnabled(true);
    stage.setAnimationInterval(engine::Stage::kDefaultAnimationInterval);
    stage.setClearColor(engine::Color4F(0.0f, 0.0f, 0.0f, 1.0f));
    stage.setResizeHandler(nullptr);
    stage.replaceScene(engine::Scene::create());
    m_clock.setSeconds(kClockStart);
    // Installed again here because a test may have put another clock in its place.
    engine::Clock::setSharedInstance(&m_clock);
    // Drained last, once the stage has its new scene, so nothing put in the pool above is carried
    // into the test.
    engine::AutoreleasePool::sharedInstance().drain();
}

void TestStage::runScene(engine::Scene* scene) {
    engine::Stage::sharedInstance().replaceScene(scene);
}

void TestStage::step(int frames, float dt) {
    // Each frame gets the same dt and m_clock stays where it is, so a test that depends on the
    // date or wall time must advance the clock itself.
    for (int i = 0; i < frames; ++i) engine::Stage::sharedInstance().drawFrame(dt);
}

void TestStage::touch(int id, const engine::Vec2& location, engine::TouchPhase phase) {
    engine::TouchPoint point;
    point.id = id;
    point.location = location;
    engine::Stage::sharedInstance().getEventDispatcher().handleTouches(phase, {point});
}

void TestStage::tap(const engine::Vec2& location, int id) {
    touch(id, location, engine::TouchPhase::Began);
    touch(id, location, engine::TouchPhase::Ended);
}

void TestStage::drag(const std::vector<engine::Vec2>& path, const Gesture& gesture) {
    if (path.empty()) return;
    const auto send = [&](const engine::Vec2& at, engine::TouchPhase phase) {
        touch(gesture.finger, at, phase);
        if (gesture.framesPerTouch > 0) step(gesture.framesPerTouch);
    };
    send(path.front(), engine::TouchPhase::Began);
    for (size_t leg = 1; leg < path.size(); ++leg) {
        const engine::Vec2 from = path[leg - 1];
        const engine::Vec2 to = path[leg];
        // Starts at 1 so a corner is not sent twice: with 16 moves from x = 0 to x = 160 the
        // touches land on 10, 20 and so on to 160. With no moves the loop is skipped and nothing
        // is divided by zero.
        for (int i = 1; i <= gesture.movesPerLeg; ++i)
            send(from + (to - from) * (static_cast<float>(i) / static_cast<float>(gesture.movesPerLeg)),
                 engine::TouchPhase::Moved);
    }
    if (gesture.end) send(path.back(), *gesture.end);
}

void TestStage::key(engine::KeyCode code, bool pressed) {
    engine::Stage::sharedInstance().getEventDispatcher().handleKey(code, pressed);
}

void TestStage::pressKey(engine::KeyCode code) {
    key(code, true);
    key(code, false);
}

engine::RefPtr<engine::Image> TestStage::screenshot() {
    return engine::RefPtr<engine::Image>(engine::Stage::sharedInstance().captureScreen());
}

void TestStage::paintScreen(const engine::Color4B& color) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The scissor test and the colour mask both limit glClear, so they are opened first to reach
    // the whole screen.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
}

engine::Color4B TestStage::pixelAt(int x, int y) {
    const engine::RefPtr<engine::Image> image = screenshot();
    if (!image) return engine::Color4B(0, 0, 0, 0);
    // Image rows count from the top: in a window 320 high, y = 10 is row 309.
    return image->getPixel(x, image->getHeight() - 1 - y);
}

engine::Color4B TestStage::pixelAt(engine::RenderTexture* texture, int x, int y) {
    const engine::Image* image = texture ? texture->readImage() : nullptr;
    if (!image) return engine::Color4B(0, 0, 0, 0);
    return image->getPixel(x, image->getHeight() - 1 - y);
}

void StageTest::SetUp() {
    // start resets the stage only when it first opens it, hence the separate reset below for later
    // tests.
    m_stage = &TestStage::start(m_windowWidth, m_windowHeight);
    m_stage->reset();
}

}  // namespace moonfable::test
