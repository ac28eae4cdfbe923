/** @file MenuDemo.cpp `--demo menu`: waits out the splash, shows the main menu, then opens the paper toys.
 *
 * Screenshots: "menu" (the main menu with every button in place) and "papertoys".
 */
#include "KORVA/ui/KORVA_Button.h"
#include "app/desktop/DemoDriver.h"
#include "app/desktop/DemoRegistry.h"
#include "game/PaperToysScene.h"
#include "game/mainPageLayer.h"

namespace {
/// The splash, its jingle and the curtains take about eight seconds; far more means it is stuck.
constexpr float kPageTimeoutSeconds = 30.0f;
/// Curtains open and sounds settle after a page arrives.
constexpr float kSettleSeconds = 1.5f;

bool playMenu(app::DemoDriver& demo) {
    mainPageLayer* menu = demo.waitFor<mainPageLayer>(kPageTimeoutSeconds);
    if (menu == nullptr) return false;
    const float popSeconds =
        mainPageLayer::kButtonPopSeconds +
        mainPageLayer::kButtonPopInterval * static_cast<float>(menu->getPictureButtons().size());
    if (!demo.waitSeconds(popSeconds + kSettleSeconds) || !demo.screenshot("menu")) return false;

    KORVA_Button* toys = menu->getPaperToysButton();
    if (toys == nullptr) return false;
    if (!demo.tap(app::DemoDriver::centreOf(toys)) || !demo.answerParentalGate()) return false;
    if (demo.waitFor<PaperToysScene>(kPageTimeoutSeconds) == nullptr) return false;
    return demo.waitSeconds(kSettleSeconds) && demo.screenshot("papertoys");
}

const app::DemoRegistration kMenuDemo("menu", "waits out the splash, shows the menu, opens the paper toys",
                                      playMenu);
}  // namespace
