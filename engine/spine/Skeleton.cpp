/** @file Skeleton.cpp Posing, world transforms and attachment geometry of a skeleton instance. */
#include "engine/spine/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/spine/Atlas.h"

namespace engine {
namespace {

// Holds the pose of one skeleton and turns it into world-space points. The constructor links bones
// and slots to the shared data, applies the setup pose and builds the world transforms; after
// that, any change to a local pose, position or scale shows in the geometry only once
// updateWorldTransform has run. Attachments are looked up in the current skin and then in the
// default one. Vertices are computed on request from a slot's attachment, its deform and the
// bones' current world transforms, and the bounds are gathered from those same vertices.
void regionWorldVertices(const Attachment& att, const Bone& bone, float* out) {
    // Whitespace stripped by the packer moves the quad inside the original image's frame.
    float left = -att.width / 2.0f * att.scaleX;
    float bottom = -att.height / 2.0f * att.scaleY;
    float right = -left;
    float top = -bottom;
    const AtlasRegion* r = att.region;
    // The left and bottom margins are scaled from image pixels to attachment units. A 100 wide
    // attachment whose 100 pixel original was stripped to 60 with offset 20 runs from -50 + 20 =
    // -30 to 30 instead of from -50 to 50.
    if (r && r->originalWidth > 0 && r->originalHeight > 0) {
        const float rsx = att.width / r->originalWidth * att.scaleX;
        const float rsy = att.height / r->originalHeight * att.scaleY;
        left += r->offsetX * rsx;
        bottom += r->offsetY * rsy;
        right = left + r->width * rsx;
        top = bottom + r->height * rsy;
    }
    const float cs = std::cos(degreesToRadians(att.rotation));
    const float sn = std::sin(degreesToRadians(att.rotation));
    const Vec2 corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    for (int i = 0; i < 4; ++i) {
        // The attachment's own rotation and offset are applied first, inside the bone's local
        // space, and the bone's world transform after them.
        const Vec2 local(corners[i].x * cs - corners[i].y * sn + att.x,
                         corners[i].x * sn + corners[i].y * cs + att.y);
        const Vec2 world = bone.localToWorld(local);
        out[i * 2] = world.x;
        out[i * 2 + 1] = world.y;
    }
}

void vertexWorldVertices(const Attachment& att, const Slot& slot, const std::vector<Bone>& bones,
                         float* out) {
    const std::vector<float>& deform = slot.deform;
    // A deform whose length does not match this attachment is ignored, so the loops below can
    // index it without further checks.
    const bool deformed = static_cast<int>(deform.size()) == att.deformLength();
    const size_t length = static_cast<size_t>(att.worldVerticesLength);
    if (!att.isWeighted()) {
        for (size_t i = 0; i + 1 < att.vertices.size(); i += 2) {
            const Vec2 local(att.vertices[i] + (deformed ? deform[i] : 0.0f),
                             att.vertices[i + 1] + (deformed ? deform[i + 1] : 0.0f));
            const Vec2 world = slot.bone->localToWorld(local);
            out[i] = world.x;
            out[i + 1] = world.y;
        }
        return;
    }
    // Three cursors run at different speeds: b over the counts and bone indices, v over x, y,
    // weight triples, and f over deform pairs. A weighted deform has two floats per bone
    // influence, not per vertex.
    size_t b = 0, v = 0, f = 0;
    for (size_t w = 0; w < length; w += 2) {
        float wx = 0.0f, wy = 0.0f;
        const int count = att.bones[b++];
        for (int k = 0; k < count; ++k, v += 3, f += 2) {
            const Bone& bone = bones[static_cast<size_t>(att.bones[b++])];
            const Vec2 local(att.vertices[v] + (deformed ? deform[f] : 0.0f),
                             att.vertices[v + 1] + (deformed ? deform[f + 1] : 0.0f));
            const Vec2 p = bone.localToWorld(local);
            // The vertex is the weighted sum of its position under each influencing bone: x values
            // 10 and 20 with weights 0.75 and 0.25 give 12.5. The weights are used as stored,
            // without normalising.
            wx += p.x * att.vertices[v + 2];
            wy += p.y * att.vertices[v + 2];
        }
        out[w] = wx;
        out[w + 1] = wy;
    }
}

}  // namespace

Skeleton::Skeleton(const SkeletonData& data) : m_data(data), m_skin(data.defaultSkin()) {
    // Sized once before any address is taken. Bones and slots keep pointers into this vector, so
    // resizing it later would leave them dangling.
    m_bones.resize(data.bones.size());
    for (size_t i = 0; i < m_bones.size(); ++i) {
        m_bones[i].data = &data.bones[i];
        const int parent = data.bones[i].parent;
        m_bones[i].parent = parent >= 0 ? &m_bones[static_cast<size_t>(parent)] : nullptr;
    }
    m_slots.resize(data.slots.size());
    for (size_t i = 0; i < m_slots.size(); ++i) {
        m_slots[i].data = &data.slots[i];
        m_slots[i].bone = &m_bones[static_cast<size_t>(data.slots[i].bone)];
    }
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : m_bones) bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    m_drawOrder.resize(m_slots.size());
    // Attachment names are resolved through the current skin, so the same setup pose can show
    // different images after setSkin.
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        m_drawOrder[i] = static_cast<int>(i);
        slot.color = slot.data->color;
        slot.attachment = slot.data->attachment.empty()
                              ? nullptr
                              : getAttachment(static_cast<int>(i), slot.data->attachment);
        slot.deform.clear();
    }
}

