/** @file WebProbe.h What a browser test can read of the running game: the page, its open panels and where
 * the things a finger would touch are, in CSS pixels of the canvas.
 *
 * Read-only: it never changes the game, so a player's page can carry it. The page's scripts call
 * moonfable_probe() (exported to JavaScript) and get one JSON object; it is rebuilt on each call.
 * Beside it, moonfable_open_link() lets the page open a link the way the game does, through the
 * bridge and its checks.
 * Main thread only.
 */
#pragma once

#include <string>

namespace platform {
class WebHost;
}

namespace app {

class WebProbe final {
public:
    /// The probe reads positions through `host`, which outlives it.
    static void install(const platform::WebHost& host);
    /// The running game as JSON (see WebProbe.cpp for the fields).
    static std::string describe();

private:
    WebProbe() = delete;
};

}  // namespace app
