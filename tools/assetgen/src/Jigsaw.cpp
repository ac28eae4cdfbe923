/** @file Jigsaw.cpp The shared cutter's pieces as cairo canvases. */
#include "tools/assetgen/src/Jigsaw.h"

#include <cstring>

#include "game/jigsaw/JigsawCutter.h"

namespace assetgen {

// Passes the picture's raw pixels to JigsawCutter and copies each piece it returns into a canvas
// of its own, keeping the cutter's order and each piece's origin.
std::vector<Piece> cutJigsaw(const Canvas& picture, const JigsawCut& cut) {
    cairo_surface_t* source = picture.surface();
    // Finishes any pending cairo drawing, since the cutter reads the pixel memory directly.
    cairo_surface_flush(source);
    const std::vector<JigsawCutter::Piece> cutPieces =
        JigsawCutter::cut(cairo_image_surface_get_data(source), picture.width(), picture.height(),
                          static_cast<size_t>(cairo_image_surface_get_stride(source)), cut);
    std::vector<Piece> pieces;
    pieces.reserve(cutPieces.size());
    for (const JigsawCutter::Piece& cutPiece : cutPieces) {
        Canvas image(cutPiece.width, cutPiece.height);
        cairo_surface_t* surface = image.surface();
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        // The cutter's rows are packed at four bytes a pixel, while cairo's stride may include
        // padding, so rows are copied singly: for a piece 10 pixels wide, row 3 is read from byte
        // 120.
        const size_t rowBytes = static_cast<size_t>(cutPiece.width) * 4;
        for (int y = 0; y < cutPiece.height; ++y)
            std::memcpy(data + static_cast<size_t>(y) * stride, cutPiece.pixels.data() + y * rowBytes,
                        rowBytes);
        // Tells cairo the pixels changed outside its own drawing calls; otherwise later use could
        // rely on stale cached contents.
        cairo_surface_mark_dirty(surface);
        pieces.push_back({std::move(image), cutPiece.originX, cutPiece.originY});
    }
    return pieces;
}

}  // namespace assetgen
