/** @file SkeletonBinary.cpp Binary skeleton reader and writer over one bounds-checked byte cursor. */
#include "engine/spine/SkeletonBinary.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/base/Log.h"
#include "engine/spine/DrawOrder.h"
#include "engine/spine/ReaderLimits.h"

namespace engine {
namespace {

// Converts a skeleton between its binary form and SkeletonData. Reading runs strictly front to
// back through one cursor: header, string table, bones, slots, skins, events, animations, where
// later parts refer to earlier ones by index. Errors set a lasting flag in the cursor; loops and
// section ends test it, and a failed read yields nullptr instead of partial data. Writing mirrors
// that layout, but produces the body first and collects shared strings on the way, then puts
// header and table in front. A change to the layout on one side needs the matching change on the
// other.
constexpr const char* kTag = "spine";

// Type bytes of the binary layout.
constexpr uint8_t kAttachmentRegion = 0, kAttachmentBoundingBox = 1, kAttachmentMesh = 2,
                  kAttachmentLinkedMesh = 3, kAttachmentPath = 4, kAttachmentPoint = 5,
                  kAttachmentClipping = 6;
constexpr uint8_t kSlotAttachment = 0, kSlotColor = 1, kSlotTwoColor = 2;
constexpr uint8_t kBoneRotate = 0, kBoneTranslate = 1, kBoneScale = 2, kBoneShear = 3;
constexpr uint8_t kCurveLinear = 0, kCurveStepped = 1, kCurveBezier = 2;

/// The bone timeline a type byte names; false for a byte the layout does not define.
bool boneTimelineOf(uint8_t type, TimelineType& timeline) {
    // Bytes and enum values are mapped by name, so reordering TimelineType does not change what a
    // file means.
    switch (type) {
        case kBoneRotate:
            timeline = TimelineType::Rotate;
            return true;
        case kBoneTranslate:
            timeline = TimelineType::Translate;
            return true;
        case kBoneScale:
            timeline = TimelineType::Scale;
            return true;
        case kBoneShear:
            timeline = TimelineType::Shear;
            return true;
        default:
            return false;
    }
}

/// The type byte of a bone timeline (rotate, translate, scale or shear).
uint8_t boneTimelineByte(TimelineType timeline) {
    switch (timeline) {
        case TimelineType::Translate:
            return kBoneTranslate;
        case TimelineType::Scale:
            return kBoneScale;
        case TimelineType::Shear:
            return kBoneShear;
        // Rotate shares the default branch, so callers must pass bone timelines only; the writer
        // filters them beforehand.
        default:
            return kBoneRotate;
    }
}

// ---- reading ----------------------------------------------------------------------------------

class ByteReader final {
public:
    // The bytes are borrowed, not copied, and must stay alive as long as the reader.
    ByteReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    bool failed() const { return m_failed; }
    size_t remaining() const { return m_size - m_pos; }
    // Returns false so that a caller can record the failure and leave in one statement. Nothing
    // clears the flag again, which allows a run of reads to be checked once at its end.
    bool fail() {
        m_failed = true;
        return false;
    }

    uint8_t byte() {
        // Past the end a read gives 0 and sets the flag without moving the position. Multi-byte
        // reads built on this therefore end normally, with a meaningless value that must not be
        // used once failed() is true.
        if (m_pos >= m_size) {
            fail();
            return 0;
        }
        return m_bytes[m_pos++];
    }
    bool boolean() { return byte() != 0; }
    int32_t int32() {
        uint32_t v = 0;
        // Most significant byte first: 00 00 01 02 gives 258.
        for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
        return static_cast<int32_t>(v);
    }
    float float32() {
        const uint32_t bits = static_cast<uint32_t>(int32());
        float f;
        // Copies the bit pattern; a cast would convert the integer's value instead.
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    /// Base-128, low group first; `optimizePositive` false means zig-zag signed.
    int32_t varint(bool optimizePositive) {
        uint32_t v = 0;
        // At most five groups of seven bits are read. The bytes AC 02 give 44 + (2 << 7) = 300.
        for (int shift = 0; shift < 35; shift += 7) {
            const uint8_t b = byte();
            v |= static_cast<uint32_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
            // A fifth byte that still announces another one cannot belong to a 32-bit value, so it
            // counts as corrupt data.
            if (shift == 28) {
                fail();
                break;
            }
        }
        if (optimizePositive) return static_cast<int32_t>(v);
        // Undoes the zig-zag order, in which small magnitudes of either sign stay short: 0, 1, 2,
        // 3 become 0, -1, 1, -2.
        return static_cast<int32_t>((v >> 1) ^ (0u - (v & 1)));
    }
    /// A count whose items take at least `bytesEach` bytes: a larger one cannot fit what is left.
    int count(size_t bytesEach = 1) {
        const int32_t n = varint(true);
        // Dividing the bytes left avoids the overflow that multiplying the count could cause. With
        // 100 bytes left and 35 bytes per item, 2 is accepted and 3 is refused, so a corrupt count
        // cannot start a huge loop or allocation.
        if (n < 0 || static_cast<size_t>(n) > remaining() / std::max<size_t>(bytesEach, 1)) {
            fail();
            return 0;
        }
        return n;
    }
    /// Index below `limit`, or `limit`/-1 for failure.
    int index(int limit) {
        const int32_t i = varint(true);
        // A bad index comes back as 0 with the flag set. Zero may itself be out of range when the
        // limit is 0, so callers must check for failure before using it as a subscript.
        if (i < 0 || i >= limit) {
            fail();
            return 0;
        }
        return i;
    }
    /// Null strings come back empty with `isNull` set.
    std::string string(bool* isNull = nullptr) {
        const int32_t n = varint(true);
        if (isNull) *isNull = n == 0;
        if (n <= 1) return std::string();
        // The stored number is the length plus one, which leaves 0 free for null: 1 is an empty
        // string and 5 means that four bytes follow.
        const size_t length = static_cast<size_t>(n - 1);
        if (n < 0 || length > remaining()) {
            fail();
            return std::string();
        }
        std::string s(reinterpret_cast<const char*>(m_bytes + m_pos), length);
        m_pos += length;
        return s;
    }
    Color4F color() {
        const uint32_t c = static_cast<uint32_t>(int32());
        // Red sits in the top byte and alpha in the lowest, so FF8000FF reads as 1, 0.502, 0, 1.
        return Color4F(((c >> 24) & 0xff) / 255.0f, ((c >> 16) & 0xff) / 255.0f, ((c >> 8) & 0xff) / 255.0f,
                       (c & 0xff) / 255.0f);
    }
    bool floats(size_t n, std::vector<float>& out) {
        // Checked before the resize, so the vector cannot grow beyond what the remaining bytes can
        // fill.
        if (n > remaining() / 4) return fail();
        out.resize(n);
        for (size_t i = 0; i < n; ++i) out[i] = float32();
        return !m_failed;
    }

private:
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_pos = 0;
    bool m_failed = false;
};

class BinaryReader final {
public:
    // The budget for full-length keys follows from the file size: up to 16384 bytes it is the
    // floor of 1048576 values, above that 64 values per byte.
    BinaryReader(const uint8_t* bytes, size_t size) : m_in(bytes, size), m_keyBudget(keyValueBudget(size)) {}
    std::unique_ptr<SkeletonData> read();

private:
    // Logs the reason and marks the cursor as failed, so outer loops stop as well even where a
    // caller ignores the returned false.
    bool fail(const char* what) {
        ENGINE_LOG_WARN(kTag, "binary skeleton: %s", what);
        return m_in.fail();
    }
    bool ok() const { return !m_in.failed(); }
    /// Strings shared through the table: 0 is none, n is entry n-1.
    bool stringRef(std::string& out, bool* isNull = nullptr) {
        const int32_t i = m_in.varint(true);
        if (isNull) *isNull = i == 0;
        // Cleared first, so a null or failed reference does not leave an old value in the caller's
        // string.
        out.clear();
        if (i == 0) return ok();
        // Entry numbers start at 1, so a number equal to the table size is still valid and names
        // the last string.
        if (i < 0 || static_cast<size_t>(i) > m_strings.size()) return fail("string reference out of range");
        out = m_strings[static_cast<size_t>(i - 1)];
        return ok();
    }
    bool readBones();
    bool readSlots();
    bool readSkin(bool isDefault);
    bool readAttachment(const std::string& key, int slot, const std::string& skinName, Attachment& out,
                        bool& keep);
    bool readVertices(int vertexCount, Attachment& out);
    bool readEvents();
    bool readAnimation();
    bool readCurve(Curve& curve);
    bool skipEventTimeline();

