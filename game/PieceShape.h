/** @file PieceShape.h The shape of one puzzle piece, read once from its image: a coarse mask of
 * where it is opaque, for the scatter, and the halo drawn behind it while it lies loose.
 *
 * The halo is a light outline round the piece's edge over a soft shadow below and to the right,
 * so a piece of plain sky or grass still stands out from the shaded picture beneath. It is made
 * at half the piece's resolution (it is soft anyway) into a texture of its own. A plain object
 * that the puzzle page keeps beside each piece. Main thread only (it makes a texture).
 */
#pragma once

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

class PieceShape final {
public:
    static constexpr int kHaloTag = 5120;   ///< the halo sprite among the piece's children
    static constexpr int kHaloZOrder = -2;  ///< behind the piece and behind its drag shadow
    static constexpr int kMaskCell = 6;     ///< mask cell side, in piece-image pixels

    /// Reads the opaque cells of `image` (the piece's own picture, top row first).
    explicit PieceShape(const engine::Image& image);

    /// The halo as a sprite to add to the piece at kHaloZOrder: its size and place are in the
    /// piece's own coordinates. nullptr when the texture cannot be made.
    engine::Sprite* makeHalo() const;

    /// Whether the cell under `local` (the piece's own coordinates, origin bottom-left, y up) is opaque.
    bool isOpaqueAt(const engine::Vec2& local) const;
    /// The centres of the opaque cells in the piece's own coordinates: a piece's area, sampled.
    const std::vector<engine::Vec2>& getSamples() const { return m_samples; }

private:
    std::vector<float> m_haloAlpha;  // low-resolution alpha with a margin, top row first
    int m_width = 0, m_height = 0;   // of the piece image
    int m_cellsX = 0, m_cellsY = 0;
    std::vector<bool> m_cells;  // bottom row first, like the coordinates it answers
    std::vector<engine::Vec2> m_samples;
};
