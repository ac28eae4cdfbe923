/** @file AppDelegate.cpp The launch, background and foreground steps, in their order. */
#include "game/AppDelegate.h"

#include <string>

#include "KORVA/pages/KORVA_Splash.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/platform/KORVA_NotificationNames.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/platform/KORVA_UserDefault.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "KORVA/sound/KORVA_AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "game/ContentCheck.h"
#include "game/GameManager.h"

namespace keys = settings_keys;

namespace {
constexpr const char* kTag = "app";
constexpr double kFrameInterval = 1.0 / 60.0;  // seconds
// Minute-clock spans
constexpr int32_t kOneDay = 1440;
constexpr int32_t kThreeDays = 4320;
/// A campaign id the install tracker writes when it knows none; it must not reach analytics.
constexpr const char* kUnknownCampaign = "-1";
constexpr const char* kRemoteLoadKey = "remoteLoadAfterTheFirstFrame";

void flush() {
    KORVA_UserDefault::sharedUserDefault()->flush();
}
}  // namespace

AppDelegate::~AppDelegate() {
    engine::Stage::sharedInstance().getScheduler().unscheduleAllForTarget(this);
    KORVA_AudioEngine::sharedInstance()->end();
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Stage& stage = engine::Stage::sharedInstance();
    // Every host makes the drawing surface before it launches the game.
    if (!stage.hasSurface()) ENGINE_LOG_WARN(kTag, "launching without a drawing surface");
    stage.setAnimationInterval(kFrameInterval);
    // Without its content the game could only sit on the splash for ever: say so instead.
    if (!ContentCheck::reportMissing()) {
        stage.replaceScene(ContentCheck::createErrorScene());
        return false;
    }

    const int32_t now = engine::Clock::minuteClock();
    const bool firstRun = keys::readSetting(keys::kFirstRun);
    updateVersionBookkeeping(now);
    updateFirstRunBookkeeping(firstRun, now);
    loadRemoteContentAfterTheFirstFrame();
    runFirstScene();
    return true;
}

void AppDelegate::loadRemoteContentAfterTheFirstFrame() {
    // A timer set from a timer runs a frame later: the first one is drawn by then.
    engine::Scheduler& scheduler = engine::Stage::sharedInstance().getScheduler();
    scheduler.scheduleOnce(
        this, kRemoteLoadKey,
        [this, &scheduler](float) {
            scheduler.scheduleOnce(
                this, kRemoteLoadKey, [this](float) { loadRemoteContent(); }, 0.0f);
        },
        0.0f);
}

void AppDelegate::updateVersionBookkeeping(int32_t now) {
    // Compared as opaque strings: a version is never parsed.
    const std::string version = KORVA_Bridge::sharedBridge()->getAppVersion();
    if (version == keys::readSetting(keys::kLastVersionInstalled)) return;
    keys::writeSetting(keys::kLastVersionInstalled, version);
    keys::writeSetting(keys::kTimeLastPopup, 0);
    keys::writeSetting(keys::kIdNextPopup, 0);
    keys::writeSetting(keys::kMinutesNextPopupVote, now + kOneDay);
    keys::writeSetting(keys::kMinutesNextPopupPromo, now + kThreeDays);
    keys::writeSetting(keys::kActionsGameLeftSession, keys::kActionsGameLeftSession.defaultValue);
    keys::writeSetting(keys::kActionsGameLeftTotal, keys::kActionsGameLeftTotal.defaultValue);
    // Every new version may ask for a rating again.
    keys::writeSetting(keys::kIsVoted, false);
    flush();
}

void AppDelegate::updateFirstRunBookkeeping(bool firstRun, int32_t now) {
    if (firstRun) {
        keys::writeSetting(keys::kFirstRun, false);
        keys::writeSetting(keys::kInstallDate, now);
        if (keys::readSetting(keys::kCampaignId) == kUnknownCampaign)
            keys::writeSetting(keys::kCampaignId, "");
        flush();
    }
    // Installs made before the install date was kept have none yet.
    if (keys::readSetting(keys::kInstallDate) == 0) {
        keys::writeSetting(keys::kInstallDate, now);
        flush();
    }
}

void AppDelegate::loadRemoteContent() {
    KORVA_AdvManager::sharedInstance()->loadKORVA_Config();
    KORVA_AdvManager::sharedInstance()->loadKORVA_Adv();
}

void AppDelegate::runFirstScene() {
    // The splash builds the menu itself when it is done, through the game's builders.
    GameManager::installPageBuilders();
    engine::Scene* scene = KORVA_Splash::scene();
    if (scene == nullptr) {
        ENGINE_LOG_ERROR(kTag, "the splash could not be built; going straight to the main menu");
        scene = GameManager::sharedInstance()->getScene(SceneMainMenu, false);
    }
    if (scene == nullptr) {
        ENGINE_LOG_ERROR(kTag, "the main menu could not be built; showing an empty scene");
        scene = engine::Scene::create();
    }
    engine::Stage::sharedInstance().runWithScene(scene);
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Stage::sharedInstance().pause();
    KORVA_AudioEngine::sharedInstance()->pauseAll();
    engine::NotificationCenter::sharedInstance().postNotification(notification_names::kEnterBackground);
}

void AppDelegate::applicationWillEnterForeground() {
    const int32_t now = engine::Clock::minuteClock();
    if (KORVA_AdvManager::isRemoteConfigDue(now)) loadRemoteContent();
    engine::Stage::sharedInstance().resume();
    KORVA_AudioEngine::sharedInstance()->resumeAll();
    // Each return starts a new session for the pop-up counter.
    keys::writeSetting(keys::kActionsGameLeftSession, keys::kActionsGameLeftSession.defaultValue);
    flush();
    engine::NotificationCenter::sharedInstance().postNotification(notification_names::kEnterForeground);
}
