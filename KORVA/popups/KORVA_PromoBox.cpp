/** @file KORVA_PromoBox.cpp Fitting the banner to the window, the close button, and the tap. */
#include "KORVA/popups/KORVA_PromoBox.h"

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/platform/KORVA_UserDefault.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "KORVA/remote/KORVA_Network.h"
#include "KORVA/ui/KORVA_Button.h"
#include "engine/render/TextureCache.h"
#include "engine/stage/Stage.h"

namespace {
/// The close button's side, as a share of the window's shorter side.
constexpr float kCloseButtonOfWindow = 0.1f;
}  // namespace

// Builds a pop-up from one promotion picture that opens the promotion's link when tapped and has a
// close button at its top right corner. initWithImage creates the panel, addBannerButton scales
// the picture and gives the panel its size, and addCloseButton places its button by that size, so
// this order must stay. If the picture cannot be used, the half-built box is released and the
// caller gets nullptr; otherwise the box is autoreleased and the caller must add or retain it.
KORVA_PromoBox* KORVA_PromoBox::create(const std::string& imagePath, float widthPercent) {
    auto* box = new KORVA_PromoBox();
    if (!box->initWithImage(imagePath, widthPercent)) {
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool KORVA_PromoBox::initWithImage(const std::string& path, float percent) {
    if (!KORVA_PanelLayer::init()) return false;
    imagePath = path;
    widthPercent = percent;
    // Has to exist before addBannerButton, which sets its size and adds the picture to it.
    panel = engine::Node::create();
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (!addBannerButton()) return false;
    addCloseButton();
    addChild(panel);
    KORVA_Bridge::sharedBridge()->trackScreen("Promo Banner");
    return true;
}

bool KORVA_PromoBox::addBannerButton() {
    // A new list may bring a new picture under the same file name: never show a stale texture.
    engine::Stage::sharedInstance().getTextureCache().removeTextureForKey(imagePath);
    bannerButton = KORVA_KidsControlButton2::create(imagePath);
    if (bannerButton == nullptr) return false;  // logged by the cache
    const engine::Size image = bannerButton->getContentSize();
    // Guards the divisions below against a picture without an extent.
    if (image.width <= 0.0f || image.height <= 0.0f) return false;
    bannerButton->setEnableSemplifiedKidsControl(true);
    bannerButton->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    bannerButton->setPosition(0.0f, 0.0f);
    bannerButton->setSelectorRelease(this, &KORVA_PromoBox::onBannerClick);
    // Fits the whole picture inside the window, then takes widthPercent of that size. A 600x600
    // picture in a 1024x768 window is limited by height: 768 / 600 = 1.28, and at 80 percent the
    // scale is 1.024, giving a banner of 614.4 x 614.4.
    const bool heightLimits = image.width / image.height <= screenSize.width / screenSize.height;
    const float fit = heightLimits ? screenSize.height / image.height : screenSize.width / image.width;
    bannerButton->setScale(fit * widthPercent / 100.0f);
    // The panel takes the scaled size, so the picture anchored at its lower left corner fills it
    // exactly and the close button can use the panel's corner.
    panel->setContentSize(
        engine::Size(image.width * bannerButton->getScaleX(), image.height * bannerButton->getScaleY()));
    panel->addChild(bannerButton);
    return true;
}

void KORVA_PromoBox::addCloseButton() {
    m_closeButton = KORVA_Button::create(kCloseButtonImage);
    // A missing close button does not fail the box; a tap on the banner can still close it.
    if (m_closeButton == nullptr) return;
    const engine::Size button = m_closeButton->getContentSize();
    const engine::Size box = panel->getContentSize();
    const bool landscape = screenSize.width > screenSize.height;
    // In a 1024x768 window a button image 96 units high gets 76.8 / 96 = 0.8, so its height is a
    // tenth of the window's.
    m_closeButton->setScale(landscape ? kCloseButtonOfWindow * screenSize.height / button.height
                                      : kCloseButtonOfWindow * screenSize.width / button.width);
    m_closeButton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_closeButton->setPosition(box.width, box.height);
    m_closeButton->setSelectorPressed(this, &KORVA_PromoBox::onBtnCloseClick);
    panel->addChild(m_closeButton);
    // Needs the scale and position set above, since it measures the button and then corrects its
    // place.
    keepCloseButtonOnScreen();
}

// Works out where the button's top and right edges will be once the panel is centred on
// positionPanelIn, and moves the button back by any overhang. A panel 768 high at y 384 in a
// window of that height puts the top of a 76.8 high button at 806.4, so it moves down 38.4. The
// other two edges need no test for a button on the top right corner.
void KORVA_PromoBox::keepCloseButtonOnScreen() {
    const engine::Size box = panel->getContentSize();
    const float halfWidth = m_closeButton->getContentSize().width * m_closeButton->getScaleX() / 2.0f;
    const float halfHeight = m_closeButton->getContentSize().height * m_closeButton->getScaleY() / 2.0f;
    const float top = positionPanelIn.y + box.height / 2.0f + halfHeight;
    const float right = positionPanelIn.x + box.width / 2.0f + halfWidth;
    engine::Vec2 at = m_closeButton->getPosition();
    if (top > screenSize.height) at.y -= top - screenSize.height;
    if (right > screenSize.width) at.x -= right - screenSize.width;
    m_closeButton->setPosition(at);
}

void KORVA_PromoBox::onBannerClick(engine::Ref* /*sender*/) {
    const KORVA_Banner* banner = KORVA_AdvManager::sharedInstance()->getCurrentBanner();
    // Without a current banner the tap does nothing and the box stays open.
    if (banner == nullptr) return;
    // Copies: the banner may be replaced while the bridge works.
    const std::string link = banner->getLinkAndroid();
    const std::string name = banner->getName();
    if (KORVA_Network::checkConnection()) {
        // Offline the store cannot open, so the banner may be offered again.
        settings_keys::writeSetting(settings_keys::kBannerClicked, true);
        // Written out before openURL, which may take the player away from the game.
        KORVA_UserDefault::sharedUserDefault()->flush();
    }
    if (!link.empty()) {
        KORVA_Bridge::sharedBridge()->trackEvent("Banner", "Tap", name.c_str(), 0);
        KORVA_Bridge::sharedBridge()->openURL(link.c_str());
    }
    // Closes the box even when offline or when the banner has no link.
    runCloseAnimationAndRemove();
}
