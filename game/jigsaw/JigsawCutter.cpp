/** @file JigsawCutter.cpp Piece bounds, their covered pixels, and one owner for every pixel. */
#include "game/jigsaw/JigsawCutter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/jigsaw/JigsawOutline.h"
#include "game/jigsaw/PieceRaster.h"

namespace {
constexpr int kBytesPerPixel = 4;
/// Room left round a piece's curves in its image, in pixels, so no covered pixel falls outside it.
constexpr int kBoxMargin = 1;
}  // namespace

std::vector<JigsawCutter::Piece> JigsawCutter::cut(const uint8_t* pixels, int width, int height,
                                                   size_t stride, const JigsawCut& cut) {
    if (pixels == nullptr || width <= 0 || height <= 0 || cut.cols <= 0 || cut.rows <= 0 ||
        stride < static_cast<size_t>(width) * kBytesPerPixel) {
        return {};
    }
    const JigsawOutline edges(cut, width, height);
    // Two pieces flatten their shared edge each from its own side, and the two never quite agree:
    // a pixel on it may fall inside both. The piece cut first keeps it.
    std::vector<bool> owned(static_cast<size_t>(width) * height, false);
    std::vector<Piece> pieces;
    pieces.reserve(static_cast<size_t>(cut.cols) * cut.rows);
    for (int row = 0; row < edges.rows(); ++row) {
        for (int col = 0; col < edges.cols(); ++col) {
            const JigsawOutline::Chain outline = edges.pieceOutline(col, row);
            double x0, y0, x1, y1;
            PieceRaster::extents(outline, x0, y0, x1, y1);
            PieceRaster::Box box;
            box.x0 = std::max(0, static_cast<int>(std::floor(x0)) - kBoxMargin);
            box.y0 = std::max(0, static_cast<int>(std::floor(y0)) - kBoxMargin);
            box.x1 = std::min(width, static_cast<int>(std::ceil(x1)) + kBoxMargin);
            box.y1 = std::min(height, static_cast<int>(std::ceil(y1)) + kBoxMargin);
            const std::vector<uint8_t> covered = PieceRaster::cover(outline, box);

            Piece piece;
            piece.originX = box.x0;
            piece.originY = box.y0;
            piece.width = box.width();
            piece.height = box.height();
            piece.pixels.assign(static_cast<size_t>(piece.width) * piece.height * kBytesPerPixel, 0);
            for (int y = 0; y < piece.height && !covered.empty(); ++y) {
                const uint8_t* source = pixels + static_cast<size_t>(box.y0 + y) * stride;
                for (int x = 0; x < piece.width; ++x) {
                    if (covered[static_cast<size_t>(y) * piece.width + x] == 0) continue;
                    const size_t at = static_cast<size_t>(box.y0 + y) * width + (box.x0 + x);
                    if (owned[at]) continue;
                    owned[at] = true;
                    std::memcpy(&piece.pixels[(static_cast<size_t>(y) * piece.width + x) * kBytesPerPixel],
                                source + static_cast<size_t>(box.x0 + x) * kBytesPerPixel, kBytesPerPixel);
                }
            }
            pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}
