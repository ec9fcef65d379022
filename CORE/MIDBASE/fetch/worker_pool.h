#pragma once
// The worker thread of the fetch layer. Network requests run on it so that
// the user-interface thread can keep pumping messages while it waits.
//
// The pool has slots of one thread each (the system uses one slot; slot
// numbers start at 1). A slot's thread is made by its first job, then parks
// between jobs and is woken for the next one. Hand-over goes through one
// state word that each side, after a short bounded look, parks on (a Linux
// futex); the side that changes it wakes the other only when that one is
// parked, so a round trip costs at most one wake-up each way, and a job
// submitted while the thread is still parking is neither refused nor loses
// its wake-up.
//
// A job that the caller gives up is never stopped by force: `Kill` lets go
// of the slot's thread, which ends on its own once its job returns, and the
// next `Submit` makes a new thread. The thread and the caller share the job
// record, so a thread that was let go of writes only into its own job.
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

// One job as the worker thread holds it.
class WorkerJob {
 public:
  virtual ~WorkerJob() = default;
  // Runs on the worker thread. False ends the thread after this job without
  // marking the job done (the caller's Wait then answers 0).
  virtual bool Run() = 0;
};

class CWorkerPool {
 public:
  // What Wait answers when the time ran out.
  static constexpr int kWaitTimeout = 258;
  // Time-out polls after which WatchdogTick gives a job up.
  static constexpr int kWatchdogTicks = 480;
  // How long each side looks at the hand-over before it parks: about one
  // request to a server as fast as loopback for the caller, one page's
  // analysis for the thread. Within it the other side answers more often
  // than not against such a server, and a wake-up through the kernel (tens
  // of microseconds on a virtual machine) costs more than the look; against
  // a real network, where most waits last longer than a look, each side
  // parks at once. The thread looks only right after a job, the caller only while
  // a job runs.
  static constexpr std::chrono::microseconds kHandOverSpin{250};

  // `giveUpTicks` time-out polls give a job up (WatchdogTick); `spin` is the
  // look before parking (0: park at once).
  explicit CWorkerPool(int slotCount = 1, int giveUpTicks = kWatchdogTicks,
                       std::chrono::microseconds spin = kHandOverSpin);
  virtual ~CWorkerPool();
  CWorkerPool(const CWorkerPool&) = delete;
  CWorkerPool& operator=(const CWorkerPool&) = delete;

  // Hands `job` to a free slot: a slot without a thread gets a new one, a
  // slot whose last job was collected wakes its thread. Returns the slot
  // number, or 0 when every slot is busy.
  int Submit(std::shared_ptr<WorkerJob> job);

  // Waits up to `timeout` for the slot's job to be done or its thread to
  // end. Returns the slot number when the job is done, 0 when the thread
  // ended without finishing it (or the slot has no thread), else kWaitTimeout.
  int Wait(int slot, std::chrono::milliseconds timeout);

  // Counts one time-out poll of slot 1. Once its job has waited the pool's
  // give-up ticks, returns 1 (without counting) until the next Submit.
  int WatchdogTick();

  // Collects the slot's finished job, or none when no job is done.
  std::shared_ptr<WorkerJob> TakeJob(int slot);

  // Lets go of the slot's thread (every slot's with 0) and resets the slot,
  // without waiting for it. A parked or ended thread is joined; one still
  // running a job is set aside to end by itself (it never touches the pool
  // again) and is joined by JoinLeftovers.
  void Kill(int slot);

  // Joins the threads let go of while they ran, waiting up to `limit` in
  // all for them to end. True when none is left.
  bool JoinLeftovers(std::chrono::milliseconds limit);
  // Whether one of those threads is left that no caller has waited for
  // yet; MarkLeftoversWaited marks every one there now. A thread that never
  // ends is then waited for once, not before every later request.
  bool HasUnwaitedLeftovers() const;
  void MarkLeftoversWaited();

 private:
  struct Link;
  struct Slot {
    std::shared_ptr<Link> link;  // none when the slot has no thread
    std::thread thread;
    int ticks = 0;
  };
  // A thread let go of while it ran, until it has ended.
  struct Leftover {
    std::shared_ptr<Link> link;
    std::thread thread;
    bool waited = false;
  };
  static void Serve(std::shared_ptr<Link> link);
  Slot* SlotAt(int slot);
  void Release(Slot& slot);

  std::vector<Slot> slots_;
  std::vector<Leftover> leftovers_;
  int giveUpTicks_;
  std::chrono::microseconds spin_;
};
