/** @file GameSession.h The game on a host: its application delegate, the page relayout on a new window
 * shape, and what ending or leaving a session keeps.
 *
 * Both programs (the desktop executable and the browser build) start the game through one session, so
 * the steps between "the host has a surface" and "the menu runs" are the same everywhere. The session
 * owns the AppDelegate; the host only calls it. Main thread only.
 */
#pragma once

#include <functional>
#include <string>

#include "app/PageRelayout.h"
#include "game/AppDelegate.h"

namespace app {

class CommandLineOptions;

class GameSession final {
public:
    /// The host's own launch step: it calls applicationDidFinishLaunching and answers whether it ran.
    using LaunchStep = std::function<bool(engine::Application&)>;

    /// What the options ask of every host before the game starts: the writable folder and the language.
    static void applyOptions(const CommandLineOptions& options);
    /// Adds a folder the content is looked for in (the generated assets).
    static void addContentFolder(const std::string& folder);

    /// Launches the game through `launch`, then makes every later page read the window's current size.
    /// False when the game did not launch.
    bool start(const LaunchStep& launch);
    /// The host's resize handler: follows a size while the window changes, relays out once it settled.
    void resized(int pixelWidth, int pixelHeight, bool settled);
    /// The game goes to the background (the painting is kept) and every setting reaches the disk.
    void suspend();
    /// The game shows again after suspend().
    void resume();
    engine::Application& application() { return m_delegate; }
    const PageRelayout& relayout() const { return m_relayout; }

private:
    AppDelegate m_delegate;
    PageRelayout m_relayout;
    bool m_suspended = false;
};

}  // namespace app
