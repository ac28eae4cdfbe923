/** @file PhotoPixels.cpp Scaling as two passes along rows and columns, with alpha-weighted colour. */
#include "game/family/PhotoPixels.h"

#include <algorithm>
#include <cmath>

#include "KORVA/paint/KORVA_LineArtRegions.h"

namespace {

constexpr size_t kChannels = 4;
/// Luminance weights of R, G and B, out of 256 (as the line-art fill reads a line).
constexpr int kRedWeight = 77, kGreenWeight = 150, kBlueWeight = 29;

// What a line drawing is made of, as shares of its pixels
constexpr double kLeastPaper = 0.55;
constexpr double kLeastInk = 0.003;  ///< less is a blank page
constexpr double kMostInk = 0.35;    ///< more is a dark picture, not lines on paper
constexpr double kMostColourful = 0.03;
constexpr double kMostMidTones = 0.30;  ///< soft line edges, shading: more is a photograph

int luminanceOf(const uint8_t* p) {
    return (kRedWeight * p[0] + kGreenWeight * p[1] + kBlueWeight * p[2]) >> 8;
}
int chromaOf(const uint8_t* p) {
    return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
}
/// Darkness over white paper, 0 … 255: a transparent pixel is paper.
int darknessOf(const uint8_t* p) {
    return (255 - luminanceOf(p)) * p[3] / 255;
}

/// How each output pixel of one line is made from the input line: `count` input pixels from
/// `first`, with their weights (out of the sum of weights).
struct Tap {
    int first = 0;
    int count = 0;
    float weights[2] = {0.0f, 0.0f};  ///< only for a growing line: the two neighbours blended
};

std::vector<Tap> tapsFor(int inCount, int outCount) {
    std::vector<Tap> taps(static_cast<size_t>(outCount));
    const double ratio = static_cast<double>(inCount) / outCount;
    for (int o = 0; o < outCount; ++o) {
        Tap& tap = taps[static_cast<size_t>(o)];
        if (inCount >= outCount) {  // the input pixels whose centres fall in the output pixel
            const int from = static_cast<int>(std::floor(o * ratio));
            const int to = std::max(from + 1, static_cast<int>(std::floor((o + 1) * ratio)));
            tap.first = std::min(from, inCount - 1);
            tap.count = std::min(to, inCount) - tap.first;
        } else {  // the two input pixels either side of the output pixel's centre
            const double at = std::clamp((o + 0.5) * ratio - 0.5, 0.0, static_cast<double>(inCount - 1));
            tap.first = std::min(static_cast<int>(at), inCount - 2 < 0 ? 0 : inCount - 2);
            const float t = static_cast<float>(at - tap.first);
            tap.count = inCount > 1 ? 2 : 1;
            tap.weights[0] = 1.0f - t;
            tap.weights[1] = t;
        }
    }
    return taps;
}

/// One output pixel from `tap` of the input line whose pixels lie `step` bytes apart. Colour is
/// weighted by alpha, so a transparent pixel lends none of its (meaningless) colour.
void resamplePixel(const uint8_t* in, size_t step, const Tap& tap, bool growing, uint8_t* out) {
    float sums[kChannels] = {0.0f, 0.0f, 0.0f, 0.0f};
    float weightSum = 0.0f;
    for (int k = 0; k < tap.count; ++k) {
        const uint8_t* p = in + static_cast<size_t>(tap.first + k) * step;
        const float weight = growing ? tap.weights[k] : 1.0f;
        const float alphaWeight = weight * p[3];
        for (size_t c = 0; c < 3; ++c) sums[c] += alphaWeight * p[c];
        sums[3] += alphaWeight;
        weightSum += weight;
    }
    if (sums[3] <= 0.0f || weightSum <= 0.0f) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    for (size_t c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::lround(sums[c] / sums[3]));
    out[3] = static_cast<uint8_t>(std::lround(sums[3] / weightSum));
}

/// `rgba` (width × height) scaled along its rows (`alongRows`) or its columns to `outCount`.
PhotoPixels::Picture scaleAxis(const uint8_t* rgba, int width, int height, int outCount, bool alongRows) {
    PhotoPixels::Picture out;
    out.width = alongRows ? outCount : width;
    out.height = alongRows ? height : outCount;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * kChannels);
    const int inCount = alongRows ? width : height;
    const bool growing = outCount > inCount;
    const std::vector<Tap> taps = tapsFor(inCount, outCount);
    const int lines = alongRows ? height : width;
    const size_t inRow = static_cast<size_t>(width) * kChannels;
    const size_t outRow = static_cast<size_t>(out.width) * kChannels;
    for (int line = 0; line < lines; ++line) {
        const uint8_t* source = rgba + (alongRows ? line * inRow : line * kChannels);
        uint8_t* target = out.rgba.data() + (alongRows ? line * outRow : line * kChannels);
        const size_t inStep = alongRows ? kChannels : inRow;
        const size_t outStep = alongRows ? kChannels : outRow;
        for (int o = 0; o < outCount; ++o)
            resamplePixel(source, inStep, taps[static_cast<size_t>(o)], growing, target + o * outStep);
    }
    return out;
}

