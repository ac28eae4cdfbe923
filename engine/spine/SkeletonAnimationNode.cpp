/** @file SkeletonAnimationNode.cpp Loading, per-frame posing and batched drawing of a skeleton. */
#include "engine/spine/SkeletonAnimationNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/spine/Atlas.h"
#include "engine/spine/SkeletonBinary.h"
#include "engine/spine/SkeletonJson.h"
#include "engine/stage/Stage.h"

namespace engine {
namespace {

// Plays a skeleton as a scene node, from loading to drawing. A create function reads the skeleton
// data, then initWithData loads the atlas, binds the data to it, loads the page textures and
// builds the skeleton and animation state on that data. Per frame, update advances the state and
// refreshPose applies it to the skeleton and rebuilds the world transforms. Drawing walks the
// skeleton's draw order, turns the visible slots into coloured, textured vertices in shared
// scratch buffers and hands them to the renderer as triangles.
constexpr const char* kTag = "spine";
constexpr uint32_t kOneMinusSrcColor = 0x0301;  // GL_ONE_MINUS_SRC_COLOR
// Two triangles over the four region corners: bottom-left, bottom-right, top-right, then
// top-right, top-left, bottom-left.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};
/// Region corners in world-vertex order (BL, BR, TR, TL) as fractions of the image from its top-left.
constexpr float kCorners[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

/// Every page texture holds premultiplied pixels, so each blend mode is written for that.
BlendFunc blendFor(BlendMode mode) {
    // The source factor is one where other blending would use source alpha, because the colour has
    // already been multiplied by alpha. Multiply takes the destination colour as its factor
    // instead.
    switch (mode) {
        case BlendMode::Additive:
            return {BlendFunc::kOne, BlendFunc::kOne};
        case BlendMode::Multiply:
            return {BlendFunc::kDstColor, BlendFunc::kOneMinusSrcAlpha};
        case BlendMode::Screen:
            return {BlendFunc::kOne, kOneMinusSrcColor};
        case BlendMode::Normal:
            break;
    }
    return BlendFunc::alphaPremultiplied();
}

std::string resolve(const std::string& file) {
    const std::string full = FileUtils::sharedInstance().fullPathForFilename(file);
    // If the lookup finds nothing, the given name is passed on, so the file reader fails on it and
    // can name it in its warning.
    return full.empty() ? file : full;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // The slash is kept, so a page name can be appended directly: "ui/hero.atlas" gives "ui/".
    // Without a slash the folder is empty and the page name stands alone.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

/// Page coordinates of a point given as fractions (fx from the left, fy from the top) of the
/// unrotated packed image. A rotated region lies on the page turned 90° counter-clockwise.
void pageUV(const AtlasRegion& r, float fx, float fy, float& u, float& v) {
    if (r.rotated()) {
        // The axes swap on a rotated region: moving down the image moves right on the page, and
        // moving right moves up. The image's top-left corner (0, 0) therefore lands at (u, v2).
        u = r.u + fy * (r.u2 - r.u);
        v = r.v + (1.0f - fx) * (r.v2 - r.v);
    } else {
        u = r.u + fx * (r.u2 - r.u);
        v = r.v + fy * (r.v2 - r.v);
    }
}

uint8_t toByte(float f) {
    // Clamps before rounding, so tints or colours above 1 saturate instead of wrapping; 0.5
    // becomes 128.
    return static_cast<uint8_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, f)) * 255.0f));
}

}  // namespace

SkeletonAnimationNode* SkeletonAnimationNode::createWithJsonFile(const std::string& skeletonFile,
                                                                 const std::string& atlasFile) {
    auto* node = new SkeletonAnimationNode();
    if (node->initWithData(SkeletonJson::readFile(resolve(skeletonFile)), atlasFile))
        return static_cast<SkeletonAnimationNode*>(node->autorelease());
    // A node that failed to initialise is given up here, before it was autoreleased, so the caller
    // gets no half-built object.
    node->release();
    return nullptr;
}

