/** @file mainPageLayer.h The main menu: one button per picture laid out from "MenuButtonsPos.xml",
 * the paper-toys, info and more-games buttons, and the way into the puzzle of a picture.
 *
 * The three buttons that lead out of the child's part (info, paper toys, more games) ask the
 * parental gate first; behind the more-games gate an offline device gets a short notice instead of
 * a panel of links that lead nowhere.
 *
 * The picture buttons appear with the entrance, once the page has fully arrived: they pop up one
 * after another, each with a short sound. Releasing one stores its number in GameManager and runs
 * the puzzle behind the curtains. The back key asks whether to quit; yes ends the application (on
 * a desktop the window closes). Main thread only.
 */
#pragma once

#include <string>
#include <vector>

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/layers/KORVA_MessageBox.h"
#include "KORVA/pages/KORVA_PageLayer.h"
#include "engine/base/Ref.h"
#include "game/MenuButtonPosObj.h"

class FamilyShelf;
class KORVA_Button;
class PuzzleSizeChooser;

class mainPageLayer : public KORVA_PageLayer {
public:
    static constexpr const char* kButtonPositionsFile = "MenuButtonsPos.xml";
    static constexpr const char* kBackgroundImage = "bg_main.jpg";  ///< without it there is no menu
    static constexpr float kAdvRotationSeconds = 18.0f;
    static constexpr float kButtonPopInterval = 0.15f;  ///< between two picture buttons
    static constexpr float kButtonPopSeconds = 1.0f;

    static mainPageLayer* create();  ///< nullptr when its background cannot be loaded; autoreleased

    /// The content packs the menu, its panels and the pages' curtains need (engine::ContentPacks).
    static std::vector<std::string> contentPacks();
    /// The packs a picture's puzzle (of the size chosen now) and colouring pages need.
    static std::vector<std::string> picturePacks(int picture);

    /// Layout factor of the picture buttons for a window shape (longer / shorter side).
    static float layoutFactorFor(const engine::Size& window);

    void loadButtonPositions();      ///< appends the entries of "MenuButtonsPos.xml" to positionList
    void stesuraBottoni(bool flag);  ///< lays the picture buttons out again from positionList
    /// Marks a picture button whose picture has a kept painting with a small palette.
    void addPaintingBadge(KORVA_Button* button);
    void animationIn();
    void playSoundMainButton();
    void updateAndReplaceAdv(float dt);
    void menuButtonRelease(engine::Ref* sender);
    /// The picture or page the child last asked for, while its content is on its way; nullptr when none.
    KORVA_Button* getWaitingButton() const { return m_waitingButton; }
    void altriGiochiButtonPressed(engine::Ref* sender);
    void infoButtonPressed(engine::Ref* sender);
    void btnPaperToysPressed(engine::Ref* sender);
    void onMoreGamesSettingsChanged(engine::Ref* sender);
    void messageBox_exit_result(engine::Ref* sender);
    /// The info panel's reset: the stars of every picture on the menu go.
    void onProgressReset(engine::Ref* sender);

    void onAllEnterTransitionFinished() override;
    void onKeyReleased(engine::KeyCode code) override;

    const std::vector<KORVA_Button*>& getPictureButtons() const { return pictureButtons; }
    const MenuButtonPosObj::List& getPositionList() const { return positionList; }
    KORVA_Button* getMoreGamesButton() const { return moreGamesButton; }
    KORVA_KidsControlButton2* getInfoButton() const { return infoButton; }
    KORVA_KidsControlButton2* getPaperToysButton() const { return m_paperToysButton; }
    PuzzleSizeChooser* getSizeChooser() const { return m_sizeChooser; }
    /// The family's pictures on the pages after the built-in ones; nullptr before the entrance.
    FamilyShelf* getFamilyShelf() const { return m_familyShelf; }
    KORVA_MessageBox* getExitBox() const { return exitBox.get(); }  ///< the last quit box; nullptr before

protected:
    mainPageLayer();
    bool init() override;

private:
    bool buildBackground();
    void buildTitle();
    void buildMoreGamesButton();
    void buildInfoButton();
    void buildPaperToysButton();
    void buildSizeChooser();
    void buildFamilyShelf();
    void replaceAdvImage();
    /// Opens `scene` once `packs` are here; meanwhile `button` shows their progress (or their failure).
    void openWhenReady(KORVA_Button* button, const std::vector<std::string>& packs, int scene);
    void updateWaiting(float dt);
    bool panelOpen() const;  ///< a panel, the gate or the quit box is over the menu

    engine::Sprite* background = nullptr;  // children of the page, kept by it
    KORVA_Button* moreGamesButton = nullptr;
    engine::RefPtr<KORVA_MessageBox> exitBox;  // kept after it closes, so asking for its parent is safe
    MenuButtonPosObj::List positionList;
    std::vector<KORVA_Button*> pictureButtons;
    KORVA_KidsControlButton2* infoButton = nullptr;
    KORVA_KidsControlButton2* m_paperToysButton = nullptr;
    PuzzleSizeChooser* m_sizeChooser = nullptr;
    FamilyShelf* m_familyShelf = nullptr;
    KORVA_Button* m_waitingButton = nullptr;  ///< a child of the page, or nullptr
    std::vector<std::string> m_waitingPacks;
    int m_waitingScene = 0;
    engine::Vec2 m_infoRest, m_infoStart;
    engine::Vec2 m_moreGamesRest, m_moreGamesStart;
    engine::Vec2 m_advPosition;
    float m_advScale = 1.0f;
};