/// The stored pixel that lands on upright pixel (x, y), for a stored picture of w × h.
void storedPixelOf(int orientation, int x, int y, int w, int h, int& sx, int& sy) {
    switch (orientation) {
        case 2:
            sx = w - 1 - x, sy = y;
            return;
        case 3:
            sx = w - 1 - x, sy = h - 1 - y;
            return;
        case 4:
            sx = x, sy = h - 1 - y;
            return;
        case 5:
            sx = y, sy = x;
            return;
        case 6:
            sx = y, sy = h - 1 - x;
            return;
        case 7:
            sx = w - 1 - y, sy = h - 1 - x;
            return;
        case 8:
            sx = w - 1 - y, sy = x;
            return;
        default:
            sx = x, sy = y;
            return;
    }
}

PhotoPixels::Picture turned(const PhotoPixels::Picture& stored, int orientation) {
    const bool sideways = orientation >= 5 && orientation <= 8;
    if (orientation < 2 || orientation > 8) return stored;
    PhotoPixels::Picture upright;
    upright.width = sideways ? stored.height : stored.width;
    upright.height = sideways ? stored.width : stored.height;
    upright.rgba.resize(stored.rgba.size());
    for (int y = 0; y < upright.height; ++y) {
        for (int x = 0; x < upright.width; ++x) {
            int sx = 0, sy = 0;
            storedPixelOf(orientation, x, y, stored.width, stored.height, sx, sy);
            const uint8_t* from = &stored.rgba[(static_cast<size_t>(sy) * stored.width + sx) * kChannels];
            std::copy(from, from + kChannels,
                      &upright.rgba[(static_cast<size_t>(y) * upright.width + x) * kChannels]);
        }
    }
    return upright;
}

}  // namespace

void PhotoPixels::fittedSize(int width, int height, int boxWidth, int boxHeight, int& outWidth,
                             int& outHeight) {
    outWidth = outHeight = 0;
    if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return;
    const double scale =
        std::min(static_cast<double>(boxWidth) / width, static_cast<double>(boxHeight) / height);
    outWidth = std::clamp(static_cast<int>(std::lround(width * scale)), 1, boxWidth);
    outHeight = std::clamp(static_cast<int>(std::lround(height * scale)), 1, boxHeight);
}

