/** @file AnimationState.h Plays animations on numbered tracks of a skeleton, without mixing.
 *
 * Tracks apply in ascending order, so a higher track overrides what a lower one keys. Setting an
 * animation replaces the track's current one at once; adding one queues it behind the last entry
 * of the track. Completion and end listeners are delivered at the end of `update` on the calling
 * (main) thread — ends caused by a set or clear between updates wait for the next one — so a
 * listener may set or add animations safely.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/spine/TrackEntry.h"

namespace engine {

class Skeleton;
class SkeletonData;

class AnimationState final {
public:
    explicit AnimationState(const SkeletonData& data) : m_data(data) {}
    ~AnimationState() =
        default;  ///< drops every entry without calling listeners: their owners may be going too
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    /// Starts an animation now on a track. Returns nullptr (logged) when no animation has that name.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    /// Queues an animation after the track's last entry. `delay` ≤ 0 starts it when that entry
    /// completes, plus `delay`; otherwise `delay` seconds after that entry starts. An empty track starts
    /// it after `delay`. Returns nullptr (logged) when no animation has that name.
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    TrackEntry* getCurrent(int track) const;  ///< nullptr when the track is empty
    void clearTrack(int track);
    void clearTracks();

    /// Advances every track by `dt` seconds × the time scales and delivers the listeners due.
    void update(float dt);
    /// Poses the skeleton from every track's current entry (local pose only).
    void apply(Skeleton& skeleton) const;

    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }
    /// Listeners for every entry of every track, called after the entry's own.
    void setCompleteListener(TrackCompleteListener listener) { m_complete = std::move(listener); }
    void setEndListener(TrackEndListener listener) { m_end = std::move(listener); }

private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::vector<std::unique_ptr<TrackEntry>> queue;
    };
    struct Event {
        TrackEntry* entry;
        int loopCount;  ///< -1 marks an end
    };

    Track* track(int index, bool create);
    void endEntry(std::unique_ptr<TrackEntry> entry);
    void advanceTrack(Track& track, float dt);
    void deliver();

    const SkeletonData& m_data;
    std::vector<Track> m_tracks;
    float m_timeScale = 1.0f;
    TrackCompleteListener m_complete;
    TrackEndListener m_end;
    std::vector<Event> m_events;
    std::vector<std::unique_ptr<TrackEntry>> m_ended;  ///< kept alive until their end is delivered
    bool m_delivering = false;
};

}  // namespace engine
