/** @file KORVA_PageLayer.cpp Arriving, leaving, the curtain geometry and the back key. */
#include "KORVA/pages/KORVA_PageLayer.h"

#include <cstdio>
#include <random>
#include <utility>

#include "KORVA/panels/KORVA_InfoLayer.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/platform/KORVA_NotificationNames.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/platform/KORVA_UserDefault.h"
#include "KORVA/popups/KORVA_PopupManager.h"
#include "KORVA/popups/KORVA_PromoBox.h"
#include "KORVA/popups/KORVA_VotePopup.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "KORVA/remote/KORVA_Network.h"
#include "KORVA/sound/KORVA_AudioEngine.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_FingerSize.h"
#include "KORVA/ui/KORVA_ScreenShapes.h"
#include "engine/action/CallFunc.h"
#include "engine/action/EaseActions.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/platform/ContentPacks.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFlipAngular.h"
#include "engine/scene/TransitionRotateZoom.h"
#include "engine/scene/TransitionSlideIn.h"
#include "engine/stage/Stage.h"
#include "generated/BuildSettings.h"

namespace {
constexpr const char* kTag = "page";
constexpr const char* kCurtainSound = "transition.mp3";
// Names the per-frame poll in endAnimationOnExit; schedule and unschedule must use the same key or
// the poll would go on running.
constexpr const char* kContentWaitKey = "page.contentWait";
/// Rate 1.0 makes the in-out easing a constant speed: the curtains move as one even sweep.
constexpr float kCurtainEaseRate = 1.0f;
constexpr float kNoticeSeconds = 4.0f;
constexpr int kMessageBoxTag = 8416;
// After a pop-up closes: a week until the next rating pop-up, four weeks once the app was rated.
constexpr int kMinutesUntilVoteAgain = 10080;
// Both waits are in minutes, because closePopupVote adds them to the minute clock: 7 x 24 x 60 =
// 10080, and four times that is 40320.
constexpr int kMinutesUntilVoteAgainWhenVoted = 40320;
constexpr float kVotePopupWidthPercent = 60.0f;
constexpr float kPromoBoxWidthPercent = 80.0f;
constexpr int kVoteVariants = 2;  ///< popup_voto_img1/2 and popup_voto_msg1/2

// The one builder shared by all pages. It is a function-local static, so it exists from the first
// call on, whichever code asks first, and the reference lets setSceneBuilder assign to it.
KORVA_PageLayer::SceneBuilder& sceneBuilder() {
    static KORVA_PageLayer::SceneBuilder builder;
    return builder;
}

engine::Stage& stage() {
    return engine::Stage::sharedInstance();
}

// Engine transitions, in seconds
constexpr float kFlipSeconds = 0.1f;
constexpr float kFlipSlowSeconds = 0.5f;
constexpr float kRotateZoomSeconds = 0.5f;
constexpr float kSlideSeconds = 1.5f;

/// The engine's scene transition into `next` for every way of leaving but the curtains; unknown
/// values flip as TransitionFlip does. nullptr when the transition cannot be made.
engine::Scene* engineTransition(TransitionTypes transition, engine::Scene* next) {
    using engine::SlideEdge;
    switch (transition) {
        case TransitionFlipSlow:
            return engine::TransitionFlipAngular::create(kFlipSlowSeconds, next,
                                                         engine::FlipOrientation::LeftOver);
        case TransitionRotateZoom:
            return engine::TransitionRotateZoom::create(kRotateZoomSeconds, next);
        case TransitionSlideLeft:
            return engine::TransitionSlideIn::create(kSlideSeconds, next, SlideEdge::Left);
        case TransitionSlideRight:
            return engine::TransitionSlideIn::create(kSlideSeconds, next, SlideEdge::Right);
        case TransitionSlideBottom:
            return engine::TransitionSlideIn::create(kSlideSeconds, next, SlideEdge::Bottom);
        case TransitionSlideTop:
            return engine::TransitionSlideIn::create(kSlideSeconds, next, SlideEdge::Top);
        default:
            return engine::TransitionFlipAngular::create(kFlipSeconds, next,
                                                         engine::FlipOrientation::RightOver);
    }
}

// Both curtains move through this helper, so they share one duration and one easing and stay in
// step.
engine::TimedAction* curtainMove(const engine::Vec2& to) {
    return engine::EaseInOut::create(engine::MoveTo::create(KORVA_PageLayer::kCurtainMoveSeconds, to),
                                     kCurtainEaseRate);
}
}  // namespace

