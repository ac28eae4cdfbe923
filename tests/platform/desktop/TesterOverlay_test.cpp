/** @file TesterOverlay_test.cpp The tester's overlay: F3 shows it over the game with live figures and
 * hides it again; the game's own screenshot never holds it; it tells frames drawn from frames skipped. */
#include "platform/desktop/TesterOverlay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/event/KeyboardListener.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "platform/desktop/DesktopHost.h"
#include "tests/harness/TestStage.h"

using namespace moonfable::test;

namespace {
class TesterOverlayTest : public StageTest {
protected:
    void pressF3(platform::DesktopHost& host) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_F3;
        host.handleEvent(event);
        event.type = SDL_KEYUP;
        host.handleEvent(event);
    }
    void SetUp() override {
        StageTest::SetUp();
        engine::Stage::sharedInstance().setOverlay(
            [this](engine::Renderer& r) { m_host.getOverlay().queue(r); });
    }
    void TearDown() override { engine::Stage::sharedInstance().setOverlay(nullptr); }
    /// A frame of the white scene with the overlay over it, read back from the screen.
    engine::Color4B cornerAfterDrawing(platform::TesterOverlay& overlay) {
        overlay.frameDrawn(0.004);
        stage().step();
        return engine::Color4B(screenPixel(10, stage().height() - 10));
    }
    engine::Color4B screenPixel(int x, int y) {
        engine::RefPtr<engine::Image> shot(engine::Stage::sharedInstance().captureScreen());
        const uint8_t* p =
            shot->getData() + (static_cast<size_t>(stage().height() - 1 - y) * shot->getWidth() + x) * 4;
        return engine::Color4B(p[0], p[1], p[2], p[3]);
    }

    platform::DesktopHost m_host;  // not opened: only its keys and its overlay are used
};
}  // namespace

TEST_F(TesterOverlayTest, F3ShowsTheFiguresOverTheGameAndHidesThemAgainWithoutTheGameHearingIt) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255)));
    stage().runScene(scene);
    int heard = 0;
    engine::RefPtr<engine::KeyboardListener> keyboard(engine::KeyboardListener::create());
    keyboard->onKeyPressed = [&](engine::KeyCode) { ++heard; };
    engine::Stage::sharedInstance().getEventDispatcher().addListenerWithFixedPriority(keyboard.get(), -1);

    platform::DesktopHost& host = m_host;
    platform::TesterOverlay& overlay = host.getOverlay();
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(cornerAfterDrawing(overlay), engine::Color4B(255, 255, 255, 255));

    pressF3(host);
    ASSERT_TRUE(overlay.isVisible());
    const engine::Color4B shaded = cornerAfterDrawing(overlay);
    EXPECT_LT(shaded.r, 150);  // the dark backdrop lies over the white page
    for (const char* figure : {"frame 4.00 ms", "draw calls ", "live nodes ", "cached textures ", " MB"})
        EXPECT_NE(overlay.getText().find(figure), std::string::npos) << overlay.getText();

    engine::Stage::sharedInstance().renderNow();  // the game's own picture of the screen is drawn without it
    EXPECT_EQ(stage().pixelAt(10, stage().height() - 10), engine::Color4B(255, 255, 255, 255));

    pressF3(host);
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(cornerAfterDrawing(overlay), engine::Color4B(255, 255, 255, 255));
    EXPECT_EQ(heard, 0);
    engine::Stage::sharedInstance().getEventDispatcher().removeListener(keyboard.get());
}

TEST_F(TesterOverlayTest, SaysHowManyFramesWereDrawnAndHowManySkippedAsUnchanged) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(40, 60, 80, 255)));
    stage().runScene(scene);
    platform::TesterOverlay& overlay = m_host.getOverlay();
    overlay.toggle();
    // A still page: after the first frame the stage draws only when the figures change.
    const int frames = static_cast<int>(platform::TesterOverlay::kRefreshSeconds * 60.0 + 0.5);
    for (int i = 0; i < 3 * frames; ++i) {
        stage().step();
        overlay.frameDrawn(0.001, engine::Stage::sharedInstance().isFrameDrawn());
    }
    const std::string& text = overlay.getText();
    const size_t at = text.find("drawn ");
    ASSERT_NE(at, std::string::npos) << text;
    int drawn = -1, of = -1, unchanged = -1;
    ASSERT_EQ(std::sscanf(text.c_str() + at, "drawn %d of %d frames, %d unchanged", &drawn, &of, &unchanged),
              3)
        << text;
    EXPECT_EQ(drawn, 1) << "only the frame with new figures was drawn: " << text;
    EXPECT_GE(of, frames - 1);
    EXPECT_EQ(unchanged, of - 1) << text;
    overlay.toggle();
}
