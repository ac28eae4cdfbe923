/** @file KORVA_PanelLayer.cpp Entrance, exit, ducking and the back-key hand-over of modal panels. */
#include "KORVA/layers/KORVA_PanelLayer.h"

#include "KORVA/platform/KORVA_NotificationNames.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/sound/KORVA_AudioEngine.h"
#include "engine/action/CallFunc.h"
#include "engine/action/EaseActions.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/event/NotificationCenter.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"

namespace {
constexpr float kVeilSeconds = 0.25f;
constexpr float kEnterSeconds = 1.0f;
// Longer than kVeilSeconds, because the layer is removed when the panel's drop ends: at 0.3 s the
// 0.25 s veil fade is already over. A shorter drop would cut the fade off.
constexpr float kExitSeconds = 0.3f;
/// A long period makes the elastic ease-in a plain accelerating drop.
constexpr float kExitElasticPeriod = 10.0f;

// Gives nullptr for a null node, a node without a parent, or a parent that is no KORVA_Layer;
// callers then skip the back-key hand-over.
KORVA_Layer* pageLayerOf(engine::Node* node) {
    return dynamic_cast<KORVA_Layer*>(node ? node->getParent() : nullptr);
}
}  // namespace

// Resets the flags below, so a subclass must call this before it sets its own values. Adding the
// veil here also puts it behind a panel added later.
bool KORVA_PanelLayer::init() {
    if (!KORVA_Layer::init()) return false;
    enableSingleTouch(PriorityDrawOrder);
    setContentSize(screenSize);
    turnDownVolume = false;
    enablePanelAnimationOnEnter = true;
    grayBackground = engine::Sprite::create(kVeilImage);
    if (grayBackground) {
        grayBackground->setOpacity(0);
        addChild(grayBackground);
        coverScreen(grayBackground, screenSize);
    }
    // One screen height below the bottom edge: on a screen 800 high y is -800, which hides a panel
    // anchored at its middle up to 1600 high.
    positionPanelOut = engine::Vec2(screenMiddle.x, -screenSize.height);
    positionPanelIn = screenMiddle;
    return true;
}

bool KORVA_PanelLayer::isPanelMoving() const {
    return panel && panel->getNumberOfRunningActions() > 0;
}

void KORVA_PanelLayer::onEnter() {
    KORVA_Layer::onEnter();
    // With the entrance switched off, the panel waits here until runAnimationOnEnter is called.
    if (panel) panel->setPosition(positionPanelOut);
    if (enablePanelAnimationOnEnter) runAnimationOnEnter();
    if (turnDownVolume) {
        KORVA_AudioEngine* sound = KORVA_AudioEngine::sharedInstance();
        // A channel switched off in the settings is skipped, since the ducked volumes are above
        // zero.
        if (!settings_keys::readSetting(settings_keys::kMusicDisabled))
            sound->setBackgroundMusicVolume(kDuckedMusicVolume);
        if (!settings_keys::readSetting(settings_keys::kSfxDisabled))
            sound->setEffectsVolume(kDuckedEffectsVolume);
    }
    setKeyBackButtonEnabled(true);
    if (KORVA_Layer* parent = pageLayerOf(this)) parent->setKeyBackButtonEnabled(false);
    engine::NotificationCenter::sharedInstance().postNotification(notification_names::kDisablePropagateEvent);
}

void KORVA_PanelLayer::onExit() {
    if (turnDownVolume) {
        KORVA_AudioEngine* sound = KORVA_AudioEngine::sharedInstance();
        if (!settings_keys::readSetting(settings_keys::kMusicDisabled))
            sound->setBackgroundMusicVolume(kMusicVolume);
        if (!settings_keys::readSetting(settings_keys::kSfxDisabled)) sound->setEffectsVolume(kEffectsVolume);
    }
    // Runs before enabledManageKeyBackOnExit is read, so the selector can still decide whether the
    // page gets its back key back.
    m_closeSelector(this);
    if (enabledManageKeyBackOnExit) {
        setKeyBackButtonEnabled(false);
        if (KORVA_Layer* parent = pageLayerOf(this)) parent->setKeyBackButtonEnabled(true);
    }
    KORVA_Layer::onExit();
}

void KORVA_PanelLayer::runAnimationOnEnter() {
    KORVA_AudioEngine::sharedInstance()->playEffect(kSoundMove);
    if (enableBckGray && grayBackground) {
        grayBackground->runAction(engine::EaseSineInOut::create(engine::FadeTo::create(kVeilSeconds, 255)));
    }
    if (panel) {
        panel->runAction(engine::EaseElasticOut::create(
            engine::MoveTo::create(kEnterSeconds, positionPanelIn), elasticForceIn));
    }
}

// Removal is the last step of the panel's own sequence, so onExit, and with it the close selector,
// comes only after the drop. m_closing is never reset, so a panel closes once.
void KORVA_PanelLayer::runCloseAnimationAndRemove() {
    if (m_closing) return;  // a second close (button and back key together) would remove twice
    m_closing = true;
    engine::Stage::sharedInstance().getEventDispatcher().pauseEventListenersForTarget(this, true);
    KORVA_AudioEngine::sharedInstance()->playEffect(kSoundMove);
    if (enableBckGray && grayBackground) {
        grayBackground->runAction(engine::EaseSineInOut::create(engine::FadeTo::create(kVeilSeconds, 0)));
    }
    engine::CallFunc* remove = engine::CallFunc::create([this]() { removeFromParentAndCleanup(true); });
    // Without a panel there is no drop to wait for, nor is the veil's fade waited for.
    if (!panel) {
        runAction(remove);
        return;
    }
    panel->runAction(engine::Sequence::create(
        engine::EaseElasticIn::create(engine::MoveTo::create(kExitSeconds, positionPanelOut),
                                      kExitElasticPeriod),
        remove));
}

void KORVA_PanelLayer::onKeyReleased(engine::KeyCode code) {
    // Goes through the virtual button handler, so an override serves both ways of closing; it must
    // accept a null sender.
    if (code == engine::KeyCode::Back) onBtnCloseClick(nullptr);
}
