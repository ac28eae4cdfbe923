/** @file KORVA_PromoBox.h The promotion pop-up: the current banner's picture as one big button behind
 * the simplified parental gate, with a close button on its top-right corner kept on screen.
 *
 * Passing the gate opens the banner's link and closes the pop-up; the close button and the back
 * key close it at once. Main thread only; `create` returns an autoreleased pop-up, or nullptr when
 * the picture cannot be loaded.
 */
#pragma once

#include <string>

#include "KORVA/layers/KORVA_PanelLayer.h"

class KORVA_Button;
class KORVA_KidsControlButton2;

class KORVA_PromoBox : public KORVA_PanelLayer {
public:
    static constexpr const char* kCloseButtonImage = "X_banner.png";

    /// `imagePath` is the banner picture's full path; it is fitted to the window and then drawn at
    /// `widthPercent` percent of that size.
    static KORVA_PromoBox* create(const std::string& imagePath, float widthPercent);

    void onBannerClick(engine::Ref* sender);  ///< the gate was passed: open the banner's link

    const std::string& getImagePath() const { return imagePath; }
    float getWidthPercent() const { return widthPercent; }
    KORVA_KidsControlButton2* getBannerButton() const { return bannerButton; }
    KORVA_Button* getCloseButton() const { return m_closeButton; }

protected:
    KORVA_PromoBox() = default;
    bool initWithImage(const std::string& path, float percent);

private:
    bool addBannerButton();
    void addCloseButton();
    void keepCloseButtonOnScreen();

    std::string imagePath;
    float widthPercent = 80.0f;
    KORVA_KidsControlButton2* bannerButton = nullptr;  // children of the panel
    KORVA_Button* m_closeButton = nullptr;
};
