/** @file WindowPlacement.h The window's size and full-screen state, remembered between runs.
 *
 * Kept in the settings store beside the game's settings, so --data-dir moves it with them. A value
 * that could not be a window (too small, too large, missing) reads as the default. Main thread only.
 */
#pragma once

namespace engine {
class KeyValueStore;
}

namespace platform {

/// A rectangle of the desktop in screen coordinates, from its top-left corner.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct WindowPlacement {
    static constexpr int kMinSide = 240;    ///< smaller windows cannot show a page
    static constexpr int kMaxSide = 16384;  ///< beyond what any GL surface here accepts
    static constexpr const char* kWidthKey = "desktopWindowWidth";
    static constexpr const char* kHeightKey = "desktopWindowHeight";
    static constexpr const char* kFullscreenKey = "desktopFullscreen";

    int width = 1280;  ///< window size in screen coordinates, out of full screen
    int height = 720;
    bool fullscreen = false;

    /// The remembered placement, or `fallback` for what is missing or out of range.
    static WindowPlacement load(const engine::KeyValueStore& store, const WindowPlacement& fallback);
    void save(engine::KeyValueStore& store) const;  ///< sets the values; the caller flushes

    /// Where a window of `width`×`height` goes on a display whose usable area (without panels and
    /// docks) is `usable`: centred, and shrunk to fit with its shape kept, so no part of it is
    /// ever off screen. An empty usable area leaves the size alone at the area's corner.
    static WindowRect fitInto(const WindowRect& usable, int width, int height);
};

}  // namespace platform
