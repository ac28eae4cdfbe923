/** @file DesktopHost_test.cpp The host's mapping of window coordinates to stage points. */
#include "platform/desktop/DesktopHost.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/event/KeyboardListener.h"
#include "engine/event/OneByOneTouchListener.h"
#include "engine/event/Touch.h"
#include "engine/stage/Stage.h"
#include "tests/harness/TestStage.h"

using namespace moonfable::test;

namespace {
// Checks how DesktopHost turns window coordinates, SDL events and the stage's request to end into
// what the engine sees. The hosts here are never opened: the harness has already started the
// engine, and they work on the same shared stage. Synthetic SDL events go into handleEvent, and
// listeners on the stage's dispatcher record what comes out. Whatever a test adds to that stage it
// takes away again at its end.
class DesktopHostTest : public StageTest {};
}  // namespace

TEST_F(DesktopHostTest, MouseRowsFromTheTopBecomePointsFromTheBottom) {
    platform::DesktopHost host;  // not opened: maps through the stage's frame only
    // With a stage 320 high, window row 20 becomes y = 300, row 0 becomes 320 and row 320 becomes
    // 0.
    const struct {
        int x, y;
        float px, py;
    } cases[] = {
        {0, 0, 0.0f, static_cast<float>(stage().height())},
        {10, stage().height(), 10.0f, 0.0f},
        {100, 20, 100.0f, static_cast<float>(stage().height() - 20)},
    };
    for (const auto& c : cases) {
        const engine::Vec2 p = host.windowToPoint(c.x, c.y);
        EXPECT_FLOAT_EQ(p.x, c.px);
        EXPECT_FLOAT_EQ(p.y, c.py);
    }
}

TEST_F(DesktopHostTest, MouseIsFingerZeroAndEscapeIsBack) {
    engine::EventDispatcher& dispatcher = engine::Stage::sharedInstance().getEventDispatcher();
    std::vector<std::pair<int, engine::Vec2>> touches;
    std::vector<engine::KeyCode> keys;
    engine::RefPtr<engine::OneByOneTouchListener> touch(engine::OneByOneTouchListener::create());
    // Returning true claims the touch, so its move and end come to this listener too.
    touch->onTouchBegan = [&](engine::Touch* t) {
        touches.push_back({t->getId(), t->getLocation()});
        return true;
    };
    touch->onTouchMoved = [&](engine::Touch* t) { touches.push_back({t->getId(), t->getLocation()}); };
    touch->onTouchEnded = [&](engine::Touch* t) { touches.push_back({t->getId(), t->getLocation()}); };
    engine::RefPtr<engine::KeyboardListener> keyboard(engine::KeyboardListener::create());
    keyboard->onKeyPressed = [&](engine::KeyCode code) { keys.push_back(code); };
    ASSERT_TRUE(dispatcher.addListenerWithFixedPriority(touch.get(), -1));
    ASSERT_TRUE(dispatcher.addListenerWithFixedPriority(keyboard.get(), -1));

    platform::DesktopHost host;
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 30;
    event.button.y = 20;
    host.handleEvent(event);
    // SDL_Event is a union, so it is cleared between kinds; otherwise leftover button fields would
    // be read as motion fields.
    event = SDL_Event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = 35;
    event.motion.y = 25;
    host.handleEvent(event);
    event = SDL_Event{};
    event.type = SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 40;
    event.button.y = 30;
    host.handleEvent(event);
    event = SDL_Event{};
    event.type = SDL_MOUSEMOTION;  // no button held: no finger
    host.handleEvent(event);
    event = SDL_Event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_ESCAPE;
    host.handleEvent(event);

    // Press, drag and release make three entries, and the motion after the release adds none. At
    // height 320 the points are (30, 300), (35, 295) and (40, 290).
    ASSERT_EQ(touches.size(), 3u);
    const float h = static_cast<float>(stage().height());
    EXPECT_EQ(touches[0], std::make_pair(0, engine::Vec2(30.0f, h - 20.0f)));
    EXPECT_EQ(touches[1], std::make_pair(0, engine::Vec2(35.0f, h - 25.0f)));
    EXPECT_EQ(touches[2], std::make_pair(0, engine::Vec2(40.0f, h - 30.0f)));
    EXPECT_EQ(keys, std::vector<engine::KeyCode>{engine::KeyCode::Back});
    // The callbacks refer to this test's local vectors, and the dispatcher lives on after the
    // test, so both listeners have to come off here.
    dispatcher.removeListener(touch.get());
    dispatcher.removeListener(keyboard.get());
}

TEST_F(DesktopHostTest, GameAskingToEndStopsTheLoop) {
    platform::DesktopHost host;
    EXPECT_TRUE(host.pumpEvents());
    engine::Stage::sharedInstance().end();  // the player said yes to quitting
    EXPECT_FALSE(host.pumpEvents());
    // The request to end sits in the shared stage, so it is withdrawn before another test pumps
    // events.
    engine::Stage::sharedInstance().withdrawEnd();
}
