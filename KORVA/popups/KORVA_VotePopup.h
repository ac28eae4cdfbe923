/** @file KORVA_VotePopup.h The rating pop-up: a picture, a short message and a vote button behind the
 * parental gate, with a close button in its corner.
 *
 * The vote selector runs only once the gate's question has been answered; the panel then closes.
 * The close button and the back key close it without a vote. Either way the panel base calls the
 * close selector when the pop-up leaves the stage. Main thread only; `create` returns an
 * autoreleased pop-up, or nullptr when its picture cannot be loaded.
 */
#pragma once

#include <string>

#include "KORVA/layers/KORVA_PanelLayer.h"

class KORVA_Button;
class KORVA_KidsControlButton2;
class KORVA_LabelTTF;

class KORVA_VotePopup : public KORVA_PanelLayer {
public:
    static constexpr int kTag = 8187;
    /// The caption of every rating button: a dark plum that stands out on the orange button
    /// (about 6:1 against it, where white or brown gave under 3:1 and 4.5:1).
    static constexpr engine::Color3B kVoteCaptionColor{46, 14, 70};
    static constexpr const char* kVoteButtonImage = "popup_button.png";
    static constexpr const char* kCloseButtonImage = "X_popup.png";

    /// `widthPercent` of the window width is how wide the picture is drawn.
    static KORVA_VotePopup* create(const std::string& text, const std::string& imageFile, float widthPercent);

    /// Called with the pop-up once the gate has been passed, before it closes.
    void setVoteButtonPressedSelector(const KORVA_Selector& selector) { m_voteSelector = selector; }
    template <typename T, typename M>
    void setVoteButtonPressedSelector(T* target, M method) {
        setVoteButtonPressedSelector(KORVA_Selector(target, method));
    }

    virtual void onBtnVoteClick(engine::Ref* sender);  ///< the gate was passed: vote, then close
    void onBtnCloseClick(engine::Ref* sender) override;

    const std::string& getImageFile() const { return m_imageFile; }
    const std::string& getMessage() const { return m_message; }
    float getWidthPercent() const { return widthPercent; }
    KORVA_KidsControlButton2* getVoteButton() const { return m_voteButton; }
    KORVA_Button* getCloseButton() const { return m_closeButton; }
    KORVA_LabelTTF* getMessageLabel() const { return m_messageLabel; }

protected:
    KORVA_VotePopup() = default;
    bool initWithText(const std::string& text, const std::string& imageFile, float percent);

private:
    void addVoteButton(const engine::Size& picture);
    void addCloseButton(const engine::Size& picture);
    void addMessage(const engine::Size& picture);

    KORVA_Selector m_voteSelector;
    std::string m_imageFile;
    std::string m_message;
    float widthPercent = 60.0f;
    KORVA_KidsControlButton2* m_voteButton = nullptr;  // children of the panel
    KORVA_Button* m_closeButton = nullptr;
    KORVA_LabelTTF* m_messageLabel = nullptr;
};
