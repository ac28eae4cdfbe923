/** @file Geometry.cpp Transforms and rectangle helpers. */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

// Works out bounds and transforms for the value types. Both rectangle results are built from a
// smallest and a largest corner, with the size as their difference. Matrix elements sit at column
// * 4 + row, and fromAffine puts a 2-D transform into that layout so that operator* can combine it
// with a projection.
Rect Rect::unionWithRect(const Rect& r) const {
    const float minX = std::min(getMinX(), r.getMinX());
    const float minY = std::min(getMinY(), r.getMinY());
    const float maxX = std::max(getMaxX(), r.getMaxX());
    const float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::concat(const AffineTransform& f) const {
    AffineTransform r;
    r.a = a * f.a + c * f.b;
    r.b = b * f.a + d * f.b;
    r.c = a * f.c + c * f.d;
    r.d = b * f.c + d * f.d;
    // The offset of f passes through this transform's linear part before tx is added: scaling by 2
    // with tx 10 over a shift of 3 gives 2 * 3 + 10 = 16.
    r.tx = a * f.tx + c * f.ty + tx;
    r.ty = b * f.tx + d * f.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    // A zero determinant means the plane is flattened, so no inverse exists.
    if (det == 0.0f) return identity();
    const float inv = 1.0f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

Rect AffineTransform::applyToRect(const Rect& rect) const {
    // After a turn any corner can be an extreme, so all four are transformed.
    const Vec2 p[4] = {apply({rect.getMinX(), rect.getMinY()}), apply({rect.getMaxX(), rect.getMinY()}),
                       apply({rect.getMinX(), rect.getMaxY()}), apply({rect.getMaxX(), rect.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Mat4 r;
    // With left 0 and right 800 the scale is 0.0025 and the offset -1, so 0 lands on -1 and 800 on
    // 1. Equal bounds would divide by zero.
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = -2.0f / (farZ - nearZ);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

Mat4 Mat4::fromAffine(const AffineTransform& t) {
    Mat4 r;
    r.m[0] = t.a;
    r.m[1] = t.b;
    r.m[4] = t.c;
    r.m[5] = t.d;
    r.m[12] = t.tx;
    r.m[13] = t.ty;
    return r;
}

// The product applies o first, then this.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

}  // namespace engine
