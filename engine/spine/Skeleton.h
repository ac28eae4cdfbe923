/** @file Skeleton.h A posable instance of a SkeletonData: bones, slots, draw order, skin.
 *
 * Animations write the local poses; `updateWorldTransform` turns them into world transforms in
 * skeleton space (y up, origin at the skeleton's root). Main thread. The data must outlive it.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/spine/Bone.h"
#include "engine/spine/SkeletonData.h"
#include "engine/spine/Slot.h"

namespace engine {

class Skeleton final {
public:
    explicit Skeleton(const SkeletonData& data);  ///< in its setup pose, default skin, world transform built
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return m_data; }
    std::vector<Bone>& getBones() { return m_bones; }
    const std::vector<Bone>& getBones() const { return m_bones; }
    std::vector<Slot>& getSlots() { return m_slots; }
    const std::vector<Slot>& getSlots() const { return m_slots; }
    /// Slot indices back to front; animations reorder it.
    std::vector<int>& getDrawOrder() { return m_drawOrder; }
    const std::vector<int>& getDrawOrder() const { return m_drawOrder; }

    void setToSetupPose();  ///< bones and slots
    void setBonesToSetupPose();
    void setSlotsToSetupPose();  ///< colours, setup attachments, deforms cleared, setup draw order
    void updateWorldTransform();

    Bone* findBone(const std::string& name);  ///< nullptr if none
    Slot* findSlot(const std::string& name);
    /// Uses the named skin before the default one. Returns false (and keeps the current skin) if none.
    bool setSkin(const std::string& name);
    /// The attachment of that name for a slot: current skin first, then the default skin; nullptr if none.
    const Attachment* getAttachment(int slot, const std::string& name) const;
    /// Shows an attachment in a slot (empty name: none). Returns false when slot or attachment is unknown.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);

    void setPosition(float x, float y) {
        m_x = x;
        m_y = y;
    }  ///< the root's offset in skeleton space
    void setScale(float x, float y) {
        m_scaleX = x;
        m_scaleY = y;
    }  ///< negative values flip

    /// World vertices of a slot's attachment into `out` (resized): region 4 corners counter-clockwise
    /// from bottom-left, mesh and bounding box in stored order, point 1. Returns the number of points.
    int computeWorldVertices(const Slot& slot, std::vector<float>& out) const;
    /// The same into a caller's buffer of `capacity` points. Returns -1, writing nothing, when they do not
    /// fit.
    int computeWorldVertices(const Slot& slot, float* out, int capacity) const;
    int worldVertexCount(const Slot& slot) const;  ///< points computeWorldVertices writes for the slot
    /// Axis-aligned bounds of every shown region and mesh; an empty rectangle at the origin when none.
    Rect getBounds() const;

private:
    const SkeletonData& m_data;
    const Skin* m_skin = nullptr;
    std::vector<Bone> m_bones;
    std::vector<Slot> m_slots;
    std::vector<int> m_drawOrder;
    float m_x = 0.0f, m_y = 0.0f;
    float m_scaleX = 1.0f, m_scaleY = 1.0f;
};

}  // namespace engine
