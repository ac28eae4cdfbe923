/** @file SkeletonJson.cpp JSON skeleton reader: every value type- and range-checked before use. */
#include "engine/spine/SkeletonJson.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/spine/DrawOrder.h"
#include "engine/spine/ReaderLimits.h"

namespace engine {
namespace {

// Turns JSON text into a SkeletonData, or into nullptr with a logged reason. SkeletonJson::read
// parses the text and hands the tree to a JsonReader made for that one file, which fills m_data in
// a fixed order: bones, slots, skins, linked meshes, animations. Each stage turns names into
// indices of what earlier stages stored, so the order cannot change. A false from a stage passes
// up through its callers and ends the load. Keys that grow when expanded draw on one budget,
// derived from the text size and shared by all animations.
constexpr const char* kTag = "spine";

// A value of the wrong type is treated like a missing one and gives the fallback, so callers that
// must refuse bad types check the member themselves.
float num(const Json::Value& o, const char* key, float fallback) {
    if (!o.isObject() || !o.isMember(key) || !o[key].isNumeric()) return fallback;
    return o[key].asFloat();
}

// With the default fallback, absent, null and non-string values all come back empty, which callers
// take to mean "not given".
std::string str(const Json::Value& o, const char* key, const std::string& fallback = std::string()) {
    if (!o.isObject() || !o.isMember(key) || !o[key].isString()) return fallback;
    return o[key].asString();
}

// The static null gives a missing member something to refer to after the call returns. A found
// member is a reference into `o`, so it lasts only as long as the parsed tree.
const Json::Value& member(const Json::Value& o, const char* key) {
    static const Json::Value kNull;
    return o.isObject() && o.isMember(key) ? o[key] : kNull;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// "RRGGBBAA" or "RRGGBB"; false on anything else.
bool parseColor(const std::string& hex, Color4F& out) {
    if (hex.size() != 8 && hex.size() != 6) return false;
    // Alpha starts at 1 so that the six-digit form is opaque. "ff8000" gives 255/255 = 1, 128/255
    // = about 0.502, 0, and the untouched alpha of 1.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        const int hi = hexDigit(hex[i * 2]), lo = hexDigit(hex[i * 2 + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only once every digit has passed, so a bad string leaves the caller's colour as it
    // was.
    out = Color4F(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// Fails on the first element that is not a number; `out` then holds the elements before it, so
// callers must not use it after a false.
bool floats(const Json::Value& array, std::vector<float>& out) {
    if (!array.isArray()) return false;
    out.clear();
    out.reserve(array.size());
    for (const Json::Value& v : array) {
        if (!v.isNumeric()) return false;
        out.push_back(v.asFloat());
    }
    return true;
}

// Holds the state of a single load: the skeleton being built, the linked meshes still waiting for
// geometry, and the remaining key budget. read moves the skeleton out at the end, so a reader is
// made anew for each text.
class JsonReader final {
public:
    explicit JsonReader(size_t fileBytes) : m_keyBudget(keyValueBudget(fileBytes)) {}
    std::unique_ptr<SkeletonData> read(const Json::Value& root);

private:
    // Returns false so that a stage can log and give up in one statement. Errors are often logged
    // twice, first with the detail and then by the caller with the skin or animation concerned.
    bool fail(const std::string& what) {
        ENGINE_LOG_WARN(kTag, "skeleton JSON: %s", what.c_str());
        return false;
    }
    bool readBones(const Json::Value& bones);
    bool readSlots(const Json::Value& slots);
    bool readSkins(const Json::Value& skins);
    bool readSkin(const std::string& name, const Json::Value& bySlot);
    bool readAttachment(const std::string& key, const Json::Value& map, Attachment& out);
    bool readVertices(const Json::Value& map, int worldLength, Attachment& out);
    bool resolveLinkedMeshes();
    bool readAnimation(const std::string& name, const Json::Value& map);
    bool readBoneTimelines(const Json::Value& bones, Animation& anim);
    bool readSlotTimelines(const Json::Value& slots, Animation& anim);
    bool readDeformTimelines(const Json::Value& deform, Animation& anim);
    bool readDrawOrderTimeline(const Json::Value& frames, Animation& anim);
    bool readCurve(const Json::Value& key, Curve& curve);
    bool readFrames(const Json::Value& frames, TimelineType type, Timeline& out);

    // A mesh that borrows its geometry from another. Skins are kept by name because readSkins may
    // still reorder the vector, which would make an index stale; the slot can be an index since
    // all slots are already read.
    struct LinkedMesh {
        std::string skin;
        int slot;
        std::string key;
        std::string parent;
        std::string parentSkin;
    };

    std::unique_ptr<SkeletonData> m_data;
    std::vector<LinkedMesh> m_linked;
    // Deform and draw-order keys are short in the text but stored at full length, so a small file
    // could otherwise ask for very large amounts of memory.
    size_t m_keyBudget;  ///< full-length key values still allowed
};

std::unique_ptr<SkeletonData> JsonReader::read(const Json::Value& root) {
    if (!root.isObject()) {
        fail("not an object");
        return nullptr;
    }
    m_data = std::make_unique<SkeletonData>();
    const Json::Value& skeleton = member(root, "skeleton");
    m_data->hash = str(skeleton, "hash");
    m_data->version = str(skeleton, "spine");
    m_data->x = num(skeleton, "x", 0.0f);
    m_data->y = num(skeleton, "y", 0.0f);
    m_data->width = num(skeleton, "width", 0.0f);
    m_data->height = num(skeleton, "height", 0.0f);
    // The short-circuit keeps the stages in dependency order and stops at the first failure.
    // Linked meshes wait until every skin is in, as a parent may sit in a skin that is read later.
    if (!readBones(member(root, "bones")) || !readSlots(member(root, "slots")) ||
        !readSkins(member(root, "skins")) || !resolveLinkedMeshes())
        return nullptr;
    const Json::Value& animations = member(root, "animations");
    if (!animations.isNull() && !animations.isObject()) {
        fail("animations is not an object");
        return nullptr;
    }
    // Animations are optional: null gives an empty name list and the skeleton still loads. Member
    // names come back sorted, so animations are stored in name order and not in file order.
    for (const std::string& name :
         animations.isObject() ? animations.getMemberNames() : std::vector<std::string>()) {
        if (!readAnimation(name, animations[name])) return nullptr;
    }
    return std::move(m_data);
}

// Unknown names are reported through `ok`, because the returned Normal is also a valid result.
// Once a mode string is present the two older flags are ignored.
TransformMode transformModeOf(const Json::Value& bone, bool& ok) {
    ok = true;
    const std::string mode = str(bone, "transform");
    if (mode.empty()) {
        // Exports before 3.5 wrote two flags instead of a mode.
        const bool rotation =
            !member(bone, "inheritRotation").isBool() || member(bone, "inheritRotation").asBool();
        // A flag that is missing or not a boolean counts as inherited, so only an explicit false
        // changes the mode. With inheritRotation false and inheritScale absent the result is
        // NoRotationOrReflection.
        const bool scale = !member(bone, "inheritScale").isBool() || member(bone, "inheritScale").asBool();
        if (!rotation && !scale) return TransformMode::OnlyTranslation;
        if (!rotation) return TransformMode::NoRotationOrReflection;
        if (!scale) return TransformMode::NoScale;
        return TransformMode::Normal;
    }
    if (mode == "normal") return TransformMode::Normal;
    if (mode == "onlyTranslation") return TransformMode::OnlyTranslation;
    if (mode == "noRotationOrReflection") return TransformMode::NoRotationOrReflection;
    if (mode == "noScale") return TransformMode::NoScale;
    if (mode == "noScaleOrReflection") return TransformMode::NoScaleOrReflection;
    ok = false;
    return TransformMode::Normal;
}

// Parents are searched among the bones stored so far, so a bone naming itself or a later bone is
// refused. This is what keeps parents before children in the vector and rules out cycles.
bool JsonReader::readBones(const Json::Value& bones) {
    if (!bones.isArray() || bones.empty()) return fail("no bones");
    for (const Json::Value& b : bones) {
        BoneData bone;
        bone.name = str(b, "name");
        // Everything later refers to bones by name, and a duplicate could never be reached because
        // look-ups return the first match. An entry that is not an object has no name and is
        // refused here as well.
        if (bone.name.empty() || m_data->findBone(bone.name) >= 0) return fail("bone without a unique name");
        const std::string parent = str(b, "parent");
        if (!parent.empty()) {
            bone.parent = m_data->findBone(parent);
            if (bone.parent < 0) return fail("bone " + bone.name + " has an unknown parent");
        } else if (!m_data->bones.empty()) {
            // Only the first bone may lack a parent, so there is exactly one root and it has index
            // 0.
            return fail("bone " + bone.name + " has no parent");
        }
        bone.length = num(b, "length", 0.0f);
        bone.x = num(b, "x", 0.0f);
        bone.y = num(b, "y", 0.0f);
        bone.rotation = num(b, "rotation", 0.0f);
        bone.scaleX = num(b, "scaleX", 1.0f);
        bone.scaleY = num(b, "scaleY", 1.0f);
        bone.shearX = num(b, "shearX", 0.0f);
        bone.shearY = num(b, "shearY", 0.0f);
        bool ok = true;
        bone.transformMode = transformModeOf(b, ok);
        if (!ok) return fail("bone " + bone.name + " has an unknown transform mode");
        m_data->bones.push_back(bone);
    }
    return true;
}

// A skeleton without slots is accepted. The array order is kept, since it is the setup draw order
// and slot indices refer to it.
bool JsonReader::readSlots(const Json::Value& slots) {
    if (slots.isNull()) return true;
    if (!slots.isArray()) return fail("slots is not an array");
    for (const Json::Value& s : slots) {
        SlotData slot;
        slot.name = str(s, "name");
        if (slot.name.empty() || m_data->findSlot(slot.name) >= 0) return fail("slot without a unique name");
        // A missing "bone" gives an empty name, which no stored bone has, so it is refused like an
        // unknown one.
        slot.bone = m_data->findBone(str(s, "bone"));
        if (slot.bone < 0) return fail("slot " + slot.name + " has an unknown bone");
        const std::string color = str(s, "color");
        if (!color.empty() && !parseColor(color, slot.color))
            return fail("slot " + slot.name + " has a bad colour");
        // Not checked against the skins, which are read after the slots.
        slot.attachment = str(s, "attachment");
        const std::string blend = str(s, "blend", "normal");
        if (blend == "normal")
            slot.blendMode = BlendMode::Normal;
        else if (blend == "additive")
            slot.blendMode = BlendMode::Additive;
        else if (blend == "multiply")
            slot.blendMode = BlendMode::Multiply;
        else if (blend == "screen")
            slot.blendMode = BlendMode::Screen;
        else
            return fail("slot " + slot.name + " has an unknown blend mode");
        m_data->slots.push_back(slot);
    }
    return true;
}

// Accepts both layouts: an array of objects with "name" and "attachments", or an object keyed by
// skin name. The object form yields skins in sorted name order.
bool JsonReader::readSkins(const Json::Value& skins) {
    if (skins.isArray()) {
        for (const Json::Value& skin : skins) {
            if (!readSkin(str(skin, "name"), member(skin, "attachments"))) return false;
        }
    } else if (skins.isObject()) {
        for (const std::string& name : skins.getMemberNames()) {
            if (!readSkin(name, skins[name])) return false;
        }
    } else if (!skins.isNull()) {
        return fail("skins is neither an array nor an object");
    }
    // The default skin is the fallback of every other; keep it where lookups expect it.
    const int def = m_data->findSkin("default");
    // Moves the default skin to the front and shifts those before it by one, keeping their order:
    // [a, b, default, c] has def = 2 and becomes [default, a, b, c]. Nothing moves for 0 (already
    // first) or -1 (absent). It has to happen before animations are read, as deform timelines
    // store skin indices.
    if (def > 0)
        std::rotate(m_data->skins.begin(), m_data->skins.begin() + def, m_data->skins.begin() + def + 1);
    return true;
}

// The skin is added to m_data only after all its attachments are read. One with no attachments is
// still added, so that animations can name it.
bool JsonReader::readSkin(const std::string& name, const Json::Value& bySlot) {
    if (name.empty() || m_data->findSkin(name) >= 0) return fail("skin without a unique name");
    if (!bySlot.isNull() && !bySlot.isObject()) return fail("skin " + name + " is not an object");
    Skin skin;
    skin.name = name;
    for (const std::string& slotName :
         bySlot.isObject() ? bySlot.getMemberNames() : std::vector<std::string>()) {
        const int slot = m_data->findSlot(slotName);
        const Json::Value& byName = bySlot[slotName];
        if (slot < 0 || !byName.isObject())
            return fail("skin " + name + " names an unknown slot " + slotName);
        for (const std::string& key : byName.getMemberNames()) {
            const Json::Value& map = byName[key];
            const std::string type = str(map, "type", "region");
            // Skipped without an error, so the rest of the skin loads; looking up such a name in
            // the skin finds nothing.
            if (type == "path" || type == "clipping") continue;
            if (type == "linkedmesh") {
                // Noted here because this is where the skin, slot and key are all known. The
                // attachment itself is stored below without geometry, and resolveLinkedMeshes
                // fills it in.
                m_linked.push_back({name, slot, key, str(map, "parent"), str(map, "skin", "default")});
            }
            Attachment attachment;
            if (!readAttachment(key, map, attachment))
                return fail("skin " + name + ": bad attachment " + key);
            skin.attachments[slot][key] = std::move(attachment);
        }
    }
    m_data->skins.push_back(std::move(skin));
    return true;
}

bool JsonReader::readAttachment(const std::string& key, const Json::Value& map, Attachment& out) {
    if (!map.isObject()) return false;
    const std::string type = str(map, "type", "region");
    out.name = key;
    // The atlas region is looked up by this path: "path" wins, then "name", then the key in the
    // skin. The attachment's own name is always the key, so animations find it whatever image it
    // uses.
    out.path = str(map, "path", str(map, "name", key));
    const std::string color = str(map, "color");
    if (!color.empty() && !parseColor(color, out.color)) return false;
    if (type == "region") {
        out.type = AttachmentType::Region;
        out.x = num(map, "x", 0.0f);
        out.y = num(map, "y", 0.0f);
        out.rotation = num(map, "rotation", 0.0f);
        out.scaleX = num(map, "scaleX", 1.0f);
        out.scaleY = num(map, "scaleY", 1.0f);
        out.width = num(map, "width", 32.0f);
        out.height = num(map, "height", 32.0f);
        return true;
    }
    if (type == "point") {
        out.type = AttachmentType::Point;
        out.x = num(map, "x", 0.0f);
        out.y = num(map, "y", 0.0f);
        out.rotation = num(map, "rotation", 0.0f);
        return true;
    }
    if (type == "boundingbox") {
        out.type = AttachmentType::BoundingBox;
        const Json::Value& count = member(map, "vertexCount");
        // The upper limit of 1048576 vertices keeps the doubled count passed to readVertices well
        // inside an int.
        if (!count.isIntegral() || count.asInt64() < 0 || count.asInt64() > 1 << 20) return false;
        return readVertices(map, static_cast<int>(count.asInt64()) * 2, out);
    }
    if (type == "mesh" || type == "linkedmesh") {
        out.type = AttachmentType::Mesh;
        if (type == "linkedmesh") return true;  // geometry comes from the parent once all skins are read
        // There is one UV pair per vertex, so the number of UV values equals the number of world
        // coordinates. Eight values mean four vertices, and readVertices is asked for a length of
        // 8.
        if (!floats(member(map, "uvs"), out.regionUVs) || out.regionUVs.size() % 2 != 0) return false;
        if (!readVertices(map, static_cast<int>(out.regionUVs.size()), out)) return false;
        const Json::Value& triangles = member(map, "triangles");
        if (!triangles.isArray() || triangles.size() % 3 != 0) return false;
        for (const Json::Value& t : triangles) {
            // An index at or past the vertex count would make drawing read beyond the mesh, so the
            // whole attachment is refused.
            if (!t.isIntegral() || t.asInt64() < 0 || t.asInt64() >= out.vertexCount()) return false;
            out.triangles.push_back(static_cast<uint16_t>(t.asInt64()));
        }
        const float hull = num(map, "hull", 0.0f);
        // The file counts hull vertices while hullLength counts coordinates, so a hull of 4 is
        // stored as 8. An out-of-range hull becomes 0 and does not fail the mesh.
        out.hullLength = hull >= 0.0f && hull <= out.vertexCount() ? static_cast<int>(hull) * 2 : 0;
        return true;
    }
    return false;
}

/// Plain (x, y) pairs when the array has exactly `worldLength` numbers; otherwise the weighted form.
bool JsonReader::readVertices(const Json::Value& map, int worldLength, Attachment& out) {
    std::vector<float> raw;
    if (!floats(member(map, "vertices"), raw)) return false;
    out.worldVerticesLength = worldLength;
    // The form is told apart by length alone. A vertex bound to at least one bone takes five or
    // more numbers, against two in the plain form. `bones` stays empty for plain vertices.
    if (static_cast<int>(raw.size()) == worldLength) {
        out.vertices = std::move(raw);
        return true;
    }
    const size_t boneCount = m_data->bones.size();
    size_t i = 0;
    // Each weighted vertex is a bone count followed by four numbers per bone: its index and three
    // values. For one vertex, [2, 0,5,6,0.5, 1,7,8,0.5] gives bones {2, 0, 1} and vertices {5, 6,
    // 0.5, 7, 8, 0.5}, and `i` ends at 9.
    for (int v = 0; v < worldLength / 2; ++v) {
        if (i >= raw.size()) return false;
        const float countF = raw[i++];
        // Counts and indices arrive as floats, so fractions are refused before the cast could
        // quietly round them down.
        if (countF < 0.0f || countF > static_cast<float>(boneCount) || countF != std::floor(countF))
            return false;
        const int count = static_cast<int>(countF);
        // Checked for the whole group at once, so the reads up to raw[i + 3] below stay in range.
        if (raw.size() - i < static_cast<size_t>(count) * 4) return false;
        out.bones.push_back(count);
        for (int k = 0; k < count; ++k) {
            const float bone = raw[i];
            if (bone < 0.0f || bone >= static_cast<float>(boneCount) || bone != std::floor(bone))
                return false;
            out.bones.push_back(static_cast<int>(bone));
            out.vertices.insert(out.vertices.end(), {raw[i + 1], raw[i + 2], raw[i + 3]});
            i += 4;
        }
    }
    // Leftover numbers mean the array does not match the vertex count, so they are an error too.
    return i == raw.size();
}

// Copies geometry only; the linked mesh keeps its own name, path and colour. Links are handled in
// the order they were read, so a parent that is itself linked must have been resolved earlier in
// the list.
bool JsonReader::resolveLinkedMeshes() {
    for (const LinkedMesh& link : m_linked) {
        const int parentSkin = m_data->findSkin(link.parentSkin);
        if (parentSkin < 0) return fail("linked mesh " + link.key + " names an unknown skin");
        const Attachment* parent =
            m_data->skins[static_cast<size_t>(parentSkin)].find(link.slot, link.parent);
        // Empty UVs mark a mesh that has no geometry yet, which also catches a mesh that names
        // itself as parent.
        if (!parent || parent->type != AttachmentType::Mesh || parent->regionUVs.empty())
            return fail("linked mesh " + link.key + " has no parent mesh");
        Skin& skin = m_data->skins[static_cast<size_t>(m_data->findSkin(link.skin))];
        // readSkin already stored this entry, so operator[] finds it and inserts nothing.
        Attachment& mesh = skin.attachments[link.slot][link.key];
        mesh.bones = parent->bones;
        mesh.vertices = parent->vertices;
        mesh.worldVerticesLength = parent->worldVerticesLength;
        mesh.regionUVs = parent->regionUVs;
        mesh.triangles = parent->triangles;
        mesh.hullLength = parent->hullLength;
    }
    return true;
}

// The curve is reset first, and that default stands for linear: both a missing "curve" and the
// string "linear" leave it as it is. Any other string except "stepped" is an error.
bool JsonReader::readCurve(const Json::Value& key, Curve& curve) {
    const Json::Value& c = member(key, "curve");
    curve = Curve();
    if (c.isNull()) return true;
    if (c.isString()) {
        if (c.asString() == "stepped") curve.type = CurveType::Stepped;
        return c.asString() == "stepped" || c.asString() == "linear";
    }
    if (c.isArray()) {
        std::vector<float> values;
        if (!floats(c, values) || values.size() != 4) return false;
        curve = {CurveType::Bezier, values[0], values[1], values[2], values[3]};
        return true;
    }
    if (!c.isNumeric()) return false;
    // In this form "curve" is the first control value and the others are sibling members. With
    // curve 0.25 and c3 0.75 the result is (0.25, 0, 0.75, 1).
    curve = {CurveType::Bezier, c.asFloat(), num(key, "c2", 0.0f), num(key, "c3", 1.0f),
             num(key, "c4", 1.0f)};
    return true;
}

// Adds exactly one keyframe per JSON element or fails. readDeformTimelines depends on this when it
// matches keys to their JSON by index.
bool JsonReader::readFrames(const Json::Value& frames, TimelineType type, Timeline& out) {
    if (!frames.isArray() || frames.empty()) return false;
    out.type = type;
    for (const Json::Value& f : frames) {
        if (!f.isObject()) return false;
        Keyframe key;
        key.time = num(f, "time", 0.0f);
        // Times may repeat but not go backwards. A missing time counts as 0, so it is accepted
        // only while no earlier key is above 0. The negated test also refuses NaN.
        if (!(key.time >= 0.0f) || (!out.frames.empty() && key.time < out.frames.back().time)) return false;
        if (!readCurve(f, key.curve)) return false;
        switch (type) {
            case TimelineType::Rotate:
                key.values[0] = num(f, "angle", num(f, "value", 0.0f));
                break;
            case TimelineType::Translate:
            case TimelineType::Shear:
                key.values[0] = num(f, "x", 0.0f);
                key.values[1] = num(f, "y", 0.0f);
                break;
            case TimelineType::Scale:
                // Scale falls back to 1, not 0, so a key that gives only one axis leaves the other
                // unscaled.
                key.values[0] = num(f, "x", 1.0f);
                key.values[1] = num(f, "y", 1.0f);
                break;
            case TimelineType::Color: {
                Color4F c;
                if (!parseColor(str(f, "color", "ffffffff"), c)) return false;
                key.values[0] = c.r;
                key.values[1] = c.g;
                key.values[2] = c.b;
                key.values[3] = c.a;
                break;
            }
            case TimelineType::Attachment:
                key.name = str(f, "name");
                // A name cannot be blended between keys, so any curve in the file is dropped.
                key.curve = Curve();
                break;
            // Deform keys get only their time and curve here; the caller adds the offsets, as it
            // knows the attachment's length.
            default:
                break;
        }
        out.frames.push_back(std::move(key));
    }
    return true;
}

// Each kind of movement of a bone becomes its own timeline with the bone index as target. An
// unknown kind fails the load, since skipping it would make the animation play differently.
bool JsonReader::readBoneTimelines(const Json::Value& bones, Animation& anim) {
    if (bones.isNull()) return true;
    if (!bones.isObject()) return false;
    static const struct {
        const char* name;
        TimelineType type;
    } kTypes[] = {{"rotate", TimelineType::Rotate},
                  {"translate", TimelineType::Translate},
                  {"scale", TimelineType::Scale},
                  {"shear", TimelineType::Shear}};
    for (const std::string& boneName : bones.getMemberNames()) {
        const int bone = m_data->findBone(boneName);
        const Json::Value& map = bones[boneName];
        if (bone < 0 || !map.isObject())
            return fail("animation " + anim.name + " names an unknown bone " + boneName);
        for (const std::string& kind : map.getMemberNames()) {
            const auto* t = std::find_if(std::begin(kTypes), std::end(kTypes),
                                         [&](const auto& e) { return kind == e.name; });
            if (t == std::end(kTypes)) return fail("unknown bone timeline " + kind);
            Timeline tl;
            tl.target = bone;
            if (!readFrames(map[kind], t->type, tl)) return fail("bad " + kind + " timeline for " + boneName);
            anim.timelines.push_back(std::move(tl));
        }
    }
    return true;
}

bool JsonReader::readSlotTimelines(const Json::Value& slots, Animation& anim) {
    if (slots.isNull()) return true;
    if (!slots.isObject()) return false;
    for (const std::string& slotName : slots.getMemberNames()) {
        const int slot = m_data->findSlot(slotName);
        const Json::Value& map = slots[slotName];
        if (slot < 0 || !map.isObject())
            return fail("animation " + anim.name + " names an unknown slot " + slotName);
        for (const std::string& kind : map.getMemberNames()) {
            Timeline tl;
            tl.target = slot;
            // Every kind but "attachment" maps to Color at first; the next line refuses those that
            // are neither, before the type is used.
            const TimelineType type = kind == "attachment" ? TimelineType::Attachment : TimelineType::Color;
            if (kind != "attachment" && kind != "color") return fail("unsupported slot timeline " + kind);
            if (!readFrames(map[kind], type, tl)) return fail("bad " + kind + " timeline for " + slotName);
            anim.timelines.push_back(std::move(tl));
        }
    }
    return true;
}

// Walks skin, slot and attachment name down to the keys. Skins must be in final order and linked
// meshes resolved by now, because the skin index is stored and the offsets are sized from the
// attachment's geometry.
bool JsonReader::readDeformTimelines(const Json::Value& deform, Animation& anim) {
    if (deform.isNull()) return true;
    if (!deform.isObject()) return false;
    for (const std::string& skinName : deform.getMemberNames()) {
        const int skin = m_data->findSkin(skinName);
        const Json::Value& bySlot = deform[skinName];
        if (skin < 0 || !bySlot.isObject()) return fail("deform names an unknown skin " + skinName);
        for (const std::string& slotName : bySlot.getMemberNames()) {
            const int slot = m_data->findSlot(slotName);
            const Json::Value& byName = bySlot[slotName];
            if (slot < 0 || !byName.isObject()) return fail("deform names an unknown slot " + slotName);
            for (const std::string& attName : byName.getMemberNames()) {
                const Attachment* att = m_data->skins[static_cast<size_t>(skin)].find(slot, attName);
                if (!att || att->type == AttachmentType::Region || att->type == AttachmentType::Point)
                    return fail("deform names an attachment without vertices: " + attName);
                Timeline tl;
                tl.type = TimelineType::Deform;
                tl.skin = skin;
                tl.target = slot;
                tl.attachment = attName;
                const Json::Value& frames = byName[attName];
                if (!readFrames(frames, TimelineType::Deform, tl))
                    return fail("bad deform timeline for " + attName);
                const size_t length = static_cast<size_t>(att->deformLength());
                for (size_t k = 0; k < tl.frames.size(); ++k) {
                    std::vector<float> offsets;
                    const Json::Value& vertices =
                        member(frames[static_cast<Json::ArrayIndex>(k)], "vertices");
                    // A key without vertices keeps an empty deform array and costs nothing from
                    // the budget.
                    if (vertices.isNull()) continue;
                    const float start = num(frames[static_cast<Json::ArrayIndex>(k)], "offset", 0.0f);
                    // `start` is compared with the length before the subtraction, which would
                    // otherwise wrap round for an unsigned value. With length 8 and offset 6 only
                    // two values fit, so three are refused.
                    if (!floats(vertices, offsets) || start < 0.0f || start != std::floor(start) ||
                        static_cast<size_t>(start) > length ||
                        offsets.size() > length - static_cast<size_t>(start))
                        return fail("deform key out of range for " + attName);
                    // Charged before the allocation, and by the full length however few offsets
                    // the file lists.
                    if (length > m_keyBudget) return fail("keys too large for the file");
                    m_keyBudget -= length;
                    // Values outside the listed run are zero: length 8, offset 2 and three values
                    // a, b, c give {0, 0, a, b, c, 0, 0, 0}.
                    tl.frames[k].deform.assign(length, 0.0f);
                    std::copy(offsets.begin(), offsets.end(),
                              tl.frames[k].deform.begin() + static_cast<long>(start));
                }
                anim.timelines.push_back(std::move(tl));
            }
        }
    }
    return true;
}

// Has its own key loop because each key holds a list of slot offsets. The time rules match those
// of readFrames.
bool JsonReader::readDrawOrderTimeline(const Json::Value& frames, Animation& anim) {
    if (frames.isNull()) return true;
    if (!frames.isArray() || frames.empty()) return false;
    Timeline tl;
    tl.type = TimelineType::DrawOrder;
    for (const Json::Value& f : frames) {
        if (!f.isObject()) return false;
        Keyframe key;
        key.time = num(f, "time", 0.0f);
        if (!(key.time >= 0.0f) || (!tl.frames.empty() && key.time < tl.frames.back().time)) return false;
        const Json::Value& offsets = member(f, "offsets");
        // A key without an offsets array leaves drawOrder empty and is not charged to the budget;
        // an empty array still goes through drawOrderFromOffsets.
        if (offsets.isArray()) {
            std::vector<std::pair<int, int>> list;
            for (const Json::Value& o : offsets) {
                const int slot = m_data->findSlot(str(o, "slot"));
                const Json::Value& offset = member(o, "offset");
                if (slot < 0 || !offset.isIntegral() || std::abs(offset.asInt64()) > 1 << 20) return false;
                list.emplace_back(slot, static_cast<int>(offset.asInt64()));
            }
            // The file may list slots in any order; sorting the pairs hands them to
            // drawOrderFromOffsets by ascending slot index.
            std::sort(list.begin(), list.end());
            if (m_data->slots.size() > m_keyBudget) return false;
            // Each expanded key holds one entry per slot, so ten such keys over 50 slots use 500
            // of the budget.
            m_keyBudget -= m_data->slots.size();
            if (!drawOrderFromOffsets(static_cast<int>(m_data->slots.size()), list, key.drawOrder))
                return false;
        }
        tl.frames.push_back(std::move(key));
    }
    anim.timelines.push_back(std::move(tl));
    return true;
}

bool JsonReader::readAnimation(const std::string& name, const Json::Value& map) {
    if (!map.isObject()) return fail("animation " + name + " is not an object");
    Animation anim;
    anim.name = name;
    // Falls back to the other spelling of the member when the first is absent. If neither exists
    // the result is null, which the timeline readers accept as "no such timeline".
    const Json::Value& deform = map.isMember("deform") ? map["deform"] : member(map, "ffd");
    const Json::Value& drawOrder = map.isMember("drawOrder") ? map["drawOrder"] : member(map, "draworder");
    if (!readBoneTimelines(member(map, "bones"), anim) || !readSlotTimelines(member(map, "slots"), anim) ||
        !readDeformTimelines(deform, anim) || !readDrawOrderTimeline(drawOrder, anim))
        return fail("animation " + name + " is malformed");
    // Runs after all four readers, so it sees the complete set of timelines, and before the
    // animation is moved into the skeleton.
    anim.finish();
    m_data->animations.push_back(std::move(anim));
    return true;
}

}  // namespace

std::unique_ptr<SkeletonData> SkeletonJson::read(const std::string& text) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    // Bounds the nesting depth, as the parser recurses for each level. Text nested deeper makes it
    // throw, which the catch below turns into a nullptr.
    builder["stackLimit"] = 200;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
            ENGINE_LOG_WARN(kTag, "skeleton JSON does not parse: %s", errors.c_str());
            return nullptr;
        }
        // The text size sets the key budget, so what the keys may expand to grows with the file.
        return JsonReader(text.size()).read(root);
    } catch (const std::exception& e) {
        ENGINE_LOG_WARN(kTag, "skeleton JSON rejected: %s", e.what());
        return nullptr;
    }
}

std::unique_ptr<SkeletonData> SkeletonJson::readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ENGINE_LOG_WARN(kTag, "cannot read skeleton %s", path.c_str());
        return nullptr;
    }
    // Reads the whole file in one go. An empty file gives empty text, which then fails to parse
    // and is logged there.
    std::ostringstream text;
    text << file.rdbuf();
    return read(text.str());
}

}  // namespace engine
