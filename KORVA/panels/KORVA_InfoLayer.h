/** @file KORVA_InfoLayer.h The information and settings panel a page opens over itself: a scrolling
 * column of sections (rating, newsletter sign-up, sound settings, the maker's links), closed by its
 * close button or the back key. The column scrolls like a list: by finger, mouse wheel or two-finger
 * scroll, with a bar and, while more rows wait below, an arrow at its foot.
 *
 * The panel itself opens only through the parental gate, so nothing inside it asks again: the links
 * that leave the app (the review page, the maker's pages) open at once, and an address typed into
 * the sign-up is already a parent's. The sign-up is offered only when the build has a
 * newsletter account, and offline its section says so at once. The switches read the settings store every
 * time the panel is built and write it at once; the panel keeps no state across openings. A sign-up hands the
 * address to the newsletter provider only once the shared address rule accepts it; the outcome comes back
 * through "NOTIFY_ResponseMessage". Main thread only; `create` returns an autoreleased panel, or nullptr when
 * its background cannot be loaded.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "KORVA/layers/KORVA_PanelLayer.h"
#include "KORVA/ui/KORVA_ScrollTouchGuard.h"
#include "engine/base/Ref.h"
#include "engine/scene/EditBoxDelegate.h"

namespace engine {
class EditBox;
class ScrollView;
class Sprite;
}  // namespace engine
class KORVA_Button;
class KORVA_CheckBox;
class KORVA_LabelTTF;
class KORVA_NewsletterProvider;

class KORVA_InfoLayer : public KORVA_PanelLayer, public engine::EditBoxDelegate {
public:
    static constexpr const char* kBackgroundImage = "info_bg.png";
    static constexpr const char* kResetFile = "not_used.xml";
    static constexpr int kMailCloseActionTag = 1145;
    /// A vote from the panel keeps the rating pop-up away this long (28 days on the minute clock).
    static constexpr int kMinutesUntilVoteAgain = 40320;
    static constexpr float kNoticeSeconds = 4.0f;   ///< the no-connection notice
    static constexpr float kOutcomeSeconds = 3.0f;  ///< the sign-up's thank-you or failure notice
    static constexpr float kMarkSeconds = 2.0f;     ///< the mark stays this long before the field closes

    static KORVA_InfoLayer* create();
    /// The panel signing up through `provider` (nullptr: the build's provider).
    static KORVA_InfoLayer* create(KORVA_NewsletterProvider* provider);

    // Operations it adds, in slot order
    virtual void onLoginFacebook(engine::Ref* sender) {}
    virtual void onResponseNotified(engine::Ref* sender);  ///< newsletter answers (6000, 6001, 6002)
    virtual void onCloseDashboardPanel(engine::Ref* sender) {}
    void editBoxEditingDidBegin(engine::EditBox* editBox) override;
    void editBoxEditingDidEndWithAction(engine::EditBox* editBox, engine::EditBoxEndAction action) override;
    void editBoxTextChanged(engine::EditBox* editBox, const std::string& text) override {}
    void editBoxReturn(engine::EditBox* editBox) override {}

    /// Called with the panel after a confirmed reset of progress.
    void setSelectorButtonResetMapClicked(const KORVA_Selector& s) { m_resetSelector = s; }
    template <typename T, typename M>
    void setSelectorButtonResetMapClicked(T* t, M m) {
        setSelectorButtonResetMapClicked(KORVA_Selector(t, m));
    }
    /// Kept for the owner; the panel itself never calls it.
    void setSelectorMoreGamesChanged(const KORVA_Selector& s) { m_moreGamesSelector = s; }
    template <typename T, typename M>
    void setSelectorMoreGamesChanged(T* t, M m) {
        setSelectorMoreGamesChanged(KORVA_Selector(t, m));
    }
    const KORVA_Selector& getSelectorMoreGamesChanged() const { return m_moreGamesSelector; }

    // Button handlers
    void buttonGoToInstagramPage(engine::Ref* sender);
    void buttonGoToFacebookPage(engine::Ref* sender);
    void buttonGoToPrivacy(engine::Ref* sender);
    void buttonGoToSite(engine::Ref* sender);
    void buttonResetClick(engine::Ref* sender);  ///< asks first
    void switchMusicaChanged(engine::Ref* sender);
    void switchEffettiSonoriChanged(engine::Ref* sender);
    void buttonMailClick(engine::Ref* sender);  ///< opens the e-mail field
    void buttonReview(engine::Ref* sender);

    // E-mail handling
    void buttonMailSend(engine::Ref* sender);  ///< editing ended: check, then sign up or show the error
    static bool checkMail(const std::string& text);
    void postMail(const std::string& text);
    void closeEditboxMail();
    void messageBox_ResetMap_result(engine::Ref* sender);

    /// The provider postMail hands addresses to; nullptr (the default) means the build's provider.
    void setNewsletterProvider(KORVA_NewsletterProvider* provider);
    /// The maker's site with this app's identifier, as the site button opens it.
    static std::string siteAddress(const char* bundleIdentifier);

    void onKeyReleased(engine::KeyCode code) override;
    void update(float dt) override;

    // What the sections hold, for whoever needs to look (all children; nullptr when not built)
    engine::Sprite* getBackground() const { return m_background; }
    engine::ScrollView* getScrollView() const { return m_scrollView; }
    KORVA_Button* getCloseButton() const { return m_closeButton; }
    KORVA_CheckBox* getMusicSwitch() const { return m_musicSwitch; }
    KORVA_CheckBox* getEffectsSwitch() const { return m_effectsSwitch; }
    KORVA_Button* getSubscribeButton() const { return m_subscribeButton; }
    KORVA_Button* getVoteButton() const { return m_voteButton; }
    KORVA_Button* getResetButton() const { return m_resetButton; }
    KORVA_Button* getInstagramButton() const { return m_instagramButton; }
    KORVA_Button* getFacebookButton() const { return m_facebookButton; }
    KORVA_Button* getPrivacyButton() const { return m_privacyButton; }
    KORVA_Button* getSiteButton() const { return m_siteButton; }
    engine::Sprite* getMailBackground() const { return m_mailBackground; }
    engine::EditBox* getMailField() const { return m_mailField; }
    engine::Sprite* getSuccessMark() const { return m_successMark; }
    engine::Sprite* getErrorMark() const { return m_errorMark; }
    KORVA_Button* getSendButton() const { return m_sendButton; }        ///< a child of the mail background
    KORVA_LabelTTF* getOfflineLabel() const { return m_offlineLabel; }  ///< in the newsletter section
    engine::Sprite* getMoreBelow() const { return m_moreBelow; }        ///< the arrow under the column
    /// The section frames, top first (rating, newsletter when offered, sound, links).
    const std::vector<engine::Node*>& getSections() const { return m_sections; }
    bool isEditingMail() const { return editingMail; }
    bool isWaitingForAnswer() const { return m_waitingForAnswer; }

protected:
    KORVA_InfoLayer() = default;
    ~KORVA_InfoLayer() override;
    bool init() override;

    float textSize = 0.0f;
    float titleSize = 0.0f;
    float margin = 0.0f;
    float gap = 0.0f;
    bool editingMail = false;

private:
    bool buildBackground();
    void buildScrollView();
    void buildSections();
    void buildMoreBelow();
    void buildTitleImage();
    void buildCloseButton();
    void buildMailField();
    engine::Node* buildRatingSection();
    engine::Node* buildNewsletterSection();
    engine::Node* buildSoundSection();
    engine::Node* buildLinksSection();
    /// A wide button `height` points high with a white caption; `iconShare` is the part of its
    /// width an icon takes at its left.
    KORVA_Button* makeBigButton(const std::string& normal, const std::string& pressed,
                                const std::string& caption, float height, float iconShare);
    void freezeForMail(bool frozen);
    void showSignUpRow();
    void showOutcomeMark(bool success);
    void closeMailLater();
    void showNotice(const char* key, float seconds);
    KORVA_NewsletterProvider* provider() const;

    engine::Sprite* m_background = nullptr;  // children of the panel root and the scroll content
    engine::ScrollView* m_scrollView = nullptr;
    KORVA_Button* m_closeButton = nullptr;
    KORVA_CheckBox* m_musicSwitch = nullptr;
    KORVA_CheckBox* m_effectsSwitch = nullptr;
    KORVA_Button* m_subscribeButton = nullptr;
    KORVA_Button* m_voteButton = nullptr;
    KORVA_Button* m_resetButton = nullptr;
    KORVA_Button* m_instagramButton = nullptr;
    KORVA_Button* m_facebookButton = nullptr;
    KORVA_Button* m_privacyButton = nullptr;
    KORVA_Button* m_siteButton = nullptr;
    engine::Sprite* m_mailBackground = nullptr;
    engine::EditBox* m_mailField = nullptr;
    engine::Sprite* m_successMark = nullptr;  // children of the mail background
    engine::Sprite* m_errorMark = nullptr;
    KORVA_Button* m_sendButton = nullptr;
    KORVA_LabelTTF* m_offlineLabel = nullptr;
    engine::Sprite* m_moreBelow = nullptr;
    engine::Vec2 m_moreBelowRest;  ///< where the arrow stands when it stops bobbing
    float m_openedOffset = 0.0f;   ///< the column's offset as the panel opened
    std::vector<engine::Node*> m_sections;
    std::unique_ptr<KORVA_ScrollTouchGuard> m_scrollGuard;
    engine::RefPtr<KORVA_NewsletterProvider> m_provider;
    KORVA_Selector m_resetSelector;
    KORVA_Selector m_moreGamesSelector;
    bool m_waitingForAnswer = false;  // a sign-up from this panel has not been answered yet
};
