/** @file Slot.h One slot of a skeleton instance: what it shows, tinted how, deformed how. */
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/spine/SkeletonData.h"

namespace engine {

struct Bone;

struct Slot {
    const SlotData* data = nullptr;
    Bone* bone = nullptr;
    Color4F color;
    const Attachment* attachment = nullptr;  ///< nullptr: the slot shows nothing
    std::vector<float> deform;  ///< offsets for the current mesh or bounding box; empty: its setup vertices
};

}  // namespace engine
