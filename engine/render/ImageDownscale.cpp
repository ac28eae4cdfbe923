/** @file ImageDownscale.cpp Area averaging, one axis at a time. */
#include "engine/render/ImageDownscale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/Image.h"

namespace engine {
namespace {

/// One destination pixel along an axis: the source pixels it covers and how much of each.
struct Span {
    int first = 0;
    std::vector<float> weights;  ///< sums to 1
};

std::vector<Span> spansFor(int sourceLength, int destinationLength) {
    std::vector<Span> spans(static_cast<size_t>(destinationLength));
    const double step = static_cast<double>(sourceLength) / destinationLength;
    for (int i = 0; i < destinationLength; ++i) {
        const double begin = i * step;
        const double end = std::min(static_cast<double>(sourceLength), (i + 1) * step);
        Span& span = spans[static_cast<size_t>(i)];
        span.first = static_cast<int>(std::floor(begin));
        for (int s = span.first; s < end; ++s) {
            const double covered = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
            span.weights.push_back(static_cast<float>(covered / (end - begin)));
        }
    }
    return spans;
}

/// Row `y` of `image` averaged along x into `out` (4 premultiplied floats a pixel), so averaging
/// never drags colour out of transparent pixels.
void averageRow(const Image& image, int y, const std::vector<Span>& spans, std::vector<float>& out) {
    const uint8_t* row = image.getData() + static_cast<size_t>(y) * image.getWidth() * 4;
    for (size_t x = 0; x < spans.size(); ++x) {
        const Span& span = spans[x];
        float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (size_t k = 0; k < span.weights.size(); ++k) {
            const uint8_t* p = row + static_cast<size_t>(span.first + static_cast<int>(k)) * 4;
            const float alphaWeight = span.weights[k] * (p[3] / 255.0f);
            sum[0] += p[0] * alphaWeight;
            sum[1] += p[1] * alphaWeight;
            sum[2] += p[2] * alphaWeight;
            sum[3] += p[3] * span.weights[k];
        }
        for (int c = 0; c < 4; ++c) out[x * 4 + c] = sum[c];
    }
}

uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

bool downscaleImage(const Image& source, int width, int height, Image& out) {
    const int sourceW = source.getWidth();
    const int sourceH = source.getHeight();
    if (width <= 0 || height <= 0 || width > sourceW || height > sourceH ||
        (width == sourceW && height == sourceH))
        return false;
    if (!out.initWithRawData(nullptr, width, height, source.hasAlpha())) return false;
    const std::vector<Span> alongX = spansFor(sourceW, width);
    const std::vector<Span> alongY = spansFor(sourceH, height);
    // One output row at a time from the source rows it covers: no copy of the whole picture.
    std::vector<float> row(static_cast<size_t>(width) * 4);
    std::vector<float> sum(row.size());
    uint8_t* pixels = out.getMutableData();
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const Span& span = alongY[static_cast<size_t>(y)];
        for (size_t k = 0; k < span.weights.size(); ++k) {
            averageRow(source, span.first + static_cast<int>(k), alongX, row);
            for (size_t i = 0; i < row.size(); ++i) sum[i] += row[i] * span.weights[k];
        }
        uint8_t* outRow = pixels + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const float* p = &sum[static_cast<size_t>(x) * 4];
            const float unmultiply = p[3] > 0.0f ? 255.0f / p[3] : 0.0f;
            for (int c = 0; c < 3; ++c) outRow[x * 4 + c] = toByte(p[c] * unmultiply);
            outRow[x * 4 + 3] = toByte(p[3]);
        }
    }
    return true;
}

}  // namespace engine