void Skeleton::updateWorldTransform() {
    // A single pass is enough because a bone's parent has to stand before it in the list;
    // otherwise the child would use the parent's previous transform.
    for (Bone& bone : m_bones) bone.updateWorldTransform(m_x, m_y, m_scaleX, m_scaleY);
}

Bone* Skeleton::findBone(const std::string& name) {
    const int i = m_data.findBone(name);
    return i < 0 ? nullptr : &m_bones[static_cast<size_t>(i)];
}

Slot* Skeleton::findSlot(const std::string& name) {
    const int i = m_data.findSlot(name);
    return i < 0 ? nullptr : &m_slots[static_cast<size_t>(i)];
}

bool Skeleton::setSkin(const std::string& name) {
    const int i = m_data.findSkin(name);
    if (i < 0) return false;
    // Only the lookup changes here. Slots keep the attachments they already show until something
    // sets them again, for example setSlotsToSetupPose.
    m_skin = &m_data.skins[static_cast<size_t>(i)];
    return true;
}

const Attachment* Skeleton::getAttachment(int slot, const std::string& name) const {
    if (m_skin) {
        if (const Attachment* a = m_skin->find(slot, name)) return a;
    }
    const Skin* fallback = m_data.defaultSkin();
    // The comparison avoids searching the default skin twice when it is also the current one.
    return fallback && fallback != m_skin ? fallback->find(slot, name) : nullptr;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    const int i = m_data.findSlot(slotName);
    if (i < 0) return false;
    Slot& slot = m_slots[static_cast<size_t>(i)];
    if (attachmentName.empty()) {
        slot.attachment = nullptr;
        return true;
    }
    const Attachment* a = getAttachment(i, attachmentName);
    if (!a) return false;
    // Deform offsets belong to the vertices of one attachment, so they are dropped on a real
    // change and kept when the same attachment is set again.
    if (a != slot.attachment) slot.deform.clear();
    slot.attachment = a;
    return true;
}

int Skeleton::worldVertexCount(const Slot& slot) const {
    if (!slot.attachment) return 0;
    switch (slot.attachment->type) {
        case AttachmentType::Region:
            return 4;
        case AttachmentType::Mesh:
        case AttachmentType::BoundingBox:
            return slot.attachment->vertexCount();
        case AttachmentType::Point:
            return 1;
    }
    return 0;
}

int Skeleton::computeWorldVertices(const Slot& slot, std::vector<float>& out) const {
    const int count = worldVertexCount(slot);
    out.resize(static_cast<size_t>(count) * 2);
    return computeWorldVertices(slot, out.data(), count);
}

int Skeleton::computeWorldVertices(const Slot& slot, float* out, int capacity) const {
    const int count = worldVertexCount(slot);
    // Tested before anything is written, so the buffer is untouched on -1.
    if (count > capacity) return -1;
    const Attachment* att = slot.attachment;
    // An empty slot has a count of 0 and leaves here, before the null attachment would be
    // dereferenced.
    if (count == 0) return 0;
    switch (att->type) {
        case AttachmentType::Region:
            regionWorldVertices(*att, *slot.bone, out);
            break;
        case AttachmentType::Mesh:
        case AttachmentType::BoundingBox:
            vertexWorldVertices(*att, slot, m_bones, out);
            break;
        case AttachmentType::Point: {
            const Vec2 p = slot.bone->localToWorld(Vec2(att->x, att->y));
            out[0] = p.x;
            out[1] = p.y;
            break;
        }
    }
    return count;
}

Rect Skeleton::getBounds() const {
    // The limits start inverted so that the first vertex replaces all four. If no vertex is found,
    // minX stays above maxX, which is the test for the empty rectangle at the end.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    std::vector<float> vertices;
    for (const int index : m_drawOrder) {
        const Slot& slot = m_slots[static_cast<size_t>(index)];
        if (!slot.attachment || (slot.attachment->type != AttachmentType::Region &&
                                 slot.attachment->type != AttachmentType::Mesh))
            continue;
        computeWorldVertices(slot, vertices);
        for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
            minX = std::min(minX, vertices[i]);
            maxX = std::max(maxX, vertices[i]);
            minY = std::min(minY, vertices[i + 1]);
            maxY = std::max(maxY, vertices[i + 1]);
        }
    }
    if (minX > maxX) return Rect();
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
