/** @file KORVA_Splash.cpp */
#include "KORVA/pages/KORVA_Splash.h"

#include <algorithm>
#include <string>

#include "KORVA/pages/KORVA_PageLayer.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/platform/KORVA_NotificationNames.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/sound/KORVA_AudioEngine.h"
#include "KORVA/ui/KORVA_SkeletonNode.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/NotificationCenter.h"
#include "engine/event/OneByOneTouchListener.h"
#include "engine/platform/ContentPacks.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/spine/SkeletonAnimationNode.h"
#include "engine/stage/Stage.h"

namespace {
// Plays a timed opening on one layer, then hands the stage to the home page. init() requests the
// content and queues runSplash(); callbacks, timers and action sequences then lead through
// onLogoFinished() and startTitle() to startGame(), while skip() joins that chain near its end.
// whenMenuContentReady() is the gate both routes pass, and m_logoFinished and m_leaving turn away
// callbacks that arrive late. The list of packs is shared by every splash and read from init() on,
// so setMenuContent() has to come before scene().
constexpr const char* kTag = "splash";
constexpr const char* kBackgroundImage = "bg_white.png";
constexpr const char* kLogoSkeleton = "LogoSpine.json";
constexpr const char* kLogoAtlas = "LogoSpine.atlas";
constexpr const char* kLogoAnimation = "animation";
constexpr const char* kJingle = "logoSoundTrack.mp3";
constexpr const char* kTheme = "maintheme.mp3";
constexpr int kBackgroundZOrder = 0;
constexpr int kLogoZOrder = 1;
constexpr int kTitleZOrder = 2;
constexpr int kLogoTrack = 0;
/// The logo's artwork is laid out on a 532-unit square.
constexpr float kLogoDesignSize = 532.0f;
constexpr float kLogoShare = 0.4f;
constexpr float kLogoShareNearSquare = 0.3f;
constexpr float kNearSquareBelow = 1.45f;  ///< longer / shorter side
constexpr float kLogoHeight = 0.4f;        ///< of the window height
constexpr const char* kLogoTimeoutKey = "logoTimeout";
constexpr const char* kBuildLogoKey = "buildLogo";
constexpr const char* kContentWaitKey = "menuContent";
/// Android below API 23 cannot run the fade smoothly; every other platform fades.
constexpr bool kFadeToMenu = true;

// A function-local static is built on first use, so the list can be set at any point of start-up
// without depending on the order in which globals are constructed.
std::vector<std::string>& menuContent() {
    static std::vector<std::string> packs;
    return packs;
}

/// Stretches `sprite` over the whole window, whatever its own proportions.
void stretchOver(engine::Sprite* sprite, const engine::Size& window) {
    const engine::Size image = sprite->getContentSize();
    // An image without a size would make the divisions below divide by zero; such a sprite keeps
    // its scale and position.
    if (image.width <= 0.0f || image.height <= 0.0f) return;
    sprite->setScale(window.width / image.width, window.height / image.height);
    sprite->setPosition(window.width * 0.5f, window.height * 0.5f);
}
}  // namespace

void KORVA_Splash::setMenuContent(std::vector<std::string> packs) {
    menuContent() = std::move(packs);
}

