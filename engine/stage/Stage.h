/** @file Stage.h The frame loop and the owner of the engine's per-process services.
 *
 * One stage per process ("a glorified global": the host, the scene graph and every node reach the
 * same scheduler, action manager, event dispatcher, renderer, texture cache and sprite frame cache).
 * Main thread only.
 *
 * Lifetime: created on first use by sharedInstance() and never destroyed, so code that runs at exit
 * may still reach it; the host frees its GL resources with shutdownSurface() while the context lives.
 *
 * Sizes: the frame size is the drawable in pixels, set by the host. The window size that pages
 * read is the design size in points: the frame size by default, or what setDesignResolutionSize
 * chose, shown with the no-border policy (scaled evenly to cover the whole frame, centred, the
 * overflow of one axis cut off).
 *
 * A narrowest aspect (setNarrowestAspect) keeps the window size from getting narrower than a shape
 * the pages are laid out for: on a taller window (portrait, square) the window size is the widest
 * band of that shape across the middle, and the rest of the drawable stays visible above and below
 * it, at negative y and above the window height (getVisibleRect), for scenery to fill. Touches and
 * drawing use the same points there.
 *
 * A frame (drawFrame): scheduled callbacks, then actions, then the running scene (and the host's
 * overlay) is visited into the renderer's queue, then the queue is drawn, then the autorelease pool
 * is drained. The queue is not drawn when the frame would look like the one on screen: the same
 * queue (Renderer::fingerprint) from the same texture pixels, no touch or key since, no scene or size
 * change, no drawing outside a frame (a screenshot, a render texture drawn on its own) and no
 * requestRedraw. Such a frame is skipped: the host then does not swap, so the screen keeps the last
 * one drawn, while timers, actions and sound go on. While paused, drawFrame does nothing but drain
 * the pool; renderNow still draws.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/action/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/base/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/stage/TextInputField.h"

namespace engine {

class Image;
class Scene;

class Stage final {
public:
    static constexpr double kDefaultAnimationInterval = 1.0 / 60.0;  ///< seconds per frame

    static Stage& sharedInstance();

    Scheduler& getScheduler() { return m_scheduler; }
    ActionManager& getActionManager() { return m_actionManager; }
    EventDispatcher& getEventDispatcher() { return m_eventDispatcher; }
    Renderer& getRenderer() { return m_renderer; }
    TextureCache& getTextureCache() { return m_textureCache; }
    SpriteFrameCache& getSpriteFrameCache() { return m_spriteFrameCache; }

    // Scenes
    /// Makes `scene` the running scene at once: the old one exits, is cleaned up and released. At the
    /// end of the next frame, once the pool has let go of the old scene, the textures nothing holds
    /// any more leave the cache (TextureCache::keepTexturesInUse spares some). Sprite frames stay:
    /// they are found by name later, and only reading their sheet again would bring them back.
    void replaceScene(Scene* scene);
    void runWithScene(Scene* scene) { replaceScene(scene); }
    Scene* getRunningScene() const { return m_runningScene; }

    // Surface (the host calls the first two with the GL context current)
    bool initSurface(int pixelWidth, int pixelHeight);  ///< false when GL resources cannot be made (logged)
    /// ends the running scene, frees frames, textures and programs; before the context goes
    void shutdownSurface();
    bool hasSurface() const { return m_renderer.isReady(); }
    void setFrameSize(int pixelWidth, int pixelHeight);  ///< the drawable changed size
    Size getFrameSize() const {
        return Size(static_cast<float>(m_frameWidth), static_cast<float>(m_frameHeight));
    }
    /// How a design size other than the frame's is shown: scaled to cover the frame (the edges
    /// that overflow are cut), or scaled to fit inside it (bars where the shapes differ).
    enum class ResolutionPolicy { NoBorder, ShowAll };
    /// ≤ 0 returns to the frame size.
    void setDesignResolutionSize(float width, float height,
                                 ResolutionPolicy policy = ResolutionPolicy::NoBorder);
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    const Size& getWinSize() const { return m_winSize; }  ///< the design size in points (the band, see above)
    /// Width ÷ height below which the window size becomes a band of that shape; ≤ 0 turns it off.
    void setNarrowestAspect(float widthOverHeight);
    float getNarrowestAspect() const { return m_narrowestAspect; }
    /// Everything the screen shows, in points: the window size's area plus the bands around it.
    Rect getVisibleRect() const { return Rect(m_visibleOrigin, m_visibleSize); }
    void setWinSize(const Size& size) { setDesignResolutionSize(size.width, size.height); }
    float getDesignScale() const { return m_designScale; }  ///< drawable pixels per point
    /// The host's drawable pixels per device-independent pixel (a CSS pixel in a browser, a window
    /// coordinate on a desktop): 3 on a phone of device pixel ratio 3, 1 on most desktops. The host
    /// sets it with each new size; ≤ 0 is ignored.
    void setFramePixelsPerDip(float pixels);
    /// Points per device-independent pixel: what a size a finger needs (in those pixels) is in points.
    float getPointsPerDip() const { return m_framePixelsPerDip / m_designScale; }
    /// A drawable pixel counted from the top-left corner (as windows report the mouse) to points, y up.
    Vec2 convertFramePixelToPoint(const Vec2& pixel) const;

    // Window shape changes, as the host sees them
    /// A new size waits this long for the next before it counts as settled: a drag sends dozens.
    static constexpr double kResizeSettleSeconds = 0.25;
    /// Hears the drawable's size in pixels; `settled` once the window stopped changing.
    using ResizeHandler = std::function<void(int pixelWidth, int pixelHeight, bool settled)>;
    /// Who hears the host's sizes; with none (the default) each goes straight to setFrameSize.
    void setResizeHandler(ResizeHandler handler) { m_resizeHandler = std::move(handler); }
    /// Host entry point: the drawable has this size. Unless `settled`, the settle wait starts anew.
    void frameResized(int pixelWidth, int pixelHeight, bool settled);
    /// True once kResizeSettleSeconds have passed since the last unsettled size, and then not again
    /// until the next: the host reads its size once more and passes it on as settled.
    bool takeSettledResize();

    // Loop
    void setAnimationInterval(double seconds);  ///< ignored unless positive
    double getAnimationInterval() const { return m_animationInterval; }
    void drawFrame(float dt);
    void pause();  ///< stops updates; the host keeps the window alive
    void resume();
    bool isPaused() const { return m_paused; }
    /// Asks the host to end the application once the current frame is done (the player chose to
    /// quit); the host closes the window. The request stays until withdrawn.
    void end() { m_endRequested = true; }
    bool isEndRequested() const { return m_endRequested; }
    void withdrawEnd() { m_endRequested = false; }  ///< for hosts and tests that keep running
    void renderNow();  ///< visits the running scene and draws it now, paused or not (no overlay)
    uint64_t getFrameCount() const { return m_frameCount; }
    /// Whether the last drawFrame drew; false: nothing changed and the screen still shows the frame
    /// before, so a host has nothing to swap.
    bool isFrameDrawn() const { return m_frameDrawn; }
    uint64_t getSkippedFrameCount() const { return m_skippedFrames; }  ///< frames found unchanged so far
    /// The next frame draws even if nothing the stage can see changed (the window was uncovered, a
    /// custom program's uniforms changed).
    void requestRedraw() { m_redrawRequested = true; }
    /// What the host draws over every frame (the tester's overlay), queued after the running scene:
    /// a change in it is a change of the frame. Screenshots (renderNow) leave it out. Empty: none.
    using OverlayDrawer = std::function<void(Renderer& renderer)>;
    void setOverlay(OverlayDrawer overlay) {
        m_overlay = std::move(overlay);
        requestRedraw();
    }
    void setClearColor(const Color4F& color) { m_clearColor = color; }  ///< every frame starts from it

    // Text input (typed characters; Enter and Backspace arrive as keys through the dispatcher)
    using TextInputHandler = std::function<void(const std::string& utf8)>;
    /// What the owner of the text input hears from the host. `insert` is required; the others may
    /// be empty.
    struct TextInputClient {
        TextInputHandler insert;        ///< typed text, to append
        TextInputHandler replace;       ///< the host's own field now reads this, whole (paste, IME, fixes)
        std::function<void()> dismiss;  ///< the host's keyboard went away by itself
    };
    /// Typed text goes to `client` until `owner` stops or another owner starts; the host's start hook
    /// hears `field`, so it can bring up a keyboard over it.
    void startTextInput(const void* owner, const TextInputField& field, TextInputClient client);
    /// Ends `owner`'s text input and tells the host; nothing when another owner holds it.
    void stopTextInput(const void* owner);
    bool hasTextInputHandler() const { return static_cast<bool>(m_textInput.insert); }
    // Host entry points, ignored while no field takes text
    void handleTextInput(const std::string& utf8);     ///< typed text
    void handleTextReplaced(const std::string& utf8);  ///< the host's field reads `utf8` now
    void handleTextInputDismissed();                   ///< the host's keyboard closed on its own
    /// The host's side of text input: `started` when a field begins taking text (a desktop starts its
    /// text events, a browser focuses a page input over the field), `stopped` when it ends. Either may
    /// be empty.
    using TextInputStarted = std::function<void(const TextInputField& field)>;
    void setTextInputHost(TextInputStarted started, std::function<void()> stopped);

    /// What the screen shows now (the last frame drawn), top row first. Autoreleased; nullptr without a
    /// surface.
    Image* captureScreen();

private:
    Stage() = default;
    void updateViewport();
    void queueFrame(bool withOverlay);
    bool looksLikeScreen(bool summed, uint64_t fingerprint) const;
    void rememberScreen(bool summed, uint64_t fingerprint);
    void releaseUnused();

    Scheduler m_scheduler;
    ActionManager m_actionManager;
    EventDispatcher m_eventDispatcher;
    TextureCache m_textureCache;
    SpriteFrameCache m_spriteFrameCache{m_textureCache};  ///< after the texture cache it loads through
    Renderer m_renderer;
    Size m_winSize{1024.0f, 768.0f};
    Size m_designSize{1024.0f, 768.0f};
    Size m_visibleSize{1024.0f, 768.0f};
    Vec2 m_visibleOrigin;
    float m_narrowestAspect = 0.0f;
    bool m_designSet = false;
    ResolutionPolicy m_policy = ResolutionPolicy::NoBorder;
    float m_designScale = 1.0f;
    float m_framePixelsPerDip = 1.0f;
    int m_frameWidth = 1024;
    int m_frameHeight = 768;
    Vec2 m_viewportOrigin;
    Scene* m_runningScene = nullptr;
    double m_animationInterval = kDefaultAnimationInterval;
    bool m_paused = false;
    bool m_endRequested = false;
    uint64_t m_frameCount = 0;
    uint64_t m_skippedFrames = 0;
    bool m_frameDrawn = false;
    // What the screen shows: the fingerprint of the queue last drawn there, and what had happened by then.
    bool m_screenKnown = false;
    uint64_t m_screenFingerprint = 0;
    uint64_t m_screenInputs = 0;
    uint64_t m_screenPixels = 0;
    uint64_t m_screenExecutions = 0;
    bool m_redrawRequested = true;
    bool m_releasePending = false;  ///< the scene changed: unused textures go after the next drain
    OverlayDrawer m_overlay;
    Color4F m_clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    ResizeHandler m_resizeHandler;
    bool m_resizePending = false;
    std::chrono::steady_clock::time_point m_lastResize;
    const void* m_textInputOwner = nullptr;
    TextInputClient m_textInput;
    TextInputStarted m_textInputStarted;
    std::function<void()> m_textInputStopped;
};

}  // namespace engine
