/** @file InfoDemo.cpp `--demo info`: opens the info panel from the main menu, scrolls it to the
 * maker's links, asks the parental gate of one of them and leaves it unanswered (nothing leaves the
 * app), closes the panel and opens the more-games panel.
 *
 * Screenshots: "info", "info-links", "info-gate" and "moregames".
 */
#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/panels/KORVA_InfoLayer.h"
#include "KORVA/panels/KORVA_MoreGamesPanel.h"
#include "KORVA/ui/KORVA_Button.h"
#include "app/desktop/DemoDriver.h"
#include "app/desktop/DemoRegistry.h"
#include "engine/scene/ScrollView.h"
#include "game/mainPageLayer.h"

namespace {
/// The splash, its jingle and the curtains take about eight seconds; far more means it is stuck.
constexpr float kPageTimeoutSeconds = 30.0f;
/// The menu's corner buttons slide in, a panel springs up and settles.
constexpr float kSettleSeconds = 2.5f;
constexpr float kDragSeconds = 0.4f;
constexpr int kDragsToTheLinks = 4;

KORVA_InfoLayer* openInfo(app::DemoDriver& demo, mainPageLayer* menu) {
    if (menu->getInfoButton() == nullptr || !demo.tap(app::DemoDriver::centreOf(menu->getInfoButton())) ||
        !demo.answerParentalGate()) {
        return nullptr;
    }
    if (!demo.waitSeconds(kSettleSeconds)) return nullptr;
    return dynamic_cast<KORVA_InfoLayer*>(menu->getChildByTag(KORVA_PageLayer::kInfoLayerTag));
}

bool scrollToTheLinks(app::DemoDriver& demo, KORVA_InfoLayer* info) {
    engine::ScrollView* view = info->getScrollView();
    const engine::Size size = view->getViewSize();
    const engine::Vec2 low = view->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.15f));
    const engine::Vec2 high = view->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.85f));
    for (int i = 0; i < kDragsToTheLinks; ++i) {
        if (!demo.drag(low, high, kDragSeconds) || !demo.waitSeconds(1.0f)) return false;
    }
    return true;
}

bool playInfo(app::DemoDriver& demo) {
    mainPageLayer* menu = demo.waitFor<mainPageLayer>(kPageTimeoutSeconds);
    if (menu == nullptr || !demo.waitSeconds(kSettleSeconds)) return false;
    KORVA_InfoLayer* info = openInfo(demo, menu);
    if (info == nullptr || !demo.screenshot("info")) return false;
    if (!scrollToTheLinks(demo, info) || !demo.screenshot("info-links")) return false;

    KORVA_Button* site = info->getSiteButton();
    if (site == nullptr || !demo.tap(app::DemoDriver::centreOf(site)) || !demo.waitSeconds(1.5f))
        return false;
    if (info->getChildByTag(KORVA_KidsControlButton2::kGateTag) == nullptr || !demo.screenshot("info-gate")) {
        return false;
    }
    // Unanswered: the gate, then the panel, go with the back key.
    if (!demo.pressKey(engine::KeyCode::Back) || !demo.waitSeconds(1.0f)) return false;
    if (!demo.pressKey(engine::KeyCode::Back) || !demo.waitSeconds(1.0f)) return false;

    KORVA_Button* more = menu->getMoreGamesButton();
    if (more == nullptr || !more->isVisible()) return true;  // switched off by the remote configuration
    if (!demo.tap(app::DemoDriver::centreOf(more)) || !demo.waitSeconds(kSettleSeconds)) return false;
    return menu->getChildByTag(KORVA_MoreGamesPanel::kTag) != nullptr && demo.screenshot("moregames");
}

const app::DemoRegistration kInfoDemo("info",
                                      "opens the info panel, its links' gate and the more-games panel",
                                      playInfo);
}  // namespace
