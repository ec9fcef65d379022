// The worker pool: one thread per slot, kept between jobs, replaced after
// Kill, and the watchdog count.
#include "fetch/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using std::chrono::milliseconds;
constexpr milliseconds kLongWait{10000};

// Jobs run so far on the calling thread: 1 for the first job of a thread.
thread_local int jobsOnThisThread = 0;

// A job that notes where it ran and, when asked, waits for a release.
class NoteJob : public WorkerJob {
 public:
  explicit NoteJob(bool hold = false, bool endThread = false)
      : hold_(hold), endThread_(endThread) {}

  bool Run() override {
    ranAs = ++jobsOnThisThread;
    std::unique_lock<std::mutex> lock(mutex_);
    started_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return !hold_ || released_; });
    return !endThread_;
  }
  void WaitUntilStarted() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return started_; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

  std::atomic<int> ranAs{0};

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool hold_, endThread_;
  bool started_ = false, released_ = false;
};

// Submits a job, waits for it and collects it; the job's count on its thread.
int RunOne(CWorkerPool& pool) {
  auto job = std::make_shared<NoteJob>();
  const int slot = pool.Submit(job);
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(pool.Wait(slot, kLongWait), 1);
  EXPECT_EQ(pool.TakeJob(slot), job);
  return job->ranAs;
}

TEST(WorkerPool, FirstJobMakesTheThreadLaterJobsReuseIt) {
  CWorkerPool pool;
  EXPECT_EQ(RunOne(pool), 1);
  EXPECT_EQ(RunOne(pool), 2);
  EXPECT_EQ(RunOne(pool), 3);
}

TEST(WorkerPool, AfterKillTheNextJobGetsANewThread) {
  CWorkerPool pool;
  EXPECT_EQ(RunOne(pool), 1);
  EXPECT_EQ(RunOne(pool), 2);
  pool.Kill(1);
  EXPECT_EQ(RunOne(pool), 1);
  EXPECT_EQ(RunOne(pool), 2);
  pool.Kill(0);
  EXPECT_EQ(RunOne(pool), 1);
}

// Whether each side finds the other still looking, or parked, or on the
// way to park: no wake-up is lost for any length of look.
TEST(WorkerPool, ASubmitRightAfterTheCollectIsNeverLost) {
  using std::chrono::microseconds;
  for (const microseconds spin : {CWorkerPool::kHandOverSpin, microseconds(0), microseconds(1),
                                  microseconds(20)}) {
    CWorkerPool pool(1, CWorkerPool::kWatchdogTicks, spin);
    for (int round = 1; round <= 500; ++round) {
      ASSERT_EQ(RunOne(pool), round) << spin.count();
      // Now and then the thread has long parked when the next job comes.
      if (round % 50 == 0) std::this_thread::sleep_for(microseconds(300 + round));
    }
  }
}

TEST(WorkerPool, BusySlotRefusesAndUncollectedJobKeepsTheSlot) {
  CWorkerPool pool;
  auto held = std::make_shared<NoteJob>(true);
  ASSERT_EQ(pool.Submit(held), 1);
  held->WaitUntilStarted();
  EXPECT_EQ(pool.Submit(std::make_shared<NoteJob>()), 0);
  EXPECT_EQ(pool.Wait(1, milliseconds(1)), CWorkerPool::kWaitTimeout);
  EXPECT_EQ(pool.TakeJob(1), nullptr);
  held->Release();
  EXPECT_EQ(pool.Wait(1, kLongWait), 1);
  EXPECT_EQ(pool.Submit(std::make_shared<NoteJob>()), 0);  // not collected yet
  EXPECT_EQ(pool.TakeJob(1), held);
  EXPECT_EQ(RunOne(pool), 2);
}

TEST(WorkerPool, AJobThatEndsItsThreadWakesTheWaiterWithZero) {
  CWorkerPool pool;
  ASSERT_EQ(pool.Submit(std::make_shared<NoteJob>(false, true)), 1);
  EXPECT_EQ(pool.Wait(1, kLongWait), 0);
  EXPECT_EQ(pool.TakeJob(1), nullptr);
  EXPECT_EQ(pool.Submit(std::make_shared<NoteJob>()), 0);
  pool.Kill(0);
  EXPECT_EQ(RunOne(pool), 1);
}

