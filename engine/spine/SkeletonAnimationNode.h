/** @file SkeletonAnimationNode.h A scene-graph node that plays and draws one skeletal animation.
 *
 * Owns its skeleton data (bound to its atlas), one skeleton instance and one animation state.
 * Each frame it advances the animation by the frame time and draws every slot's region or mesh
 * through the batched renderer: one draw call per run of slots sharing an atlas page and blend
 * mode. Skeleton space is the node's own space (origin at the skeleton's root, y up).
 * Main thread only; needs the stage's texture cache (a GL context) when created.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"
#include "engine/spine/AnimationState.h"
#include "engine/spine/Skeleton.h"

namespace engine {

class Atlas;
class Texture2D;

class SkeletonAnimationNode : public Node {
public:
    /// From a JSON skeleton and its atlas. Autoreleased; nullptr (logged) when a file is missing or
    /// malformed.
    static SkeletonAnimationNode* createWithJsonFile(const std::string& skeletonFile,
                                                     const std::string& atlasFile);
    /// From a binary skeleton and its atlas. Autoreleased; nullptr (logged) as above.
    static SkeletonAnimationNode* createWithBinaryFile(const std::string& skeletonFile,
                                                       const std::string& atlasFile);

    // Animation (see AnimationState for the track rules)
    /// nullptr if no such animation
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0.0f);
    TrackEntry* getCurrent(int track) const { return m_state->getCurrent(track); }
    void clearTracks() { m_state->clearTracks(); }
    void setTimeScale(float scale) { m_state->setTimeScale(scale); }
    float getTimeScale() const { return m_state->getTimeScale(); }
    void setCompleteListener(TrackCompleteListener listener) {
        m_state->setCompleteListener(std::move(listener));
    }
    void setEndListener(TrackEndListener listener) { m_state->setEndListener(std::move(listener)); }
    /// Listener for one entry (as returned by setAnimation/addAnimation); nullptr entry does nothing.
    void setTrackCompleteListener(TrackEntry* entry, TrackCompleteListener listener);
    void setTrackEndListener(TrackEntry* entry, TrackEndListener listener);

    // Skeleton
    Skeleton& getSkeleton() { return *m_skeleton; }
    const Skeleton& getSkeleton() const { return *m_skeleton; }
    AnimationState& getState() { return *m_state; }
    Bone* findBone(const std::string& name) { return m_skeleton->findBone(name); }  ///< nullptr if none
    Slot* findSlot(const std::string& name) { return m_skeleton->findSlot(name); }
    bool setSkin(const std::string& name);  ///< false when there is no such skin
    bool setAttachment(const std::string& slot, const std::string& attachment);
    /// The bounds of what is shown, in this node's space; an empty rectangle when nothing is.
    Rect getSkeletonBounds() const { return m_skeleton->getBounds(); }
    /// Re-poses the skeleton from the tracks now (update does this every frame).
    void refreshPose();

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    void onEnter() override;

protected:
    SkeletonAnimationNode() = default;
    ~SkeletonAnimationNode() override;
    bool initWithData(std::unique_ptr<SkeletonData> data, const std::string& atlasFile);

private:
    bool loadPages(const std::string& atlasPath);

    std::unique_ptr<Atlas> m_atlas;
    std::unique_ptr<SkeletonData> m_data;
    std::unique_ptr<Skeleton> m_skeleton;
    std::unique_ptr<AnimationState> m_state;
    std::vector<RefPtr<Texture2D>> m_pages;  ///< one per atlas page
    // Scratch buffers reused every frame so drawing does not allocate.
    std::vector<float> m_world;
    std::vector<Vertex> m_vertices;
};

}  // namespace engine
