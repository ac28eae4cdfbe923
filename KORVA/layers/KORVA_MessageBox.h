/** @file KORVA_MessageBox.h A modal message or confirmation box: a stretchable panel holding a wrapped
 * text and up to two buttons (yes and no), or no buttons and a close of its own after a delay,
 * optionally with a follow-up text.
 *
 * Claims every touch while shown and takes the back key from its parent layer. Main thread only;
 * `create` returns an autoreleased box, or nullptr when the panel image cannot be loaded.
 */
#pragma once

#include <string>

#include "KORVA/layers/KORVA_Layer.h"
#include "KORVA/ui/KORVA_Selector.h"

namespace engine {
class Sprite;
}
class KORVA_Button;
class KORVA_LabelTTF;

class KORVA_MessageBox : public KORVA_Layer {
public:
    static constexpr int kTag = 8416;
    static constexpr const char* kSoundMove = "boing.mp3";
    static constexpr const char* kOkImage = "btnok.png";          ///< the yes or OK button
    static constexpr const char* kCancelImage = "btncancel.png";  ///< the no button
    static constexpr float kNoButtonOfWidth = 0.28f;
    static constexpr float kYesButtonOfWidth = 0.72f;

    /// Empty yes/no image names mean no such button; text positions are percent of the box.
    static KORVA_MessageBox* create(const std::string& text, const std::string& panelImage,
                                    float widthPercent, const std::string& yesImage,
                                    const std::string& noImage, float textXPercent, float textYPercent);
    static KORVA_MessageBox* create(const std::string& text, const std::string& panelImage,
                                    float widthPercent, const std::string& yesImage,
                                    const std::string& noImage);
    static KORVA_MessageBox* create(const std::string& text, const std::string& panelImage,
                                    float widthPercent);
    static KORVA_MessageBox* create(const std::string& text, const std::string& panelImage,
                                    float widthPercent, float textXPercent, float textYPercent);

    virtual void onBtnYesClick(engine::Ref* sender);
    virtual void onBtnNoClick(engine::Ref* sender);
    virtual bool getClosePanelNeeded() const { return closePanelNeeded; }
    virtual void setClosePanelNeeded(bool value) { closePanelNeeded = value; }
    virtual bool getManageKeyBack() const { return manageKeyBack; }
    virtual void setManageKeyBack(bool value) { manageKeyBack = value; }

    void setYesButtonPressedSelector(const KORVA_Selector& s) { m_yesSelector = s; }
    void setNoButtonPressedSelector(const KORVA_Selector& s) { m_noSelector = s; }
    void setTimeoutSelector(const KORVA_Selector& s) { m_timeoutSelector = s; }
    void setClosePanelSelector(const KORVA_Selector& s) { m_closeSelector = s; }
    template <typename T, typename M>
    void setYesButtonPressedSelector(T* t, M m) {
        setYesButtonPressedSelector(KORVA_Selector(t, m));
    }
    template <typename T, typename M>
    void setNoButtonPressedSelector(T* t, M m) {
        setNoButtonPressedSelector(KORVA_Selector(t, m));
    }
    template <typename T, typename M>
    void setTimeoutSelector(T* t, M m) {
        setTimeoutSelector(KORVA_Selector(t, m));
    }
    template <typename T, typename M>
    void setClosePanelSelector(T* t, M m) {
        setClosePanelSelector(KORVA_Selector(t, m));
    }

    void setMessage(const std::string& text);  ///< replaces the label's text
    /// Closes after `seconds`; with a `timeoutText` (empty: none) shows it first, then closes 4 s
    /// later, or with `okWithTimeout` waits for an OK button.
    void setAutoCloseDelay(float seconds, const std::string& timeoutText, bool okWithTimeout);
    void runAnimationOnEnter();
    void runCloseAnimationAndRemove();  ///< close selector at once, then the box drops out and goes
    void closeTimeout();

    engine::Node* getBoxPanel() const { return boxPanel; }
    KORVA_LabelTTF* getLabel() const { return label; }
    KORVA_Button* getYesButton() const { return m_yesButton; }
    KORVA_Button* getNoButton() const { return m_noButton; }
    const engine::Size& getBoxSize() const { return boxSize; }
    bool isBoxMoving() const;

    bool onTouchBegan(engine::Touch* touch) override { return true; }
    void onKeyReleased(engine::KeyCode code) override;
    void onEnter() override;
    void onExit() override;

protected:
    KORVA_MessageBox() = default;
    bool initWithText(const std::string& text, const std::string& panelImage, float widthPercent,
                      const std::string& yesImage, const std::string& noImage, float textXPercent,
                      float textYPercent);

    /// The box: the panel picture stretched to boxSize, with the label and buttons as its children.
    engine::Node* boxPanel = nullptr;
    engine::Vec2 boxIn;
    engine::Vec2 boxOut;
    std::string panelImage;
    std::string yesImage;
    std::string noImage;
    std::string text;
    std::string timeoutText;  // empty: none
    float widthPercent = 60.0f;
    bool okWithTimeout = false;
    KORVA_LabelTTF* label = nullptr;  // a child of boxPanel
    engine::Size boxSize;
    float textXPercent = 50.0f;
    float textYPercent = 50.0f;
    bool closePanelNeeded = false;
    bool manageKeyBack = false;

private:
    void stretchBox();
    void layoutContent();         ///< sizes the box to its text and buttons and centres them in it
    float scaleOnScreen() const;  ///< widthPercent of the window, or more where fingers and eyes need it
    void addButtons();            ///< creates the buttons of yesImage / noImage once, side by side
    void playMoveSound();

    KORVA_Selector m_yesSelector;
    KORVA_Selector m_noSelector;
    KORVA_Selector m_timeoutSelector;
    KORVA_Selector m_closeSelector;
    engine::Sprite* m_picture = nullptr;  // child of boxPanel, scaled to boxSize
    KORVA_Button* m_yesButton = nullptr;
    KORVA_Button* m_noButton = nullptr;
    bool m_closing = false;
};
