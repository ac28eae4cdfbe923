/** @file PhotoPixels.h What the game makes of a family picture's pixels: turned upright, fitted to
 * the game's picture size, judged as line art or not, and, for line art, made an outline.
 *
 * Pixels are RGBA8, four bytes each, top row first, straight (not premultiplied) alpha, as
 * engine::Image holds them. Plain code, no engine objects: any thread.
 */
#pragma once

#include <cstdint>
#include <vector>

class PhotoPixels final {
public:
    /// A picture: width × height pixels in `rgba`.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
    };

    /// Paper, for the line-art test: this light (luminance 0 … 255) ...
    static constexpr int kPaperLuminance = 200;
    /// ... and this grey (largest minus smallest of R, G and B).
    static constexpr int kPaperChroma = 48;
    /// A pixel more colourful than this is a photograph's or a painting's, never a drawing's line.
    static constexpr int kColourfulChroma = 64;
    /// Lighter than this (darkness, 0 … 255, over white) is the paper's grain: no line at all in
    /// the outline made of a drawing.
    static constexpr int kPaperGrain = 24;

    /// The size of `width` × `height` scaled evenly to fill `boxWidth` × `boxHeight` in one
    /// direction and fit inside it in the other (at least 1 × 1).
    static void fittedSize(int width, int height, int boxWidth, int boxHeight, int& outWidth, int& outHeight);

    /// `rgba` (width × height) turned upright by an Exif orientation (PhotoHeader's numbering;
    /// anything outside 2 … 8 leaves it as stored) and scaled to `outWidth` × `outHeight` (the
    /// upright size): averaged over each new pixel's area when it shrinks, blended between the four
    /// nearest when it grows. Transparent pixels lend no colour to their neighbours. Empty for an
    /// empty size.
    static Picture uprightAndScaled(const uint8_t* rgba, int width, int height, int orientation, int outWidth,
                                    int outHeight);

    /// `picture` scaled evenly to cover `width` × `height` and cut to it about its middle: the
    /// small picture on a menu card. Empty for an empty size.
    static Picture thumbnailOf(const Picture& picture, int width, int height);
    /// Lays a picture's transparent and translucent pixels over white paper: every pixel opaque,
    /// so each belongs to a jigsaw piece.
    static void layOverWhite(Picture& picture);
    /// Whether a picture is line art: mostly light, grey paper with dark lines, hardly any colour.
    static bool isLineArt(const Picture& picture);
    /// The outline of a line drawing: black, each pixel as opaque as it is dark over white (so a
    /// grey or soft line keeps its tone over the colouring), the paper and its grain transparent.
    static Picture outlineOf(const Picture& picture);

    PhotoPixels() = delete;
};
