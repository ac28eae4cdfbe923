/** @file PageRelayout.h Lays the game out again when the window changes size, as a turn of a phone does.
 *
 * Pages lay themselves out once, for the window they are built in. While the window is being dragged
 * the host keeps the page's own size and lets the stage scale it to fit inside the window, bars where
 * the shapes differ (covering the window instead would cut off the controls at the page's edges);
 * once the size has settled, apply() finishes the job:
 *
 * - every page is built again for the new size behind a white cover held for 1.0 s, the cover a turn
 *   of the device shows, and takes over the child's work: a puzzle's placed pieces stay placed and
 *   its loose ones keep their place on the screen, or lie around the new board after a turn
 *   (puzzlePageLayer::takeOver); a painting is written
 *   to its file and read back by the new page, with its undo, the pen and the brush in use
 *   (PaintPageLayer::takeOver); a pause panel open over the page is open again;
 * - while curtains move (or on the splash) the page keeps its layout, scaled to fit the window; the
 *   next page is built for the new size.
 *
 * install() wraps the game's page builder so every page built afterwards reads the window's
 * current size. Main thread only.
 */
#pragma once

#include "engine/base/Geometry.h"

namespace app {

class PageRelayout final {
public:
    static constexpr float kCoverSeconds = 1.0f;
    static constexpr int kCoverZOrder = 200;

    /// Takes over the page builder; call once the game has launched.
    void install();
    /// The drawable is now `pixelWidth` × `pixelHeight` while the size may still change: scale to fit.
    static void follow(int pixelWidth, int pixelHeight);
    /// The drawable settled at `pixelWidth` × `pixelHeight`: relays out the running page.
    void apply(int pixelWidth, int pixelHeight);
    /// Whether the running page keeps an older layout until the player leaves it.
    bool isLayoutPending() const { return m_pending; }

private:
    void useFrameSize();

    bool m_pending = false;
};

}  // namespace app