SkeletonAnimationNode* SkeletonAnimationNode::createWithBinaryFile(const std::string& skeletonFile,
                                                                   const std::string& atlasFile) {
    auto* node = new SkeletonAnimationNode();
    if (node->initWithData(SkeletonBinary::readFile(resolve(skeletonFile)), atlasFile))
        return static_cast<SkeletonAnimationNode*>(node->autorelease());
    node->release();
    return nullptr;
}

// Defined here, where Atlas is a complete type, since the header only declares it and the owning
// pointer has to delete it.
SkeletonAnimationNode::~SkeletonAnimationNode() = default;

bool SkeletonAnimationNode::initWithData(std::unique_ptr<SkeletonData> data, const std::string& atlasFile) {
    if (!data) return false;
    const std::string atlasPath = resolve(atlasFile);
    m_atlas = Atlas::createFromFile(atlasPath);
    // The order matters: binding needs the loaded atlas, and the pages come from that atlas.
    // Members that use the data are made only after all three steps succeed.
    if (!m_atlas || !data->bindAtlas(*m_atlas) || !loadPages(atlasPath)) return false;
    m_data = std::move(data);
    // The skeleton keeps a reference to the data, so it is built from the member that owns it and
    // not from the parameter, which is empty after the move.
    m_skeleton = std::make_unique<Skeleton>(*m_data);
    m_state = std::make_unique<AnimationState>(*m_data);
    return true;
}

bool SkeletonAnimationNode::loadPages(const std::string& atlasPath) {
    const std::string folder = folderOf(atlasPath);
    TextureCache& cache = Stage::sharedInstance().getTextureCache();
    // Textures are appended in atlas page order because draw uses a region's page number as the
    // index into m_pages. One page that cannot be loaded fails the whole node, so no index is left
    // without a texture.
    for (const AtlasPage& page : m_atlas->pages()) {
        const std::string path = folder + page.name;
        Texture2D* texture = nullptr;
        if (page.premultipliedAlpha) {
            // Already premultiplied on disk: upload the pixels as they are, not multiplied twice.
            RefPtr<Image> image(Image::createWithImageFile(path));
            if (image)
                texture =
                    Texture2D::createWithData(image->getData(), image->getWidth(), image->getHeight(), true);
        } else {
            texture = cache.addImage(path);
        }
        if (!texture) {
            ENGINE_LOG_WARN(kTag, "cannot load atlas page %s", path.c_str());
            return false;
        }
        if (page.magFilter == AtlasFilter::Nearest) texture->setAliasTexParameters();
        m_pages.emplace_back(texture);
    }
    return true;
}

TrackEntry* SkeletonAnimationNode::setAnimation(int track, const std::string& name, bool loop) {
    TrackEntry* entry = m_state->setAnimation(track, name, loop);
    // Posing at once lets bone positions and bounds queried before the next update reflect the new
    // track.
    refreshPose();
    return entry;
}

TrackEntry* SkeletonAnimationNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    TrackEntry* entry = m_state->addAnimation(track, name, loop, delay);
    refreshPose();
    return entry;
}

void SkeletonAnimationNode::setTrackCompleteListener(TrackEntry* entry, TrackCompleteListener listener) {
    if (entry) entry->setCompleteListener(std::move(listener));
}

void SkeletonAnimationNode::setTrackEndListener(TrackEntry* entry, TrackEndListener listener) {
    if (entry) entry->setEndListener(std::move(listener));
}

bool SkeletonAnimationNode::setSkin(const std::string& name) {
    if (!m_skeleton->setSkin(name)) return false;
    // Slots still hold the attachments of the previous skin, so they are looked up again. This
    // also resets colours, deforms and draw order, which refreshPose then restores from the
    // running tracks.
    m_skeleton->setSlotsToSetupPose();
    refreshPose();
    return true;
}

