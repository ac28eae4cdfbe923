/** @file KORVA_PauseBox.h The pause panel a page's back key opens: play resumes, back leaves.
 *
 * Both buttons act when pressed; the back key acts as play. Ducks the sound while open. Main thread
 * only; `create` returns an autoreleased panel, or nullptr when its background cannot be loaded.
 */
#pragma once

#include "KORVA/layers/KORVA_PanelLayer.h"

class KORVA_Button;

class KORVA_PauseBox : public KORVA_PanelLayer {
public:
    static constexpr const char* kBackgroundImage = "pause_background.png";
    static constexpr const char* kPlayImage = "pause_btnPlay.png";
    static constexpr const char* kBackImage = "pause_btnBack.png";

    static KORVA_PauseBox* create();

    void setPlayButtonPressedSelector(const KORVA_Selector& s) { m_playSelector = s; }
    void setBackButtonPressedSelector(const KORVA_Selector& s) { m_backSelector = s; }
    void setReplayButtonPressedSelector(const KORVA_Selector& s) { m_replaySelector = s; }
    template <typename T, typename M>
    void setPlayButtonPressedSelector(T* t, M m) {
        setPlayButtonPressedSelector(KORVA_Selector(t, m));
    }
    template <typename T, typename M>
    void setBackButtonPressedSelector(T* t, M m) {
        setBackButtonPressedSelector(KORVA_Selector(t, m));
    }
    template <typename T, typename M>
    void setReplayButtonPressedSelector(T* t, M m) {
        setReplayButtonPressedSelector(KORVA_Selector(t, m));
    }

    KORVA_Button* getPlayButton() const { return m_playButton; }
    KORVA_Button* getBackButton() const { return m_backButton; }

    void onKeyReleased(engine::KeyCode code) override;

protected:
    KORVA_PauseBox() = default;
    bool init() override;

private:
    void onPlayPressed(engine::Ref* sender);
    void onBackPressed(engine::Ref* sender);
    void choose(const KORVA_Selector& selector);

    KORVA_Selector m_backSelector;
    KORVA_Selector m_playSelector;
    KORVA_Selector m_replaySelector;       // no replay button is built, so it is never called
    KORVA_Button* m_backButton = nullptr;  // children of the panel
    KORVA_Button* m_playButton = nullptr;
};
