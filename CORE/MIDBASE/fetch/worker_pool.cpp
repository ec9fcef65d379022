#include "fetch/worker_pool.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <ctime>
#include <mutex>

namespace {

// The state of a slot's job, one word that both threads wait on. The
// thread is running a job in kJobSubmitted and kJobRunning.
enum JobState : uint32_t {
  kJobIdle = 300,       // collected (or never submitted): the thread parks
  kJobSubmitted = 305,  // handed over, not yet taken by the thread
  kJobRunning = 306,    // taken by the thread
  kJobDone = 304,       // finished, not yet collected
  kJobEnded = 307,      // the thread left without finishing its job
  kJobAbandoned = 308,  // the pool let go of the thread
};

using Clock = std::chrono::steady_clock;

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

}  // namespace

// What one slot shares with the thread that serves it. Hand-over goes
// through `state` alone: the side that changes it wakes the other only when
// that one is parked on it, so a round trip costs at most one wake-up each
// way, and none when the other side was still looking (bounded spin).
struct CWorkerPool::Link {
  static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) &&
                    std::atomic<uint32_t>::is_always_lock_free,
                "the state word is waited on by the kernel");

  explicit Link(std::chrono::microseconds look) : spin(look) {}

  const std::chrono::microseconds spin;  // how long each side looks before it parks
  std::atomic<uint32_t> state{kJobSubmitted};
  std::atomic<uint32_t> parked{0};  // threads asleep on `state`
  // Written by the caller only while the thread does not read it (before
  // kJobSubmitted, or after kJobDone).
  std::shared_ptr<WorkerJob> job;

  // Set by the thread as it leaves Serve, for whoever joins it.
  std::mutex leaveMutex;
  std::condition_variable leaveChanged;
  bool hasLeft = false;
  void MarkLeft() {
    {
      std::lock_guard<std::mutex> lock(leaveMutex);
      hasLeft = true;
    }
    leaveChanged.notify_all();
  }
  bool WaitUntilLeft(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(leaveMutex);
    return leaveChanged.wait_until(lock, deadline, [this] { return hasLeft; });
  }

  // Sets the state and wakes whoever is parked on it.
  void Publish(uint32_t value) {
    state.store(value, std::memory_order_seq_cst);
    WakeParked();
  }
  void WakeParked() {
    if (parked.load(std::memory_order_seq_cst) != 0) {
      ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&state), FUTEX_WAKE_PRIVATE, INT_MAX,
                nullptr, nullptr, 0);
    }
  }

  // How often one side's waits have lately been answered within a look: a
  // running share (each wait weighs one eighth), in 1/256ths, starting at
  // all of them. A side looks only while at least half of its waits are
  // answered within a look: against a server as fast as loopback, whatever
  // a slow request now and then; on a real network it parks at once. Each
  // side keeps its own, touched by its thread only.
  struct WaitHistory {
    static constexpr int kAll = 256;
    int answeredInLook = kAll;
    bool LookPays() const { return answeredInLook >= kAll / 2; }
    void Add(bool inLook) { answeredInLook += ((inLook ? kAll : 0) - answeredInLook) / 8; }
  };
  WaitHistory callerWaits, threadWaits;

  // Waits while `keepWaiting(state)`: looks for up to `look` (unless the
  // side's history says it does not pay), then parks until `deadline`
  // (none: for ever). Returns the last state seen.
  template <class KeepWaiting>
  uint32_t Await(KeepWaiting keepWaiting, std::chrono::microseconds look, WaitHistory& history,
                 const Clock::time_point* deadline) {
    uint32_t seen = state.load(std::memory_order_acquire);
    if (!keepWaiting(seen)) return seen;
    const Clock::time_point start = Clock::now();
    if (look > std::chrono::microseconds(0) && history.LookPays()) {
      const Clock::time_point spinEnd = start + look;
      for (unsigned round = 1; keepWaiting(seen); ++round) {
        CpuRelax();
        seen = state.load(std::memory_order_acquire);
        if (round % 32 == 0 && Clock::now() >= spinEnd) break;
      }
    }
    while (keepWaiting(seen)) {
      timespec timeout{};
      if (deadline) {
        const auto left = *deadline - Clock::now();
        if (left <= Clock::duration::zero()) break;
        const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timeout.tv_sec = static_cast<time_t>(nanos / 1000000000);
        timeout.tv_nsec = static_cast<long>(nanos % 1000000000);
      }
      parked.fetch_add(1, std::memory_order_seq_cst);
      seen = state.load(std::memory_order_seq_cst);
      if (keepWaiting(seen)) {
        ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&state), FUTEX_WAIT_PRIVATE, seen,
                  deadline ? &timeout : nullptr, nullptr, 0);
      }
      parked.fetch_sub(1, std::memory_order_seq_cst);
      seen = state.load(std::memory_order_acquire);
    }
    if (look > std::chrono::microseconds(0)) history.Add(Clock::now() - start <= look);
    return seen;
  }
};

