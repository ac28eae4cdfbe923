/** @file KORVA_PopupManager.cpp Counting game actions and choosing the pop-up that is due. */
#include "KORVA/popups/KORVA_PopupManager.h"

#include <algorithm>
#include <limits>

#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/platform/KORVA_UserDefault.h"
#include "KORVA/popups/KORVA_PopupHost.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "engine/base/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"

namespace keys = settings_keys;

namespace {
/// The only turn ever stored: the rating pop-up's.
constexpr int32_t kRatingTurn = 0;

void flush() {
    KORVA_UserDefault::sharedUserDefault()->flush();
}

/// A due time `hours` after `now`; a server's absurd repeat time saturates instead of wrapping
/// into the past.
int32_t minutesAfter(int32_t now, int32_t hours) {
    const int64_t due =
        static_cast<int64_t>(now) + static_cast<int64_t>(hours) * KORVA_PopupManager::kMinutesPerHour;
    return static_cast<int32_t>(
        std::clamp<int64_t>(due, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

KORVA_PopupManager* KORVA_PopupManager::sharedInstance() {
    static KORVA_PopupManager* const manager = new KORVA_PopupManager();  // lives until the process ends
    return manager;
}

void KORVA_PopupManager::actionEvent() {
    actionPending = true;
    keys::writeSetting(keys::kActionsGameLeftSession, keys::readSetting(keys::kActionsGameLeftSession) - 1);
    keys::writeSetting(keys::kActionsGameLeftTotal, keys::readSetting(keys::kActionsGameLeftTotal) - 1);
    flush();
}

KORVA_PopupHost* KORVA_PopupManager::runningPage() {
    engine::Scene* scene = engine::Stage::sharedInstance().getRunningScene();
    if (scene == nullptr) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* page = dynamic_cast<KORVA_PopupHost*>(child)) return page;
    }
    return nullptr;
}

void KORVA_PopupManager::chooseAndShowPopup() {
    KORVA_PopupHost* page = runningPage();
    if (page == nullptr || !actionPending) return;
    // Each run of game actions gives one chance.
    actionPending = false;
    const int32_t now = engine::Clock::minuteClock();
    if (!countersAllowAPopup(now)) return;
    if (page->showPopupPromoBanner()) {
        const KORVA_Banner* banner = KORVA_AdvManager::sharedInstance()->getCurrentBanner();
        resetCountersAfterPromotion(now, banner != nullptr ? banner->getRepeatTime() : 0);
        return;
    }
    if (keys::readSetting(keys::kIdNextPopup) == kRatingTurn) offerTheRatingPopup(*page, now);
    keys::writeSetting(keys::kIdNextPopup, kRatingTurn);
    flush();
}

bool KORVA_PopupManager::countersAllowAPopup(int32_t now) {
    const int32_t left = keys::kActionsGameLeftDefaultWhereChecked;
    engine::KeyValueStore& store = keys::plainStore();
    const int32_t session = store.getIntegerForKey(keys::kActionsGameLeftSession.name, left);
    const int32_t total = store.getIntegerForKey(keys::kActionsGameLeftTotal.name, left);
    if (total > 0 || session > 0) return false;
    // More than a full day must have passed since the last pop-up; int64 keeps a stored time near
    // the end of the clock from wrapping.
    const int64_t quietUntil = static_cast<int64_t>(keys::readSetting(keys::kTimeLastPopup)) + kQuietMinutes;
    return now > quietUntil;
}

void KORVA_PopupManager::resetCountersAfterPromotion(int32_t now, int32_t repeatHours) {
    keys::writeSetting(keys::kTimeLastPopup, now);
    keys::writeSetting(keys::kActionsGameLeftTotal, kActionsTotalAfterPopup);
    keys::writeSetting(keys::kActionsGameLeftSession, kActionsSessionAfterPopup);
    keys::writeSetting(keys::kMinutesNextPopupPromo, minutesAfter(now, repeatHours));
    flush();
}

void KORVA_PopupManager::offerTheRatingPopup(KORVA_PopupHost& page, int32_t now) {
    const int32_t due = keys::readSetting(keys::kMinutesNextPopupVote);
    // The platform's own review dialog, where there is one, replaces ours.
    if (KORVA_Bridge::sharedBridge()->requestReview()) {
        KORVA_Bridge::sharedBridge()->trackEvent("Vote", "requestReview", "", 0);
        return;
    }
    if (due <= now) page.showPopupVote();
}
