/** @file RuntimeJigsaw.h A picture made on the device (a family's photograph, a child's painting)
 * cut into a jigsaw when its puzzle opens, with the shapes, tabs and hard edges of the built-in cuts.
 *
 * The whole picture and each piece go into the texture cache under names of their own (prefix +
 * "base", prefix + "piece" + k), so the puzzle page builds its sprites from names as it does for the
 * built-in files; the page drops them from the cache when it goes (textureNames()). Each piece's
 * decoded pixels stay here too, for the piece's shape and halo. Main thread only (textures).
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "game/content/KORVA_PuzzleSizes.h"

class RuntimeJigsaw final {
public:
    struct Piece {
        std::string texture;                   ///< its name in the texture cache
        engine::Vec2 origin;                   ///< its image's top-left corner in the picture, y down
        engine::RefPtr<engine::Image> pixels;  ///< its own picture, top row first
    };

    /// Cuts `picture` (RGBA, opaque where it is to be played) for `size` with the tabs of
    /// `seed`, and uploads the picture and the pieces under names starting with `prefix`. nullptr
    /// when the picture is empty or a texture cannot be made (logged; nothing stays in the cache).
    static std::unique_ptr<RuntimeJigsaw> cut(const engine::Image& picture, KORVA_PuzzleSize size,
                                              unsigned seed, const std::string& prefix);

    const std::string& getBaseTexture() const { return m_baseTexture; }
    const std::vector<Piece>& getPieces() const { return m_pieces; }
    std::vector<engine::Vec2> getOrigins() const;
    /// Every name it put into the texture cache.
    std::vector<std::string> textureNames() const;

private:
    RuntimeJigsaw() = default;

    std::string m_baseTexture;
    std::vector<Piece> m_pieces;
};
