/** @file LineArtDrawing.h Line drawings as a colouring page from outside would have them: white
 * paper, grey anti-aliased strokes, walls with small gaps. For the fill's tests and its bench.
 *
 * Plain data; any thread. The drawing knows its shapes, so a test can tell a leak (one region over
 * two shapes) and a halo (a pale pixel of a shape left out of its region) from the truth.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace moonfable::test {

class LineArtDrawing {
public:
    struct Shape {
        float x0, y0, x1, y1;  ///< the box its walls stand on, pixels, y down
    };

    /// A `cols` x `rows` grid of boxes on white, walls `lineWidth` wide in grey `ink`; the wall
    /// between box k and the box to its right (and below) leaves a gap of gaps[k % gaps.size()] px.
    LineArtDrawing(int width, int height, int cols, int rows, float lineWidth, uint8_t ink,
                   const std::vector<int>& gaps);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& rgba() const { return m_rgba; }  ///< opaque, top row first
    const std::vector<Shape>& shapes() const { return m_shapes; }
    /// The shape whose inside holds pixel (x, y) beyond the walls' soft edges; -1 for none.
    int shapeAt(int x, int y) const;
    /// Whether (x, y) lies inside shape `s` and is lighter than a line's core: a pixel that should
    /// take the shape's colour.
    bool isPaleInside(int s, int x, int y, int coreDarkness) const;
    /// The centre of shape `s`, in pixels.
    void centreOf(int s, int& x, int& y) const;

private:
    void stroke(float ax, float ay, float bx, float by);

    int m_width, m_height;
    float m_half;
    uint8_t m_ink;
    std::vector<uint8_t> m_rgba;
    std::vector<float> m_coverage;  ///< of the ink, per pixel
    std::vector<Shape> m_shapes;
};

}  // namespace moonfable::test
