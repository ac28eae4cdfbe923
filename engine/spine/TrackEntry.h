/** @file TrackEntry.h One animation playing (or queued) on a track of an AnimationState.
 *
 * Owned by the state. A pointer stays valid until its end listener has run (after replacement,
 * clearing or the state's destruction); do not keep it past that. Main thread.
 */
#pragma once

#include <functional>

namespace engine {

struct Animation;
class TrackEntry;

/// Called once per completed loop, or once when a non-looping animation reaches its end.
using TrackCompleteListener = std::function<void(TrackEntry& entry, int loopCount)>;
/// Called once when the entry leaves its track (replaced, cleared or the state destroyed).
using TrackEndListener = std::function<void(TrackEntry& entry)>;

class TrackEntry final {
public:
    TrackEntry(int trackIndex, const Animation& animation, bool loop)
        : m_trackIndex(trackIndex), m_animation(&animation), m_loop(loop) {}

    int getTrackIndex() const { return m_trackIndex; }
    const Animation& getAnimation() const { return *m_animation; }
    bool getLoop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    float getTrackTime() const {
        return static_cast<float>(m_trackTime);
    }  ///< seconds since it started (scaled)
    void setTrackTime(float seconds) { m_trackTime = seconds; }
    float getTimeScale() const { return m_timeScale; }
    void setTimeScale(float scale) { m_timeScale = scale; }
    /// Seconds after the previous entry's start (queued entries only).
    float getDelay() const { return m_delay; }
    void setDelay(float seconds) { m_delay = seconds; }

    void setCompleteListener(TrackCompleteListener listener) { m_complete = std::move(listener); }
    void setEndListener(TrackEndListener listener) { m_end = std::move(listener); }

private:
    friend class AnimationState;

    int m_trackIndex;
    const Animation* m_animation;
    bool m_loop;
    double m_trackTime = 0.0;  ///< double: a stepped clock's sum must land on key times exactly
    float m_timeScale = 1.0f;
    float m_delay = 0.0f;
    int m_loopsReported = 0;  ///< completions already delivered
    TrackCompleteListener m_complete;
    TrackEndListener m_end;
};

}  // namespace engine