// Replaces the builder for every page. With an empty one buildPage returns nullptr, and a
// departure ends in restoreAfterFailedDeparture.
void KORVA_PageLayer::setSceneBuilder(SceneBuilder builder) {
    sceneBuilder() = std::move(builder);
}

float KORVA_PageLayer::backButtonSide() const {
    // Sized by the height on a landscape screen, by the width on a narrower one; at least a finger.
    return KORVA_FingerSize::atLeastComfortable(screen_shapes::isTall(screenSize.width, screenSize.height)
                                                    ? kTallBackButtonWidth * screenSize.width
                                                    : kBackButtonHeight * screenSize.height);
}

// Returns the button without adding it to the page, which is left to the caller; nullptr when the
// button cannot be created.
KORVA_Button* KORVA_PageLayer::createBackButton(const KORVA_Selector& onRelease) const {
    KORVA_Button* button = KORVA_Button::create(kBackButtonImage);
    if (button == nullptr) return nullptr;
    button->setScale(backButtonSide() / button->getContentSize().height);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Read after setScale, so this is the size on screen. The margins below are multiples of it,
    // measured to the button's centre: a factor of 0.5 would put the button flush against the top
    // left corner.
    const engine::Size size = button->getBoundingBox().size;
    button->setPosition(kBackButtonMargin * size.width, screenSize.height - kBackButtonMargin * size.height);
    button->setSelectorRelease(onRelease);
    return button;
}

// Makes a single attempt and has no fallback; buildPage adds the return to the main menu.
engine::Scene* KORVA_PageLayer::buildScene(int sceneType, bool animateOnEnter) {
    const SceneBuilder& builder = sceneBuilder();
    if (!builder) {
        ENGINE_LOG_ERROR(kTag, "no scene builder installed");
        return nullptr;
    }
    return builder(sceneType, animateOnEnter);
}

// The suffix selects the pair of curtain images and the design size gives the proportions they are
// stretched from, so both must come from the same shape.
KORVA_PageLayer::CurtainAspect KORVA_PageLayer::curtainAspectFor(const engine::Size& window) {
    const screen_shapes::Shape& shape = screen_shapes::shapeFor(window.width, window.height);
    return {shape.suffix, engine::Size(shape.designWidth, shape.designHeight)};
}

// ---- building

KORVA_PageLayer::~KORVA_PageLayer() {
    // Undoes the registrations made in init, so no notification is delivered to a destroyed page.
    engine::NotificationCenter::sharedInstance().removeAllObservers(this);
}

bool KORVA_PageLayer::init() {
    if (!KORVA_Layer::init()) return false;
    enablePageLayerAnimationOnEnter = true;
    // The back key waits until the page has fully arrived.
    setKeyBackButtonEnabled(false);
    engine::NotificationCenter& center = engine::NotificationCenter::sharedInstance();
    center.addObserver(this, &KORVA_PageLayer::onEnterBackground, notification_names::kEnterBackground);
    center.addObserver(this, &KORVA_PageLayer::onEnterForeground, notification_names::kEnterForeground);
    refreshPromotionCache();
    // Read once, here: a page that wants a different value must set the flag before this init
    // runs.
    if (countsAsGameAction) countGameAction();
    return true;
}

void KORVA_PageLayer::refreshPromotionCache() {
    KORVA_AdvManager::sharedInstance()->startUpdateBanner();
    KORVA_AdvManager::sharedInstance()->checkStoreImagesAndSetUDEF();
}

