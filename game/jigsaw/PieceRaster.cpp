/** @file PieceRaster.cpp Fixed-point flattening and a non-antialiased scan conversion of one outline. */
#include "game/jigsaw/PieceRaster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

using Chain = JigsawOutline::Chain;

constexpr int kFracBits = 8;
constexpr int32_t kOne = 1 << kFracBits;
constexpr int32_t kFracMask = kOne - 1;
/// Rows are sampled this far below their top edge, in fixed units: just above their middle.
constexpr int32_t kRowSample = kFracMask / 2;
/// Curves are flattened until no control point is farther than this from the chord, in pixels.
constexpr double kTolerance = 0.1;

struct Fixed {
    int32_t x, y;
    bool operator==(const Fixed& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Fixed& o) const { return !(*this == o); }
};

/// Nearest, ties to even, as a double is turned into a fixed-point number.
int32_t toFixed(double v) {
    return static_cast<int32_t>(std::nearbyint(v * kOne));
}
double toDouble(int32_t f) {
    return static_cast<double>(f) / kOne;
}
Fixed toFixed(const JigsawOutline::Point& p) {
    return {toFixed(p.x), toFixed(p.y)};
}
int32_t floorInt(int32_t f) {
    return f >> kFracBits;  // arithmetic: the floor for negative values too
}
/// The nearest whole pixel, a tie going down: where a row or a span starts and ends.
int32_t roundDown(int32_t f) {
    return (f + kFracMask / 2) >> kFracBits;
}
int32_t ceilInt(int32_t f) {
    return (f + kFracMask) >> kFracBits;
}

struct Bounds {
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    void add(const Fixed& p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    bool contains(const Fixed& p) const { return x0 <= p.x && p.x <= x1 && y0 <= p.y && p.y <= y1; }
};

/// The parameters in (0, 1) where one coordinate of the cubic p0..p3 turns: roots of its derivative.
void addTurningPoints(double p0, double p1, double p2, double p3, std::vector<double>& ts) {
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = p0 - 2 * p1 + p2;
    const double c = -p0 + p1;
    auto add = [&ts](double t) {
        if (0 < t && t < 1) ts.push_back(t);
    };
    if (a == 0) {
        if (b != 0) add(-c / (2 * b));
        return;
    }
    const double b2 = b * b;
    const double delta = b2 - a * c;
    if (delta > 0) {
        // Only roots inside (0, 1) matter; these tests spare the square root for the others.
        const double ab2 = 2 * a * b;
        bool feasible;
        if (ab2 >= 0)
            feasible = delta > b2 && delta < a * a + b2 + ab2;
        else if (-b / a >= 1)
            feasible = delta < b2 && delta > a * a + b2 + ab2;
        else
            feasible = delta < b2 || delta < a * a + b2 + ab2;
        if (feasible) {
            const double root = std::sqrt(delta);
            add((-b - root) / a);
            add((-b + root) / a);
        }
    } else if (delta == 0) {
        add(-b / a);
    }
}

/// Widens `box` by the cubic from `a` (already in it) through b, c to d, at its turning points.
void addCurveBounds(Bounds& box, const Fixed& a, const Fixed& b, const Fixed& c, const Fixed& d) {
    box.add(d);
    if (box.contains(b) && box.contains(c)) return;
    const double x[4] = {toDouble(a.x), toDouble(b.x), toDouble(c.x), toDouble(d.x)};
    const double y[4] = {toDouble(a.y), toDouble(b.y), toDouble(c.y), toDouble(d.y)};
    std::vector<double> ts;
    addTurningPoints(x[0], x[1], x[2], x[3], ts);
    addTurningPoints(y[0], y[1], y[2], y[3], ts);
    box.add(a);
    for (const double t : ts) {
        const double u = 1 - t;
        const double t2 = t * t, u2 = u * u;
        const double t3 = t2 * t, t2u3 = t2 * u * 3, tu23 = t * u2 * 3, u3 = u * u2;
        const double px = x[0] * u3 + x[1] * tu23 + x[2] * t2u3 + x[3] * t3;
        const double py = y[0] * u3 + y[1] * tu23 + y[2] * t2u3 + y[3] * t3;
        box.add({toFixed(px), toFixed(py)});
    }
    box.add(d);
}

Bounds curveBounds(const std::vector<Fixed>& points) {
    Bounds box;
    box.add(points[0]);
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        addCurveBounds(box, points[i - 1], points[i], points[i + 1], points[i + 2]);
    return box;
}

/// One edge of the flattened outline, top to bottom.
struct Edge {
    Fixed top, bottom;
    int dir;
};

class Flattener {
public:
    explicit Flattener(Fixed start) : m_current(start), m_start(start) {}

    void curveTo(Fixed a, Fixed b, Fixed c, Fixed d) {
        // A curve with no tangent at either end is a straight line.
        const bool hasInitial = a != b || a != c || a != d;
        const bool hasFinal = c != d || b != d;
        if ((a == b && c == d) || !hasInitial || !hasFinal) {
            lineTo(d);
            return;
        }
        m_last = a;
        split(a, b, c, d);
        lineTo(d);
    }
    void close() { lineTo(m_start); }
    const std::vector<Edge>& edges() const { return m_edges; }
    const Bounds& vertexBounds() const { return m_vertices; }

private:
    static Fixed half(const Fixed& a, const Fixed& b) {
        return {a.x + ((b.x - a.x) >> 1), a.y + ((b.y - a.y) >> 1)};
    }

