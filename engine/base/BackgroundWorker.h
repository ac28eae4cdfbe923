/** @file BackgroundWorker.h One worker thread beside the main thread for self-contained CPU work:
 * decoding a picture, finding the regions of an outline.
 *
 * Beside the HTTP worker and the promotion-picture downloads this is the only thread the engine
 * runs, and it keeps their rule: a job touches no engine object, scene graph, GL state, texture
 * cache or setting; it works on data it owns, and its result reaches the main thread through the
 * scheduler, where the job's `done` runs. The thread starts with the first job and is joined at exit.
 *
 * Builds without threads (the web build) run each job's work on the caller's thread when it is
 * posted; `done` still comes through the scheduler at the next frame, so callers meet one order of
 * events on every platform.
 *
 * Main thread only, except `work`, which runs on the worker.
 */
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace engine {

class Scheduler;

class BackgroundWorker final {
public:
    using Ticket = uint64_t;
    static constexpr Ticket kNoTicket = 0;

    /// The stage's worker; created on first use, joined at exit.
    static BackgroundWorker& sharedInstance();

    explicit BackgroundWorker(Scheduler& scheduler);
    ~BackgroundWorker();  ///< waits for the job under way; queued jobs are dropped
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    /// Queues `work` (run on the worker, in posting order) and `done` (run on the main thread once
    /// `work` has returned, unless cancelled first). Returns the job's ticket.
    Ticket post(std::function<void()> work, std::function<void()> done);
    /// Brings a job to its end now: runs its work here if it has not started, else waits for it,
    /// then runs its done before returning. False when the ticket is done, cancelled or unknown.
    bool finishNow(Ticket ticket);
    /// Its done will never run; work that has not started never runs either.
    void cancel(Ticket ticket);
    bool isPending(Ticket ticket) const;  ///< posted, and neither done nor cancelled

    /// Whether jobs run on a thread of their own; false in builds without threads, or when set so.
    bool isThreaded() const { return m_threaded; }
    /// Tests of the path a build without threads takes; only while no job is pending.
    void setThreaded(bool threaded);

private:
    struct Job;
    void run();
    void deliver(const std::shared_ptr<Job>& job);
    std::shared_ptr<Job> find(Ticket ticket) const;

    Scheduler& m_scheduler;
    bool m_threaded;
    Ticket m_nextTicket = 1;
    std::unordered_map<Ticket, std::shared_ptr<Job>> m_jobs;  ///< pending ones; main thread only

    std::mutex m_mutex;  ///< guards m_queue, m_stopping and every job's state
    std::condition_variable m_wake;
    std::condition_variable m_worked;
    std::deque<std::shared_ptr<Job>> m_queue;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace engine
