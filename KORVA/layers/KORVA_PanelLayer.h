/** @file KORVA_PanelLayer.h The base of every modal panel: a grey veil, a panel that springs in from
 * below and drops out again, optional ducking of the sound while open, and the back key taken from
 * the page and given back.
 *
 * The panel claims every touch while it is on screen. Subclasses build `panel` after calling this
 * class's building step. Main thread only; created through the subclasses' `create`.
 */
#pragma once

#include "KORVA/layers/KORVA_Layer.h"
#include "KORVA/ui/KORVA_Selector.h"

namespace engine {
class Sprite;
}

class KORVA_PanelLayer : public KORVA_Layer {
public:
    static constexpr const char* kSoundMove = "boing.mp3";
    static constexpr const char* kVeilImage = "ui_bckgrayalpha.png";
    static constexpr float kDuckedMusicVolume = 0.1f;
    static constexpr float kDuckedEffectsVolume = 0.0001f;
    static constexpr float kMusicVolume = 0.2f;
    static constexpr float kEffectsVolume = 1.0f;

    /// Called with the panel when it leaves the stage.
    void setClosePanelSelector(const KORVA_Selector& selector) { m_closeSelector = selector; }
    template <typename T, typename M>
    void setClosePanelSelector(T* target, M method) {
        setClosePanelSelector(KORVA_Selector(target, method));
    }

    virtual void runAnimationOnEnter();         ///< veil in, panel springs up from below
    virtual void runCloseAnimationAndRemove();  ///< input off, panel drops out, then the layer goes
    virtual void onBtnCloseClick(engine::Ref* sender) { runCloseAnimationAndRemove(); }
    virtual const engine::Vec2& getPositionPanelIn() const { return positionPanelIn; }
    virtual void setPositionPanelIn(const engine::Vec2& value) { positionPanelIn = value; }
    virtual const engine::Vec2& getPositionPanelOut() const { return positionPanelOut; }
    virtual void setPositionPanelOut(const engine::Vec2& value) { positionPanelOut = value; }
    virtual float getElasticForceIn() const { return elasticForceIn; }
    virtual void setElasticForceIn(float value) { elasticForceIn = value; }
    virtual bool getEnablePanelAnimationOnEnter() const { return enablePanelAnimationOnEnter; }
    virtual void setEnablePanelAnimationOnEnter(bool value) { enablePanelAnimationOnEnter = value; }
    virtual bool getTurnDownVolume() const { return turnDownVolume; }
    virtual void setTurnDownVolume(bool value) { turnDownVolume = value; }
    virtual bool getEnableBckGray() const { return enableBckGray; }
    virtual void setEnableBckGray(bool value) { enableBckGray = value; }
    virtual bool getEnabledManageKeyBackOnExit() const { return enabledManageKeyBackOnExit; }
    virtual void setEnabledManageKeyBackOnExit(bool value) { enabledManageKeyBackOnExit = value; }
    virtual float getCloseBtnDelay() const { return closeBtnDelay; }
    virtual void setCloseBtnDelay(float value) { closeBtnDelay = value; }

    engine::Node* getPanel() const { return panel; }
    engine::Sprite* getGrayBackground() const { return grayBackground; }
    bool isPanelMoving() const;  ///< an action still runs on the panel (entrance or exit)

    bool onTouchBegan(engine::Touch* touch) override { return true; }
    void onKeyReleased(engine::KeyCode code) override;
    void onEnter() override;
    void onExit() override;

protected:
    KORVA_PanelLayer() = default;
    bool init() override;

    engine::Node* panel = nullptr;             // a child, set by the subclass
    engine::Sprite* grayBackground = nullptr;  // a child; nullptr when the veil image is missing
    engine::Vec2 positionPanelIn;
    engine::Vec2 positionPanelOut;
    float elasticForceIn = 0.4f;
    bool enablePanelAnimationOnEnter = true;
    bool turnDownVolume = false;
    bool enableBckGray = true;
    bool enabledManageKeyBackOnExit = true;
    float closeBtnDelay = 0.0f;

private:
    KORVA_Selector m_closeSelector;
    bool m_closing = false;
};
