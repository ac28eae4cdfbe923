/** @file Application.h What the host calls on the application: launch, background, foreground.
 *
 * Main thread. The host creates the drawing surface (and its window on desktop) before launch,
 * so Stage::sharedInstance().hasSurface() is already true when applicationDidFinishLaunching runs.
 */
#pragma once

namespace engine {

class Application {
public:
    virtual ~Application() = default;
    /// Builds and runs the first scene. Returning false makes the host quit.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;  ///< the window was minimised / the app left the screen
    virtual void applicationWillEnterForeground() = 0;  ///< it is about to show again
};

}  // namespace engine