void KORVA_PageLayer::countGameAction() {
    KORVA_PopupManager::sharedInstance()->actionEvent();
}

// ---- arriving

void KORVA_PageLayer::onEnter() {
    KORVA_Layer::onEnter();
    // The dispatcher belongs to the stage, not to the page, so it stays off for everything until
    // finishArrival turns it on again.
    stage().getEventDispatcher().setEnabled(false);
    if (enablePageLayerAnimationOnEnter) openCurtains();
}

void KORVA_PageLayer::onEnterTransitionDidFinish() {
    KORVA_Layer::onEnterTransitionDidFinish();
    // Without curtains the arrival ends here, when the engine reports the transition finished;
    // with curtains it ends in endAnimationOnEnter. A page that sets
    // manuallyManageKeyBackAndDispatcher gets neither and has to turn input and the back key on
    // itself.
    if (!enablePageLayerAnimationOnEnter && !manuallyManageKeyBackAndDispatcher) finishArrival();
}

void KORVA_PageLayer::openCurtains() {
    if (!configTransitionScaleAndPosition()) {
        ENGINE_LOG_WARN(kTag, "no curtain image: the page arrives without curtains");
        // The arrival still has to be completed, since onEnter has switched input off and nothing
        // else would switch it on.
        endAnimationOnEnter();
        return;
    }
    // The curtains start in the closed position, where the previous page left its own, and then
    // move apart.
    m_upperCurtain->setPosition(m_upperShown);
    addChild(m_upperCurtain.get(), kUpperCurtainZOrder);
    // Only the upper curtain carries the closing callback. The lower one is optional and takes the
    // same time, so one callback serves for both.
    m_upperCurtain->runAction(engine::Sequence::create(
        curtainMove(m_upperHiddenEnd), engine::CallFunc::create([this] { endAnimationOnEnter(); })));
    if (m_lowerCurtain) {
        m_lowerCurtain->setPosition(m_lowerShown);
        addChild(m_lowerCurtain.get(), kLowerCurtainZOrder);
        m_lowerCurtain->runAction(curtainMove(m_lowerHiddenEnd));
    }
}

void KORVA_PageLayer::endAnimationOnEnter() {
    if (!manuallyManageKeyBackAndDispatcher) finishArrival();
    removeCurtains();
}

// Input and the back key come on before the hook is called, so the hook runs on a page that is
// already usable.
void KORVA_PageLayer::finishArrival() {
    stage().getEventDispatcher().setEnabled(true);
    setKeyBackButtonEnabled(true);
    onAllEnterTransitionFinished();
}

// ---- leaving

void KORVA_PageLayer::runScene(int sceneType, bool animateNext, TransitionTypes transition) {
    // Kept in a member because the curtain route builds the page only later, in
    // endAnimationOnExit, and contentForNextIsReady may change the destination before then.
    nextSceneType = sceneType;
    // Must come before the scene is replaced, while the pictures of the page being left are still
    // in use.
    keepHomePicturesFor(sceneType);
    // Key and touch go off together, so a second tap or back press cannot start another departure
    // while this one runs.
    setKeyBackButtonEnabled(false);
    stage().getEventDispatcher().setEnabled(false);
    // Until now the flag told how this page arrives; from here on it holds the choice for the next
    // page, and endAnimationOnExit passes it to buildPage.
    enablePageLayerAnimationOnEnter = animateNext;
    if (transition == TransitionCurtain) {
        closeCurtains();
        return;
    }
    const engine::RefPtr<KORVA_PageLayer> keepAlive(this);  // replacing the scene releases this page
    // False whatever animateNext says: the engine transition is the arrival animation here, so the
    // new page must not open curtains as well.
    engine::Scene* next = buildPage(sceneType, false);
    if (next == nullptr) {
        restoreAfterFailedDeparture();
        return;
    }
    engine::Scene* shown = engineTransition(transition, next);
    // If the transition could not be made, the new page is shown directly rather than not at all.
    stage().replaceScene(shown != nullptr ? shown : next);
}

