/** @file Bone.h One bone of a skeleton instance: its local pose and the world transform built from it. */
#pragma once

#include "engine/base/Geometry.h"
#include "engine/spine/SkeletonData.h"

namespace engine {

struct Bone {
    const BoneData* data = nullptr;
    Bone* parent = nullptr;
    // Local pose, set by animations or by the owner; world values follow on updateWorldTransform.
    float x = 0.0f, y = 0.0f, rotation = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f, shearX = 0.0f, shearY = 0.0f;
    // World transform in skeleton space: world = (a·x + b·y + worldX, c·x + d·y + worldY).
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, worldX = 0.0f, worldY = 0.0f;

    void setToSetupPose();
    /// Rebuilds the world transform from the local pose and the parent's world transform (parent first).
    /// `skeletonScaleX/Y` are the skeleton's flip/scale, needed by bones that ignore the parent's scale.
    void updateWorldTransform(float skeletonX, float skeletonY, float skeletonScaleX, float skeletonScaleY);
    Vec2 localToWorld(const Vec2& local) const {
        return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY};
    }
    float getWorldRotationX() const;  ///< degrees, counter-clockwise
};

}  // namespace engine
