/** @file BackgroundWorker_test.cpp Jobs run beside the main thread and report back through the scheduler. */
#include "engine/base/BackgroundWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "engine/base/Scheduler.h"

namespace {

using engine::BackgroundWorker;

// Posts jobs made of two parts, work for another thread and a done callback for the thread that
// updates the scheduler, and checks where, when and in what order each part runs. The fixture's
// thread plays the main thread: done callbacks reach it through updateUntil, a direct scheduler
// update or finishNow. Tests that need a job to be queued or under way at a certain moment hold it
// there with atomics and a promise, not by hoping for good timing.
class BackgroundWorkerTest : public ::testing::Test {
protected:
    /// Runs the scheduler's updates, as frames would, until `done` or five seconds have passed.
    template <class Done>
    bool updateUntil(const Done& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end) {
            // The update itself delivers finished jobs, so no time needs to pass in it.
            m_scheduler.update(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked again, so a condition met in the last update before the deadline still counts.
        return done();
    }

    engine::Scheduler m_scheduler;
    // Declared after m_scheduler because it is built on it, and so destroyed before it.
    BackgroundWorker m_worker{m_scheduler};
};

TEST_F(BackgroundWorkerTest, WorkRunsOnTheWorkerAndDoneOnTheThreadThatUpdates) {
    ASSERT_TRUE(m_worker.isThreaded());
    std::thread::id workThread, doneThread;
    bool done = false;
    const BackgroundWorker::Ticket ticket = m_worker.post([&] { workThread = std::this_thread::get_id(); },
                                                          [&] {
                                                              doneThread = std::this_thread::get_id();
                                                              done = true;
                                                          });
    // True however fast the worker is: a job stays pending until its done has run, and no update
    // has happened yet.
    EXPECT_TRUE(m_worker.isPending(ticket));
    ASSERT_TRUE(updateUntil([&] { return done; }));
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_EQ(doneThread, std::this_thread::get_id());
    EXPECT_FALSE(m_worker.isPending(ticket));
}

TEST_F(BackgroundWorkerTest, JobsRunInTheOrderPosted) {
    std::vector<int> worked, delivered;
    std::mutex mutex;
    for (int i = 0; i < 5; ++i) {
        // `i` is copied because the jobs outlive the loop pass. `worked` is filled on the worker
        // and needs the lock; `delivered` is touched only on this thread.
        m_worker.post(
            [&, i] {
                const std::lock_guard<std::mutex> lock(mutex);
                worked.push_back(i);
            },
            [&, i] { delivered.push_back(i); });
    }
    ASSERT_TRUE(updateUntil([&] { return delivered.size() == 5; }));
    EXPECT_EQ(worked, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(delivered, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(BackgroundWorkerTest, FinishNowRunsAJobStillQueuedHereAndDeliversBeforeReturning) {
    // The first job holds the worker until released, so the second is still waiting its turn.
    std::promise<void> release;
    // A shared future can be copied, which lets the job's closure hold its own handle; a plain
    // future can only be moved.
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> firstStarted{false};
    m_worker.post(
        [&firstStarted, released] {
            firstStarted = true;
            released.wait();
        },
        [] {});
    while (!firstStarted) std::this_thread::yield();
    std::thread::id workThread;
    bool done = false;
    const BackgroundWorker::Ticket second =
        m_worker.post([&] { workThread = std::this_thread::get_id(); }, [&] { done = true; });

    // The worker is still blocked in the first job, so the work can only have run on this thread.
    // Done has come too, without any scheduler update.
    EXPECT_TRUE(m_worker.finishNow(second));
    EXPECT_TRUE(done);
    EXPECT_EQ(workThread, std::this_thread::get_id());
    EXPECT_FALSE(m_worker.finishNow(second)) << "a delivered job is over";
    // Frees the worker, which had to stay blocked through all the checks above.
    release.set_value();
}

TEST_F(BackgroundWorkerTest, FinishNowWaitsForAJobUnderWay) {
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    bool done = false;
    const BackgroundWorker::Ticket ticket = m_worker.post(
        [&] {
            started = true;
            // Keeps the job running while the main thread, which has waited for `started`, calls
            // finishNow.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            finished = true;
        },
        [&] { done = finished.load(); });
    while (!started) std::this_thread::yield();
    EXPECT_TRUE(m_worker.finishNow(ticket));
    EXPECT_TRUE(done);
}

TEST_F(BackgroundWorkerTest, ACancelledJobNeverCallsDone) {
    bool cancelledDone = false;
    bool laterDone = false;
    const BackgroundWorker::Ticket cancelled = m_worker.post([] {}, [&] { cancelledDone = true; });
    // The worker may or may not have run the empty work by now; done must stay silent either way.
    m_worker.cancel(cancelled);
    EXPECT_FALSE(m_worker.isPending(cancelled));
    EXPECT_FALSE(m_worker.finishNow(cancelled));
    // Marks the point to wait for: delivery follows posting order, so once this job is done the
    // cancelled one would have been delivered too.
    m_worker.post([] {}, [&] { laterDone = true; });
    ASSERT_TRUE(updateUntil([&] { return laterDone; }));
    EXPECT_FALSE(cancelledDone);
}

TEST_F(BackgroundWorkerTest, WithoutThreadsTheWorkRunsAtOnceAndDoneAtTheNextUpdate) {
    m_worker.setThreaded(false);
    ASSERT_FALSE(m_worker.isThreaded());
    std::thread::id workThread;
    bool done = false;
    // With no thread, post itself runs the work before it returns, so workThread can be read
    // straight away.
    m_worker.post([&] { workThread = std::this_thread::get_id(); }, [&] { done = true; });
    EXPECT_EQ(workThread, std::this_thread::get_id());
    EXPECT_FALSE(done) << "done comes through the scheduler, as with a thread";
    m_scheduler.update(0.0f);
    EXPECT_TRUE(done);
}

}  // namespace
