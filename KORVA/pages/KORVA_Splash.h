/** @file KORVA_Splash.h The first screen: the maker's animated logo with its jingle on white, then
 * the title picture fading in with the game's music, then the main menu.
 *
 * A plain layer in its own scene (scene()), not a page: it takes no key, so the back key does nothing
 * while it shows. The first launch plays it whole; once it has, a later launch lets a tap go straight
 * to the menu. It knows nothing of the pages: the menu comes from the page builder the game installs
 * (KORVA_PageLayer::setSceneBuilder, its home page), and the game names the content packs the title,
 * the music and the menu need (setMenuContent); where content arrives after the start (the browser)
 * they are asked for at once and the title waits for them, so the menu never shows half its pictures.
 * If the logo cannot play (no skeleton, or no animation "animation") a safety timer moves on as if it
 * had ended, so the game never sticks here. Main thread only.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/BackgroundWorker.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Sprite;
class Texture2D;
}  // namespace engine
class KORVA_SkeletonNode;

class KORVA_Splash : public engine::Layer {
public:
    static constexpr float kStartDelay = 0.5f;  ///< seconds of white before the logo
    static constexpr float kTitleDelay = 1.0f;  ///< from the logo's end to the title's fade
    static constexpr float kTitleFadeSeconds = 0.3f;
    static constexpr float kTitleHoldSeconds = 3.0f;  ///< the title shown before the menu
    static constexpr float kMenuFadeSeconds = 0.5f;   ///< through white
    /// The logo's longest plausible run; past it the splash moves on without the logo's end.
    static constexpr float kLogoTimeoutSeconds = 8.0f;
    static constexpr float kMusicVolume = 0.2f;

    /// The packs (engine::ContentPacks) the title, the theme and the menu need; none by default.
    static void setMenuContent(std::vector<std::string> packs);

    /// A new scene holding a new splash; autoreleased, nullptr only if the layer cannot be built.
    static engine::Scene* scene();
    static KORVA_Splash* create();  ///< autoreleased

    /// The logo's uniform scale for a window: shorter side / 532 × 0.4, × 0.3 on near-square shapes.
    static float logoScaleFor(const engine::Size& window);

    void runSplash();             ///< jingle and logo; the title follows when the logo ends
    void startBackgroundMusic();  ///< "maintheme.mp3" looping, unless the music is switched off
    virtual void onEnterForeground(engine::Ref* sender);
    virtual void startGame();  ///< replaces the splash with the main menu
    /// A tap: on a launch after the first, the menu comes at once (as soon as its content is here).
    void skip();

    bool isSkippable() const { return m_skippable; }  ///< false on the first launch
    /// Seconds the splash has held its title for content that had not arrived yet (0 when none).
    float getContentWaitSeconds() const { return m_contentWait; }

    KORVA_SkeletonNode* getLogo() const { return m_logo; }
    engine::Sprite* getTitle() const { return m_title; }

protected:
    KORVA_Splash() = default;
    ~KORVA_Splash() override;
    bool init() override;

private:
    void buildBackground();
    void buildLogo();
    void buildTitle();
    /// The title is invisible until the logo has played: its picture is decoded off the main thread
    /// meanwhile, so the first frame waits for none of it.
    void startLoadingTitle();
    void showTitlePicture(engine::Texture2D* texture);
    void finishLoadingTitle();  ///< the fade is due: a load still under way is waited for
    void onLogoFinished();
    void startTitle();
    /// Runs `then` once the menu's content is here: at once, or from the first frame it is.
    void whenMenuContentReady(std::function<void()> then);
    void enableSkipByTouch();

    engine::Size m_windowSize;
    engine::Sprite* m_background = nullptr;  // children: retained by the hierarchy
    KORVA_SkeletonNode* m_logo = nullptr;
    engine::Sprite* m_title = nullptr;
    std::string m_titleFile;
    engine::BackgroundWorker::Ticket m_titleLoad = engine::BackgroundWorker::kNoTicket;
    bool m_logoFinished = false;
    bool m_skippable = false;
    bool m_leaving = false;  ///< startGame has run, or a skip waits for the content
    float m_contentWait = 0.0f;
    std::function<void()> m_onContentReady;
};
