/** @file SkeletonData.cpp Look-ups over the loaded skeleton and binding to an atlas. */
#include "engine/spine/SkeletonData.h"

#include "engine/base/Log.h"
#include "engine/spine/Atlas.h"

namespace engine {
namespace {

// Finds parts of a loaded skeleton by name and ties its image attachments to atlas regions. The
// index look-ups share one linear search that gives -1 on a miss; findAnimation turns that index
// into a pointer into the vector, valid only while the vector is unchanged. bindAtlas alone alters
// the data here.
constexpr const char* kTag = "spine";

template <typename T>
int indexByName(const std::vector<T>& items, const std::string& name) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// Both levels use find rather than operator[], so a miss adds no empty entry to the sparse maps.
const Attachment* Skin::find(int slot, const std::string& name) const {
    const auto bySlot = attachments.find(slot);
    if (bySlot == attachments.end()) return nullptr;
    const auto it = bySlot->second.find(name);
    return it == bySlot->second.end() ? nullptr : &it->second;
}

int SkeletonData::findBone(const std::string& name) const {
    return indexByName(bones, name);
}
int SkeletonData::findSlot(const std::string& name) const {
    return indexByName(slots, name);
}
int SkeletonData::findSkin(const std::string& name) const {
    return indexByName(skins, name);
}

const Animation* SkeletonData::findAnimation(const std::string& name) const {
    const int i = indexByName(animations, name);
    return i < 0 ? nullptr : &animations[static_cast<size_t>(i)];
}

// Looks only at the front, so it relies on the reader having moved that skin there.
const Skin* SkeletonData::defaultSkin() const {
    return !skins.empty() && skins.front().name == "default" ? &skins.front() : nullptr;
}

bool SkeletonData::bindAtlas(const Atlas& atlas) {
    for (Skin& skin : skins) {
        for (auto& bySlot : skin.attachments) {
            for (auto& entry : bySlot.second) {
                Attachment& attachment = entry.second;
                // Points, for example, have a path too but need no image; without this skip the
                // look-up would fail for them.
                if (attachment.type != AttachmentType::Region && attachment.type != AttachmentType::Mesh)
                    continue;
                attachment.region = atlas.findRegion(attachment.path);
                if (!attachment.region) {
                    ENGINE_LOG_WARN(kTag, "atlas has no region \"%s\"", attachment.path.c_str());
                    // Stops at the first miss; attachments visited before it stay bound.
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace engine