    /// The larger squared distance of b and c from the chord a-d, in pixels.
    static double errorSquared(const Fixed& a, const Fixed& b, const Fixed& c, const Fixed& d) {
        double bdx = toDouble(b.x - a.x), bdy = toDouble(b.y - a.y);
        double cdx = toDouble(c.x - a.x), cdy = toDouble(c.y - a.y);
        if (a != d) {
            const double dx = toDouble(d.x - a.x), dy = toDouble(d.y - a.y);
            const double v = dx * dx + dy * dy;
            auto toChord = [&](double& ex, double& ey) {
                const double u = ex * dx + ey * dy;
                if (u <= 0) return;
                if (u >= v) {
                    ex -= dx, ey -= dy;
                } else {
                    ex -= u / v * dx, ey -= u / v * dy;
                }
            };
            toChord(bdx, bdy);
            toChord(cdx, cdy);
        }
        return std::max(bdx * bdx + bdy * bdy, cdx * cdx + cdy * cdy);
    }

    void split(Fixed a, Fixed b, Fixed c, Fixed d) {
        if (errorSquared(a, b, c, d) < kTolerance * kTolerance) {
            if (a != m_last) {
                m_last = a;
                lineTo(a);
            }
            return;
        }
        const Fixed ab = half(a, b), bc = half(b, c), cd = half(c, d);
        const Fixed abbc = half(ab, bc), bccd = half(bc, cd), mid = half(abbc, bccd);
        split(a, ab, abbc, mid);
        split(mid, bccd, cd, d);
    }

    void lineTo(const Fixed& p) {
        const Fixed from = m_current;
        m_current = p;
        if (from.y == p.y) return;  // a level edge crosses no row
        if (from.y < p.y)
            m_edges.push_back({from, p, 1});
        else
            m_edges.push_back({p, from, -1});
        m_vertices.add(from);
        m_vertices.add(p);
    }

    Fixed m_current, m_start, m_last{0, 0};
    std::vector<Edge> m_edges;
    Bounds m_vertices;
};

/// floor(a / b) for b > 0.
int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

void PieceRaster::extents(const JigsawOutline::Chain& outline, double& minX, double& minY, double& maxX,
                          double& maxY) {
    minX = minY = maxX = maxY = 0.0;
    if (outline.size() < 4) return;
    std::vector<Fixed> points;
    points.reserve(outline.size());
    for (const JigsawOutline::Point& p : outline) points.push_back(toFixed(p));
    const Bounds box = curveBounds(points);
    minX = toDouble(box.x0), minY = toDouble(box.y0), maxX = toDouble(box.x1), maxY = toDouble(box.y1);
}

std::vector<uint8_t> PieceRaster::cover(const JigsawOutline::Chain& outline, const Box& box) {
    if (outline.size() < 4 || box.width() <= 0 || box.height() <= 0) return {};
    // Into the box's own space: a whole-pixel shift moves every fixed-point coordinate exactly.
    std::vector<Fixed> points;
    points.reserve(outline.size());
    for (const JigsawOutline::Point& p : outline) {
        const Fixed f = toFixed(p);
        points.push_back({f.x - box.x0 * kOne, f.y - box.y0 * kOne});
    }
    Flattener flat(points[0]);
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        flat.curveTo(points[i - 1], points[i], points[i + 1], points[i + 2]);
    flat.close();

    // Spans are kept to the box, the curves' bounds and the flattened outline's, each rounded out.
    const Bounds curves = curveBounds(points);
    const Bounds& vertices = flat.vertexBounds();
    const int xmin = std::max({0, floorInt(curves.x0), floorInt(vertices.x0)});
    const int xmax = std::min({box.width(), ceilInt(curves.x1), ceilInt(vertices.x1)});
    const int ymin = std::max({0, floorInt(curves.y0), floorInt(vertices.y0)});
    const int ymax = std::min({box.height(), ceilInt(curves.y1), ceilInt(vertices.y1)});

    std::vector<uint8_t> mask(static_cast<size_t>(box.width()) * box.height(), 0);
    struct Crossing {
        int32_t x;
        int dir;
    };
    std::vector<Crossing> crossings;
    for (int row = ymin; row < ymax; ++row) {
        crossings.clear();
        const int64_t sampleY = static_cast<int64_t>(row) * kOne + kRowSample;
        for (const Edge& e : flat.edges()) {
            // An edge serves the rows from its top's to its bottom's, sampled at each row's own height.
            if (row < roundDown(e.top.y) || row >= roundDown(e.bottom.y)) continue;
            const int64_t dx = e.bottom.x - e.top.x, dy = e.bottom.y - e.top.y;
            const int32_t x =
                dx == 0 ? e.top.x : static_cast<int32_t>(e.top.x + floorDiv((sampleY - e.top.y) * dx, dy));
            crossings.push_back({x, e.dir});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        uint8_t* out = &mask[static_cast<size_t>(row) * box.width()];
        auto fill = [&](int x0, int x1) {
            x0 = std::max(x0, xmin), x1 = std::min(x1, xmax);
            for (int x = x0; x < x1; ++x) out[x] = 1;
        };
        // Non-zero winding; a span ends only where the next one starts more than a pixel later.
        int winding = 0;
        int start = INT_MIN;
        for (size_t k = 0; k < crossings.size(); ++k) {
            const int end = roundDown(crossings[k].x);
            winding += crossings[k].dir;
            if (winding == 0) {
                const int next = k + 1 < crossings.size() ? roundDown(crossings[k + 1].x) : INT_MAX;
                if (next > end + 1) {
                    if (start != INT_MIN) fill(start, end);
                    start = INT_MIN;
                }
            } else if (start == INT_MIN) {
                start = end;
            }
        }
    }
    return mask;
}
