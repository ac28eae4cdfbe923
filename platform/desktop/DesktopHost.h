/** @file DesktopHost.h The desktop host: an SDL2 window with a GLES 2 context through EGL, or headless.
 *
 * Owns the window and the context; drives engine::Stage at the frame interval and feeds it input:
 * the left mouse button is one finger (id 0), Escape is the back key, minimise/restore are
 * background/foreground for the Application. Headless (asked for, or no DISPLAY and no
 * WAYLAND_DISPLAY) it uses SDL's offscreen driver, which still renders for real. Main thread only.
 */
#pragma once

#include <string>

#include "engine/base/Geometry.h"

union SDL_Event;
struct SDL_Window;

namespace engine {
class Application;
}

namespace platform {

struct HostConfig {
    int width = 1280;   ///< window size in screen coordinates
    int height = 720;
    bool headless = false;
    std::string title = "cpp-test-3.15";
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
    /// Launches `app` and returns at once: frames then come from stepFixedFrame (a demo). False when it did not launch.
    bool launch(engine::Application& app);
    /// Handles events, then draws and shows one frame of exactly one animation interval; in a window
    /// it waits out the rest of the interval. False once quit was asked for (nothing drawn).
    bool stepFixedFrame();

    bool pumpEvents();                     ///< handles pending events; false once quit was asked for
    void handleEvent(const SDL_Event& event);
    void swapBuffers();
    /// A window position (mouse coordinates, from the top-left) in stage points, y up.
    engine::Vec2 windowToPoint(int x, int y) const;
    void setApplication(engine::Application* app) { m_app = app; }
    static std::string executableFolder();  ///< ends with "/"; "" when unknown
    /// Draws the scene as it is now and writes it to `path` as PNG; false when that fails (logged).
    bool saveScreenshot(const std::string& path);

private:
    bool createWindow(const HostConfig& config);
    void handleWindowEvent(const SDL_Event& event);
    void handleMouse(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void updateFrameSize();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    engine::Application* m_app = nullptr;
    bool m_headless = false;
    bool m_sdlStarted = false;
    bool m_quit = false;
    bool m_minimised = false;
    bool m_mouseDown = false;
};

}  // namespace platform
