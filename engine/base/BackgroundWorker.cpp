/** @file BackgroundWorker.cpp The decoding worker: a queue, one thread, results through the scheduler. */
#include "engine/base/BackgroundWorker.h"

#include <algorithm>

#include "engine/base/Scheduler.h"
#include "engine/stage/Stage.h"

namespace engine {
namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// Runs work on one background thread and hands results back through the scheduler. A posted job
// waits in the queue until run takes it, performs the work and schedules deliver, which calls
// done; finishNow and cancel cut this path short. The mutex guards the queue and the jobs' state,
// but m_jobs is used without it, so the public calls and deliver must share one thread. Without
// threads, post performs the work itself.
constexpr bool kThreadsAvailable = false;
#else
constexpr bool kThreadsAvailable = true;
#endif
}  // namespace

struct BackgroundWorker::Job {
    enum class State { Queued, Running, Worked };
    Ticket ticket = kNoTicket;
    std::function<void()> work;
    std::function<void()> done;
    State state = State::Queued;
    bool cancelled = false;
};

BackgroundWorker& BackgroundWorker::sharedInstance() {
    static BackgroundWorker worker(Stage::sharedInstance().getScheduler());
    return worker;
}

BackgroundWorker::BackgroundWorker(Scheduler& scheduler)
    : m_scheduler(scheduler), m_threaded(kThreadsAvailable) {}

// Queued jobs are dropped without running; work already under way is waited for by the join.
BackgroundWorker::~BackgroundWorker() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void BackgroundWorker::setThreaded(bool threaded) {
    // Ignored while m_jobs holds anything, so the mode cannot change under an outstanding job.
    if (!m_jobs.empty()) return;
    m_threaded = threaded && kThreadsAvailable;
}

BackgroundWorker::Ticket BackgroundWorker::post(std::function<void()> work, std::function<void()> done) {
    auto job = std::make_shared<Job>();
    job->ticket = m_nextTicket++;
    job->work = std::move(work);
    job->done = std::move(done);
    m_jobs.emplace(job->ticket, job);
    if (!m_threaded) {
        job->state = Job::State::Running;
        std::function<void()> work = std::move(job->work);
        if (work) work();
        job->state = Job::State::Worked;
        m_scheduler.performInMainThread([this, job] { deliver(job); });
        return job->ticket;
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(job);
        // Started by the first threaded job; run begins by taking this same mutex, so it waits
        // until the block is left.
        if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
    return job->ticket;
}

void BackgroundWorker::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping) return;
        const std::shared_ptr<Job> job = m_queue.front();
        m_queue.pop_front();
        job->state = Job::State::Running;
        // Moved out under the lock: a cancel on the main thread may drop the job's own copy.
        std::function<void()> work = std::move(job->work);
        lock.unlock();
        if (work) work();
        // Captures are destroyed while unlocked, because their destructors may call back in here
        // and a std::mutex cannot be taken twice.
        work = nullptr;
        lock.lock();
        job->state = Job::State::Worked;
        m_worked.notify_all();
        m_scheduler.performInMainThread([this, job] { deliver(job); });
    }
}

void BackgroundWorker::deliver(const std::shared_ptr<Job>& job) {
    std::function<void()> done;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // A job can arrive twice, from finishNow and from the scheduler; the first takes done
        // away, so the second stops here.
        if (job->cancelled || job->state != Job::State::Worked || !job->done) return;
        done = std::move(job->done);
        job->done = nullptr;
    }
    // Removed and unlocked before the call, so done may post or cancel, and finds its own ticket
    // no longer pending.
    m_jobs.erase(job->ticket);
    done();
}

std::shared_ptr<BackgroundWorker::Job> BackgroundWorker::find(Ticket ticket) const {
    const auto it = m_jobs.find(ticket);
    return it != m_jobs.end() ? it->second : nullptr;
}

// A queued job is pulled out and worked on the calling thread, a running one is waited for, and
// deliver is then called directly. Returns false for a ticket already delivered or cancelled.
bool BackgroundWorker::finishNow(Ticket ticket) {
    const std::shared_ptr<Job> job = find(ticket);
    if (!job) return false;
    std::function<void()> work;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (job->state == Job::State::Queued) {
            m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), job), m_queue.end());
            job->state = Job::State::Running;
            work = std::move(job->work);
        } else {
            m_worked.wait(lock, [&job] { return job->state == Job::State::Worked; });
        }
    }
    if (work) {
        work();
        const std::lock_guard<std::mutex> lock(m_mutex);
        job->state = Job::State::Worked;
    }
    deliver(job);
    return true;
}

void BackgroundWorker::cancel(Ticket ticket) {
    const std::shared_ptr<Job> job = find(ticket);
    if (!job) return;
    std::function<void()> work, done;  // let go of outside the lock: their captures may do anything
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Work already running is not interrupted; it ends normally and deliver drops the job on
        // seeing this flag.
        job->cancelled = true;
        if (job->state == Job::State::Queued) {
            m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), job), m_queue.end());
            work = std::move(job->work);
        }
        done = std::move(job->done);
    }
    m_jobs.erase(ticket);
}

// Stays true after the work has finished, until the job is delivered or cancelled.
bool BackgroundWorker::isPending(Ticket ticket) const {
    return m_jobs.count(ticket) != 0;
}

}  // namespace engine
