/** @file InfoDemo.cpp `--demo info`: opens the info panel from the main menu through the parental
 * gate, scrolls it to the maker's links, closes it, then taps the more-games tile, whose gate is
 * answered: the more-games panel opens, or offline the notice that says so.
 *
 * Screenshots: "info", "info-links", "moregames-gate" and "moregames".
 */
#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/layers/KORVA_MessageBox.h"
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

    if (!demo.pressKey(engine::KeyCode::Back) || !demo.waitSeconds(1.0f)) return false;

    KORVA_Button* more = menu->getMoreGamesButton();
    if (more == nullptr || !more->isVisible()) return true;  // switched off by the remote configuration
    if (!demo.tap(app::DemoDriver::centreOf(more)) || !demo.waitSeconds(1.5f)) return false;
    if (menu->getChildByTag(KORVA_KidsControlButton2::kGateTag) == nullptr ||
        !demo.screenshot("moregames-gate"))
        return false;
    if (!demo.answerParentalGate() || !demo.waitSeconds(kSettleSeconds)) return false;
    const bool opened = menu->getChildByTag(KORVA_MoreGamesPanel::kTag) != nullptr ||
                        menu->getChildByTag(KORVA_MessageBox::kTag) != nullptr;
    return opened && demo.screenshot("moregames");
}

const app::DemoRegistration kInfoDemo("info",
                                      "opens the info panel and, through the gate, the more-games panel",
                                      playInfo);
}  // namespace
