/** @file PaperToysScene.h The page of printable paper toys: one button per toy, laid out from
 * "PaperButtonsPos.xml"; a tap asks the device, through the bridge, to show that toy's PDF.
 *
 * A window narrower than 4:3 shows the toys in two columns filling its width instead. The buttons
 * appear at once with the page. The back button, the back key and pauseBtnBackClick
 * all return to the main menu behind the curtains. Main thread only.
 */
#pragma once

#include <vector>

#include "KORVA/pages/KORVA_PageLayer.h"
#include "game/MenuButtonPosObj.h"

class KORVA_Button;

class PaperToysScene : public KORVA_PageLayer {
public:
    static constexpr const char* kButtonPositionsFile = "PaperButtonsPos.xml";

    static PaperToysScene* create();  ///< nullptr when its background cannot be loaded; autoreleased

    /// The divisor of a toy button's height for a window shape: its height is H / divisor × scale.
    static float heightDivisorFor(const engine::Size& window);

    void loadButtonPositions();
    void stesuraBottoni(bool flag);
    void menuButtonRelease(engine::Ref* sender);
    void showPdf();
    void buttonIndietroCallback(engine::Ref* sender);
    virtual void pauseBtnBackClick();

    const std::vector<KORVA_Button*>& getToyButtons() const { return m_buttons; }
    KORVA_Button* getBackButton() const { return m_backButton; }

protected:
    PaperToysScene() = default;
    bool init() override;

private:
    void layOutTall();  ///< the toys in a grid under the title, on a screen narrower than 4:3

    engine::Sprite* m_background = nullptr;  // children of the page
    bool m_tall = false;
    float m_titleBottom = 0.0f;
    KORVA_Button* m_lastTapped = nullptr;
    MenuButtonPosObj::List m_positions;
    std::vector<KORVA_Button*> m_buttons;
    KORVA_Button* m_backButton = nullptr;
};
