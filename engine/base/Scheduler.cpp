/** @file Scheduler.cpp Timers and the main-thread queue. */
#include "engine/base/Scheduler.h"

#include <algorithm>

namespace engine {

// Keeps timers in one list and steps them once per update, after running the functions queued
// through performInMainThread. During a step each due timer is copied, advanced and written back,
// and removal only marks an entry so that indices hold until the sweep at the end. Outside a step,
// removal erases at once. Only the queue is behind a mutex, so timers and pauses belong to one
// thread.
void Scheduler::schedule(const void* target, const std::string& key, Callback callback, float interval,
                         unsigned repeat, float delay) {
    unschedule(target, key);
    Timer timer{target, key, std::move(callback), std::max(0.0f, interval), repeat, std::max(0.0f, delay)};
    // The id tells update whether a slot still holds the timer it copied.
    timer.id = m_nextId++;
    m_timers.push_back(std::move(timer));
}

void Scheduler::scheduleOnce(const void* target, const std::string& key, Callback callback, float delay) {
    schedule(target, key, std::move(callback), 0.0f, 0, delay);
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    for (Timer& t : m_timers) {
        if (t.target == target && t.key == key) t.removed = true;
    }
    // Erasing during update would shift the entries under its index loop.
    if (!m_updating) {
        m_timers.erase(
            std::remove_if(m_timers.begin(), m_timers.end(), [](const Timer& t) { return t.removed; }),
            m_timers.end());
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (Timer& t : m_timers) {
        if (t.target == target) t.removed = true;
    }
    if (!m_updating) {
        m_timers.erase(
            std::remove_if(m_timers.begin(), m_timers.end(), [](const Timer& t) { return t.removed; }),
            m_timers.end());
    }
    // Targets are bare addresses, so a leftover pause would also hold a later object at the same
    // address.
    resumeTarget(target);
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Timer& t) { return !t.removed && t.target == target && t.key == key; });
}

void Scheduler::pauseTarget(const void* target) {
    // Pauses don't nest: one resume undoes any number of pauses.
    if (!isTargetPaused(target)) m_pausedTargets.push_back(target);
}

void Scheduler::resumeTarget(const void* target) {
    m_pausedTargets.erase(std::remove(m_pausedTargets.begin(), m_pausedTargets.end(), target),
                          m_pausedTargets.end());
}

bool Scheduler::isTargetPaused(const void* target) const {
    return std::find(m_pausedTargets.begin(), m_pausedTargets.end(), target) != m_pausedTargets.end();
}

void Scheduler::performInMainThread(std::function<void()> work) {
    const std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.push_back(std::move(work));
}

void Scheduler::runQueuedWork() {
    // Swapping the queue out lets work run without the lock, so it may queue more, which waits for
    // the next update.
    std::vector<std::function<void()>> work;
    {
        const std::lock_guard<std::mutex> lock(m_queueMutex);
        work.swap(m_queue);
    }
    for (auto& w : work) w();
}

bool Scheduler::advanceTimer(Timer& timer, float dt) {
    timer.elapsed += dt;
    if (!timer.started) {
        if (timer.elapsed < timer.delay) return true;
        timer.started = true;
        // Time beyond the delay counts towards the first interval: a delay of 1 reached at 1.25
        // leaves 0.25.
        timer.elapsed -= timer.delay;
        ++timer.timesRun;
        timer.callback(timer.delay > 0.0f ? timer.delay : dt);
        // The first run is not a repeat, so repeat 2 ends after three runs.
        if (timer.timesRun > timer.repeat && timer.repeat != kRepeatForever) return false;
        if (timer.interval <= 0.0f) timer.elapsed = 0.0f;
        return true;
    }
    if (timer.interval <= 0.0f) {
        ++timer.timesRun;
        timer.callback(dt);
        timer.elapsed = 0.0f;
    } else {
        // Catch up at most a few intervals per frame: a long stall must not fire a burst of hundreds.
        int budget = 4;
        while (timer.elapsed >= timer.interval && budget-- > 0 && !timer.removed) {
            timer.elapsed -= timer.interval;
            ++timer.timesRun;
            timer.callback(timer.interval);
            if (timer.repeat != kRepeatForever && timer.timesRun > timer.repeat) return false;
        }
        // Drops the backlog left once the budget is spent: with interval 1 and 10 elapsed, four
        // calls leave 6, which becomes 0.
        if (timer.elapsed > timer.interval) timer.elapsed = 0.0f;
    }
    return timer.repeat == kRepeatForever || timer.timesRun <= timer.repeat;
}

void Scheduler::update(float dt) {
    // Runs before m_updating is set, so timers that queued work adds already count in this pass.
    runQueuedWork();
    dt *= m_timeScale;
    m_updating = true;
    // Timers added by callbacks start next frame; index-based because callbacks may push_back.
    const size_t count = m_timers.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_timers[i].removed || isTargetPaused(m_timers[i].target)) continue;
        const uint64_t id = m_timers[i].id;
        // Copy the callback state out: the vector may reallocate while the callback runs.
        Timer timer = m_timers[i];
        const bool keep = advanceTimer(timer, dt);
        // If the callback unscheduled or replaced its own timer, writing the copy back would
        // revive it.
        if (i < m_timers.size() && m_timers[i].id == id && !m_timers[i].removed) {
            m_timers[i] = std::move(timer);
            if (!keep) m_timers[i].removed = true;
        }
    }
    m_updating = false;
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [](const Timer& t) { return t.removed; }),
                   m_timers.end());
}

}  // namespace engine