namespace {

bool IsRunning(uint32_t state) { return state == kJobSubmitted || state == kJobRunning; }

}  // namespace

CWorkerPool::CWorkerPool(int slotCount, int giveUpTicks, std::chrono::microseconds spin)
    : slots_(slotCount > 0 ? slotCount : 1),
      giveUpTicks_(giveUpTicks > 0 ? giveUpTicks : kWatchdogTicks),
      spin_(std::max(spin, std::chrono::microseconds(0))) {}

CWorkerPool::~CWorkerPool() {
  Kill(0);
  // A job that never ends (a stuck request) must not hold up the end: the
  // owner waits for them as long as it sees fit (JoinLeftovers) before it
  // lets go of the pool; what has not ended by then ends by itself.
  if (!JoinLeftovers(std::chrono::milliseconds(0))) {
    for (Leftover& leftover : leftovers_) leftover.thread.detach();
  }
}

bool CWorkerPool::HasUnwaitedLeftovers() const {
  return std::any_of(leftovers_.begin(), leftovers_.end(),
                     [](const Leftover& leftover) { return !leftover.waited; });
}

void CWorkerPool::MarkLeftoversWaited() {
  for (Leftover& leftover : leftovers_) leftover.waited = true;
}

bool CWorkerPool::JoinLeftovers(std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  for (auto it = leftovers_.begin(); it != leftovers_.end();) {
    if (!it->link->WaitUntilLeft(deadline)) {
      ++it;
      continue;
    }
    it->thread.join();
    it = leftovers_.erase(it);
  }
  return leftovers_.empty();
}

void CWorkerPool::Serve(std::shared_ptr<Link> link) {
  struct LeaveMark {
    Link& link;
    ~LeaveMark() { link.MarkLeft(); }
  } leaving{*link};
  for (;;) {
    const uint32_t seen = link->Await(
        [](uint32_t s) { return s != kJobSubmitted && s != kJobAbandoned; }, link->spin,
        link->threadWaits, nullptr);
    uint32_t expected = kJobSubmitted;
    if (seen == kJobAbandoned ||
        !link->state.compare_exchange_strong(expected, kJobRunning, std::memory_order_seq_cst)) {
      return;  // only the pool's letting go changes a submitted state
    }
    std::shared_ptr<WorkerJob> job = link->job;
    const bool goOn = job->Run();
    job.reset();
    expected = kJobRunning;
    if (!link->state.compare_exchange_strong(expected, goOn ? kJobDone : kJobEnded,
                                             std::memory_order_seq_cst)) {
      return;  // let go of while it ran
    }
    link->WakeParked();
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
      slot.link = std::make_shared<Link>(spin_);
      slot.link->job = std::move(job);
      slot.ticks = 0;
      slot.thread = std::thread(&CWorkerPool::Serve, slot.link);
      return static_cast<int>(i + 1);
    }
    // Only this thread leaves kJobIdle, so the thread reads the job only
    // after it has been stored.
    Link& link = *slot.link;
    if (link.state.load(std::memory_order_acquire) != kJobIdle) continue;
    link.job = std::move(job);
    slot.ticks = 0;
    link.Publish(kJobSubmitted);
    return static_cast<int>(i + 1);
  }
  return 0;
}

int CWorkerPool::Wait(int slot, std::chrono::milliseconds timeout) {
  Slot* s = SlotAt(slot);
  if (!s || !s->link) return 0;
  const Clock::time_point deadline = Clock::now() + timeout;
  const uint32_t seen = s->link->Await(
      [](uint32_t state) { return state != kJobDone && state != kJobEnded; },
      IsRunning(s->link->state.load(std::memory_order_acquire)) ? s->link->spin
                                                                 : std::chrono::microseconds(0),
      s->link->callerWaits, &deadline);
  if (seen == kJobDone) return slot;
  return seen == kJobEnded ? 0 : kWaitTimeout;
}

int CWorkerPool::WatchdogTick() {
  Slot& first = slots_.front();
  const bool running = first.link && IsRunning(first.link->state.load(std::memory_order_acquire));
  if (running && first.ticks >= giveUpTicks_) return 1;
  ++first.ticks;
  return 0;
}

std::shared_ptr<WorkerJob> CWorkerPool::TakeJob(int slot) {
  Slot* s = SlotAt(slot);
  if (!s || !s->link) return nullptr;
  Link& link = *s->link;
  if (link.state.load(std::memory_order_acquire) != kJobDone) return nullptr;
  std::shared_ptr<WorkerJob> job = std::move(link.job);
  // The thread waits for a submit, not for this: no wake-up.
  link.state.store(kJobIdle, std::memory_order_release);
  return job;
}

void CWorkerPool::Release(Slot& slot) {
  if (!slot.link) return;
  const uint32_t before = slot.link->state.exchange(kJobAbandoned, std::memory_order_seq_cst);
  slot.link->WakeParked();
  if (IsRunning(before)) {
    leftovers_.push_back(Leftover{slot.link, std::move(slot.thread)});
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
