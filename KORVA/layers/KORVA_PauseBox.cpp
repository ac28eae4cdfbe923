/** @file KORVA_PauseBox.cpp */
#include "KORVA/layers/KORVA_PauseBox.h"

#include "KORVA/ui/KORVA_Button.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr float kPanelOfScreen = 0.9f;
// Both buttons inside the picture's inner frame, with even margins above, between and below.
constexpr float kPlayHeightOfPanel = 0.69f;
// The two fractions add up to 1, so the buttons sit equally far from the panel's middle: at 414
// and 186 on a picture 600 high.
constexpr float kBackHeightOfPanel = 0.31f;
}  // namespace

KORVA_PauseBox* KORVA_PauseBox::create() {
    auto* box = new KORVA_PauseBox();
    if (!box->init()) {
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool KORVA_PauseBox::init() {
    if (!KORVA_PanelLayer::init()) return false;
    // Must follow the base's init, which sets it to false.
    turnDownVolume = true;
    engine::Sprite* background = engine::Sprite::create(kBackgroundImage);
    if (!background) return false;  // logged by the texture cache
    panel = background;
    addChild(panel);
    const engine::Size size = panel->getContentSize();
    m_playButton = KORVA_Button::create(kPlayImage);
    if (m_playButton) {
        m_playButton->setPosition(size.width / 2.0f, kPlayHeightOfPanel * size.height);
        m_playButton->setSelectorPressed(this, &KORVA_PauseBox::onPlayPressed);
        panel->addChild(m_playButton);
    }
    m_backButton = KORVA_Button::create(kBackImage);
    if (m_backButton) {
        m_backButton->setPosition(size.width / 2.0f, kBackHeightOfPanel * size.height);
        m_backButton->setSelectorPressed(this, &KORVA_PauseBox::onBackPressed);
        panel->addChild(m_backButton);
    }
    // Fits the picture to the shorter side of the screen; a square counts as tall. A picture 900
    // wide on a 1080 x 1920 screen gets 0.9 * 1080 / 900 = 1.08.
    const bool tall = screenSize.height >= screenSize.width;
    panel->setScale(tall ? kPanelOfScreen * screenSize.width / size.width
                         : kPanelOfScreen * screenSize.height / size.height);
    return true;
}

// Takes both buttons out of the dispatcher first, so a second press cannot run another selector,
// then calls the selector and starts the drop. The selector is a member of this box, so `keep`
// protects it too while it runs.
void KORVA_PauseBox::choose(const KORVA_Selector& selector) {
    const engine::RefPtr<KORVA_PauseBox> keep(this);  // the page may leave in its selector
    if (m_playButton) m_playButton->removeFromDispatcher();
    if (m_backButton) m_backButton->removeFromDispatcher();
    selector(this);
    runCloseAnimationAndRemove();
}

void KORVA_PauseBox::onPlayPressed(engine::Ref*) {
    choose(m_playSelector);
}
void KORVA_PauseBox::onBackPressed(engine::Ref*) {
    choose(m_backSelector);
}

void KORVA_PauseBox::onKeyReleased(engine::KeyCode code) {
    // The exit also counts as moving, so a back key during the drop cannot run the play selector a
    // second time.
    if (code == engine::KeyCode::Back && !isPanelMoving()) onPlayPressed(nullptr);
}
