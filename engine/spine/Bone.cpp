/** @file Bone.cpp World transform of a bone under each way of inheriting its parent's transform. */
#include "engine/spine/Bone.h"

#include <cmath>

namespace engine {
namespace {

/// Below this squared scale a parent axis has collapsed and its direction is meaningless.
constexpr float kDegenerate = 0.0001f;

float cosDeg(float degrees) {
    return std::cos(degreesToRadians(degrees));
}
float sinDeg(float degrees) {
    return std::sin(degreesToRadians(degrees));
}

}  // namespace

// Resets the local pose only; the world values stay as they were until updateWorldTransform runs.
void Bone::setToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
    shearX = data->shearX;
    shearY = data->shearY;
}

// (a, c) is the bone's x axis in world space, so a = 0, c = 1 gives 90 degrees.
float Bone::getWorldRotationX() const {
    return radiansToDegrees(std::atan2(c, a));
}

// Reads the parent's world values, so the parent must be updated before its children. (a, c) and
// (b, d) are the bone's x and y axes in world space.
void Bone::updateWorldTransform(float skeletonX, float skeletonY, float sx, float sy) {
    // The local basis: the x axis turned by rotation+shearX, the y axis by rotation+90+shearY.
    const float la = cosDeg(rotation + shearX) * scaleX;
    const float lb = cosDeg(rotation + 90.0f + shearY) * scaleY;
    const float lc = sinDeg(rotation + shearX) * scaleX;
    const float ld = sinDeg(rotation + 90.0f + shearY) * scaleY;
    if (!parent) {
        a = la * sx;
        b = lb * sx;
        c = lc * sy;
        d = ld * sy;
        worldX = x * sx + skeletonX;
        worldY = y * sy + skeletonY;
        return;
    }
    // Working copies: one mode below rewrites them, and the parent must stay unchanged.
    float pa = parent->a, pb = parent->b, pc = parent->c, pd = parent->d;
    // The position goes through the parent's full transform in every mode; the modes differ only
    // in the axes. Under an unscaled parent turned by 90 degrees, a child at (10, 0) lands 10
    // above the parent's origin.
    worldX = pa * x + pb * y + parent->worldX;
    worldY = pc * x + pd * y + parent->worldY;
    switch (data->transformMode) {
        case TransformMode::Normal:
            a = pa * la + pb * lc;
            b = pa * lb + pb * ld;
            c = pc * la + pd * lc;
            d = pc * lb + pd * ld;
            return;
        case TransformMode::OnlyTranslation:
            // The parent's axes are left out, so the skeleton's scale has to be applied here
            // directly.
            a = la * sx;
            b = lb * sx;
            c = lc * sy;
            d = ld * sy;
            return;
        case TransformMode::NoRotationOrReflection: {
            // Keep the parent's scale and shear but take out its rotation.
            float s = pa * pa + pc * pc;
            float parentRotation;
            if (s > kDegenerate) {
                // Replaces the parent's y axis with one at right angles to its x axis that keeps
                // the parent's area. The absolute value drops a reflection. For an unturned parent
                // scaled by 2 and 3, s is 6 / 4 = 1.5 and pd becomes 2 * 1.5 = 3.
                s = std::fabs(pa * pd - pb * pc) / s;
                pb = pc * s;
                pd = pa * s;
                parentRotation = radiansToDegrees(std::atan2(pc, pa));
            } else {
                // The x axis has no usable direction, so its remains are cleared and the angle
                // comes from the y axis.
                pa = 0.0f;
                pc = 0.0f;
                parentRotation = 90.0f - radiansToDegrees(std::atan2(pd, pb));
            }
            const float rx = rotation + shearX - parentRotation;
            const float ry = rotation + shearY - parentRotation + 90.0f;
            const float ra = cosDeg(rx) * scaleX, rb = cosDeg(ry) * scaleY;
            const float rc = sinDeg(rx) * scaleX, rd = sinDeg(ry) * scaleY;
            a = pa * ra - pb * rc;
            b = pa * rb - pb * rd;
            c = pc * ra + pd * rc;
            d = pc * rb + pd * rd;
            return;
        }
        case TransformMode::NoScale:
        case TransformMode::NoScaleOrReflection: {
            // Follow the parent's rotation only: rebuild a unit basis along the parent's turned x axis.
            const float cr = cosDeg(rotation), sr = sinDeg(rotation);
            float za = (pa * cr + pb * sr) / sx;
            float zc = (pc * cr + pd * sr) / sy;
            float s = std::sqrt(za * za + zc * zc);
            // A collapsed axis stays near zero instead of being divided by zero.
            if (s > 0.00001f) s = 1.0f / s;
            za *= s;
            zc *= s;
            s = std::sqrt(za * za + zc * zc);
            // A negative determinant means mirrored axes, but a skeleton flipped along one axis
            // causes that too, so only a mirroring beyond the skeleton's own turns the y axis
            // round.
            if (data->transformMode == TransformMode::NoScale &&
                ((pa * pd - pb * pc < 0.0f) != ((sx < 0.0f) != (sy < 0.0f))))
                s = -s;
            // The y axis lies a quarter turn counter-clockwise from the x axis.
            const float r = kPi / 2.0f + std::atan2(zc, za);
            const float zb = std::cos(r) * s;
            const float zd = std::sin(r) * s;
            // The bone's rotation is already in za and zc, so only shear and scale enter here;
            // adding it again would turn the bone twice.
            const float ta = cosDeg(shearX) * scaleX, tb = cosDeg(90.0f + shearY) * scaleY;
            const float tc = sinDeg(shearX) * scaleX, td = sinDeg(90.0f + shearY) * scaleY;
            a = za * ta + zb * tc;
            b = za * tb + zb * td;
            c = zc * ta + zd * tc;
            d = zc * tb + zd * td;
            return;
        }
    }
}

}  // namespace engine
