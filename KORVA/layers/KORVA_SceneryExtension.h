/** @file KORVA_SceneryExtension.h Fills the screen around pages laid out for a wider window.
 *
 * On a portrait or square window the stage gives the pages a landscape band across the middle of the
 * screen (engine::Stage::setNarrowestAspect) and leaves the rest of the screen above and below it. A
 * page's backdrop, stretched over the band, is continued there by mirrored copies of itself, so the
 * sky goes on upwards and the ground downwards with no seam. The copies are children of the backdrop:
 * they move, scale and fade with it. Main thread only.
 */
#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class KORVA_SceneryExtension final {
public:
    /// Tag of every mirrored copy, children of the backdrop.
    static constexpr int kCopyTag = 7412;

    /// Mirrors `backdrop` above and below itself until the stage's visible area is covered.
    /// Does nothing when the screen shows no more than the window size, or the backdrop is
    /// already extended.
    static void extend(engine::Sprite* backdrop);
    /// Stretches `sprite` (a child already) over everything the screen shows, as a veil must be.
    static void coverScreen(engine::Sprite* sprite);
    /// The backdrop of `layer`: its backmost plain sprite covering `window` (the layer's window
    /// area); nullptr when none does.
    static engine::Sprite* findBackdrop(engine::Node* layer, const engine::Size& window);
};
