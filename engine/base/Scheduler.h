/** @file Scheduler.h Timed callbacks per target, and the hand-over of work to the main thread.
 *
 * Owned by the stage; everything except performInMainThread runs on the main thread. Targets are
 * plain addresses: the scheduler never dereferences them, so a target must unschedule itself
 * before it dies (Node does this in cleanup and in its destructor).
 */
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Scheduler final {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = ~0u;

    /// Calls `callback` every `interval` seconds (0 = every frame) after `delay`, `repeat` extra times
    /// after the first (kRepeatForever for no end). Scheduling the same (target, key) again replaces it.
    void schedule(const void* target, const std::string& key, Callback callback, float interval = 0.0f,
                  unsigned repeat = kRepeatForever, float delay = 0.0f);
    void scheduleOnce(const void* target, const std::string& key, Callback callback, float delay);
    void unschedule(const void* target, const std::string& key);
    void unscheduleAllForTarget(const void* target);
    bool isScheduled(const void* target, const std::string& key) const;
    void pauseTarget(const void* target);  ///< its timers keep their progress but do not advance
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    /// Any thread: runs `work` on the main thread at the start of the next update.
    void performInMainThread(std::function<void()> work);

    void update(float dt);  ///< main thread, once per frame: queued work first, then timers
    float getTimeScale() const { return m_timeScale; }
    void setTimeScale(float scale) { m_timeScale = scale; }

private:
    struct Timer {
        const void* target;
        std::string key;
        Callback callback;
        float interval;
        unsigned repeat;
        float delay;
        float elapsed = 0.0f;
        unsigned timesRun = 0;
        bool started = false;
        bool removed = false;
        uint64_t id = 0;
    };
    void runQueuedWork();
    bool advanceTimer(Timer& timer, float dt);  ///< false once the timer has run its last time

    std::vector<Timer> m_timers;
    std::vector<const void*> m_pausedTargets;
    std::mutex m_queueMutex;
    std::vector<std::function<void()>> m_queue;
    float m_timeScale = 1.0f;
    uint64_t m_nextId = 1;
    bool m_updating = false;
};

}  // namespace engine
