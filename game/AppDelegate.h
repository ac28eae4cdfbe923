/** @file AppDelegate.h The application as the host sees it: launch, background and foreground.
 *
 * The host creates one and calls it on the main thread. Launch keeps the first-run and version
 * bookkeeping that the pop-ups rely on and runs the first scene; the remote loads start once the
 * first frame is on screen, so the network library is not set up before the player sees the game;
 * background
 * and foreground pause and resume the loop and all sound, refresh a day-old remote configuration and
 * tell the pages. It keeps no state: everything that must last is in the settings store. Destroying
 * it shuts the audio engine down.
 */
#pragma once

#include <cstdint>

#include "engine/stage/Application.h"

class AppDelegate : public engine::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    /// false when the content folders lack what the menu needs: a page saying so is then running,
    /// and a host that can end the program should end it with a failure status.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

protected:
    /// Starts the remote configuration and then the promotion lists, without waiting for either.
    virtual void loadRemoteContent();
    /// The first thing the player sees.
    virtual void runFirstScene();

private:
    void updateVersionBookkeeping(int32_t now);
    void updateFirstRunBookkeeping(bool firstRun, int32_t now);
    void loadRemoteContentAfterTheFirstFrame();
};