    // A mesh that takes its geometry from another attachment. It is remembered by names, not by
    // pointers, because the skin being read is still a local object and the parent may stand in a
    // skin that comes later.
    struct LinkedMesh {
        std::string skin;
        int slot;
        std::string key;
        std::string parent;
        std::string parentSkin;
    };

    ByteReader m_in;
    std::unique_ptr<SkeletonData> m_data;
    // Filled once from the header and then only read; references resolve to copies of these
    // strings.
    std::vector<std::string> m_strings;
    std::vector<LinkedMesh> m_linked;
    // True when the file carries extra editor fields. They are spread over bones and attachments,
    // and each has to be consumed or all later reads would be misaligned.
    bool m_nonessential = false;
    std::vector<bool> m_eventHasAudio;  ///< per event: its keys carry volume and balance too
    size_t m_keyBudget;                 ///< full-length key values still allowed
};

std::unique_ptr<SkeletonData> BinaryReader::read() {
    m_data = std::make_unique<SkeletonData>();
    m_data->hash = m_in.string();
    m_data->version = m_in.string();
    m_data->x = m_in.float32();
    m_data->y = m_in.float32();
    m_data->width = m_in.float32();
    m_data->height = m_in.float32();
    m_nonessential = m_in.boolean();
    if (m_nonessential) {
        // The values are dropped, but the reads are needed to move the cursor past them.
        m_in.float32();  // fps, images and audio folders: editor-only
        m_in.string();
        m_in.string();
    }
    const int strings = m_in.count();
    for (int i = 0; i < strings && ok(); ++i) m_strings.push_back(m_in.string());
    // Bones come before slots because a slot's bone index is checked against the bones already
    // read.
    if (!ok() || !readBones() || !readSlots()) return nullptr;
    for (int kind = 0; kind < 3; ++kind) {
        // A failed read also returns 0, so the flag is tested as well to tell a real zero from the
        // end of the data.
        if (m_in.count() != 0 || !ok()) {
            fail("constraints are not supported");
            return nullptr;
        }
    }
    // The default skin stands first and without a name; the counted list after it holds the named
    // skins.
    if (!readSkin(true)) return nullptr;
    const int skins = m_in.count();
    for (int i = 0; i < skins && ok(); ++i) {
        if (!readSkin(false)) return nullptr;
    }
    // Links are resolved once all skins are stored, in file order. A parent that is itself a link
    // works only if it was listed earlier, since a link not yet filled has no regionUVs and is
    // refused here.
    for (const LinkedMesh& link : m_linked) {
        const int parentSkin = m_data->findSkin(link.parentSkin);
        const Attachment* parent =
            parentSkin < 0 ? nullptr
                           : m_data->skins[static_cast<size_t>(parentSkin)].find(link.slot, link.parent);
        if (!parent || parent->type != AttachmentType::Mesh || parent->regionUVs.empty()) {
            fail("linked mesh without a parent mesh");
            return nullptr;
        }
        Attachment& mesh =
            m_data->skins[static_cast<size_t>(m_data->findSkin(link.skin))].attachments[link.slot][link.key];
        // Only geometry is copied. The link keeps its own path and colour, so it can show another
        // image on the same mesh.
        mesh.bones = parent->bones;
        mesh.vertices = parent->vertices;
        mesh.worldVerticesLength = parent->worldVerticesLength;
        mesh.regionUVs = parent->regionUVs;
        mesh.triangles = parent->triangles;
        mesh.hullLength = parent->hullLength;
    }
    // Events must come before animations, because skipping an event key depends on whether its
    // event has audio.
    if (!readEvents()) return nullptr;
    const int animations = m_in.count();
    for (int i = 0; i < animations && ok(); ++i) {
        if (!readAnimation()) return nullptr;
    }
    if (!ok()) return nullptr;
    // The move is required: the pointer is a member, so it is not moved implicitly on return, and
    // it cannot be copied.
    return std::move(m_data);
}

bool BinaryReader::readBones() {
    // The smallest bone is a root with an empty name: 1 byte for the name, 32 for eight floats, 1
    // for the mode and 1 for the flag, 35 in all.
    const int count = m_in.count(35);
    if (count == 0) return fail("no bones");
    for (int i = 0; i < count && ok(); ++i) {
        BoneData bone;
        bone.name = m_in.string();
        // Limiting the index to i forces parents to precede their children; bone 3 may name 0, 1
        // or 2. This excludes cycles and lets the skeleton update its bones in a single pass.
        if (i > 0) bone.parent = m_in.index(i);
        bone.rotation = m_in.float32();
        bone.x = m_in.float32();
        bone.y = m_in.float32();
        bone.scaleX = m_in.float32();
        bone.scaleY = m_in.float32();
        bone.shearX = m_in.float32();
        bone.shearY = m_in.float32();
        bone.length = m_in.float32();
        const int mode = m_in.varint(true);
        // Range-checked before the cast, so no value outside the enum reaches the bone data.
        if (mode < 0 || mode > static_cast<int>(TransformMode::NoScaleOrReflection))
            return fail("bad transform mode");
        bone.transformMode = static_cast<TransformMode>(mode);
        m_in.boolean();  // skin required: skins that add bones are not supported, every bone is always on
        if (m_nonessential) m_in.int32();
        m_data->bones.push_back(bone);
    }
    return ok();
}

bool BinaryReader::readSlots() {
    const int count = m_in.count(11);
    for (int i = 0; i < count && ok(); ++i) {
        SlotData slot;
        slot.name = m_in.string();
        // Skeleton uses this index without a check of its own, so it has to be validated here.
        slot.bone = m_in.index(static_cast<int>(m_data->bones.size()));
        slot.color = m_in.color();
        m_in.int32();  // dark colour (two-colour tinting) is not drawn
        // The result can be ignored: a bad reference marks the cursor, and the loop condition or
        // the final ok() turns that into a failure.
        stringRef(slot.attachment);
        const int blend = m_in.varint(true);
        if (blend < 0 || blend > static_cast<int>(BlendMode::Screen)) return fail("bad blend mode");
        slot.blendMode = static_cast<BlendMode>(blend);
        m_data->slots.push_back(slot);
    }
    return ok();
}

bool BinaryReader::readSkin(bool isDefault) {
    Skin skin;
    if (isDefault) {
        skin.name = "default";
    } else {
        stringRef(skin.name);
        // A named skin starts with four index lists. Entries of the first are read and discarded;
        // an entry in any of the other three makes the file unsupported.
        for (int kind = 0; kind < 4; ++kind) {
            const int n = m_in.count();
            for (int k = 0; k < n && ok(); ++k) m_in.varint(true);  // bones and constraints owned by the skin
            if (kind > 0 && n > 0) return fail("skin constraints are not supported");
        }
        // Linked meshes find their skins by name, so a second skin of the same name would be
        // unreachable for them.
        if (skin.name.empty() || m_data->findSkin(skin.name) >= 0) return fail("skin without a unique name");
    }
    const int slots = m_in.count(2);
    // An empty default skin is not stored at all, so the skin list may start with a named skin or
    // stay empty.
    if (isDefault && slots == 0) return ok();
    const int slotCount = static_cast<int>(m_data->slots.size());
    for (int s = 0; s < slots && ok(); ++s) {
        const int slot = m_in.index(slotCount);
        const int attachments = m_in.count(2);
        for (int a = 0; a < attachments && ok(); ++a) {
            std::string key;
            stringRef(key);
            Attachment attachment;
            bool keep = true;
            // On failure the skin is dropped with the local object; nothing half-read enters
            // m_data.
            if (!readAttachment(key, slot, skin.name, attachment, keep)) return false;
            // Kinds that are not drawn have been parsed for their length only and are left out. If
            // a key occurs twice in one slot, the later attachment replaces the earlier.
            if (keep) skin.attachments[slot][key] = std::move(attachment);
        }
    }
    // Stored after its attachments are complete, so links recorded on the way refer to it by name.
    m_data->skins.push_back(std::move(skin));
    return ok();
}

bool BinaryReader::readVertices(int vertexCount, Attachment& out) {
    // Counts floats of the finished geometry, x and y per vertex, whether or not the vertices are
    // weighted.
    out.worldVerticesLength = vertexCount * 2;
    // Without weights the data is a plain run of x, y pairs in the space of the slot's bone.
    if (!m_in.boolean()) return m_in.floats(static_cast<size_t>(vertexCount) * 2, out.vertices);
    const int boneCount = static_cast<int>(m_data->bones.size());
    for (int v = 0; v < vertexCount && ok(); ++v) {
        // An influence takes at least 13 bytes: 1 for the bone index and 12 for x, y and weight.
        const int n = m_in.count(13);
        // The counts are stored in line with the indices. A vertex on bones 4 and 7 adds 2, 4, 7
        // to bones and six floats to vertices, the layout that the world-vertex loop in Skeleton
        // walks.
        out.bones.push_back(n);
        for (int k = 0; k < n && ok(); ++k) {
            out.bones.push_back(m_in.index(boneCount));
            const float x = m_in.float32(), y = m_in.float32(), w = m_in.float32();
            out.vertices.insert(out.vertices.end(), {x, y, w});
        }
    }
    return ok();
}

bool BinaryReader::readAttachment(const std::string& key, int slot, const std::string& skinName,
                                  Attachment& out, bool& keep) {
    std::string name;
    bool nameNull = false;
    stringRef(name, &nameNull);
    // Names fall back in two steps: a null name becomes the key, and a null path becomes that
    // name. A key "head" with both null gives the path "head".
    if (nameNull) name = key;
    // The attachment is named after its key in the skin; the stored name serves only as a source
    // for the path.
    out.name = key;
    const uint8_t type = m_in.byte();
    std::string path;
    bool pathNull = false;
    switch (type) {
        case kAttachmentRegion:
            out.type = AttachmentType::Region;
            stringRef(path, &pathNull);
            out.path = pathNull ? name : path;
            out.rotation = m_in.float32();
            out.x = m_in.float32();
            out.y = m_in.float32();
            out.scaleX = m_in.float32();
            out.scaleY = m_in.float32();
            out.width = m_in.float32();
            out.height = m_in.float32();
            out.color = m_in.color();
            return ok();
        case kAttachmentBoundingBox: {
            out.type = AttachmentType::BoundingBox;
            out.path = name;
            // The vertex count stands before the weighted flag that readVertices consumes, so it
            // is read here as the argument.
            if (!readVertices(m_in.count(8), out)) return fail("bad bounding box");
            if (m_nonessential) m_in.int32();
            return ok();
        }
        case kAttachmentMesh: {
            out.type = AttachmentType::Mesh;
            stringRef(path, &pathNull);
            out.path = pathNull ? name : path;
            out.color = m_in.color();
            // 8 bytes per vertex is the size of its two texture coordinates, which follow at once.
            const int vertexCount = m_in.count(8);
            if (!m_in.floats(static_cast<size_t>(vertexCount) * 2, out.regionUVs)) return fail("bad mesh");
            const int triangles = m_in.count(2);
            for (int t = 0; t < triangles && ok(); ++t) {
                const int i = static_cast<uint16_t>((m_in.byte() << 8) | m_in.byte());
                // An index beyond the vertices would make the renderer read outside the vertex
                // buffer.
                if (i >= vertexCount) return fail("mesh triangle out of range");
                out.triangles.push_back(static_cast<uint16_t>(i));
            }
            if (triangles % 3 != 0) return fail("mesh triangles not in threes");
            if (!readVertices(vertexCount, out)) return fail("bad mesh vertices");
            const int hull = m_in.varint(true);
            // The file counts hull vertices, while hullLength counts floats, so 5 becomes 10. A
            // value out of range is replaced by 0 and does not reject the mesh.
            out.hullLength = hull >= 0 && hull <= vertexCount ? hull * 2 : 0;
            if (m_nonessential) {
                const int edges = m_in.count(2);
                // An edge entry is two bytes here, which is also why the count was checked with 2
                // bytes per item.
                for (int e = 0; e < edges * 2 && ok(); ++e) m_in.byte();
                m_in.float32();  // width and height: editor-only
                m_in.float32();
            }
            return ok();
        }
        case kAttachmentLinkedMesh: {
            // Stored as an ordinary mesh without geometry; read() fills it from the parent after
            // the last skin.
            out.type = AttachmentType::Mesh;
            stringRef(path, &pathNull);
            out.path = pathNull ? name : path;
            out.color = m_in.color();
            std::string parentSkin, parent;
            bool skinNull = false;
            stringRef(parentSkin, &skinNull);
            stringRef(parent);
            m_in.boolean();  // inherit deform
            if (m_nonessential) {
                m_in.float32();
                m_in.float32();
            }
            // A null parent skin means the default one, entered under the name that readSkin gives
            // it.
            m_linked.push_back({skinName, slot, key, parent, skinNull ? "default" : parentSkin});
            return ok();
        }
        case kAttachmentPath: {
            // Parsed field by field although it is dropped, because the layout has no length field
            // that would allow a jump over it.
            keep = false;
            m_in.boolean();
            m_in.boolean();
            const int vertexCount = m_in.count(8);
            Attachment ignored;
            readVertices(vertexCount, ignored);
            std::vector<float> lengths;
            // One float is stored per three vertices, so 12 vertices are followed by 4 floats.
            m_in.floats(static_cast<size_t>(vertexCount / 3), lengths);
            if (m_nonessential) m_in.int32();
            return ok();
        }
        case kAttachmentPoint:
            out.type = AttachmentType::Point;
            out.path = name;
            out.rotation = m_in.float32();
            out.x = m_in.float32();
            out.y = m_in.float32();
            if (m_nonessential) m_in.int32();
            return ok();
        case kAttachmentClipping: {
            keep = false;
            m_in.varint(true);
            // The vertices go into a throwaway attachment, so the same parser moves the cursor
            // past both weighted and plain data.
            Attachment ignored;
            readVertices(m_in.count(8), ignored);
            if (m_nonessential) m_in.int32();
            return ok();
        }
        default:
            // Without knowing the type its length is unknown too, so reading cannot continue after
            // it.
            return fail("unknown attachment type");
    }
}

bool BinaryReader::readEvents() {
    const int events = m_in.count(11);
    for (int i = 0; i < events && ok(); ++i) {
        std::string name;
        stringRef(name);
        // Default values and texts of an event are discarded; what is kept is whether an audio
        // path is present.
        m_in.varint(false);
        m_in.float32();
        m_in.string();
        bool audioNull = true;
        m_in.string(&audioNull);
        // Two more floats follow just for events with an audio path, here and again in each of
        // their keys.
        if (!audioNull) {
            m_in.float32();
            m_in.float32();
        }
        m_eventHasAudio.push_back(!audioNull);
    }
    return ok();
}

bool BinaryReader::readCurve(Curve& curve) {
    const uint8_t type = m_in.byte();
    // Resets the curve first, so a linear or stepped one does not carry control points from
    // earlier use.
    curve = Curve();
    if (type == kCurveLinear) return ok();
    if (type == kCurveStepped) {
        curve.type = CurveType::Stepped;
        return ok();
    }
    if (type != kCurveBezier) return fail("unknown curve type");
    curve.type = CurveType::Bezier;
    // The two control points, x before y, as BinaryWriter::curve writes them.
    curve.cx1 = m_in.float32();
    curve.cy1 = m_in.float32();
    curve.cx2 = m_in.float32();
    curve.cy2 = m_in.float32();
    return ok();
}

/// Reads one key's time and checks the keys stay in order.
bool frameTime(ByteReader& in, const Timeline& tl, Keyframe& key) {
    key.time = in.float32();
    // Written as a negated comparison so that NaN is refused along with negative times. Equal
    // times are allowed: 0, 0.5, 0.5 passes, while 0.4 after 0.5 fails.
    if (!(key.time >= 0.0f) || (!tl.frames.empty() && key.time < tl.frames.back().time)) return in.fail();
    return !in.failed();
}

bool BinaryReader::readAnimation() {
    Animation anim;
    // The name is stored in place, not through the string table.
    anim.name = m_in.string();
    const int slotCount = static_cast<int>(m_data->slots.size());
    const int boneCount = static_cast<int>(m_data->bones.size());

    const int slots = m_in.count(2);
    for (int s = 0; s < slots && ok(); ++s) {
        const int slot = m_in.index(slotCount);
        const int timelines = m_in.count(2);
        for (int t = 0; t < timelines && ok(); ++t) {
            const uint8_t type = m_in.byte();
            if (type == kSlotTwoColor) return fail("two-colour timelines are not supported");
            // The length of a key depends on the timeline type, so an unknown type ends the read.
            if (type != kSlotAttachment && type != kSlotColor) return fail("unknown slot timeline");
            Timeline tl;
            tl.type = type == kSlotAttachment ? TimelineType::Attachment : TimelineType::Color;
            tl.target = slot;
            // An attachment key is the shortest with 5 bytes: 4 for the time and 1 for a string
            // reference.
            const int frames = m_in.count(5);
            // A failed count also arrives here as 0, so no timeline without keys gets into the
            // animation.
            if (frames == 0) return fail("empty timeline");
            for (int f = 0; f < frames && ok(); ++f) {
                Keyframe key;
                if (!frameTime(m_in, tl, key)) return fail("bad key time");
                if (type == kSlotAttachment) {
                    // A null reference leaves the name empty; the writer turns an empty name back
                    // into null.
                    stringRef(key.name);
                } else {
                    const Color4F c = m_in.color();
                    key.values[0] = c.r;
                    key.values[1] = c.g;
                    key.values[2] = c.b;
                    key.values[3] = c.a;
                    // A curve describes the way to the next key, so the last key has none. Reading
                    // one there would consume the bytes of whatever follows. Attachment keys carry
                    // no curve at all.
                    if (f < frames - 1 && !readCurve(key.curve)) return false;
                }
                tl.frames.push_back(std::move(key));
            }
            anim.timelines.push_back(std::move(tl));
        }
    }

    const int bones = m_in.count(2);
    for (int b = 0; b < bones && ok(); ++b) {
        const int bone = m_in.index(boneCount);
        const int timelines = m_in.count(2);
        for (int t = 0; t < timelines && ok(); ++t) {
            const uint8_t type = m_in.byte();
            Timeline tl;
            if (!boneTimelineOf(type, tl.type)) return fail("unknown bone timeline");
            tl.target = bone;
            // The shortest key is the last one of a rotate timeline: 4 bytes of time and 4 of
            // angle.
            const int frames = m_in.count(8);
            if (frames == 0) return fail("empty timeline");
            for (int f = 0; f < frames && ok(); ++f) {
                Keyframe key;
                if (!frameTime(m_in, tl, key)) return fail("bad key time");
                key.values[0] = m_in.float32();
                // Rotation has a single value; translate, scale and shear have an x and a y.
                if (type != kBoneRotate) key.values[1] = m_in.float32();
                if (f < frames - 1 && !readCurve(key.curve)) return false;
                tl.frames.push_back(std::move(key));
            }
            anim.timelines.push_back(std::move(tl));
        }
    }

    for (int kind = 0; kind < 3; ++kind) {
        // A count that failed also gives 0 and passes this test, but the flag stays set and the
        // end of the function reports it.
        if (m_in.count() != 0) return fail("constraint timelines are not supported");
    }

    const int deformSkins = m_in.count(3);
    for (int k = 0; k < deformSkins && ok(); ++k) {
        // This index counts the skins actually stored, so it depends on whether an empty default
        // skin was left out.
        const int skin = m_in.index(static_cast<int>(m_data->skins.size()));
        const int deformSlots = m_in.count(2);
        for (int s = 0; s < deformSlots && ok(); ++s) {
            const int slot = m_in.index(slotCount);
            const int timelines = m_in.count(2);
            for (int t = 0; t < timelines && ok(); ++t) {
                Timeline tl;
                tl.type = TimelineType::Deform;
                tl.skin = skin;
                tl.target = slot;
                stringRef(tl.attachment);
                // With no skins, or with a bad index, skin is 0 and may not exist, so the flag is
                // checked before the subscript.
                const Attachment* att =
                    ok() ? m_data->skins[static_cast<size_t>(skin)].find(slot, tl.attachment) : nullptr;
                if (!att || att->type == AttachmentType::Region || att->type == AttachmentType::Point)
                    return fail("deform of an attachment without vertices");
                // The full number of deform floats for this attachment. Stored keys always cover
                // all of it, even when the file gives just a part.
                const int length = att->deformLength();
                const int frames = m_in.count(5);
                if (frames == 0) return fail("empty timeline");
                for (int f = 0; f < frames && ok(); ++f) {
                    Keyframe key;
                    if (!frameTime(m_in, tl, key)) return fail("bad key time");
                    // At first this is a number of floats; it becomes an end position after start
                    // is added. Zero means that the key has no offsets, and its deform stays
                    // empty.
                    int end = m_in.varint(true);
                    if (end != 0) {
                        const int start = m_in.varint(true);
                        // Comparing with length - start avoids adding two unchecked numbers, which
                        // could overflow; start is known to be at most length by then.
                        if (start < 0 || end < 0 || start > length || end > length - start)
                            return fail("deform key out of range");
                        end += start;
                        // The budget is charged with the full length, not with the floats present,
                        // because a key of few bytes still allocates the whole vector.
                        if (static_cast<size_t>(length) > m_keyBudget)
                            return fail("keys too large for the file");
                        m_keyBudget -= static_cast<size_t>(length);
                        // Values outside the stored range stay 0, which means no offset. With
                        // length 8, a count of 4 and start 2, positions 2 to 5 are filled.
                        key.deform.assign(static_cast<size_t>(length), 0.0f);
                        if (static_cast<size_t>(end - start) > m_in.remaining() / 4)
                            return fail("truncated deform key");
                        for (int v = start; v < end; ++v) key.deform[static_cast<size_t>(v)] = m_in.float32();
                    }
                    if (f < frames - 1 && !readCurve(key.curve)) return false;
                    tl.frames.push_back(std::move(key));
                }
                anim.timelines.push_back(std::move(tl));
            }
        }
    }

    const int drawOrders = m_in.count(5);
    // A draw-order timeline is added only when there are keys, so an absent one is not confused
    // with an empty one.
    if (drawOrders > 0) {
        Timeline tl;
        tl.type = TimelineType::DrawOrder;
        for (int f = 0; f < drawOrders && ok(); ++f) {
            Keyframe key;
            if (!frameTime(m_in, tl, key)) return fail("bad key time");
            const int offsets = m_in.count(2);
            std::vector<std::pair<int, int>> list;
            for (int o = 0; o < offsets && ok(); ++o) {
                const int slot = m_in.index(slotCount);
                // Offsets may be negative although they are read as unsigned: -1 is stored as five
                // bytes with all 32 bits set, and the cast brings it back.
                list.emplace_back(slot, m_in.varint(true));
            }
            if (offsets > 0 && static_cast<size_t>(slotCount) > m_keyBudget)
                return fail("keys too large for the file");
            // A key without offsets stores nothing and costs nothing; any other may hold one entry
            // per slot.
            if (offsets > 0) m_keyBudget -= static_cast<size_t>(slotCount);
            // Without offsets the order stays empty, which stands for the setup order. The
            // conversion also checks range, order and collisions of the moves.
            if (offsets > 0 && !drawOrderFromOffsets(slotCount, list, key.drawOrder))
                return fail("bad draw order key");
            tl.frames.push_back(std::move(key));
        }
        anim.timelines.push_back(std::move(tl));
    }

    const int events = m_in.count(6);
    for (int e = 0; e < events && ok(); ++e) {
        // Event keys are parsed and dropped; the next animation starts right behind them.
        if (!skipEventTimeline()) return false;
    }
    if (!ok()) return fail("truncated animation");
    // Called once all timelines are in place and before the animation is moved into the data.
    anim.finish();
    m_data->animations.push_back(std::move(anim));
    return true;
}

bool BinaryReader::skipEventTimeline() {
    m_in.float32();
    const int event = m_in.index(static_cast<int>(m_eventHasAudio.size()));
    m_in.varint(false);
    m_in.float32();
    if (m_in.boolean()) m_in.string();
    // The flag is tested first because a failed index returns 0, which does not exist when there
    // are no events.
    if (ok() && m_eventHasAudio[static_cast<size_t>(event)]) {
        m_in.float32();
        m_in.float32();
    }
    return ok();
}

// ---- writing ----------------------------------------------------------------------------------

class ByteWriter final {
public:
    std::vector<uint8_t> bytes;