// Leaves by the curtains in every case, because only that route waits for the content, in
// endAnimationOnExit.
void KORVA_PageLayer::runSceneWithContent(int sceneType, const std::vector<std::string>& content) {
    // Requested before the curtains start, so the time they take to close already counts towards
    // the unpacking.
    engine::ContentPacks::sharedInstance().request(content);
    m_contentForNext = content;
    runScene(sceneType, true, TransitionCurtain);
}

// More than a query: true means the departure may go on, either because the content is ready or
// because it failed and nextSceneType now points to the main menu. In both cases the list is
// emptied, so later calls return true at once. A departure without content has an empty list and
// never waits.
bool KORVA_PageLayer::contentForNextIsReady() {
    if (m_contentForNext.empty()) return true;
    const engine::ContentPacks::Status status =
        engine::ContentPacks::sharedInstance().status(m_contentForNext);
    if (status.state == engine::ContentPacks::State::Failed) {
        // The player is never left behind closed curtains: the menu, where a tap asks again.
        ENGINE_LOG_WARN(kTag, "the content of page %d could not be unpacked: going to the main menu",
                        nextSceneType);
        nextSceneType = kHomePage;
    } else if (status.state != engine::ContentPacks::State::Ready) {
        return false;
    }
    // Reached for Ready and for Failed. Left filled, the list would make the next ordinary
    // departure check content it does not need.
    m_contentForNext.clear();
    return true;
}

void KORVA_PageLayer::keepHomePicturesFor(int sceneType) const {
    engine::TextureCache& textures = stage().getTextureCache();
    // Going to the menu is tested first, so a menu that leads to itself also drops the kept
    // textures. Leaving the menu keeps its pictures for the way back, and a move between two other
    // pages changes nothing.
    if (sceneType == kHomePage)
        textures.forgetKeptTextures();  // the menu about to be built takes them up again
    else if (m_pageKind == kHomePage)
        textures.keepTexturesInUse();
}

void KORVA_PageLayer::closeCurtains() {
    if (!configTransitionScaleAndPosition()) {
        ENGINE_LOG_WARN(kTag, "no curtain image: the page leaves without curtains");
        // Goes straight to the step that follows the closing, so a missing image costs the
        // animation but not the change of page.
        endAnimationOnExit();
        return;
    }
    KORVA_AudioEngine::sharedInstance()->playEffect(kCurtainSound);
    m_upperCurtain->setPosition(m_upperHiddenStart);
    addChild(m_upperCurtain.get(), kUpperCurtainZOrder);
    // The first move goes to where the curtain already is, so it only serves as a pause of
    // kCurtainPrepareSeconds. The lower curtain has the same pause, which keeps the two together.
    m_upperCurtain->runAction(engine::Sequence::create(
        engine::MoveTo::create(kCurtainPrepareSeconds, m_upperHiddenStart), curtainMove(m_upperShown),
        engine::CallFunc::create([this] { endAnimationOnExit(); })));
    if (m_lowerCurtain) {
        m_lowerCurtain->setPosition(m_lowerHiddenStart);
        addChild(m_lowerCurtain.get(), kLowerCurtainZOrder);
        m_lowerCurtain->runAction(engine::Sequence::create(
            engine::MoveTo::create(kCurtainPrepareSeconds, m_lowerHiddenStart), curtainMove(m_lowerShown)));
    }
}