PhotoPixels::Picture PhotoPixels::uprightAndScaled(const uint8_t* rgba, int width, int height,
                                                   int orientation, int outWidth, int outHeight) {
    if (rgba == nullptr || width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) return {};
    const bool sideways = orientation >= 5 && orientation <= 8;
    // Scaled as stored first (the turn commutes with scaling), so only the small picture is turned.
    const int storedWidth = sideways ? outHeight : outWidth;
    const int storedHeight = sideways ? outWidth : outHeight;
    // Along the rows first, straight from the decoded pixels: a large photograph is never copied
    // whole, and the second pass works on the narrower picture.
    Picture stored = scaleAxis(rgba, width, height, storedWidth, true);
    if (storedHeight != height)
        stored = scaleAxis(stored.rgba.data(), stored.width, stored.height, storedHeight, false);
    return turned(stored, orientation);
}

PhotoPixels::Picture PhotoPixels::thumbnailOf(const Picture& picture, int width, int height) {
    if (picture.width <= 0 || picture.height <= 0 || width <= 0 || height <= 0) return {};
    const double scale =
        std::max(static_cast<double>(width) / picture.width, static_cast<double>(height) / picture.height);
    const int coverWidth = std::max(width, static_cast<int>(std::ceil(picture.width * scale)));
    const int coverHeight = std::max(height, static_cast<int>(std::ceil(picture.height * scale)));
    const Picture cover =
        uprightAndScaled(picture.rgba.data(), picture.width, picture.height, 1, coverWidth, coverHeight);
    Picture thumbnail;
    thumbnail.width = width;
    thumbnail.height = height;
    thumbnail.rgba.resize(static_cast<size_t>(width) * height * kChannels);
    const int left = (coverWidth - width) / 2, top = (coverHeight - height) / 2;
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = &cover.rgba[(static_cast<size_t>(top + y) * coverWidth + left) * kChannels];
        std::copy(from, from + static_cast<size_t>(width) * kChannels,
                  &thumbnail.rgba[static_cast<size_t>(y) * width * kChannels]);
    }
    return thumbnail;
}

void PhotoPixels::layOverWhite(Picture& picture) {
    for (size_t i = 0; i + kChannels <= picture.rgba.size(); i += kChannels) {
        uint8_t* p = &picture.rgba[i];
        const int alpha = p[3];
        for (size_t c = 0; c < 3; ++c)
            p[c] = static_cast<uint8_t>((p[c] * alpha + 255 * (255 - alpha) + 127) / 255);
        p[3] = 255;
    }
}

bool PhotoPixels::isLineArt(const Picture& picture) {
    const size_t count = static_cast<size_t>(picture.width) * picture.height;
    if (count == 0 || picture.rgba.size() < count * kChannels) return false;
    size_t paper = 0, ink = 0, colourful = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &picture.rgba[i * kChannels];
        const int chroma = chromaOf(p);
        if (p[3] == 0 || (luminanceOf(p) >= kPaperLuminance && chroma <= kPaperChroma))
            ++paper;
        else if (chroma > kColourfulChroma)
            ++colourful;
        else if (darknessOf(p) >= KORVA_LineArtRegions::kLineDarkness)
            ++ink;
    }
    const double n = static_cast<double>(count);
    const double midTones = (n - paper - ink - colourful) / n;
    return paper / n >= kLeastPaper && ink / n >= kLeastInk && ink / n <= kMostInk &&
           colourful / n <= kMostColourful && midTones <= kMostMidTones;
}

PhotoPixels::Picture PhotoPixels::outlineOf(const Picture& picture) {
    Picture outline;
    const size_t count = static_cast<size_t>(picture.width) * picture.height;
    if (count == 0 || picture.rgba.size() < count * kChannels) return outline;
    outline.width = picture.width;
    outline.height = picture.height;
    outline.rgba.assign(count * kChannels, 0);
    for (size_t i = 0; i < count; ++i) {
        const int darkness = darknessOf(&picture.rgba[i * kChannels]);
        // Black as opaque as the line is dark: the line-art fill then reads the same darkness.
        outline.rgba[i * kChannels + 3] = static_cast<uint8_t>(darkness >= kPaperGrain ? darkness : 0);
    }
    return outline;
}