    void byte(uint8_t b) { bytes.push_back(b); }
    void boolean(bool b) { byte(b ? 1 : 0); }
    void int32(int32_t v) {
        const uint32_t u = static_cast<uint32_t>(v);
        // Highest byte first, the order in which ByteReader puts the value together.
        for (int shift = 24; shift >= 0; shift -= 8) byte(static_cast<uint8_t>(u >> shift));
    }
    void float32(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        // Stores the bit pattern, so infinities and NaN payload bits are carried over like
        // ordinary values.
        int32(static_cast<int32_t>(bits));
    }
    void varint(int32_t value, bool optimizePositive) {
        // Signed values are zig-zagged: for -2 the shift gives FFFFFFFC, and the xor with all ones
        // gives 3. Unsigned arithmetic also makes the shifts below bring in zeros, so the loop
        // ends after at most five bytes.
        uint32_t v = optimizePositive
                         ? static_cast<uint32_t>(value)
                         : (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
        while (v >= 0x80) {
            // The high bit announces another byte: 300 is written as AC, then 02.
            byte(static_cast<uint8_t>((v & 0x7f) | 0x80));
            v >>= 7;
        }
        byte(static_cast<uint8_t>(v));
    }
    void string(const std::string& s) {
        // Length plus one, so an empty string is written as 1 and 0 remains the mark for null.
        varint(static_cast<int32_t>(s.size()) + 1, true);
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void color(const Color4F& c) {
        auto channel = [](float f) {
            // Clamped and rounded, so writing limits colours to 0..1 in steps of 1/255; 0.5
            // becomes 128.
            return static_cast<uint32_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, f)) * 255.0f));
        };
        int32(
            static_cast<int32_t>(channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | channel(c.a)));
    }
};

class BinaryWriter final {
public:
    // Keeps a reference to the data and fills its buffers as it goes, so one writer serves for a
    // single write() call.
    explicit BinaryWriter(const SkeletonData& data) : m_data(data) {}
    std::vector<uint8_t> write();

private:
    void stringRef(const std::string& s, bool null = false) {
        if (null) {
            m_out.varint(0, true);
            return;
        }
        // A string is added on first use and numbered from 1. The first new string gets 1, the
        // second 2, and repeats reuse their number, which is what the reader subtracts 1 from.
        auto it = m_index.find(s);
        if (it == m_index.end()) {
            m_strings.push_back(s);
            it = m_index.emplace(s, static_cast<int>(m_strings.size())).first;
        }
        m_out.varint(it->second, true);
    }
    void curve(const Curve& c) {
        if (c.type == CurveType::Linear) {
            m_out.byte(kCurveLinear);
        } else if (c.type == CurveType::Stepped) {
            m_out.byte(kCurveStepped);
        } else {
            m_out.byte(kCurveBezier);
            m_out.float32(c.cx1);
            m_out.float32(c.cy1);
            m_out.float32(c.cx2);
            m_out.float32(c.cy2);
        }
    }
    void vertices(const Attachment& a) {
        // Vertices are written without their count; the caller must have written it before.
        m_out.boolean(a.isWeighted());
        if (!a.isWeighted()) {
            for (float v : a.vertices) m_out.float32(v);
            return;
        }
        // b walks the counts and bone indices, v the x, y, weight triples, in step with how
        // readVertices filled them.
        size_t b = 0, v = 0;
        for (int i = 0; i < a.vertexCount(); ++i) {
            const int n = a.bones[b++];
            m_out.varint(n, true);
            for (int k = 0; k < n; ++k, v += 3) {
                m_out.varint(a.bones[b++], true);
                m_out.float32(a.vertices[v]);
                m_out.float32(a.vertices[v + 1]);
                m_out.float32(a.vertices[v + 2]);
            }
        }
    }
    void attachment(const std::string& key, const Attachment& a);
    void skin(const Skin& s, bool isDefault);
    void animation(const Animation& anim);