// Runs once the curtains are closed, or at once when there are none, and again from the poll when
// the content had to be waited for.
void KORVA_PageLayer::endAnimationOnExit() {
    if (!contentForNextIsReady()) {
        // Behind the closed curtains, polled each frame until the content is unpacked.
        schedule(
            [this](float) {
                if (!contentForNextIsReady()) return;
                // Stopped before the departure goes on, so the poll cannot fire a second time and
                // replace the scene twice.
                unschedule(kContentWaitKey);
                // This second pass does not wait: the check above has emptied the list, so
                // contentForNextIsReady returns true and the page is built.
                endAnimationOnExit();
            },
            kContentWaitKey, 0.0f);
        return;
    }
    const engine::RefPtr<KORVA_PageLayer> keepAlive(this);  // replacing the scene releases this page
    engine::Scene* next = buildPage(nextSceneType, enablePageLayerAnimationOnEnter);
    if (next == nullptr) {
        restoreAfterFailedDeparture();
        return;
    }
    stage().replaceScene(next);
}

engine::Scene* KORVA_PageLayer::buildPage(int sceneType, bool animateOnEnter) const {
    // Checked here as well as in buildScene, so a missing builder is reported once and not
    // followed by a pointless attempt at the main menu.
    if (!sceneBuilder()) {
        ENGINE_LOG_ERROR(kTag, "no scene builder installed");
        return nullptr;
    }
    if (engine::Scene* scene = buildScene(sceneType, animateOnEnter)) return scene;
    // The menu is itself the fallback, so there is nothing further to try.
    if (sceneType == kHomePage) {
        ENGINE_LOG_ERROR(kTag, "the main menu could not be built");
        return nullptr;
    }
    // The player is never left behind closed curtains: a page that cannot be built gives the menu.
    ENGINE_LOG_ERROR(kTag, "page %d could not be built: going to the main menu", sceneType);
    // This can fail too; callers must handle nullptr, which they do with
    // restoreAfterFailedDeparture.
    return buildScene(kHomePage, animateOnEnter);
}

void KORVA_PageLayer::restoreAfterFailedDeparture() {
    // Not even the main menu could be built: stay on this page and let the player carry on.
    removeCurtains();
    // Reverses what runScene switched off at the start of the departure.
    stage().getEventDispatcher().setEnabled(true);
    setKeyBackButtonEnabled(true);
}

// ---- curtains

bool KORVA_PageLayer::configTransitionScaleAndPosition() {
    // Drops curtains from an earlier run first, so a false result leaves both members empty.
    removeCurtains();
    // The curtains close over everything the screen shows, the bands around a narrow page included.
    const engine::Rect visible = stage().getVisibleRect();
    const engine::Size& band = stage().getWinSize();
    // The page size plus whatever the visible area has beyond the window. For a page and window
    // 640 wide and a visible area 800 wide starting at x = -80, shown is 640 + 800 - 640 = 800,
    // and the curtains start at -80.
    const engine::Size shown(screenSize.width + visible.size.width - band.width,
                             screenSize.height + visible.size.height - band.height);
    const engine::Vec2& corner = visible.origin;
    const CurtainAspect aspect = curtainAspectFor(shown);
    engine::Sprite* upper = engine::Sprite::create(std::string("trans_up") + aspect.suffix + ".png");
    // The upper image is required, and its width is a divisor below, so zero must be refused here.
    // A missing lower image is accepted, and the upper curtain then moves alone.
    if (upper == nullptr || upper->getContentSize().width <= 0.0f) return false;
    engine::Sprite* lower = engine::Sprite::create(std::string("trans_down") + aspect.suffix + ".png");

    const float designW = aspect.designSize.width;
    const float designH = aspect.designSize.height;
    const float imageW = upper->getContentSize().width;
    // The design width cancels out, leaving shown.width / imageW, so the image spans the full
    // width. Vertically the stretch follows the design height: with a 1000 x 500 design, an image
    // 2000 wide and 1200 x 500 shown, X is 1.2 x 0.5 = 0.6 and Y is 1.0 x 0.5 = 0.5.
    m_curtainScaleX = (shown.width / designW) * (designW / imageW);
    m_curtainScaleY = (shown.height / designH) * (designW / imageW);
    upper->setScale(m_curtainScaleX, m_curtainScaleY);
    // The upper curtain is placed by its bottom edge and the lower one by its top edge, so each
    // hidden position is simply the screen edge: the upper sits just above it, the lower just
    // below.
    upper->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    if (lower != nullptr) {
        lower->setScale(m_curtainScaleX, m_curtainScaleY);
        lower->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    }

    const float upperHeight = upper->getContentSize().height * m_curtainScaleY;
    m_upperHiddenStart = m_upperHiddenEnd = corner + engine::Vec2(0.0f, shown.height);
    m_upperShown = corner + engine::Vec2(0.0f, shown.height - upperHeight);
    m_lowerHiddenStart = m_lowerHiddenEnd = corner;
    // The upper curtain's height also places the lower one. With 600 shown and a height of 330,
    // the upper reaches down to 270 and the lower up to 330, overlapping by 60; a height under
    // half of the screen would leave a gap.
    m_lowerShown = corner + engine::Vec2(0.0f, upperHeight);
    m_upperCurtain = upper;
    m_lowerCurtain = lower;
    return true;
}

