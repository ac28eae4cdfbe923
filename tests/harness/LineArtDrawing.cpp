/** @file LineArtDrawing.cpp Strokes with coverage from each pixel's distance to the segment. */
#include "tests/harness/LineArtDrawing.h"

#include <algorithm>
#include <cmath>

namespace moonfable::test {

// Rasterises a grid of boxes into a map of ink coverage, then blends that map once into grey RGBA
// pixels. The constructor does all the drawing: it lays the boxes out row by row, so box k sits at
// row k / cols and column k % cols, calls stroke() for the frame and the inner walls, and converts
// coverage to colour last. The queries afterwards only read the boxes, the coverage and the
// pixels. `cols`, `rows` and the length of `gaps` must all be above zero, because each is used as
// a divisor.
LineArtDrawing::LineArtDrawing(int width, int height, int cols, int rows, float lineWidth, uint8_t ink,
                               const std::vector<int>& gaps)
    : m_width(width),
      m_height(height),
      m_half(lineWidth / 2.0f),
      m_ink(ink),
      m_rgba(static_cast<size_t>(width) * height * 4, 255),
      m_coverage(static_cast<size_t>(width) * height, 0.0f) {
    const float margin = 12.0f;
    const float cw = (width - 2 * margin) / cols, ch = (height - 2 * margin) / rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            m_shapes.push_back(
                {margin + c * cw, margin + r * ch, margin + (c + 1) * cw, margin + (r + 1) * ch});
    }
    // The outer frame is whole; every inner wall has its gap in the middle of its length.
    stroke(margin, margin, width - margin, margin);
    stroke(margin, height - margin, width - margin, height - margin);
    stroke(margin, margin, margin, height - margin);
    stroke(width - margin, margin, width - margin, height - margin);
    int k = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c, ++k) {
            // Both walls of a box share one gap. With gaps {0, 4, 8}, box 4 takes gaps[4 % 3],
            // which is 4 pixels.
            const float gap = static_cast<float>(gaps[static_cast<size_t>(k) % gaps.size()]);
            const Shape& s = m_shapes[static_cast<size_t>(k)];
            if (c + 1 < cols) {  // the wall on the right, broken in the middle
                const float mid = (s.y0 + s.y1) / 2;
                stroke(s.x1, s.y0, s.x1, mid - gap / 2);
                stroke(s.x1, mid + gap / 2, s.x1, s.y1);
            }
            if (r + 1 < rows) {  // the wall below
                const float mid = (s.x0 + s.x1) / 2;
                stroke(s.x0, s.y1, mid - gap / 2, s.y1);
                stroke(mid + gap / 2, s.y1, s.x1, s.y1);
            }
        }
    }
    // Blending waits until every stroke is in, so overlaps are settled in coverage and not in
    // colour. Ink 100 at coverage 0.5 gives 127.5 + 50 = 177.5, rounded to 178. The fourth byte
    // keeps the 255 it was filled with.
    for (size_t i = 0; i < m_coverage.size(); ++i) {
        const float a = m_coverage[i];
        for (int ch3 = 0; ch3 < 3; ++ch3)
            m_rgba[i * 4 + ch3] = static_cast<uint8_t>(std::lround(255.0f * (1 - a) + m_ink * a));
    }
}

void LineArtDrawing::stroke(float ax, float ay, float bx, float by) {
    // Butt ends: a gap between two strokes is exactly as wide as asked.
    const float dx = bx - ax, dy = by - ay;
    const float length = std::hypot(dx, dy);
    // The box reaches two pixels past the half width to take in the soft edge, and is clipped so
    // that the loops stay inside the picture.
    const int x0 = std::max(0, static_cast<int>(std::min(ax, bx) - m_half - 2));
    const int x1 = std::min(m_width - 1, static_cast<int>(std::max(ax, bx) + m_half + 2));
    const int y0 = std::max(0, static_cast<int>(std::min(ay, by) - m_half - 2));
    const int y1 = std::min(m_height - 1, static_cast<int>(std::max(ay, by) + m_half + 2));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f - ax, py = y + 0.5f - ay;
            // The dot product gives the pixel centre's distance along the segment, the cross
            // product its distance from the line. A segment of no length has no direction, so it
            // falls back to the distance from its one point.
            const float along = length > 0 ? (px * dx + py * dy) / length : 0;
            const float across = length > 0 ? std::fabs(px * dy - py * dx) / length : std::hypot(px, py);
            const float inAlong = std::clamp(std::min(along, length - along) + 0.5f, 0.0f, 1.0f);
            // Coverage falls from 1 to 0 over one pixel centred on the edge: with a half width of
            // 1.5, a distance of 1 gives 1, 1.5 gives 0.5 and 2 gives 0.
            const float inAcross = std::clamp(m_half + 0.5f - across, 0.0f, 1.0f);
            float& c = m_coverage[static_cast<size_t>(y) * m_width + x];
            // Taking the larger value, not the sum, keeps corners and crossings from growing
            // darker than a single stroke.
            c = std::max(c, inAlong * inAcross);
        }
    }
}

int LineArtDrawing::shapeAt(int x, int y) const {
    const float px = x + 0.5f, py = y + 0.5f;
    const float clear = m_half + 1.0f;
    for (size_t s = 0; s < m_shapes.size(); ++s) {
        const Shape& b = m_shapes[s];
        if (px > b.x0 + clear && px < b.x1 - clear && py > b.y0 + clear && py < b.y1 - clear)
            return static_cast<int>(s);
    }
    return -1;
}

bool LineArtDrawing::isPaleInside(int s, int x, int y, int coreDarkness) const {
    const Shape& b = m_shapes[static_cast<size_t>(s)];
    const float px = x + 0.5f, py = y + 0.5f;
    if (px <= b.x0 || px >= b.x1 || py <= b.y0 || py >= b.y1) return false;
    const size_t i = static_cast<size_t>(y) * m_width + x;
    const int darkness = 255 - m_rgba[i * 4];
    // The coverage test matters for pale ink: with ink 200 a full core has a darkness of only 55,
    // which a `coreDarkness` of 100 would let through.
    return darkness < coreDarkness && m_coverage[i] < 1.0f;
}

void LineArtDrawing::centreOf(int s, int& x, int& y) const {
    const Shape& b = m_shapes[static_cast<size_t>(s)];
    x = static_cast<int>((b.x0 + b.x1) / 2);
    y = static_cast<int>((b.y0 + b.y1) / 2);
}

}  // namespace moonfable::test
