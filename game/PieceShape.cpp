/** @file PieceShape.cpp */
#include "game/PieceShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr int kHaloScale = 2;           ///< piece pixels per halo pixel
constexpr float kOutlineRadius = 3.0f;  ///< halo pixels: about 3 points on a tablet's puzzle
constexpr int kShadowBlur = 3;          ///< box radius of each of the two blur passes, halo pixels
constexpr int kShadowOffset = 3;        ///< down and to the right, halo pixels
constexpr int kMargin = 14;             ///< room round the piece for the outline, blur and offset
constexpr float kOutlineAlpha = 0.9f;
constexpr float kShadowAlpha = 0.7f;
/// Warm moonlight white: light against the night picture without glaring.
constexpr float kOutline[3] = {255.0f, 246.0f, 214.0f};
constexpr float kShadow[3] = {12.0f, 8.0f, 32.0f};
constexpr uint8_t kOpaqueCellAlpha = 128;  ///< a cell counts as the piece when its centre is this opaque

/// One pass of a box blur along rows (`step` 1) or columns (`step` width).
std::vector<float> boxBlur(const std::vector<float>& in, int width, int height, bool alongRows) {
    std::vector<float> out(in.size(), 0.0f);
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    const float norm = 1.0f / static_cast<float>(2 * kShadowBlur + 1);
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> size_t {
            return alongRows ? static_cast<size_t>(line) * width + i : static_cast<size_t>(i) * width + line;
        };
        float sum = 0.0f;
        for (int i = -kShadowBlur; i <= kShadowBlur; ++i) {
            if (i >= 0 && i < length) sum += in[at(i)];
        }
        for (int i = 0; i < length; ++i) {
            out[at(i)] = sum * norm;
            const int leaving = i - kShadowBlur, entering = i + kShadowBlur + 1;
            if (leaving >= 0) sum -= in[at(leaving)];
            if (entering < length) sum += in[at(entering)];
        }
    }
    return out;
}
}  // namespace

PieceShape::PieceShape(const engine::Image& image) : m_width(image.getWidth()), m_height(image.getHeight()) {
    const uint8_t* px = image.getData();
    auto alphaAt = [&](int x, int y) { return px[(static_cast<size_t>(y) * m_width + x) * 4 + 3]; };

    m_cellsX = (m_width + kMaskCell - 1) / kMaskCell;
    m_cellsY = (m_height + kMaskCell - 1) / kMaskCell;
    m_cells.assign(static_cast<size_t>(m_cellsX) * m_cellsY, false);
    for (int cy = 0; cy < m_cellsY; ++cy) {
        for (int cx = 0; cx < m_cellsX; ++cx) {
            const int x = std::min(m_width - 1, cx * kMaskCell + kMaskCell / 2);
            const int yUp = std::min(m_height - 1, cy * kMaskCell + kMaskCell / 2);
            if (alphaAt(x, m_height - 1 - yUp) < kOpaqueCellAlpha) continue;
            m_cells[static_cast<size_t>(cy) * m_cellsX + cx] = true;
            m_samples.emplace_back(static_cast<float>(x) + 0.5f, static_cast<float>(yUp) + 0.5f);
        }
    }

    // Coverage of each halo pixel by the piece, with the margin all round.
    const int coreW = (m_width + kHaloScale - 1) / kHaloScale,
              coreH = (m_height + kHaloScale - 1) / kHaloScale;
    const int w = coreW + 2 * kMargin, h = coreH + 2 * kMargin;
    m_haloAlpha.assign(static_cast<size_t>(w) * h, 0.0f);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const size_t i = static_cast<size_t>(y / kHaloScale + kMargin) * w + (x / kHaloScale + kMargin);
            m_haloAlpha[i] += alphaAt(x, y) / (255.0f * kHaloScale * kHaloScale);
        }
    }
}

bool PieceShape::isOpaqueAt(const engine::Vec2& local) const {
    const int cx = static_cast<int>(std::floor(local.x / kMaskCell));
    const int cy = static_cast<int>(std::floor(local.y / kMaskCell));
    if (cx < 0 || cy < 0 || cx >= m_cellsX || cy >= m_cellsY) return false;
    return m_cells[static_cast<size_t>(cy) * m_cellsX + cx];
}

engine::Sprite* PieceShape::makeHalo() const {
    const int coreW = (m_width + kHaloScale - 1) / kHaloScale,
              coreH = (m_height + kHaloScale - 1) / kHaloScale;
    const int w = coreW + 2 * kMargin, h = coreH + 2 * kMargin;
    if (m_haloAlpha.size() != static_cast<size_t>(w) * h || coreW == 0 || coreH == 0) return nullptr;

    // The outline: the piece grown by a disc, its rim anti-aliased by the distance.
    const int reach = static_cast<int>(std::ceil(kOutlineRadius));
    std::vector<float> outline(m_haloAlpha.size(), 0.0f);
    for (int y = reach; y < h - reach; ++y) {
        for (int x = reach; x < w - reach; ++x) {
            float best = 0.0f;
            for (int dy = -reach; dy <= reach && best < 1.0f; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const float weight = std::clamp(
                        kOutlineRadius + 0.5f - std::hypot(static_cast<float>(dx), static_cast<float>(dy)),
                        0.0f, 1.0f);
                    if (weight <= 0.0f) continue;
                    best = std::max(best, weight * m_haloAlpha[static_cast<size_t>(y + dy) * w + (x + dx)]);
                }
            }
            outline[static_cast<size_t>(y) * w + x] = std::min(best, 1.0f);
        }
    }
    // The shadow: the piece moved down and right, blurred twice each way (close to a Gaussian).
    std::vector<float> shadow(m_haloAlpha.size(), 0.0f);
    for (int y = 0; y + kShadowOffset < h; ++y) {
        for (int x = 0; x + kShadowOffset < w; ++x) {
            shadow[static_cast<size_t>(y + kShadowOffset) * w + (x + kShadowOffset)] =
                m_haloAlpha[static_cast<size_t>(y) * w + x];
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        shadow = boxBlur(shadow, w, h, true);
        shadow = boxBlur(shadow, w, h, false);
    }

    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
    for (size_t i = 0; i < outline.size(); ++i) {
        const float o = outline[i] * kOutlineAlpha;
        const float s = std::min(shadow[i], 1.0f) * kShadowAlpha * (1.0f - o);
        for (int c = 0; c < 3; ++c)
            rgba[i * 4 + c] = static_cast<uint8_t>(std::lround(kOutline[c] * o + kShadow[c] * s));
        rgba[i * 4 + 3] = static_cast<uint8_t>(std::lround(255.0f * (o + s)));
    }
    engine::Texture2D* texture = engine::Texture2D::createWithData(rgba.data(), w, h, true);
    if (texture == nullptr) return nullptr;
    engine::Sprite* halo = engine::Sprite::createWithTexture(texture);
    if (halo == nullptr) return nullptr;
    halo->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    halo->setScale(static_cast<float>(kHaloScale));
    // The halo's top-left pixel row lies kMargin halo pixels above and left of the piece's own.
    halo->setPosition(static_cast<float>(-kMargin * kHaloScale),
                      static_cast<float>(m_height - (coreH + kMargin) * kHaloScale));
    return halo;
}
