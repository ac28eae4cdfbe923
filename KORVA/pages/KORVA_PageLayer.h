/** @file KORVA_PageLayer.h The base of the game's pages: input blocked while a page arrives or
 * leaves, the curtain transition, the back key as a return to the main menu, the lifecycle
 * notifications, and the pop-ups a page hosts.
 *
 * A page is the only child of its own scene. Leaving (runScene) closes two curtain images over the
 * page (1.01 s, "transition.mp3"); the next page is built behind them and opens them (1.0 s); only
 * then are input and the back key on again. The event dispatcher's switch is application-wide, so
 * nothing anywhere hears a touch or key in between.
 *
 * Pages are built by the scene builder the game installs (setSceneBuilder), which keeps this library
 * free of the page classes. Main thread only.
 *
 * A page's pictures leave with it (the stage releases unused textures after each scene change),
 * except the home page's: every page leads back there, so while another page runs the home page's
 * textures stay cached, and coming back costs no decoding.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "KORVA/layers/KORVA_Layer.h"
#include "KORVA/popups/KORVA_PopupHost.h"
#include "KORVA/ui/KORVA_Selector.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Scene;
}
class KORVA_Button;

/// How KORVA_PageLayer::runScene moves on. 4, 5 and every value above 9 behave as TransitionFlip.
enum TransitionTypes : int {
    TransitionCurtain = 0,     ///< curtains close (1.01 s), the new page opens them (1.0 s)
    TransitionFlip = 1,        ///< angular flip, 0.1 s, right over
    TransitionFlipSlow = 2,    ///< angular flip, 0.5 s, left over
    TransitionRotateZoom = 3,  ///< rotate and zoom, 0.5 s
    TransitionSlideLeft = 6,   ///< slide in from the left edge, 1.5 s
    TransitionSlideRight = 7,
    TransitionSlideBottom = 8,
    TransitionSlideTop = 9,
};

class KORVA_PageLayer : public KORVA_Layer, public KORVA_PopupHost {
public:
    static constexpr int kUpperCurtainZOrder = 200;
    static constexpr int kLowerCurtainZOrder = 199;
    static constexpr int kInfoLayerTag = 8314;
    static constexpr float kCurtainPrepareSeconds = 0.01f;  ///< the still step before the curtains close
    static constexpr float kCurtainMoveSeconds = 1.0f;      ///< closing or opening
    static constexpr const char* kBackButtonImage = "btn_back.png";
    static constexpr float kBackButtonHeight = 0.166f;    ///< of the screen height
    static constexpr float kTallBackButtonWidth = 0.13f;  ///< of the width, on a screen narrower than 4:3
    static constexpr float kBackButtonMargin = 0.55f;     ///< of its own size, from the corner to its centre
    /// The page kind the back key returns to when a page names no other: the game numbers its main
    /// menu 0.
    static constexpr int kHomePage = 0;

    /// Builds the scene holding the page of a scene type, or returns nullptr for a type it does not know
    /// or a page that failed to build.
    using SceneBuilder = std::function<engine::Scene*(int sceneType, bool animateOnEnter)>;
    static void setSceneBuilder(SceneBuilder builder);
    /// The scene of a new page of `sceneType` from the installed builder; nullptr when none is installed
    /// or the page cannot be built (logged).
    static engine::Scene* buildScene(int sceneType, bool animateOnEnter);

    /// The curtain images and design size chosen for a window's shape (longer side / shorter side,
    /// upright or not: KORVA_ScreenShapes.h).
    struct CurtainAspect {
        const char* suffix;
        engine::Size designSize;
    };
    static CurtainAspect curtainAspectFor(const engine::Size& window);

    /// The kind the builder built this page as (kHomePage for the menu); -1 when not built by it.
    void setPageKind(int kind) { m_pageKind = kind; }
    int getPageKind() const { return m_pageKind; }

    /// Leaves this page for a new page of `sceneType`; `animateNext` says whether it opens curtains.
    void runScene(int sceneType, bool animateNext, TransitionTypes transition);
    /// Leaves behind curtains for a page that needs `content` (engine::ContentPacks) which is on the
    /// device but may still be unpacking: the curtains close at once and the page is built once the
    /// content is ready; should it fail, the menu opens instead.
    void runSceneWithContent(int sceneType, const std::vector<std::string>& content);
    /// Loads both curtain images for the page's screenSize and works out their scale and positions.
    /// False when the upper image is missing: the caller then goes on without curtains.
    bool configTransitionScaleAndPosition();
    void endAnimationOnEnter();  ///< the curtains have opened
    void endAnimationOnExit();   ///< the curtains have closed: the next page replaces this one
    engine::Sprite* getUpperCurtain() const { return m_upperCurtain.get(); }  ///< while curtains are up
    engine::Sprite* getLowerCurtain() const {
        return m_lowerCurtain.get();
    }  ///< none if its image is missing

    // Operations subclasses override, in slot order
    virtual void onAllEnterTransitionFinished() {}  ///< the page has arrived; start its own entrance
    virtual void showInfoLayer();
    virtual void voteAppOnStore(engine::Ref* sender);
    virtual void closePopupVote(engine::Ref* sender);
    virtual void openPelloryAppSite();
    virtual void onBtnBackClick(engine::Ref* sender);  ///< back to the main menu behind curtains
    virtual bool getEnablePageLayerAnimationOnEnter() const { return enablePageLayerAnimationOnEnter; }
    virtual void setEnablePageLayerAnimationOnEnter(bool enable) { enablePageLayerAnimationOnEnter = enable; }
    virtual bool getManuallyManageKeyBackAndDispatcher() const { return manuallyManageKeyBackAndDispatcher; }
    virtual void setManuallyManageKeyBackAndDispatcher(bool manual) {
        manuallyManageKeyBackAndDispatcher = manual;
    }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onKeyReleased(engine::KeyCode code) override;

    /// The rating pop-up (tag 8187) with one of its two pictures and messages; nothing while one is shown.
    void showPopupVote() override;
    /// The current banner's pop-up when it is due, switched on, not yet used up and its picture is
    /// cached and readable; true when it was added.
    bool showPopupPromoBanner() override;

protected:
    KORVA_PageLayer() = default;
    /// The page's back button in the top-left corner, calling `onRelease` when let go; the page adds it
    /// where it likes. nullptr when its image is missing (logged).
    KORVA_Button* createBackButton(const KORVA_Selector& onRelease) const;
    /// The back button's side on this page's screen, in points: what the top-left corner gives it.
    float backButtonSide() const;
    ~KORVA_PageLayer() override;
    bool init() override;

    bool countsAsGameAction = true;
    int nextSceneType = kHomePage;
    bool enablePageLayerAnimationOnEnter = false;
    bool manuallyManageKeyBackAndDispatcher = false;

private:
    void finishArrival();
    void openCurtains();
    void closeCurtains();
    void removeCurtains();
    void restoreAfterFailedDeparture();
    engine::Scene* buildPage(int sceneType, bool animateOnEnter) const;
    void countGameAction();
    void refreshPromotionCache();
    void keepHomePicturesFor(int sceneType) const;
    bool contentForNextIsReady();

    int m_pageKind = -1;
    engine::Vec2 m_upperHiddenStart;
    engine::Vec2 m_upperShown;
    engine::Vec2 m_upperHiddenEnd;
    engine::Vec2 m_lowerHiddenStart;
    engine::Vec2 m_lowerShown;
    engine::Vec2 m_lowerHiddenEnd;
    float m_curtainScaleX = 1.0f;
    float m_curtainScaleY = 1.0f;
    engine::RefPtr<engine::Sprite> m_upperCurtain;
    engine::RefPtr<engine::Sprite> m_lowerCurtain;
    std::vector<std::string> m_contentForNext;  ///< what the next page waits for behind the curtains
};
