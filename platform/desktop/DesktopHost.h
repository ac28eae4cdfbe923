/** @file DesktopHost.h The desktop host: an SDL2 window with a GLES 2 context through EGL, or headless.
 *
 * Owns the window and the context; drives engine::Stage at the frame interval and feeds it input
 * through the hosts' shared translation (engine::HostInput): the left mouse button is one finger
 * (id 0), Escape is the back key, Ctrl+Z undo and Ctrl+Shift+Z or Ctrl+Y redo, each acting as its
 * key goes down; minimise/restore are background/foreground for the Application. F11 switches full screen and
 * F3 the tester's overlay; neither reaches the game. A file dropped on the window goes to the drop handler
 * (the program's). The window is resizable: each new drawable size goes to Stage::frameResized, and once the
 * stage says it has settled the last one goes there again as settled. A frame the stage found unchanged is
 * not swapped: the window keeps the last one drawn; an uncovered window is drawn again. Headless (asked for,
 * or no DISPLAY and no WAYLAND_DISPLAY) it uses SDL's offscreen driver, which still renders for real. Main
 * thread only.
 */
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>

#include "engine/base/Geometry.h"
#include "engine/event/HostInput.h"
#include "engine/stage/Stage.h"
#include "platform/desktop/TesterOverlay.h"

union SDL_Event;
struct SDL_Window;

namespace engine {
class Application;
}

namespace platform {

struct HostConfig {
    int width = 1280;  ///< window size in screen coordinates
    int height = 720;
    bool headless = false;
    bool fullscreen = false;  ///< full screen on the desktop's own resolution (never headless)
    /// Headless demo frames wait out their interval too, as in a window, instead of running as
    /// fast as they render: a recording of the sound then hears the game at its own pace.
    bool realTime = false;
    std::string title = "Moonfable";
};

class DesktopHost final {
public:
    DesktopHost() = default;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;
    ~DesktopHost();

    /// SDL, window, context and the stage's surface. False when any of them fails (logged).
    bool open(const HostConfig& config);
    void close();  ///< ends the stage's surface, then the context and the window
    bool isOpen() const { return m_window != nullptr; }
    bool isHeadless() const { return m_headless; }

    /// Launches `app` and runs frames until quit, or `frames` frames when positive (headless: fixed dt).
    /// Writes the last frame to `screenshotPath` when given. Returns the process exit code.
    int run(engine::Application& app, int frames, const std::string& screenshotPath);
    /// Launches `app` and returns at once: frames then come from loop() or stepFixedFrame() (a demo).
    /// False when it did not launch.
    bool launch(engine::Application& app);
    /// run() after launch(): frames until quit, or `frames` of them when positive.
    int loop(int frames, const std::string& screenshotPath);
    /// Handles events, then draws and shows one frame of exactly one animation interval; in a window
    /// it waits out the rest of the interval. False once quit was asked for (nothing drawn).
    bool stepFixedFrame();
    /// Whether the player closed the window (or the desktop asked the game to end).
    bool wasQuitRequested() const { return m_quit; }

    bool pumpEvents();  ///< handles pending events; false once quit was asked for
    void handleEvent(const SDL_Event& event);
    void swapBuffers();
    /// A window position (mouse coordinates, from the top-left) in stage points, y up.
    engine::Vec2 windowToPoint(int x, int y) const;
    void setApplication(engine::Application* app) { m_app = app; }
    /// Called with the path of each file dropped on the window; none: drops are ignored.
    void setDropHandler(std::function<void(const std::string&)> handler) {
        m_dropHandler = std::move(handler);
    }
    static std::string executableFolder();  ///< ends with "/"; "" when unknown
    static bool hasDisplay();               ///< DISPLAY or WAYLAND_DISPLAY is set: a window can open
    /// Draws the scene as it is now and writes it to `path` as PNG; false when that fails (logged).
    bool saveScreenshot(const std::string& path);

    /// Shows the PNG at `path` as the window's icon (task bar, title bar). False when it cannot be
    /// read (logged); nothing headless.
    bool setWindowIcon(const std::string& path);

    /// Headless only: gives the drawing a new drawable of `width`×`height` pixels. The GL context (and
    /// every texture and program in it) stays; the stage's frame size follows. False when not headless
    /// or the new drawable cannot be made (logged; the old one stays).
    bool resizeHeadless(int width, int height);

    void toggleFullscreen();  ///< nothing headless
    bool isFullscreen() const { return m_fullscreen; }
    /// The size of the window out of full screen, in screen coordinates: what is worth remembering.
    engine::Size getWindowedSize() const { return m_windowedSize; }
    TesterOverlay& getOverlay() { return m_overlay; }

private:
    using Clock = std::chrono::steady_clock;

    bool createWindow(const HostConfig& config);
    void keepInsideTheDisplay();
    void handleWindowEvent(const SDL_Event& event);
    void handleMouse(const SDL_Event& event);
    void handleWheel(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void handleDrop(const SDL_Event& event);
    void updateFrameSize(bool settled);
    void updatePixelsPerDip();  ///< tells the stage the drawable pixels per window coordinate
    void settlePendingResize();
    /// Draws one frame of `dt` seconds with the overlay over it; `screenshotPath` gets it when given.
    bool drawAndShow(float dt, const std::string& screenshotPath);

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    engine::Application* m_app = nullptr;
    bool m_headless = false;
    bool m_realTime = false;
    bool m_sdlStarted = false;
    bool m_quit = false;
    bool m_minimised = false;
    bool m_fullscreen = false;
    bool m_placedInFrame = false;  // placed again once the window manager framed the window
    engine::Size m_windowedSize;
    TesterOverlay m_overlay;
    engine::HostInput m_input{engine::Stage::sharedInstance().getEventDispatcher()};
    std::function<void(const std::string&)> m_dropHandler;
};

}  // namespace platform
