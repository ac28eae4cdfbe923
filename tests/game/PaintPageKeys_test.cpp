/** @file PaintPageKeys_test.cpp Undo and redo from the keyboard on the colouring page, through the
 * desktop host's real key handling: a shortcut acts as its key goes down, whatever is let go first. */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KORVA/paint/KORVA_MaskedPaintNode.h"
#include "engine/render/Image.h"
#include "engine/scene/RenderTexture.h"
#include "game/PaintPageLayer.h"
#include "platform/desktop/DesktopHost.h"
#include "tests/game/GamePageTest.h"

using engine::TouchPhase;
using engine::Vec2;
using namespace moonfable::test;

namespace {

constexpr int kHouse = 2;

class PaintPageKeysTest : public GamePageTest {
protected:
    void SetUp() override {
        GamePageTest::SetUp();
        setWindow(1024, 768);
        GameManager::sharedInstance()->setKey(kHouse);
        m_page = runPage<PaintPageLayer>(ScenePaint);
        ASSERT_NE(m_page, nullptr);
        stepSeconds(PaintPageLayer::kPenEntranceSeconds + 0.2f);
    }
    void stroke(float row) {
        const Vec2 from = m_page->screenPointOfPicturePixel(640.0f, row);
        const Vec2 to = m_page->screenPointOfPicturePixel(760.0f, row);
        moonfable::test::Gesture gesture;
        gesture.movesPerLeg = 12;
        stage().drag({from, to}, gesture);
    }
    std::vector<uint8_t> painting() {
        const engine::RefPtr<engine::Image> image(m_page->getCanvas()->readPainting());
        return std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLen());
    }
    /// One key event as SDL reports it: the key and the modifiers held after it.
    void key(bool down, SDL_Keycode sym, Uint16 held) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = held;
        m_host.handleEvent(event);
        stage().step();
    }

    platform::DesktopHost m_host;  // not opened: it only translates the events it is handed
    PaintPageLayer* m_page = nullptr;
};

}  // namespace

TEST_F(PaintPageKeysTest, CtrlLetGoBeforeZIsOneUndoAndTheRedoKeysBringItBack) {
    const std::vector<uint8_t> blank = painting();
    stroke(800.0f);
    const std::vector<uint8_t> one = painting();
    stroke(860.0f);
    const std::vector<uint8_t> two = painting();
    ASSERT_NE(one, two);

    // A quick press: Ctrl down, Z down, Ctrl up first, then Z.
    key(true, SDLK_LCTRL, KMOD_LCTRL);
    key(true, SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(painting(), one) << "undone as Z went down";
    key(false, SDLK_LCTRL, KMOD_NONE);
    key(false, SDLK_z, KMOD_NONE);
    EXPECT_EQ(painting(), one) << "one undo, not two";

    key(true, SDLK_z, KMOD_NONE);  // Z without Ctrl is no shortcut
    key(false, SDLK_z, KMOD_NONE);
    EXPECT_EQ(painting(), one);

    key(true, SDLK_z, KMOD_LCTRL | KMOD_LSHIFT);  // Ctrl+Shift+Z
    key(false, SDLK_LSHIFT, KMOD_LCTRL);
    key(false, SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(painting(), two);
    key(true, SDLK_z, KMOD_LCTRL);
    key(false, SDLK_z, KMOD_LCTRL);
    key(true, SDLK_z, KMOD_LCTRL);
    key(false, SDLK_LCTRL, KMOD_NONE);
    key(false, SDLK_z, KMOD_NONE);
    EXPECT_EQ(painting(), blank);
    key(true, SDLK_y, KMOD_RCTRL);  // Ctrl+Y
    key(false, SDLK_y, KMOD_NONE);
    EXPECT_EQ(painting(), one);
}
