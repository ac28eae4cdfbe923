/** @file PictureLoadMark.h The mark on a menu tile whose content is still on its way.
 *
 * The tile dimmed and a ring of dots in its middle that light up, one by one, as the download goes;
 * while it waits the ring turns slowly, so a slow link still looks alive. When the download failed the
 * tile turns red and the ring stops, red too: the tile cannot open now, and a tap asks again. No
 * words: the players cannot all read. A child of the tile, laid out from the tile's own content size,
 * so it follows the tile wherever and however large the page draws it; it tints the tile while it is
 * there (removeFrom gives the tile its colour back). Main thread only.
 */
#pragma once

#include <vector>

#include "engine/platform/ContentPacks.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

class PictureLoadMark final : public engine::Node {
public:
    static constexpr int kTag = 4121;  ///< its tag on the tile
    static constexpr int kDots = 12;

    /// The mark on `tile`, added (drawn over the tile's own children) when it has none; nullptr only
    /// when it cannot be built.
    static PictureLoadMark* on(engine::Node* tile);
    static void removeFrom(engine::Node* tile);  ///< no mark afterwards; nothing when it had none

    /// Shows how far the content has come, or that it failed.
    void show(const engine::ContentPacks::Status& status);
    float getProgress() const { return m_progress; }
    bool isFailed() const { return m_failed; }
    int getLitDots() const;  ///< how many of the ring's dots are lit now

private:
    PictureLoadMark() = default;
    bool initFor(const engine::Size& tile);

    engine::Node* m_ring = nullptr;  // children: retained by the hierarchy
    std::vector<engine::Sprite*> m_dots;
    float m_progress = 0.0f;
    bool m_failed = false;
};