// Does nothing when there are no curtains, so it can be called at any point of an arrival or
// departure.
void KORVA_PageLayer::removeCurtains() {
    if (m_upperCurtain) m_upperCurtain->removeFromParentAndCleanup(true);
    if (m_lowerCurtain) m_lowerCurtain->removeFromParentAndCleanup(true);
    m_upperCurtain.reset();
    m_lowerCurtain.reset();
}

// ---- back key and hosted panels

void KORVA_PageLayer::onKeyReleased(engine::KeyCode code) {
    // The hardware key takes the same path as the on-screen button, without a sender.
    if (code == engine::KeyCode::Back) onBtnBackClick(nullptr);
}

void KORVA_PageLayer::onBtnBackClick(engine::Ref* /*sender*/) {
    runScene(kHomePage, true, TransitionCurtain);
}

void KORVA_PageLayer::showInfoLayer() {
    KORVA_InfoLayer* info = KORVA_InfoLayer::create();
    if (info == nullptr) return;
    addChild(info, kPanelZOrder, kInfoLayerTag);
}

void KORVA_PageLayer::voteAppOnStore(engine::Ref* /*sender*/) {
    if (!KORVA_Network::checkConnection()) {
        showMessageBox(KORVA_LocalizedString("noconnessione", ""), kNoticeSeconds, "", false, false,
                       kMessageBoxTag);
        return;
    }
    // Set when the store page is opened, as no answer about an actual rating comes back here.
    // closePopupVote reads it to choose the longer wait; without a connection it stays as it was.
    settings_keys::writeSetting(settings_keys::kIsVoted, true);
    // Written out before the reviews page opens, since that can take the player out of the app.
    KORVA_UserDefault::sharedUserDefault()->flush();
    KORVA_Bridge::sharedBridge()->openReviewsPage();
    KORVA_Bridge::sharedBridge()->trackEvent("Vote", "Popup", "Vote Click", 0);
}

void KORVA_PageLayer::closePopupVote(engine::Ref* /*sender*/) {
    const bool voted = settings_keys::readSetting(settings_keys::kIsVoted);
    const int32_t now = engine::Clock::minuteClock();
    settings_keys::writeSetting(settings_keys::kTimeLastPopup, now);
    // Both action counters go back to their defaults, so counting towards the next pop-up starts
    // afresh.
    settings_keys::writeSetting(settings_keys::kActionsGameLeftTotal,
                                settings_keys::kActionsGameLeftTotal.defaultValue);
    settings_keys::writeSetting(settings_keys::kActionsGameLeftSession,
                                settings_keys::kActionsGameLeftSession.defaultValue);
    // With now at 1000000 the next rating pop-up is due at 1010080, or at 1040320 once the app was
    // voted for.
    settings_keys::writeSetting(settings_keys::kMinutesNextPopupVote,
                                now + (voted ? kMinutesUntilVoteAgainWhenVoted : kMinutesUntilVoteAgain));
    KORVA_UserDefault::sharedUserDefault()->flush();
}