bool SkeletonAnimationNode::setAttachment(const std::string& slot, const std::string& attachment) {
    // No world transform is rebuilt: bones are unaffected, and draw computes the vertices from
    // whatever attachment is set.
    return m_skeleton->setAttachment(slot, attachment);
}

void SkeletonAnimationNode::refreshPose() {
    // Applying the tracks writes the local poses, so it has to come before the transforms are
    // derived from them.
    m_state->apply(*m_skeleton);
    m_skeleton->updateWorldTransform();
}

void SkeletonAnimationNode::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimationNode::update(float dt) {
    // A listener may remove this node from its parent; stay alive until the frame's work is done.
    RefPtr<SkeletonAnimationNode> keepAlive(this);
    m_state->update(dt);
    refreshPose();
}

void SkeletonAnimationNode::draw(Renderer& renderer, const AffineTransform& transform) {
    const Color3B tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    for (const int index : m_skeleton->getDrawOrder()) {
        const Slot& slot = m_skeleton->getSlots()[static_cast<size_t>(index)];
        const Attachment* att = slot.attachment;
        if (!att || !att->region ||
            (att->type != AttachmentType::Region && att->type != AttachmentType::Mesh))
            continue;
        const AtlasRegion& region = *att->region;
        // Slot, attachment and node opacity multiply: 0.5 * 1 * 0.5 gives 0.25. A result of zero
        // is skipped, since its premultiplied colour would be black with no alpha.
        const float a = slot.color.a * att->color.a * opacity;
        if (a <= 0.0f) continue;
        // Premultiplied vertex colour to match the page textures.
        const Color4B color(toByte(slot.color.r * att->color.r * tint.r / 255.0f * a),
                            toByte(slot.color.g * att->color.g * tint.g / 255.0f * a),
                            toByte(slot.color.b * att->color.b * tint.b / 255.0f * a), toByte(a));
        const int count = m_skeleton->computeWorldVertices(slot, m_world);
        m_vertices.resize(static_cast<size_t>(count));
        // Sizes are raised to at least 1 to keep the divisions below away from zero.
        const float ow = static_cast<float>(std::max(region.originalWidth, 1));
        const float oh = static_cast<float>(std::max(region.originalHeight, 1));
        const float pw = static_cast<float>(std::max(region.width, 1));
        const float ph = static_cast<float>(std::max(region.height, 1));
        for (int i = 0; i < count; ++i) {
            Vertex& v = m_vertices[static_cast<size_t>(i)];
            v.x = m_world[static_cast<size_t>(i * 2)];
            v.y = m_world[static_cast<size_t>(i * 2 + 1)];
            v.color = color;
            if (att->type == AttachmentType::Region) {
                pageUV(region, kCorners[i][0], kCorners[i][1], v.u, v.v);
            } else {
                // Mesh coordinates span the original image; the packed part lost its stripped margins.
                const float px = att->regionUVs[static_cast<size_t>(i * 2)] * ow - region.offsetX;
                // Mesh v runs down from the top while offsetY counts up from the bottom, so the
                // stripped top margin is what remains. With an original height of 100, a packed
                // height of 60 and offsetY 10, it is 30; v = 0.5 then gives 50 - 30 = 20, a third
                // of the packed part.
                const float py =
                    att->regionUVs[static_cast<size_t>(i * 2 + 1)] * oh - (oh - ph - region.offsetY);
                pageUV(region, px / pw, py / ph, v.u, v.v);
            }
        }
        const Texture2D* texture = m_pages[static_cast<size_t>(region.page)].get();
        const bool isRegion = att->type == AttachmentType::Region;
        renderer.addTriangles(texture, blendFor(slot.data->blendMode), m_vertices.data(), m_vertices.size(),
                              isRegion ? kQuadIndices : att->triangles.data(),
                              isRegion ? 6 : att->triangles.size(), transform);
    }
}

}  // namespace engine
