/** @file AnimationState.cpp Track timing, queueing and listener delivery. */
#include "engine/spine/AnimationState.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/spine/Skeleton.h"

namespace engine {
namespace {

constexpr const char* kTag = "spine";
/// Above this many completions in one step the clock jumped; report only the last one.
constexpr int kMaxCompletionsPerStep = 64;
/// Clock sums of 1/60 s land a hair short of the key they aim at; closer than this counts as there.
constexpr double kTimeEpsilon = 1e-6;
/// More tracks than any export uses; a larger index is a caller's mistake, not a request.
constexpr int kMaxTracks = 64;

}  // namespace

AnimationState::Track* AnimationState::track(int index, bool create) {
    if (index < 0 || index >= kMaxTracks) return nullptr;
    if (static_cast<size_t>(index) >= m_tracks.size()) {
        if (!create) return nullptr;
        m_tracks.resize(static_cast<size_t>(index) + 1);
    }
    return &m_tracks[static_cast<size_t>(index)];
}

TrackEntry* AnimationState::setAnimation(int index, const std::string& name, bool loop) {
    const Animation* animation = m_data.findAnimation(name);
    Track* t = track(index, true);
    if (!animation || !t) {
        ENGINE_LOG_WARN(kTag, "no animation \"%s\" for track %d", name.c_str(), index);
        return nullptr;
    }
    clearTrack(index);
    t->current = std::make_unique<TrackEntry>(index, *animation, loop);
    return t->current.get();
}

TrackEntry* AnimationState::addAnimation(int index, const std::string& name, bool loop, float delay) {
    const Animation* animation = m_data.findAnimation(name);
    Track* t = track(index, true);
    if (!animation || !t) {
        ENGINE_LOG_WARN(kTag, "no animation \"%s\" for track %d", name.c_str(), index);
        return nullptr;
    }
    auto entry = std::make_unique<TrackEntry>(index, *animation, loop);
    TrackEntry* raw = entry.get();
    if (!t->current) {
        // Nothing to wait for: start now, holding still until the delay has passed.
        entry->m_trackTime = -std::fmax(0.0f, delay);
        t->current = std::move(entry);
        return raw;
    }
    const TrackEntry& previous = t->queue.empty() ? *t->current : *t->queue.back();
    entry->m_delay = delay <= 0.0f ? delay + previous.getAnimation().duration : delay;
    t->queue.push_back(std::move(entry));
    return raw;
}

TrackEntry* AnimationState::getCurrent(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_tracks.size()) return nullptr;
    return m_tracks[static_cast<size_t>(index)].current.get();
}

void AnimationState::clearTrack(int index) {
    Track* t = track(index, false);
    if (!t) return;
    if (t->current) endEntry(std::move(t->current));
    for (auto& queued : t->queue) endEntry(std::move(queued));
    t->queue.clear();
}

void AnimationState::clearTracks() {
    for (size_t i = 0; i < m_tracks.size(); ++i) clearTrack(static_cast<int>(i));
}

void AnimationState::endEntry(std::unique_ptr<TrackEntry> entry) {
    m_events.push_back({entry.get(), -1});
    m_ended.push_back(std::move(entry));
}

void AnimationState::update(float dt) {
    for (Track& t : m_tracks) advanceTrack(t, dt * m_timeScale);
    deliver();
}

void AnimationState::advanceTrack(Track& t, float dt) {
    if (!t.current) return;
    t.current->m_trackTime += dt * t.current->m_timeScale;
    for (;;) {
        TrackEntry& e = *t.current;
        const double duration = e.getAnimation().duration;
        const double time = e.m_trackTime + kTimeEpsilon;
        if (time >= 0.0) {
            int loops;
            if (duration <= 0.0)
                loops = 1;
            else if (!e.m_loop)
                loops = time >= duration ? 1 : 0;
            else
                loops = static_cast<int>(std::fmin(std::floor(time / duration), 1e9));
            if (loops - e.m_loopsReported > kMaxCompletionsPerStep) e.m_loopsReported = loops - 1;
            while (e.m_loopsReported < loops) m_events.push_back({&e, ++e.m_loopsReported});
        }
        if (t.queue.empty() || time < t.queue.front()->m_delay) return;
        const double leftover = std::fmax(0.0, e.m_trackTime - t.queue.front()->m_delay);
        std::unique_ptr<TrackEntry> next = std::move(t.queue.front());
        t.queue.erase(t.queue.begin());
        endEntry(std::move(t.current));
        next->m_trackTime = leftover;
        t.current = std::move(next);
    }
}

void AnimationState::deliver() {
    if (m_delivering) return;  // a listener's own set/add: its events join the running loop
    m_delivering = true;
    for (size_t i = 0; i < m_events.size(); ++i) {
        const Event ev = m_events[i];
        if (ev.loopCount < 0) {
            if (ev.entry->m_end) ev.entry->m_end(*ev.entry);
            if (m_end) m_end(*ev.entry);
        } else {
            if (ev.entry->m_complete) ev.entry->m_complete(*ev.entry, ev.loopCount);
            if (m_complete) m_complete(*ev.entry, ev.loopCount);
        }
    }
    m_events.clear();
    m_ended.clear();
    m_delivering = false;
}

void AnimationState::apply(Skeleton& skeleton) const {
    for (const Track& t : m_tracks) {
        if (!t.current || t.current->m_trackTime + kTimeEpsilon < 0.0) continue;
        const TrackEntry& e = *t.current;
        // Snap a time within the tolerance of a key to it, so "at the end" poses the last key.
        const double duration = e.getAnimation().duration;
        double time = std::fmax(0.0, e.m_trackTime);
        if (e.m_loop && duration > 0.0)
            time = std::fmod(time + kTimeEpsilon, duration);
        else if (std::fabs(time - duration) < kTimeEpsilon)
            time = duration;
        e.getAnimation().apply(skeleton, static_cast<float>(time), false);
    }
}

}  // namespace engine
