/** @file Geometry.h Plain value types of the engine: points, sizes, rectangles, transforms, colours.
 *
 * Coordinates are in points with y up. Angles given to the scene graph are in degrees, clockwise
 * positive (as a rotation on screen looks to a player); the transforms here take radians.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// Holds the arithmetic for positions, areas, transforms and colours as plain copyable values with
// no shared state. Rectangles are stored as an origin and a size, and their far edges are computed
// on demand. A point passes through an AffineTransform with apply, transforms are chained with
// concat, and the result becomes a Mat4 when GL needs it. Default construction gives neutral
// values: zero for vectors, sizes and rectangles, identity for transforms and matrices, opaque
// white for colours.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // No check for zero: s must not be 0 if the result is to be finite.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares exactly, without a tolerance, so two results reached by different float arithmetic
    // may differ although they look the same.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, which is enough for comparing distances: compare it with the square
    // of the limit, such as 25 for a limit of 5.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counterclockwise of this vector with y up: (1, 0) cross (0, 1) is 1.
    // Zero means the two are parallel or one of them is zero.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    Vec2 normalized() const {
        const float l = length();
        // A zero vector has no direction and comes back as zero, which avoids dividing by 0.
        // Callers can't count on a length of 1.
        return l > 0.0f ? *this / l : Vec2();
    }
    static constexpr Vec2 zero() { return {0.0f, 0.0f}; }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    static constexpr Size zero() { return {0.0f, 0.0f}; }
};

// An axis-aligned rectangle whose origin is its lower left corner while width and height are not
// negative. Nothing here normalizes a negative size: it puts the maximum edge below the minimum,
// and containsPoint then finds no point inside.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }

    /// Edges included, as a finger exactly on a border still counts as inside.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& r) const {
        // Tests for a gap on either axis and negates it. The comparisons are strict, so rectangles
        // that only share an edge intersect: one spanning 0 to 10 meets one starting at 10.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect unionWithRect(const Rect& r) const;
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    // An empty rectangle still has a position, so a union with this one stretches to include the
    // point (0, 0).
    static constexpr Rect zero() { return {}; }
};

/// 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity. (a, b) is where the x axis goes and (c, d) where the y axis
    // goes; tx and ty move the result.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) {
        AffineTransform t;
        t.tx = x;
        t.ty = y;
        return t;
    }

    // Example: a quarter turn counterclockwise has a = 0, b = 1, c = -1, d = 0 and takes (1, 0) to
    // (0, 1).
    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// this applied after `first`: (this ∘ first)(p) = this(first(p)).
    AffineTransform concat(const AffineTransform& first) const;
    AffineTransform inverted() const;       ///< identity when the transform is singular
    Rect applyToRect(const Rect& r) const;  ///< axis-aligned bounds of the transformed rectangle
};

/// Column-major 4×4 matrix, the form GL uniforms take.
struct Mat4 {
    // Four consecutive values make one column, so the ones at 0, 5, 10 and 15 are the diagonal and
    // a translation occupies 12, 13 and 14.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
    // Leaves z as it is, since the third row and column keep their identity values.
    static Mat4 fromAffine(const AffineTransform& t);
    Mat4 operator*(const Mat4& o) const;
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Adds an alpha to an opaque colour; the three channels are copied unscaled, with no
    // premultiplication by a_.
    constexpr Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
};

struct Color4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Maps 0 to 255 onto 0 to 1, so 255 gives exactly 1 and 51 gives about 0.2. It is explicit, so
    // the change of range has to be written out by the caller.
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

constexpr float kPi = 3.14159265358979323846f;
// Changes only the unit and keeps the sign, so a clockwise-positive angle stays
// clockwise-positive; 90 becomes about 1.571.
constexpr float degreesToRadians(float degrees) {
    return degrees * kPi / 180.0f;
}
constexpr float radiansToDegrees(float radians) {
    return radians * 180.0f / kPi;
}

}  // namespace engine
