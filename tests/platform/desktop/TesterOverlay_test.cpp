/** @file TesterOverlay_test.cpp The tester's overlay: F3 shows it over the game with live figures and
 * hides it again; the game's own screenshot never holds it. */
#include "platform/desktop/TesterOverlay.h"

#include <SDL.h>
#include <gtest/gtest.h>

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
    /// A frame of the white scene, then the overlay over it, read back from the screen.
    engine::Color4B cornerAfterDrawing(platform::TesterOverlay& overlay) {
        stage().step();
        overlay.frameDrawn(0.004);
        overlay.draw();
        return engine::Color4B(screenPixel(10, stage().height() - 10));
    }
    engine::Color4B screenPixel(int x, int y) {
        engine::RefPtr<engine::Image> shot(engine::Stage::sharedInstance().captureScreen());
        const uint8_t* p =
            shot->getData() + (static_cast<size_t>(stage().height() - 1 - y) * shot->getWidth() + x) * 4;
        return engine::Color4B(p[0], p[1], p[2], p[3]);
    }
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

    platform::DesktopHost host;  // not opened: only its keys are used
    platform::TesterOverlay& overlay = host.getOverlay();
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(cornerAfterDrawing(overlay), engine::Color4B(255, 255, 255, 255));

    pressF3(host);
    ASSERT_TRUE(overlay.isVisible());
    const engine::Color4B shaded = cornerAfterDrawing(overlay);
    EXPECT_LT(shaded.r, 150);  // the dark backdrop lies over the white page
    for (const char* figure : {"frame 4.00 ms", "draw calls ", "live nodes ", "cached textures ", " MB"})
        EXPECT_NE(overlay.getText().find(figure), std::string::npos) << overlay.getText();

    stage().step();  // the game's own picture of the screen is drawn without it
    EXPECT_EQ(stage().pixelAt(10, stage().height() - 10), engine::Color4B(255, 255, 255, 255));

    pressF3(host);
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(cornerAfterDrawing(overlay), engine::Color4B(255, 255, 255, 255));
    EXPECT_EQ(heard, 0);
    engine::Stage::sharedInstance().getEventDispatcher().removeListener(keyboard.get());
}