    const SkeletonData& m_data;
    ByteWriter m_out;
    // Table entries in the order of first use; this order defines the numbers already written into
    // the body.
    std::vector<std::string> m_strings;
    std::map<std::string, int> m_index;
};

void BinaryWriter::attachment(const std::string& key, const Attachment& a) {
    stringRef(key);
    // A null name makes the reader take the key as the name.
    stringRef(std::string(), true);
    switch (a.type) {
        case AttachmentType::Region:
            m_out.byte(kAttachmentRegion);
            // A path equal to the key is written as null, which the reader resolves back to the
            // key through the null name.
            stringRef(a.path, a.path == key);
            for (float f : {a.rotation, a.x, a.y, a.scaleX, a.scaleY, a.width, a.height}) m_out.float32(f);
            m_out.color(a.color);
            break;
        case AttachmentType::BoundingBox:
            m_out.byte(kAttachmentBoundingBox);
            m_out.varint(a.vertexCount(), true);
            vertices(a);
            break;
        case AttachmentType::Mesh:
            // A mesh that was read as a link is written as a full mesh, since its geometry has
            // been copied into it.
            m_out.byte(kAttachmentMesh);
            stringRef(a.path, a.path == key);
            m_out.color(a.color);
            // This one count covers the texture coordinates and the vertices further down.
            m_out.varint(a.vertexCount(), true);
            for (float f : a.regionUVs) m_out.float32(f);
            m_out.varint(static_cast<int32_t>(a.triangles.size()), true);
            for (uint16_t t : a.triangles) {
                m_out.byte(static_cast<uint8_t>(t >> 8));
                m_out.byte(static_cast<uint8_t>(t & 0xff));
            }
            vertices(a);
            // Converts floats back to vertices, the reverse of the doubling on reading.
            m_out.varint(a.hullLength / 2, true);
            break;
        case AttachmentType::Point:
            m_out.byte(kAttachmentPoint);
            for (float f : {a.rotation, a.x, a.y}) m_out.float32(f);
            break;
    }
}

void BinaryWriter::skin(const Skin& s, bool isDefault) {
    if (!isDefault) {
        stringRef(s.name);
        // The four empty index lists that the reader expects after the name of a named skin; the
        // default skin has neither.
        for (int kind = 0; kind < 4; ++kind) m_out.varint(0, true);
    }
    m_out.varint(static_cast<int32_t>(s.attachments.size()), true);
    for (const auto& bySlot : s.attachments) {
        m_out.varint(bySlot.first, true);
        m_out.varint(static_cast<int32_t>(bySlot.second.size()), true);
        for (const auto& entry : bySlot.second) attachment(entry.first, entry.second);
    }
}

// Groups the chosen timelines by their target, since the layout stores a target once with all its
// timelines. Targets come out in ascending order and timelines of one target keep their relative
// order. The pointers refer into the animation, which must not change while the groups are in use.
template <typename Pred>
std::map<int, std::vector<const Timeline*>> timelinesBy(const Animation& anim, Pred pred) {
    std::map<int, std::vector<const Timeline*>> grouped;
    for (const Timeline& tl : anim.timelines) {
        if (pred(tl)) grouped[tl.target].push_back(&tl);
    }
    return grouped;
}

void BinaryWriter::animation(const Animation& anim) {
    m_out.string(anim.name);
    // The sections must follow the reader's order: slots, bones, three constraint counts, deforms,
    // draw order, events. Timelines of mixed kinds are therefore regrouped, and their order in the
    // animation is not preserved.
    const auto slots = timelinesBy(anim, [](const Timeline& t) {
        return t.type == TimelineType::Attachment || t.type == TimelineType::Color;
    });
    m_out.varint(static_cast<int32_t>(slots.size()), true);
    for (const auto& entry : slots) {
        m_out.varint(entry.first, true);
        m_out.varint(static_cast<int32_t>(entry.second.size()), true);
        for (const Timeline* tl : entry.second) {
            m_out.byte(tl->type == TimelineType::Attachment ? kSlotAttachment : kSlotColor);
            m_out.varint(static_cast<int32_t>(tl->frames.size()), true);
            for (size_t f = 0; f < tl->frames.size(); ++f) {
                const Keyframe& key = tl->frames[f];
                m_out.float32(key.time);
                if (tl->type == TimelineType::Attachment) {
                    stringRef(key.name, key.name.empty());
                    // Attachment keys end after the name and must not reach the curve code below.
                    continue;
                }
                m_out.color(Color4F(key.values[0], key.values[1], key.values[2], key.values[3]));
                // The last key gets no curve, matching the condition in the reader.
                if (f + 1 < tl->frames.size()) curve(key.curve);
            }
        }
    }
    const auto bones = timelinesBy(anim, [](const Timeline& t) {
        return t.type == TimelineType::Rotate || t.type == TimelineType::Translate ||
               t.type == TimelineType::Scale || t.type == TimelineType::Shear;
    });
    m_out.varint(static_cast<int32_t>(bones.size()), true);
    for (const auto& entry : bones) {
        m_out.varint(entry.first, true);
        m_out.varint(static_cast<int32_t>(entry.second.size()), true);
        for (const Timeline* tl : entry.second) {
            m_out.byte(boneTimelineByte(tl->type));
            m_out.varint(static_cast<int32_t>(tl->frames.size()), true);
            for (size_t f = 0; f < tl->frames.size(); ++f) {
                const Keyframe& key = tl->frames[f];
                m_out.float32(key.time);
                m_out.float32(key.values[0]);
                if (tl->type != TimelineType::Rotate) m_out.float32(key.values[1]);
                if (f + 1 < tl->frames.size()) curve(key.curve);
            }
        }
    }
    // Zero counts for the three kinds of constraint timeline, which the reader checks for and
    // needs to find here.
    for (int kind = 0; kind < 3; ++kind) m_out.varint(0, true);

    std::map<int, std::map<int, std::vector<const Timeline*>>> deforms;  // skin → slot → timelines
    for (const Timeline& tl : anim.timelines) {
        if (tl.type == TimelineType::Deform) deforms[tl.skin][tl.target].push_back(&tl);
    }
    m_out.varint(static_cast<int32_t>(deforms.size()), true);
    for (const auto& bySkin : deforms) {
        m_out.varint(bySkin.first, true);
        m_out.varint(static_cast<int32_t>(bySkin.second.size()), true);
        for (const auto& bySlot : bySkin.second) {
            m_out.varint(bySlot.first, true);
            m_out.varint(static_cast<int32_t>(bySlot.second.size()), true);
            for (const Timeline* tl : bySlot.second) {
                stringRef(tl->attachment);
                m_out.varint(static_cast<int32_t>(tl->frames.size()), true);
                for (size_t f = 0; f < tl->frames.size(); ++f) {
                    const Keyframe& key = tl->frames[f];
                    m_out.float32(key.time);
                    // The deform is written in full with start 0, even if many values are zero. An
                    // empty one becomes a single 0 and, as in the reader, no start follows it.
                    m_out.varint(static_cast<int32_t>(key.deform.size()), true);
                    if (!key.deform.empty()) {
                        m_out.varint(0, true);
                        for (float v : key.deform) m_out.float32(v);
                    }
                    if (f + 1 < tl->frames.size()) curve(key.curve);
                }
            }
        }
    }

    const Timeline* drawOrder = nullptr;
    for (const Timeline& tl : anim.timelines) {
        if (tl.type == TimelineType::DrawOrder) drawOrder = &tl;
    }
    m_out.varint(drawOrder ? static_cast<int32_t>(drawOrder->frames.size()) : 0, true);
    if (drawOrder) {
        for (const Keyframe& key : drawOrder->frames) {
            m_out.float32(key.time);
            // An empty order gives no offsets and so stands for the setup order on reading too.
            const auto offsets = drawOrderToOffsets(key.drawOrder);
            m_out.varint(static_cast<int32_t>(offsets.size()), true);
            for (const auto& o : offsets) {
                m_out.varint(o.first, true);
                // A negative offset takes five bytes in this form, which the reader expects;
                // zig-zag would give other numbers.
                m_out.varint(o.second, true);
            }
        }
    }
    m_out.varint(0, true);  // events
}

std::vector<uint8_t> BinaryWriter::write() {
    // Body first, so the string table it needs is known; the header then goes in front.
    for (size_t i = 0; i < m_data.bones.size(); ++i) {
        const BoneData& b = m_data.bones[i];
        if (i == 0) m_out.varint(static_cast<int32_t>(m_data.bones.size()), true);
        m_out.string(b.name);
        if (i > 0) m_out.varint(b.parent, true);
        for (float f : {b.rotation, b.x, b.y, b.scaleX, b.scaleY, b.shearX, b.shearY, b.length})
            m_out.float32(f);
        // Enum values go into the file as numbers, so reordering TransformMode would change the
        // meaning of existing files.
        m_out.varint(static_cast<int32_t>(b.transformMode), true);
        m_out.boolean(false);
    }
    m_out.varint(static_cast<int32_t>(m_data.slots.size()), true);
    for (const SlotData& s : m_data.slots) {
        m_out.string(s.name);
        m_out.varint(s.bone, true);
        m_out.color(s.color);
        // Fills the four bytes that the reader skips as the dark colour.
        m_out.int32(-1);
        // A slot without a setup attachment gets a null reference and no entry in the string
        // table.
        stringRef(s.attachment, s.attachment.empty());
        m_out.varint(static_cast<int32_t>(s.blendMode), true);
    }
    for (int kind = 0; kind < 3; ++kind) m_out.varint(0, true);
    const Skin* def = m_data.defaultSkin();
    if (def)
        skin(*def, true);
    else
        m_out.varint(0, true);
    // The default skin has been written already and is not part of this count; the address
    // comparison in the loop leaves it out as well.
    m_out.varint(static_cast<int32_t>(m_data.skins.size()) - (def ? 1 : 0), true);
    for (const Skin& s : m_data.skins) {
        if (&s != def) skin(s, false);
    }
    m_out.varint(0, true);  // events
    m_out.varint(static_cast<int32_t>(m_data.animations.size()), true);
    for (const Animation& anim : m_data.animations) animation(anim);

    // The header goes into its own buffer because the string table is complete only now that the
    // whole body exists.
    ByteWriter head;
    head.string(m_data.hash);
    head.string(m_data.version);
    for (float f : {m_data.x, m_data.y, m_data.width, m_data.height}) head.float32(f);
    // Declares that no editor fields follow. The body was written without them, so this flag has
    // to stay false unless they are added there too.
    head.boolean(false);
    head.varint(static_cast<int32_t>(m_strings.size()), true);
    for (const std::string& s : m_strings) head.string(s);
    // The body has no absolute positions in it, so it can be appended unchanged.
    head.bytes.insert(head.bytes.end(), m_out.bytes.begin(), m_out.bytes.end());
    return head.bytes;
}

}  // namespace

std::unique_ptr<SkeletonData> SkeletonBinary::read(const uint8_t* bytes, size_t size) {
    // Also covers an empty file, for which readFile may pass a null pointer with size 0.
    if (!bytes || size == 0) {
        ENGINE_LOG_WARN(kTag, "binary skeleton is empty");
        return nullptr;
    }
    // The reader lives only for this call; the result owns its strings and vectors, so the bytes
    // may be freed afterwards.
    return BinaryReader(bytes, size).read();
}

std::unique_ptr<SkeletonData> SkeletonBinary::readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ENGINE_LOG_WARN(kTag, "cannot read skeleton %s", path.c_str());
        return nullptr;
    }
    // The whole file is read into memory first, since the size checks need to know how many bytes
    // are left. The extra parentheses keep the line from being parsed as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    return read(bytes.data(), bytes.size());
}

std::vector<uint8_t> SkeletonBinary::write(const SkeletonData& data) {
    return BinaryWriter(data).write();
}

}  // namespace engine