engine::Scene* KORVA_Splash::scene() {
    KORVA_Splash* layer = create();
    if (layer == nullptr) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

KORVA_Splash* KORVA_Splash::create() {
    auto* splash = new KORVA_Splash();
    if (!splash->init()) {
        splash->release();
        return nullptr;
    }
    splash->autorelease();
    return splash;
}

// A 1920x1080 window has ratio 1.78, so the scale is 1080 / 532 * 0.4 = 0.81 and the artwork spans
// 432 units. At 1024x768 the ratio is 1.33, below 1.45, which gives 768 / 532 * 0.3 = 0.43. A
// window with a zero side counts as ratio 1 and yields scale 0.
float KORVA_Splash::logoScaleFor(const engine::Size& window) {
    const float shorter = std::min(window.width, window.height);
    const float longer = std::max(window.width, window.height);
    const float ratio = shorter > 0.0f ? longer / shorter : 1.0f;
    return shorter / kLogoDesignSize * (ratio < kNearSquareBelow ? kLogoShareNearSquare : kLogoShare);
}

KORVA_Splash::~KORVA_Splash() {
    // The load's callback captures this layer, so a load still under way must not outlive it.
    engine::BackgroundWorker::sharedInstance().cancel(m_titleLoad);
    if (m_title != nullptr && m_title->getTexture() != nullptr) {
        // The title is shown once per start, so its window-sized picture is dropped from the cache
        // along with the splash.
        engine::Stage::sharedInstance().getTextureCache().removeTexture(m_title->getTexture());
    }
    engine::NotificationCenter::sharedInstance().removeAllObservers(this);
}

bool KORVA_Splash::init() {
    if (!engine::Layer::init()) return false;
    engine::NotificationCenter::sharedInstance().addObserver(this, &KORVA_Splash::onEnterForeground,
                                                             notification_names::kEnterForeground);
    // Read before the build steps below, which all size and place their nodes from it.
    m_windowSize = engine::Stage::sharedInstance().getWinSize();
    // Asked for now, so it arrives while the logo plays.
    engine::ContentPacks::sharedInstance().request(menuContent());
    m_skippable = settings_keys::readSetting(settings_keys::kSplashPlayedWhole);
    if (m_skippable) enableSkipByTouch();
    buildBackground();
    buildTitle();
    // The logo stays hidden through the first frames: it is built once the first one is on screen
    // (a timer set from a timer runs a frame later), so start-up shows the white page sooner.
    scheduleOnce([this](float) { scheduleOnce([this](float) { buildLogo(); }, 0.0f, kBuildLogoKey); }, 0.0f,
                 kBuildLogoKey);
    // runSplash() hangs on an action of this layer, so the stopAllActions() in skip() also cancels
    // it: a tap during the first half second leaves out both jingle and logo.
    runAction(engine::Sequence::create(engine::DelayTime::create(kStartDelay),
                                       engine::CallFunc::create(this, &KORVA_Splash::runSplash)));
    return true;
}

void KORVA_Splash::enableSkipByTouch() {
    engine::OneByOneTouchListener* listener = engine::OneByOneTouchListener::create();
    listener->setSwallowTouches(true);
    // Claiming the touch here is what makes its end arrive at onTouchEnded, so the skip happens
    // when the finger lifts.
    listener->onTouchBegan = [](engine::Touch*) { return true; };
    listener->onTouchEnded = [this](engine::Touch*) { skip(); };
    engine::Stage::sharedInstance().getEventDispatcher().addListenerWithSceneGraphPriority(listener, this);
}

void KORVA_Splash::skip() {
    if (!m_skippable || m_leaving) return;
    // Set before anything else, so that the logo's listener or a waiting startTitle() finds it and
    // returns, and a second tap does nothing.
    m_leaving = true;
    stopAllActions();
    // startTitle() runs its sequence on the title when there is one and on this layer otherwise,
    // so both have to be stopped, or startGame() would run a second time.
    if (m_title != nullptr) m_title->stopAllActions();
    unschedule(kLogoTimeoutKey);
    whenMenuContentReady([this] {
        startBackgroundMusic();
        startGame();
    });
}

// Holds a single waiting callback: a later call replaces the earlier one. A skip during the wait
// for the title thus puts the menu in the title's place.
void KORVA_Splash::whenMenuContentReady(std::function<void()> then) {
    engine::ContentPacks& packs = engine::ContentPacks::sharedInstance();
    if (packs.isReady(menuContent())) {
        then();
        return;
    }
    m_onContentReady = std::move(then);
    unschedule(kContentWaitKey);
    schedule(
        [this](float dt) {
            engine::ContentPacks& content = engine::ContentPacks::sharedInstance();
            // Runs every frame while waiting, and adds up over all waits of this splash.
            m_contentWait += dt;
            // A pack that failed (the network dropped) is asked for again until it comes.
            content.request(menuContent());
            if (!content.isReady(menuContent())) return;
            unschedule(kContentWaitKey);
            // Moved out and cleared before the call, so that a callback starting a new wait does
            // not have it wiped afterwards.
            std::function<void()> next = std::move(m_onContentReady);
            m_onContentReady = nullptr;
            next();
        },
        kContentWaitKey, 0.0f);
}

void KORVA_Splash::buildBackground() {
    m_background = engine::Sprite::create(kBackgroundImage);
    if (m_background == nullptr) return;
    addChild(m_background, kBackgroundZOrder);
    stretchOver(m_background, m_windowSize);
}

void KORVA_Splash::buildLogo() {
    // Called by the timer from init() and again by runSplash(), whichever comes first doing the
    // work. After a failed load the pointer is still null, so the second call tries once more.
    if (m_logo != nullptr) return;
    m_logo = KORVA_SkeletonNode::create(kLogoSkeleton, kLogoAtlas, true);
    if (m_logo == nullptr) {
        ENGINE_LOG_WARN(kTag, "no logo skeleton: the splash goes on without it");
        return;
    }
    m_logo->setScale(logoScaleFor(m_windowSize));
    m_logo->setPosition(m_windowSize.width * 0.5f, m_windowSize.height * kLogoHeight);
    m_logo->setVisible(false);
    addChild(m_logo, kLogoZOrder);
}

// Picks the picture by the window's shape with the same suffix as the curtains. When the file is
// known to be missing m_title stays null, and the later steps keep their timing without it.
void KORVA_Splash::buildTitle() {
    const char* suffix = KORVA_PageLayer::curtainAspectFor(m_windowSize).suffix;
    m_titleFile = std::string("splash") + suffix + ".jpg";
    // Where the picture is still on its way (the browser), it is looked for once it has come.
    const bool contentHere = engine::ContentPacks::sharedInstance().isReady(menuContent());
    if (contentHere && !engine::FileUtils::sharedInstance().isFileExist(m_titleFile)) {
        ENGINE_LOG_WARN(kTag, "no title picture '%s'", m_titleFile.c_str());
        return;
    }
    // Its picture arrives while the logo plays (startLoadingTitle); until then it draws nothing.
    m_title = engine::Sprite::create();
    m_title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_title->setPosition(m_windowSize.width * 0.5f, m_windowSize.height * 0.5f);
    // The picture may be set long before the fade is due; zero opacity keeps it from covering the
    // logo, which lies below it.
    m_title->setOpacity(0);
    addChild(m_title, kTitleZOrder);
}

// Can be called repeatedly: it does nothing without a title, once the picture is set, or while a
// load holds a ticket.
void KORVA_Splash::startLoadingTitle() {
    if (m_title == nullptr || m_title->getTexture() != nullptr ||
        m_titleLoad != engine::BackgroundWorker::kNoTicket)
        return;
    m_titleLoad = engine::Stage::sharedInstance().getTextureCache().addImageAsync(
        m_titleFile, [this](engine::Texture2D* texture) { showTitlePicture(texture); });
}

void KORVA_Splash::showTitlePicture(engine::Texture2D* texture) {
    // Cleared even when the load failed, so that finishLoadingTitle() can start another attempt.
    m_titleLoad = engine::BackgroundWorker::kNoTicket;
    if (texture == nullptr) return;
    m_title->setTexture(texture);
    // Has to follow setTexture(): stretchOver() works from the sprite's content size, and the
    // title was created without a picture.
    stretchOver(m_title, m_windowSize);
}

void KORVA_Splash::finishLoadingTitle() {
    // Starts the load if runSplash() could not because the content was still missing; otherwise
    // this changes nothing and the next line waits for the load already running.
    startLoadingTitle();
    engine::BackgroundWorker::sharedInstance().finishNow(m_titleLoad);
}

void KORVA_Splash::runSplash() {
    // The logo is needed now, so the pending timer is dropped and buildLogo() called directly.
    unschedule(kBuildLogoKey);
    buildLogo();
    if (engine::ContentPacks::sharedInstance().isReady(menuContent())) startLoadingTitle();
    KORVA_AudioEngine* audio = KORVA_AudioEngine::sharedInstance();
    audio->playBackgroundMusic(kJingle, false);
    audio->setBackgroundMusicVolume(kMusicVolume);

    // Stays null when the skeleton or its animation is missing. The timer at the end then gets a
    // delay of 0 instead of 8 seconds and moves on almost at once.
    engine::TrackEntry* entry = nullptr;
    if (m_logo != nullptr) {
        m_logo->setVisible(true);
        entry = m_logo->getSkeleton()->setAnimation(kLogoTrack, kLogoAnimation, false);
    }
    if (entry != nullptr) {
        m_logo->getSkeleton()->setTrackCompleteListener(
            entry, [this](engine::TrackEntry&, int) { onLogoFinished(); });
    } else {
        ENGINE_LOG_WARN(kTag, "the logo has no animation \"%s\"", kLogoAnimation);
    }
    // Without the logo's end nothing would move the game on; the timer does, once.
    scheduleOnce([this](float) { onLogoFinished(); }, entry != nullptr ? kLogoTimeoutSeconds : 0.0f,
                 kLogoTimeoutKey);
}

void KORVA_Splash::onLogoFinished() {
    // The animation's end and the timeout both lead here; the first one through wins, and after a
    // skip neither does anything.
    if (m_logoFinished || m_leaving) return;
    m_logoFinished = true;
    unschedule(kLogoTimeoutKey);
    // The title, the theme and then the menu follow only once their content is here.
    whenMenuContentReady([this] { startTitle(); });
}

void KORVA_Splash::startTitle() {
    if (m_leaving) return;
    engine::Node* runner = m_title != nullptr ? static_cast<engine::Node*>(m_title) : this;
    // The picture must be complete before the fade starts, hence the load is finished first. From
    // here to startGame() it takes 1.0 + 0.3 + 3.0 = 4.3 seconds plus any wait for the load;
    // without a title a plain delay takes the fade's place, so the length is the same.
    std::vector<engine::TimedAction*> steps{
        engine::DelayTime::create(kTitleDelay), engine::CallFunc::create([this] { finishLoadingTitle(); }),
        engine::CallFunc::create(this, &KORVA_Splash::startBackgroundMusic)};
    if (m_title != nullptr)
        steps.push_back(engine::FadeTo::create(kTitleFadeSeconds, 255));
    else
        steps.push_back(engine::DelayTime::create(kTitleFadeSeconds));
    steps.push_back(engine::DelayTime::create(kTitleHoldSeconds));
    steps.push_back(engine::CallFunc::create(this, &KORVA_Splash::startGame));
    runner->runAction(engine::Sequence::create(steps));
}

void KORVA_Splash::startBackgroundMusic() {
    KORVA_AudioEngine* audio = KORVA_AudioEngine::sharedInstance();
    if (settings_keys::readSetting(settings_keys::kMusicDisabled)) {
        // Stopping matters even though the theme never started: the jingle uses the same music
        // channel and may still be playing.
        audio->stopBackgroundMusic();
        return;
    }
    audio->playBackgroundMusic(kTheme, true);
    audio->setBackgroundMusicVolume(kMusicVolume);
}

void KORVA_Splash::startGame() {
    // Taps during the fade to the menu are ignored from here on.
    m_leaving = true;
    // A first launch cannot be skipped, so reaching this point means the splash ran to its end.
    // The flag is flushed at once, so it is not left pending while the menu is built.
    if (!m_skippable) {
        settings_keys::writeSetting(settings_keys::kSplashPlayedWhole, true);
        KORVA_UserDefault::sharedUserDefault()->flush();
    }
    // The menu arrives without curtains: the splash fades into it.
    engine::Scene* menu = KORVA_PageLayer::buildScene(KORVA_PageLayer::kHomePage, false);
    if (menu == nullptr) {
        ENGINE_LOG_ERROR(kTag, "the main menu could not be built; the splash stays");
        return;
    }
    // If the fade cannot be created, the menu itself replaces the splash without one.
    engine::Scene* next = menu;
    if (kFadeToMenu) {
        if (engine::Scene* fade =
                engine::TransitionFade::create(kMenuFadeSeconds, menu, engine::Color3B::white()))
            next = fade;
    }
    engine::Stage::sharedInstance().replaceScene(next);
}

void KORVA_Splash::onEnterForeground(engine::Ref* sender) {
    KORVA_Bridge* bridge = KORVA_Bridge::sharedBridge();
    constexpr int kVideoInterrupted = 2;
    // Only an interrupted video is resumed; in any other state, coming back to the foreground
    // leaves the player as it is.
    if (bridge->getVideoPlayerPlaybackStatus() == kVideoInterrupted) bridge->playVideo();
}
