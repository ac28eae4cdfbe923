/** @file Attachment.h What a slot can show or carry: region, mesh, bounding box or point.
 *
 * One value type for every kind, so skins hold attachments by value and two loads of the same
 * skeleton compare equal field by field. Vertex data follows the export model: unweighted
 * vertices are (x, y) pairs in the slot bone's space; weighted ones are, per vertex, a bone count
 * in `bones` followed by that many bone indices, with one (x, y, weight) triple per bone in
 * `vertices`.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

struct AtlasRegion;

enum class AttachmentType { Region, BoundingBox, Mesh, Point };

struct Attachment {
    AttachmentType type = AttachmentType::Region;
    std::string name;
    std::string path;  ///< atlas region name (region and mesh); the name when the file gives none
    Color4F color;

    // Region and point: placement in the bone's space. Region also has its size.
    float x = 0.0f, y = 0.0f, rotation = 0.0f;  ///< rotation in degrees, counter-clockwise
    float scaleX = 1.0f, scaleY = 1.0f;
    float width = 0.0f, height = 0.0f;

    // Mesh and bounding box.
    std::vector<int> bones;  ///< empty when unweighted
    std::vector<float> vertices;
    int worldVerticesLength = 0;  ///< floats of world vertices: 2 × vertex count

    // Mesh only.
    std::vector<float> regionUVs;  ///< per vertex, 0..1 across the original image, v down
    std::vector<uint16_t> triangles;
    int hullLength = 0;

    /// Filled when an atlas is bound; not part of the loaded data.
    const AtlasRegion* region = nullptr;

    bool isWeighted() const { return !bones.empty(); }
    int vertexCount() const { return worldVerticesLength / 2; }
    /// Floats a deform key of this attachment holds: one offset pair per vertex or per weight.
    int deformLength() const {
        return isWeighted() ? static_cast<int>(vertices.size() / 3 * 2) : static_cast<int>(vertices.size());
    }

    bool operator==(const Attachment& o) const {
        return type == o.type && name == o.name && path == o.path && color == o.color && x == o.x &&
               y == o.y && rotation == o.rotation && scaleX == o.scaleX && scaleY == o.scaleY &&
               width == o.width && height == o.height && bones == o.bones && vertices == o.vertices &&
               worldVerticesLength == o.worldVerticesLength && regionUVs == o.regionUVs &&
               triangles == o.triangles && hullLength == o.hullLength;
    }
};

}  // namespace engine
