/** @file SkeletonData.h The loaded skeleton: bones, slots, skins and animations, shared by instances.
 *
 * Stateless once loaded (the JSON and binary readers build the same model). Many Skeleton
 * instances may pose one SkeletonData; it must outlive them. Main thread once an atlas is bound.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/spine/Animation.h"
#include "engine/spine/Attachment.h"

namespace engine {

class Atlas;

/// Which of its parent's transform a bone takes on (translation is always inherited).
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };
enum class BlendMode { Normal, Additive, Multiply, Screen };

struct BoneData {
    std::string name;
    int parent = -1;  ///< index of an earlier bone; -1 for the root
    float length = 0.0f;
    float x = 0.0f, y = 0.0f, rotation = 0.0f;  ///< rotation in degrees, counter-clockwise
    float scaleX = 1.0f, scaleY = 1.0f, shearX = 0.0f, shearY = 0.0f;
    TransformMode transformMode = TransformMode::Normal;

    bool operator==(const BoneData& o) const {
        return name == o.name && parent == o.parent && length == o.length && x == o.x && y == o.y &&
               rotation == o.rotation && scaleX == o.scaleX && scaleY == o.scaleY && shearX == o.shearX &&
               shearY == o.shearY && transformMode == o.transformMode;
    }
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color4F color;
    std::string attachment;  ///< shown in the setup pose; empty for none
    BlendMode blendMode = BlendMode::Normal;

    bool operator==(const SlotData& o) const {
        return name == o.name && bone == o.bone && color == o.color && attachment == o.attachment &&
               blendMode == o.blendMode;
    }
};

struct Skin {
    std::string name;
    std::map<int, std::map<std::string, Attachment>>
        attachments;  ///< by slot index, then attachment name (sparse)

    const Attachment* find(int slot, const std::string& name) const;
    bool operator==(const Skin& o) const { return name == o.name && attachments == o.attachments; }
};

class SkeletonData final {
public:
    std::string hash;
    std::string version;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;  ///< setup-pose bounds as exported
    std::vector<BoneData> bones;                            ///< parents before children
    std::vector<SlotData> slots;                            ///< setup draw order, back to front
    std::vector<Skin> skins;                                ///< the one named "default" first when present
    std::vector<Animation> animations;

    int findBone(const std::string& name) const;  ///< index; -1 if none
    int findSlot(const std::string& name) const;
    int findSkin(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;  ///< nullptr if none
    const Skin* defaultSkin() const;  ///< the skin named "default" (kept first); nullptr if none

    /// Points every region and mesh at its atlas region. Returns false (logged) when one is missing.
    bool bindAtlas(const Atlas& atlas);

    bool operator==(const SkeletonData& o) const {
        return hash == o.hash && version == o.version && x == o.x && y == o.y && width == o.width &&
               height == o.height && bones == o.bones && slots == o.slots && skins == o.skins &&
               animations == o.animations;
    }
};

}  // namespace engine