TEST(WorkerPool, KilledRunningJobFinishesOnItsOwnWhileANewThreadServes) {
  CWorkerPool pool;
  auto held = std::make_shared<NoteJob>(true);
  ASSERT_EQ(pool.Submit(held), 1);
  held->WaitUntilStarted();
  pool.Kill(1);  // does not wait for the running job
  EXPECT_EQ(RunOne(pool), 1);
  held->Release();  // the old thread ends by itself, touching nothing of the pool
  EXPECT_EQ(RunOne(pool), 2);
}

TEST(WorkerPool, AThreadLetGoOfWhileItRanIsJoinedOnceItHasEnded) {
  CWorkerPool pool;
  auto held = std::make_shared<NoteJob>(true);
  ASSERT_EQ(pool.Submit(held), 1);
  held->WaitUntilStarted();
  pool.Kill(1);
  EXPECT_FALSE(pool.JoinLeftovers(milliseconds(0))) << "the running job's thread is still there";
  EXPECT_FALSE(pool.JoinLeftovers(milliseconds(50)));
  held->Release();
  EXPECT_TRUE(pool.JoinLeftovers(kLongWait)) << "the ended thread was not joined";
  EXPECT_TRUE(pool.JoinLeftovers(milliseconds(0)));
  EXPECT_EQ(RunOne(pool), 1) << "a new thread serves";
}

// A thread that does not end is waited for once: marked, it no longer
// counts as new until another is let go of.
TEST(WorkerPool, ALeftoverThreadCountsAsNewUntilItIsMarkedWaitedFor) {
  CWorkerPool pool;
  EXPECT_FALSE(pool.HasUnwaitedLeftovers());
  auto first = std::make_shared<NoteJob>(true);
  ASSERT_EQ(pool.Submit(first), 1);
  first->WaitUntilStarted();
  pool.Kill(1);
  EXPECT_TRUE(pool.HasUnwaitedLeftovers());
  pool.MarkLeftoversWaited();
  EXPECT_FALSE(pool.HasUnwaitedLeftovers()) << "a thread waited for counts again";
  auto second = std::make_shared<NoteJob>(true);
  ASSERT_EQ(pool.Submit(second), 1);
  second->WaitUntilStarted();
  pool.Kill(1);
  EXPECT_TRUE(pool.HasUnwaitedLeftovers()) << "a thread let go of later is not new";
  first->Release();
  second->Release();
  EXPECT_TRUE(pool.JoinLeftovers(kLongWait));
  EXPECT_FALSE(pool.HasUnwaitedLeftovers());
}

TEST(WorkerPool, WatchdogGivesUpAtThe481stTickUntilTheNextSubmit) {
  CWorkerPool pool;
  auto held = std::make_shared<NoteJob>(true);
  ASSERT_EQ(pool.Submit(held), 1);
  held->WaitUntilStarted();
  for (int tick = 0; tick < CWorkerPool::kWatchdogTicks; ++tick) {
    ASSERT_EQ(pool.WatchdogTick(), 0) << tick;
  }
  EXPECT_EQ(pool.WatchdogTick(), 1);
  EXPECT_EQ(pool.WatchdogTick(), 1);
  held->Release();
  ASSERT_EQ(pool.Wait(1, kLongWait), 1);
  pool.TakeJob(1);
  auto next = std::make_shared<NoteJob>(true);
  ASSERT_EQ(pool.Submit(next), 1);
  next->WaitUntilStarted();
  EXPECT_EQ(pool.WatchdogTick(), 0);
  next->Release();
}

TEST(WorkerPool, WaitOnASlotWithoutThreadAnswersZero) {
  CWorkerPool pool;
  EXPECT_EQ(pool.Wait(1, milliseconds(1)), 0);
  EXPECT_EQ(pool.Wait(2, milliseconds(1)), 0);
  EXPECT_EQ(pool.TakeJob(1), nullptr);
}

}  // namespace