void KORVA_PageLayer::showPopupVote() {
    // At most one rating pop-up at a time; this relies on the tag set on the pop-up below.
    if (getChildByTag(KORVA_VotePopup::kTag) != nullptr) return;
    static std::mt19937 generator{std::random_device{}()};
    // Both bounds are included, so the result is 1 or 2, and the same number picks the picture and
    // the message to keep them matched.
    const int variant = std::uniform_int_distribution<int>(1, kVoteVariants)(generator);
    const std::string image = "popup_voto_img" + std::to_string(variant) + ".png";
    const std::string key = "popup_voto_msg" + std::to_string(variant);
    KORVA_VotePopup* popup =
        KORVA_VotePopup::create(KORVA_LocalizedString(key.c_str(), ""), image, kVotePopupWidthPercent);
    if (popup == nullptr) {
        ENGINE_LOG_WARN(kTag, "the rating pop-up could not be built");
        return;
    }
    popup->setTag(KORVA_VotePopup::kTag);
    popup->setVoteButtonPressedSelector(this, &KORVA_PageLayer::voteAppOnStore);
    popup->setClosePanelSelector(this, &KORVA_PageLayer::closePopupVote);
    addChild(popup, kPanelZOrder);
}

namespace {
/// Whether the switches, the due time and the banner itself allow showing `banner` now.
bool promotionAllowed(const KORVA_Banner& banner, int32_t now) {
    namespace keys = settings_keys;
    // The due minute itself already counts as allowed; only earlier ones are refused.
    if (now < keys::readSetting(keys::kMinutesNextPopupPromo)) return false;
    if (keys::readSetting(keys::kBannerClicked) || keys::readSetting(keys::kBannerDisabled)) return false;
    // Without a repeat time a banner is shown once per list.
    if (keys::readSetting(keys::kBannerShowed) && banner.getRepeatTime() == 0) return false;
    // The game's own discount is never promoted to itself.
    return !(banner.getName() == build_settings::kAppPackage && banner.getDiscount());
}
}  // namespace

// True only when the box was really added, so a caller can tell whether something is on screen.
// Each failed check returns before any setting is written.
bool KORVA_PageLayer::showPopupPromoBanner() {
    const KORVA_Banner* banner = KORVA_AdvManager::sharedInstance()->getCurrentBanner();
    if (banner == nullptr || !promotionAllowed(*banner, engine::Clock::minuteClock())) return false;
    // The picture arrives in the background: not cached yet means not shown yet.
    if (!KORVA_Bridge::sharedBridge()->existCacheFile(banner->getFileName().c_str())) return false;
    const std::string path = KORVA_AdvManager::sharedInstance()->getCachePath() + banner->getFileName();
    // Decoded only to find out whether the cached file is a usable picture; the box is given the
    // path, not this image.
    const engine::Image* image = engine::Image::createWithImageFile(path);
    if (image == nullptr || !image->isValid()) return false;
    KORVA_PromoBox* box = KORVA_PromoBox::create(path, kPromoBoxWidthPercent);
    if (box == nullptr) return false;
    addChild(box, kPanelZOrder);
    // Marked only after the box is on the page, so a banner that failed to appear can still be
    // tried later. From then on promotionAllowed refuses it unless it has a repeat time.
    settings_keys::writeSetting(settings_keys::kBannerShowed, true);
    KORVA_UserDefault::sharedUserDefault()->flush();
    KORVA_Bridge::sharedBridge()->trackEvent("Banner", "View", banner->getName().c_str(), 0);
    return true;
}

void KORVA_PageLayer::openPelloryAppSite() {
    // The address is a temporary string that lives until the end of this statement, so its
    // characters are valid only for the duration of the call.
    KORVA_Bridge::sharedBridge()->openURL(
        KORVA_Bridge::makerSiteAddress(KORVA_Bridge::sharedBridge()->getBundleIdentifier()).c_str());
}
