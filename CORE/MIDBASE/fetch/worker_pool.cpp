#include "fetch/worker_pool.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

// Thread states and job states of a slot.
constexpr int kThreadIdle = 201;
constexpr int kThreadRunning = 202;
constexpr int kJobTaken = 300;  // taken by the worker, or collected
constexpr int kJobDone = 304;
constexpr int kJobSubmitted = 305;

}  // namespace

// What one slot shares with the thread that serves it. Each side is woken
// through a condition variable of its own, after the mutex is let go of, so
// that a wake-up never finds the mutex still held by the waker.
struct CWorkerPool::Link {
  std::mutex mutex;
  std::condition_variable toWorker;  // a job was submitted, or the thread let go of
  std::condition_variable toCaller;  // the job is done, or the thread ended
  int threadState = kThreadRunning;
  int jobState = kJobSubmitted;
  std::shared_ptr<WorkerJob> job;
  bool ended = false;      // the thread left without finishing its job
  bool abandoned = false;  // the pool let go of the thread
};

CWorkerPool::CWorkerPool(int slotCount, int giveUpTicks)
    : slots_(slotCount > 0 ? slotCount : 1), giveUpTicks_(giveUpTicks > 0 ? giveUpTicks : kWatchdogTicks) {}

CWorkerPool::~CWorkerPool() { Kill(0); }

void CWorkerPool::Serve(std::shared_ptr<Link> link) {
  for (;;) {
    std::shared_ptr<WorkerJob> job;
    {
      std::unique_lock<std::mutex> lock(link->mutex);
      link->toWorker.wait(lock, [&] { return link->abandoned || link->jobState == kJobSubmitted; });
      if (link->abandoned) return;
      link->jobState = kJobTaken;
      job = link->job;
    }
    const bool goOn = job->Run();
    job.reset();
    {
      std::lock_guard<std::mutex> lock(link->mutex);
      if (link->abandoned) return;
      link->threadState = kThreadIdle;
      if (goOn) {
        link->jobState = kJobDone;
      } else {
        link->ended = true;
      }
    }
    link->toCaller.notify_one();
    if (!goOn) return;
  }
}

CWorkerPool::Slot* CWorkerPool::SlotAt(int slot) {
  if (slot < 1 || slot > static_cast<int>(slots_.size())) return nullptr;
  return &slots_[static_cast<std::size_t>(slot - 1)];
}

int CWorkerPool::Submit(std::shared_ptr<WorkerJob> job) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (!slot.link) {
      slot.link = std::make_shared<Link>();
      slot.link->job = std::move(job);
      slot.ticks = 0;
      slot.thread = std::thread(&CWorkerPool::Serve, slot.link);
      return static_cast<int>(i + 1);
    }
    Link& link = *slot.link;
    {
      std::lock_guard<std::mutex> lock(link.mutex);
      if (link.threadState == kThreadRunning || link.jobState != kJobTaken || link.ended) continue;
      link.job = std::move(job);
      link.jobState = kJobSubmitted;
      link.threadState = kThreadRunning;
    }
    slot.ticks = 0;
    link.toWorker.notify_one();
    return static_cast<int>(i + 1);
  }
  return 0;
}

int CWorkerPool::Wait(int slot, std::chrono::milliseconds timeout) {
  Slot* s = SlotAt(slot);
  if (!s || !s->link) return 0;
  Link& link = *s->link;
  std::unique_lock<std::mutex> lock(link.mutex);
  link.toCaller.wait_for(lock, timeout, [&] { return link.jobState == kJobDone || link.ended; });
  if (link.jobState == kJobDone) return slot;
  return link.ended ? 0 : kWaitTimeout;
}

int CWorkerPool::WatchdogTick() {
  Slot& first = slots_.front();
  bool running = false;
  if (first.link) {
    std::lock_guard<std::mutex> lock(first.link->mutex);
    running = first.link->threadState == kThreadRunning;
  }
  if (running && first.ticks >= giveUpTicks_) return 1;
  ++first.ticks;
  return 0;
}

std::shared_ptr<WorkerJob> CWorkerPool::TakeJob(int slot) {
  Slot* s = SlotAt(slot);
  if (!s || !s->link) return nullptr;
  std::lock_guard<std::mutex> lock(s->link->mutex);
  if (s->link->jobState != kJobDone) return nullptr;
  s->link->jobState = kJobTaken;
  return std::move(s->link->job);
}

void CWorkerPool::Release(Slot& slot) {
  if (!slot.link) return;
  bool running = false;
  {
    std::lock_guard<std::mutex> lock(slot.link->mutex);
    slot.link->abandoned = true;
    slot.link->job.reset();
    running = slot.link->threadState == kThreadRunning;
  }
  slot.link->toWorker.notify_one();
  if (running) {
    slot.thread.detach();
  } else {
    slot.thread.join();
  }
  slot.link.reset();
  slot.ticks = 0;
}

void CWorkerPool::Kill(int slot) {
  if (slot == 0) {
    for (Slot& s : slots_) Release(s);
  } else if (Slot* s = SlotAt(slot)) {
    Release(*s);
  }
}
